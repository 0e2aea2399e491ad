// The example reminders that a new user starts with ("examplereminders.dat" beside the program).
// The file is made by our own writer from the list below. After changing the list, write it anew:
//   TOLVANE_WRITE_EXAMPLES=1 build/tests/test_shell --gtest_filter='ExampleReminders.*'
#include "engine/ReminderClass.h"
#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/SafeFile.h"

#include <QBuffer>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using RemindersModule::ReminderTable;

// The path is fixed at compile time from the source directory, so the tests read and rewrite the
// file in the source tree, whatever the working directory is.
const QString kCommitted = QStringLiteral(TOLVANE_SOURCE_DIR "/resources/examplereminders.dat");

// Every example starts switched off: an enabled example would be listed as missed at the first
// start (its earlier run days were never delivered). The user switches on what is useful.
std::shared_ptr<ReminderClass> example(qint32 id, const QString& title, const QString& text, quint8 display,
                                       quint8 rule)
{
    auto r = std::make_shared<ReminderClass>();
    r->rs_Enabled = 0;
    r->rs_ID = id;
    // The second id is derived from the first, so example 3 gets 1003.
    r->rs_ID2 = 1000 + id;
    r->rs_Title = title;
    r->rs_Text = text;
    r->rs_Reminder_Type = display;
    r->rs_DateType_Used = rule;
    // A fixed date, not today's: the file is compared byte for byte, and a moving date would make
    // it differ on another day. The caller must have set up the month table before this runs.
    r->rs_DayCreated = TimeRoutines::DayNumberFromDate(1, 1, 2026);
    return r;
}

