// The reminder editor's rules that need no window: filter items, icon names, the card list,
// the frame's sizes, the selection state and the copy buffer.

#include "TempEnv.h"
#include "TestServices.h"

#include "editing/CategoryFilter.h"
#include "editing/EditorLayout.h"
#include "editing/ReminderCardList.h"
#include "editing/ReminderCopyBuffer.h"
#include "editing/ReminderEditState.h"
#include "editing/ReminderIcons.h"
#include "engine/ReminderRecord.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"

#include <QFile>
#include <QSet>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Shared base of the tests here. The reminder table, the category table and the copy buffer are
// globals, so they are emptied before and after each test; slot numbers then start at 0, and tests
// can name slots such as 0, 2 and 5 outright.
class EditorRules : public ::testing::Test
{
protected:
    EditorRules()
    {
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        ReminderCopyBuffer::resetCopyBuffer();
    }
    ~EditorRules() override
    {
        ReminderCopyBuffer::resetCopyBuffer();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
    }
    // Puts a default reminder into the next free slot and returns that slot. The flags use -1 for
    // yes and 0 for no, so the default arguments give a reminder that is in use and not pending.
    // The title carries the slot number, as in "r2".
    int add(const QString& category, qint16 pending = 0, qint16 inUse = -1)
    {
        const int slot = RemindersModule::takeFreeSlot();
        auto r = std::make_shared<ReminderClass>();
        // Defaults go in before the category and title, so they cannot overwrite what the test
        // asked for.
        r->SetDefaultValues();
        r->rs_Category = category;
        r->rs_Title = QStringLiteral("r%1").arg(slot);
        auto& s = RemindersModule::ReminderTable[size_t(slot)];
        s.Reminder = r;
        qint32 id2 = 0;
        // The id has two parts: one is returned and the other comes back through the reference
        // argument. Both must be stored.
        r->rs_ID = RemindersModule::NewReminderId(id2);
        r->rs_ID2 = id2;
        s.Pending = pending;
        s.InUse = inUse;
        return slot;
    }
    // Members are built before the constructor body and destroyed after the destructor body, so
    // the temporary environment and the test services are in place during both rounds of resets.
    // The services are declared second and so go first.
    testsupport::TempEnv env;
    testsupport::TestServices ts;
};

// Reduces the cards to their slot numbers in list order, so one comparison checks both which
// reminders are listed and their order.
std::vector<qint32> slotsOf(const std::vector<ReminderCardList::CardView>& v)
{
    std::vector<qint32> out;
    for (const auto& c : v)
        out.push_back(c.slot);
    return out;
}

} // namespace

TEST_F(EditorRules, TheFixedFilterItemsComeFirstWhateverTheCategoriesAreCalled)
{
    // "!" and "(" sort before "-" in ASCII, so sorting everything together would put "!Urgent" and
    // "(private)" above the two fixed items. "apple" before "Home" shows that the categories are
    // sorted without regard to case.
    const char* names[] = {"work", "!Urgent", "Home", "(private)", "-- (All) mine", "apple"};
    for (size_t i = 0; i < std::size(names); ++i)
        RemindersModule::CategoryTable[i].Name = QLatin1String(names[i]);
    EXPECT_EQ(CategoryFilter::filterItems(),
              (QStringList{"-- (All)", "-- (No category)", "!Urgent", "(private)", "-- (All) mine", "apple",
                           "Home", "work"}));
    EXPECT_EQ(CategoryFilter::categoryItems().size(), 6);
    // The list ends at the first empty name.
    RemindersModule::CategoryTable[2].Name.clear();
    // Entries 3 to 5 still have names, but the gap at index 2 hides them; only entries 0 and 1 are
    // left, in sorted order.
    EXPECT_EQ(CategoryFilter::categoryItems(), (QStringList{"!Urgent", "work"}));
}

