/*
 * Tests the page that edits a reminder's hour conditions. UpdateHourSetupView turns the conditions
 * into rows and numbered text boxes; edits to the boxes stay in the page until SaveHourSetup
 * checks them and writes them back, or refuses and fills a PageRefusal. AddToList,
 * HourRowCheck_Changed and DeleteRow change the reminder at once. Entries are listed as enabled,
 * start minute, end minute and interval, where start -1 means program start and interval 0 means
 * once.
 */
#include "editing/HoursSetupPage.h"

#include "ReminderBytes.h"

#include "engine/ReminderClass.h"
#include "engine/TimeRoutines.h"

#include "QtPrinters.h"
#include "TestServices.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

namespace TR = TimeRoutines;

using editingtest::hourEntries;

// Conditions are appended in the given order, so an entry's position here is also its row number
// on the page.
ReminderClass reminderWith(const std::vector<HourSetupEntry>& entries)
{
    ReminderClass r;
    for (const HourSetupEntry& e : entries)
        r.AddNewHourSetup(e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
    return r;
}

class HoursSetupPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The time routines keep their state outside the fixture, so it is reset before and after
        // each test to stop one test from leaking into the next.
        TR::resetTimeRoutines();
        TR::InitTimeRoutines();
        page.Reset();
    }
    void TearDown() override { TR::resetTimeRoutines(); }

    EngineMoment at(int hour, int minute)
    {
        // The clock is set first and the moment is built from it, so code reading the clock and
        // code given the moment agree on the time.
        services.clock.setTime(hour, minute);
        return EngineMoment::fromDateTime(services.clock.now());
    }

    testsupport::TestServices services;
    HoursSetupPage page;
};

// A row of each kind: at start up, at 20:30, every 1h30m from 10:00 until 14:00, and every 15 minutes
// from start up until 16:40.
TEST_F(HoursSetupPageTest, RowsShowEachKindWithRunningBoxNumbers)
{
    // Minutes count from midnight: 1230 is 20 * 60 + 30, or 20:30, and 1000 is 16 * 60 + 40, or
    // 16:40.
    ReminderClass r = reminderWith({{-1, -1, 0, 0}, {0, 1230, 0, 0}, {-1, 600, 840, 90}, {-1, -1, 1000, 15}});
    page.UpdateHourSetupView(r);
    ASSERT_EQ(page.rows.size(), 4u);
    EXPECT_EQ(page.rows[0].code, '1');
    EXPECT_EQ(page.rows[0].captions, QStringList{"At start up"});
    EXPECT_TRUE(page.rows[0].ticked);
    EXPECT_EQ(page.rows[1].code, '2');
    EXPECT_FALSE(page.rows[1].ticked);
    EXPECT_EQ(page.rows[2].code, '3');
    EXPECT_EQ(page.rows[2].captions, (QStringList{"Every", "starting at", "until"}));
    EXPECT_EQ(page.rows[3].code, '4');
    EXPECT_EQ(page.rows[3].captions, (QStringList{"Every", "starting at start up until"}));

    // Boxes are numbered through all rows: the start-up row has none, the others have one, three
    // and two, which makes six.
    ASSERT_EQ(page.boxCount(), 6);
    const QStringList texts = {"20:30", "1h30m", "10:00", "14:00", "15m", "16:40"};
    // A tag is the row and the part, with 1 for start, 2 for until and 3 for interval. The
    // interval is shown first, so "2;3" comes before "2;1".
    const QStringList tags = {"1;1", "2;3", "2;1", "2;2", "3;3", "3;2"};
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(page.boxText(k), texts[k]);
        EXPECT_EQ(page.boxTag(k), tags[k]);
        EXPECT_EQ(page.isTimeBox(k), !tags[k].endsWith(";3"));
    }
    // Row 3 begins after the 0 + 1 + 3 boxes of the rows above it.
    EXPECT_EQ(page.firstBoxOfRow(3), 4);
    // The last box is 5, so 6 is out of range and is answered with row -1.
    EXPECT_EQ(page.boxAt(6).row, -1);
}

