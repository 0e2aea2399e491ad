#include "platform/gui/ImposedGeometry.h"

#include "platform/gui/HelperOf.h"
#include "platform/gui/X11Requests.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// Window states in which the window manager, not the program, sizes a window.
constexpr Qt::WindowStates kTakenOverStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// The X11 states in which the window manager, not the program, sizes a window: Qt names none of
// them until their property change has reached it, and none for a window maximised one way only.
// Full screen, maximised vertically, maximised horizontally.
const std::array<xcb_atom_t, 3>& takenOverNetStates(xcb_connection_t* c)
{
    static const std::array<xcb_atom_t, 3> states = [c] {
        const std::vector<xcb_atom_t> names = x11::atoms(
            c, {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
        return std::array<xcb_atom_t, 3>{names[0], names[1], names[2]};
    }();
    return states;
}

// Asks the window manager to end a full-screen or maximised state of the window.
void endTakenOverStates(QWidget* window)
{
    if (window->windowState() & kTakenOverStates)
        window->setWindowState(window->windowState() & ~kTakenOverStates);
    xcb_connection_t* c = x11::connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return;
    static const xcb_atom_t state = x11::atom(c, "_NET_WM_STATE");
    const auto id = static_cast<xcb_window_t>(window->winId());
    const std::array<xcb_atom_t, 3>& takenOver = takenOverNetStates(c);
    // Remove them, as an application asks.
    x11::sendToWindowManager(c, id, state, {0, takenOver[0], 0, 1});
    x11::sendToWindowManager(c, id, state, {0, takenOver[1], takenOver[2], 1});
    xcb_flush(c);
}

// Asks the X server (and so the window manager) for a window's client area at `rect`, whatever
// Qt last heard of the window: through Qt, which asks for nothing when it takes the window to
// stand there already; then directly, the place asked for going by the window's gravity, as the
// ICCCM says (the client's own place for the static gravity, the frame's corner otherwise; the
// client's without a window manager, whose frame has gone with it).
void configureOnServer(QWidget* window, const QRect& rect)
{
    xcb_connection_t* c = x11::connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created) || window->geometry() != rect) {
        window->setGeometry(rect);
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    // WM_NORMAL_HINTS: flags, then the window's gravity as its eighteenth item.
    constexpr uint32_t kGravityGiven = 1u << 9;
    constexpr uint32_t kStaticGravity = 10;
    const std::array<uint32_t, 18> hints =
        x11::firstItems<18>(c, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    QPoint at = rect.topLeft();
    if (x11::windowManagerRuns() && (!(hints[0] & kGravityGiven) || hints[17] != kStaticGravity)) {
        const QMargins frame = x11::frameExtents(c, id).value_or(QMargins());
        at -= QPoint(frame.left(), frame.top());
    }
    const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y()), uint32_t(rect.width()),
                               uint32_t(rect.height())};
    xcb_configure_window(
        c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
        values);
    xcb_flush(c);
}

// Whether `rect` lies wholly inside the part of a screen that the desktop's panels leave.
bool insideWorkArea(const QRect& rect)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* s) { return s->availableGeometry().contains(rect); });
}

} // namespace

ImposedGeometry& ImposedGeometry::of(QWidget* window)
{
    auto* kept = helperOf<ImposedGeometry>(window);
    return kept ? *kept : *new ImposedGeometry(window);
}

void ImposedGeometry::placedWhereQtHasIt(QWidget* window)
{
    auto* kept = helperOf<ImposedGeometry>(window);
    if (kept && window->isVisible() && kept->held())
        kept->programAsked(Request::Place);
}

ImposedGeometry::ImposedGeometry(QWidget* window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
    if (x11::connection()) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        // A window manager that goes leaves the window where it stood, unframed; one that comes
        // takes it up. Judged as it then stands.
        x11::whenWindowManagerChanges(this, [this] {
            m_frame = {};
            m_tries = 0;
            if (m_window->isVisible() && held())
                judgeOnceAnswered();
        });
    }
}

