/*
 * Test helpers that act on a real X server from outside the program under test and read back what
 * the server and its window manager hold. Input goes through the xdotool tool and screen changes
 * through xrandr, while XServer keeps an xcb connection of its own and asks for replies over it.
 * Requests to the window manager go out as client messages and are carried out later, so a test
 * follows them with waitFor() or syncWithWindowManager() before it looks. The readers turn a
 * missing window, property or reply into an empty value, 0, -1 or false. The window manager's name
 * is shared by the whole process and picks the process that WindowManagerHeld stops.
 */
#include "XServer.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace desktoptest {

// With an empty display the child inherits the test's own DISPLAY. The ASSERT checks need a void
// function and leave only this one, so a caller goes on after a failure.
void xdotool(const QStringList& args, const QByteArray& display)
{
    QProcess p;
    if (!display.isEmpty()) {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        p.setProcessEnvironment(e);
    }
    p.start(QStringLiteral("xdotool"), args);
    // This is false too when the tool could not be started, hence the hint at how to install it.
    ASSERT_TRUE(p.waitForFinished(10000)) << "xdotool (scripts/deps.sh installs it)";
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The condition is asked before the time is looked at, so it is tried at least once, even with ms
// at 0, and once more after the last pause. With ms at 25 there are pauses at 0, 10 and 20 and a
// fourth, last try at 30.
bool waitFor(const std::function<bool()>& done, int ms, const std::function<void()>& step)
{
    for (int waited = 0;; waited += 10) {
        if (done())
            return true;
        if (waited >= ms)
            return false;
        // A step replaces the pause and is counted as 10 ms whatever it takes, so ms / 10 bounds
        // the number of steps rather than the time. Without one, qWait() runs Qt's event loop,
        // which lets windows of this process handle their events meanwhile.
        if (step)
            step();
        else
            QTest::qWait(10);
    }
}

// Presses at `from`, moves in equal parts and releases at `to`. From (0,0) to (100,40) in 4 steps
// the pointer stops at (25,10), (50,20), (75,30) and (100,40); the last step is exactly `to`. With
// no steps the button is pressed and released at `from`.
void dragPointer(XServer& xs, const QPoint& from, const QPoint& to, int steps)
{
    // Without one, the server alone.
    const bool windowManager = xs.hasWindowManager();
    const auto moveTo = [&](const QPoint& at) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                 QString::number(at.y())},
                xs.display());
        // Waiting after each move keeps the window manager from falling behind and merging or
        // missing places of the drag.
        ASSERT_TRUE(!windowManager || xs.syncWithWindowManager()) << "the window manager does not answer";
    };
    // A button is taken in once the server holds it as it was asked; only then can the window
    // manager have its event before the question that follows.
    const auto button = [&](const char* action, bool down) {
        xdotool({QLatin1String(action), QStringLiteral("1")}, xs.display());
        // The tool's exit does not say that the server's pointer state has changed, so that state
        // is polled on the connection of `xs`.
        ASSERT_TRUE(waitFor([&] { return xs.firstButtonDown() == down; })) << action;
        ASSERT_TRUE(!windowManager || xs.syncWithWindowManager()) << "the window manager does not answer";
    };
    moveTo(from);
    button("mousedown", true);
    for (int step = 1; step <= steps; ++step)
        moveTo(from + (to - from) * step / steps);
    button("mouseup", false);
}

// Tells a lasting state from a passing one: the server must show it and the program must come to
// see it, twice over, with an answer from the window manager before each round.
bool staysOnceAnswered(XServer& xs, const std::function<bool()>& onServer,
                       const std::function<bool()>& seenByProgram)
{
    // The second round begins after the program has seen the state, so a change it set off in
    // answer to the first can still show and fail the check.
    for (int round = 0; round < 2; ++round) {
        if (!xs.syncWithWindowManager()) {
            ADD_FAILURE() << "the window manager does not answer";
            return false;
        }
        if (!onServer() || !waitFor(seenByProgram))
            return false;
    }
    return true;
}

