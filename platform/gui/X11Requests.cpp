/*
 * Wraps the raw XCB requests made on Qt's own X11 connection: naming atoms, reading window
 * properties and state, and messaging the window manager. Atoms pass through one process-wide
 * cache, filled by a single batch of requests sent early and read at the first lookup; a name
 * outside the batch is asked for when first needed. The property readers build on those atoms and
 * give an empty result when the server has no usable answer. Reads wait for the server's reply,
 * while a message to the window manager is only queued until the connection is flushed.
 */
#include "platform/gui/X11Requests.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <utility>

// Last: its macros name nothing the code above uses.
#include <X11/Xlib.h>

namespace platform::x11 {

xcb_connection_t* connection()
{
    // Before the application object exists qGuiApp is null, and on another platform the interface
    // is null; both end in a null connection.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* conn)
{
    return xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
}

QByteArray displayName()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // The name the X library opened, DISPLAY's when Qt was given none; a macro, read from the
    // display's own structure.
    return display ? QByteArray(DisplayString(display)) : QByteArray();
}

namespace {

// Every name the program's own requests use (not those Qt makes, nor the tray selection's, which
// names the screen).
constexpr const char* kProgramNames[] = {
    "WM_CHANGE_STATE",
    "WM_PROTOCOLS",
    "WM_STATE",
    "WM_TAKE_FOCUS",
    "_MOTIF_WM_HINTS",
    "_NET_ACTIVE_WINDOW",
    "_NET_CLIENT_LIST",
    "_NET_FRAME_EXTENTS",
    "_NET_MOVERESIZE_WINDOW",
    "_NET_REQUEST_FRAME_EXTENTS",
    "_NET_RESTACK_WINDOW",
    "_NET_SUPPORTED",
    "_NET_SUPPORTING_WM_CHECK",
    "_NET_WM_MOVERESIZE",
    "_NET_WM_STATE",
    "_NET_WM_STATE_ABOVE",
    "_NET_WM_STATE_FULLSCREEN",
    "_NET_WM_STATE_MAXIMIZED_HORZ",
    "_NET_WM_STATE_MAXIMIZED_VERT",
    "_NET_WM_STATE_SKIP_PAGER",
    "_NET_WM_STATE_SKIP_TASKBAR",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_NORMAL",
};

xcb_intern_atom_cookie_t internAtom(xcb_connection_t* conn, const char* name)
{
    return xcb_intern_atom(conn, 0, static_cast<uint16_t>(std::strlen(name)), name);
}

xcb_atom_t atomOf(xcb_connection_t* conn, xcb_intern_atom_cookie_t asked)
{
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(conn, asked, nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The atoms known so far, and the program's names asked for and not read yet.
struct KnownAtoms
{
    // The transparent comparison (std::less<>) lets find look up a string_view without building a
    // std::string.
    std::map<std::string, xcb_atom_t, std::less<>> known;
    // Also the mark that the batch has been sent: it stays set after `asked` is emptied, so the
    // batch goes out once only.
    xcb_connection_t* askedOn = nullptr;
    std::vector<xcb_intern_atom_cookie_t> asked;

    static KnownAtoms& instance()
    {
        static KnownAtoms atoms;
        return atoms;
    }

    void ask(xcb_connection_t* conn)
    {
        if (askedOn)
            return;
        askedOn = conn;
        for (const char* name : kProgramNames)
            asked.push_back(internAtom(conn, name));
        // Without the flush the requests could sit in the connection's buffer, and the first
        // lookup would have to wait for the whole round trip.
        xcb_flush(conn);
    }

    // Reads the answer to askForAtoms, all of it: it came at once.
    void readAsked()
    {
        // Cookies were pushed in the order of kProgramNames, so index i pairs each answer with its
        // name.
        for (size_t i = 0; i < asked.size(); ++i) {
            const xcb_atom_t found = atomOf(askedOn, asked[i]);
            // A failed answer is not stored, so atoms() asks for that name again when it is next
            // wanted.
            if (found != XCB_ATOM_NONE)
                known.emplace(kProgramNames[i], found);
        }
        asked.clear();
    }

    // The atom of `name` if known, after the answer to askForAtoms (asked for on `conn` first
    // when nothing was).
    std::optional<xcb_atom_t> find(xcb_connection_t* conn, const char* name)
    {
        ask(conn);
        if (!asked.empty())
            readAsked();
        const auto found = known.find(std::string_view(name));
        if (found == known.end())
            return std::nullopt;
        return found->second;
    }
};

} // namespace

void askForAtoms()
{
    if (xcb_connection_t* conn = connection())
        KnownAtoms::instance().ask(conn);
}

xcb_atom_t atom(xcb_connection_t* conn, const char* name)
{
    return atoms(conn, {name}).front();
}

std::vector<xcb_atom_t> atoms(xcb_connection_t* conn, std::initializer_list<const char*> names)
{
    KnownAtoms& cache = KnownAtoms::instance();
    std::vector<xcb_atom_t> found;
    std::vector<std::pair<size_t, xcb_intern_atom_cookie_t>> unknown;
    for (const char* name : names) {
        const std::optional<xcb_atom_t> known = cache.find(conn, name);
        // found.size() is read before the push below, so it is this name's own position. With
        // three names of which only the first is known, `unknown` holds positions 1 and 2, and
        // `found` holds the first atom and two placeholders.
        if (!known)
            unknown.emplace_back(found.size(), internAtom(conn, name));
        found.push_back(known.value_or(XCB_ATOM_NONE));
    }
    // Replies are awaited only once the loop above has sent every request; waiting inside it would
    // cost a round trip for each unknown name.
    for (const auto& [at, cookie] : unknown) {
        found[at] = atomOf(conn, cookie);
        if (found[at] != XCB_ATOM_NONE)
            cache.known.emplace(*(names.begin() + at), found[at]);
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
        // The value's length is in bytes, so 16 bytes make 4 items. The items are copied because
        // the reply that holds them is freed next.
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
    // The first item is the state: 1 (normal) or 3 (iconic) gives true, while 0 or a missing
    // property gives false.
    return !state.empty() && state[0] != kWithdrawn;
}

bool isMapped(xcb_connection_t* conn, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, window), nullptr);
    // A window that is mapped under an unmapped ancestor (unviewable) counts as mapped; one that
    // has gone yields no reply and counts as unmapped.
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
    // QMargins takes left, top, right, bottom, so the middle two are swapped: sides of 1, 2, 3, 4
    // become left 1, top 3, right 2, bottom 4.
    return QMargins(int(sides[0]), int(sides[2]), int(sides[1]), int(sides[3]));
}

void sendToWindowManager(xcb_connection_t* conn, xcb_window_t window, xcb_atom_t type,
                         std::initializer_list<uint32_t> data)
{
    // Zeroed first, so the data items the caller leaves out are sent as 0.
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = window;
    e.type = type;
    // A client message carries five 32-bit items; any beyond the fifth are dropped.
    std::copy_n(data.begin(), std::min<size_t>(data.size(), 5), e.data.data32);
    xcb_send_event(conn, 0, rootOf(conn),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&e));
}

} // namespace platform::x11
