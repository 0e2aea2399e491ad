/*
 * Checks the bookkeeping of a reminder object: its four action slots, its growable list of hour
 * setups, its eight day flags and the day state that a run check leaves behind. HourSetupList_Size
 * is the index of the last entry, -1 when empty, while hourSetupCapacity counts the places held,
 * 21 in a fresh object. Helpers turn the getters' output arguments into values that can be
 * compared whole. The fixture fixes the clock before each test, because the default values include
 * the current day.
 */
#include "engine/ReminderClass.h"
#include "engine/TimeRoutines.h"

#include "TestServices.h"

#include <gtest/gtest.h>

namespace {

// Reads any place, not just those in the list: an index past the last entry but inside the room
// gives what is stored there, and one outside the room gives a default entry.
HourSetupEntry setupAt(const ReminderClass& r, qint32 index)
{
    HourSetupEntry e;
    r.GetHourSetup(index, e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
    return e;
}

std::vector<HourSetupEntry> setupsOf(const ReminderClass& r)
{
    std::vector<HourSetupEntry> list;
    // The bound is inclusive because the size is a last index; at -1 the loop does not run and the
    // result is empty.
    for (qint32 i = 0; i <= r.HourSetupList_Size; ++i)
        list.push_back(setupAt(r, i));
    return list;
}

FunctionSlot slotAt(const ReminderClass& r, qint32 index)
{
    FunctionSlot s;
    // Starts at -1 so that a getter which left it untouched would show up as 255 after the cast.
    qint32 mode = -1;
    r.GetFuncion(index, s.Enabled, s.Function_Type, s.Function_Path, s.Title, mode);
    s.Window_Mode = static_cast<quint8>(mode);
    return s;
}

class ReminderClassTest : public ::testing::Test
{
protected:
    // The clock is set first, so that anything InitTimeRoutines takes from it belongs to the fixed
    // day.
    void SetUp() override
    {
        services.clock.set(2026, 3, 18, 9, 0);
        TimeRoutines::resetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
    }
    void TearDown() override { TimeRoutines::resetTimeRoutines(); }

    // Made anew for each test and destroyed after TearDown, so it still exists while the time
    // routines are reset.
    testsupport::TestServices services;
};

TEST_F(ReminderClassTest, FreshObjectIsEmpty)
{
    const ReminderClass r;
    EXPECT_EQ(r.HourSetupList_Size, -1);
    EXPECT_EQ(r.hourSetupCapacity(), 21);
    EXPECT_EQ(r.rs_LastExecutedDate, -1);
    EXPECT_EQ(r.rs_Enabled, 0);
    EXPECT_EQ(r.rs_DateType_Used, 0);
    EXPECT_TRUE(r.rs_Title.isEmpty());
    EXPECT_EQ(r.engineStateDay(), 0);
    std::array<quint8, 8> flags;
    // Filled with a value the object does not hold, so a byte the getter failed to write would
    // remain 9.
    flags.fill(9);
    r.Get_Rs_Rdays(flags);
    EXPECT_EQ(flags, (std::array<quint8, 8>{}));
    for (qint32 i = 0; i < 4; ++i)
        EXPECT_EQ(slotAt(r, i), FunctionSlot{}) << "slot " << i;
}

TEST_F(ReminderClassTest, DefaultValuesFillANewReminder)
{
    ReminderClass r;
    r.SetDefaultValues();
    EXPECT_EQ(r.rs_Enabled, -1);
    EXPECT_EQ(r.rs_REveryDay, -1);
    EXPECT_EQ(r.rs_ActivationDay, 0);
    EXPECT_EQ(setupsOf(r), (std::vector<HourSetupEntry>{{-1, 1200, 0, 0}}));
    EXPECT_EQ(r.rs_Title, QStringLiteral("Reminder"));
    EXPECT_EQ(r.rs_Text, QStringLiteral("Insert text here"));
    EXPECT_EQ(r.rs_PlaySound, -1);
    EXPECT_TRUE(r.rs_SoundPath.isEmpty());
    EXPECT_EQ(r.rs_Reminder_Type, 1);
    // The expected day is the fixture's date; the arguments here run day, month, year, while the
    // clock takes the year first.
    EXPECT_EQ(r.rs_DayCreated, TimeRoutines::DayNumberFromDate(18, 3, 2026));
    EXPECT_EQ(r.rs_DateType_Used, 0);
    EXPECT_EQ(r.rs_ID, 0);
    EXPECT_EQ(r.rs_LastExecutedDate, -1);

    const FunctionSlot slot0 = slotAt(r, 0);
    EXPECT_EQ(slot0.Enabled, 0);
    EXPECT_EQ(slot0.Function_Type, 1);
    EXPECT_TRUE(slot0.Function_Path.contains(QStringLiteral("example.com")))
        << slot0.Function_Path.toStdString();
    EXPECT_EQ(slot0.Title, QStringLiteral("Check E-mail"));
    EXPECT_EQ(slot0.Window_Mode, 0);
    EXPECT_EQ(slotAt(r, 1), FunctionSlot{});

    // On an object that already has setups the default setup is appended.
    r.SetDefaultValues();
    EXPECT_EQ(r.HourSetupList_Size, 1);
}

TEST_F(ReminderClassTest, ActionSlotsOutsideZeroToThreeAreIgnored)
{
    ReminderClass r;
    r.SetFuncion(3, -1, 2, QStringLiteral("/home/u/a.txt"), QStringLiteral("Open"), 2);
    EXPECT_EQ(slotAt(r, 3),
              (FunctionSlot{-1, 2, QStringLiteral("/home/u/a.txt"), 2, QStringLiteral("Open")}));
    r.SetFuncion(4, -1, 1, QStringLiteral("x"), QStringLiteral("y"), 1);
    r.SetFuncion(-1, -1, 1, QStringLiteral("x"), QStringLiteral("y"), 1);
    EXPECT_EQ(slotAt(r, 4), FunctionSlot{});
    EXPECT_EQ(slotAt(r, -1), FunctionSlot{});
    // A bad index must not be clamped or wrapped onto a neighbouring slot.
    for (qint32 i = 0; i < 3; ++i)
        EXPECT_EQ(slotAt(r, i), FunctionSlot{});
}

TEST_F(ReminderClassTest, ListGrowsByTwentyAndKeepsItsEntries)
{
    ReminderClass r;
    // Fills indexes 0 to 20, exactly the first room, so no growth happens yet; the next add needs
    // index 21 and takes the room from 21 to 41. The differing minutes show that entries keep
    // their places when the list grows.
    for (qint16 i = 0; i < 21; ++i)
        r.AddNewHourSetup(-1, i, 0, 0);
    EXPECT_EQ(r.hourSetupCapacity(), 21);
    r.AddNewHourSetup(-1, 600, 0, 0);
    EXPECT_EQ(r.HourSetupList_Size, 21);
    EXPECT_EQ(r.hourSetupCapacity(), 41);
    for (qint16 i = 0; i < 21; ++i)
        EXPECT_EQ(setupAt(r, i), (HourSetupEntry{-1, i, 0, 0}));
    EXPECT_EQ(setupAt(r, 21), (HourSetupEntry{-1, 600, 0, 0}));
}

TEST_F(ReminderClassTest, GetAndSetReachTheWholeRoomAndNothingBeyond)
{
    ReminderClass r;
    r.AddNewHourSetup(-1, 10, 20, 5);
    // Index 20 is the last place in the room. Writing there does not lengthen the list, so the
    // size stays at 0 for the single added entry.
    r.SetHourSetup(20, -1, 1, 2, 3);
    EXPECT_EQ(setupAt(r, 20), (HourSetupEntry{-1, 1, 2, 3}));
    EXPECT_EQ(r.HourSetupList_Size, 0);
    EXPECT_EQ(setupAt(r, 5), HourSetupEntry{});
    // Index 21 is the first one outside; a write there is dropped and does not make the room grow,
    // unlike an add.
    r.SetHourSetup(21, -1, 1, 2, 3);
    r.SetHourSetup(-1, -1, 1, 2, 3);
    EXPECT_EQ(setupAt(r, 21), HourSetupEntry{});
    EXPECT_EQ(setupAt(r, -1), HourSetupEntry{});
    EXPECT_EQ(r.hourSetupCapacity(), 21);
}

TEST_F(ReminderClassTest, DeleteHourSetup)
{
    const HourSetupEntry a{-1, 60, 0, 0}, b{-1, 120, 0, 0}, c{0, 180, 300, 30};
    struct Row
    {
        const char* name;
        std::vector<HourSetupEntry> before;
        qint32 index;
        std::vector<HourSetupEntry> after;
    };
    // With three entries the last index is 2, so 5 lies past the list but inside the room, while
    // 100 lies outside both. Neither may change anything.
    const Row rows[] = {
        {"middle", {a, b, c}, 1, {a, c}},
        {"first", {a, b, c}, 0, {b, c}},
        {"last", {a, b, c}, 2, {a, b}},
        {"past the list", {a, b, c}, 5, {a, b, c}},
        {"past the room", {a, b, c}, 100, {a, b, c}},
        {"below zero", {a, b, c}, -1, {a, b, c}},
        {"the only one", {a}, 0, {}},
        {"empty list", {}, 0, {}},
    };
    for (const Row& row : rows) {
        ReminderClass r;
        for (const HourSetupEntry& e : row.before)
            r.AddNewHourSetup(e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
        r.DeleteHourSetup(row.index);
        EXPECT_EQ(setupsOf(r), row.after) << row.name;
        EXPECT_EQ(r.HourSetupList_Size, static_cast<qint32>(row.after.size()) - 1) << row.name;
        EXPECT_EQ(r.hourSetupCapacity(), 21) << row.name;
    }
}

TEST_F(ReminderClassTest, DeleteKeepsTheOldLastEntryBeyondTheList)
{
    ReminderClass r;
    r.AddNewHourSetup(-1, 60, 0, 0);
    r.AddNewHourSetup(-1, 120, 0, 0);
    r.DeleteHourSetup(0);
    // The delete copies 120 down to index 0 and lowers the size to 0, but does not wipe index 1.
    // Only the size tells which places count.
    EXPECT_EQ(setupAt(r, 1), (HourSetupEntry{-1, 120, 0, 0}));
}

TEST_F(ReminderClassTest, ClearAllGivesAFreshListOfTwentyOne)
{
    ReminderClass r;
    // Thirty adds push the room to 41, so the return to 21 below shows that clearing replaces the
    // room as well as the entries.
    for (int i = 0; i < 30; ++i)
        r.AddNewHourSetup(-1, 60, 0, 0);
    r.ClearAllHourSetup();
    EXPECT_EQ(r.HourSetupList_Size, -1);
    EXPECT_EQ(r.hourSetupCapacity(), 21);
    EXPECT_EQ(setupAt(r, 3), HourSetupEntry{});
    r.AddNewHourSetup(-1, 90, 0, 0);
    EXPECT_EQ(r.HourSetupList_Size, 0);
    EXPECT_EQ(setupAt(r, 0), (HourSetupEntry{-1, 90, 0, 0}));
}

// The editors empty the list by writing -1 and add the rows again.
TEST_F(ReminderClassTest, WritingMinusOneEmptiesTheListAndKeepsTheRoom)
{
    ReminderClass r;
    for (int i = 0; i < 25; ++i)
        r.AddNewHourSetup(-1, 60, 0, 0);
    // Only the size changes, so the 41 places reached by 25 adds remain and the next add starts
    // again at index 0.
    r.HourSetupList_Size = -1;
    r.AddNewHourSetup(-1, 90, 0, 0);
    EXPECT_EQ(r.HourSetupList_Size, 0);
    EXPECT_EQ(r.hourSetupCapacity(), 41);
}

TEST_F(ReminderClassTest, ASizeOutsideTheRoomIsHeldToIt)
{
    ReminderClass r;
    // The size is a public field and can be written freely. The add takes 500 as the last index in
    // the room, 20, so the new entry lands at 21 and the room grows once.
    r.HourSetupList_Size = 500;
    r.AddNewHourSetup(-1, 90, 0, 0);
    EXPECT_EQ(r.HourSetupList_Size, 21);
    EXPECT_EQ(r.hourSetupCapacity(), 41);
    EXPECT_EQ(setupAt(r, 21), (HourSetupEntry{-1, 90, 0, 0}));
    r.HourSetupList_Size = 1000;
    // The size is held to 40, the last index of 41 places, yet the delete index is not: 999
    // removes nothing and 40 removes one entry, which leaves 39. Clamping 999 as well would have
    // left 38.
    r.DeleteHourSetup(999);
    r.DeleteHourSetup(40);
    EXPECT_EQ(r.HourSetupList_Size, 39);
    // Anything below -1 counts as an empty list, so the add lands at index 0.
    r.HourSetupList_Size = -7;
    r.AddNewHourSetup(-1, 30, 0, 0);
    EXPECT_EQ(r.HourSetupList_Size, 0);
    EXPECT_EQ(setupAt(r, 0), (HourSetupEntry{-1, 30, 0, 0}));
}

TEST_F(ReminderClassTest, WeekDayFlagsRoundTripAllEightBytes)
{
    ReminderClass r;
    const std::array<quint8, 8> in{1, 0, 255, 0, 7, 0, 1, 42};
    r.Set_Rs_Rdays(in);
    std::array<quint8, 8> out{};
    r.Get_Rs_Rdays(out);
    EXPECT_EQ(out, in);
}

TEST_F(ReminderClassTest, ReplacedListHasTheGivenRoomAndAFreshState)
{
    ReminderClass r;
    r.rs_Enabled = -1;
    r.rs_REveryDay = -1;
    r.AddNewHourSetup(-1, -1, 0, 0);
    // The check has to succeed first, because it sets the day state whose reset by
    // replaceHourSetups is tested below.
    ASSERT_TRUE(r.Engine_CheckRunReminder());
    EXPECT_NE(r.engineStateDay(), 0);

    r.replaceHourSetups({{-1, -1, 0, 0}, {0, 600, 0, 0}}, 12);
    EXPECT_EQ(r.HourSetupList_Size, 1);
    EXPECT_EQ(r.hourSetupCapacity(), 12);
    EXPECT_EQ(setupAt(r, 1), (HourSetupEntry{0, 600, 0, 0}));
    EXPECT_EQ(r.engineStateDay(), 0);
    // A loaded reminder starts its day afresh: the start-up setup runs at its first check.
    EXPECT_TRUE(r.Engine_CheckRunReminder());

    r.replaceHourSetups({}, 10);
    EXPECT_EQ(r.HourSetupList_Size, -1);
    EXPECT_EQ(r.hourSetupCapacity(), 10);
    // A room smaller than the list is raised to fit it, here from 0 to 3. The list is then full,
    // so the next add grows the room by 20 to 23.
    r.replaceHourSetups({{-1, 1, 2, 3}, {-1, 1, 2, 3}, {-1, 1, 2, 3}}, 0);
    EXPECT_EQ(r.hourSetupCapacity(), 3);
    r.AddNewHourSetup(-1, 4, 5, 6);
    EXPECT_EQ(r.hourSetupCapacity(), 23);
    EXPECT_EQ(r.HourSetupList_Size, 3);
}

} // namespace
