/*
 * Checks where a window is put when its saved or wanted place no longer suits the screens. Each
 * test walks a table of rows, passing a place and a list of screens to reachablePlace or
 * insidePlace and comparing the rectangle that comes back. The first function leaves a window
 * alone while enough of it shows to be got hold of, the second accepts only a window lying wholly
 * inside a screen. When a window has to move, both bring it fully into one screen as far as it
 * fits, and its size never changes. An empty screen list gives the place back as it was.
 */
#include "platform/ScreenPlace.h"

#include <gtest/gtest.h>

namespace {

using platform::insidePlace;
using platform::reachablePlace;

// A toolbar of 333 by 20 pixels on one screen of 1024 by 600, or beside a second screen.
TEST(ScreenPlace, AWindowTooLittleOfWhichIsShownMovesIntoTheNearestScreen)
{
    // QRect takes x, y, width and height, so the first column past this screen is 1024. A toolbar
    // at x 984 shows 1024 - 984 = 40 pixels and stays; at 991 it shows 33 and moves to 1024 - 333
    // = 691, flush with the edge rather than just far enough to show 40.
    const QRect small(0, 0, 1024, 600);
    // Lies left of the first screen with negative x and meets it at x 0. A toolbar at (-20, 590)
    // covers 313 by 10 pixels of the small screen and 20 by 20 of this one, so it goes to the
    // small one. At y 1015 only this screen shows any of it, and it lands at x 0 - 333 = -333, y
    // 1024 - 20 = 1004.
    const QRect left(-1280, 0, 1280, 1024);
    const struct
    {
        const char* name;
        QList<QRect> screens;
        QRect place;
        // Where the window is wider than the screen, the left edge wins: aligning 1200 pixels to
        // the right edge of 1024 would put x at -176, so 0 is expected. A window 24 pixels wide
        // can never show 40, so being shown whole is enough.
        QRect expected;
    } rows[] = {
        {"wholly inside stays", {small}, QRect(300, 200, 333, 20), QRect(300, 200, 333, 20)},
        {"40 pixels shown at the right stay", {small}, QRect(984, 100, 333, 20), QRect(984, 100, 333, 20)},
        {"40 pixels shown at the left stay", {small}, QRect(-293, 100, 333, 20), QRect(-293, 100, 333, 20)},
        {"33 pixels shown at the right move in", {small}, QRect(991, 100, 333, 20), QRect(691, 100, 333, 20)},
        {"past the right edge", {small}, QRect(1900, 100, 333, 20), QRect(691, 100, 333, 20)},
        {"a pixel of its height below the bottom",
         {small},
         QRect(300, 581, 333, 20),
         QRect(300, 580, 333, 20)},
        {"above the top and left of the screen", {small}, QRect(-900, -300, 333, 20), QRect(0, 0, 333, 20)},
        {"on the second screen stays", {small, left}, QRect(-700, 900, 333, 20), QRect(-700, 900, 333, 20)},
        {"below the second screen goes to it",
         {small, left},
         QRect(-700, 1200, 333, 20),
         QRect(-700, 1004, 333, 20)},
        {"partly on both screens, more on the small one",
         {small, left},
         QRect(-20, 590, 333, 20),
         QRect(0, 580, 333, 20)},
        {"at the foot of the second screen",
         {small, left},
         QRect(-20, 1015, 333, 20),
         QRect(-333, 1004, 333, 20)},
        {"wider than the screen keeps its left edge on it",
         {small},
         QRect(-1190, 100, 1200, 20),
         QRect(0, 100, 1200, 20)},
        {"a narrow window shown whole stays", {small}, QRect(1000, 100, 24, 20), QRect(1000, 100, 24, 20)},
        {"no screens leave it", {}, QRect(5000, 100, 333, 20), QRect(5000, 100, 333, 20)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // No grip is passed here, and the full height then has to show: at y 581 the toolbar ends
        // at 601, one pixel past 600, and is moved up to 580.
        EXPECT_EQ(reachablePlace(row.place, row.screens), row.expected);
    }
}

// A framed window of 300 by 200 pixels whose title bar is 24 pixels high, and a frameless one of
// 253 by 78: the framed one may hang off the screen as long as its title bar shows, the frameless
// one keeps all of its height.
TEST(ScreenPlace, AFramedWindowKeepsItsTitleBarAFramelessOneItsHeight)
{
    const QRect screen(0, 0, 1600, 900);
    // Shorter than the screen beside it, so the two bottoms differ. A window at (1800, 800) is 32
    // pixels below this screen but 200 to the right of the other, and goes here, to y 768 - 200 =
    // 568.
    const QRect right(1600, 0, 1024, 768);
    constexpr int kTitle = 24;
    const struct
    {
        const char* name;
        QList<QRect> screens;
        QRect place;
        // Height of the strip at the window's top that must stay visible; 0 asks for the whole
        // height. With 24, y 876 passes because 876 + 24 = 900, while 877 fails and the entire
        // window moves up to 900 - 200 = 700, not only its title bar.
        int grip;
        QRect expected;
    } rows[] = {
        {"framed, below the bottom but for its title bar",
         {screen},
         QRect(400, 876, 300, 200),
         kTitle,
         QRect(400, 876, 300, 200)},
        {"framed, a pixel of its title bar below the bottom",
         {screen},
         QRect(400, 877, 300, 200),
         kTitle,
         QRect(400, 700, 300, 200)},
        {"frameless, the same place", {screen}, QRect(400, 876, 253, 78), 0, QRect(400, 822, 253, 78)},
        {"framed, 40 pixels of its title bar at the right",
         {screen},
         QRect(1560, 300, 300, 200),
         kTitle,
         QRect(1560, 300, 300, 200)},
        {"framed, 24 pixels of its title bar at the right",
         {screen},
         QRect(1576, 300, 300, 200),
         kTitle,
         QRect(1300, 300, 300, 200)},
        {"framed, its title bar above the top",
         {screen},
         QRect(400, -30, 300, 200),
         kTitle,
         QRect(400, 0, 300, 200)},
        {"framed, wholly off to the left",
         {screen},
         QRect(-2500, 300, 300, 200),
         kTitle,
         QRect(0, 300, 300, 200)},
        {"framed, taller than the screen keeps its title bar on it",
         {screen},
         QRect(100, -15, 300, 1000),
         kTitle,
         QRect(100, 0, 300, 1000)},
        {"framed, across two screens, its title bar shown by both",
         {screen, right},
         QRect(1580, 300, 300, 200),
         kTitle,
         QRect(1580, 300, 300, 200)},
        {"framed, below the right screen goes to it, not to the taller one",
         {screen, right},
         QRect(1800, 800, 300, 200),
         kTitle,
         QRect(1800, 568, 300, 200)},
        {"frameless, wholly off beyond the right screen",
         {screen, right},
         QRect(3000, 100, 253, 78),
         0,
         QRect(2371, 100, 253, 78)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A window taller than the screen is held by its top: bottom alignment would give 900 -
        // 1000 = -100 and hide the title bar, so y 0 is expected.
        EXPECT_EQ(reachablePlace(row.place, row.screens, row.grip), row.expected);
    }
}

// A message window of 253 by 78 pixels, which has nothing to drag it by, lies wholly inside the
// nearest screen; one that does already stays.
TEST(ScreenPlace, AWindowWhollyInsideTheNearestScreen)
{
    const QRect screen(0, 0, 1600, 900);
    const QRect right(1600, 0, 1024, 768);
    const struct
    {
        const char* name;
        QList<QRect> screens;
        QRect place;
        // Even a small overhang is corrected here, unlike with reachablePlace: x 1352 ends at
        // 1605, so it becomes 1600 - 253 = 1347. Across both screens, x 1500 shows 100 pixels on
        // the left one and 153 on the right one, so the window moves right to 1600.
        QRect expected;
    } rows[] = {
        {"inside stays", {screen}, QRect(1347, 0, 253, 78), QRect(1347, 0, 253, 78)},
        {"5 pixels past the right edge, beside a toolbar at x 847 505 wide",
         {screen},
         QRect(1352, 0, 253, 78),
         QRect(1347, 0, 253, 78)},
        {"3 pixels past the left edge", {screen}, QRect(-3, 0, 253, 78), QRect(0, 0, 253, 78)},
        {"below a screen that shrank",
         {QRect(0, 0, 1024, 600)},
         QRect(1013, 822, 253, 78),
         QRect(771, 522, 253, 78)},
        {"across two screens goes into the one that shows more of it",
         {screen, right},
         QRect(1500, 100, 253, 78),
         QRect(1600, 100, 253, 78)},
        {"inside the right screen stays",
         {screen, right},
         QRect(2000, 100, 253, 78),
         QRect(2000, 100, 253, 78)},
        {"no screens leave it", {}, QRect(5000, 100, 253, 78), QRect(5000, 100, 253, 78)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(insidePlace(row.place, row.screens), row.expected);
    }
}

} // namespace