namespace {

// The X server's own tool for screen changes, with an argument vector.
bool xrandr(const QStringList& args)
{
    // No display is passed, so this acts on the server of the test's DISPLAY. A tool that is
    // missing, hangs for 10 seconds, crashes or exits with an error gives false alike.
    QProcess p;
    p.start(QStringLiteral("xrandr"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The first connected output of the X server, as xrandr names it.
QString firstOutput()
{
    QProcess p;
    p.start(QStringLiteral("xrandr"), {});
    p.waitForFinished(10000);
    // A line such as "screen connected 1280x800+0+0" gives "screen". The second word must match
    // whole, so "disconnected" is passed over, as are the mode lines.
    for (const QString& line : QString::fromLocal8Bit(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() >= 2 && words[1] == QLatin1String("connected"))
            return words[0];
    }
    return {};
}

// The one spelling of a mode, such as "1280x800". Creating, adding and choosing a mode must use
// the same name, and a size to be restored must already have a mode so named.
QString modeName(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// A reference to a static inside the function: the setter writes through it, and it is built on
// first use, whatever the order in which other statics are built.
QString& currentWindowManager()
{
    static QString name = QStringLiteral("openbox");
    return name;
}

} // namespace

QString windowManager()
{
    return currentWindowManager();
}

// Only notes the name and starts nothing. It has to be set before a WindowManagerHeld is made,
// which looks up the process by this name.
void setWindowManager(const char* name)
{
    currentWindowManager() = QString::fromLocal8Bit(name);
}

WindowManagerHeld::WindowManagerHeld()
{
    // For openbox the variable is TOLVANE_TEST_WM_PID_openbox. One that is unset or not a number
    // reads as 0.
    m_pid = qEnvironmentVariableIntValue(("TOLVANE_TEST_WM_PID_" + windowManager().toLatin1()).constData());
    // Zero and negative numbers must not get to kill(), which would take them as a process group
    // or as every process it may signal.
    if (m_pid <= 0) {
        ADD_FAILURE() << "./test.sh names no process of " << windowManager().toStdString();
        return;
    }
    // SIGSTOP cannot be caught or ignored, so the window manager handles nothing until SIGCONT,
    // while the X server goes on taking requests.
    m_held = ::kill(static_cast<pid_t>(m_pid), SIGSTOP) == 0;
    EXPECT_TRUE(m_held) << "the window manager could not be stopped";
}

// The exchange clears the flag before the signal, so a second call, or one after a failed stop,
// does nothing.
void WindowManagerHeld::letGo()
{
    if (std::exchange(m_held, false))
        ::kill(static_cast<pid_t>(m_pid), SIGCONT);
}

// Creates the mode, adds it to the output and switches to it. The first two may fail because the
// mode exists, so only the switch sets m_ok.
ScreenSize::ScreenSize(const QSize& size, const QSize& restore) : m_output(firstOutput()), m_restore(restore)
{
    if (m_output.isEmpty())
        return;
    // The mode may be there from an earlier run: only the switch must work. Its timings are
    // nothing to a virtual screen.
    const int w = size.width();
    const int h = size.height();
    QStringList mode{QStringLiteral("--newmode"), modeName(size), QStringLiteral("40")};
    // Each group is the visible size, the start and end of the sync pulse, and the total. 800x600
    // gives 800 801 802 803 600 601 602 603, the least that keeps the four in rising order.
    for (int n : {w, w + 1, w + 2, w + 3, h, h + 1, h + 2, h + 3})
        mode.append(QString::number(n));
    xrandr(mode);
    xrandr({QStringLiteral("--addmode"), m_output, modeName(size)});
    m_ok = xrandr({QStringLiteral("--output"), m_output, QStringLiteral("--mode"), modeName(size)});
}

// Switches back by name and creates no mode. With no output found nothing was changed, so nothing
// is undone.
ScreenSize::~ScreenSize()
{
    if (!m_output.isEmpty())
        xrandr({QStringLiteral("--output"), m_output, QStringLiteral("--mode"), modeName(m_restore)});
}

// An empty display becomes a null pointer, which makes xcb use DISPLAY. xcb_connect() gives an
// object even when it fails, so a failure has to be looked for with ok().
XServer::XServer(const QByteArray& display)
    : m_display(display), m_conn(xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr))
{
    // A failed connection has no setup to read. The root is that of the server's first screen.
    if (ok())
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
}

// A failed connection has to be released as well. On closing, the server destroys the windows made
// on this connection, so those of createWindow(), createPanel() and startTray() last no longer
// than this object.
XServer::~XServer()
{
    if (m_conn)
        xcb_disconnect(m_conn);
}

// The 0 lets the server create a name it does not know, so XCB_ATOM_NONE comes back only when the
// request fails. Nothing is remembered: each call waits for a reply.
xcb_atom_t XServer::atom(const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        m_conn, xcb_intern_atom(m_conn, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t a = reply->atom;
    std::free(reply);
    return a;
}

// The geometry's own place is relative to the parent, which is the frame once a window manager has
// reparented the window. So only the size is taken from it, and the window's corner is translated
// to the root.
std::optional<QRect> XServer::clientRect(uint32_t window)
{
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, window), nullptr);
    if (!g)
        return std::nullopt;
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        m_conn, xcb_translate_coordinates(m_conn, window, m_root, 0, 0), nullptr);
    std::optional<QRect> rect;
    if (t)
        rect = QRect(t->dst_x, t->dst_y, g->width, g->height);
    std::free(t);
    std::free(g);
    return rect;
}

// A client at (100,100) of 400x300 with extents 1, 1, 20, 1 gives (99,80) of 402x321. Without the
// four extents the client's rectangle is returned as it is, which isFramed() relies on.
std::optional<QRect> XServer::frameRect(uint32_t window)
{
    std::optional<QRect> rect = clientRect(window);
    // Left, right, top, bottom.
    const std::vector<uint32_t> e = atomList(window, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);
    if (rect && e.size() == 4)
        rect = rect->adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));
    return rect;
}

