#include "platform/gui/WindowSystem.h"

#include "platform/gui/WindowManagerAnswers.h"
#include "platform/gui/X11Requests.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

void turnOffPixmapCache()
{
    QPixmapCache::setCacheLimit(0);
}

namespace {

// The direct child of `parent` of a helper class of this file (which have no meta-object for
// findChild to tell them by); nullptr when it has none.
template <class T>
T* helperOf(QObject* parent)
{
    for (QObject* child : parent->children())
        if (auto* found = dynamic_cast<T*>(child))
            return found;
    return nullptr;
}

// The request to add _NET_WM_STATE_ABOVE to a mapped window.
void requestAbove(QWidget* window)
{
    xcb_connection_t* c = x11::connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created) ||
        !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    static const xcb_atom_t state = x11::atom(c, "_NET_WM_STATE");
    static const xcb_atom_t above = x11::atom(c, "_NET_WM_STATE_ABOVE");
    // Add it, as an application asks.
    x11::sendToWindowManager(c, static_cast<xcb_window_t>(window->winId()), state, {1, above, 0, 1});
    xcb_flush(c);
}

// The request to make a mapped window active, as a pager asks for the user: no timestamp to be
// weighed against the user's last input.
void requestActive(QWidget* window)
{
    xcb_connection_t* c = x11::connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return;
    static const xcb_atom_t active = x11::atom(c, "_NET_ACTIVE_WINDOW");
    x11::sendToWindowManager(c, static_cast<xcb_window_t>(window->winId()), active, {2, XCB_CURRENT_TIME, 0});
    xcb_flush(c);
}

// Sends the armed requests once more at the window's next exposure. One lives with each native
// window that needed it.
class RequestsWhenExposed : public QObject
{
public:
    RequestsWhenExposed(QWindow* native, QWidget* window) : QObject(native), m_window(window)
    {
        native->installEventFilter(this);
    }

    static RequestsWhenExposed& of(QWidget* window)
    {
        QWindow* native = window->windowHandle();
        auto* requests = helperOf<RequestsWhenExposed>(native);
        return requests ? *requests : *new RequestsWhenExposed(native, window);
    }

    bool above = false;
    bool active = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((above || active) && event->type() == QEvent::Expose &&
            static_cast<QWindow*>(watched)->isExposed()) {
            const bool wasAbove = std::exchange(above, false);
            const bool wasActive = std::exchange(active, false);
            if (m_window && wasAbove)
                requestAbove(m_window);
            if (m_window && wasActive)
                requestActive(m_window);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

// Adds the skip-taskbar and skip-pager states to a window that is not mapped yet, where the
// window manager reads them when it takes the window up (Qt adds its own to what it finds).
void addSkipStatesBeforeMap(xcb_connection_t* c, xcb_window_t window)
{
    static const xcb_atom_t state = x11::atom(c, "_NET_WM_STATE");
    static const xcb_atom_t skipTaskbar = x11::atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    static const xcb_atom_t skipPager = x11::atom(c, "_NET_WM_STATE_SKIP_PAGER");
    std::vector<xcb_atom_t> states = x11::property32(c, window, state, XCB_ATOM_ATOM);
    for (xcb_atom_t a : {skipTaskbar, skipPager})
        if (std::find(states.begin(), states.end(), a) == states.end())
            states.push_back(a);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(states.size()), states.data());
}

// Asks the window manager to add the skip-taskbar and skip-pager states to a mapped window.
void requestSkipStates(xcb_connection_t* c, xcb_window_t window)
{
    static const xcb_atom_t state = x11::atom(c, "_NET_WM_STATE");
    static const xcb_atom_t skipTaskbar = x11::atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    static const xcb_atom_t skipPager = x11::atom(c, "_NET_WM_STATE_SKIP_PAGER");
    x11::sendToWindowManager(c, window, state, {1, skipTaskbar, skipPager, 1});
    xcb_flush(c);
}

// The first N 32-bit items of a window's property of the given type, 0 where it holds fewer.
template <size_t N>
std::array<uint32_t, N> firstItems(xcb_connection_t* c, xcb_window_t window, xcb_atom_t name, xcb_atom_t type)
{
    std::array<uint32_t, N> items{};
    const std::vector<uint32_t> held = x11::property32(c, window, name, type);
    std::copy_n(held.begin(), std::min(N, held.size()), items.begin());
    return items;
}

// Leaves only moving and closing among the functions of a window's _MOTIF_WM_HINTS, keeping the
// decorations Qt gave it.
void offerOnlyMoveAndCloseInHints(xcb_connection_t* c, xcb_window_t window)
{
    static const xcb_atom_t hints = x11::atom(c, "_MOTIF_WM_HINTS");
    // flags (bit 0: functions given, bit 1: decorations given), functions, decorations, input
    // mode, status.
    constexpr uint32_t kFunctionsGiven = 1;
    constexpr uint32_t kMove = 1u << 2;
    constexpr uint32_t kClose = 1u << 5;
    std::array<uint32_t, 5> words = firstItems<5>(c, window, hints, hints);
    words[0] |= kFunctionsGiven;
    words[1] = kMove | kClose;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, hints, hints, 32, words.size(), words.data());
}

