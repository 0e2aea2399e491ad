/*
 * Checks how the missed-reminders window decides what to list at start-up, how it words, orders,
 * sizes and places its rows, and what a double click on a row does. The tests share one pattern:
 * set the fake clock, put reminders into the global table, call LoadAndShow_MissedReminders(),
 * then read the loaded window and the rs_LastExecutedDate left on the reminders. That date decides
 * what counts as missed and is set to today once a reminder has been listed, so it is both input
 * and result. Window and reminder table outlive a single load, so a test that loads repeatedly
 * must unload the window and reset or re-mark the reminders in between.
 */
#include "AlertFixture.h"

#include "gui/CaptionSweep.h"
#include "shell/frmMissedReminders.h"

#include <QListWidget>
#include <QTest>

#include <functional>
#include <vector>

namespace {

using alerttest::AlertFixture;

// Wednesday 18 March 2026 on the fake clock; the toolbar at 0,0 at its design size.
class MissedRemindersTest : public AlertFixture
{
protected:
    // The clock has to be set before t is read, because the day offsets in the tests are relative
    // to it. The hook replaces real delivery with a record of the slot numbers, so a test can tell
    // which table entry a double click reached.
    MissedRemindersTest()
    {
        // Rows older than yesterday show a formatted date, so the expected texts such as
        // "14/03/2026" depend on this format.
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
        at(11, 0);
        t = TimeRoutines::GetTodayDayNumber();
        host.onShowReminder = [this](qint32 slot) { delivered.push_back(slot); };
    }
    // The window is not owned by the fixture, so it is unloaded here, before the members and the
    // base fixture it was used with are destroyed.
    ~MissedRemindersTest() override { frmMissedReminders::Unload(); }

    // Changes the time of day only. The date stays 18 March, so t remains valid after a call.
    void at(int hour, int minute) { ts.clock.set(2026, 3, 18, hour, minute, 0); }

    // A daily reminder once at 09:00, created a month ago, last delivered yesterday.
    ReminderClass& daily(int slot, qint32 id, const QString& text)
    {
        // The returned reference is the reminder in the table itself, so tests adjust it after the
        // call and later read the mark from it.
        ReminderClass& r = place(slot, id, text);
        // Times are minutes after midnight: 9 * 60 = 540 is 09:00. Start and end are equal and the
        // repeat is 0, which gives a single time. Tests replace this setup through SetHourSetup(0,
        // ...).
        r.AddNewHourSetup(-1, 9 * 60, 9 * 60, 0);
        r.rs_DayCreated = t - 30;
        // Delivered yesterday means no earlier day is outstanding, so by default only today's
        // 09:00 can be missed. Tests that want a "Yesterday" row move this back to t - 2.
        r.rs_LastExecutedDate = t - 1;
        return r;
    }

    // The texts on the loaded window's list, in its order.
    QStringList listed() const
    {
        // Without a loaded window the result is empty too, so an empty list alone does not prove
        // that a window exists.
        QStringList texts;
        if (frmMissedReminders* w = frmMissedReminders::instance())
            for (int i = 0; i < w->List1->count(); ++i)
                texts << w->List1->item(i)->text();
        return texts;
    }

