#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>

// What the add-reminder wizard and the quick-add form need of the toolbar. The shell hands an
// implementation in when it opens them; the windows never reach the toolbar any other way.
class WizardHost
{
public:
    // One lock on the toolbar's hiding and shrinking; destroying it gives back this lock only.
    class HideLock
    {
    public:
        virtual ~HideLock() = default;
    };

    virtual ~WizardHost() = default;

    // Locks hiding and shrinking until the lock is destroyed; the close button then shows
    // `refusal` instead of hiding.
    [[nodiscard]] virtual std::unique_ptr<HideLock> lockHiding(const QString& refusal) = 0;
    // Brings a shrunk or hidden toolbar back (fading in where the toolbar fades).
    virtual void showToolbar() = 0;
    // Turns an open help viewer to `page` when it follows the topic.
    virtual void updateHelpTopic(const QString& page) = 0;
    // Delivers the reminder of table slot `slot` at once, as a due reminder, without changing it.
    virtual void deliverNow(qint32 slot) = 0;
    // Continues in the reminder editor: shows it, rebuilds its list and selects the card of
    // table slot `slot` (nothing is selected when the editor's filter hides it).
    virtual void editReminder(qint32 slot) = 0;
};
