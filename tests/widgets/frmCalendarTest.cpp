/*
 * Drives a date picker through its life: it opens on the text of a box, lays out a month in a grid
 * of cells, follows mouse and keyboard, and hands the chosen date back on OK. The date goes out by
 * two routes, a host object and the DateSelected signal, and the tests record both. A shared
 * fixture sets up the date routines, whose state is static, and resets them afterwards. Expected
 * cells follow from a week that starts on Monday: the first day's cell is its weekday counted from
 * 0.
 */
#include "widgets/frmCalendar.h"
#include "TestServices.h"
#include "engine/TimeRoutines.h"
#include "gui/CaptionSweep.h"
#include "platform/gui/Colors.h"
#include "widgets/CalendarHost.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Hands each date the picker delivers to `deliver`.
struct CalendarHostDouble : CalendarHost
{
    // Must be set before a date is delivered, since calling an empty std::function throws.
    std::function<void(qint32, const QString&)> deliver;
    void deliverCalendarDate(qint32 WorkI, const QString& text) override { deliver(WorkI, text); }
};

// Kept apart from ::testing::Test so that the parameterised suite and the plain one can both
// inherit it without getting two Test bases.
class CalendarFixture
{
protected:
    CalendarFixture()
    {
        // `ts` is a member and so already exists here, which puts its fixed clock in place before
        // the date routines start. The destructor body likewise runs before `ts` goes.
        TimeRoutines::InitTimeRoutines();
        TimeRoutines::DateFormat = QStringLiteral("dd.mm.yyyy");
    }
    ~CalendarFixture() { TimeRoutines::resetTimeRoutines(); }

    testsupport::TestServices ts; // the clock stands on 15 May 2024
};

struct MonthCase
{
    const char* name;
    int month, year;
    // First and last cell that hold a day, both inclusive. February 2024 starts on a Thursday, so
    // its 29 days fill cells 3 to 3 + 29 - 1 = 31.
    int firstCell, lastCell;
};

class CalendarMonth : public CalendarFixture, public ::testing::TestWithParam<MonthCase>
{};