// Sets the input field of a window's WM_HINTS: whether the window manager may give it the
// keyboard. Qt writes the field from the window's flags only when they change.
void setInputHint(xcb_connection_t* c, xcb_window_t window, bool takesInput)
{
    // flags (bit 0: input given), input, initial state, icon pixmap, icon window, icon x and y,
    // icon mask, window group.
    constexpr uint32_t kInputGiven = 1;
    std::array<uint32_t, 9> words = firstItems<9>(c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
    words[0] |= kInputGiven;
    words[1] = takesInput ? 1 : 0;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        words.size(), words.data());
}

// Takes WM_TAKE_FOCUS out of a window's WM_PROTOCOLS, keeping the others Qt named: with its
// input hint false, the window is then one the window manager never counts as taking the
// keyboard. Named, a window manager's focus fallback may pick the window and ask it to take the
// keyboard, which Qt does not do for a window that no modal box blocks, so the keyboard would
// stay with nobody.
void offerNoFocusTaking(xcb_connection_t* c, xcb_window_t window)
{
    static const xcb_atom_t protocols = x11::atom(c, "WM_PROTOCOLS");
    static const xcb_atom_t takeFocus = x11::atom(c, "WM_TAKE_FOCUS");
    std::vector<xcb_atom_t> named = x11::property32(c, window, protocols, XCB_ATOM_ATOM);
    const auto end = std::remove(named.begin(), named.end(), takeFocus);
    if (end == named.end())
        return;
    named.erase(end, named.end());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, protocols, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(named.size()), named.data());
}

// Whether the window manager manages the window (its WM_STATE names a state other than
// withdrawn).
bool managedByWindowManager(xcb_connection_t* c, xcb_window_t window)
{
    static const xcb_atom_t wmState = x11::atom(c, "WM_STATE");
    constexpr uint32_t kWithdrawn = 0;
    const std::vector<uint32_t> state = x11::property32(c, window, wmState, wmState);
    return !state.empty() && state[0] != kWithdrawn;
}

bool isMapped(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool mapped = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(a);
    return mapped;
}

// What a window of ours asks for each time it is shown (keepOffTaskbar, showWithoutTakingFocus,
// offerOnlyMoveAndClose).
// Its show event comes before the native window is mapped; its native window's exposure after
// the window manager has taken it up. One lives with each window that asked.
class ShowRequests : public QObject
{
public:
    explicit ShowRequests(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        m_withdrawal.setInterval(20);
        connect(&m_withdrawal, &QTimer::timeout, this, &ShowRequests::mapIfWithdrawn);
    }

    static ShowRequests& of(QWidget* window)
    {
        auto* requests = helperOf<ShowRequests>(window);
        return requests ? *requests : *new ShowRequests(window);
    }

    bool offTaskbar = false;
    bool withoutFocus = false;
    bool onlyMoveAndClose = false;
    // The window refuses the keyboard after its exposure too (takeKeyboardOnlyWhenAsked).
    bool onlyWhenAsked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            beforeMap();
        else if (watched == m_window && event->type() == QEvent::WindowDeactivate && onlyWhenAsked)
            refuseFocusAgain();
        else if (watched == m_native && event->type() == QEvent::Expose && m_native->isExposed()) {
            // A window shown again just after it was hidden can be mapped before the window
            // manager has finished withdrawing it, which then clears the states it found: asked
            // for once more now that it has taken the window up.
            if (std::exchange(m_skipStatesToConfirm, false))
                if (xcb_connection_t* c = x11::connection())
                    requestSkipStates(c, static_cast<xcb_window_t>(m_native->winId()));
            // Taken up without the focus: from now on a click gives it the keyboard.
            if (!onlyWhenAsked)
                acceptFocus();
        }
        return false;
    }

