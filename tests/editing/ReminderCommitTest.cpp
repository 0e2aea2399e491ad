/*
 * Checks that committing an edited reminder carries over what the editor's pages own and leaves
 * the target's other state alone. A live reminder is copied, the copy is changed as an edit would
 * change it, and ReminderCommit writes it back. The outcome is judged by the bytes of the stored
 * record in one test and by asking the engine whether the reminder is due in the other.
 */
#include "editing/ReminderCommit.h"
#include "QtPrinters.h"
#include "ReminderBytes.h"
#include "TestServices.h"
#include "editing/DateSetupPage.h"
#include "editing/HoursSetupPage.h"
#include "editing/MessagePage.h"
#include "editing/SoundPage.h"
#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"

#include <gtest/gtest.h>

namespace {

using editingtest::recordBytes;

TEST(ReminderCommitCopy, CopiesWhatThePagesOwnAndLeavesTheRest)
{
    testsupport::TestServices ts;
    ReminderClass live;
    live.SetDefaultValues();
    live.rs_ID = 4;
    live.rs_ID2 = 99;
    live.rs_Enabled = 0;
    live.rs_DisabledForToday = 7000;
    live.rs_LastExecutedDate = 7001;
    live.rs_DayCreated = 6000;
    live.rs_SFReserved3 = 5;
    live.rs_Category = "Work";

    // The first seven assignments set fields the commit must not touch, each to a value other than
    // live's, so one copied by mistake shows up in the bytes.
    ReminderClass edited = live;
    edited.rs_ID = 1;
    edited.rs_ID2 = 2;
    edited.rs_Enabled = -1;
    edited.rs_DisabledForToday = 0;
    edited.rs_LastExecutedDate = -1;
    edited.rs_DayCreated = 1;
    edited.rs_SFReserved3 = 0;
    edited.rs_REveryDay = 0;
    edited.rs_DateType_Used = 1;
    edited.Set_Rs_Rdays(std::array<quint8, 8>{255, 0, 0, 0, 0, 0, 0, 0});
    edited.rs_ReWeeks = 3;
    edited.rs_ActivationDay = 9000;
    edited.rs_FirstRunDate = 9000;
    edited.rs_wDaysArray_LWeek = 1287;
    // The size holds the last index, not a count, so -1 empties the list and the two calls below
    // bring it to 1.
    edited.HourSetupList_Size = -1;
    edited.AddNewHourSetup(-1, 600, 0, 0);
    edited.AddNewHourSetup(0, -1, 900, 30);
    edited.rs_Title = "T";
    edited.rs_Text = "a\r\nb";
    edited.rs_Reminder_Type = 2;
    edited.rs_Minimize_Apps = -1;
    edited.SetFuncion(3, -1, 2, "/x y", "Cap", 2);
    edited.rs_PlaySound = 0;
    edited.rs_SoundPath = "/s.wav";
    edited.rs_Icon = "gift";
    edited.rs_Category = "Home";

    // With true the target keeps its own category, with false it takes the edited one. This copy
    // has to be made before live itself is overwritten.
    ReminderClass keep = live;
    ReminderCommit::copyPageOwnedFields(edited, keep, true);
    EXPECT_EQ(keep.rs_Category, "Work");
    ReminderCommit::copyPageOwnedFields(edited, live, false);

    // Everything the pages own, as edited...
    ReminderClass expected = edited;
    expected.rs_ID = 4;
    expected.rs_ID2 = 99;
    expected.rs_Enabled = 0;
    expected.rs_DisabledForToday = 7000;
    expected.rs_LastExecutedDate = 7001;
    expected.rs_DayCreated = 6000;
    expected.rs_SFReserved3 = 5;
    EXPECT_EQ(recordBytes(live), recordBytes(expected));
    expected.rs_Category = "Work";
    EXPECT_EQ(recordBytes(keep), recordBytes(expected));
}

TEST(ReminderCommitHours, CopyingTheHourListKeepsTheEngineStateByPlace)
{
    testsupport::TestServices ts;
    ReminderClass live;
    live.rs_REveryDay = -1;
    live.rs_Enabled = -1;
    live.AddNewHourSetup(-1, 700, 0, 0);
    live.AddNewHourSetup(-1, 700, 0, 0);
    const auto at = [](int h, int m) {
        return EngineMoment::fromDateTime(QDateTime(QDate(2026, 12, 18), QTime(h, m)));
    };
    // This check gives the two entries the delivered state that the copy must preserve; 700
    // minutes is 11:40.
    ASSERT_TRUE(live.Engine_CheckTime(at(11, 40))); // both delivered at 11:40
    ReminderClass edited = live;
    edited.HourSetupList_Size = -1;
    edited.AddNewHourSetup(-1, 700, 0, 0);
    edited.AddNewHourSetup(-1, 700, 0, 0);
    edited.AddNewHourSetup(-1, 900, 0, 0);
    ReminderCommit::copyHourSetups(edited, live);
    EXPECT_EQ(live.HourSetupList_Size, 2);
    // The two setups delivered before the edit do not fire again within their five minutes;
    // the new one fires at its time.
    EXPECT_FALSE(live.Engine_CheckTime(at(11, 42)));
    // Only the third entry can be due here: 900 minutes is 15:00, one minute earlier, while the
    // other two are hours past.
    EXPECT_TRUE(live.Engine_CheckTime(at(15, 1)));
}

} // namespace
