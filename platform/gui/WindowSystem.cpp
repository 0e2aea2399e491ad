#include "platform/gui/WindowSystem.h"

#include "platform/gui/X11Requests.h"

#include <QEvent>
#include <QPixmapCache>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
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
    std::vector<xcb_atom_t> states;
    if (xcb_get_property_reply_t* p = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, state, XCB_ATOM_ATOM, 0, 1024), nullptr)) {
        if (p->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(p));
            states.assign(atoms, atoms + xcb_get_property_value_length(p) / 4);
        }
        std::free(p);
    }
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

// Leaves only moving and closing among the functions of a window's _MOTIF_WM_HINTS, keeping the
// decorations Qt gave it.
void offerOnlyMoveAndCloseBeforeMap(xcb_connection_t* c, xcb_window_t window)
{
    static const xcb_atom_t hints = x11::atom(c, "_MOTIF_WM_HINTS");
    // flags (bit 0: functions given, bit 1: decorations given), functions, decorations, input
    // mode, status.
    constexpr uint32_t kFunctionsGiven = 1;
    constexpr uint32_t kMove = 1u << 2;
    constexpr uint32_t kClose = 1u << 5;
    uint32_t words[5] = {0, 0, 0, 0, 0};
    if (xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, window, hints, hints, 0, 5), nullptr)) {
        if (p->format == 32)
            std::copy_n(static_cast<const uint32_t*>(xcb_get_property_value(p)),
                        std::min(5, xcb_get_property_value_length(p) / 4), words);
        std::free(p);
    }
    words[0] |= kFunctionsGiven;
    words[1] = kMove | kClose;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, hints, hints, 32, 5, words);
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
    }

    static ShowRequests& of(QWidget* window)
    {
        auto* requests = helperOf<ShowRequests>(window);
        return requests ? *requests : *new ShowRequests(window);
    }

    bool offTaskbar = false;
    bool withoutFocus = false;
    bool onlyMoveAndClose = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Show)
            beforeMap();
        else if (watched == m_native && event->type() == QEvent::Expose && m_native->isExposed()) {
            // A window shown again just after it was hidden can be mapped before the window
            // manager has finished withdrawing it, which then clears the states it found: asked
            // for once more now that it has taken the window up.
            if (std::exchange(m_skipStatesToConfirm, false))
                if (xcb_connection_t* c = x11::connection())
                    requestSkipStates(c, static_cast<xcb_window_t>(m_native->winId()));
            // Taken up without the focus: from now on a click gives it the keyboard.
            if (std::exchange(m_focusRefused, false))
                m_native->setFlags(m_native->flags() & ~Qt::WindowDoesNotAcceptFocus);
        }
        return false;
    }

private:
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
        if (offTaskbar) {
            addSkipStatesBeforeMap(c, static_cast<xcb_window_t>(m_window->winId()));
            m_skipStatesToConfirm = true;
        }
        if (onlyMoveAndClose)
            offerOnlyMoveAndCloseBeforeMap(c, static_cast<xcb_window_t>(m_window->winId()));
        if (withoutFocus && !(native->flags() & Qt::WindowDoesNotAcceptFocus)) {
            native->setFlags(native->flags() | Qt::WindowDoesNotAcceptFocus);
            m_focusRefused = true;
        }
    }

    QWidget* m_window;
    QPointer<QWindow> m_native;
    bool m_focusRefused = false;
    bool m_skipStatesToConfirm = false;
};

} // namespace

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

void makeOrdinaryWindow(QWidget* window)
{
    xcb_connection_t* c = x11::connection();
    if (!c || !window || !window->isWindow() || window->parentWidget() || !window->isVisible() ||
        window->windowType() != Qt::Dialog || !window->testAttribute(Qt::WA_WState_Created))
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
    requestActive(window);
    // Mapped just now, or coming back from minimised, it may not be the window manager's yet:
    // asked again once it is.
    if (!window->windowHandle()->isExposed())
        RequestsWhenExposed::of(window).active = true;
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

} // namespace platform
