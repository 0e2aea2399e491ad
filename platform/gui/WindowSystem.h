#pragma once

#include <functional>

class QPoint;
class QRect;
class QWidget;

namespace platform {

// Turns Qt's whole pixmap cache (QPixmapCache) off: its limit is 0, so nothing is kept there. The
// style keeps the pictures of the controls it draws (combo boxes, scroll bars) in that cache under
// each window's palette, so every window made anew (the editors, the message windows) adds
// pictures of its own that outlive it until the cache is full; made while a window is open, they
// stay in the heap between its blocks after it has gone, so the pages it used are never given
// back. Without the cache the style draws each control as it paints it, and whatever else would
// have cached a pixmap makes it anew. Measured with bench/windows.sh (alternated runs, 0 against
// 256 KB), no window was slower by more than the runs differ among themselves. Called once the
// application is made.
void turnOffPixmapCache();

// Sets a top-level window's opacity (0 to 1) and sends it to the display server at once. On
// X11 a property change otherwise waits in the connection's buffer until the event loop next
// flushes it, which a run of short timer events can put off for seconds.
void setWindowOpacityNow(QWidget* window, double opacity);

// Tells the window manager once more that a window with the stay-on-top hint stays above the
// others (_NET_WM_STATE_ABOVE): at once when it is shown, and again when it is next exposed. A
// window shown again just after it was hidden can be mapped before the window manager has
// finished withdrawing it; the window manager then clears the state Qt gave the window for its
// map and takes it up as an ordinary window. Its exposure comes after the window manager has taken
// it up, so the second request holds. Does nothing for other windows and off X11.
void reassertStayOnTop(QWidget* window);

// Whether the window manager keeps windows with the stay-on-top hint above the others by itself
// (X11), so that the program never needs to raise them again.
bool windowManagerKeepsAbove();

// Puts a shown window of ours on top of the windows of its layer without asking for the
// keyboard: on X11 the window manager restacks it as a pager asks (_NET_RESTACK_WINDOW), where a
// plain raise of a window kept above can be answered by focusing it (xfwm4) or by marking it as
// wanting attention (kwin). Off X11 a plain raise.
void raiseWithoutFocus(QWidget* window);

// From now on, each time `window` is shown it comes up without taking the keyboard from the
// window that has it: it asks the window manager not to focus it (a user time of 0, through
// Qt::WA_ShowWithoutActivating) and, on X11, refuses the focus until it is exposed, for window
// managers that focus a new window whatever its user time. A click gives it the keyboard as
// usual.
void showWithoutTakingFocus(QWidget* window);

// From now on `window` carries _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER each time
// it is shown: no taskbar button and no pager entry. Some window managers give tool windows both
// by themselves, others only when asked. Does nothing off X11.
void keepOffTaskbar(QWidget* window);

// From now on, each time a frameless `window` is shown, it asks the window manager to offer no
// minimise, maximise or resize of it: the functions of its _MOTIF_WM_HINTS are moving and closing
// only. Qt names no functions for a frameless window, which some window managers (icewm) take as
// all of them. Does nothing off X11.
void offerOnlyMoveAndClose(QWidget* window);

// Makes a shown dialog-type window of ours that has no parent an ordinary window for the window
// manager: Qt gives it the dialog type and makes it transient for the whole program
// (WM_TRANSIENT_FOR the program's group leader), and metacity lifts a dialog of a program into
// the layer of the program's highest window, above the stay-on-top toolbar, whose buttons it then
// covers. As an ordinary window it stays below the toolbar, as on the other window managers. Does
// nothing for other windows and off X11.
void makeOrdinaryWindow(QWidget* window);

// Asks the window manager to show a shown window of ours and make it active, as the user's own
// request (_NET_ACTIVE_WINDOW as a pager sends it), and asks again once it is exposed when it is
// not yet (just mapped, or coming back from minimised: a window manager passes over a request
// about a window it has not taken up). Qt keeps an activation of a window that the window
// manager has put away without minimising it (to show the desktop) for the window's next map,
// which then never comes. Does nothing off X11.
void requestActivation(QWidget* window);

// For Qt, a shown `window` that holds or is about to take the keyboard is from now on no transient
// of the window it belongs to (for the window manager it still is). Qt gives the keyboard straight
// to a clicked window, past the window manager, when a transient of it holds the keyboard: a press
// on the toolbar would take the keyboard from a link menu for the toolbar, which takes it only when
// asked (takeKeyboardOnlyWhenAsked). Asked the window manager, as for any other click, the toolbar
// gets no keyboard. Until the window is next shown. Does nothing off X11.
void keepKeyboardFromOwner(QWidget* window);

// Places a top-level window of ours at `place` and, on X11, tells the window manager that the
// window has that size and no other (its least and greatest size in WM_NORMAL_HINTS): a window
// manager then offers no maximise and no resize of its own, and refuses a maximise that anyone
// asks for. The program still sizes it by the next call. Off X11 a plain setGeometry.
void setHeldGeometry(QWidget* window, const QRect& place);

// From now on a window held to one size (its least and greatest size the same: a fixed size, or
// setHeldGeometry) keeps that size whatever the window manager or another program (a pager, a
// script) asks: a maximised or full-screen state is ended as soon as it is set, and a size that
// the window system reports other than the window's own is undone, the window going back to its
// place from before, as is a move that answers a size another program asked. A move at its own
// size is not undone: the user's (its own drag, the window manager's move by the pointer or the
// keys, a pager's) and the window manager's own place for it are where it stands from then on.
// Without `place`, the window's own size is its fixed size and its place the one it last had at
// that size. With it, the program holds the window's size and asks for its places, and `taken`
// tells it where the window stands when it stands elsewhere at its own size (`askedFor`: in
// answer to a place the program asked for, and no other program asked for one meanwhile). What
// the window system reports is judged once the window manager has answered every request made
// before, never after a time: a window manager that lags behind is waited for, one that has gone
// no more (without one, what another program asks of the X server is done at once, and judged as
// the X server shows it). A window manager that insists on a size has its way after a few tries,
// until the window is seen at its own size again. A window of no one size is left alone.
void refuseImposedGeometry(QWidget* window, std::function<QRect()> place = {},
                           std::function<void(const QPoint& at, bool askedFor)> taken = {});

// Hides every shown top-level window of the application and sends that to the display server at
// once, so that none stays on the screen, frozen, while the thread that draws them waits (the
// exit's writes).
void hideEveryWindowNow();

// Names the window that every box of ours stands above (the toolbar, which stays above the other
// windows): standAboveKeptWindow makes a box the window manager's transient of it, and a window
// manager keeps a transient above the window it belongs to. Kept above as the toolbar is, a box
// stands over it only until the toolbar is put on top of its layer again (its return from its
// strip), and a dialog that is not kept above (a file dialog) stands under it. Until the named
// window goes.
void keepBoxesAbove(QWidget* window);

// Called for a box before it is shown: while the window keepBoxesAbove named is shown, the box is
// its transient for the window manager, so that it stands above it, whichever window of ours it
// opens over. Its Qt parent, which places it, stays. Does nothing off X11.
void standAboveKeptWindow(QWidget* box);

// As showWithoutTakingFocus, and the window goes on refusing the keyboard once it is exposed: the
// window manager never gives it the keyboard (no input in WM_HINTS, no WM_TAKE_FOCUS), neither
// for a click nor when another window closes, until the program asks for it with
// requestActivation; once it loses the keyboard it refuses it again. A click works as ever.
void takeKeyboardOnlyWhenAsked(QWidget* window);

// Whether a box about to be shown belongs to a window of ours on the screen: the window
// keepBoxesAbove named (which it then stands above) is shown, or its own parent's window is.
bool belongsToShownWindow(const QWidget* box);

} // namespace platform
