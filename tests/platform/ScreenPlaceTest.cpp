#include "platform/ScreenPlace.h"

#include <gtest/gtest.h>

namespace {

using platform::reachablePlace;

// A toolbar of 333 by 20 pixels on one screen of 1024 by 600, or beside a second screen.
TEST(ScreenPlace, AWindowTooLittleOfWhichIsShownMovesIntoTheNearestScreen)
{
    const QRect small(0, 0, 1024, 600);
    const QRect left(-1280, 0, 1280, 1024);
    const struct
    {
        const char* name;
        QList<QRect> screens;
        QRect place;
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
        EXPECT_EQ(reachablePlace(row.place, row.screens), row.expected);
    }
}

} // namespace
