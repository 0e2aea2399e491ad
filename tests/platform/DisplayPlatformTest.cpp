#include "platform/DisplayPlatform.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The program asks for the X platform only on a Wayland session that has an X server beside
// it, and never when the user chose a platform.
TEST(DisplayPlatform, XcbOnWaylandWithAnXServerUnlessChosen)
{
    const struct
    {
        const char* name;
        platform::DisplayEnvironment env;
        QString expected;
    } rows[] = {
        {"Wayland session with XWayland", {"wayland", "wayland-0", ":0", false}, "xcb"},
        {"Wayland display only named", {"", "wayland-1", ":1", false}, "xcb"},
        {"session type in capitals", {"Wayland", "", ":0", false}, "xcb"},
        {"Wayland without an X server", {"wayland", "wayland-0", "", false}, ""},
        {"the user chose a platform", {"wayland", "wayland-0", ":0", true}, ""},
        {"an X session", {"x11", "", ":0", false}, ""},
        {"no session at all", {"", "", "", false}, ""},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::preferredQpaPlatform(r.env), r.expected) << r.name;
}

} // namespace
