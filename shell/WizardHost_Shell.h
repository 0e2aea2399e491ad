#pragma once

#include "editing/WizardHost.h"

#include <QPointer>

#include <memory>

class MainForm;

// The toolbar's side of the add-reminder wizard and the quick-add form.
class WizardHost_Shell : public WizardHost
{
public:
    explicit WizardHost_Shell(MainForm* form);

    std::unique_ptr<HideLock> lockHiding(const QString& refusal) override;
    void showToolbar() override;
    void updateHelpTopic(const QString& page) override;
    void deliverNow(qint32 slot) override;
    void editReminder(qint32 slot) override;

    // Opens the add-reminder wizard for the toolbar: its picture button and the
    // notification-area menu's "Add new reminder...".
    static void showAddReminderWizard(MainForm* form);

private:
    QPointer<MainForm> m_form;
};