TEST_F(EditorRules, FilterTextsAndCategories)
{
    using namespace CategoryFilter;
    // Each row asks two questions of the same pair: whether the list shows the category under the
    // filter, and whether a refresh keeps it. They differ only for surrounding spaces: "Work "
    // under "Work" is not listed but is kept.
    const struct
    {
        const char* filter;
        const char* category;
        bool listed;
        bool kept;
    } rows[] = {
        {"-- (All)", "anything", true, true},   {"-- (all)", "", true, true},
        {"-- (No category)", "", true, true},   {"-- (no category)", "Work", false, false},
        {"-- (No category)", " ", false, true}, // the refresh trims, the list does not
        {"Work", "work", true, true},           {"Work", "Work ", false, true},
        {"Work", "Works", false, false},        {"-- (All) mine", "-- (All) mine", true, true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(listedUnder(QLatin1String(r.filter), QLatin1String(r.category)), r.listed)
            << r.filter << " / " << r.category;
        EXPECT_EQ(keptByRefresh(QLatin1String(r.filter), QLatin1String(r.category)), r.kept)
            << r.filter << " / " << r.category;
    }
    // Neither fixed item is a category, so a new reminder made under one of them gets an empty
    // category; under any other filter it gets the filter's own text.
    EXPECT_EQ(categoryForNew(QStringLiteral("-- (ALL)")), QString());
    EXPECT_EQ(categoryForNew(QStringLiteral("-- (No category)")), QString());
    EXPECT_EQ(categoryForNew(QStringLiteral("Birthdays")), QStringLiteral("Birthdays"));
    EXPECT_EQ(findItem({"a", "Work"}, QStringLiteral("WORK")), 1);
    EXPECT_EQ(findItem({"a"}, QStringLiteral("b")), -1);
    EXPECT_FALSE(nameAcceptable(QStringLiteral("a;b")));
    EXPECT_TRUE(nameAcceptable(QStringLiteral("a, b")));
}

TEST_F(EditorRules, IconNamesAreFoundTrimmedAndWithoutCase)
{
    // The picker and the grey icons are two lists in different orders, so one name has two
    // unrelated positions: "Mobile" is 0 in one and 13 in the other. An empty or unknown name
    // gives -1 in both.
    const struct
    {
        const char* name;
        int picker;
        int grey;
    } rows[] = {
        {"Mobile", 0, 13},     {"  gift ", 3, 3},      {"TV", 14, 12}, {"tv", 14, 12},      {"Tv", 14, 12},
        {"FLOWER POT", 17, 5}, {"Credit card", 13, 0}, {"", -1, -1},   {"unknown", -1, -1},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ReminderIcons::pickerIndex(QLatin1String(r.name)), r.picker) << r.name;
        EXPECT_EQ(ReminderIcons::greyIndex(QLatin1String(r.name)), r.grey) << r.name;
    }
}

TEST_F(EditorRules, EveryPickerIconHasExactlyOneGreyTwin)
{
    QSet<int> twins;
    for (const auto& info : ReminderIcons::icons()) {
        int count = 0;
        for (const char* g : ReminderIcons::greyNames())
            if (ReminderIcons::key(QLatin1String(g)) == ReminderIcons::key(QLatin1String(info.name)))
                ++count;
        EXPECT_EQ(count, 1) << info.name;
        twins.insert(ReminderIcons::greyIndex(QLatin1String(info.name)));
    }
    // A set drops duplicates, so a full-sized set means that no two picker icons lead to the same
    // grey one.
    EXPECT_EQ(twins.size(), ReminderIcons::kCount);
    // The grid: three rows, six columns, no two panels in one place.
    QSet<QPair<int, int>> places;
    for (const auto& info : ReminderIcons::icons())
        places.insert({info.left, info.top});
    EXPECT_EQ(places.size(), ReminderIcons::kCount);
}

