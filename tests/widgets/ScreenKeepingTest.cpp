// Every window of ours comes back where a screen shows it: after a screen change all windows on
// show, and a window placed from the settings or beside another one at once.
#include "widgets/ScreenKeeping.h"

#include "TestServices.h"
#include "widgets/WindowHelpers.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using widgets::ScreenKeeping;

constexpr Qt::WindowFlags kFrameless = Qt::Tool | Qt::FramelessWindowHint;

class ScreenKeepingTest : public ::testing::Test
{
protected:
    ScreenKeepingTest() { services.screens.geometry = QRect(0, 0, 1600, 900); }

    QWidget* window(Qt::WindowFlags flags, const QRect& place,
                    ScreenKeeping keeping = ScreenKeeping::Reachable)
    {
        windows.push_back(std::make_unique<QWidget>(nullptr, flags));
        QWidget* w = windows.back().get();
        if (keeping != ScreenKeeping::Reachable)
            widgets::setScreenKeeping(w, keeping);
        w->resize(place.size());
        w->move(place.topLeft());
        return w;
    }

    testsupport::TestServices services;
    std::vector<std::unique_ptr<QWidget>> windows;
};

// The screen shrinks from 1600 by 900 to 1024 by 600 under windows of each kind.
TEST_F(ScreenKeepingTest, AScreenChangeBringsBackEveryWindowOnShow)
{
    const struct
    {
        const char* name;
        Qt::WindowFlags flags;
        ScreenKeeping keeping;
        bool shown;
        QRect place;
        std::optional<QPoint> expected; // none: where it was
    } rows[] = {
        {"frameless below the bottom", kFrameless, ScreenKeeping::Reachable, true, QRect(759, 822, 253, 78),
         QPoint(759, 522)},
        {"frameless, 11 pixels of it at the right", kFrameless, ScreenKeeping::Reachable, true,
         QRect(1013, 300, 253, 78), QPoint(771, 300)},
        {"frameless, 124 pixels of it at the right stay", kFrameless, ScreenKeeping::Reachable, true,
         QRect(900, 300, 253, 78), std::nullopt},
        {"wholly inside, the same place", kFrameless, ScreenKeeping::WhollyInside, true,
         QRect(900, 300, 253, 78), QPoint(771, 300)},
        {"framed, partly below the bottom", Qt::Window, ScreenKeeping::Reachable, true,
         QRect(300, 500, 400, 300), std::nullopt},
        {"framed, wholly below the bottom", Qt::Window, ScreenKeeping::Reachable, true,
         QRect(300, 700, 400, 150), QPoint(300, 600 - 150 - 4)},
        {"a window with a rule of its own", kFrameless, ScreenKeeping::OwnPlace, true,
         QRect(1200, 800, 333, 20), std::nullopt},
        {"a hidden window", kFrameless, ScreenKeeping::Reachable, false, QRect(1200, 800, 253, 78),
         std::nullopt},
        {"a menu, which places itself", Qt::Popup, ScreenKeeping::Reachable, true, QRect(1200, 800, 100, 50),
         std::nullopt},
    };
    std::vector<QWidget*> made;
    std::vector<QPoint> before;
    for (const auto& row : rows) {
        QWidget* w = window(row.flags, row.place, row.keeping);
        if (row.shown) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << row.name;
        }
        made.push_back(w);
        before.push_back(w->pos());
    }
    services.screens.geometry = QRect(0, 0, 1024, 600);
    widgets::keepWindowsOnScreens();
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(made[i]->pos(), rows[i].expected.value_or(before[i]));
    }
}

// A framed window placed before its first show is judged by a title bar it does not have yet:
// one left where a screen shows less than 40 pixels of it, or with its title bar under a panel,
// comes back at once, and at its show it stands where the screen shows it.
TEST_F(ScreenKeepingTest, AWindowPlacedBeforeItsFrameIsKnownKeepsItsTitleBarOnTheScreen)
{
    const QRect bottomPanel(0, 0, 1600, 874);
    const QRect topPanel(0, 30, 1600, 870);
    const struct
    {
        const char* name;
        QList<QRect> areas;
        QPoint place;
        QPoint expected;
    } rows[] = {
        {"a left of 2500 pixels", {}, QPoint(2500, 30), QPoint(1600 - 250, 30)},
        {"24 pixels shown at the right", {}, QPoint(1576, 30), QPoint(1600 - 250, 30)},
        {"40 pixels shown at the right stay", {}, QPoint(1560, 30), QPoint(1560, 30)},
        {"its title bar below the bottom", {}, QPoint(400, 890), QPoint(400, 900 - 97)},
        {"a title bar's height shown at the bottom stays", {}, QPoint(400, 880), QPoint(400, 880)},
        {"its title bar under a bottom panel", {bottomPanel}, QPoint(400, 860), QPoint(400, 874 - 97)},
        {"its title bar just above a bottom panel stays", {bottomPanel}, QPoint(400, 854), QPoint(400, 854)},
        {"its title bar under a top panel", {topPanel}, QPoint(400, 10), QPoint(400, 30)},
        {"at the top edge, the panel at the bottom", {bottomPanel}, QPoint(400, 0), QPoint(400, 0)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.screens.areas = row.areas;
        QWidget* w = window(Qt::Tool, QRect(row.place, QSize(250, 97)));
        widgets::keepOnScreen(w);
        EXPECT_EQ(w->pos(), row.expected);
    }
}

} // namespace
