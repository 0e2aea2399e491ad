#include "platform/gui/QtPointer.h"

#include <QApplication>
#include <QDragMoveEvent>
#include <QEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

class QtPointerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        first.setGeometry(100, 100, 200, 50);
        second.setGeometry(400, 100, 200, 50);
        child = new QWidget(&first);
        child->setGeometry(10, 10, 20, 20);
        first.show();
        second.show();
        QObject::connect(pointer->events(), &platform::PointerEvents::moved, [this] { ++events; });
    }

    static void moveOver(QObject* target, const QPoint& global)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(global), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    static void leave(QObject* target)
    {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(target, &e);
    }

    std::unique_ptr<platform::Pointer> pointer = platform::makeQtPointer();
    QWidget first;
    QWidget second;
    QWidget* child = nullptr;
    int events = 0;
};

TEST_F(QtPointerTest, FollowsThePointerFromTheEventsOfOurWindows)
{
    EXPECT_FALSE(pointer->followed());
    moveOver(first.windowHandle(), QPoint(120, 110));
    EXPECT_TRUE(pointer->followed());
    EXPECT_EQ(pointer->position(), QPoint(120, 110));
    EXPECT_EQ(events, 1);

    // The widgets see the window's events again: they are not counted twice.
    moveOver(child, QPoint(999, 999));
    EXPECT_EQ(pointer->position(), QPoint(120, 110));
    EXPECT_EQ(events, 1);

    // Straight into the next window: its enter may come before the first one's leave.
    moveOver(second.windowHandle(), QPoint(410, 110));
    leave(first.windowHandle());
    EXPECT_TRUE(pointer->followed());
    EXPECT_EQ(pointer->position(), QPoint(410, 110));

    leave(second.windowHandle());
    EXPECT_FALSE(pointer->followed());
    EXPECT_EQ(events, 3);
}

TEST_F(QtPointerTest, StopsFollowingWhenItsWindowHidesOrADragTakesThePointer)
{
    moveOver(first.windowHandle(), QPoint(120, 110));
    first.hide();
    EXPECT_FALSE(pointer->followed());

    // A drag from another program holds the pointer; a window that takes drops hears of it.
    second.setAcceptDrops(true);
    moveOver(second.windowHandle(), QPoint(410, 110));
    QMimeData data;
    QDragEnterEvent drag(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&second, &drag);
    EXPECT_FALSE(pointer->followed());
}

// A widget that follows moves and writes down the pointer events it gets.
class MoveFollower : public QWidget
{
public:
    explicit MoveFollower(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }
    QStringList seen;

protected:
    void mouseMoveEvent(QMouseEvent* e) override
    {
        seen << QStringLiteral("move %1,%2").arg(e->position().x()).arg(e->position().y());
    }
    void mousePressEvent(QMouseEvent*) override { seen << QStringLiteral("press"); }
};

// The pointer can reach a control with no move (a jump, a tap, a window that went from under it):
// its enter, or a press where it has not moved, reaches a widget that follows moves as a move
// first, so its hover look comes with the first event.
TEST_F(QtPointerTest, TheFirstEventInAWidgetThatFollowsMovesIsAMove)
{
    auto* follower = new MoveFollower(&first);
    follower->setGeometry(40, 10, 50, 20);
    follower->show();
    const QPoint global = follower->mapToGlobal(QPoint(7, 8));
    const auto press = [&](QWidget* target) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(target->mapFromGlobal(global)), QPointF(global),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &e);
    };

    // The enter reaches the window's widget first, and it follows moves too: only the widget under
    // the pointer gets the move.
    first.setMouseTracking(true);
    int firstMoves = 0;
    struct Counter : QObject
    {
        int& n;
        explicit Counter(int& count) : n(count) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            n += e->type() == QEvent::MouseMove ? 1 : 0;
            return false;
        }
    } firstCounter(firstMoves);
    first.installEventFilter(&firstCounter);
    QEnterEvent enterFirst(QPointF(first.mapFromGlobal(global)), QPointF(first.mapFromGlobal(global)),
                           QPointF(global));
    QApplication::sendEvent(&first, &enterFirst);
    QEnterEvent enter(QPointF(7, 8), QPointF(7, 8), QPointF(global));
    QApplication::sendEvent(follower, &enter);
    EXPECT_EQ(follower->seen, QStringList{QStringLiteral("move 7,8")});
    EXPECT_EQ(firstMoves, 0);
    first.removeEventFilter(&firstCounter);

    // Pressed where it last moved: no second move.
    follower->seen.clear();
    press(follower);
    EXPECT_EQ(follower->seen, QStringList{QStringLiteral("press")});

    // Pressed with no move there since (the pointer moved over another widget meanwhile).
    moveOver(&first, first.mapToGlobal(QPoint(150, 5)));
    follower->seen.clear();
    press(follower);
    EXPECT_EQ(follower->seen, (QStringList{QStringLiteral("move 7,8"), QStringLiteral("press")}));

    // A widget that does not follow moves gets its events as they come.
    child->setMouseTracking(false);
    int childMoves = 0;
    Counter counter(childMoves);
    child->installEventFilter(&counter);
    QEnterEvent intoChild(QPointF(1, 1), QPointF(1, 1), QPointF(child->mapToGlobal(QPoint(1, 1))));
    QApplication::sendEvent(child, &intoChild);
    EXPECT_EQ(childMoves, 0);
}

} // namespace