TEST_F(HoursSetupPageTest, EveryKindIsWrittenBackFromItsRow)
{
    const std::vector<HourSetupEntry> entries = {
        {-1, -1, 0, 0}, {0, 1230, 0, 0}, {-1, 600, 840, 90}, {0, -1, 1000, 15}};
    ReminderClass r = reminderWith(entries);
    page.UpdateHourSetupView(r);
    // The blanks are ignored and 7:05 is stored as 7 * 60 + 5 = 425. Box 1 is the interval of row
    // 2, where "2h" becomes 120.
    page.setBoxText(0, QStringLiteral(" 7:05 "));
    page.setBoxText(1, QStringLiteral("2h"));
    // Setting the tick directly bypasses HourRowCheck_Changed, so it is SaveHourSetup that has to
    // write it.
    page.rows[1].ticked = true;
    ASSERT_TRUE(page.SaveHourSetup(r, nullptr));
    const std::vector<HourSetupEntry> expected = {
        {-1, -1, 0, 0}, {-1, 425, 0, 0}, {-1, 600, 840, 120}, {0, -1, 1000, 15}};
    EXPECT_EQ(hourEntries(r), expected);
}

struct BadRow
{
    const char* name;
    int box; // running index of the box given a bad text
    const char* text;
    QString message;
    // The row the refusal must name, counted from 0 with the start-up row included.
    int row;
};

TEST_F(HoursSetupPageTest, BadRowsAreRefusedAndTheReminderIsUntouched)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString order = QStringLiteral("'Starting at' value is greater than 'until' value");
    // Box 0 is the time of row 1; boxes 1, 2 and 3 are the interval, start and until of row 2;
    // boxes 4 and 5 are the interval and until of row 3. Hours stop at 23 and minutes at 59, in
    // intervals too. A start equal to its until is refused with the same message as a later one.
    const std::vector<BadRow> rows = {
        {"once at 24:00", 0, "24:00", "Invalid time: " + crlf + "24:00", 1},
        {"once at 12:60", 0, "12:60", "Invalid time: " + crlf + "12:60", 1},
        {"once empty", 0, "", "Invalid time: " + crlf, 1},
        {"interval of 24 hours", 1, "24h", "Invalid time: " + crlf + "24h", 2},
        {"interval of 60 minutes", 1, "60m", "Invalid time: " + crlf + "60m", 2},
        {"interval empty", 1, "", "Invalid time: " + crlf, 2},
        {"start unreadable", 2, "10", "Invalid time: " + crlf + "10", 2},
        {"until unreadable", 3, "2pm", "Invalid time: " + crlf + "2pm", 2},
        {"start equals until", 2, "14:00", order, 2},
        {"start after until", 2, "15:00", order, 2},
        {"from start up until unreadable", 5, "x", "Invalid time: " + crlf + "x", 3},
    };
    for (const BadRow& row : rows) {
        SCOPED_TRACE(row.name);
        ReminderClass r =
            reminderWith({{-1, -1, 0, 0}, {-1, 1230, 0, 0}, {-1, 600, 840, 90}, {-1, -1, 1000, 15}});
        // The comparison goes through the record's bytes, so it is not limited to the hour list.
        const QByteArray before = editingtest::recordBytes(r);
        page.UpdateHourSetupView(r);
        page.setBoxText(row.box, QString::fromUtf8(row.text));
        PageRefusal refusal;
        EXPECT_FALSE(page.SaveHourSetup(r, &refusal));
        EXPECT_EQ(refusal.message, row.message);
        EXPECT_EQ(refusal.frame, 7);
        EXPECT_EQ(refusal.row, row.row);
        EXPECT_EQ(editingtest::recordBytes(r), before);
        // A row the rows show can still be ticked: it writes within the list.
        page.HourRowCheck_Changed(r, 3, false);
        EXPECT_EQ(hourEntries(r)[3].Enabled, 0);
    }
}

TEST_F(HoursSetupPageTest, AZeroIntervalIsKeptAsAOnceCondition)
{
    ReminderClass r = reminderWith({{-1, 600, 840, 90}, {-1, -1, 900, 30}});
    page.UpdateHourSetupView(r);
    // Boxes 0 and 3 are the two intervals. Zero reads as a valid interval, unlike an empty box,
    // which is refused.
    page.setBoxText(0, QStringLiteral("0h"));
    page.setBoxText(3, QStringLiteral("0m"));
    ASSERT_TRUE(page.SaveHourSetup(r, nullptr));
    // The kind is worked out again from the stored values: with interval 0, start 600 shows as '2'
    // and start -1 as '1'.
    page.UpdateHourSetupView(r);
    EXPECT_EQ(page.rows[0].code, '2');
    EXPECT_EQ(page.rows[1].code, '1');
}

