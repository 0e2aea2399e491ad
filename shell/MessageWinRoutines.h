#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QtGlobal>

#include <vector>

class MainForm;
class frmImportantRWin;

// Delivery of due reminders: the sound, the toolbar line, the message windows and the centred
// window. Each delivery keeps its own table; their places are addressed by index from elsewhere
// (the toolbar's right click, the options menu), so a place is marked free, never erased.
//
// Its files: MessageWinRoutines.cpp (ShowReminder and the toolbar it works on),
// MessageWinRoutines_Ticker.cpp (the toolbar line), MessageWinRoutines_Windows.cpp (the message
// windows and the centred window, whose form is frmImportantRWin).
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
// ShowReminder goes through the alert host (AlertHost.h), whose own delivery is deliverReminder.
void ShowReminder(qint32 Index);
void deliverReminder(qint32 Index);

// ---- Message windows (MessageWinRoutines_Windows.cpp) -------------------------------------------

// One reminder shown in, or waiting in, a message window. Flags are -1 true, 0 false.
struct MessageWindowEntry
{
    qint16 InUse = 0;
    quint8 Side = 0;      // 0 the column left of the toolbar, 1 right of it
    quint8 Upward = 0;    // 1 the window's bottom is level with the toolbar's bottom, 0 its top
    qint16 Column = 0;    // column on its side, 1 next to the toolbar
    qint16 Joined = 0;    // for the entry that owns a window: reminders waiting in it
    qint16 IsJoined = 0;  // -1 waits in another entry's window, 0 owns (is shown in) its window
    qint32 ShownTick = 0; // millisecond tick when the entry was made
    qint16 IsHead = 0;    // -1 on the entry made last
    qint32 SlotIndex = 0; // the reminder's ReminderTable slot at delivery
    QPointer<frmImportantRWin> Window;
    qint32 rs_ID = 0;
    qint32 rs_ID2 = 0;
};

// One reminder shown in, or waiting in, the centred window.
struct CenteredWindowEntry
{
    qint16 InUse = 0;
    qint32 SlotIndex = 0;
    qint32 rs_ID = 0;
    qint32 rs_ID2 = 0;
};

// The message windows' entries and the centred window's queue. Windows hold places by index, so
// a place is freed (InUse 0), never erased; free places are reused first, and a full table grows
// by 20 places.
extern std::vector<MessageWindowEntry> MessageWindowTable;
extern std::vector<CenteredWindowEntry> CenteredWindowQueue;
constexpr int kAlertTableStartupLastPlace = 20;
constexpr int kAlertTableGrowth = 20;

// The width of a message window plus the gap to its neighbour, and how far a column may stand
// beyond the screen's edge, in pixels.
constexpr int kMessageColumnPitch = 254;
constexpr int kMessageColumnOverhang = 20;

// Closes every alert window and empties both tables to places 0 to 20 (start-up, tests).
void resetMessageWindows();

// Display mode 1: the reminder in a window of its own in a free column beside the toolbar, or
// waiting in an open window when no column fits on the screen. A reminder already shown or
// waiting (same id pair) is not added again.
void ShowMessageWindow(qint32 SlotIndex);
// Display mode 2: the reminder in the centred window, or waiting in it while it is open; a newly
// opened window first minimises every other window when MinimizeApps is set (not 0).
void ShowCenteredWindow(qint32 SlotIndex, qint16 MinimizeApps);
// Asks the desktop to minimise every application window.
void MinimizeAllWindows();
// The centred window while it exists; nullptr otherwise.
frmImportantRWin* centeredWindow();

// Where a new message window goes, worked out from the table, the toolbar's screen rectangle and
// the screen (pixels). Join means no column fits: the reminder waits in the window of entry
// JoinPlace. Also marks the entries that stop being the head (IsHead 0), as the placement does.
struct MessageWindowPlace
{
    bool Join = false;
    qint32 JoinPlace = -1;
    quint8 Side = 0;
    quint8 Upward = 0;
    qint16 Column = 0;
    qint32 Left = 0; // the window's left edge
};
MessageWindowPlace placeMessageWindow(const QRect& toolbar, const QRect& screen);

// A window's "Options" button: the reminder options menu (frmContainer) at the screen point At
// (the button's lower left corner) for the reminder in ReminderTable slot SlotIndex, which the
// window has just found by its id pair. A choice ends with the window's "X" (it closes or shows
// its next reminder).
// Goes through the alert host.
void runWindowOptionsMenu(qint32 SlotIndex, frmImportantRWin* Window, QPoint At);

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
// options menu (the alert host's runTickerOptionsMenu, modal) for its place (TickerCurrent) and
// lets the line go on when the menu has closed. Every line that starts asks the alert host to
// bring a hidden or shrunk toolbar back (the toolbar's AutoHide_ShowProc, with its fade).
void openTickerOptionsMenu();

} // namespace MessageWinRoutines