std::optional<uint32_t> XServer::opacity(uint32_t window)
{
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, window, atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    std::optional<uint32_t> value;
    // The format is checked first because the value is read as a 32-bit word; the length is in
    // bytes. A window without the property gives no value, not full opacity.
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= 4)
        value = *static_cast<const uint32_t*>(xcb_get_property_value(p));
    std::free(p);
    return value;
}

// WM_STATE is both the property's name and its type. By the ICCCM 1 is normal and 3 iconic; -1
// stands for no state, as on a window that is not managed.
int XServer::wmState(uint32_t window)
{
    const xcb_atom_t state = atom("WM_STATE");
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(m_conn, xcb_get_property(m_conn, 0, window, state, state, 0, 2), nullptr);
    int value = -1;
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= 4)
        value = static_cast<int>(*static_cast<const uint32_t*>(xcb_get_property_value(p)));
    std::free(p);
    return value;
}

std::optional<uint32_t> XServer::motifFunctions(uint32_t window)
{
    const xcb_atom_t hints = atom("_MOTIF_WM_HINTS");
    xcb_get_property_reply_t* p =
        xcb_get_property_reply(m_conn, xcb_get_property(m_conn, 0, window, hints, hints, 0, 5), nullptr);
    std::optional<uint32_t> value;
    // flags, functions, decorations, input mode, status; bit 0 of the flags: functions given.
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= 8) {
        const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(p));
        if (words[0] & 1u)
            value = words[1];
    }
    std::free(p);
    return value;
}

std::optional<std::pair<QSize, QSize>> XServer::sizeLimits(uint32_t window)
{
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
        nullptr);
    std::optional<std::pair<QSize, QSize>> limits;
    // flags, four unused words, least width and height, greatest width and height, ...; flag
    // bits 4 and 5: the least and the greatest size given.
    constexpr uint32_t kBoth = 1u << 4 | 1u << 5;
    // Nine words reach index 8, the greatest height. A window that gives only its least or only
    // its greatest size has no limits here.
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= 9 * 4) {
        const auto* words = static_cast<const int32_t*>(xcb_get_property_value(p));
        if ((static_cast<uint32_t>(words[0]) & kBoth) == kBoth)
            limits = std::pair{QSize(words[5], words[6]), QSize(words[7], words[8])};
    }
    std::free(p);
    return limits;
}

// Viewable is more than mapped: every window above it must be mapped too, so a client inside an
// unmapped frame is not viewable.
bool XServer::isViewable(uint32_t window)
{
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(m_conn, xcb_get_window_attributes(m_conn, window), nullptr);
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(a);
    return viewable;
}