// Builds new objects on each call, so the load test can compare against a list that shares nothing
// with the loaded table. The order matters: item i goes into slot i and is compared with slot i
// after loading. Together the examples must use rules 0 to 4 and displays 0 to 2; dropping example
// 5 or 6, the only ones with rules 2 and 4, fails the load test.
std::vector<std::shared_ptr<ReminderClass>> makeExamples()
{
    // The day numbers below need the month table.
    TimeRoutines::InitTimeRoutines();
    std::vector<std::shared_ptr<ReminderClass>> list;

    auto daily =
        example(1, "Take a break", "Stand up, stretch and look out of the window for a minute.", 0, 0);
    daily->rs_REveryDay = -1;
    // Times are minutes after midnight: 540 to 1020 in steps of 60.
    daily->AddNewHourSetup(-1, 9 * 60, 17 * 60, 60); // every hour from 09:00 to 17:00
    daily->rs_Category = "Misc";
    list.push_back(daily);

    auto startup = example(2, "Plan the day", "What are the three things to get done today?", 1, 0);
    startup->rs_REveryDay = -1;
    startup->AddNewHourSetup(-1, -1, 0, 0); // once, when the program starts
    startup->rs_Category = "Work";
    startup->rs_Icon = "Write";
    list.push_back(startup);

    auto weekly = example(3, "Team meeting",
                          "Weekly team meeting in room 2 at 10:00.\r\nBring the status report.", 1, 1);
    // The day flags start with Monday at index 0, which puts Thursday at index 3 and Saturday at
    // index 5.
    weekly->Set_Rs_Rdays({1, 0, 0, 0, 0, 0, 0, 0}); // Mondays
    weekly->rs_ReWeeks = 0;                         // every week
    // 585 minutes is 09:45, a quarter of an hour before the meeting named in the text.
    weekly->AddNewHourSetup(-1, 9 * 60 + 45, 0, 0);
    weekly->rs_PlaySound = -1; // the system beep
    weekly->rs_Category = "Work";
    weekly->rs_Icon = "Write";
    weekly->SetFuncion(0, -1, 1, "https://www.example.com/agenda", "Open the agenda", 0);
    list.push_back(weekly);

    auto fortnight =
        example(4, "Put out the recycling", "The recycling is collected tomorrow morning.", 0, 1);
    fortnight->Set_Rs_Rdays({0, 0, 0, 1, 0, 0, 0, 0}); // Thursdays
    fortnight->rs_ReWeeks = 2;                         // every second week
    // The text says "tomorrow", so this has to run on the evening before the collection.
    fortnight->AddNewHourSetup(-1, 19 * 60, 0, 0);
    fortnight->rs_Category = "Family";
    fortnight->rs_Icon = "Home";
    list.push_back(fortnight);

    auto everyN = example(5, "Water the plants", "The plants in the living room need water.", 1, 2);
    everyN->rs_ReDays = 3; // every third day, counted from the first day it runs
    everyN->AddNewHourSetup(-1, 18 * 60, 0, 0);
    everyN->rs_Category = "Family";
    everyN->rs_Icon = "Home";
    list.push_back(everyN);

    auto monthly = example(6, "Pay the rent", "The rent is due on the first of the month.", 2, 4);
    monthly->rs_REDayOfMonth = 1;
    monthly->AddNewHourSetup(-1, 9 * 60, 0, 0);
    // No other example has a second hour setup, so this one shows that a longer list survives
    // writing and loading.
    monthly->AddNewHourSetup(-1, 13 * 60, 0, 0); // and once more after lunch
    monthly->rs_PlaySound = -1;
    monthly->rs_Category = "Misc";
    list.push_back(monthly);

    auto yearly = example(7, "Anniversary", "Our wedding anniversary is today!", 2, 3);
    yearly->rs_SRDay = 14;
    yearly->rs_SRMonth = 6;
    // With year 0 there is no single day to store, so rs_SRLongday stays 0, which the load test
    // checks.
    yearly->rs_SRYear = 0; // every year
    yearly->AddNewHourSetup(-1, -1, 0, 0);
    yearly->rs_Minimize_Apps = -1;
    yearly->rs_Category = "Birthdays";
    yearly->rs_Icon = "Gift";
    yearly->SetFuncion(0, -1, 1, "https://www.example.org/flowers", "Order flowers", 0);
    list.push_back(yearly);

    auto exact = example(8, "Dentist appointment", "Dentist at 08:30. Remember the insurance card.", 1, 3);
    exact->rs_SRDay = 15;
    exact->rs_SRMonth = 9;
    exact->rs_SRYear = 2027;
    // Holds the same date as the three fields above. Change them together: the load test works the
    // day number out again from day, month and year.
    exact->rs_SRLongday = TimeRoutines::DayNumberFromDate(15, 9, 2027);
    exact->AddNewHourSetup(-1, 7 * 60 + 30, 0, 0);
    exact->rs_PlaySound = -1;
    exact->rs_Category = "Appointments";
    exact->rs_Icon = "Planner";
    list.push_back(exact);

    auto show = example(9, "Film night", "The film starts at 20:15 on channel 3.", 0, 1);
    show->Set_Rs_Rdays({0, 0, 0, 0, 0, 1, 0, 0});              // Saturdays
    // 1185 to 1215 in steps of 15 gives 19:45, 20:00 and 20:15.
    show->AddNewHourSetup(-1, 19 * 60 + 45, 20 * 60 + 15, 15); // every 15 minutes until it starts
    show->rs_ActivationDay = TimeRoutines::DayNumberFromDate(1, 1, 2026);
    show->rs_Category = "TV";
    show->rs_Icon = "TV";
    list.push_back(show);

    return list;
}