TEST_F(HoursSetupPageTest, AddToListAppendsEachTemplate)
{
    ReminderClass r = reminderWith({});
    page.UpdateHourSetupView(r);
    EXPECT_EQ(page.AddToList(0, r, nullptr), HoursSetupPage::AddResult::Added);
    // A second start-up condition would add nothing, so it is ignored, and this is not a refusal.
    EXPECT_EQ(page.AddToList(0, r, nullptr), HoursSetupPage::AddResult::Ignored);
    EXPECT_EQ(page.AddToList(1, r, nullptr), HoursSetupPage::AddResult::Added);
    EXPECT_EQ(page.AddToList(1, r, nullptr), HoursSetupPage::AddResult::Added) << "same time twice is kept";
    // "When the program starts" is ticked after a reset.
    EXPECT_EQ(page.AddToList(2, r, nullptr), HoursSetupPage::AddResult::Added);
    page.EveryStartCheck_Changed(0);
    // The two start boxes exclude each other: ticking index 0, the fixed start time, clears index
    // 1, the program start.
    EXPECT_EQ(page.startChecks, (std::array<bool, 2>{true, false}));
    EXPECT_EQ(page.AddToList(2, r, nullptr), HoursSetupPage::AddResult::Added);
    page.startChecks = {false, false};
    // With neither box ticked the condition begins at program start, as the last expected entry
    // shows with its start of -1.
    EXPECT_EQ(page.AddToList(2, r, nullptr), HoursSetupPage::AddResult::Added);
    const std::vector<HourSetupEntry> expected = {{-1, -1, 0, 0},    {-1, 1230, 0, 0},   {-1, 1230, 0, 0},
                                                  {-1, -1, 840, 90}, {-1, 600, 840, 90}, {-1, -1, 840, 90}};
    EXPECT_EQ(hourEntries(r), expected);
    // AddToList also refreshes the rows, so no call of UpdateHourSetupView is needed.
    ASSERT_EQ(page.rows.size(), 6u);
    EXPECT_EQ(page.rows[5].code, '4');
}

