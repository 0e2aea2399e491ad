#include "platform/gui/WindowSystem.h"

#include "platform/gui/X11Requests.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPixmapCache>
#include <QPointer>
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
        static const xcb_atom_t extents = x11::atom(c, "_NET_FRAME_EXTENTS");
        // left, right, top, bottom
        const std::array<uint32_t, 4> frame = firstItems<4>(c, id, extents, XCB_ATOM_CARDINAL);
        at -= QPoint(int(frame[0]), int(frame[2]));
    }
    const uint32_t values[] = {uint32_t(at.x()), uint32_t(at.y()), uint32_t(rect.width()),
                               uint32_t(rect.height())};
    xcb_configure_window(
        c, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
        values);
    xcb_flush(c);
}

// Undoes what the window system imposes on a window held to one size (refuseImposedGeometry).
// One lives with each window that asked.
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
    std::function<void(const QPoint&)> insisted;

    // A move of the frame the window manager put the window in, which the window itself may not
    // be told of (openbox answers a pager's resize with a move of the frame alone, at times
    // without a word to the window): looked at as a move of the window.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (!m_frame || eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
            reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == m_frame && held())
            queueLook();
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
            m_undoing = false;
            m_tries = 0;
            // The window manager places it anew: its place is read once it is framed.
            m_ownPlace.reset();
            m_sinceProgramPlace.start();
            break;
        // What the window system reports (a new place and size come as a resize and a move, the
        // window's geometry holding both already) is looked at once the events of the moment
        // are all in: the state that caused a change may come just after it.
        case QEvent::WindowStateChange:
            if (held())
                queueLook();
            break;
        // Painted, it is framed by now.
        case QEvent::Paint:
            if (!std::exchange(m_framedOnce, true)) {
                watchFrame();
                readOwnPlace();
            }
            break;
        case QEvent::Resize:
        case QEvent::Move:
            if (event->type() == QEvent::Move && !event->spontaneous() && place && m_window->isVisible())
                askedFor(m_window->pos());
            if ((event->spontaneous() && held()) || m_undoing)
                queueLook();
            else if (event->type() == QEvent::Move && !place && m_window->isVisible()) {
                // The program moved it: its place from now on, read from the server once the
                // window manager has answered (Qt's idea of a framed window's client area can
                // lag behind). A report of the window manager in the moment after is its answer.
                m_sinceProgramPlace.start();
                constexpr int kAnsweredMs = 300;
                QTimer::singleShot(kAnsweredMs, this, [this] { readOwnPlace(); });
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // As many undos in a row as a window manager gets before it has its way.
    static constexpr int kMostTries = 3;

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

    void queueLook()
    {
        if (std::exchange(m_queued, true))
            return;
        QMetaObject::invokeMethod(this, &ImposedGeometry::look, Qt::QueuedConnection);
    }

    void look()
    {
        m_queued = false;
        if (!m_window || !m_window->isVisible() || !held()) {
            m_undoing = false;
            return;
        }
        watchFrame();
        // The client area as the server has it: the frame around it may be gone for a while
        // (full screen), and Qt may not have heard of a move.
        const QRect now = clientRectOnServer(m_window);
        const bool ownSizeNow = now.size() == ownSize() && m_window->size() == ownSize() &&
                                !(m_window->windowState() & kTakenOverStates) && !takenOverOnServer(m_window);
        const std::optional<QPoint> belongs = ownPlace();
        const bool elsewhere = belongs && now.topLeft() != *belongs;
        constexpr qint64 kAnswerMs = 1000;
        const bool answer = m_sinceProgramPlace.isValid() && m_sinceProgramPlace.elapsed() < kAnswerMs;
        m_sinceProgramPlace.invalidate();
        if (place && ownSizeNow && elsewhere && !m_undoing && passedThrough(now.topLeft())) {
            // A place the program asked for on the way to where it is now (a drag), reported by a
            // window manager that has not answered the program's last request yet: no one else's
            // move. Looked at again once it has had time to.
            QTimer::singleShot(kAnswerWaitMs, this, [this] { queueLook(); });
            return;
        }
        if (ownSizeNow && elsewhere && m_undoing && m_tries >= kMostTries) {
            // The window manager insists on a place of its own (one that keeps the window off
            // its panel): it has its way, and the window's place is where it stands.
            m_ownPlace = now.topLeft();
            if (place && insisted)
                insisted(now.topLeft());
            m_undoing = false;
            m_tries = 0;
        } else if (!ownSizeNow || (elsewhere && (m_undoing || place || (!answer && !movedByUser(now))))) {
            // Sized or moved by the window system: a window the program keeps the place of goes
            // back there, and any other one back to its place from before, once its size is
            // given back.
            m_undoing = true;
            undo();
        } else if (m_undoing) {
            m_undoing = false;
            m_tries = 0;
        } else if (!place) {
            // Moved at its own size by the user, or placed by the window manager where the
            // program asked.
            m_ownPlace = now.topLeft();
        }
    }

    // How long the places the program asked for of a window it keeps the place of are taken for
    // its own, while a window manager catches up with them.
    static constexpr qint64 kAskedMs = 2000;
    // Looked at again this long after an undo, or after a report of a place passed through.
    static constexpr int kAnswerWaitMs = 150;

    // The program asked for the window at `at` (a step of a drag, say).
    void askedFor(const QPoint& at)
    {
        constexpr size_t kMostAsked = 256;
        if (!m_sinceAsked.isValid() || m_sinceAsked.elapsed() > kAskedMs || m_asked.size() >= kMostAsked)
            m_asked.clear();
        m_asked.push_back(at);
        m_sinceAsked.start();
    }
    // Whether `at` is a place the program asked for a moment ago.
    bool passedThrough(const QPoint& at) const
    {
        return m_sinceAsked.isValid() && m_sinceAsked.elapsed() < kAskedMs &&
               std::find(m_asked.begin(), m_asked.end(), at) != m_asked.end();
    }

    // Takes where the window stands on the server as its place, when it is at its own size and
    // nothing is being undone (a window of no place of the program's).
    void readOwnPlace()
    {
        if (place || !m_window || !m_window->isVisible() || !held() || m_undoing || m_queued)
            return;
        const QRect now = clientRectOnServer(m_window);
        if (now.size() == ownSize() && !(m_window->windowState() & kTakenOverStates) &&
            !takenOverOnServer(m_window))
            m_ownPlace = now.topLeft();
    }

    // Asks the X server for the moves of the frame the window manager made for the window (the
    // window's outermost ancestor below the root), once per frame; none without a frame.
    void watchFrame()
    {
        xcb_connection_t* c = x11::connection();
        if (!c || m_frame || !place || !m_window->testAttribute(Qt::WA_WState_Created))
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
        if (window == static_cast<xcb_window_t>(m_window->winId()))
            return;
        m_frame = window;
        const uint32_t events[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
        xcb_change_window_attributes(c, m_frame, XCB_CW_EVENT_MASK, events);
        xcb_flush(c);
    }

    // Whether a move of a window of ours at its own size was the user's, by its title bar or
    // the window manager's keys: the pointer is on the window's frame, or a button is held.
    // A window manager can answer a size it refuses with a move alone, as a size that would
    // pass the screen's edge there; nothing else tells such a move from the user's.
    bool movedByUser(const QRect& client) const
    {
        xcb_connection_t* c = x11::connection();
        if (!c)
            return true;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c, xcb_query_pointer(c, root), nullptr);
        if (!pointer)
            return true;
        const QPoint at(pointer->root_x, pointer->root_y);
        constexpr uint16_t kButtons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
        const bool held = pointer->mask & kButtons;
        std::free(pointer);
        static const xcb_atom_t extents = x11::atom(c, "_NET_FRAME_EXTENTS");
        // left, right, top, bottom
        const std::array<uint32_t, 4> frame =
            firstItems<4>(c, static_cast<xcb_window_t>(m_window->winId()), extents, XCB_ATOM_CARDINAL);
        const QRect framed = client.adjusted(-int(frame[0]), -int(frame[2]), int(frame[1]), int(frame[3]));
        return held || framed.contains(at);
    }

    void undo()
    {
        if (m_tries >= kMostTries)
            return;
        ++m_tries;
        // Looked at again a moment later whether the window manager tells anything or not: one
        // that keeps the window where it is may send nothing Qt reports.
        QTimer::singleShot(kAnswerWaitMs, this, [this] { queueLook(); });
        // A window full screen or maximised is given back its place by the window manager as
        // the state ends, a framed one with the frame it had: asked for its size alone then, its
        // place is looked at once it is back at that size.
        const bool takenOver = (m_window->windowState() & kTakenOverStates) || takenOverOnServer(m_window);
        endTakenOverStates(m_window);
        const std::optional<QPoint> belongs = ownPlace();
        if (belongs && (place || !takenOver))
            configureOnServer(m_window, QRect(*belongs, ownSize()));
        else
            resizeOnly(ownSize());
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
    // Since the program showed or moved the window: the window manager's next report at its own
    // size, in the moment after, is its answer, taken as the window's place.
    QElapsedTimer m_sinceProgramPlace;
    // The places the program asked for in its last run of moves (each within kAskedMs of the one
    // before), and the time since the last of them.
    std::vector<QPoint> m_asked;
    QElapsedTimer m_sinceAsked;
    bool m_undoing = false;
    bool m_queued = false;
    int m_tries = 0;
};

} // namespace

void refuseImposedGeometry(QWidget* window, std::function<QRect()> place,
                           std::function<void(const QPoint&)> insisted)
{
    ImposedGeometry& kept = ImposedGeometry::of(window);
    if (place) {
        kept.place = std::move(place);
        kept.insisted = std::move(insisted);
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

} // namespace platform
