// Hover on a real X server, with the real pointer moved by the server: a resting pointer costs
// no polling, and the hover still ends as the pointer leaves.
#include "TestServices.h"
#include "XServer.h"
#include "platform/gui/QtPointer.h"
#include "widgets/wbButton.h"

#include <QCursor>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using desktoptest::waitFor;

TEST(HoverOnX, ARestingPointerIsNotPolledAndLeavingEndsTheHover)
{
    testsupport::TestServices ts;
    ts.services().pointer = platform::makeQtPointer();
    QCursor::setPos(5, 5);

    // Placed by us, not by the window manager, so that its place on the screen is exact.
    QWidget host(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    host.setGeometry(300, 300, 200, 60);
    auto* button = new wbButton(&host);
    button->setGeometry(20, 20, 75, 21);
    button->HMouseover = true;
    QWidget other(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    other.setGeometry(600, 300, 100, 60);
    host.show();
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));

    const struct
    {
        const char* name;
        QPoint away;
    } ways[] = {
        {"onto the desktop", QPoint(5, 5)},
        {"within the window", QPoint(310, 310)},
        {"into another of our windows", QPoint(650, 330)},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Coming in from elsewhere, then moving on the button, as a hand moves the pointer.
        QCursor::setPos(330, 330);
        QTest::qWait(20);
        QCursor::setPos(331, 330);
        ASSERT_TRUE(waitFor([&] { return button->isHovering(); }));
        QTest::qWait(50);
        EXPECT_TRUE(button->hoverTimer().isEnabled());
        EXPECT_FALSE(button->hoverTimer().isRunning()) << "a resting pointer is not polled";
        EXPECT_TRUE(button->isHovering());

        QCursor::setPos(way.away);
        EXPECT_TRUE(waitFor([&] { return !button->isHovering(); }));
        EXPECT_FALSE(button->hoverTimer().isEnabled());
    }
}

} // namespace
