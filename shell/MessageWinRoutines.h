#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>
#include <vector>

class MainForm;

// Delivery of due reminders: the sound, the toolbar line, the message windows and the centred
// window. Each delivery keeps its own table; their places are addressed by index from elsewhere
// (the toolbar's right click, the options menu), so a place is marked free, never erased.
//
// Its files: MessageWinRoutines.cpp (ShowReminder and the toolbar it works on),
// MessageWinRoutines_Ticker.cpp (the toolbar line), MessageWinRoutines_Windows.cpp (the message
// windows).
namespace MessageWinRoutines {

// ---- The toolbar the alerts use -----------------------------------------------------------------

// The toolbar window whose sound player, message area and timers the alerts use; nullptr before
// it exists or after it has gone. The first MainForm made registers itself.
MainForm* toolbar();
void setToolbar(MainForm* form);

// ---- Dispatch (MessageWinRoutines.cpp) ----------------------------------------------------------

// Delivers the reminder of ReminderTable slot Index now, which must be in use: replaces the
// toolbar's sound player (silencing the sound of the alert before), plays the reminder's sound
// or beeps, then hands it to the delivery of its display mode (0 the toolbar line, 1 a message
// window, 2 the centred window; any other mode gets its sound only). A delivery that already
// shows this reminder does not add it again; its sound plays all the same.
void ShowReminder(qint32 Index);

// Replaces the delivery with `hook` (tests record the slots delivered); an empty function puts
// the real delivery back.
void setShowReminderHook(std::function<void(qint32 Index)> hook);

// ---- Message windows (MessageWinRoutines_Windows.cpp) -------------------------------------------

// Display mode 1: the reminder in a window of its own beside the toolbar.
void ShowMessageWindow(qint32 SlotIndex);
// Display mode 2: the reminder in the centred window; MinimizeApps (-1 true) first minimises
// every application window.
void ShowCenteredWindow(qint32 SlotIndex, qint16 MinimizeApps);

// ---- The toolbar line (MessageWinRoutines_Ticker.cpp) -------------------------------------------

// One queued line of the toolbar's message area. Flags are -1 true, 0 false.
struct TickerEntry
{
    qint16 InUse = 0;          // -1 the place holds a line, 0 free
    qint16 IsNew = 0;          // -1 until the line has scrolled through once
    QString Text;              // the reminder's text made into one line
    qint32 TextWidth = 0;      // width of Text in pixels in the toolbar's font
    qint32 StartMinute = 0;    // MinuteOfDay at arrival
    qint32 EndMinute = 0;      // StartMinute + 5; above 1439 near midnight
    qint32 Day = 0;            // the day of arrival as a DateSerial
    qint32 StartTick = 0;      // millisecond tick when the line was last picked to start
    qint16 ShownThisRound = 0; // -1 once the line has scrolled through in the current cycle
    qint32 rs_ID = 0;
    qint32 rs_ID2 = 0;
};

// The queued lines; free places are reused and the queue grows by 20 places when full.
extern std::vector<TickerEntry> TickerQueue;
// The place of the line now on the label; -1 when none.
extern qint32 TickerCurrent;
// Set while the reminder options menu is open over the line: the steps stand still, so the
// place the menu acts on stays the line on the label.
extern qint16 TickerPaused;

// A line stays in the rotation this many minutes from the minute of its arrival.
constexpr qint32 kTickerLineMinutes = 5;
// Places made at start-up (0 to 20) and added when the queue is full.
constexpr int kTickerStartupLastPlace = 20;
constexpr int kTickerGrowth = 20;

// Empties the queue to places 0 to 20, no line on the label, not paused (start-up, tests).
void resetTickerQueue();

// Queues the line of the reminder in ReminderTable slot SlotIndex and starts the toolbar's
// 100 ms S_Reminder_Timer. A reminder whose line is already queued is not added again.
void AddTickerReminder(qint32 SlotIndex);
// One step of the 100 ms timer (not called while TickerPaused is set): moves the line one pixel
// to the left; a line that has left the view goes round again or, after its minutes, is dropped
// and the next line starts.
void TickerTick();
// Makes sure a line is on the label and returns true; false when the queue holds none.
bool SelectNextTickerReminder();
// Ends the line at TickerQueue place TickerIndex now: the next step drops it and starts the next
// line. The options menu calls it for the line it was opened over.
void EndTickerReminder(qint32 TickerIndex);
// True while any line is queued (auto-hide waits meanwhile).
bool IsTickerActive();
// A copy of Text with every CR LF pair replaced by ". " (same length); a lone CR or LF stays.
QString MakeSingleLine(const QString& Text);

// The right click on the line: with a line on the label, pauses the line, runs the reminder
// options menu for its place (TickerCurrent) and lets the line go on when the menu has closed.
void openTickerOptionsMenu();
// The reminder options menu for the toolbar line; it runs modally and gets the TickerQueue place
// of the line it was opened over. Nothing is shown while no menu is set.
void setTickerMenuHook(std::function<void(qint32 TickerIndex)> hook);
// Brings a hidden or shrunk toolbar back when a line starts (the toolbar's AutoHide_ShowProc
// without a fade). Nothing is done while none is set.
void setToolbarShowHook(std::function<void()> hook);

} // namespace MessageWinRoutines
