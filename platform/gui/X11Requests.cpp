#include "platform/gui/X11Requests.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Last: its macros name nothing the code above uses.
#include <X11/Xlib.h>

namespace platform::x11 {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

QByteArray displayName()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // The name the X library opened, DISPLAY's when Qt was given none; a macro, read from the
    // display's own structure.
    return display ? QByteArray(DisplayString(display)) : QByteArray();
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

std::vector<xcb_atom_t> atoms(xcb_connection_t* conn, std::initializer_list<const char*> names)
{
    std::vector<xcb_intern_atom_cookie_t> asked;
    for (const char* name : names)
        asked.push_back(xcb_intern_atom(conn, 0, static_cast<uint16_t>(std::strlen(name)), name));
    std::vector<xcb_atom_t> found;
    for (const xcb_intern_atom_cookie_t& cookie : asked) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(conn, cookie, nullptr);
        found.push_back(reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE));
        std::free(reply);
    }
    return found;
}

std::vector<uint32_t> property32(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t name,
                                 xcb_atom_t type)
{
    return property32(conn, xcb_get_property(conn, 0, window, name, type, 0, 4096));
}

std::vector<uint32_t> property32(xcb_connection_t* conn, xcb_get_property_cookie_t asked)
{
    std::vector<uint32_t> items;
    xcb_generic_error_t* error = nullptr;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(conn, asked, &error);
    std::free(error);
    if (!reply)
        return items;
    if (reply->format == 32) {
        const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        items.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return items;
}

bool managedByWindowManager(xcb_connection_t* conn, xcb_window_t window)
{
    static const xcb_atom_t wmState = atom(conn, "WM_STATE");
    constexpr uint32_t kWithdrawn = 0;
    const std::vector<uint32_t> state = property32(conn, window, wmState, wmState);
    return !state.empty() && state[0] != kWithdrawn;
}

bool isMapped(xcb_connection_t* conn, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, window), nullptr);
    const bool mapped = a && a->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(a);
    return mapped;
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
