#pragma once

#include "platform/Menus.h"

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

// The hidden form that holds the toolbar's popup menus. Here: the reminder options menu, the
// user's answer to a delivered reminder, opened by a right click on the toolbar line or by a
// window's "Options" button. Every choice also ends the alert on screen.
class frmContainer
{
public:
    // The one instance, made on first use.
    static frmContainer& instance();

    // What the menu needs of the message window that opened it. wbButton3_Click closes the
    // window or shows its next waiting reminder; it must itself cope with a window that went
    // away while the menu was open.
    struct RWinCaller
    {
        qint32 r_ID = 0;
        qint32 r_ID2 = 0;
        std::function<void()> wbButton3_Click;
    };

    // Menu item ids as the presenter returns them.
    static constexpr int kSROnlyBase = 100;  // mnuOptions_SR_Only(i)
    static constexpr int kOptionsBase = 200; // mnuOptions(i)
    static constexpr int kRABase = 1000;     // mnuOptionsRA(i)

    // ---- What the menu acts on; the opener sets these before the popup ----

    // True when opened over the toolbar line, false when opened by a window.
    bool IsStandardReminder = false;
    // Toolbar line: its TickerQueue place. Window: the ReminderTable slot of its reminder.
    qint32 wReminderListI = -1;
    // The window that opened the menu (set by the window only).
    std::optional<RWinCaller> CallerRWin;

    // ---- The menu ----

    // Start-up: the captions of the "Remind me again in" items, one per choice.
    void buildRemindAgainMenu(const QStringList& captions);
    // The "Remind me again in" captions, in order.
    const QStringList& mnuOptionsRA() const { return m_raCaptions; }
    // The menu as it pops up; "Ok, I got it" and its separator only when SROnlyVisible.
    QList<platform::MenuItem> mnuOptionsTop(bool SROnlyVisible) const;

    // The right click on the toolbar line at TickerIndex (the line is paused by the caller):
    // the menu with "Ok, I got it", at the pointer.
    void showTickerOptions(qint32 TickerIndex);
    // A window's "Options": the menu without "Ok, I got it" at `at`, for the reminder in slot
    // SlotIndex, which the window has just found by its id pair.
    void showWindowOptions(RWinCaller caller, qint32 SlotIndex, const QPoint& at);

    // ---- Click handlers ----

    // "Ok, I got it" (index 0): ends the line; the reminder is not changed.
    void mnuOptions_SR_Only_Click(int Index);
    // "Disable for today" (index 2), "Disable" (index 4); other indexes do nothing.
    void mnuOptions_Click(int Index);
    // "Remind me again in" choice Index.
    void mnuOptionsRA_Click(int Index);

    // When a remind-again choice of Minutes made now falls due: today plus the whole days the
    // sum reaches past midnight, at the minute that remains.
    static void remindAgainDueTime(qint32 Minutes, qint32& DueDay, qint32& DueMinute);

private:
    frmContainer() = default;
    // Runs the popup and the handler of the item chosen.
    void popupAndDispatch(bool SROnlyVisible, const QPoint& at);
    // The slot of the reminder the menu acts on, or -1 after "Can't find selected reminder".
    qint32 findTarget();
    // Ends the alert on screen after a choice.
    void endAlert();

    QStringList m_raCaptions;
};
