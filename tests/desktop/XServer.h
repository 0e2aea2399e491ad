#pragma once

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace desktoptest {

// Moves the real pointer and presses its buttons through the server, as a hand does (xdotool,
// which scripts/deps.sh installs, with an argument vector), on `display` (DISPLAY when empty); a
// failure is the test's.
void xdotool(const QStringList& args, const QByteArray& display = {});
// True as soon as `done` holds, waiting `step` (by default 10 ms of the event loop) between the
// questions for at most about `ms`: it is asked once a step and its last answer is the result,
// so a state that holds for a moment (a window manager's next configure may follow at once) is
// not asked for twice with different answers.
bool waitFor(const std::function<bool()>& done, int ms = 3000, const std::function<void()>& step = {});
class XServer;
// Drags with the first pointer button held from `from` to `to` in `steps` moves, as a hand does:
// the press, each move and the release waited for until the server has them and the window
// manager, where one runs, has taken them in, so that a window manager slow to start a move by a
// title bar misses none of it.
void dragPointer(XServer& xs, const QPoint& from, const QPoint& to, int steps);

// The window manager the tests run under ("openbox" unless the command line names another).
QString windowManager();
void setWindowManager(const char* name);

// Whether `onServer` still holds once the window manager has answered every request made so far,
// and again once the program has taken in those answers (`seenByProgram`, waited for) and the
// window manager has answered what the program asked then: neither the window manager's late
// answers nor the program's answers to them change what the server shows. Both hold on entry.
bool staysOnceAnswered(XServer& xs, const std::function<bool()>& onServer,
                       const std::function<bool()>& seenByProgram);

// A connection of its own to the X server, to read what the server (not Qt) holds about a
// window, and to make windows of "another program".
class XServer
{
public:
    // To the server of `display` (DISPLAY when empty).
    explicit XServer(const QByteArray& display = {});
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool ok() const { return m_conn && !xcb_connection_has_error(m_conn); }
    // The socket of this connection.
    int socket() const { return xcb_get_file_descriptor(m_conn); }
    xcb_window_t root() const { return m_root; }
    // The display this connection was asked for; empty for DISPLAY's.
    const QByteArray& display() const { return m_display; }

    // A window that the window manager manages (_NET_CLIENT_LIST) titled `title` (WM_NAME).
    std::optional<uint32_t> clientNamed(const char* title);
    // Whether a window manager has taken the screen: it names itself on the root window, by a
    // window that names itself so (one that has died leaves the root window's name behind).
    bool hasWindowManager();
    // The number of windows on the server, the root's descendants at every depth.
    int windowCount();

    // The window's place in root coordinates and its size, as the server has it.
    std::optional<QRect> clientRect(uint32_t window);
    // The window's place and size with the frame the window manager gives it (its
    // _NET_FRAME_EXTENTS); the client's alone while it has none.
    std::optional<QRect> frameRect(uint32_t window);
    // The window's _NET_WM_WINDOW_OPACITY (0xFFFFFFFF opaque); nothing when it has none.
    std::optional<uint32_t> opacity(uint32_t window);
    // The first item of the window's WM_STATE: 1 normal, 3 iconic; -1 when it has none.
    int wmState(uint32_t window);
    bool isViewable(uint32_t window);
    // The colour (0xRRGGBB) the server shows at `at` in the window; nothing while it is not viewable.
    std::optional<uint32_t> pixel(uint32_t window, const QPoint& at);
    // Whether the window manager has taken the window up and framed it: normal, viewable, and
    // with a frame around it.
    bool isFramed(uint32_t window);
    // Whether a window manager holds the window in a window of its own: its parent is not the
    // root window (a window manager that goes gives its windows back to the root).
    bool isReparented(uint32_t window);
    // The functions word of the window's _MOTIF_WM_HINTS (what it asks the window manager to
    // offer); nothing when it sets none.
    std::optional<uint32_t> motifFunctions(uint32_t window);

    // The least and the greatest size of the window's WM_NORMAL_HINTS; nothing when it gives
    // not both.
    std::optional<std::pair<QSize, QSize>> sizeLimits(uint32_t window);

    // Asks the window manager to maximise the window, as its maximise button does.
    void requestMaximise(uint32_t window);
    // Asks the window manager, as a pager or a script does, to make the window full screen or
    // to end that (_NET_WM_STATE_FULLSCREEN).
    void requestFullScreen(uint32_t window, bool on);
    // Asks the window manager, as a pager does, to give the window this size where it stands
    // (_NET_MOVERESIZE_WINDOW, which `wmctrl -e 0,-1,-1,W,H` sends).
    void requestResize(uint32_t window, const QSize& size);
    // Asks the window manager, as a pager does, to move the window there (_NET_MOVERESIZE_WINDOW
    // with a place alone, as `wmctrl -e 0,X,Y,-1,-1` sends it).
    void requestMove(uint32_t window, const QPoint& at);
    // Asks the window manager, as a pager does, to let the user move the window by the keys
    // (_NET_WM_MOVERESIZE_MOVE_KEYBOARD); the arrow keys then move it and Return ends the move.
    void requestKeyboardMove(uint32_t window);
    // Asks the X server for the window at this size, as another program may (ConfigureWindow, as
    // `wmctrl -e` does where the window manager takes no _NET_MOVERESIZE_WINDOW; the window
    // manager is asked in turn).
    void configureSize(uint32_t window, const QSize& size);
    // Asks the X server to move the window there, as another program may (ConfigureWindow, as
    // `xdotool windowmove` does; a window manager is asked in turn, none moves it at once).
    void configurePlace(uint32_t window, const QPoint& at);
    // Returns once the window manager has answered a request sent now, so that what was sent
    // before it has reached the window manager (it answers _NET_REQUEST_FRAME_EXTENTS about a
    // window of this connection); false when it does not answer within about three seconds.
    bool syncWithWindowManager();

    // Whether the window's _NET_WM_STATE holds the named state ("_NET_WM_STATE_ABOVE").
    bool hasNetWmState(uint32_t window, const char* state);
    // Whether the window's _NET_WM_ALLOWED_ACTIONS holds the named action.
    bool allows(uint32_t window, const char* action);
    // Whether the window manager lists any allowed action of the window.
    bool listsAllowedActions(uint32_t window);
    // The part of the screen that the window manager leaves to windows, its own panels left out
    // (_NET_WORKAREA of the current desktop); nothing when it names none.
    std::optional<QRect> workArea();
    // The managed windows from the bottom to the top (_NET_CLIENT_LIST_STACKING).
    std::vector<uint32_t> stacking();
    // The managed windows in the order they were taken up (_NET_CLIENT_LIST), which taskbars and
    // window lists read.
    std::vector<uint32_t> clientList();
    // Whether the window manager stacks `upper` above `lower`; false when either is missing.
    bool stackedAbove(uint32_t upper, uint32_t lower);
    // The window the window manager names as active (_NET_ACTIVE_WINDOW); 0 when none.
    uint32_t activeWindow();
    // Asks the window manager to raise the window to the top of its layer, as a click on it does.
    void raise(uint32_t window);
    // Asks the window manager to show the desktop (every window put away) or to end that.
    void showDesktop(bool show);

    // A plain top-level window of this connection at `rect` (as the user placed it), mapped, for
    // the window manager to manage; it takes the keyboard when activated.
    xcb_window_t createWindow(const QRect& rect);
    void destroyWindow(xcb_window_t window);
    // A panel as a desktop's panel program makes it: a dock window at `rect`, a strip across the
    // top or the bottom of the screen, that reserves its strip at that edge (_NET_WM_STRUT and
    // _NET_WM_STRUT_PARTIAL), mapped for the window manager to count in its work area.
    xcb_window_t createPanel(const QRect& rect);
    // The keys pressed in `window` since the last call (the server tells this connection).
    int keysPressedIn(xcb_window_t window);
    // The window that has the keyboard, as the server has it.
    uint32_t inputFocus();
    // Whether the server holds the first pointer button down.
    bool firstButtonDown();
    // A notification area of this connection: it owns the tray selection of the screen and
    // announces itself (it takes no icons in); ending it is destroying the window returned.
    xcb_window_t startTray();
    // Asks the window manager to close the window, as its close button or a pager does
    // (_NET_CLOSE_WINDOW); the window manager asks the window's program to close it.
    void requestClose(uint32_t window);
    // The buttons the window manager's own taskbar shows (icewm's, whose task pane holds one
    // window a button), counting those on show; nothing where the window manager has no taskbar.
    std::optional<int> taskbarButtons();

private:
    xcb_atom_t atom(const char* name);
    std::vector<uint32_t> atomList(uint32_t window, const char* property, xcb_atom_t type);
    // Sends a client message about `window` to the window manager, through the root window.
    void sendToWindowManager(uint32_t window, const char* type, std::initializer_list<uint32_t> data);

    void readEvents();

    QByteArray m_display;
    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
    xcb_window_t m_syncWindow = 0;
    std::vector<xcb_window_t> m_keysPressed;
};

// Holds the window manager back for its lifetime, as a busy machine can: its process is stopped
// (SIGSTOP) and goes on (SIGCONT) at the end, or at letGo. Meanwhile it answers nothing, and what
// is asked of it waits. ./test.sh names each window manager's process
// (TOLVANE_TEST_WM_PID_<name>); a test that finds none fails.
class WindowManagerHeld
{
public:
    WindowManagerHeld();
    ~WindowManagerHeld() { letGo(); }
    WindowManagerHeld(const WindowManagerHeld&) = delete;
    WindowManagerHeld& operator=(const WindowManagerHeld&) = delete;

    bool ok() const { return m_pid > 0; }
    void letGo();

private:
    long m_pid = 0;
    bool m_held = false;
};

// Switches the X server's first output to a mode of `size` for its lifetime, through the
// server's own tool xrandr (scripts/deps.sh installs it), and back to `restore` at its end. The
// mode is added to the output when the server lacks it (Xvfb knows only the size it started
// with). Every window on the display sees the change: only tests that run alone use it.
class ScreenSize
{
public:
    ScreenSize(const QSize& size, const QSize& restore);
    ~ScreenSize();
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

    // Whether the server took the new size.
    bool ok() const { return m_ok; }

private:
    QString m_output;
    QSize m_restore;
    bool m_ok = false;
};

} // namespace desktoptest