// The place is in the window's own coordinates. The server refuses a window that is not viewable
// or a place outside it, which gives no value.
std::optional<uint32_t> XServer::pixel(uint32_t window, const QPoint& at)
{
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        m_conn,
        xcb_get_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, window, int16_t(at.x()), int16_t(at.y()), 1, 1, ~0u),
        nullptr);
    std::optional<uint32_t> colour;
    // A depth of 24 (Xvfb's) is 32 bits a pixel, blue first.
    if (image && image->depth == 24 && xcb_get_image_data_length(image) >= 4) {
        // Copied rather than read through a cast pointer, since the data are plain bytes. Blue,
        // green, red and a spare byte become 0xRRGGBB on a little-endian machine, and the mask
        // drops the spare.
        uint32_t value = 0;
        std::memcpy(&value, xcb_get_image_data(image), sizeof value);
        colour = value & 0xFFFFFFu;
    }
    std::free(image);
    return colour;
}

// Normal state, on screen, and extents that are not all zero. A window that is gone fails at the
// first test.
bool XServer::isFramed(uint32_t window)
{
    return wmState(window) == 1 && isViewable(window) && frameRect(window) != clientRect(window);
}

// Looks at the window tree, not at properties as isFramed() does. A window that is gone counts as
// not reparented.
bool XServer::isReparented(uint32_t window)
{
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, window), nullptr);
    const bool reparented = tree && tree->parent != m_root;
    std::free(tree);
    return reparented;
}

// At most five words fit the message and the copy does not check it; words not given stay 0.
// Sending to the root with the substructure masks is how the window manager, which holds the
// redirect, gets it. Without the flush the message could stay in xcb's buffer.
void XServer::sendToWindowManager(uint32_t window, const char* type, std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = atom(type);
    std::copy(data.begin(), data.end(), e.data.data32);
    xcb_send_event(m_conn, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(m_conn);
}

// The leading 1 adds the states and the closing 1 names an application as the source. One message
// carries both directions, so the window is not first maximised in one alone.
void XServer::requestMaximise(uint32_t window)
{
    // Add both, as an application asks.
    sendToWindowManager(window, "_NET_WM_STATE",
                        {1, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1});
}

// The first word is 1 to add the state and 0 to remove it; the third is 0 as there is no second
// state.
void XServer::requestFullScreen(uint32_t window, bool on)
{
    // From a pager (source 2).
    sendToWindowManager(window, "_NET_WM_STATE", {on ? 1u : 0u, atom("_NET_WM_STATE_FULLSCREEN"), 0, 2});
}

void XServer::requestResize(uint32_t window, const QSize& size)
{
    // The window's own gravity, the width and the height given (bits 10 and 11), from a pager
    // (source 2).
    constexpr uint32_t kSizeGiven = 3u << 10;
    // Together the flags are 0x2C00. The low byte, 0, is the gravity, and with bits 8 and 9 clear
    // the two zeros sent as the place are ignored.
    constexpr uint32_t kFromPager = 2u << 12;
    sendToWindowManager(window, "_NET_MOVERESIZE_WINDOW",
                        {kSizeGiven | kFromPager, 0, 0, uint32_t(size.width()), uint32_t(size.height())});
}

void XServer::requestMove(uint32_t window, const QPoint& at)
{
    // The window's own gravity, the place given (bits 8 and 9), from a pager (source 2).
    constexpr uint32_t kPlaceGiven = 3u << 8;
    // Together the flags are 0x2300, so the zero width and height are ignored. A negative place
    // keeps its bits: -10 goes out as 0xFFFFFFF6.
    constexpr uint32_t kFromPager = 2u << 12;
    sendToWindowManager(window, "_NET_MOVERESIZE_WINDOW",
                        {kPlaceGiven | kFromPager, uint32_t(at.x()), uint32_t(at.y()), 0, 0});
}

void XServer::requestKeyboardMove(uint32_t window)
{
    // Where the pointer is (none given), _NET_WM_MOVERESIZE_MOVE_KEYBOARD, no button, from a
    // pager.
    constexpr uint32_t kMoveByKeys = 10;
    sendToWindowManager(window, "_NET_WM_MOVERESIZE", {0, 0, kMoveByKeys, 0, 2});
}

// A plain configure request, as a program makes for its own window. For a managed window the
// server hands it to the window manager, which may change or refuse it. The values must stand in
// the order of the mask's bits.
void XServer::configureSize(uint32_t window, const QSize& size)
{
    const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
    xcb_configure_window(m_conn, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(m_conn);
}

void XServer::configurePlace(uint32_t window, const QPoint& at)
{
    const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y())};
    xcb_configure_window(m_conn, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    xcb_flush(m_conn);
}

// Counts on the window manager taking its events in order: once it has answered this question, it
// has handled what the server sent it before. False means that no answer came within waitFor()'s
// time.
bool XServer::syncWithWindowManager()
{
    // A window never mapped: the window manager only writes its frame's extents on it.
    if (!m_syncWindow) {
        m_syncWindow = xcb_generate_id(m_conn);
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
        xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, m_syncWindow, m_root, 0, 0, 10, 10, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    }
    const xcb_atom_t extents = atom("_NET_FRAME_EXTENTS");
    // The answer to an earlier call would end the wait at once, so it is deleted first. The server
    // takes one connection's requests in order, so the deletion comes before the question.
    xcb_delete_property(m_conn, m_syncWindow, extents);
    sendToWindowManager(m_syncWindow, "_NET_REQUEST_FRAME_EXTENTS", {});
    return waitFor([&] { return !atomList(m_syncWindow, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL).empty(); });
}

// Reads any list of 32-bit values: atoms, windows or numbers. A missing property, another type and
// a failed request all give an empty list, and no more than 1024 values are read.
std::vector<uint32_t> XServer::atomList(uint32_t window, const char* property, xcb_atom_t type)
{
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        m_conn, xcb_get_property(m_conn, 0, window, atom(property), type, 0, 1024), nullptr);
    std::vector<uint32_t> values;
    if (p && p->format == 32) {
        const auto* words = static_cast<const uint32_t*>(xcb_get_property_value(p));
        values.assign(words, words + xcb_get_property_value_length(p) / 4);
    }
    std::free(p);
    return values;
}