    // For use once a test has loaded the window; listed() also copes with none.
    frmMissedReminders& window()
    {
        frmMissedReminders* w = frmMissedReminders::instance();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    // Today's day number. Other days are written as offsets from it, so t - 4 is Saturday 14
    // March.
    qint32 t = 0;
    std::vector<qint32> delivered;
};

// Which reminders one start-up lists, with the row's text and the mark left on the reminder.
TEST_F(MissedRemindersTest, ListsWhatWasMissedTodayOrOnThePreviousRunDay)
{
    struct Row
    {
        const char* name;
        int hour, minute;                           // start-up time
        std::function<void(ReminderClass&)> change; // applied to daily(…"Water")
        // Empty also means that the window must stay hidden.
        QStringList rows;
        bool marked; // rs_LastExecutedDate is today afterwards; otherwise unchanged
    };
    using R = ReminderClass&;
    // Each change starts from daily(): created t - 30, last delivered t - 1, due at 09:00. A start
    // at 11:00 therefore tests today's time, while one at 08:00 comes before it and leaves only
    // earlier days to be missed, unless the row adds an earlier time. The 09:04 start is still
    // inside the five minutes, which end at 09:05.
    const Row rows[] = {
        {"09:00 over at 11:00: a Today row", 11, 0, [](R) {}, {"Today: Water"}, true},
        {"09:00 within its five minutes: not missed yet", 9, 4, [](R) {}, {}, false},
        {"did not run yesterday, started at 08:00: a Yesterday row",
         8,
         0,
         [](R r) { r.rs_LastExecutedDate -= 1; },
         {"Yesterday: Water"},
         true},
        {"ran yesterday, started at 08:00: nothing", 8, 0, [](R) {}, {}, false},
        {"never delivered, started at 08:00",
         8,
         0,
         [](R r) { r.rs_LastExecutedDate = -1; },
         {"Yesterday: Water"},
         true},
        {"already delivered today", 11, 0, [](R r) { r.rs_LastExecutedDate += 1; }, {}, true},
        {"disabled", 11, 0, [](R r) { r.rs_Enabled = 0; }, {}, false},
        {"enabled flag other than -1", 11, 0, [](R r) { r.rs_Enabled = 1; }, {}, false},
        {"disabled for today: listed for yesterday only",
         8,
         0,
         [](R r) {
             // Gives t, today, from t - 1 + 1. It must come before the next line, which moves the
             // last delivery back to t - 2 so that yesterday is outstanding.
             r.rs_DisabledForToday = r.rs_LastExecutedDate + 1;
             r.rs_LastExecutedDate -= 1;
         },
         {"Yesterday: Water"},
         true},
        {"created today: no earlier day",
         8,
         0,
         [](R r) {
             // -1 stands for never delivered. Adding 30 to t - 30 makes the creation day today, so
             // yesterday lies before the reminder existed.
             r.rs_LastExecutedDate = -1;
             r.rs_DayCreated += 30;
         },
         {},
         false},
        {"created yesterday: yesterday counts",
         8,
         0,
         [](R r) {
             // Creation moves to t - 1. Compared with the row above, this fixes the boundary: the
             // creation day itself counts as a day that can be missed.
             r.rs_LastExecutedDate = -1;
             r.rs_DayCreated += 29;
         },
         {"Yesterday: Water"},
         true},
        {"start date in the future",
         11,
         0,
         [](R r) { r.rs_ActivationDay = r.rs_DayCreated + 31; },
         {},
         false},
        {"at start up once is never missed, today",
         11,
         0,
         [](R r) { r.SetHourSetup(0, -1, -1, 0, 0); },
         {},
         false},
        {"at start up once is never missed, on the previous day",
         8,
         0,
         [](R r) {
             // A start time of -1 means at start-up. The last delivery goes back to t - 7, so a
             // whole week is outstanding and still nothing may be listed.
             r.SetHourSetup(0, -1, -1, 0, 0);
             r.rs_LastExecutedDate -= 6;
         },
         {},
         false},
        {"from start up every 30 minutes until 10:00 is missed after 10:00",
         11,
         0,
         [](R r) { r.SetHourSetup(0, -1, -1, 10 * 60, 30); },
         {"Today: Water"},
         true},
        {"at start up once beside a missed time: listed",
         8,
         0,
         [](R r) {
             // The start-up setup replaces the 09:00 one and a second setup at 07:00 is added. At
             // 08:00 that one is over, so the reminder is listed for today although yesterday is
             // outstanding as well: one row, for the latest day.
             r.SetHourSetup(0, -1, -1, 0, 0);
             r.AddNewHourSetup(-1, 7 * 60, 7 * 60, 0);
             r.rs_LastExecutedDate -= 1;
         },
         {"Today: Water"},
         true},
        {"only a switched-off setup",
         8,
         0,
         [](R r) {
             // The second argument switches the setup off. With the last delivery at t - 4 there
             // are days that an active setup would have missed.
             r.SetHourSetup(0, 0, 9 * 60, 9 * 60, 0);
             r.rs_LastExecutedDate -= 3;
         },
         {},
         false},
        {"no setup at all",
         8,
         0,
         [](R r) {
             r.ClearAllHourSetup();
             r.rs_LastExecutedDate -= 3;
         },
         {},
         false},
        {"weekly on Saturdays, last delivered two weeks ago: the date",
         11,
         0,
         [](R r) {
             // The last delivery becomes t - 18, Saturday 28 February. Both 7 and 14 March were
             // missed since, and only the later one gets a row.
             r.rs_DateType_Used = 1;
             r.Set_Rs_Rdays({0, 0, 0, 0, 0, 1, 0, 0});
             r.rs_LastExecutedDate -= 17;
         },
         {"14/03/2026: Water"},
         true},
        {"every 3 days, grid three days back",
         8,
         0,
         [](R r) {
             // The grid starts at t - 3, 15 March, and the last delivery is t - 6. Today is a grid
             // day too, but 09:00 has not come at 08:00, so the previous grid day is listed. The
             // first run date is derived from the last delivery, so it has to be set before that
             // is lowered.
             r.rs_DateType_Used = 2;
             r.rs_ReDays = 3;
             r.rs_FirstRunDate = r.rs_LastExecutedDate - 2;
             r.rs_LastExecutedDate -= 5;
         },
         {"15/03/2026: Water"},
         true},
        {"every 3 days, grid starting today: no day before it",
         8,
         0,
         [](R r) {
             // The first run date becomes t, so stepping back three days from today would land
             // before the grid begins.
             r.rs_DateType_Used = 2;
             r.rs_ReDays = 3;
             r.rs_FirstRunDate = r.rs_LastExecutedDate + 1;
             r.rs_LastExecutedDate = -1;
         },
         {},
         false},
        {"every 3 days, grid starting tomorrow: no day before it",
         8,
         0,
         [](R r) {
             r.rs_DateType_Used = 2;
             r.rs_ReDays = 3;
             r.rs_FirstRunDate = r.rs_LastExecutedDate + 2;
             r.rs_LastExecutedDate = -1;
         },
         {},
         false},
        {"two lines joined",
         11,
         0,
         [](R r) { r.rs_Text = QStringLiteral("Water\r\nthe plants"); },
         {"Today: Water - the plants"},
         true},
        {"a lone line feed too",
         11,
         0,
         [](R r) { r.rs_Text = QStringLiteral("Water\nthe\rplants"); },
         {"Today: Water - the - plants"},
         true},
        {"markup stays text",
         11,
         0,
         [](R r) { r.rs_Text = QStringLiteral("<b>Water</b> &amp;"); },
         {"Today: <b>Water</b> &amp;"},
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The old window goes before the table is refilled, so that this row's result comes from a
        // fresh load and not from the row before.
        frmMissedReminders::Unload();
        RemindersModule::resetReminderTable();
        at(row.hour, row.minute);
        ReminderClass& r = daily(5, 1, QStringLiteral("Water"));
        row.change(r);
        // Taken after the change, because an unmarked reminder must keep the value this row gave
        // it, not the one from daily().
        const qint32 lastBefore = r.rs_LastExecutedDate;

        frmMissedReminders::LoadAndShow_MissedReminders();

        EXPECT_EQ(listed(), row.rows);
        EXPECT_EQ(window().isVisible(), !row.rows.isEmpty());
        EXPECT_EQ(r.rs_LastExecutedDate, row.marked ? t : lastBefore);
        if (!row.rows.isEmpty()) {
            ASSERT_EQ(window().MissedList.size(), 1u);
            EXPECT_EQ(window().MissedList[0].rs_ID, 1);
            // Both ids are kept with the row, since a double click uses the pair to find the
            // reminder again.
            EXPECT_EQ(window().MissedList[0].rs_ID2, 7);
        }
    }
}

// Free and pending slots hold reminders that nobody may list.
TEST_F(MissedRemindersTest, FreeAndPendingSlotsAreSkipped)
{
    daily(0, 1, QStringLiteral("free"));
    RemindersModule::ReminderTable[0].InUse = 0;
    daily(1, 2, QStringLiteral("pending"));
    // At 11:00 all three reminders have missed 09:00, so the slot flags are the only thing that
    // keeps the first two off the list.
    RemindersModule::ReminderTable[1].Pending = -1;
    daily(2, 3, QStringLiteral("listed"));

    frmMissedReminders::LoadAndShow_MissedReminders();

    EXPECT_EQ(listed(), QStringList{"Today: listed"});
    // A skipped slot must not be marked either, or its reminder would count as delivered without
    // anybody having seen it.
    EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_LastExecutedDate, t - 1);
    EXPECT_EQ(RemindersModule::ReminderTable[1].Reminder->rs_LastExecutedDate, t - 1);
}

// The marks keep a second start on the same day from listing the reminder again.
TEST_F(MissedRemindersTest, ASecondStartTheSameDayListsNothing)
{
    at(8, 0);
    daily(0, 1, QStringLiteral("Water")).rs_LastExecutedDate = t - 2;
    frmMissedReminders::LoadAndShow_MissedReminders();
    EXPECT_EQ(listed(), QStringList{"Yesterday: Water"});

    frmMissedReminders::Unload();
    // Still before 09:00, so today's time cannot be missed and only yesterday could produce a row.
    // The mark from the first start is what prevents it.
    at(8, 30);
    frmMissedReminders::LoadAndShow_MissedReminders();
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(window().isVisible());
}

// Latest day first; rows of the same day keep the table's order. Three rows: 4 x 16 + 20 inside.
TEST_F(MissedRemindersTest, RowsComeLatestFirstAndSizeTheWindow)
{
    daily(0, 1, QStringLiteral("week")).rs_LastExecutedDate = t - 20;
    ReminderClass& weekly = *RemindersModule::reminderForChange(0);
    weekly.rs_DateType_Used = 1;
    weekly.Set_Rs_Rdays({0, 0, 0, 0, 0, 1, 0, 0}); // Saturdays: 14 March
    daily(1, 2, QStringLiteral("yesterday A")).rs_LastExecutedDate = t - 2;
    // Moved to 07:00 so that at 08:00 it is already missed today, while the 09:00 reminders can
    // only be listed for an earlier day.
    daily(2, 3, QStringLiteral("today")).SetHourSetup(0, -1, 7 * 60, 7 * 60, 0);
    daily(3, 4, QStringLiteral("yesterday B")).rs_LastExecutedDate = t - 2;
    at(8, 0);

    frmMissedReminders::LoadAndShow_MissedReminders();

    EXPECT_EQ(listed(), (QStringList{"Today: today", "Yesterday: yesterday A", "Yesterday: yesterday B",
                                     "14/03/2026: week"}));
    // Four rows and one row's height extra: (4 + 1) * 16 + 20 = 100.
    EXPECT_EQ(window().height(), 5 * 16 + 20);

    RemindersModule::resetReminderTable();
    frmMissedReminders::Unload();
    for (int i = 0; i < 3; ++i)
        daily(i, i + 1, QStringLiteral("r%1").arg(i));
    at(11, 0);
    frmMissedReminders::LoadAndShow_MissedReminders();
    EXPECT_EQ(window().height(), 84);
}

TEST_F(MissedRemindersTest, HeightIsClampedBetweenTwoAndTenRows)
{
    struct Row
    {
        int reminders;
        int clientHeight;
    };
    // The height is (rows + 1) * 16 + 20 with the factor capped at 10. One reminder gives 2 * 16 +
    // 20 = 52 and nine reach the cap at 180; fifteen would need 276 but also get 180.
    for (const Row row : {Row{1, 52}, Row{9, 180}, Row{15, 180}}) {
        SCOPED_TRACE(row.reminders);
        frmMissedReminders::Unload();
        RemindersModule::resetReminderTable();
        for (int i = 0; i < row.reminders; ++i)
            daily(i, i + 1, QStringLiteral("r%1").arg(i));
        frmMissedReminders::LoadAndShow_MissedReminders();
        EXPECT_EQ(window().height(), row.clientHeight);
        // The cap limits the height only; rows beyond it stay on the list.
        EXPECT_EQ(window().List1->count(), row.reminders);
        // The list stays inside the window with the label under it.
        EXPECT_EQ(window().List1->geometry().topLeft(), QPoint(4, 4));
        // The list starts at x = 4, so a width 6 less than the window's leaves 2 pixels on the
        // right.
        EXPECT_EQ(window().List1->width(), window().width() - 6);
        // QRect::bottom() is the last row of pixels inside the rectangle, so 1 is added to get the
        // edge below it.
        EXPECT_EQ(window().Label1->geometry().bottom() + 1, window().height() - 2);
        EXPECT_EQ(window().List1->geometry().bottom() + 1, window().Label1->y());
    }
}

// Below the toolbar, or above it when there is no room below; as wide as the widest row plus
// 40, at least 180 + 40, clipped at the screen's right edge.
TEST_F(MissedRemindersTest, PlacedNextToTheToolbar)
{
    const QString longText(60, QLatin1Char('W'));
    struct Row
    {
        const char* name;
        QPoint toolbarAt;
        QString text;
        bool above;
        bool clipped;
    };
    const Row rows[] = {
        {"below, narrow text", {100, 50}, "Water", false, false},
        {"below, wide text", {100, 50}, longText, false, false},
        {"at the bottom: above, 15 pixels away", {100, 768 - 20}, "Water", true, false},
        {"near the right edge: clipped", {900, 50}, longText, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        frmMissedReminders::Unload();
        RemindersModule::resetReminderTable();
        // The toolbar is moved before the load because the window takes its place from it then.
        form->move(row.toolbarAt);
        daily(0, 1, row.text);

        frmMissedReminders::LoadAndShow_MissedReminders();

        frmMissedReminders& w = window();
        const QRect frame = w.frameGeometry();
        const QRect toolbar = form->frameGeometry();
        EXPECT_EQ(frame.left(), toolbar.left());
        if (row.above)
            EXPECT_EQ(frame.bottom() + 1 + 15, toolbar.top());
        else
            EXPECT_EQ(frame.top(), toolbar.bottom() + 1 + 15);
        // The width is measured on the whole row, including the "Today: " prefix, and in the
        // window's own font.
        const int textWidth = w.fontMetrics().horizontalAdvance(QStringLiteral("Today: ") + row.text);
        // Clipping wins over the minimum width: with the left edge at 900 only 1024 - 900 = 124
        // pixels remain, less than 180 + 40 = 220.
        if (row.clipped)
            EXPECT_EQ(frame.right() + 1, 1024);
        else
            EXPECT_EQ(frame.width(), std::max(textWidth, 180) + 40);
    }
}

// The double click delivers the selected row's reminder, found again by its id pair.
TEST_F(MissedRemindersTest, DoubleClickDeliversTheRowsReminder)
{
    daily(0, 1, QStringLiteral("first"));
    daily(1, 2, QStringLiteral("second"));
    daily(2, 3, QStringLiteral("third"));
    frmMissedReminders::LoadAndShow_MissedReminders();
    frmMissedReminders& w = window();
    ASSERT_EQ(w.List1->count(), 3);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(RemindersModule::ReminderTable[size_t(slot)].Reminder->rs_LastExecutedDate, t);

    // Nothing selected: nothing.
    w.List1_DblClick();
    EXPECT_TRUE(delivered.empty());

    // The first reminder deleted: the others move up a slot, and the double click follows them.
    RemindersModule::DeleteReminderSlot(0);
    // The single click selects the row first, since delivery works on the selected row.
    // visualItemRect() is in viewport coordinates, so the events go to the viewport and not to the
    // list.
    auto doubleClickRow = [&](int row) {
        const QRect r = w.List1->visualItemRect(w.List1->item(row));
        QTest::mouseClick(w.List1->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(w.List1->viewport(), Qt::LeftButton, {}, r.center());
    };
    // Row 2 is "third", which moved from slot 2 to slot 1, so slot 1 is expected. Row 0 is the
    // deleted "first"; a remembered slot number would wrongly deliver "second", which now sits in
    // slot 0.
    doubleClickRow(2);
    EXPECT_EQ(delivered, std::vector<qint32>{1});
    doubleClickRow(0); // its reminder is gone
    EXPECT_EQ(delivered, std::vector<qint32>{1});

    // Delivering a reminder neither removes its row nor closes the window.
    EXPECT_EQ(w.List1->count(), 3);
    EXPECT_TRUE(w.isVisible());
}

// Without the recording host the double click runs the real delivery: a toolbar line for mode 0.
TEST_F(MissedRemindersTest, DoubleClickShowsTheReminderAsIfDue)
{
    host.onShowReminder = {};
    daily(4, 1, QStringLiteral("Water"));
    frmMissedReminders::LoadAndShow_MissedReminders();
    EXPECT_EQ(linesInUse(), 0);

    // List1_DblClick() does nothing without a selected row, so one is chosen before the direct
    // call.
    window().List1->setCurrentRow(0);
    window().List1_DblClick();

    EXPECT_EQ(linesInUse(), 1);
    EXPECT_TRUE(form->S_Reminder_Timer.isEnabled());
}

TEST_F(MissedRemindersTest, WindowTextsAndLook)
{
    daily(0, 1, QStringLiteral("Water"));
    frmMissedReminders::LoadAndShow_MissedReminders();
    frmMissedReminders& w = window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Missed Reminders"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Double click to view"));
    EXPECT_EQ(w.Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(w.GetWidthLabel->textFormat(), Qt::PlainText);
    EXPECT_FALSE(w.GetWidthLabel->isVisible());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(0xF0, 0xF0, 0xF0));

    // The close box ends the window; the toolbar runs on.
    w.close();
    // Deferred deletes wait for an event loop, so they are sent by hand here to let the window
    // finish going away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmMissedReminders::instance(), nullptr);
}

TEST_F(MissedRemindersTest, ItsCaptionFitsAndNothingOverlaps)
{
    daily(0, 1, QStringLiteral("Water"));
    daily(1, 2, QStringLiteral("Call back"));
    frmMissedReminders::LoadAndShow_MissedReminders();
    EXPECT_GT(testsupport::sweepCaptions(&window()), 0);
}

// An empty list leaves the window loaded and hidden, and a shrunk window keeps its layout.
TEST_F(MissedRemindersTest, EmptyListShowsNothingAndSmallSizesKeepTheLayout)
{
    // Delivered today already, so nothing is missed although 09:00 is over at 11:00.
    daily(0, 1, QStringLiteral("Water")).rs_LastExecutedDate = t;
    frmMissedReminders::LoadAndShow_MissedReminders();
    ASSERT_NE(frmMissedReminders::instance(), nullptr);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(window().MissedList.empty());

    frmMissedReminders& w = window();
    w.show();
    w.resize(300, 200);
    // At 300 wide the list measures 300 - 6 = 294. A width of 40 would leave it 34, and the window
    // keeps the last layout instead of following.
    const QRect list = w.List1->geometry();
    w.resize(40, 200);
    EXPECT_EQ(w.List1->geometry(), list);
}

// The toolbar going away takes the list along.
TEST_F(MissedRemindersTest, EndsWithTheToolbar)
{
    daily(0, 1, QStringLiteral("Water"));
    frmMissedReminders::LoadAndShow_MissedReminders();
    ASSERT_NE(frmMissedReminders::instance(), nullptr);
    // The routines let go of the toolbar before it is destroyed, so they do not hold a pointer to
    // a deleted form.
    MessageWinRoutines::setToolbar(nullptr);
    form.reset();
    EXPECT_EQ(frmMissedReminders::instance(), nullptr);
}

} // namespace
