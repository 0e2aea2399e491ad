#include "platform/gui/WindowSystem.h"

#include "platform/gui/HelperOf.h"
#include "platform/gui/ImposedGeometry.h"
#include "platform/gui/WindowManagerAnswers.h"
#include "platform/gui/X11Requests.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace platform {

void turnOffPixmapCache()
{
    QPixmapCache::setCacheLimit(0);
}

namespace {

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
    std::array<uint32_t, 5> words = x11::firstItems<5>(c, window, hints, hints);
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
    std::array<uint32_t, 9> words = x11::firstItems<9>(c, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS);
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
        // manages, and the window stays unmapped while Qt takes it as shown. The window manager
        // is asked once Qt has mapped the window (after its show event); it answers once it has
        // dealt with the hide and the map. Where the window manager answers no question, the X
        // server's answer is all there is to wait for: no time tells a map passed over from one
        // still under way.
        const quint64 show = ++m_shows;
        if (x11::windowManagerRuns() &&
            x11::managedByWindowManager(c, static_cast<xcb_window_t>(m_window->winId())))
            QMetaObject::invokeMethod(
                this,
                [this, show] {
                    x11::whenWindowManagerAnswers(this, [this, show] {
                        if (show == m_shows)
                            mapIfPassedOver();
                    });
                },
                Qt::QueuedConnection);
    }

    // Maps the window once more when the window manager, having answered its map, has withdrawn
    // it and left it unmapped; nothing once it has taken it up or while it is taking it up (its
    // WM_STATE names it, or it is mapped), nor once the program has hidden it again. Measured
    // twice over 300 hides and shows at once on each of openbox, xfwm4, metacity and icewm beside
    // six busy loops: the answer found the window taken up on the first three every time (19), and
    // withdrawn and unmapped on icewm 6 times, each a map passed over (3 of 300 left the toolbar
    // out of reach without this map; none with it).
    void mapIfPassedOver()
    {
        xcb_connection_t* c = x11::connection();
        if (!c || !m_native || !m_window->isVisible() || m_native->isExposed())
            return;
        const auto id = static_cast<xcb_window_t>(m_native->winId());
        if (x11::managedByWindowManager(c, id) || x11::isMapped(c, id))
            return;
        // The window manager dropped the states as it withdrew the window: written again, and
        // asked for again once it is taken up.
        if (offTaskbar) {
            addSkipStatesBeforeMap(c, id);
            m_skipStatesToConfirm = true;
        }
        // Qt wrote the stay-on-top state before its own map only: asked for once exposed.
        if (m_window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            RequestsWhenExposed::of(m_window).above = true;
        xcb_map_window(c, id);
        xcb_flush(c);
    }

    QWidget* m_window;
    QPointer<QWindow> m_native;
    bool m_focusRefused = false;
    bool m_skipStatesToConfirm = false;
    // The shows so far: only the window manager's answer after the last one counts.
    quint64 m_shows = 0;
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
    // Already there for Qt, which then asks the window system for nothing: the window manager may
    // have answered an earlier place with another one that Qt has not heard of.
    const bool whereQtHasIt = window->geometry() == place;
    // Let go first: Qt holds a new geometry to the sizes allowed before.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setGeometry(place);
    window->setMinimumSize(place.size());
    window->setMaximumSize(place.size());
    if (whereQtHasIt)
        ImposedGeometry::placedWhereQtHasIt(window);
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
