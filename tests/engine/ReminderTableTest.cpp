/*
 * Checks the rules of the shared ReminderTable: finding a free slot, choosing an id, looking a
 * reminder up and closing gaps after a deletion. makeTable first replaces the table with a known
 * set of slots, then one function of RemindersModule runs and the slots or its result are
 * compared. A slot is free when InUse is 0, whatever else it holds, and a pending slot still
 * counts as in use. Choosing an id or a free slot reserves nothing; that takes effect when the
 * caller marks the slot.
 */
#include "TestServices.h"
#include "engine/RemindersModule.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

using RemindersModule::ReminderTable;

namespace {

// inUse is -1 for a used slot and 0 for a free one, which may still hold a reminder and an id.
struct SlotFill
{
    qint16 inUse;
    qint32 id;
    qint16 pending = 0;
};

// A table of `size` free filled, with the given ones filled (slot index, in use, id, pending).
void makeTable(size_t size, const std::vector<std::pair<size_t, SlotFill>>& filled)
{
    // The reset takes the highest index, not the size, so 51 slots need 50. The indexes in filled
    // must be below size.
    RemindersModule::resetReminderTable(int(size) - 1);
    for (const auto& [index, fill] : filled) {
        auto r = std::make_shared<ReminderClass>();
        r->rs_ID = fill.id;
        // The second half of the id is the first plus 1000. The sum is unsigned because adding to
        // the largest qint32 would overflow, which is undefined for signed numbers.
        r->rs_ID2 = qint32(quint32(fill.id) + 1000u);
        ReminderTable[index] = {fill.inUse, fill.pending, r};
    }
}

TEST(ReminderTable, StartsWith51FreeSlotsAndGrowsBy20)
{
    RemindersModule::resetReminderTable();
    ASSERT_EQ(ReminderTable.size(), 51u);
    for (const auto& slot : ReminderTable)
        EXPECT_EQ(slot.InUse, 0);

    ReminderTable[0].InUse = -1;
    ReminderTable[1].InUse = -1;
    EXPECT_EQ(RemindersModule::takeFreeSlot(), 2);
    for (auto& slot : ReminderTable)
        slot.InUse = -1;
    // With 51 used slots the table grows to 71 and the first new index is returned. Old slots keep
    // their state, and the returned slot is still free until the caller marks it.
    EXPECT_EQ(RemindersModule::takeFreeSlot(), 51);
    EXPECT_EQ(ReminderTable.size(), 71u);
    EXPECT_EQ(ReminderTable[0].InUse, -1);
    EXPECT_EQ(ReminderTable[51].InUse, 0);
}

TEST(ReminderTable, NewReminderIdGivesTheLowestIdNotInUse)
{
    const qint32 maxId = std::numeric_limits<qint32>::max();
    const struct
    {
        const char* name;
        // Ids need not be in slot order: 2, 0, 1 in slots 0, 4 and 9 give 3, while 0, 1, 3 leave 2
        // as the lowest gap.
        std::vector<std::pair<size_t, SlotFill>> filled;
        qint32 expected;
    } rows[] = {
        {"empty table", {}, 0},
        {"ids 0 1 3", {{0, {-1, 0}}, {1, {-1, 1}}, {2, {-1, 3}}}, 2},
        {"ids 0 1 2", {{0, {-1, 2}}, {4, {-1, 0}}, {9, {-1, 1}}}, 3},
        {"pending slot counts", {{0, {-1, 0, -1}}}, 1},
        {"free slot holding id 0 does not count", {{0, {0, 0}}, {1, {-1, 1}}}, 0},
        {"negative ids are ignored", {{0, {-1, -5}}, {1, {-1, 0}}}, 1},
        {"only negative ids", {{0, {-1, -1}}}, 0},
        {"largest id costs nothing", {{0, {-1, maxId}}}, 0},
        {"largest id after 0 and 1", {{0, {-1, 0}}, {1, {-1, maxId}}, {2, {-1, 1}}}, 2},
        {"duplicate ids", {{0, {-1, 0}}, {1, {-1, 0}}, {2, {-1, 1}}}, 2},
    };
    testsupport::TestServices services;
    for (const auto& row : rows) {
        makeTable(51, row.filled);
        services.clock.setTick(4000000000u); // beyond 2^31: the stored tick wraps to negative
        qint32 id2 = 0;
        EXPECT_EQ(RemindersModule::NewReminderId(id2), row.expected) << row.name;
        // 4000000000 - 4294967296 = -294967296, the same 32 bits read as a signed number.
        EXPECT_EQ(id2, qint32(-294967296)) << row.name;
    }
}

TEST(ReminderTable, TwoNewIdsBeforeMarkingAreTheSameWithOtherTicks)
{
    testsupport::TestServices services;
    makeTable(51, {{0, {-1, 0}}});
    qint32 firstTick = 0, secondTick = 0;
    services.clock.setTick(10);
    const qint32 first = RemindersModule::NewReminderId(firstTick);
    services.clock.advanceMs(5);
    const qint32 second = RemindersModule::NewReminderId(secondTick);
    // The first id was not entered in the table, so the second call finds the same gap. The ticks,
    // 10 and 15, are what tells the two reminders apart.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(firstTick, 10);
    EXPECT_EQ(secondTick, 15);
}

TEST(ReminderTable, FindReminderByIdNeedsBothHalves)
{
    // Slots 1 and 7 hold the same pair of ids, slot 3 is pending and slot 5 is free but still
    // holds a reminder.
    makeTable(10, {{1, {-1, 4}}, {3, {-1, 5, -1}}, {5, {0, 6}}, {7, {-1, 4}}});
    EXPECT_EQ(RemindersModule::FindReminderById(4, 1004), 1);  // the first match wins
    EXPECT_EQ(RemindersModule::FindReminderById(5, 1005), 3);  // pending filled are found
    EXPECT_EQ(RemindersModule::FindReminderById(6, 1006), -1); // free filled are not
    EXPECT_EQ(RemindersModule::FindReminderById(4, 999), -1);
    // A highest index of -1 leaves a table without slots, which the search must survive.
    RemindersModule::resetReminderTable(-1);
    EXPECT_EQ(RemindersModule::FindReminderById(0, 0), -1);
}

TEST(ReminderTable, DeleteClosesUpTheLaterSlots)
{
    // Used slots after the deleted one move up and lose the gaps between them; those before it
    // stay. Deleting 0 with 2 and 5 in use puts 2 and 5 into slots 0 and 1. An index outside the
    // table changes nothing.
    const struct
    {
        const char* name;
        std::vector<size_t> used;
        qint32 deleted;
        // The ids (= original slot index) now in filled 0.., -1 for a free slot.
        std::vector<qint32> after;
    } rows[] = {
        {"delete 1 of 0..3", {0, 1, 2, 3}, 1, {0, 2, 3, -1, -1, -1}},
        {"delete 0 with 2 and 5 in use", {0, 2, 5}, 0, {2, 5, -1, -1, -1, -1}},
        {"gaps before the deleted slot stay", {1, 3, 4}, 3, {-1, 1, -1, 4, -1, -1}},
        {"delete the last used slot", {1, 3}, 3, {-1, 1, -1, -1, -1, -1}},
        {"delete a free slot closes up after it", {0, 3}, 1, {0, 3, -1, -1, -1, -1}},
        {"index out of range", {0, 2}, 6, {0, -1, 2, -1, -1, -1}},
        {"negative index", {0, 2}, -1, {0, -1, 2, -1, -1, -1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::pair<size_t, SlotFill>> filled;
        // Slot 3 alone is pending, so the flag can be followed when its reminder moves.
        for (size_t i : row.used)
            filled.push_back({i, {-1, qint32(i), qint16(i == 3 ? -1 : 0)}});
        makeTable(6, filled);
        // A weak pointer watches the reminder without keeping it alive. With an index out of range
        // it stays empty, which also counts as expired.
        std::weak_ptr<const ReminderClass> deleted;
        if (row.deleted >= 0 && row.deleted < 6)
            deleted = ReminderTable[size_t(row.deleted)].Reminder;
        RemindersModule::DeleteReminderSlot(row.deleted);
        ASSERT_EQ(ReminderTable.size(), 6u);
        for (size_t i = 0; i < row.after.size(); ++i) {
            if (row.after[i] < 0) {
                EXPECT_EQ(ReminderTable[i].InUse, 0) << "slot " << i;
                continue;
            }
            ASSERT_EQ(ReminderTable[i].InUse, -1) << "slot " << i;
            EXPECT_EQ(ReminderTable[i].Reminder->rs_ID, row.after[i]) << "slot " << i;
            // Pending moves with its reminder.
            EXPECT_EQ(ReminderTable[i].Pending, row.after[i] == 3 ? -1 : 0) << "slot " << i;
        }
        EXPECT_TRUE(deleted.expired()) << "the deleted reminder is released";
    }
    makeTable(6, {{0, {-1, 0}}, {1, {-1, 1}}, {2, {-1, 2}}, {3, {-1, 3}}});
    RemindersModule::DeleteReminderSlot(1);
    // The look-up follows the move: the reminder from slot 3 is now found in slot 2.
    EXPECT_EQ(RemindersModule::FindReminderById(3, 1003), 2);
    EXPECT_EQ(RemindersModule::FindReminderById(1, 1001), -1);
}

} // namespace