public:
    // Ends a refusal of the focus that is still on: the program asks for the window to take
    // the keyboard.
    void acceptFocus()
    {
        if (!std::exchange(m_focusRefused, false) || !m_native)
            return;
        if (xcb_connection_t* c = x11::connection()) {
            setInputHint(c, static_cast<xcb_window_t>(m_native->winId()), true);
            xcb_flush(c);
        }
    }

private:
    // The keyboard it was given went elsewhere: refused again until the program asks.
    void refuseFocusAgain()
    {
        xcb_connection_t* c = x11::connection();
        if (!c || !m_native || m_focusRefused)
            return;
        setInputHint(c, static_cast<xcb_window_t>(m_native->winId()), false);
        m_focusRefused = true;
        xcb_flush(c);
    }

    void beforeMap()
    {
        xcb_connection_t* c = x11::connection();
        QWindow* native = m_window->windowHandle();
        if (!c || !native || !m_window->isWindow())
            return;
        if (native != m_native) {
            m_native = native;
            native->installEventFilter(this);
        }
        // Written on the native window rather than through Qt's flags, whose change would write
        // the window's type and Motif hints anew, as Qt has them.
        if (withoutFocus && !(native->flags() & Qt::WindowDoesNotAcceptFocus)) {
            setInputHint(c, static_cast<xcb_window_t>(m_window->winId()), false);
            m_focusRefused = true;
        }
        if (onlyWhenAsked)
            offerNoFocusTaking(c, static_cast<xcb_window_t>(m_window->winId()));
        if (offTaskbar) {
            addSkipStatesBeforeMap(c, static_cast<xcb_window_t>(m_window->winId()));
            m_skipStatesToConfirm = true;
        }
        if (onlyMoveAndClose)
            offerOnlyMoveAndCloseInHints(c, static_cast<xcb_window_t>(m_window->winId()));
        // Shown again before the window manager has finished withdrawing it from a hide just
        // before: icewm then passes over the map, which it meets as a window it no longer
        // manages, and the window stays unmapped while Qt takes it as shown. Mapped once more
        // once it is withdrawn.
        if (managedByWindowManager(c, static_cast<xcb_window_t>(m_window->winId()))) {
            m_withdrawalLooks = 0;
            m_withdrawal.start();
        }
    }

    // The withdrawal watch's tick: maps the window again once the window manager has withdrawn
    // it; gives up once the window is shown, hidden again, or after about three seconds.
    void mapIfWithdrawn()
    {
        xcb_connection_t* c = x11::connection();
        constexpr int kMostLooks = 150;
        if (!c || !m_native || !m_window->isVisible() || m_native->isExposed() ||
            ++m_withdrawalLooks > kMostLooks) {
            m_withdrawal.stop();
            return;
        }
        const auto id = static_cast<xcb_window_t>(m_native->winId());
        if (managedByWindowManager(c, id) || isMapped(c, id))
            return;
        // The window manager dropped the states as it withdrew the window, which it may have
        // taken up and exposed in between: written and asked for again.
        if (offTaskbar) {
            addSkipStatesBeforeMap(c, id);
            m_skipStatesToConfirm = true;
        }
        // Qt wrote the stay-on-top state before its own map only: asked for once exposed.
        if (m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            RequestsWhenExposed::of(m_window).above = true;
        xcb_map_window(c, id);
        xcb_flush(c);
        m_withdrawal.stop();
    }

    QWidget* m_window;
    QPointer<QWindow> m_native;
    bool m_focusRefused = false;
    bool m_skipStatesToConfirm = false;
    QTimer m_withdrawal;
    int m_withdrawalLooks = 0;
};

// Window states in which the window manager, not the program, sizes a window.
constexpr Qt::WindowStates kTakenOverStates = Qt::WindowMaximized | Qt::WindowFullScreen;