ImposedGeometry::~ImposedGeometry()
{
    if (x11::connection() && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// A move of the frame the window manager put the window in, which the window itself may not be
// told of (openbox moves the frame alone while the user drags the window, and answers a pager's
// resize with a move of the frame alone, at times without a word to the window): judged as a move
// of the window. A new parent names another frame, or none. While the window manager takes the
// window up, its map and its WM_STATE tell when it has.
bool ImposedGeometry::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_CONFIGURE_NOTIFY && type != XCB_REPARENT_NOTIFY &&
        (m_waiting != Waiting::TakenUp || (type != XCB_MAP_NOTIFY && type != XCB_PROPERTY_NOTIFY)))
        return false;
    const auto id = static_cast<xcb_window_t>(m_window->winId());
    switch (type) {
    case XCB_CONFIGURE_NOTIFY:
        if (m_frame.id &&
            reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == m_frame.id && held())
            judgeOnceAnswered();
        break;
    case XCB_REPARENT_NOTIFY:
        if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == id)
            m_frame.known = false;
        break;
    case XCB_MAP_NOTIFY:
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == id)
            takenUp();
        break;
    case XCB_PROPERTY_NOTIFY: {
        static const xcb_atom_t wmState = x11::atom(x11::connection(), "WM_STATE");
        const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (changed->window == id && changed->atom == wmState)
            takenUp();
        break;
    }
    default:
        break;
    }
    return false;
}

bool ImposedGeometry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        m_frame = {};
        m_paintedSinceShown = false;
        m_tries = 0;
        m_mappedAgain.at.reset();
        // The window manager places it anew: its place is where its answer leaves it.
        m_ownPlace.reset();
        programAsked(Request::Show);
        break;
    case QEvent::WindowStateChange:
        if (held())
            judgeOnceAnswered();
        break;
    // Painted, it is framed by now.
    case QEvent::Paint:
        if (!std::exchange(m_paintedSinceShown, true)) {
            watchFrame();
            x11::watchOtherProgramsRequests(this, static_cast<xcb_window_t>(m_window->winId()),
                                            [this] { judgeOnceAnswered(); });
        }
        break;
    // What the window system reports comes as a resize and a move, the window's geometry holding
    // both already; the program's own ones are requests of the window manager.
    case QEvent::Resize:
    case QEvent::Move:
        if (event->spontaneous()) {
            if (held())
                judgeOnceAnswered();
        } else if (m_window->isVisible()) {
            programAsked(event->type() == QEvent::Resize ? Request::Size : Request::Place);
        }
        break;
    default:
        break;
    }
    return false;
}

bool ImposedGeometry::held() const
{
    if (place)
        return place().isValid();
    return m_window->minimumSize() == m_window->maximumSize() && !m_window->minimumSize().isEmpty();
}

QSize ImposedGeometry::ownSize() const
{
    return place ? place().size() : m_window->minimumSize();
}

// Where the window belongs: the program's place for it, or the place it last had at its own size;
// nothing while that is not known yet.
std::optional<QPoint> ImposedGeometry::ownPlace() const
{
    if (place)
        return place().topLeft();
    return m_ownPlace;
}

// The program asked the window manager to show the window, or for a place or a size of it: the
// window manager's answer is judged once it has dealt with it.
void ImposedGeometry::programAsked(Request what)
{
    m_asked.any = true;
    m_asked.place = m_asked.place || what == Request::Place;
    m_asked.size = m_asked.size || what == Request::Size;
    judgeOnceAnswered();
}

// Only the last question asked is waited for: its answer comes after the others'. Other programs'
// requests heard by then have been dealt with by the window manager when it answers; those heard
// later are judged with a later answer.
void ImposedGeometry::judgeOnceAnswered()
{
    const quint64 question = ++m_questions;
    const quint64 heard = x11::otherProgramsRequestsSoFar();
    x11::whenWindowManagerAnswers(this, [this, question, heard] {
        if (question == m_questions)
            judgeNow(heard);
    });
}

ImposedGeometry::Judgement ImposedGeometry::judge(const Seen& seen, const QSize& ownSize,
                                                  const std::optional<QPoint>& belongs, const Asked& asked,
                                                  const x11::OtherProgramsAsked& others, bool programPlaces)
{
    const bool elsewhere = belongs && seen.client.topLeft() != *belongs;
    if (seen.client.size() != ownSize || seen.takenOver || (elsewhere && others.size))
        return {Verdict::Undo};
    if (!belongs)
        return {Verdict::Learn};
    if (!elsewhere)
        return {Verdict::Stands};
    if (programPlaces && seen.windowManager && asked.place && !asked.size && !others.place)
        return {Verdict::MapAgain};
    // Moved at its own size: by the user (a drag of its own, or the window manager's move by the
    // pointer or the keys, a pager's, another program's own request of the X server while no
    // window manager runs), or placed by the window manager elsewhere than the program asked
    // (icewm keeps windows off its taskbar).
    return {Verdict::Take, asked.any && !others.place};
}

