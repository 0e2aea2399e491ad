#include "platform/gui/WindowSystem.h"

#include "platform/gui/X11Requests.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace platform {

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

// Sends the request once more at the window's next exposure after it is armed. One lives with
// each native window that needed it.
class AboveWhenExposed : public QObject
{
public:
    AboveWhenExposed(QWindow* native, QWidget* window) : QObject(native), m_window(window)
    {
        native->installEventFilter(this);
    }

    void arm() { m_armed = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_armed && event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            m_armed = false;
            if (m_window)
                requestAbove(m_window);
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    bool m_armed = false;
};

} // namespace

void reassertStayOnTop(QWidget* window)
{
    if (!window || !x11::connection() || !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    QWindow* native = window->windowHandle();
    if (!native || !window->isVisible())
        return;
    requestAbove(window);
    auto* watch = native->findChild<AboveWhenExposed*>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new AboveWhenExposed(native, window);
    watch->arm();
}

void requestActivation(QWidget* window)
{
    xcb_connection_t* c = x11::connection();
    if (!c || !window || !window->isVisible())
        return;
    static const xcb_atom_t active = x11::atom(c, "_NET_ACTIVE_WINDOW");
    // As a pager asks, for the user: no timestamp to be weighed against the user's last input.
    x11::sendToWindowManager(c, static_cast<xcb_window_t>(window->winId()), active, {2, XCB_CURRENT_TIME, 0});
    xcb_flush(c);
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