// Goes through the managed windows in the list's order and returns the first whose whole title
// matches. Only a WM_NAME of type STRING is read, so a title kept in another type is not found.
std::optional<uint32_t> XServer::clientNamed(const char* title)
{
    for (uint32_t window : atomList(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 256), nullptr);
        const bool named = p && QByteArray(static_cast<const char*>(xcb_get_property_value(p)),
                                           xcb_get_property_value_length(p)) == title;
        std::free(p);
        if (named)
            return window;
    }
    return std::nullopt;
}

// The root names a check window, which must name itself in turn. A property left on the root by a
// window manager that has ended names a window that is gone, so it does not count.
bool XServer::hasWindowManager()
{
    const std::vector<uint32_t> check = atomList(m_root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW);
    return !check.empty() && atomList(check[0], "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW) == check;
}

// Walks the whole tree with a stack of windows still to open, other programs' windows included and
// the root left out. A root with two children, one of which has three, gives 5.
int XServer::windowCount()
{
    int count = 0;
    std::vector<xcb_window_t> below{m_root};
    while (!below.empty()) {
        const xcb_window_t window = below.back();
        below.pop_back();
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, window), nullptr);
        // A window can vanish during the walk; it stays counted as its parent's child.
        if (!tree)
            continue;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        // The children lie inside the reply, so they are copied before it is freed.
        below.insert(below.end(), children, children + xcb_query_tree_children_length(tree));
        count += xcb_query_tree_children_length(tree);
        std::free(tree);
    }
    return count;
}

