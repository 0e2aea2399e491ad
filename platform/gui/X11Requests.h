#pragma once

#include <QMargins>

#include <xcb/xcb.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

// What the program asks of an X11 server and its window manager directly, where Qt offers no
// call for it.
namespace platform::x11 {

// The connection Qt's X11 platform uses; nullptr on any other platform.
xcb_connection_t* connection();

// The atom of the given name (interned when the server does not have it yet); XCB_ATOM_NONE when
// the server does not answer.
xcb_atom_t atom(xcb_connection_t* conn, const char* name);

// The 32-bit items of a window's property of the given type (at most 4096); empty when it has
// none, or none of that type and format.
std::vector<uint32_t> property32(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t name,
                                 xcb_atom_t type);

// The frame the window manager gives a window of ours, as it names it (_NET_FRAME_EXTENTS);
// nothing while it names none.
std::optional<QMargins> frameExtents(xcb_connection_t* conn, xcb_window_t window);

// Sends the window manager a 32-bit client message of `type` about `window` (through the root
// window, as the EWMH and the ICCCM say). The caller flushes the connection.
void sendToWindowManager(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<uint32_t> data);

} // namespace platform::x11