TEST_F(HoursSetupPageTest, AddToListRefusesATemplateBoxThatDoesNotRead)
{
    struct Row
    {
        int index;
        // Runs after Reset and damages one template box, so the other boxes hold readable defaults
        // and the refusal has a single cause.
        std::function<void(HoursSetupPage&)> spoil;
        QString shown;
    };
    const std::vector<Row> rows = {
        {1, [](HoursSetupPage& p) { p.Text5 = QStringLiteral("8 pm"); }, "8 pm"},
        {2, [](HoursSetupPage& p) { p.Text6 = QStringLiteral("often"); }, "often"},
        {2, [](HoursSetupPage& p) { p.Text7 = QStringLiteral("10;00"); }, "10;00"}, // unused, still checked
        {2, [](HoursSetupPage& p) { p.Text13 = QStringLiteral("25:00"); }, "25:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown.toStdString());
        page.Reset();
        row.spoil(page);
        ReminderClass r = reminderWith({{-1, 60, 0, 0}});
        const QByteArray before = editingtest::recordBytes(r);
        PageRefusal refusal;
        EXPECT_EQ(page.AddToList(row.index, r, &refusal), HoursSetupPage::AddResult::Refused);
        EXPECT_EQ(refusal.message, QStringLiteral("Invalid time: \r\n") + row.shown);
        // The bad text is in a template box and not in a page row, so the refusal names no frame,
        // where SaveHourSetup gives 7.
        EXPECT_EQ(refusal.frame, -1);
        EXPECT_EQ(editingtest::recordBytes(r), before);
    }
}

TEST_F(HoursSetupPageTest, RowTickWritesTheConditionAtOnce)
{
    ReminderClass r = reminderWith({{-1, -1, 0, 0}, {-1, 60, 0, 0}, {0, 600, 840, 90}});
    page.UpdateHourSetupView(r);
    page.HourRowCheck_Changed(r, 2, true);
    EXPECT_EQ(hourEntries(r)[2], (HourSetupEntry{-1, 600, 840, 90}));
    page.HourRowCheck_Changed(r, 2, false);
    EXPECT_EQ(hourEntries(r)[2], (HourSetupEntry{0, 600, 840, 90}));
    EXPECT_FALSE(page.rows[2].ticked);
    // A row past the list (the rows of another reminder) changes only its tick.
    r.HourSetupList_Size = 1;
    // HourSetupList_Size is the last index, not the count, so 1 leaves rows 0 and 1, and a write
    // to row 2 would fall outside the list.
    page.HourRowCheck_Changed(r, 2, true);
    EXPECT_EQ(r.HourSetupList_Size, 1);
    EXPECT_TRUE(page.rows[2].ticked);
}

// "x" on the first, a middle and the last row: the later setups keep their state for today, so
// none of them skips its time or fires twice.
TEST_F(HoursSetupPageTest, DeletingARowMovesTheEngineStateWithItsSetup)
{
    struct Row
    {
        int deleted;
        std::vector<HourSetupEntry> left;
    };
    // These are 09:00, 10:00 and 11:00, each a single time.
    const HourSetupEntry nine{-1, 540, 0, 0}, ten{-1, 600, 0, 0}, eleven{-1, 660, 0, 0};
    for (const Row& row : {Row{0, {ten, eleven}}, Row{1, {nine, eleven}}, Row{2, {nine, ten}}}) {
        SCOPED_TRACE(row.deleted);
        // Each case needs a new reminder, because the time checks below change its engine state.
        ReminderClass r = reminderWith({nine, ten, eleven});
        EXPECT_TRUE(r.Engine_CheckTime(at(9, 0)));  // 09:00 fired
        EXPECT_TRUE(r.Engine_CheckTime(at(10, 0))); // 10:00 fired
        page.UpdateHourSetupView(r);
        page.DeleteRow(r, row.deleted);
        EXPECT_EQ(hourEntries(r), row.left);
        EXPECT_EQ(page.rows.size(), 2u);
        EXPECT_FALSE(r.Engine_CheckTime(at(10, 1))) << "a setup that fired stays done";
        // If the state stayed at its old index, deleting row 0 would leave 11:00 at index 1 with
        // the fired state of 10:00, and it would be skipped.
        EXPECT_EQ(r.Engine_CheckTime(at(11, 0)), row.deleted != 2) << "11:00 fires once unless deleted";
        EXPECT_FALSE(r.Engine_CheckTime(at(11, 1)));
    }
}

TEST_F(HoursSetupPageTest, TwentyFiveRowsScrollAndCommit)
{
    std::vector<HourSetupEntry> entries;
    for (int i = 0; i < 25; ++i)
        entries.push_back({qint16(i % 2 ? -1 : 0), qint16(i * 30), 0, 0});
    ReminderClass r = reminderWith(entries);
    EXPECT_GT(r.hourSetupCapacity(), 21);
    page.UpdateHourSetupView(r);
    EXPECT_EQ(page.panelHeight(), 25 * 22);
    // Rows are 22 high and 161 is visible, so 25 rows give 550 - 161 = 389.
    EXPECT_EQ(page.scrollMaximum(), 25 * 22 - 161);
    // Each row here has exactly one box, so box 24 belongs to row 24; 23:59 is stored as 1439.
    page.setBoxText(24, QStringLiteral("23:59"));
    ASSERT_TRUE(page.SaveHourSetup(r, nullptr));
    entries[24].StartMinute = 1439;
    EXPECT_EQ(hourEntries(r), entries);

    struct Fit
    {
        int rows;
        int maximum;
    };
    // Seven rows take 154 and fit, so the maximum stays at 0 and never goes negative; eight take
    // 176 and leave 15 to scroll.
    for (const Fit& fit : {Fit{0, 0}, Fit{7, 0}, Fit{8, 15}}) {
        page.rows.assign(size_t(fit.rows), HourRow{});
        EXPECT_EQ(page.scrollMaximum(), fit.maximum) << fit.rows;
    }
}

} // namespace