// The window's state on the X server, asked for all at once; Qt's idea of it off X11 or when the
// server does not answer.
ImposedGeometry::Seen ImposedGeometry::look() const
{
    Seen seen;
    seen.windowManager = x11::windowManagerRuns();
    seen.takenOver = (m_window->windowState() & kTakenOverStates) != 0;
    xcb_connection_t* c = x11::connection();
    if (!c || !m_window->testAttribute(Qt::WA_WState_Created)) {
        seen.managed = seen.mapped = m_window->isVisible();
        seen.client = m_window->geometry();
        return seen;
    }
    static const xcb_atom_t wmState = x11::atom(c, "WM_STATE");
    static const xcb_atom_t netState = x11::atom(c, "_NET_WM_STATE");
    const auto id = static_cast<xcb_window_t>(m_window->winId());
    const xcb_window_t root = x11::rootOf(c);
    const xcb_get_property_cookie_t stateAsked = xcb_get_property(c, 0, id, wmState, wmState, 0, 4096);
    const xcb_get_window_attributes_cookie_t mapAsked = xcb_get_window_attributes(c, id);
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(c, id);
    const xcb_translate_coordinates_cookie_t placeAsked = xcb_translate_coordinates(c, id, root, 0, 0);
    const xcb_get_property_cookie_t netStateAsked =
        xcb_get_property(c, 0, id, netState, XCB_ATOM_ATOM, 0, 4096);

    constexpr uint32_t kWithdrawn = 0;
    const std::vector<uint32_t> state = x11::property32(c, stateAsked);
    seen.managed = !state.empty() && state[0] != kWithdrawn;
    xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(c, mapAsked, nullptr);
    seen.mapped = attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    // The client area as the server has it: the frame around it may be gone for a while (full
    // screen), and Qt may not have heard of a move.
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, geometryAsked, nullptr);
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(c, placeAsked, nullptr);
    seen.client = geometry && at ? QRect(at->dst_x, at->dst_y, geometry->width, geometry->height)
                                 : m_window->geometry();
    std::free(geometry);
    std::free(at);
    const std::vector<uint32_t> states = x11::property32(c, netStateAsked);
    const std::array<xcb_atom_t, 3>& takenOver = takenOverNetStates(c);
    seen.takenOver = seen.takenOver || std::find_first_of(states.begin(), states.end(), takenOver.begin(),
                                                          takenOver.end()) != states.end();
    return seen;
}

void ImposedGeometry::judgeNow(quint64 heard)
{
    const Asked asked = std::exchange(m_asked, Asked{});
    // Withdrawn on its way to a place the window manager takes (mapAgainAt).
    if (m_waiting == Waiting::LetGo)
        return;
    if (!m_window || !m_window->isVisible() || !held()) {
        m_tries = 0;
        return;
    }
    const Seen seen = look();
    const auto id = static_cast<xcb_window_t>(m_window->winId());
    // Judged later: once the window manager has taken the window up; with the answer to another
    // program's request that came in meanwhile, which is asked for already (what the window shows
    // may be the window manager's answer to it).
    if (seen.takingUp() || x11::otherProgramsAskedSince(id, heard)) {
        if (seen.takingUp())
            m_waiting = Waiting::TakenUp;
        m_asked.any = m_asked.any || asked.any;
        m_asked.place = m_asked.place || asked.place;
        m_asked.size = m_asked.size || asked.size;
        return;
    }
    watchFrame();
    const std::optional<QPoint> belongs = ownPlace();
    const Judgement judgement =
        judge(seen, ownSize(), belongs, asked, x11::otherProgramsAskedOf(id, heard), bool(place));
    if (judgement.verdict == Verdict::Undo) {
        // A window manager that insists has its way, and that is never the window's own.
        if (m_tries < kMostTries) {
            ++m_tries;
            undo(seen.takenOver);
        }
        return;
    }
    m_tries = 0;
    switch (judgement.verdict) {
    case Verdict::Learn:
        m_ownPlace = seen.client.topLeft();
        return;
    case Verdict::Stands:
        m_mappedAgain.at.reset();
        return;
    case Verdict::MapAgain:
        if (mapAgainAt(*belongs))
            return;
        break;
    default:
        break;
    }
    if (!place)
        m_ownPlace = seen.client.topLeft();
    else if (taken)
        taken(seen.client.topLeft(), judgement.askedFor);
}

void ImposedGeometry::takenUp()
{
    m_waiting = Waiting::Nothing;
    judgeOnceAnswered();
}

