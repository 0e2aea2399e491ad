#include "platform/gui/WindowSystem.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// Sends an EWMH request about one of our windows to the window manager (through the root window).
void sendToWindowManager(xcb_connection_t* c, QWidget* window, xcb_atom_t type,
                         std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = static_cast<xcb_window_t>(window->winId());
    e.type = type;
    std::copy(data.begin(), data.end(), e.data.data32);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
    xcb_flush(c);
}

// The request to add _NET_WM_STATE_ABOVE to a mapped window.
void requestAbove(QWidget* window)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !window->testAttribute(Qt::WA_WState_Created) ||
        !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
        return;
    static const xcb_atom_t state = internAtom(c, "_NET_WM_STATE");
    static const xcb_atom_t above = internAtom(c, "_NET_WM_STATE_ABOVE");
    // Add it, as an application asks.
    sendToWindowManager(c, window, state, {1, above, 0, 1});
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
    if (!window || !x11Connection() || !window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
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
    xcb_connection_t* c = x11Connection();
    if (!c || !window || !window->isVisible())
        return;
    static const xcb_atom_t active = internAtom(c, "_NET_ACTIVE_WINDOW");
    // As a pager asks, for the user: no timestamp to be weighed against the user's last input.
    sendToWindowManager(c, window, active, {2, XCB_CURRENT_TIME, 0});
}

void setWindowOpacityNow(QWidget* window, double opacity)
{
    if (!window)
        return;
    window->setWindowOpacity(opacity);
    if (xcb_connection_t* c = x11Connection())
        xcb_flush(c);
}

} // namespace platform
