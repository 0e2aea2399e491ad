/*
 * Takes a small widget through showing, repainting and destruction to check when deferred work
 * runs: once, after the first paint or after a fallback delay, and not at all when the window is
 * destroyed first. The window and the work write to a shared log or counter, from which the tests
 * read the order and number of runs.
 */
#include "widgets/FirstPaint.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Far beyond any test: only the paint can bring the work on.
constexpr int kNeverMs = 3600 * 1000;

class PaintLog : public QWidget
{
public:
    explicit PaintLog(QStringList& log) : m_log(log) { resize(60, 20); }

protected:
    void paintEvent(QPaintEvent*) override { m_log << QStringLiteral("paint"); }

private:
    // Declared before the window in each test, so it outlives the widget that writes to it.
    QStringList& m_log;
};

// Turns the event loop until `done` or a bounded number of turns has passed.
template <typename Done>
void turnUntil(Done done)
{
    // Running out of the 200 turns fails nothing by itself, so callers must check the result where
    // it matters.
    for (int i = 0; i < 200 && !done(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

TEST(AfterFirstPaint, RunsOnceOnTheTurnAfterTheFirstPaint)
{
    QStringList log;
    PaintLog window(log);
    AfterFirstPaint::schedule(
        &window, [&] { log << QStringLiteral("work"); }, kNeverMs);
    EXPECT_TRUE(log.isEmpty()) << "nothing runs before the window is shown";
    window.show();
    turnUntil([&] { return log.contains(QStringLiteral("work")); });
    ASSERT_EQ(log.value(0), QStringLiteral("paint"));
    EXPECT_EQ(log.count(QStringLiteral("work")), 1);
    EXPECT_LT(log.indexOf(QStringLiteral("paint")), log.indexOf(QStringLiteral("work")));

    // Later paints bring nothing more.
    window.update();
    turnUntil([&] { return log.count(QStringLiteral("paint")) > 1; });
    window.hide();
    window.show();
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(log.count(QStringLiteral("work")), 1);
    // processEvents need not deliver deferred deletes, so they are sent explicitly before the
    // watcher is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.findChildren<AfterFirstPaint*>().isEmpty()) << "the watcher is gone";
}

TEST(AfterFirstPaint, AWindowThatIsNotPaintedGetsTheWorkAfterTheFallback)
{
    QStringList log;
    PaintLog window(log);
    int runs = 0;
    AfterFirstPaint::schedule(
        &window, [&] { ++runs; }, 0);
    turnUntil([&] { return runs > 0; });
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.isEmpty());
    window.show();
    turnUntil([&] { return !log.isEmpty(); });
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1) << "the first paint after the fallback runs nothing again";
}

TEST(AfterFirstPaint, AWindowClosedForGoodTakesTheWorkAlong)
{
    QStringList log;
    int runs = 0;
    QPointer<AfterFirstPaint> watcher;
    {
        PaintLog window(log);
        AfterFirstPaint::schedule(
            &window, [&] { ++runs; }, 0);
        // The watcher is a child of the window, which is why destroying the window takes it and
        // its pending work along.
        watcher = window.findChild<AfterFirstPaint*>();
        ASSERT_FALSE(watcher.isNull());
    }
    EXPECT_TRUE(watcher.isNull());
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}

} // namespace