TEST_F(EditorRules, TheCardListSkipsFreeAndPendingSlotsAndKeepsTableOrder)
{
    add(QStringLiteral("Work"));
    add(QStringLiteral("work"), -1); // pending
    add(QStringLiteral("Work "));
    add(QString());
    const int freed = add(QStringLiteral("Work"));
    add(QStringLiteral("WORK"));
    // The slot is freed by its flag alone because DeleteReminderSlot moves later slots down, which
    // would leave no gap at 4 to skip.
    RemindersModule::ReminderTable[size_t(freed)].InUse = 0;
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    EXPECT_EQ(slotsOf(ReminderCardList::build(QStringLiteral("-- (All)"), today)),
              (std::vector<qint32>{0, 2, 3, 5}));
    // Slot 2 holds "Work " with a trailing space and is left out, because the list compares
    // without trimming; slot 5 matches despite its capitals.
    EXPECT_EQ(slotsOf(ReminderCardList::build(QStringLiteral("work"), today)), (std::vector<qint32>{0, 5}));
    EXPECT_EQ(slotsOf(ReminderCardList::build(QStringLiteral("-- (No category)"), today)),
              std::vector<qint32>{3});
    const auto all = ReminderCardList::build(QStringLiteral("-- (All)"), today);
    // The position follows the row, not the slot: slot 5 is the fourth card, so its top is 3 * 73
    // = 219.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i].top, int(73 * i));
}

TEST_F(EditorRules, TheScrollMaximumAndTheNextRunText)
{
    using namespace ReminderCardList;
    // The maximum is the height of the cards at 73 pixels each, less the visible height, and not
    // below 0. Seven cards take 511 and fit into 560; eight take 584 and leave 24; seven in 456
    // leave 55.
    EXPECT_EQ(scrollMaximum(7, 560), 0);
    EXPECT_EQ(scrollMaximum(8, 560), 24);
    EXPECT_EQ(scrollMaximum(7, 456), 55);
    EXPECT_EQ(scrollMaximum(0, 560), 0);
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    EXPECT_EQ(nextRunText(-1, today), QStringLiteral("( )"));
    EXPECT_EQ(nextRunText(today, today), QStringLiteral("(Today)"));
    EXPECT_EQ(nextRunText(today + 1, today), QStringLiteral("(Tomorrow)"));
    EXPECT_EQ(nextRunText(today + 2, today),
              QLatin1Char('(') + TimeRoutines::DayNumberToFriendlyText(today + 2) + QLatin1Char(')'));
}

TEST_F(EditorRules, TheFrameIsShorterBelow700Pixels)
{
    // 699 and 700 sit on either side of the limit. The four heights that change are each 104 less
    // on the small frame, while the tab area stays at 605.
    const struct
    {
        int screen;
        bool small;
        int client, viewport, inner, buttons;
    } rows[] = {
        {699, true, 526, 460, 456, 494},
        {700, false, 630, 564, 560, 598},
        {800, false, 630, 564, 560, 598},
        {480, true, 526, 460, 456, 494},
    };
    for (const auto& r : rows) {
        const auto f = EditorLayout::forScreenHeight(r.screen);
        EXPECT_EQ(f.small, r.small) << r.screen;
        EXPECT_EQ(f.clientHeight, r.client) << r.screen;
        EXPECT_EQ(f.viewportHeight, r.viewport) << r.screen;
        EXPECT_EQ(f.innerHeight, r.inner) << r.screen;
        EXPECT_EQ(f.buttonTop, r.buttons) << r.screen;
        EXPECT_EQ(f.tabAreaHeight, 605) << r.screen;
    }
}