// The X11 states in which the window manager, not the program, sizes a window: Qt names none of
// them until their property change has reached it, and none for a window maximised one way only.
// Full screen, maximised vertically, maximised horizontally.
const std::array<xcb_atom_t, 3>& takenOverNetStates(xcb_connection_t* c)
{
    static const std::array<xcb_atom_t, 3> states = {x11::atom(c, "_NET_WM_STATE_FULLSCREEN"),
                                                     x11::atom(c, "_NET_WM_STATE_MAXIMIZED_VERT"),
                                                     x11::atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ")};
    return states;
}

// Whether the window manager has the window full screen or maximised, as the X server has it
// now; false off X11.
bool takenOverOnServer(QWidget* window)
{
    xcb_connection_t* c = x11::connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return false;
    static const xcb_atom_t state = x11::atom(c, "_NET_WM_STATE");
    const std::vector<xcb_atom_t> states =
        x11::property32(c, static_cast<xcb_window_t>(window->winId()), state, XCB_ATOM_ATOM);
    const std::array<xcb_atom_t, 3>& takenOver = takenOverNetStates(c);
    return std::find_first_of(states.begin(), states.end(), takenOver.begin(), takenOver.end()) !=
           states.end();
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

// The client area of a window of ours as the X server has it now (its place in root coordinates
// and its size), which Qt hears of only when the window manager tells; Qt's own idea of it off
// X11 or when the server does not answer.
QRect clientRectOnServer(QWidget* window)
{
    xcb_connection_t* c = x11::connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created))
        return window->geometry();
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_get_geometry_cookie_t geometryAsked = xcb_get_geometry(c, id);
    const xcb_translate_coordinates_cookie_t placeAsked =
        xcb_translate_coordinates(c, id, xcb_setup_roots_iterator(xcb_get_setup(c)).data->root, 0, 0);
    xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(c, geometryAsked, nullptr);
    xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(c, placeAsked, nullptr);
    const QRect onServer = geometry && place
                               ? QRect(place->dst_x, place->dst_y, geometry->width, geometry->height)
                               : window->geometry();
    std::free(geometry);
    std::free(place);
    return onServer;
}