// The writer is given only the buffer and takes the reminders from the global ReminderTable, so
// the table is emptied and filled here first. It stays filled on return, and a later user has to
// reset it.
QByteArray examplesFile()
{
    RemindersModule::resetReminderTable();
    size_t slot = 0;
    for (auto& r : makeExamples()) {
        ReminderTable[slot].Reminder = r;
        ReminderTable[slot].InUse = -1;
        ReminderTable[slot].Pending = 0;
        ++slot;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one.
    EXPECT_TRUE(Module1::writeRemindersFile(buffer));
    return buffer.data();
}

TEST(ExampleReminders, CommittedFileIsWhatTheListMakes)
{
    QByteArray made = examplesFile();
    // Writing comes before the comparison, so a rewriting run also checks that the new file reads
    // back as the same bytes.
    if (qEnvironmentVariableIsSet("TOLVANE_WRITE_EXAMPLES")) {
        ASSERT_TRUE(platform::writeFileSafely(kCommitted, made));
    }
    // A file that cannot be read counts as empty bytes and fails here with the hint below.
    EXPECT_EQ(platform::readWholeFile(kCommitted).value_or(QByteArray()), made)
        << "resources/examplereminders.dat is out of date; see the top of this file";
}

TEST(ExampleReminders, FileLoadsWithEveryRuleAndDisplayMode)
{
    // Clears what an earlier test in the same process may have left in the table.
    RemindersModule::resetReminderTable();
    ASSERT_EQ(Module1::Load_Reminders(kCommitted), 0);
    // This call also sets up the month table that the day numbers in the loop need.
    const std::vector<std::shared_ptr<ReminderClass>> expected = makeExamples();
    ASSERT_EQ(ReminderTable.size(), expected.size() + RemindersModule::kSpareSlotsAfterLoad + 1);

    QSet<int> rules;
    QSet<int> displays;
    QSet<qint32> ids;
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i]->rs_Title.toStdString());
        // Stops the test before the reminder of an unused slot is dereferenced.
        ASSERT_EQ(ReminderTable[i].InUse, -1);
        const ReminderClass& r = *ReminderTable[i].Reminder;
        EXPECT_EQ(r.rs_Title, expected[i]->rs_Title);
        EXPECT_EQ(r.rs_Text, expected[i]->rs_Text);
        EXPECT_EQ(r.rs_DateType_Used, expected[i]->rs_DateType_Used);
        EXPECT_EQ(r.HourSetupList_Size, expected[i]->HourSetupList_Size);
        EXPECT_EQ(r.rs_Enabled, 0);
        // The comparison of sizes above would also pass if both were negative.
        EXPECT_GE(r.HourSetupList_Size, 0);
        // Every date field is a real day (2000 to 3000) or the value that means none.
        const qint32 first = TimeRoutines::DayNumberFromDate(1, 1, 2000);
        const qint32 last = TimeRoutines::DayNumberFromDate(31, 12, 3000);
        auto isDay = [&](qint32 d) { return d >= first && d <= last; };
        EXPECT_TRUE(isDay(r.rs_DayCreated)) << r.rs_DayCreated;
        EXPECT_TRUE(r.rs_ActivationDay == 0 || isDay(r.rs_ActivationDay)) << r.rs_ActivationDay;
        EXPECT_TRUE(r.rs_FirstRunDate == 0 || isDay(r.rs_FirstRunDate)) << r.rs_FirstRunDate;
        EXPECT_EQ(r.rs_DisabledForToday, 0);
        // Here "none" is -1, while the date fields above use 0.
        EXPECT_EQ(r.rs_LastExecutedDate, -1);
        // Only example 8 comes this way; example 7 has rule 3 too, but its year 0 sends it to the
        // other branch.
        if (r.rs_DateType_Used == 3 && r.rs_SRYear != 0) {
            EXPECT_EQ(r.rs_SRLongday, TimeRoutines::DayNumberFromDate(r.rs_SRDay, r.rs_SRMonth, r.rs_SRYear));
        } else {
            EXPECT_EQ(r.rs_SRLongday, 0);
        }
        rules.insert(r.rs_DateType_Used);
        displays.insert(r.rs_Reminder_Type);
        ids.insert(r.rs_ID);
    }
    EXPECT_EQ(rules, QSet<int>({0, 1, 2, 3, 4}));
    EXPECT_EQ(displays, QSet<int>({0, 1, 2}));
    // A set drops duplicates, so its size matches the list only if every id is different.
    EXPECT_EQ(ids.size(), static_cast<int>(expected.size()));
}

} // namespace
