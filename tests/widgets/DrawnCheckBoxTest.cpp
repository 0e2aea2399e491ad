#include "widgets/DrawnCheckBox.h"

#include "TestServices.h"
#include "gui/WindowMouse.h"
#include "platform/gui/Colors.h"

#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A container that hands its presses and releases to the group, as a window with drawn check
// boxes does.
class Container : public QWidget
{
public:
    Container()
    {
        resize(200, 120);
        group = new DrawnCheckGroup(this);
        group->add(new DrawnCheckBox(this, 20, 20, QStringLiteral("First")));
        group->add(new DrawnCheckBox(this, 20, 50, QStringLiteral("Second")));
        group->add(new DrawnCheckBox(this, 20, 80, QStringLiteral("Third"), false));
        QObject::connect(group, &DrawnCheckGroup::changed, this, [this](int i) { changes.push_back(i); });
    }
    DrawnCheckGroup* group;
    std::vector<int> changes;

protected:
    void mousePressEvent(QMouseEvent* e) override { group->mouseDown(e->button(), e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { group->mouseUp(e->button(), e->position().toPoint()); }
};

class DrawnCheckBoxTest : public ::testing::Test
{
protected:
    DrawnCheckBoxTest() { c.show(); }

    DrawnCheckBox& box(int i) { return *c.group->box(i); }
    QPoint framePos(int i) { return box(i).frame()->pos(); }
    QPoint inside(int i) { return QPoint(box(i).left() + 6, box(i).top() + 6); }
    QPoint onCaption(int i) { return box(i).caption()->geometry().center(); }

    testsupport::TestServices ts;
    Container c;
    testsupport::WindowMouse mouse{&c};
};

TEST_F(DrawnCheckBoxTest, PressDrawsTheFramePressedAndReleaseTicksIt)
{
    mouse.press(inside(0));
    EXPECT_EQ(framePos(0), QPoint(21, 21));
    EXPECT_EQ(c.group->pressedIndex(), 0);
    EXPECT_FALSE(box(0).ticked());

    mouse.release(inside(0));
    EXPECT_EQ(framePos(0), QPoint(20, 20));
    EXPECT_EQ(c.group->pressedIndex(), -1);
    EXPECT_TRUE(box(0).ticked());
    EXPECT_EQ(c.changes, std::vector<int>{0});
    // The tick picture lies over the frame, 2 pixels left and 4 up.
    EXPECT_EQ(box(0).tick()->geometry(), QRect(18, 16, 16, 16));
}

TEST_F(DrawnCheckBoxTest, ReleaseTicksTheBoxUnderThePointerNotThePressedOne)
{
    mouse.press(inside(0));
    mouse.release(inside(1));
    EXPECT_EQ(framePos(0), QPoint(20, 20));
    EXPECT_FALSE(box(0).ticked());
    EXPECT_TRUE(box(1).ticked());

    mouse.press(inside(2));
    mouse.release(QPoint(150, 10)); // away from every frame
    EXPECT_EQ(framePos(2), QPoint(20, 80));
    EXPECT_FALSE(box(2).ticked());
}

// The frame holds the pointer from its left and top edges up to left + 13 and top + 13.
// A press outside every frame and a release over a ticked one (the tick is then not under the
// press) ticks that box again and tells the page once more.
TEST_F(DrawnCheckBoxTest, ReleaseOverATickedBoxTellsThePageAgain)
{
    box(1).setTicked(true);
    mouse.press(QPoint(150, 10));
    mouse.release(inside(1));
    EXPECT_TRUE(box(1).ticked());
    EXPECT_EQ(c.changes, std::vector<int>{1});
    c.group->mouseUp(Qt::LeftButton, inside(1));
    EXPECT_TRUE(box(1).ticked());
    EXPECT_EQ(c.changes, (std::vector<int>{1, 1}));
}

TEST_F(DrawnCheckBoxTest, HitTestIncludesTheFarEdges)
{
    struct Row
    {
        const char* name;
        QPoint at;
        bool ticks;
    };
    const Row rows[] = {
        {"top-left corner", {20, 20}, true},        {"far corner", {33, 33}, true},
        {"right of the far edge", {34, 25}, false}, {"below the far edge", {25, 34}, false},
        {"left of the frame", {19, 25}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        box(0).setTicked(false);
        c.group->mouseUp(Qt::LeftButton, r.at);
        EXPECT_EQ(box(0).ticked(), r.ticks);
    }
}

TEST_F(DrawnCheckBoxTest, OtherButtonsDoNothing)
{
    mouse.press(inside(0), Qt::RightButton);
    EXPECT_EQ(framePos(0), QPoint(20, 20));
    mouse.release(inside(0), Qt::RightButton);
    EXPECT_FALSE(box(0).ticked());
    mouse.click(onCaption(0), Qt::RightButton);
    EXPECT_FALSE(box(0).ticked());
}

// A shown tick covers the frame, so a click on a ticked box lands on the tick and clears it;
// the container sees nothing of it and does not tick the box again.
TEST_F(DrawnCheckBoxTest, ClickOnTheShownTickClearsIt)
{
    mouse.click(inside(1));
    ASSERT_TRUE(box(1).ticked());
    mouse.click(inside(1));
    EXPECT_FALSE(box(1).ticked());
    EXPECT_EQ(c.group->pressedIndex(), -1);
    EXPECT_EQ(c.changes, (std::vector<int>{1, 1}));
}

TEST_F(DrawnCheckBoxTest, CaptionClickTogglesTheBox)
{
    EXPECT_EQ(box(1).caption()->pos(), QPoint(38, 50));
    mouse.click(onCaption(1));
    EXPECT_TRUE(box(1).ticked());
    mouse.click(onCaption(1));
    EXPECT_FALSE(box(1).ticked());
}

TEST_F(DrawnCheckBoxTest, DisabledBoxIsGreyAndNeverTicks)
{
    box(0).setTicked(true);
    box(0).disable();
    EXPECT_EQ(box(0).tag(), QStringLiteral("-"));
    EXPECT_FALSE(box(0).ticked());
    const QImage face = box(0).frame()->grab().toImage();
    EXPECT_EQ(face.pixel(6, 6), platform::colorFromRef(DrawnCheckBox::DisabledFill).rgb());

    mouse.press(inside(0));
    EXPECT_EQ(framePos(0), QPoint(20, 20));
    EXPECT_EQ(c.group->pressedIndex(), -1);
    mouse.release(inside(0));
    EXPECT_FALSE(box(0).ticked());
    mouse.click(onCaption(0));
    EXPECT_FALSE(box(0).ticked());
    EXPECT_TRUE(c.changes.empty());
}

} // namespace