// Asks the X server (and so the window manager) for a window's client area at `rect`, whatever
// Qt last heard of the window: through Qt, which asks for nothing when it takes the window to
// stand there already; then directly, the place asked for going by the window's gravity, as the
// ICCCM says (the client's own place for the static gravity, the frame's corner otherwise).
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
        firstItems<18>(c, id, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
    QPoint at = rect.topLeft();
    if (!(hints[0] & kGravityGiven) || hints[17] != kStaticGravity) {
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

// Undoes what the window system imposes on a window held to one size (refuseImposedGeometry).
// What the window system reports is judged once the window manager has answered every request
// made before the report (the program's, another program's), with the place, the size and the
// state the X server holds then: a window manager can resize a window before it names the state
// that made it do so, reports the places of a run of the program's moves after the program has
// asked for the next ones, and can move a window without Qt hearing of it. One lives with each
// window that asked.
class ImposedGeometry : public QObject, public QAbstractNativeEventFilter
{
public:
    explicit ImposedGeometry(QWidget* window) : QObject(window), m_window(window)
    {
        window->installEventFilter(this);
        if (x11::connection())
            QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~ImposedGeometry() override
    {
        if (x11::connection() && QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
    }
    ImposedGeometry(const ImposedGeometry&) = delete;
    ImposedGeometry& operator=(const ImposedGeometry&) = delete;

    static ImposedGeometry& of(QWidget* window)
    {
        auto* kept = helperOf<ImposedGeometry>(window);
        return kept ? *kept : *new ImposedGeometry(window);
    }

    std::function<QRect()> place;
    std::function<void(const QPoint&, bool)> taken;

    // A move of the frame the window manager put the window in, which the window itself may not
    // be told of (openbox moves the frame alone while the user drags the window, and answers a
    // pager's resize with a move of the frame alone, at times without a word to the window):
    // judged as a move of the window.
    // While the window manager takes the window up, its map and its WM_STATE tell when it has.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if ((!m_frame && !m_untilTakenUp) || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto id = static_cast<xcb_window_t>(m_window->winId());
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY:
            if (m_frame && reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == m_frame &&
                held())
                judgeOnceAnswered();
            break;
        case XCB_MAP_NOTIFY:
            if (m_untilTakenUp && reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == id)
                takenUp();
            break;
        case XCB_PROPERTY_NOTIFY: {
            static const xcb_atom_t wmState = x11::atom(x11::connection(), "WM_STATE");
            const auto* changed = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (m_untilTakenUp && changed->window == id && changed->atom == wmState)
                takenUp();
            break;
        }
        default:
            break;
        }
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            m_frame = 0;
            m_framedOnce = false;
            m_tries = 0;
            m_mappedAgainAt.reset();
            // The window manager places it anew: its place is where its answer leaves it.
            m_ownPlace.reset();
            programAsked(Asked::Show);
            break;
        case QEvent::WindowStateChange:
            if (held())
                judgeOnceAnswered();
            break;
        // Painted, it is framed by now.
        case QEvent::Paint:
            if (!std::exchange(m_framedOnce, true)) {
                watchFrame();
                x11::watchOtherProgramsRequests(this, static_cast<xcb_window_t>(m_window->winId()),
                                                [this] { judgeOnceAnswered(); });
            }
            break;
        // What the window system reports comes as a resize and a move, the window's geometry
        // holding both already; the program's own ones are requests of the window manager.
        case QEvent::Resize:
        case QEvent::Move:
            if (event->spontaneous()) {
                if (held())
                    judgeOnceAnswered();
            } else if (m_window->isVisible()) {
                programAsked(event->type() == QEvent::Resize ? Asked::Size : Asked::Place);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // As many undos in a row as a window manager gets before it has its way. Measured over the
    // desktop tests, each of the four window managers gave the size back at the first undo
    // (some fifty impositions); the second undoes another program's request that came while the
    // first was under way.
    static constexpr int kMostTries = 2;

    bool held() const
    {
        if (place)
            return place().isValid();
        return m_window->minimumSize() == m_window->maximumSize() && !m_window->minimumSize().isEmpty();
    }
    QSize ownSize() const { return place ? place().size() : m_window->minimumSize(); }
    // Where the window belongs: the program's place for it, or the place it last had at its own
    // size; nothing while that is not known yet.
    std::optional<QPoint> ownPlace() const
    {
        if (place)
            return place().topLeft();
        return m_ownPlace;
    }

    enum class Asked { Show, Place, Size };
    // The program asked the window manager to show the window, or for a place or a size of it:
    // the window manager's answer is judged once it has dealt with it.
    void programAsked(Asked what)
    {
        m_programAsked = true;
        m_programMoved = m_programMoved || what == Asked::Place;
        m_programResized = m_programResized || what == Asked::Size;
        judgeOnceAnswered();
    }

    // Only the last question asked is waited for: its answer comes after the others'. Other
    // programs' requests heard by then have been dealt with by the window manager when it
    // answers; those heard later are judged with a later answer.
    void judgeOnceAnswered()
    {
        const quint64 question = ++m_questions;
        const quint64 heard = x11::otherProgramsRequestsSoFar();
        x11::whenWindowManagerAnswers(this, [this, question, heard] {
            if (question == m_questions)
                judge(heard);
        });
    }

    void judge(quint64 heard)
    {
        const bool asked = std::exchange(m_programAsked, false);
        const bool moved = std::exchange(m_programMoved, false);
        const bool resized = std::exchange(m_programResized, false);
        // Withdrawn on its way to a place the window manager takes (mapAgainAt).
        if (m_mappingAgain)
            return;
        if (!m_window || !m_window->isVisible() || !held()) {
            m_tries = 0;
            return;
        }
        xcb_connection_t* c = x11::connection();
        const auto id = static_cast<xcb_window_t>(m_window->winId());
        // Judged later: while the window manager is still taking the window up or letting it go
        // (shown again just after a hide, it can pass through the screen's corner), once it has
        // taken it up; with the answer to another program's request that came in meanwhile,
        // which is asked for already.
        const bool takingUp = c && (!managedByWindowManager(c, id) || !isMapped(c, id));
        if (takingUp || x11::otherProgramsAskedSince(id, heard)) {
            m_untilTakenUp = m_untilTakenUp || takingUp;
            m_programAsked = asked;
            m_programMoved = moved;
            m_programResized = resized;
            return;
        }
        watchFrame();
        // The client area as the server has it: the frame around it may be gone for a while
        // (full screen), and Qt may not have heard of a move.
        const QRect now = clientRectOnServer(m_window);
        const bool takenOver = (m_window->windowState() & kTakenOverStates) || takenOverOnServer(m_window);
        const std::optional<QPoint> belongs = ownPlace();
        const bool elsewhere = belongs && now.topLeft() != *belongs;
        const x11::OtherProgramsAsked others = x11::otherProgramsAskedOf(id, heard);
        if (now.size() != ownSize() || takenOver || (elsewhere && others.size)) {
            // Sized by the window system, or moved in answer to a size another program asked:
            // the window goes back to its size and its place from before. A window manager that
            // insists has its way, and that is never the window's own.
            if (m_tries < kMostTries) {
                ++m_tries;
                undo(takenOver);
            }
            return;
        }
        m_tries = 0;
        if (!belongs) {
            m_ownPlace = now.topLeft();
            return;
        }
        if (!elsewhere) {
            m_mappedAgainAt.reset();
            return;
        }
        if (place && moved && !resized && !others.place && mapAgainAt(*belongs))
            return;
        // Moved at its own size: by the user (a drag of its own, or the window manager's move by
        // the pointer or the keys, a pager's), or placed by the window manager elsewhere than
        // the program asked (icewm keeps windows off its taskbar). Where it stands is its place.
        if (place) {
            if (taken)
                taken(now.topLeft(), asked && !others.place);
        } else {
            m_ownPlace = now.topLeft();
        }
    }

    void takenUp()
    {
        m_untilTakenUp = false;
        judgeOnceAnswered();
    }

    // A place of the program's own, inside the area the panels leave, that the window manager
    // answered with another one at the window's own size: xfwm4 keeps a window lower than its
    // title bars that many rows from the screen's top and bottom edges when it is moved, but
    // takes the window where it asks when it takes it up. The window is withdrawn and, once the
    // window manager has let it go, mapped again there (behind Qt's back: for the program it stays
    // shown); once for each place, and once no drag of the program's own holds the pointer, which
    // the unmap would take from it. A window manager that answers that too has its way.
    bool mapAgainAt(const QPoint& at)
    {
        xcb_connection_t* c = x11::connection();
        if (!c || m_mappedAgainAt == at || QGuiApplication::mouseButtons() != Qt::NoButton ||
            !insideWorkArea(QRect(at, ownSize())))
            return false;
        m_mappedAgainAt = at;
        m_mappingAgain = true;
        const auto id = static_cast<xcb_window_t>(m_window->winId());
        static const xcb_atom_t state = x11::atom(c, "_NET_WM_STATE");
        // The window manager drops the window's states as it lets it go.
        m_statesToKeep = x11::property32(c, id, state, XCB_ATOM_ATOM);
        xcb_unmap_window(c, id);
        // Withdrawn, as the ICCCM asks of a window that the program takes back.
        xcb_unmap_notify_event_t withdrawn{};
        withdrawn.response_type = XCB_UNMAP_NOTIFY;
        withdrawn.event = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        withdrawn.window = id;
        xcb_send_event(c, 0, withdrawn.event,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&withdrawn));
        xcb_flush(c);
        x11::whenWindowManagerAnswers(this, [this] { mapAgain(); });
        return true;
    }

    // The second half of mapAgainAt, once the window manager has let the window go: at the
    // window's place now (the program may have placed it again meanwhile); nothing when the
    // program hid it meanwhile.
    void mapAgain()
    {
        m_mappingAgain = false;
        xcb_connection_t* c = x11::connection();
        const std::optional<QPoint> belongs = ownPlace();
        if (!c || !m_window || !m_window->isVisible() || !belongs) {
            m_mappedAgainAt.reset();
            return;
        }
        const QPoint at = *belongs;
        const auto id = static_cast<xcb_window_t>(m_window->winId());
        const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y()), uint32_t(ownSize().width()),
                                   uint32_t(ownSize().height())};
        xcb_configure_window(c, id,
                             XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                                 XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        static const xcb_atom_t state = x11::atom(c, "_NET_WM_STATE");
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(m_statesToKeep.size()), m_statesToKeep.data());
        xcb_map_window(c, id);
        xcb_flush(c);
        m_frame = 0;
        programAsked(Asked::Show);
    }

    // Asks the X server for the moves of the frame the window manager made for the window (the
    // window's outermost ancestor below the root), once per frame, the one it is in now; none
    // without a frame.
    void watchFrame()
    {
        xcb_connection_t* c = x11::connection();
        if (!c || !m_window->testAttribute(Qt::WA_WState_Created))
            return;
        xcb_window_t window = static_cast<xcb_window_t>(m_window->winId());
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
        if (window == static_cast<xcb_window_t>(m_window->winId()) || window == m_frame)
            return;
        m_frame = window;
        const uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_change_window_attributes(c, m_frame, XCB_CW_EVENT_MASK, events);
        xcb_flush(c);
    }

    void undo(bool takenOver)
    {
        // A window full screen or maximised is given back its place by the window manager as
        // the state ends, a framed one with the frame it had: asked for its size alone then, its
        // place is looked at once it is back at that size.
        endTakenOverStates(m_window);
        const std::optional<QPoint> belongs = ownPlace();
        if (belongs && (place || !takenOver))
            configureOnServer(m_window, QRect(*belongs, ownSize()));
        else
            resizeOnly(ownSize());
        programAsked(Asked::Size);
    }

    // Asks for the size alone: a resize through Qt would ask for the place Qt last heard of too
    // (the full screen's corner).
    void resizeOnly(const QSize& size)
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

    QWidget* m_window;
    // The frame of the window's current map whose moves are watched; 0 while none is.
    xcb_window_t m_frame = 0;
    // Painted since its last show, and so framed.
    bool m_framedOnce = false;
    std::optional<QPoint> m_ownPlace;
    // The questions asked of the window manager so far; only the answer to the last one counts.
    quint64 m_questions = 0;
    // Since the last judgement the program asked to show the window or for a place or a size of
    // it, and for a place or a size among them.
    bool m_programAsked = false;
    bool m_programMoved = false;
    bool m_programResized = false;
    // The place the window was last mapped again at (mapAgainAt), while it has not stood there,
    // the states it keeps, and whether the window manager is letting it go now.
    std::optional<QPoint> m_mappedAgainAt;
    std::vector<xcb_atom_t> m_statesToKeep;
    bool m_mappingAgain = false;
    // A judgement waits for the window manager to take the window up.
    bool m_untilTakenUp = false;
    int m_tries = 0;
};

} // namespace