TEST_P(CalendarMonth, DayGrid)
{
    const MonthCase& c = GetParam();
    frmCalendar cal;
    cal.Load();
    cal.UpdateCalendar(c.month, c.year);
    // Goes through the whole grid, so a day left over from another layout outside the month would
    // show up as well as a wrong number inside it.
    for (int i = 0; i < frmCalendar::kCells; ++i) {
        if (i < c.firstCell || i > c.lastCell)
            EXPECT_FALSE(cal.dayVisible(i)) << "cell " << i;
        else
            EXPECT_EQ(cal.dayCaption(i), QString::number(i - c.firstCell + 1)) << "cell " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Months, CalendarMonth,
                         ::testing::Values(MonthCase{"Jan2000StartsSaturdayReachesSixthRow", 1, 2000, 5, 35},
                                           MonthCase{"May2000StartsMonday", 5, 2000, 0, 30},
                                           MonthCase{"Oct2000StartsSundayEndsInCell36", 10, 2000, 6, 36},
                                           MonthCase{"Sep2024StartsSunday", 9, 2024, 6, 35},
                                           MonthCase{"Feb2000Leap", 2, 2000, 1, 29},
                                           MonthCase{"Feb2024Leap", 2, 2024, 3, 31},
                                           MonthCase{"Feb2001", 2, 2001, 3, 30},
                                           MonthCase{"Feb2100HasTwentyNineDays", 2, 2100, 0, 28}),
                         [](const ::testing::TestParamInfo<MonthCase>& i) {
                             // The name becomes part of the test's name, so it must be unique
                             // within the list and free of spaces and punctuation.
                             return std::string(i.param.name);
                         });

class CalendarTest : public CalendarFixture, public ::testing::Test
{
protected:
    void open(const QString& text)
    {
        cal.openFor(&owner, QPoint(300, 200), text);
        ASSERT_TRUE(cal.isLoaded());
    }

    // Sends the move straight to the picker with no button held. The real pointer plays no part,
    // and the hover has been handled when this returns.
    void move(QPoint local)
    {
        QMouseEvent ev(QEvent::MouseMove, QPointF(local), QPointF(cal.mapToGlobal(local)), Qt::NoButton,
                       Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&cal, &ev);
    }

    // Selecting everything first makes the typed text replace the year shown; Return then commits
    // it.
    void typeYear(const QString& text)
    {
        QLineEdit* edit = cal.Combo2()->lineEdit();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    static QPoint centre(int cell) { return frmCalendar::cellRect(cell).center(); }

    // Declared before `cal`, so the picker is destroyed while its owner still exists.
    QWidget owner;
    frmCalendar cal;
    std::vector<std::string> log;
};

TEST_F(CalendarTest, CellHitTesting)
{
    cal.Load();
    cal.UpdateCalendar(5, 2000); // cells 0 to 30
    struct Row
    {
        const char* name;
        int x, y, cell;
    };
    // The edges belong to the cell: x 33 still hits cell 0 and x 34 is the first to hit cell 1. A
    // cell without a day in the shown month gives -1, just as a point off the grid does.
    const Row rows[] = {
        {"first cell's top-left", 4, 28, 0},
        {"left of the grid", 3, 28, -1},
        {"shared border: first wins", 32, 30, 0},
        {"far edge of first cell", 33, 49, 0},
        {"second cell", 34, 30, 1},
        {"next row", 10, 50, 7},
        {"last visible cell", 60, 110, 30},
        {"hidden cell", 160, 110, -1},
        {"below the grid", 10, 160, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(cal.cellAt(r.x, r.y), r.cell) << r.name;
}

// September, the widest month, and a four-digit year: the captions fit, nothing overlaps.
TEST_F(CalendarTest, ItsCaptionsFitAndNothingOverlaps)
{
    open(QStringLiteral("17.09.2024"));
    ASSERT_EQ(cal.Combo1()->currentText(), QStringLiteral("September"));
    EXPECT_GT(testsupport::sweepCaptions(&cal), 0);
}

TEST_F(CalendarTest, OpensOnTheBoxDateAndOkHandsItBack)
{
    cal.UpdateREonExit = true;
    cal.WorkI = 1;
    CalendarHostDouble host;
    host.deliver = [this](qint32 box, const QString& text) {
        log.push_back("editor " + std::to_string(box) + " " + text.toStdString());
    };
    cal.setHost(&host);
    QObject::connect(&cal, &frmCalendar::DateSelected, &owner,
                     [this](const QString& text) { log.push_back("event " + text.toStdString()); });
    open(QStringLiteral("17.05.2024"));
    EXPECT_EQ(cal.pos(), QPoint(300, 200));
    EXPECT_EQ(cal.size(), QSize(185, 181));
    EXPECT_TRUE(cal.isVisible());
    EXPECT_EQ(cal.ShownMonth(), 5);
    EXPECT_EQ(cal.ShownYear(), 2024);
    EXPECT_EQ(cal.Combo1()->currentText(), QStringLiteral("May"));
    // Wednesday is cell 2, so the 17th stands in cell 2 + 16 = 18.
    EXPECT_EQ(cal.selectedIndex(), 18) << "1 May 2024 is a Wednesday";

    QTest::mouseClick(cal.okButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The host gets the date before the signal goes out, together with the box number from WorkI.
    EXPECT_EQ(log, (std::vector<std::string>{"editor 1 17.05.2024", "event 17.05.2024"}));
    EXPECT_FALSE(cal.isLoaded());
    EXPECT_FALSE(cal.isVisible());
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

TEST_F(CalendarTest, WithoutADateShowsThisMonthAndOkWarns)
{
    QSignalSpy spy(&cal, &frmCalendar::DateSelected);
    open(QStringLiteral("not a date"));
    // Text that is no date falls back to the month of the test clock, with no day chosen. OK then
    // warns and leaves the picker open, and nothing is delivered.
    EXPECT_EQ(cal.ShownMonth(), 5);
    EXPECT_EQ(cal.ShownYear(), 2024);
    EXPECT_EQ(cal.selectedIndex(), -1);
    cal.wbButton1_Click();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, QStringLiteral("Please select a day"));
    EXPECT_EQ(platform::msgBoxIcon(ts.dialogs.calls()[0].style), platform::vbExclamation);
    EXPECT_TRUE(cal.isLoaded());
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(CalendarTest, ClickingChoosesVisibleDaysOnly)
{
    QSignalSpy spy(&cal, &frmCalendar::DateSelected);
    open(QString());
    QTest::mouseClick(&cal, Qt::LeftButton, Qt::NoModifier, centre(0)); // before 1 May 2024
    EXPECT_EQ(cal.selectedIndex(), -1);
    // May 2024 fills cells 2 to 32. A click on a hidden cell on either side changes nothing, so
    // the 31st stays chosen after the click on cell 33.
    QTest::mouseClick(&cal, Qt::LeftButton, Qt::NoModifier, centre(32)); // 31 May
    EXPECT_EQ(cal.selectedIndex(), 32);
    QTest::mouseClick(&cal, Qt::LeftButton, Qt::NoModifier, centre(33)); // after the month
    EXPECT_EQ(cal.selectedIndex(), 32);
    cal.wbButton1_Click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("31.05.2024"));
}

TEST_F(CalendarTest, AnotherMonthClearsTheChoice)
{
    open(QStringLiteral("17.05.2024"));
    cal.Combo1()->setCurrentIndex(5);
    // Qt emits activated for a user's choice but not for setCurrentIndex, so the test emits it
    // itself. Index 5 is June, as the list starts with January at 0.
    emit cal.Combo1()->activated(5);
    EXPECT_EQ(cal.ShownMonth(), 6);
    EXPECT_EQ(cal.selectedIndex(), -1);
    cal.wbButton1_Click();
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{QStringLiteral("Please select a day")});
}

TEST_F(CalendarTest, YearsOutsideRangeAreIgnored)
{
    QSignalSpy spy(&cal, &frmCalendar::DateSelected);
    open(QStringLiteral("17.05.2024"));
    for (const char* year : {"1999", "2100", "abc", ""}) {
        SCOPED_TRACE(year);
        typeYear(QString::fromLatin1(year));
        EXPECT_EQ(cal.ShownYear(), 2024);
        EXPECT_EQ(cal.selectedIndex(), 18);
        // An editable QComboBox adds the typed text to its list on Return unless told otherwise.
        EXPECT_EQ(cal.Combo2()->count(), 30) << "typed years are not added to the list";
    }
    cal.wbButton1_Click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("17.05.2024"));
}

TEST_F(CalendarTest, YearListAndTypedYears)
{
    open(QString());
    ASSERT_EQ(cal.Combo2()->count(), 30);
    EXPECT_EQ(cal.Combo2()->itemText(0), QStringLiteral("2000"));
    EXPECT_EQ(cal.Combo2()->itemText(29), QStringLiteral("2029"));
    // The list ends at 2029 but typing reaches further. Blanks around the year are accepted, and
    // of "2031x" the leading number counts.
    typeYear(QStringLiteral(" 2099 "));
    EXPECT_EQ(cal.ShownYear(), 2099);
    typeYear(QStringLiteral("2031x"));
    EXPECT_EQ(cal.ShownYear(), 2031);
}

TEST_F(CalendarTest, EscapeUnloadsWithoutDelivering)
{
    QSignalSpy spy(&cal, &frmCalendar::DateSelected);
    bool delivered = false;
    cal.UpdateREonExit = true;
    CalendarHostDouble host;
    host.deliver = [&](qint32, const QString&) { delivered = true; };
    cal.setHost(&host);
    open(QStringLiteral("17.05.2024"));
    // The key goes to a child control that has the focus in normal use, and must still close the
    // picker.
    QTest::keyClick(cal.Combo1(), Qt::Key_Escape);
    EXPECT_FALSE(cal.isLoaded());
    EXPECT_FALSE(cal.isVisible());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(delivered);
    // The picker's variables outlive the window.
    EXPECT_TRUE(cal.UpdateREonExit);
    EXPECT_EQ(cal.ShownMonth(), 5);
}

TEST_F(CalendarTest, HoverHighlightStaysAndComesBackAfterReload)
{
    open(QStringLiteral("17.05.2024"));
    EXPECT_EQ(cal.HoverIndex(), 0);
    EXPECT_FALSE(cal.hoverShown());
    move(centre(10));
    EXPECT_EQ(cal.HoverIndex(), 10);
    EXPECT_TRUE(cal.hoverShown());
    QImage img = cal.grab().toImage();
    // Two pixels in from the corner lies inside the cell, past its grey border and clear of the
    // caption.
    EXPECT_EQ(img.pixel(frmCalendar::cellRect(10).topLeft() + QPoint(2, 2)),
              platform::colorFromRef(0xDCB7B1).rgb());
    EXPECT_EQ(img.pixel(frmCalendar::cellRect(11).topLeft() + QPoint(2, 2)), QColor(Qt::white).rgb());
    EXPECT_EQ(img.pixel(frmCalendar::cellRect(11).topLeft()), platform::colorFromRef(0xC0C0C0).rgb());

    move(QPoint(182, 100)); // off the grid: the highlight stays
    EXPECT_EQ(cal.HoverIndex(), 10);
    move(centre(1)); // a hidden day: no hit
    EXPECT_EQ(cal.HoverIndex(), 10);

    cal.Unload();
    open(QStringLiteral("17.05.2024"));
    EXPECT_EQ(cal.HoverIndex(), 10);
    EXPECT_FALSE(cal.hoverShown());
    // The index is already 10 from before the reload, so the highlight must come back even though
    // the hovered cell has not changed.
    move(centre(10));
    EXPECT_TRUE(cal.hoverShown()) << "the first hover after a load highlights its cell";
}

} // namespace

namespace {

// A caller that sets the month list from code gets that month laid out, as a user's choice does.
TEST_F(CalendarTest, MonthSetFromCodeIsLaidOut)
{
    open(QStringLiteral("17.05.2024"));
    // No activated signal follows this call, so the layout has to come from the index change
    // alone.
    cal.Combo1()->setCurrentIndex(1); // February 2024: Thursday the 1st, 29 days
    EXPECT_EQ(cal.ShownMonth(), 2);
    EXPECT_EQ(cal.dayCaption(3), QStringLiteral("1"));
    EXPECT_EQ(cal.dayCaption(31), QStringLiteral("29"));
    EXPECT_FALSE(cal.dayVisible(32));
}

} // namespace