bool XServer::hasNetWmState(uint32_t window, const char* state)
{
    const std::vector<uint32_t> states = atomList(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    return std::find(states.begin(), states.end(), atom(state)) != states.end();
}

bool XServer::allows(uint32_t window, const char* action)
{
    const std::vector<uint32_t> actions = atomList(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM);
    return std::find(actions.begin(), actions.end(), atom(action)) != actions.end();
}

// Tells a window with no list from one whose list lacks an action; allows() answers false to both.
bool XServer::listsAllowedActions(uint32_t window)
{
    return !atomList(window, "_NET_WM_ALLOWED_ACTIONS", XCB_ATOM_ATOM).empty();
}

// The property holds four values for each desktop; only the first desktop's are used.
std::optional<QRect> XServer::workArea()
{
    const std::vector<uint32_t> area = atomList(m_root, "_NET_WORKAREA", XCB_ATOM_CARDINAL);
    if (area.size() < 4)
        return std::nullopt;
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

std::vector<uint32_t> XServer::stacking()
{
    return atomList(m_root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
}

std::vector<uint32_t> XServer::clientList()
{
    return atomList(m_root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
}

// The list runs from bottom to top, so the later place is the higher. In {5, 9, 7}, 7 is above 5,
// and 5 is not above 9. A window not in the list gives false.
bool XServer::stackedAbove(uint32_t upper, uint32_t lower)
{
    const std::vector<uint32_t> order = stacking();
    const auto u = std::find(order.begin(), order.end(), upper);
    const auto l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
}

// 0 means none, whether the property is missing or holds 0.
uint32_t XServer::activeWindow()
{
    const std::vector<uint32_t> active = atomList(m_root, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.empty() ? 0 : active.front();
}

// Without a sibling named, this means to the top of the stack. For a managed window it goes to the
// window manager as a request.
void XServer::raise(uint32_t window)
{
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(m_conn, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(m_conn);
}

void XServer::showDesktop(bool show)
{
    sendToWindowManager(m_root, "_NET_SHOWING_DESKTOP", {show ? 1u : 0u});
}

// Stands for another program's window. Key presses are selected from the start so that
// keysPressedIn() can count them, and the window is left for the window manager to manage.
xcb_window_t XServer::createWindow(const QRect& rect)
{
    const xcb_window_t w = xcb_generate_id(m_conn);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
    const uint32_t events = XCB_EVENT_MASK_KEY_PRESS;
    xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, w, m_root, static_cast<int16_t>(rect.x()),
                      static_cast<int16_t>(rect.y()), static_cast<uint16_t>(rect.width()),
                      static_cast<uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, XCB_CW_EVENT_MASK, &events);
    const char title[] = "Another program";
    // The closing null is left out: the title is 15 bytes, and with a sixteenth clientNamed()
    // would not match it.
    xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof(title) - 1, title);
    // WM_NORMAL_HINTS with a place and size the user gave (window managers place others
    // themselves) and WM_HINTS that ask for the keyboard.
    uint32_t sizeHints[18] = {1u | 2u, uint32_t(rect.x()), uint32_t(rect.y()), uint32_t(rect.width()),
                              uint32_t(rect.height())};
    xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, sizeHints);
    const uint32_t wmHints[9] = {1u, 1u};
    xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                        wmHints);
    // Mapped last, because the window manager reads these properties when it takes the window
    // over.
    xcb_map_window(m_conn, w);
    xcb_flush(m_conn);
    return w;
}

// Makes a dock that reserves a strip of the screen along its whole length. One whose top is 0
// belongs to the top edge, any other to the bottom edge.
xcb_window_t XServer::createPanel(const QRect& rect)
{
    const xcb_window_t w = xcb_generate_id(m_conn);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
    xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, w, m_root, static_cast<int16_t>(rect.x()),
                      static_cast<int16_t>(rect.y()), static_cast<uint16_t>(rect.width()),
                      static_cast<uint16_t>(rect.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    const xcb_atom_t dock = atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                        &dock);
    // left, right, top, bottom, then the first and last pixel each side's strip spans
    uint32_t strut[12] = {};
    const bool atTop = rect.top() == 0;
    // QRect's bottom is the last row inside, hence the 1: a panel 30 high at the top has bottom 29
    // and reserves 30. At the bottom of a screen 800 high, a panel starting at 770 reserves 800 -
    // 770 = 30. The height is the one the server gave on connecting.
    strut[atTop ? 2 : 3] = uint32_t(atTop ? rect.bottom() + 1 : screen->height_in_pixels - rect.top());
    strut[atTop ? 8 : 10] = uint32_t(rect.left());
    strut[atTop ? 9 : 11] = uint32_t(rect.right());
    xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
                        32, 12, strut);
    // The older form of the same property is the first four words of the array, for window
    // managers that do not read the partial one.
    xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4,
                        strut);
    uint32_t sizeHints[18] = {1u | 2u, uint32_t(rect.x()), uint32_t(rect.y()), uint32_t(rect.width()),
                              uint32_t(rect.height())};
    xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS,
                        32, 18, sizeHints);
    xcb_map_window(m_conn, w);
    xcb_flush(m_conn);
    return w;
}

void XServer::destroyWindow(xcb_window_t window)
{
    xcb_destroy_window(m_conn, window);
    xcb_flush(m_conn);
}