void refuseImposedGeometry(QWidget* window, std::function<QRect()> place,
                           std::function<void(const QPoint&, bool)> taken)
{
    ImposedGeometry& kept = ImposedGeometry::of(window);
    if (place) {
        kept.place = std::move(place);
        kept.taken = std::move(taken);
    }
}

bool windowManagerKeepsAbove()
{
    return x11::connection() != nullptr;
}

void raiseWithoutFocus(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    xcb_connection_t* c = x11::connection();
    if (!c) {
        window->raise();
        return;
    }
    static const xcb_atom_t restack = x11::atom(c, "_NET_RESTACK_WINDOW");
    // From a pager, above every sibling.
    x11::sendToWindowManager(c, static_cast<xcb_window_t>(window->winId()), restack,
                             {2, XCB_WINDOW_NONE, XCB_STACK_MODE_ABOVE});
    xcb_flush(c);
}

void showWithoutTakingFocus(QWidget* window)
{
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    ShowRequests::of(window).withoutFocus = true;
}

void keepOffTaskbar(QWidget* window)
{
    ShowRequests::of(window).offTaskbar = true;
    xcb_connection_t* c = x11::connection();
    if (!c || !window->isVisible() || !window->testAttribute(Qt::WA_WState_Created))
        return;
    // Shown already: the window manager adds them.
    requestSkipStates(c, static_cast<xcb_window_t>(window->winId()));
}

