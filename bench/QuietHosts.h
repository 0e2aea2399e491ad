#pragma once

// Hosts for the windows the benchmarks open: they answer as a toolbar would that does nothing
// else (no help page, no sound, no hiding of its own).

#include "editing/EditorHost.h"
#include "editing/WizardHost.h"
#include "links/gui/LinksEditorHost.h"
#include "notes/gui/NotesEditorHost.h"

#include <memory>

namespace bench {

class QuietEditorHost : public EditorHost
{
public:
    void ShowReminder(qint32) override {}
    void showHelpPage(const QString&) override {}
    void Update_HelpTopic(const QString&) override {}
    bool SessionEnding() const override { return false; }
    bool PlayTestSound(const QString&) override { return false; }
    void StopTestSound() override {}
};

class QuietWizardHost : public WizardHost
{
public:
    std::unique_ptr<HideLock> lockHiding(const QString&) override { return std::make_unique<HideLock>(); }
    void showToolbar() override {}
    void updateHelpTopic(const QString&) override {}
    void deliverNow(qint32) override {}
    void editReminder(qint32) override {}
};

class QuietNotesHost : public NotesEditorHost
{
public:
    void updateHelpTopic(const QString&) override {}
    void showHelpPage(const QString&) override {}
};

class QuietLinksEditorHost : public LinksEditorHost
{
public:
    void updateHelpTopic(const QString&) override {}
    void linksSaved() override {}
};

} // namespace bench
