// The X server's atoms as the program names them, on a real X server: the server's own, each
// asked of the server once, the program's own names asked for together before any is named.
#include "platform/gui/X11Requests.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

TEST(X11RequestsOnX, AnAtomIsTheServersAndIsAskedForOnce)
{
    xcb_connection_t* c = platform::x11::connection();
    ASSERT_NE(c, nullptr);
    // The server's atom for a name, asked on a connection of the test's own.
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> own(xcb_connect(nullptr, nullptr),
                                                                           xcb_disconnect);
    ASSERT_FALSE(xcb_connection_has_error(own.get()));
    const auto servers = [&own](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            own.get(), xcb_intern_atom(own.get(), 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    };
    // The requests sent on Qt's connection since `mark`, a sequence number of the mark's own.
    const auto requestsSince = [c](unsigned mark) { return xcb_no_operation(c).sequence - mark - 1; };

    platform::x11::askForAtoms();
    const struct
    {
        const char* name;
        unsigned requests;
    } names[] = {
        // The program's own: asked for already.
        {"WM_STATE", 0},
        {"_NET_WM_STATE", 0},
        {"_NET_WM_STATE_SKIP_TASKBAR", 0},
        {"_NET_FRAME_EXTENTS", 0},
        {"_MOTIF_WM_HINTS", 0},
        // Another: asked for the first time it is named, then known.
        {"TOLVANE_TEST_ATOM", 1},
        {"TOLVANE_TEST_ATOM", 0},
    };
    for (const auto& n : names) {
        SCOPED_TRACE(n.name);
        const unsigned mark = xcb_no_operation(c).sequence;
        EXPECT_EQ(platform::x11::atom(c, n.name), servers(n.name));
        EXPECT_EQ(requestsSince(mark), n.requests);
    }

    // Known and unknown names together: one request for each unknown one, the atoms in the
    // order named.
    const unsigned mark = xcb_no_operation(c).sequence;
    const std::vector<xcb_atom_t> mixed = platform::x11::atoms(
        c, {"TOLVANE_TEST_ATOM_2", "WM_STATE", "TOLVANE_TEST_ATOM_3", "TOLVANE_TEST_ATOM"});
    EXPECT_EQ(requestsSince(mark), 2u);
    EXPECT_EQ(mixed, (std::vector<xcb_atom_t>{servers("TOLVANE_TEST_ATOM_2"), servers("WM_STATE"),
                                              servers("TOLVANE_TEST_ATOM_3"), servers("TOLVANE_TEST_ATOM")}));
}

} // namespace
