/*
 * Shows the options menu for a delivered reminder and carries out the choice. An opener,
 * showTickerOptions or showWindowOptions, first records what the menu acts on in the public
 * fields, then popupAndDispatch shows the menu and turns the returned id into a handler call. The
 * handlers that concern the reminder look it up afresh with findTarget, change it or queue a
 * repeat, and finish with endAlert. The fields are shared by the openers and handlers, so a
 * handler called directly needs them set beforehand.
 */
#include "shell/frmContainer.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"
#include "platform/Services.h"
#include "shell/MessageWinRoutines.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <utility>

namespace {

platform::MenuItem item(const QString& text, int id)
{
    return platform::MenuItem{text, id, true, false, {}};
}

} // namespace

frmContainer& frmContainer::instance()
{
    static frmContainer form;
    return form;
}

// The order must match RemindAgainOptions: the place of a caption becomes the index with which
// mnuOptionsRA_Click looks up the minutes.
void frmContainer::buildRemindAgainMenu(const QStringList& captions)
{
    m_raCaptions = captions;
}

QList<platform::MenuItem> frmContainer::mnuOptionsTop(bool SROnlyVisible) const
{
    QList<platform::MenuItem> items;
    if (SROnlyVisible) {
        items.append(item(QStringLiteral("Ok, I got it"), kSROnlyBase + 0));
        items.append(platform::MenuItem::separator());
    }
    // The numbers 0, 2 and 4 are places in this part of the menu with separators counted;
    // mnuOptions_Click tests for the same numbers.
    platform::MenuItem remindAgain = item(QStringLiteral("Remind me again in"), kOptionsBase + 0);
    for (int i = 0; i < m_raCaptions.size(); ++i)
        remindAgain.children.append(item(m_raCaptions[i], kRABase + i));
    items.append(remindAgain);
    items.append(platform::MenuItem::separator());
    items.append(item(QStringLiteral("Disable for today"), kOptionsBase + 2));
    items.append(platform::MenuItem::separator());
    items.append(item(QStringLiteral("Disable"), kOptionsBase + 4));
    return items;
}

void frmContainer::showTickerOptions(qint32 TickerIndex)
{
    IsStandardReminder = true;
    wReminderListI = TickerIndex;
    // Drops the caller left by an earlier window menu, so its callback is not kept alive.
    CallerRWin.reset();
    const std::optional<QPoint> at = platform::services().pointer->position();
    // When the pointer's position is unknown, the menu opens at (0, 0).
    popupAndDispatch(true, at.value_or(QPoint()));
}

void frmContainer::showWindowOptions(RWinCaller caller, qint32 SlotIndex, const QPoint& at)
{
    IsStandardReminder = false;
    wReminderListI = SlotIndex;
    CallerRWin = std::move(caller);
    popupAndDispatch(false, at);
}

void frmContainer::popupAndDispatch(bool SROnlyVisible, const QPoint& at)
{
    const int id = platform::services().menus->popup(mnuOptionsTop(SROnlyVisible), at);
    if (id >= kRABase)
        mnuOptionsRA_Click(id - kRABase);
    else if (id >= kOptionsBase)
        mnuOptions_Click(id - kOptionsBase);
    else if (id >= kSROnlyBase)
        mnuOptions_SR_Only_Click(id - kSROnlyBase);
}

// Goes by the reminder's id pair in both cases. For a toolbar line the pair comes from the queue
// entry, after checking that its place still exists and is in use; for a window it comes from
// CallerRWin, not from wReminderListI.
qint32 frmContainer::findTarget()
{
    qint32 slot = -1;
    if (IsStandardReminder) {
        using MessageWinRoutines::TickerQueue;
        if (wReminderListI >= 0 && static_cast<size_t>(wReminderListI) < TickerQueue.size()) {
            const MessageWinRoutines::TickerEntry& line = TickerQueue[static_cast<size_t>(wReminderListI)];
            if (line.InUse == -1)
                slot = RemindersModule::FindReminderById(line.rs_ID, line.rs_ID2);
        }
    } else if (CallerRWin) {
        // The window found its reminder before it opened the menu, but timers ran while the menu
        // was open, and the editor can delete reminders meanwhile.
        slot = RemindersModule::FindReminderById(CallerRWin->r_ID, CallerRWin->r_ID2);
    }
    if (slot == -1)
        platform::services().dialogs->msgBox(QStringLiteral("Can't find selected reminder"),
                                             platform::vbExclamation);
    return slot;
}

void frmContainer::endAlert()
{
    if (IsStandardReminder) {
        MessageWinRoutines::EndTickerReminder(wReminderListI);
    } else if (CallerRWin && CallerRWin->wbButton3_Click) {
        // The window may open its next reminder, whose own "Options" sets CallerRWin anew.
        const std::function<void()> advance = CallerRWin->wbButton3_Click;
        // Calls the copy, because assigning CallerRWin during the call would destroy the function
        // object being run.
        advance();
    }
}

void frmContainer::mnuOptions_SR_Only_Click(int Index)
{
    if (Index != 0)
        return;
    // Needs no findTarget, so the line can be ended without a message even when its reminder is
    // gone.
    MessageWinRoutines::EndTickerReminder(wReminderListI);
}

void frmContainer::mnuOptions_Click(int Index)
{
    // Checked before findTarget, so that an index without an action brings up no message box.
    if (Index != 2 && Index != 4)
        return;
    const qint32 slot = findTarget();
    if (slot == -1)
        return;
    ReminderClass& reminder = *RemindersModule::reminderForChange(slot);
    // Disabling for today records the day number and leaves rs_Enabled alone.
    if (Index == 2)
        reminder.rs_DisabledForToday = TimeRoutines::GetTodayDayNumber();
    else
        reminder.rs_Enabled = 0;
    endAlert();
}

void frmContainer::mnuOptionsRA_Click(int Index)
{
    using MessageWinRoutines::RemindAgainOptions;
    if (Index < 0 || static_cast<size_t>(Index) >= RemindAgainOptions.size())
        return;
    qint32 dueDay = 0;
    qint32 dueMinute = 0;
    // Worked out before the lookup, so the delay counts from the choice and not from the end of
    // the search.
    remindAgainDueTime(RemindAgainOptions[static_cast<size_t>(Index)], dueDay, dueMinute);
    const qint32 slot = findTarget();
    if (slot == -1)
        return;
    const ReminderClass& reminder = *RemindersModule::ReminderTable[static_cast<size_t>(slot)].Reminder;
    // Must come before endAlert, which can run the window's code; the reminder reference is not
    // used after that.
    MessageWinRoutines::AddRemindAgainEntry(reminder.rs_ID, reminder.rs_ID2, dueDay, dueMinute);
    endAlert();
}

void frmContainer::remindAgainDueTime(qint32 Minutes, qint32& DueDay, qint32& DueMinute)
{
    // Choices are at most kMaxRemindAgainMinutes, so the sum fits; a day count that large is
    // never reached, but it is carried all the same rather than lost.
    const qint64 sum = static_cast<qint64>(TimeRoutines::GetCurrentMinute()) + Minutes;
    // At minute 1430 (23:50) a choice of 30 gives 1460: one day on, minute 20. A choice of 1440
    // gives the same minute tomorrow.
    DueDay = static_cast<qint32>(TimeRoutines::GetTodayDayNumber() + sum / 1440);
    DueMinute = static_cast<qint32>(sum % 1440);
}
