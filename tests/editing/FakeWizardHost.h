#pragma once

#include "editing/WizardHost.h"

#include <QStringList>
#include <QtGlobal>

#include <memory>
#include <vector>

namespace editingtest {

// Records what the wizard and the quick-add form ask of the toolbar; `locksHeld` counts the hide
// locks not yet given back.
class FakeWizardHost : public WizardHost
{
public:
    class Lock : public HideLock
    {
    public:
        explicit Lock(int& held) : m_held(held) { ++m_held; }
        ~Lock() override { --m_held; }

    private:
        int& m_held;
    };

    std::unique_ptr<HideLock> lockHiding(const QString& refusal) override
    {
        refusals.append(refusal);
        return std::make_unique<Lock>(locksHeld);
    }
    void showToolbar() override { ++toolbarShown; }
    void updateHelpTopic(const QString& page) override { helpTopics.append(page); }
    void deliverNow(qint32 slot) override { delivered.push_back(slot); }
    void editReminder(qint32 slot) override { edited.push_back(slot); }

    int locksHeld = 0;
    int toolbarShown = 0;
    QStringList refusals;
    QStringList helpTopics;
    std::vector<qint32> delivered;
    std::vector<qint32> edited;
};

} // namespace editingtest
