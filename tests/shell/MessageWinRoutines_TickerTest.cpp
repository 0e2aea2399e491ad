#include "AlertFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTextDocument>

#include <vector>

namespace {

using alerttest::AlertFixture;
using namespace MessageWinRoutines;

class TickerTest : public AlertFixture
{
protected:
    // Queues the line of a new reminder with the id pair (id, 7) in `slot`.
    void queue(int slot, qint32 id, const QString& text)
    {
        place(slot, id, text);
        AddTickerReminder(slot);
    }

    // Steps until the line on the label leaves the view (the next one, or the same one again,
    // is put at the right edge); returns the steps taken.
    int stepUntilLineChanges(int limit = 100000)
    {
        for (int n = 1; n <= limit; ++n) {
            const qint32 current = TickerCurrent;
            const int x = labelX();
            step();
            if (TickerCurrent != current || (labelX() == areaWidth() && x != areaWidth()))
                return n;
        }
        ADD_FAILURE() << "the line never left";
        return -1;
    }

    void rightClickLabel() { alerttest::rightClickLine(*form, &ts.pointer); }
};

TEST_F(TickerTest, MakeSingleLineJoinsOnlyCrLfPairs)
{
    struct Row
    {
        const char* name;
        QString text;
        QString line;
    };
    const Row rows[] = {
        {"one line stays", "Call Anna", "Call Anna"},
        {"two lines", "Call Anna\r\nabout Friday", "Call Anna. about Friday"},
        {"three lines", "Buy:\r\nmilk\r\nbread", "Buy:. milk. bread"},
        {"break at the start and the end", "\r\nmilk\r\n", ". milk. "},
        {"a lone LF stays", "milk\nbread", "milk\nbread"},
        {"a lone CR stays", "milk\rbread", "milk\rbread"},
        {"LF CR is not a pair", "milk\n\rbread", "milk\n\rbread"},
        {"CR before a pair", "milk\r\r\nbread", "milk\r. bread"},
        {"empty", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const QString line = MakeSingleLine(r.text);
        EXPECT_EQ(line, r.line);
        EXPECT_EQ(line.size(), r.text.size());
    }
}

// A text that looks like markup is shown as typed, on the label and in its tooltip.
TEST_F(TickerTest, TextIsShownAsTyped)
{
    const QString text = "<b>Rent</b> &amp; <img src=\"/dev/zero\"> due";
    queue(0, 1, text);
    step();
    ASSERT_EQ(TickerCurrent, 0);
    EXPECT_EQ(form->Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(form->Label1->text(), text);
    QTextDocument tip;
    tip.setHtml(form->Label1->toolTip());
    EXPECT_EQ(tip.toPlainText(), text);
    EXPECT_EQ(entry(0).TextWidth, form->Label1->width());
}

// The 100 ms stand-still of a line just picked, read on the millisecond tick, which wraps.
TEST_F(TickerTest, JustPickedLineStandsStillAcrossTheTickWrap)
{
    struct Row
    {
        const char* name;
        quint32 pickedAt;
        quint32 later;
        bool moves;
    };
    const Row rows[] = {
        {"same tick", 5000, 0, false},
        {"99 ms later", 5000, 99, false},
        {"100 ms later", 5000, 100, true},
        {"99 ms later across the wrap", 0xFFFFFFC0u, 99, false},
        {"100 ms later across the wrap", 0xFFFFFFC0u, 100, true},
        {"picked at the last tick before the wrap", 0xFFFFFFFFu, 100, true},
        {"picked at the wrap", 0, 100, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        resetTickerQueue();
        ts.clock.setTick(r.pickedAt);
        queue(0, 1, "Stretch");
        TickerTick(); // picks the line
        ASSERT_EQ(TickerCurrent, 0);
        EXPECT_EQ(quint32(entry(0).StartTick), r.pickedAt);
        EXPECT_EQ(labelX(), areaWidth());
        ts.clock.setTick(r.pickedAt + r.later);
        TickerTick();
        EXPECT_EQ(labelX(), r.moves ? areaWidth() - 1 : areaWidth());
    }
}

// New lines first in the order of their places, then every line once a cycle; a line queued
// while another scrolls waits for it to leave.
TEST_F(TickerTest, OrderOfLines)
{
    queue(0, 1, "First");
    step();
    EXPECT_EQ(TickerCurrent, 0);
    const int onePass = stepUntilLineChanges();
    EXPECT_EQ(onePass, areaWidth() + entry(0).TextWidth + 1) << "a pixel a step until it is out of view";
    // Alone in the queue it goes round again at once and moves in the very next step.
    EXPECT_EQ(TickerCurrent, 0);
    EXPECT_EQ(labelX(), areaWidth());
    step();
    EXPECT_EQ(labelX(), areaWidth() - 1);

    for (int i = 0; i < 20; ++i)
        step();
    queue(1, 2, "Second");
    queue(2, 3, "Third");
    EXPECT_EQ(TickerCurrent, 0) << "adding does not interrupt the line on show";
    std::vector<qint32> order;
    for (int i = 0; i < 7; ++i) {
        stepUntilLineChanges();
        order.push_back(TickerCurrent);
    }
    EXPECT_EQ(order, (std::vector<qint32>{1, 2, 0, 1, 2, 0, 1}));

    // A new line goes before those not yet shown this cycle.
    queue(3, 4, "Fourth");
    stepUntilLineChanges();
    EXPECT_EQ(TickerCurrent, 3);
    stepUntilLineChanges();
    EXPECT_EQ(TickerCurrent, 2);
}

// Places are addressed by index: a dropped line frees its place for the next one, and a full
// queue grows by 20 places, never moving a line.
TEST_F(TickerTest, PlacesAreReusedAndTheQueueGrows)
{
    for (int i = 0; i <= kTickerStartupLastPlace; ++i)
        queue(i, i + 1, QString("Line %1").arg(i));
    ASSERT_EQ(TickerQueue.size(), size_t(21));
    place(21, 22, "Line 21");
    AddTickerReminder(21);
    EXPECT_EQ(TickerQueue.size(), size_t(41));
    EXPECT_EQ(entry(21).Text, "Line 21");
    EXPECT_EQ(entry(20).Text, "Line 20");

    step();
    ASSERT_EQ(TickerCurrent, 0);
    EndTickerReminder(0);
    step();
    EXPECT_EQ(entry(0).InUse, 0);
    EXPECT_EQ(TickerCurrent, 1);
    queue(30, 31, "Late");
    EXPECT_EQ(entry(0).Text, "Late") << "the first free place is reused";
    EXPECT_EQ(entry(1).Text, "Line 1");
}

// A line stays until the first pass that ends at or after arrival minute + 5; a line queued at
// 23:58 goes on until its first pass that ends after midnight.
TEST_F(TickerTest, LifeOfALine)
{
    struct Row
    {
        const char* name;
        QTime arrival;
        QTime lastEndsAfter; // the pass that drops the line ends at or after this time
    };
    const Row rows[] = {
        {"five minutes from the minute of arrival", QTime(10, 0, 0), QTime(10, 5)},
        {"a late second of the minute still counts from its start", QTime(10, 0, 59), QTime(10, 5)},
        {"queued at 23:58, dropped after midnight", QTime(23, 58, 30), QTime(0, 0)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        resetTickerQueue();
        ts.clock.set(QDateTime(QDate(2026, 3, 18), r.arrival));
        queue(0, 1, "Laundry");
        EXPECT_EQ(entry(0).EndMinute, r.arrival.hour() * 60 + r.arrival.minute() + 5);
        QDateTime lastPassEnd;
        QDateTime prevPassEnd;
        int passes = 0;
        while (IsTickerActive() && passes < 200) {
            const qint32 x = labelX();
            step();
            if (labelX() == areaWidth() && x == -entry(0).TextWidth) {
                prevPassEnd = ts.clock.now();
                ++passes;
            }
            if (!IsTickerActive())
                lastPassEnd = ts.clock.now();
        }
        ASSERT_FALSE(IsTickerActive());
        EXPECT_FALSE(form->S_Reminder_Timer.isEnabled()) << "the timer stops with the last line";
        EXPECT_EQ(TickerCurrent, -1);
        EXPECT_EQ(labelX(), -entry(0).TextWidth - 1) << "the label stays where it left, out of view";
        const QDateTime limit(r.lastEndsAfter == QTime(0, 0) ? QDate(2026, 3, 19) : QDate(2026, 3, 18),
                              r.lastEndsAfter);
        EXPECT_GE(lastPassEnd, limit);
        EXPECT_LT(prevPassEnd, limit) << "the pass before still ended inside the line's minutes";
        EXPECT_GT(passes, 0);
    }
}

// The right click on the line opens the options menu with the line paused: the line stands still
// while the menu is open, and "Ok, I got it" (EndTickerReminder) makes it vanish as soon as the
// menu has closed, the next line starting from the right edge.
TEST_F(TickerTest, PausedWhileItsMenuIsOpen)
{
    queue(0, 1, "Dentist at four");
    queue(1, 2, "Pick up the parcel");
    std::vector<qint32> menuOpenedFor;
    bool endLine = false;
    host.onTickerOptionsMenu = [&](qint32 line) {
        menuOpenedFor.push_back(line);
        EXPECT_EQ(TickerPaused, -1);
        const int x = labelX();
        for (int i = 0; i < 30; ++i)
            step(); // the timer goes on firing while the menu is open
        EXPECT_EQ(labelX(), x) << "the paused line does not move";
        EXPECT_EQ(TickerCurrent, line);
        if (endLine)
            EndTickerReminder(line);
    };

    rightClickLabel();
    EXPECT_TRUE(menuOpenedFor.empty()) << "no line on the label yet: no menu";

    for (int i = 0; i < 10; ++i)
        step();
    const int before = labelX();
    rightClickLabel();
    ASSERT_EQ(menuOpenedFor, std::vector<qint32>{0});
    EXPECT_EQ(TickerPaused, 0);
    step();
    EXPECT_EQ(labelX(), before - 1) << "closed without a choice, the line goes on";

    // A left click on the line does not open the menu.
    const QPoint local(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(form->Label1->mapToGlobal(local)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form->Label1, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(local), QPointF(form->Label1->mapToGlobal(local)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(form->Label1, &release);
    EXPECT_EQ(menuOpenedFor.size(), 1u);

    endLine = true;
    rightClickLabel();
    ASSERT_EQ(menuOpenedFor.size(), 2u);
    EXPECT_EQ(entry(0).InUse, -1) << "the line is dropped by the next step, not by the menu";
    step();
    EXPECT_EQ(entry(0).InUse, 0);
    EXPECT_EQ(TickerCurrent, 1);
    EXPECT_EQ(labelX(), areaWidth());
    EXPECT_EQ(form->Label1->text(), "Pick up the parcel");

    // Ending the last line stops the timer.
    rightClickLabel();
    step();
    EXPECT_FALSE(IsTickerActive());
    EXPECT_FALSE(form->S_Reminder_Timer.isEnabled());
}

// Every line that starts brings a hidden or shrunk toolbar back.
TEST_F(TickerTest, StartingALineShowsTheToolbar)
{
    int shown = 0;
    host.onShowToolbar = [&] { ++shown; };
    step();
    EXPECT_EQ(shown, 0);
    queue(0, 1, "Stretch");
    step();
    EXPECT_EQ(shown, 1);
    step();
    EXPECT_EQ(shown, 1) << "not again while the same pass goes on";
    stepUntilLineChanges();
    EXPECT_EQ(shown, 2) << "the next pass starts";
}

} // namespace
