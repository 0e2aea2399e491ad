/*
 * Checks that a "remind me again" answer outlives a restart, by driving the real toolbar form
 * through two runs on a fake clock and a temporary data folder. A run goes start(),
 * placeReminder(), answerLine(), exitAndForget(); the last one clears the global tables, so the
 * next start() knows only what the unload wrote to disk. The tests then read "rareminders.dat"
 * byte by byte, or move the clock and fire the check timer by hand to see which toolbar lines are
 * queued. The clock is moved before a timer is fired, because the check compares against the
 * current day and minute.
 */
#include "AlertFixture.h"
#include "TempEnv.h"
#include "TestServices.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/Module1_Links.h"
#include "notes/NotesModule.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace MessageWinRoutines;
using RemindersModule::ReminderTable;

// Four bytes, lowest first, as numbers stand in the queue file: 42 gives 2A 00 00 00. The unsigned
// cast keeps the shifts well defined for negative values, so -1 gives FF FF FF FF.
QByteArray le32(qint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF);
    return b;
}

// Whole runs of the program on the fake clock: the toolbar's load, the alerts, its unload, and a
// new start that finds what the last one saved.
class RemindAgainRun : public ::testing::Test
{
protected:
    RemindAgainRun()
    {
        forgetEverything();
        // Read at every start, which reports a missing one.
        QFile::copy(QStringLiteral(TOLVANE_SOURCE_DIR "/resources/tooltips.txt"),
                    env.resources() + "/tooltips.txt");
    }
    ~RemindAgainRun() override
    {
        form.reset();
        forgetEverything();
    }

    // What a new process starts with.
    static void forgetEverything()
    {
        Settings::resetSettings();
        TimeRoutines::resetTimeRoutines();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        resetRemindAgain();
        resetTickerQueue();
    }

    void start()
    {
        form = std::make_unique<MainForm>();
        form->Form_Load();
        form->Check_Ra_Reminders_Timer.setEnabled(false); // fired by hand
    }
    void exitAndForget()
    {
        // The order matters: the unload writes the queue from the globals, so they may be cleared
        // only after it.
        form->Form_Unload();
        form.reset();
        forgetEverything();
    }

    QString user(const char* name) const
    {
        return platform::joinPath(env.programData() + "/User-1", QString::fromLatin1(name));
    }

    void placeReminder(int slot, qint32 id, const QString& text)
    {
        auto r = std::make_shared<ReminderClass>();
        r->rs_Enabled = -1;
        r->rs_REveryDay = -1;
        r->rs_ID = id;
        r->rs_ID2 = 7;
        r->rs_Text = text;
        r->rs_Reminder_Type = 0; // a toolbar line
        ReminderTable.at(size_t(slot)) = {-1, 0, r};
    }

    // Delivers the reminder, waits for its line and answers the right click on it with `caption`.
    void answerLine(int slot, const QString& caption)
    {
        ShowReminder(slot);
        // The line is not current at once, so the ticker timer gets up to five ticks of 100 ms; -1
        // means that no line is showing. Without the limit a line that never came would hang the
        // test.
        for (int i = 0; i < 5 && TickerCurrent == -1; ++i) {
            services.clock.advanceMs(100);
            form->S_Reminder_Timer.fire();
        }
        ASSERT_NE(TickerCurrent, -1);
        services.menus.chooser = [caption](const QList<platform::MenuItem>& items) {
            return testsupport::FakeMenus::idOf(items, caption);
        };
        alerttest::rightClickLine(*form);
        // The chooser is taken away again so that a later menu is not answered with this caption.
        services.menus.chooser = {};
    }

    // The id of the reminder of each toolbar line queued.
    static std::vector<qint32> lineIds()
    {
        std::vector<qint32> ids;
        for (const TickerEntry& e : TickerQueue) {
            if (e.InUse == -1)
                ids.push_back(e.rs_ID);
        }
        return ids;
    }

