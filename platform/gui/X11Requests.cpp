#include "platform/gui/X11Requests.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* conn, const char* name)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        conn, xcb_intern_atom(conn, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t found = reply->atom;
    std::free(reply);
    return found;
}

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

std::optional<QMargins> frameExtents(xcb_connection_t* conn, xcb_window_t window)
{
    static const xcb_atom_t extents = atom(conn, "_NET_FRAME_EXTENTS");
    // left, right, top, bottom
    const std::vector<uint32_t> sides = property32(conn, window, extents, XCB_ATOM_CARDINAL);
    if (sides.size() != 4)
        return std::nullopt;
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

void sendToWindowManager(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<uint32_t> data)
{
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = type;
    std::copy_n(data.begin(), std::min<size_t>(data.size(), 5), e.data.data32);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
    xcb_send_event(conn, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
}

} // namespace platform::x11
