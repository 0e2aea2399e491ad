/*
 * Tests the options menu of a reminder, opened over the toolbar line or from a reminder window,
 * and what its choices do to the reminder, the line and the remind-again queue. A typical test
 * places a reminder, delivers it, steps until its line shows, scripts the menu answer with
 * choose() and right-clicks. The clock is fake and the timers are fired by hand, so time moves
 * when a test says so. The reminder table, the ticker queue and the remind-again queue are shared
 * by the whole program, so looping tests reset what they use at the start of a round.
 */
#include "AlertFixture.h"

#include "editing/gui/EditorControls.h"
#include "editing/gui/frmReminderEdit.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/frmContainer.h"

#include <QApplication>
#include <QMouseEvent>

#include <vector>

namespace {

using alerttest::AlertFixture;
using namespace MessageWinRoutines;
using platform::MenuItem;
using testsupport::FakeMenus;

// Reads one level of the menu; the captions of a submenu need a second call on its children.
QStringList texts(const QList<MenuItem>& items)
{
    QStringList out;
    for (const MenuItem& item : items)
        out.append(item.text);
    return out;
}

// The toolbar and its line on the fake clock, with the remind-again choices read at start-up
// (the eight defaults) and the options menu answering from the FakeMenus script.
class OptionsMenuTest : public AlertFixture
{
protected:
    OptionsMenuTest()
    {
        // The choices are loaded after the reset, and tests that reset again repeat both calls in
        // this order.
        resetRemindAgain();
        LoadRemindAgainOptions();
        form->Check_Ra_Reminders_Timer.setEnabled(false); // fired by hand
    }
    // The queue outlives the fixture, so entries left here would reach the next test.
    ~OptionsMenuTest() override { resetRemindAgain(); }

    frmContainer& menu() { return frmContainer::instance(); }

    void setTime(int hour, int minute) { ts.clock.setTime(hour, minute); }
    // Depends on the clock, so call it after the time has been set.
    qint32 today() const { return TimeRoutines::GetTodayDayNumber(); }

    // Delivers slot `slot` through the real delivery and steps until its line is on the label.
    void deliverAsLine(int slot)
    {
        ShowReminder(slot);
        // A line needs some steps to reach the label. The limit of five keeps a failed delivery
        // from looping for ever, and the assertion below then reports it.
        for (int i = 0; i < 5 && TickerCurrent == -1; ++i)
            step();
        ASSERT_NE(TickerCurrent, -1);
    }

    void rightClickLine() { alerttest::rightClickLine(*form, &ts.pointer); }

    // Answers the next popup with the item of this caption.
    void choose(const QString& caption)
    {
        // The caption is copied because the answer is given later, when the menu opens. The script
        // stays in force until replaced, so tests clear it. A caption that is not in the menu,
        // such as "(none)", plays the part of a dismissed menu.
        ts.menus.chooser = [caption](const QList<MenuItem>& items) {
            return FakeMenus::idOf(items, caption);
        };
    }

    // True once the next step has dropped the line at `place`.
    bool lineEnds(int place)
    {
        // Asking moves the ticker on by one step, so this is not a plain query.
        step();
        return entry(place).InUse == 0;
    }

    std::vector<RemindAgainEntry> queued() const
    {
        // RemindAgainLastIndex is the index of the last entry and -1 for an empty queue, so adding
        // 1 gives the count and an empty queue gives an empty vector.
        return std::vector<RemindAgainEntry>(RemindAgainQueue.begin(),
                                             RemindAgainQueue.begin() + (RemindAgainLastIndex + 1));
    }