TEST_F(EditorRules, TheLoadedReminderIsFoundAgainAfterEarlierSlotsAreDeleted)
{
    add(QString());
    add(QString());
    const int third = add(QString());
    ReminderEditState s;
    s.cards = {{0, true, 0}, {1, true, 73}, {third, true, 146}};
    s.SelectedRow = 2;
    EXPECT_EQ(s.SelectedSlot(), third);
    s.setWork(third);
    // Later slots move down by one, so the loaded reminder goes from slot 2 to slot 1. The state
    // has to follow the reminder itself and not a remembered number; once that reminder is
    // deleted, the answer is -1.
    RemindersModule::DeleteReminderSlot(0);
    EXPECT_EQ(s.workSlot(), third - 1);
    RemindersModule::DeleteReminderSlot(third - 1);
    EXPECT_EQ(s.workSlot(), -1);
    // Deleting slots does not touch the card rows, so the three set above still answer here. A row
    // beyond them gives -1.
    EXPECT_EQ(s.rowOfSlot(1), 1);
    EXPECT_EQ(s.slotOfRow(7), -1);
    s.resetForLoad();
    EXPECT_EQ(s.SelectedRow, -1);
    EXPECT_EQ(s.CurrentTabIndex, 0);
    EXPECT_TRUE(s.cards.empty());
}

// The copy is written into the user's data folder, private, as the record alone; Read gives the
// copy whatever became of the file since (it is for a later run), and a fresh run has no copy.
TEST_F(EditorRules, TheCopyBufferLivesInTheUsersDataFolder)
{
    add(QString());
    ReminderClass& r = *RemindersModule::reminderForChange(0);
    r.rs_Title = QStringLiteral("Copied");
    EXPECT_EQ(ReminderCopyBuffer::bufferPath(), env.programData() + QStringLiteral("/temp.dat"));
    EXPECT_FALSE(ReminderCopyBuffer::HasCopy());
    ReminderCopyBuffer::Copy(r);
    EXPECT_TRUE(ReminderCopyBuffer::HasCopy());
    // The file is compared only after pending writes are finished; without this call it might not
    // be complete yet.
    ReminderCopyBuffer::finishWrites();
    EXPECT_EQ(platform::readWholeFile(ReminderCopyBuffer::bufferPath()), ReminderRecord::recordBytes(r));
    // In Qt's permission flags this mask covers read, write and execute for the group and for
    // others.
    EXPECT_EQ(QFile::permissions(ReminderCopyBuffer::bufferPath()) & 0x0077, 0);
    EXPECT_TRUE(ts.dialogs.prompts().isEmpty());

    // The rows run in order on the same file, and each starts from what the previous one left, so
    // the removal comes last. ASSERT macros return from the enclosing function, which is why the
    // changes return void; a failure there leaves the change, not the loop.
    const struct
    {
        const char* name;
        std::function<void()> change;
    } rows[] = {
        {"the file as written", [] {}},
        {"the file damaged",
         [] {
             ASSERT_TRUE(
                 platform::writeFileSafely(ReminderCopyBuffer::bufferPath(), QByteArray("rObj003xx")));
         }},
        {"the file removed", [] { ASSERT_TRUE(QFile::remove(ReminderCopyBuffer::bufferPath())); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.change();
        // A new object for each row, so the title can only have come from this Read.
        ReminderClass back;
        ASSERT_EQ(ReminderCopyBuffer::Read(back), 0);
        EXPECT_EQ(back.rs_Title, QStringLiteral("Copied"));
    }

    // A fresh run never pastes what an earlier one left, and reads nothing into a reminder.
    ASSERT_TRUE(platform::writeFileSafely(ReminderCopyBuffer::bufferPath(), ReminderRecord::recordBytes(r)));
    // A valid record was written just before, so having no copy now is due to the reset and not to
    // a missing file.
    ReminderCopyBuffer::resetCopyBuffer();
    EXPECT_FALSE(ReminderCopyBuffer::HasCopy());
    ReminderClass untouched;
    untouched.rs_Title = QStringLiteral("kept");
    // A result other than 0 means nothing was read, and the target must keep its former contents.
    EXPECT_NE(ReminderCopyBuffer::Read(untouched), 0);
    EXPECT_EQ(untouched.rs_Title, QStringLiteral("kept"));
}