void offerOnlyMoveAndClose(QWidget* window)
{
    ShowRequests::of(window).onlyMoveAndClose = true;
}

void reassertStayOnTop(QWidget* window)
{
    if (!window || !x11::connection() || !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    QWindow* native = window->windowHandle();
    if (!native || !window->isVisible())
        return;
    requestAbove(window);
    RequestsWhenExposed::of(window).above = true;
}

namespace {

// Whether metacity would lift a parentless window of ours over the stay-on-top toolbar: a dialog,
// or a tool window (Qt makes both transient for the program) that is not kept above itself.
bool isLiftedAboveTheToolbar(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Dialog ||
           (type == Qt::Tool && !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
            !window->windowFlags().testFlag(Qt::FramelessWindowHint));
}

} // namespace

void makeOrdinaryWindow(QWidget* window)
{
    xcb_connection_t* c = x11::connection();
    if (!c || !window || !window->isWindow() || window->parentWidget() || !window->isVisible() ||
        !isLiftedAboveTheToolbar(window) || !window->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    static const xcb_atom_t type = x11::atom(c, "_NET_WM_WINDOW_TYPE");
    static const xcb_atom_t normal = x11::atom(c, "_NET_WM_WINDOW_TYPE_NORMAL");
    // Qt sets both at each show, before it maps the window; the window manager takes their
    // change as the window's new kind.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, 1, &normal);
    xcb_delete_property(c, id, XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(c);
}

void requestActivation(QWidget* window)
{
    if (!x11::connection() || !window || !window->isVisible() || !window->windowHandle())
        return;
    // Shown without taking the focus a moment ago (showWithoutTakingFocus), it takes it now.
    if (auto* requests = helperOf<ShowRequests>(window))
        requests->acceptFocus();
    requestActive(window);
    // Mapped just now, or coming back from minimised, it may not be the window manager's yet:
    // asked again once it is.
    if (!window->windowHandle()->isExposed())
        RequestsWhenExposed::of(window).active = true;
}

void keepKeyboardFromOwner(QWidget* window)
{
    if (!x11::connection() || !window || !window->isVisible() || !window->windowHandle())
        return;
    // Qt writes WM_TRANSIENT_FOR when it maps the window; the window manager keeps what it read.
    window->windowHandle()->setTransientParent(nullptr);
}

void setHeldGeometry(QWidget* window, const QRect& place)
{
    if (!x11::connection()) {
        window->setGeometry(place);
        return;
    }
    // Let go first: Qt holds a new geometry to the sizes allowed before.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setGeometry(place);
    window->setMinimumSize(place.size());
    window->setMaximumSize(place.size());
}

void setWindowOpacityNow(QWidget* window, double opacity)
{
    if (!window)
        return;
    window->setWindowOpacity(opacity);
    if (xcb_connection_t* c = x11::connection())
        xcb_flush(c);
}

void hideEveryWindowNow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->hide();
    }
    if (xcb_connection_t* c = x11::connection())
        xcb_flush(c);
}

namespace {

QPointer<QWidget>& boxesStandAbove()
{
    static QPointer<QWidget> window;
    return window;
}

// Makes a box transient for the window keepBoxesAbove named each time the box is shown. Qt writes
// the box's WM_TRANSIENT_FOR from its parent at each show: the box's native window is told its
// transient parent at its show event, just before that. One lives with each box.
class TransientOfKeptWindow : public QObject
{
public:
    explicit TransientOfKeptWindow(QWidget* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::Show) {
            QWidget* kept = boxesStandAbove();
            QWindow* native = m_box->windowHandle();
            if (kept && kept != m_box && kept->isVisible() && kept->windowHandle() && native)
                native->setTransientParent(kept->windowHandle());
        }
        return false;
    }

private:
    QWidget* m_box;
};

} // namespace

void keepBoxesAbove(QWidget* window)
{
    boxesStandAbove() = window;
}

void standAboveKeptWindow(QWidget* box)
{
    if (!x11::connection() || !box || helperOf<TransientOfKeptWindow>(box))
        return;
    new TransientOfKeptWindow(box);
}

void takeKeyboardOnlyWhenAsked(QWidget* window)
{
    showWithoutTakingFocus(window);
    ShowRequests::of(window).onlyWhenAsked = true;
}

bool belongsToShownWindow(const QWidget* box)
{
    const QWidget* kept = boxesStandAbove();
    const QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
    return (kept && kept != box && kept->isVisible()) || (owner && owner->isVisible());
}

} // namespace platform
