#pragma once

#include <QByteArray>
#include <QMargins>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <vector>

// What the program asks of an X11 server and its window manager directly, where Qt offers no
// call for it.
namespace platform::x11 {

// The connection Qt's X11 platform uses; nullptr on any other platform.
xcb_connection_t* connection();

// The root window of the connection's first screen.
xcb_window_t rootOf(xcb_connection_t* conn);

// The name of the display Qt's connection was opened to (its -display argument, or DISPLAY), as
// the X library that opened it has it; empty when Qt opened it without that library or off X11.
QByteArray displayName();

// Asks the X server of Qt's connection, without waiting for its answer, for the atoms of every
// name the program's own requests use, so that naming one of them later costs no round trip: the
// answer has come meanwhile. Once for the program; nothing off X11. Called as the program starts.
void askForAtoms();

// The atom of the given name (interned when the server does not have it yet); XCB_ATOM_NONE when
// the server does not answer. Each name is asked of the server once for the program (every
// connection of the program's is to the X server of Qt's); the program's own names all together,
// at the first of them when askForAtoms has not asked for them yet. From the GUI thread.
xcb_atom_t atom(xcb_connection_t* conn, const char* name);

// The atoms of the given names, those not known yet asked for together: at most one round trip
// for all of them.
std::vector<xcb_atom_t> atoms(xcb_connection_t* conn, std::initializer_list<const char*> names);

// The 32-bit items of a window's property of the given type (at most 4096); empty when it has
// none, or none of that type and format, or when the window has gone.
std::vector<uint32_t> property32(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t name,
                                 xcb_atom_t type);
// The same from the reply to a property request sent before (xcb_get_property with a length of
// 4096), so that several go out together. An error (the window gone) reaches no event handler.
std::vector<uint32_t> property32(xcb_connection_t* conn, xcb_get_property_cookie_t asked);

// The first N 32-bit items of a window's property of the given type, 0 where it holds fewer.
template <size_t N>
std::array<uint32_t, N> firstItems(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t name,
                                   xcb_atom_t type)
{
    std::array<uint32_t, N> items{};
    const std::vector<uint32_t> held = property32(conn, window, name, type);
    std::copy_n(held.begin(), std::min(N, held.size()), items.begin());
    return items;
}

// Whether the window manager manages the window: its WM_STATE names a state other than
// withdrawn. A window manager that has gone leaves the state it wrote behind.
bool managedByWindowManager(xcb_connection_t* conn, xcb_window_t window);

// Whether the window is mapped, as the X server has it now.
bool isMapped(xcb_connection_t* conn, xcb_window_t window);

// The frame the window manager gives a window of ours, as it names it (_NET_FRAME_EXTENTS);
// nothing while it names none.
std::optional<QMargins> frameExtents(xcb_connection_t* conn, xcb_window_t window);

// Sends the window manager a 32-bit client message of `type` about `window` (through the root
// window, as the EWMH and the ICCCM say). The caller flushes the connection.
void sendToWindowManager(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<uint32_t> data);

} // namespace platform::x11
