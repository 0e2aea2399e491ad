#include "platform/gui/QtDesktop.h"

#include <QApplication>
#include <QGuiApplication>
#include <QSet>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {

namespace {

xcb_atom_t atomNamed(xcb_connection_t* conn, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    return atom;
}

// The 32-bit items of a window's property; empty when it has none.
std::vector<uint32_t> property32(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t name,
                                 xcb_atom_t type)
{
    std::vector<uint32_t> items;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(conn, xcb_get_property(conn, 0, window, name, type, 0, 4096), nullptr);
    if (!reply)
        return items;
    if (reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        items.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return items;
}

} // namespace

// Minimises every other program's window the window manager lists: our own windows (the
// toolbar, the text box, the alerts) stay, and so do docks and the desktop itself. Each one is
// asked to iconify as a program asks for its own window (WM_CHANGE_STATE), which every
// window manager that has minimised windows understands.
void QtDesktop::minimizeAll()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* conn = x11 ? x11->connection() : nullptr;
    if (!conn)
        return;
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn)).data;
    if (!screen)
        return;
    const xcb_atom_t clientList = atomNamed(conn, "_NET_CLIENT_LIST");
    const xcb_atom_t windowType = atomNamed(conn, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t changeState = atomNamed(conn, "WM_CHANGE_STATE");
    const QSet<xcb_atom_t> staying = {atomNamed(conn, "_NET_WM_WINDOW_TYPE_DOCK"),
                                      atomNamed(conn, "_NET_WM_WINDOW_TYPE_DESKTOP")};
    if (clientList == XCB_ATOM_NONE || changeState == XCB_ATOM_NONE)
        return;

    QSet<xcb_window_t> ours;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->testAttribute(Qt::WA_WState_Created))
            ours.insert(static_cast<xcb_window_t>(w->winId()));
    }
    for (uint32_t window : property32(conn, screen->root, clientList, XCB_ATOM_WINDOW)) {
        if (ours.contains(window))
            continue;
        const std::vector<uint32_t> types = property32(conn, window, windowType, XCB_ATOM_ATOM);
        if (std::any_of(types.begin(), types.end(), [&](uint32_t t) { return staying.contains(t); }))
            continue;
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof(event));
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = changeState;
        event.data.data32[0] = 3; // IconicState
        xcb_send_event(conn, 0, screen->root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
    }
    xcb_flush(conn);
}

QString QtDesktop::foregroundWindowTitle() const
{
    QWidget* w = QApplication::activeWindow();
    return w ? w->windowTitle() : QString();
}

} // namespace platform