// Takes what has arrived without waiting. Key presses are kept, one entry for each, by the window
// they were reported to; other events are dropped.
void XServer::readEvents()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_conn)) {
        // The top bit marks an event sent by a client, as against one from the server; masking it
        // off counts both.
        if ((e->response_type & 0x7f) == XCB_KEY_PRESS)
            m_keysPressed.push_back(reinterpret_cast<xcb_key_press_event_t*>(e)->event);
        std::free(e);
    }
}

// Counts the presses since the last call for this window and forgets them, leaving those of other
// windows. With presses in A, B and A, asking for A gives 2, then 0, and B still has its one.
int XServer::keysPressedIn(xcb_window_t window)
{
    readEvents();
    const auto n = std::count(m_keysPressed.begin(), m_keysPressed.end(), window);
    m_keysPressed.erase(std::remove(m_keysPressed.begin(), m_keysPressed.end(), window), m_keysPressed.end());
    return static_cast<int>(n);
}

// Besides a window, the server may answer 0 for no focus or 1 for the window under the pointer. A
// failed request gives 0 too.
uint32_t XServer::inputFocus()
{
    xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr);
    const uint32_t focus = f ? f->focus : 0;
    std::free(f);
    return focus;
}

bool XServer::firstButtonDown()
{
    xcb_query_pointer_reply_t* p =
        xcb_query_pointer_reply(m_conn, xcb_query_pointer(m_conn, m_root), nullptr);
    const bool down = p && (p->mask & XCB_BUTTON_MASK_1) != 0;
    std::free(p);
    return down;
}

// The window is never mapped: it is there to own the tray's selection, and destroying it gives the
// selection up.
xcb_window_t XServer::startTray()
{
    const xcb_window_t w = xcb_generate_id(m_conn);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data;
    xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, w, m_root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    const xcb_atom_t selection = atom("_NET_SYSTEM_TRAY_S0");
    // Taken before the announcement, since a client that hears of the new tray then asks for the
    // selection's owner.
    xcb_set_selection_owner(m_conn, w, selection, XCB_CURRENT_TIME);
    // The announcement the ICCCM asks of a new selection owner, to every client on the root.
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = m_root;
    e.type = atom("MANAGER");
    e.data.data32[0] = XCB_CURRENT_TIME;
    e.data.data32[1] = selection;
    e.data.data32[2] = w;
    xcb_send_event(m_conn, 0, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&e));
    xcb_flush(m_conn);
    return w;
}

void XServer::requestClose(uint32_t window)
{
    // From a pager, at no particular time.
    sendToWindowManager(window, "_NET_CLOSE_WINDOW", {XCB_CURRENT_TIME, 2});
}

// Searches the tree level by level for the pane and counts its children on screen. No pane at all
// gives no value, while a pane without visible buttons gives 0.
std::optional<int> XServer::taskbarButtons()
{
    // icewm names the windows of its taskbar: the task pane lies a few levels below the root.
    const auto children = [this](xcb_window_t parent) {
        std::vector<xcb_window_t> found;
        if (xcb_query_tree_reply_t* tree =
                xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, parent), nullptr)) {
            const xcb_window_t* c = xcb_query_tree_children(tree);
            found.assign(c, c + xcb_query_tree_children_length(tree));
            std::free(tree);
        }
        return found;
    };
    const auto named = [this](xcb_window_t window, const QByteArray& name) {
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            m_conn, xcb_get_property(m_conn, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64), nullptr);
        const bool is = p && QByteArray(static_cast<const char*>(xcb_get_property_value(p)),
                                        xcb_get_property_value_length(p)) == name;
        std::free(p);
        return is;
    };
    std::vector<xcb_window_t> level{m_root};
    // The first round looks at the root's children and the fourth at windows four levels down; a
    // pane any deeper is not found.
    for (int depth = 0; depth < 4; ++depth) {
        std::vector<xcb_window_t> next;
        for (xcb_window_t w : level) {
            for (xcb_window_t child : children(w)) {
                if (named(child, "TaskPane")) {
                    const std::vector<xcb_window_t> buttons = children(child);
                    return static_cast<int>(std::count_if(buttons.begin(), buttons.end(),
                                                          [this](xcb_window_t b) { return isViewable(b); }));
                }
                next.push_back(child);
            }
        }
        level = std::move(next);
    }
    return std::nullopt;
}

} // namespace desktoptest
