#pragma once

#include <QtGlobal>

#include <xcb/xcb.h>

#include <functional>

class QObject;

// What the window manager has answered, told as it answers: the program waits for the answer
// itself, however long the window manager takes, never for a time.
namespace platform::x11 {

// Whether a window manager runs on the display now: one has named itself on the root window
// (_NET_SUPPORTING_WM_CHECK, naming a window that names itself the same way) and that window has
// not been destroyed since. A window manager that dies leaves its names on the root window; only
// its check window tells. Read once, then followed by the root window's property changes and the
// check window's destruction, so that asking costs no round trip. False off X11.
bool windowManagerRuns();

// From now on `changed` is called from the event loop each time the window manager goes or
// another one names itself, until `receiver` goes.
void whenWindowManagerChanges(QObject* receiver, std::function<void()> changed);

// Calls `then` from the event loop once the window manager has dealt with every request the
// program made of it before this call (a move, a size, a map, a state of a window of ours),
// unless `receiver` has gone by then. The window manager is asked to name the frame it would
// give a window that is never shown (_NET_REQUEST_FRAME_EXTENTS), which it does in turn, after
// what came before. Without a window manager that answers that question (none runs, or the one
// that runs does not offer it), `then` is called once the X server has dealt with the requests;
// off X11, from the event loop. A window manager that goes, or is replaced, before it answers
// answers no more: what was asked of it is let go then, as without one.
void whenWindowManagerAnswers(QObject* receiver, std::function<void()> then);

// From now on `told` is called whenever another program (a pager, a script) asks the window
// manager to move `window` or to give it a size (_NET_MOVERESIZE_WINDOW, or a _NET_WM_MOVERESIZE
// by the pointer or the keys), until `receiver` goes. A window manager can answer a size asked
// of a window held to one size with a move alone (openbox moves it to where that size would
// fit), which only the request tells from a move of its own. The requests are heard through a
// connection of their own to the display Qt uses, opened once the program is on the screen (left
// with platform::AfterFirstPicture); none is heard before, nor once that connection breaks.
void watchOtherProgramsRequests(QObject* receiver, xcb_window_t window, std::function<void()> told);

// The number of other programs' requests about watched windows heard so far, counting every one
// the X server had passed on by this call. Asked just before whenWindowManagerAnswers, it names
// the requests that the window manager will have dealt with by its answer.
quint64 otherProgramsRequestsSoFar();

// What another program asked of `window` (watchOtherProgramsRequests) in the last of the first
// `upTo` requests heard (otherProgramsRequestsSoFar); each request is told once. The window
// manager's answer to the last request is where the window stands.
struct OtherProgramsAsked
{
    bool size = false;
    bool place = false;
};
OtherProgramsAsked otherProgramsAskedOf(xcb_window_t window, quint64 upTo);

// Whether another program's request about `window` was heard after the first `upTo`, counting
// every one the X server had passed on by this call: what the window shows may already be the
// window manager's answer to it, which a later answer judges.
bool otherProgramsAskedSince(xcb_window_t window, quint64 upTo);

} // namespace platform::x11