// A place of the program's own, inside the area the panels leave, that the window manager
// answered with another one at the window's own size: xfwm4 keeps a window lower than its title
// bars that many rows from the screen's top and bottom edges when it is moved, but takes the
// window where it asks when it takes it up. The window is withdrawn and, once the window manager
// has let it go, mapped again there (behind Qt's back: for the program it stays shown); once for
// each place, and once no drag of the program's own holds the pointer, which the unmap would take
// from it. A window manager that answers that too has its way.
bool ImposedGeometry::mapAgainAt(const QPoint& at)
{
    xcb_connection_t* c = x11::connection();
    if (!c || m_mappedAgain.at == at || QGuiApplication::mouseButtons() != Qt::NoButton ||
        !insideWorkArea(QRect(at, ownSize())))
        return false;
    m_mappedAgain.at = at;
    m_waiting = Waiting::LetGo;
    const auto id = static_cast<xcb_window_t>(m_window->winId());
    static const xcb_atom_t state = x11::atom(c, "_NET_WM_STATE");
    // The window manager drops the window's states as it lets it go.
    m_mappedAgain.states = x11::property32(c, id, state, XCB_ATOM_ATOM);
    xcb_unmap_window(c, id);
    // Withdrawn, as the ICCCM asks of a window that the program takes back.
    xcb_unmap_notify_event_t withdrawn{};
    withdrawn.response_type = XCB_UNMAP_NOTIFY;
    withdrawn.event = x11::rootOf(c);
    withdrawn.window = id;
    xcb_send_event(c, 0, withdrawn.event,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&withdrawn));
    xcb_flush(c);
    x11::whenWindowManagerAnswers(this, [this] { mapAgain(); });
    return true;
}

// The second half of mapAgainAt, once the window manager has let the window go: at the window's
// place now (the program may have placed it again meanwhile); nothing when the program hid it
// meanwhile.
void ImposedGeometry::mapAgain()
{
    m_waiting = Waiting::Nothing;
    xcb_connection_t* c = x11::connection();
    const std::optional<QPoint> belongs = ownPlace();
    if (!c || !m_window || !m_window->isVisible() || !belongs) {
        m_mappedAgain.at.reset();
        return;
    }
    const QPoint at = *belongs;
    const auto id = static_cast<xcb_window_t>(m_window->winId());
    const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y()), uint32_t(ownSize().width()),
                               uint32_t(ownSize().height())};
    xcb_configure_window(
        c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
        values);
    static const xcb_atom_t state = x11::atom(c, "_NET_WM_STATE");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(m_mappedAgain.states.size()), m_mappedAgain.states.data());
    xcb_map_window(c, id);
    xcb_flush(c);
    m_frame = {};
    programAsked(Request::Show);
}

// Asks the X server for the moves of the frame the window manager made for the window (the
// window's outermost ancestor below the root), the one it is in now; none without a frame. The
// ancestors are looked up once for each parent the window is given.
void ImposedGeometry::watchFrame()
{
    xcb_connection_t* c = x11::connection();
    if (!c || m_frame.known || !m_window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = static_cast<xcb_window_t>(m_window->winId());
    xcb_window_t window = id;
    for (int depth = 0; depth < 8; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr);
        if (!tree)
            return;
        const xcb_window_t parent = tree->parent;
        const xcb_window_t root = tree->root;
        std::free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            break;
        window = parent;
    }
    m_frame.known = true;
    const xcb_window_t frame = window == id ? 0 : window;
    if (frame == m_frame.id)
        return;
    m_frame.id = frame;
    if (!frame)
        return;
    const uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_change_window_attributes(c, frame, XCB_CW_EVENT_MASK, events);
    xcb_flush(c);
}

void ImposedGeometry::undo(bool takenOver)
{
    // A window full screen or maximised is given back its place by the window manager as the
    // state ends, a framed one with the frame it had: asked for its size alone then, its place is
    // looked at once it is back at that size.
    endTakenOverStates(m_window);
    const std::optional<QPoint> belongs = ownPlace();
    if (belongs && (place || !takenOver))
        configureOnServer(m_window, QRect(*belongs, ownSize()));
    else
        resizeOnly(ownSize());
    programAsked(Request::Size);
}

// Asks for the size alone: a resize through Qt would ask for the place Qt last heard of too (the
// full screen's corner).
void ImposedGeometry::resizeOnly(const QSize& size)
{
    xcb_connection_t* c = x11::connection();
    if (!c || !m_window->testAttribute(Qt::WA_WState_Created)) {
        m_window->resize(size);
        return;
    }
    const uint32_t values[] = {uint32_t(size.width()), uint32_t(size.height())};
    xcb_configure_window(c, static_cast<xcb_window_t>(m_window->winId()),
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(c);
}

} // namespace platform