    // Fires the 5000 ms remind-again timer, as the toolbar does.
    void checkRemindAgain() { form->Check_Ra_Reminders_Timer.fire(); }
};

TEST_F(OptionsMenuTest, MenuTexts)
{
    const QList<MenuItem> line = menu().mnuOptionsTop(true);
    EXPECT_EQ(texts(line), QStringList({"Ok, I got it", "-", "Remind me again in", "-", "Disable for today",
                                        "-", "Disable"}));
    // "1 hour " and "2 hours " really end in a blank. choose() needs the captions spelled that
    // way.
    EXPECT_EQ(texts(line[2].children),
              QStringList({"5 minutes", "10 minutes", "15 minutes", "30 minutes", "45 minutes", "1 hour ",
                           "1 hour and 30 minutes", "2 hours "}));
    const QList<MenuItem> window = menu().mnuOptionsTop(false);
    EXPECT_EQ(texts(window), QStringList({"Remind me again in", "-", "Disable for today", "-", "Disable"}));
    EXPECT_EQ(window[0].children.size(), 8);
}

TEST_F(OptionsMenuTest, RemindAgainDueTimes)
{
    // The due time is the minute of the day plus the choice, split into days of 1440 minutes.
    // 23:50 is minute 1430; 15 more make 1445, so one day and minute 5. Reaching 1440 exactly has
    // to give minute 0 of the next day. From 23:00 a choice of 3000 makes 4380, which is three
    // days and 60 minutes.
    const struct
    {
        const char* name;
        int hour, minute;
        qint32 choice;
        qint32 days, dueMinute;
    } rows[] = {
        {"within today", 10, 0, 60, 0, 660},
        {"just before midnight", 23, 59, 0, 0, 1439},
        {"past midnight", 23, 50, 15, 1, 5},
        {"exactly midnight", 22, 0, 120, 1, 0},
        {"past the end of tomorrow carries whole days", 23, 0, 3000, 3, 60},
        {"a year ahead", 0, 0, 366 * 1440 + 1, 366, 1},
        {"the largest choice", 23, 59, kMaxRemindAgainMinutes, (1439 + kMaxRemindAgainMinutes) / 1440,
         (1439 + kMaxRemindAgainMinutes) % 1440},
    };
    for (const auto& row : rows) {
        setTime(row.hour, row.minute);
        qint32 day = 0;
        qint32 minute = 0;
        frmContainer::remindAgainDueTime(row.choice, day, minute);
        EXPECT_EQ(day, today() + row.days) << row.name;
        EXPECT_EQ(minute, row.dueMinute) << row.name;
    }
}

// Every choice over the toolbar line, with the reminder there and deleted while the line ran.
TEST_F(OptionsMenuTest, ChoicesOverTheToolbarLine)
{
    const struct
    {
        const char* name;
        const char* caption;
        bool deleted;
        // -1 stands for on and 0 for off.
        qint16 enabled;        // rs_Enabled afterwards
        bool disabledForToday; // rs_DisabledForToday is today afterwards
        bool queuedAgain;      // an entry for 10 minutes later
        bool lineEnds;
    } rows[] = {
        {"ok", "Ok, I got it", false, -1, false, false, true},
        {"remind again", "10 minutes", false, -1, false, true, true},
        {"disable for today", "Disable for today", false, -1, true, false, true},
        {"disable", "Disable", false, 0, false, false, true},
        {"dismissed", "(none)", false, -1, false, false, false},
        {"ok, deleted", "Ok, I got it", true, -1, false, false, true},
        {"remind again, deleted", "10 minutes", true, -1, false, false, false},
        {"disable for today, deleted", "Disable for today", true, -1, false, false, false},
        {"disable, deleted", "Disable", true, -1, false, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetTickerQueue();
        resetRemindAgain();
        LoadRemindAgainOptions();
        ts.dialogs.clear();
        RemindersModule::resetReminderTable();
        setTime(10, 0);
        ReminderClass& r = place(3, 42, "Water the plants");
        // Holds on to the reminder, because r is still read below after rows that delete its slot.
        auto keep = RemindersModule::ReminderTable[3].Reminder;
        deliverAsLine(3);
        // Noted now, because the current line can change once the choice has been handled.
        const qint32 line = TickerCurrent;
        if (row.deleted)
            RemindersModule::DeleteReminderSlot(3);

        choose(QString::fromLatin1(row.caption));
        // The list of shown menus grows from row to row, so the test counts from here.
        int shownBefore = static_cast<int>(ts.menus.shown.size());
        // Runs while the menu is open, the one moment when the pause can be seen; afterwards it
        // has to be 0 again.
        ts.menus.onShow = [&] { EXPECT_EQ(TickerPaused, -1) << "the line stands still meanwhile"; };
        const QPoint pointer = form->Label1->mapToGlobal(QPoint(2, 2));
        rightClickLine();
        ts.menus.onShow = {};
        ASSERT_EQ(ts.menus.shown.size(), shownBefore + 1);
        EXPECT_EQ(ts.menus.shown.last().at, pointer) << "at the pointer";
        EXPECT_EQ(TickerPaused, 0);

        EXPECT_EQ(r.rs_Enabled, row.enabled);
        EXPECT_EQ(r.rs_DisabledForToday == today(), row.disabledForToday);
        if (row.queuedAgain) {
            // 10:00 is minute 600, so ten minutes later is 610. 42 is the number given to place().
            EXPECT_EQ(queued(), (std::vector<RemindAgainEntry>{{today(), 610, 42, 7}}));
        } else {
            EXPECT_EQ(RemindAgainLastIndex, -1);
        }
        const bool boxExpected = row.deleted && QString::fromLatin1(row.caption) != "Ok, I got it";
        EXPECT_EQ(ts.dialogs.prompts(),
                  boxExpected ? QStringList{"Can't find selected reminder"} : QStringList{});
        if (boxExpected) {
            EXPECT_EQ(ts.dialogs.calls().first().style, platform::vbExclamation);
        }
        EXPECT_EQ(lineEnds(line), row.lineEnds);
        ts.menus.chooser = {};
    }
}

// The reminder editor open meanwhile: the answer shows on its card, selected or not, and no
// commit of the editor undoes it.
TEST_F(OptionsMenuTest, AnAnswerShowsInTheOpenReminderEditor)
{
    for (const bool selected : {true, false}) {
        for (const char* caption : {"Disable", "Disable for today"}) {
            SCOPED_TRACE(std::string(caption) + (selected ? ", selected" : ""));
            resetTickerQueue();
            RemindersModule::resetReminderTable();
            setTime(10, 0);
            // A second reminder gives the editor another row to select, needed for the unselected
            // case and for moving the selection later.
            place(0, 41, "Feed the cat");
            place(3, 42, "Water the plants");
            frmReminderEdit editor(nullptr);
            editor.show();
            const qint32 row = editor.State.rowOfSlot(3);
            const qint32 other = editor.State.rowOfSlot(0);
            ASSERT_NE(row, -1);
            editor.SelectReminderRow(selected ? row : other);
            // Makes sure that the image shows beforehand, or its absence later would prove
            // nothing.
            ASSERT_TRUE(editor.card(row).p1ChkImage->isVisible());
            deliverAsLine(3);
            choose(QString::fromLatin1(caption));
            rightClickLine();
            ts.menus.chooser = {};
            // The editor picks up changes to the table on this timer, so the card is out of date
            // until it fires.
            editor.TableWatchTimer.fire();
            EXPECT_FALSE(editor.card(row).p1ChkImage->isVisible());
            EXPECT_EQ(editor.card(row).Label38->isVisible(),
                      QLatin1String(caption) != QLatin1String("Disable"));

            // Moving the selection away and back and then committing gives the editor its chances
            // to write old contents over the answer. The checks below show that it did not.
            editor.SelectReminderRow(selected ? other : row);
            editor.SelectReminderRow(selected ? row : other);
            frmReminderEdit::CommitOnExit();
            editor.close();
            const ReminderClass& r = *RemindersModule::ReminderTable[3].Reminder;
            if (QLatin1String(caption) == QLatin1String("Disable")) {
                EXPECT_EQ(r.rs_Enabled, 0);
            } else {
                EXPECT_EQ(r.rs_Enabled, -1);
                EXPECT_EQ(r.rs_DisabledForToday, today());
            }
        }
    }
}

// A window's "Options": no "Ok, I got it"; every choice moves the window on, unless the
// reminder went away while the menu was open.
TEST_F(OptionsMenuTest, ChoicesOfAWindow)
{
    const struct
    {
        const char* name;
        const char* caption;
        // The deletion happens inside onShow, after the menu was built for an existing reminder
        // and before the answer arrives.
        bool deletedMeanwhile;
        qint16 enabled;
        bool disabledForToday;
        bool queuedAgain;
        // How often the window's callback ran: once for a choice that was carried out, not at all
        // for a dismissed menu or a deleted reminder.
        int advanced;
    } rows[] = {
        {"remind again", "2 hours ", false, -1, false, true, 1},
        {"disable for today", "Disable for today", false, -1, true, false, 1},
        {"disable", "Disable", false, 0, false, false, 1},
        {"dismissed", "(none)", false, -1, false, false, 0},
        {"remind again, deleted meanwhile", "2 hours ", true, -1, false, false, 0},
        {"disable, deleted meanwhile", "Disable", true, -1, false, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        resetRemindAgain();
        LoadRemindAgainOptions();
        ts.dialogs.clear();
        RemindersModule::resetReminderTable();
        setTime(22, 30);
        place(1, 5, "Other");
        ReminderClass& r = place(4, 42, "Call the garage");
        auto keep = RemindersModule::ReminderTable[4].Reminder;
        int advanced = 0;

        choose(QString::fromLatin1(row.caption));
        ts.menus.onShow = [&] {
            if (row.deletedMeanwhile)
                RemindersModule::DeleteReminderSlot(4);
            else
                RemindersModule::DeleteReminderSlot(1); // moves the window's reminder down
        };
        // Slot 4 is right when the menu opens, but deleting slot 1 meanwhile moves the reminder.
        // The choice must still find it by its number, 42, and not change whatever is in slot 4 by
        // then.
        menu().showWindowOptions({42, 7, [&] { ++advanced; }}, 4, QPoint(300, 200));
        ts.menus.onShow = {};
        ASSERT_FALSE(ts.menus.shown.isEmpty());
        EXPECT_EQ(texts(ts.menus.shown.last().items).first(), "Remind me again in");
        EXPECT_EQ(ts.menus.shown.last().at, QPoint(300, 200));

        EXPECT_EQ(r.rs_Enabled, row.enabled);
        EXPECT_EQ(r.rs_DisabledForToday == today(), row.disabledForToday);
        if (row.queuedAgain) {
            // 22:30 is minute 1350; 120 more make 1470, which is minute 30 of the next day.
            EXPECT_EQ(queued(), (std::vector<RemindAgainEntry>{{today() + 1, 30, 42, 7}}));
        } else {
            EXPECT_EQ(RemindAgainLastIndex, -1);
        }
        EXPECT_EQ(advanced, row.advanced);
        EXPECT_EQ(ts.dialogs.prompts(),
                  row.deletedMeanwhile ? QStringList{"Can't find selected reminder"} : QStringList{});
        ts.menus.chooser = {};
    }
}

// "Remind me again in" 10 minutes at 23:55 comes back at 00:05 the next day, also when the
// program was closed and started again in between.
TEST_F(OptionsMenuTest, RemindAgainAcrossMidnightAndARestart)
{
    const QString queueFile = env.root() + "/rareminders.dat";
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "with a restart" : "running on");
        resetTickerQueue();
        resetRemindAgain();
        LoadRemindAgainOptions();
        RemindersModule::resetReminderTable();
        ts.clock.set(2026, 3, 18, 23, 55);
        place(2, 42, "Take the pills");
        deliverAsLine(2);
        choose("10 minutes");
        rightClickLine();
        ts.menus.chooser = {};
        // The ticker queue was emptied for this round, so the line sits in place 0.
        ASSERT_TRUE(lineEnds(0));
        const qint32 tomorrow = today() + 1;
        // 23:55 is minute 1435, and 1445 carries over to minute 5 of tomorrow.
        ASSERT_EQ(queued(), (std::vector<RemindAgainEntry>{{tomorrow, 5, 42, 7}}));

        if (restart) {
            // Saved before the reset, which empties the queue. The choices and the queue are then
            // loaded with the clock already past midnight, as in a new start at 00:01.
            ASSERT_TRUE(SaveRemindAgainQueue(queueFile));
            resetRemindAgain();
            resetTickerQueue();
            ts.clock.set(2026, 3, 19, 0, 1);
            LoadRemindAgainOptions();
            ASSERT_TRUE(LoadRemindAgainQueue(queueFile));
        }

        // Five seconds early, to show that an entry is not delivered within the minute before it
        // is due.
        ts.clock.set(2026, 3, 19, 0, 4, 55);
        checkRemindAgain();
        EXPECT_EQ(linesInUse(), 0) << "not before 00:05";
        ts.clock.set(2026, 3, 19, 0, 5, 0);
        checkRemindAgain();
        EXPECT_EQ(linesInUse(), 1);
        // The entry leaves the queue on delivery, so the second check has nothing left to deliver.
        EXPECT_EQ(RemindAgainLastIndex, -1);
        checkRemindAgain();
        EXPECT_EQ(linesInUse(), 1) << "delivered once";
        resetTickerQueue();
    }
}

TEST_F(OptionsMenuTest, EntryOfADeletedReminderIsDropped)
{
    setTime(9, 0);
    place(2, 42, "Gone soon");
    deliverAsLine(2);
    choose("5 minutes");
    rightClickLine();
    ASSERT_EQ(RemindAgainLastIndex, 0);
    // The deletion does not touch the queue here; the entry is dropped when it comes due and its
    // reminder is not found.
    RemindersModule::DeleteReminderSlot(2);
    setTime(9, 5);
    checkRemindAgain();
    EXPECT_EQ(RemindAgainLastIndex, -1);
    // Two steps give a line delivered by mistake the time to show up.
    step();
    step();
    EXPECT_EQ(linesInUse(), 0);
}

// "Disable for today" keeps the reminder quiet for the rest of the day; tomorrow it runs again.
// "Disable" keeps it quiet for good.
TEST_F(OptionsMenuTest, DisableForTodayAndDisable)
{
    for (const char* caption : {"Disable for today", "Disable"}) {
        SCOPED_TRACE(caption);
        resetTickerQueue();
        RemindersModule::resetReminderTable();
        ts.clock.set(2026, 3, 18, 10, 0);
        ReminderClass& r = place(0, 42, "Stretch");
        r.AddNewHourSetup(-1, 10 * 60, 20 * 60, 60); // every hour from 10:00 to 20:00
        std::vector<QDateTime> deliveries;
        // Records the time of each delivery instead of showing it, which is why the line is added
        // by hand further down.
        host.onShowReminder = [&](qint32) { deliveries.push_back(ts.clock.now()); };
        form->R_CheckDate_Timer.fire();
        ASSERT_EQ(deliveries.size(), 1u);
        AddTickerReminder(0); // what the delivery does with a toolbar line
        for (int i = 0; i < 5 && TickerCurrent == -1; ++i)
            step();
        choose(caption);
        rightClickLine();
        ts.menus.chooser = {};

        // One check a minute through the rest of today and all of tomorrow.
        QDateTime at(QDate(2026, 3, 18), QTime(10, 0));
        const QDateTime until(QDate(2026, 3, 19), QTime(23, 59));
        while (at <= until) {
            // The minute is added before the check, so 10:00 is not checked twice. The last check
            // falls on midnight after 19 March, outside the reminder's hours.
            at = at.addSecs(60);
            ts.clock.set(at);
            form->R_CheckDate_Timer.fire();
        }
        // The callback refers to this round's deliveries, so it has to go before they do.
        host.onShowReminder = {};
        std::vector<QDateTime> expected{QDateTime(QDate(2026, 3, 18), QTime(10, 0))};
        // "Disable for today" silences the rest of the 18th and gives eleven deliveries on the
        // 19th, from 10:00 to 20:00 inclusive. "Disable" leaves just the first one.
        if (QString::fromLatin1(caption) == "Disable for today") {
            for (int hour = 10; hour <= 20; ++hour)
                expected.push_back(QDateTime(QDate(2026, 3, 19), QTime(hour, 0)));
        }
        EXPECT_EQ(deliveries, expected);
    }
}

} // namespace
