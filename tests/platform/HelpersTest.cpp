/*
 * Checks small platform helpers that do not depend on each other: rounding and unit conversion, a
 * point in a rectangle, kinds of files, colour references, trimming and the timer. Each case makes
 * its own input and leaves no state for the next. The timer is first driven by hand and then by
 * real ticks, which arrive only while the test turns the Qt event loop.
 */
#include "platform/Geometry.h"
#include "platform/Paths.h"
#include "platform/Timer.h"
#include "platform/TrimSpaces.h"
#include "platform/gui/Colors.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Geometry, RoundsHalvesToEven)
{
    struct Row
    {
        double in;
        int out;
    };
    for (Row r : {Row{0.5, 0}, Row{1.5, 2}, Row{2.5, 2}, Row{3.5, 4}, Row{-0.5, 0}, Row{-1.5, -2},
                  Row{2.4999, 2}, Row{2.5001, 3}}) {
        EXPECT_EQ(platform::roundHalfEven(r.in), r.out) << r.in;
    }
    EXPECT_EQ(platform::twipsToPixels(4995), 333);
    // At 15 twips to the pixel this is 1.5, which rounds to the even 2.
    EXPECT_EQ(platform::twipsToPixels(22.5), 2);
}

TEST(Geometry, PointInRectIncludesTheFarEdges)
{
    // QRect's own right() is 109 here, as it counts the last pixel inside, so QRect::contains
    // would refuse the point at 110.
    QRect r(10, 20, 100, 50); // right edge 110, bottom edge 70 count as inside
    EXPECT_TRUE(platform::pointInWindowRect({10, 20}, r));
    EXPECT_TRUE(platform::pointInWindowRect({110, 70}, r));
    EXPECT_FALSE(platform::pointInWindowRect({111, 70}, r));
    EXPECT_FALSE(platform::pointInWindowRect({9, 20}, r));
    EXPECT_FALSE(platform::pointInWindowRect({50, 71}, r));
}

TEST(Paths, OnlyAnExistingFileThatIsNotHiddenIsAnOrdinaryFile)
{
    QTemporaryDir dir;
    for (const char* name : {"plain.txt", ".hidden", "a.b"}) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link(dir.filePath("plain.txt"), dir.filePath("link")));
    struct Row
    {
        const char* name;
        bool ordinary;
    };
    // A link counts as the file it leads to, and the empty name gives the path of the temporary
    // folder itself.
    for (Row r : {Row{"plain.txt", true}, Row{"a.b", true}, Row{"link", true}, Row{".hidden", false},
                  Row{"folder", false}, Row{"missing", false}, Row{"", false}})
        EXPECT_EQ(platform::isOrdinaryFile(dir.filePath(r.name)), r.ordinary) << r.name;
}

TEST(Colors, ReferencesAreBlueGreenRed)
{
    EXPECT_EQ(platform::colorFromRef(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(platform::colorFromRef(0xFF0000), QColor(0, 0, 255));
    EXPECT_EQ(platform::colorFromRef(0x800000), QColor(0, 0, 128));
    // Red sits in the lowest byte: 0x12, 0x34, 0x56 become 0x563412.
    EXPECT_EQ(platform::refFromColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_TRUE(platform::colorFromRef(0x80000012).isValid());
}

// Tabs and line ends stay, unlike with QString::trimmed, which takes off all white space.
TEST(TrimSpaces, TakesOnlySpacesOffBothEnds)
{
    const struct
    {
        const char* text;
        const char* trimmed;
    } cases[] = {
        {"", ""}, {"   ", ""}, {"  a b  ", "a b"}, {"\ta\t", "\ta\t"}, {" a\r\n", "a\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(platform::trimSpaces(QString::fromLatin1(c.text)), QString::fromLatin1(c.trimmed));
    }
}

TEST(Timer, FiresOnItsIntervalWhileEnabled)
{
    platform::Timer t;
    int fired = 0;
    t.setHandler([&] { ++fired; });

    t.setEnabled(true);
    EXPECT_FALSE(t.isRunning()) << "an interval of 0 never fires";
    t.setInterval(50);
    EXPECT_TRUE(t.isRunning());
    t.setEnabled(false);
    EXPECT_FALSE(t.isRunning());
    t.setInterval(20);
    EXPECT_FALSE(t.isRunning()) << "changing the interval does not enable it";

    // Firing by hand runs the handler even while the timer is disabled.
    t.fire();
    EXPECT_EQ(fired, 1);
}

TEST(Timer, RealTicksReachTheHandler)
{
    platform::Timer t(1, true);
    int fired = 0;
    t.setHandler([&] {
        // The third tick disables the timer from inside its own handler, so no fourth can follow.
        if (++fired == 3)
            t.setEnabled(false);
    });
    QElapsedTimer guard;
    guard.start();
    // The time limit ends the loop when ticks fail to come, and the count below then fails instead
    // of the test hanging.
    while (fired < 3 && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(t.isRunning());
}

} // namespace
