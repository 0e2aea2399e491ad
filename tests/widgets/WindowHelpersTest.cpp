// What a window's frame adds to it counts only once the frame surrounds the window: the geometries
// below are those Qt reports on a real X server while a window manager frames a window.
#include "widgets/WindowHelpers.h"

#include <gtest/gtest.h>

namespace {

TEST(FrameExtraTest, CountsOnlyAFrameAroundTheClient)
{
    const struct
    {
        const char* name;
        QRect outer;
        QRect client;
        QSize expected;
    } rows[] = {
        {"not framed yet", QRect(1350, 300, 250, 97), QRect(1350, 300, 250, 97), QSize(0, 0)},
        {"measured against a frame window not yet sized", QRect(0, 0, 1, 1), QRect(0, 0, 250, 97),
         QSize(0, 0)},
        {"a frame window as wide as the client and not yet as tall", QRect(0, 0, 250, 20),
         QRect(0, 0, 250, 97), QSize(0, 0)},
        {"a border and a title bar", QRect(1350, 300, 252, 122), QRect(1351, 320, 250, 97), QSize(2, 25)},
        {"reported for a moment inside its frame", QRect(-1, -20, 252, 122), QRect(0, 0, 250, 97),
         QSize(2, 25)},
        {"a title bar only", QRect(40, 30, 250, 117), QRect(40, 50, 250, 97), QSize(0, 20)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(widgets::frameExtra(row.outer, row.client), row.expected);
    }
}

} // namespace
