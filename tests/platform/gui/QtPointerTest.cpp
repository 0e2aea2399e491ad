#include "platform/gui/QtPointer.h"

#include <QApplication>
#include <QDragMoveEvent>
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

} // namespace