    testsupport::TempEnv env;
    testsupport::TestServices services;
    std::unique_ptr<MainForm> form;
};

TEST_F(RemindAgainRun, TenMinutesAt2355ComeBackAt0005AfterARestart)
{
    services.clock.set(2026, 3, 18, 23, 55);
    start();
    placeReminder(0, 42, "Take the pills");
    answerLine(0, "10 minutes");
    // Taken before the exit, which resets the time routines.
    const qint32 tomorrow = TimeRoutines::GetTodayDayNumber() + 1;
    exitAndForget();

    // 23:55 is minute 1435; ten more make 1445, which is past the 1440 minutes of a day, so the
    // entry is stored as minute 5 of the next day. After the tag come the last index (0 for one
    // entry), day, minute and the two ids.
    const QByteArray expected = "RA_Reminders" + le32(0) + le32(tomorrow) + le32(5) + le32(42) + le32(7);
    EXPECT_EQ(platform::readWholeFile(user("rareminders.dat")), expected);

    services.clock.set(2026, 3, 19, 0, 1);
    // No reminder is placed in this run: the one delivered below has to come from what the first
    // run saved.
    start();
    ASSERT_EQ(RemindAgainLastIndex, 0) << "the queue file carried the entry";
    services.clock.set(2026, 3, 19, 0, 4, 55);
    form->Check_Ra_Reminders_Timer.fire();
    EXPECT_TRUE(lineIds().empty());
    services.clock.set(2026, 3, 19, 0, 5, 0);
    form->Check_Ra_Reminders_Timer.fire();
    EXPECT_EQ(lineIds(), std::vector<qint32>{42});
    EXPECT_EQ(RemindAgainLastIndex, -1);

    exitAndForget();
    EXPECT_EQ(platform::readWholeFile(user("rareminders.dat")),
              QByteArray("RA_Reminders") + QByteArray::fromHex("FFFFFFFF"));
}

TEST_F(RemindAgainRun, EntryOfAnEarlierDayIsDroppedOnALaterStart)
{
    services.clock.set(2026, 3, 18, 20, 0);
    start();
    placeReminder(0, 42, "Take the pills");
    // Due at 22:00 on the 18th. The later start is at 22:00 on the 19th, so the minute matches and
    // only the day tells that the entry is too old to deliver.
    answerLine(0, "2 hours ");
    exitAndForget();

    services.clock.set(2026, 3, 19, 22, 0);
    start();
    ASSERT_EQ(RemindAgainLastIndex, 0);
    form->Check_Ra_Reminders_Timer.fire();
    EXPECT_TRUE(lineIds().empty());
    EXPECT_EQ(RemindAgainLastIndex, -1);
}

TEST_F(RemindAgainRun, DamagedQueueFileIsKeptAsideBeforeTheExitReplacesIt)
{
    // A last index of 5 promises six entries, but one whole entry and two stray bytes follow.
    const QByteArray damaged = "RA_Reminders" + le32(5) + le32(1) + le32(2) + le32(3) + le32(4) + "xy";
    ASSERT_TRUE(QDir().mkpath(env.programData() + "/User-1"));
    ASSERT_TRUE(platform::writeFileSafely(user("rareminders.dat"), damaged));
    start();
    // Said once, with where the file was kept.
    EXPECT_EQ(
        services.dialogs.prompts(),
        QStringList{"Error loading the reminders to remind again (rareminders.dat)\r\nThe file is damaged: "
                    "only those that could be read will come again.\r\nIts bytes were kept as " +
                    user("rareminders.dat.unreadable") + "."});
    EXPECT_EQ(RemindAgainLastIndex, 0) << "the whole entry that is there";
    exitAndForget();
    EXPECT_EQ(platform::readWholeFile(user("rareminders.dat.unreadable")), damaged);
    // Tag 12, last index 4 and one entry of 16 bytes: the exit wrote only the entry that could be
    // read.
    EXPECT_EQ(platform::readWholeFile(user("rareminders.dat"))->size(), 32);
}

} // namespace
