// The quick-add form's rules without its window: the pending reminder, the check-box groups,
// what Ok, Cancel, More Options and Run write, and a pending slot that moved or went away.
#include "editing/QuickAddModel.h"

#include "EditingGlobals.h"
#include "QtPrinters.h"
#include "ReminderFields.h"
#include "TestServices.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using RemindersModule::ReminderTable;

// The style is a sum of the button and icon values, so it is compared as one number.
constexpr int kExclamation = platform::vbOKOnly + platform::vbExclamation;

class QuickAdd : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the entry is written after EditingGlobals has
    // been set up. The category cases below look up its name and its icon, "Home".
    QuickAdd() { RemindersModule::CategoryTable[1] = {QStringLiteral("Next Door"), QStringLiteral("Home")}; }
    // An ordinary reminder of the user's in `slot`.
    static void placeMine(int slot, qint32 id)
    {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = id;
        r->rs_Title = QStringLiteral("Mine %1").arg(id);
        // InUse is -1 for a taken slot, and Pending 0 marks the reminder as ordinary and not owned
        // by a quick-add form.
        ReminderTable[size_t(slot)] = {-1, 0, r};
    }

public:
    // Public because the check functions in kApply are outside the fixture and call it.
    static std::vector<HourSetupEntry> hours(const ReminderClass& r)
    {
        std::vector<HourSetupEntry> out;
        // The bound is inclusive, since HourSetupList_Size is the last index; an empty list has -1
        // and the loop does not run.
        for (qint32 i = 0; i <= r.HourSetupList_Size; ++i) {
            HourSetupEntry h;
            r.GetHourSetup(i, h.Enabled, h.StartMinute, h.EndMinute, h.EveryXMinutes);
            out.push_back(h);
        }
        return out;
    }

protected:
    testsupport::TestServices ts;
    editingtest::EditingGlobals globals{3};
};

qint32 day(int d, int m, int y)
{
    return TimeRoutines::DayNumberFromDate(d, m, y);
}

TEST_F(QuickAdd, OpenPutsAPendingReminderIntoTheFirstFreeSlot)
{
    placeMine(0, 0);
    ts.clock.setTick(77);
    QuickAddModel q;
    // Slot 0 is taken, so the first free one is 1.
    EXPECT_EQ(q.open(), 1);
    const RemindersModule::ReminderSlot& s = ReminderTable[1];
    EXPECT_EQ(s.InUse, -1);
    EXPECT_NE(s.Pending, 0);
    EXPECT_EQ(q.form.onDate, "dd/mm/yyyy");
    const ReminderClass& r = *s.Reminder;
    EXPECT_EQ(r.rs_ID, 1);
    // The clock's tick becomes the second half of the id pair, by which the form finds its
    // reminder again later.
    EXPECT_EQ(r.rs_ID2, 77);
    EXPECT_EQ(r.rs_Enabled, -1);
    EXPECT_EQ(r.rs_Reminder_Type, 0);
    EXPECT_EQ(r.rs_Title, "New Reminder");
    EXPECT_EQ(r.rs_Text, "...");
    EXPECT_EQ(r.rs_PlaySound, -1);
    EXPECT_EQ(r.rs_DayCreated, TimeRoutines::GetTodayDayNumber());
    // No defaults: no hour condition and the date rule of a new object.
    EXPECT_EQ(r.HourSetupList_Size, -1);
    EXPECT_EQ(r.rs_DateType_Used, 0);
    EXPECT_EQ(r.rs_REveryDay, 0);
}

TEST_F(QuickAdd, TheGroupsNeverEmpty)
{
    QuickAddModel q;
    // Today is the only day ticked, and a day is always needed, so the untick is refused.
    q.untickBox(QuickAddModel::TodayBox);
    EXPECT_TRUE(q.form.ticked[QuickAddModel::TodayBox]);
    q.tickBox(QuickAddModel::OnBox);
    EXPECT_FALSE(q.form.ticked[QuickAddModel::TodayBox]);
    EXPECT_FALSE(q.form.ticked[QuickAddModel::TomorrowBox]);
    EXPECT_TRUE(q.form.ticked[QuickAddModel::OnBox]);
    // A toggle follows the same rule: the last tick of the group cannot be toggled away.
    q.toggleBox(QuickAddModel::OnBox);
    EXPECT_TRUE(q.form.ticked[QuickAddModel::OnBox]);

    // Box 1 is the only time ticked on a new form, so it stays. Once boxes 0 and 3 are ticked as
    // well, it can be cleared.
    q.untickBox(1);
    EXPECT_TRUE(q.form.ticked[1]);
    q.tickBox(0);
    q.tickBox(3);
    q.untickBox(1);
    EXPECT_FALSE(q.form.ticked[1]);
    EXPECT_TRUE(q.form.ticked[0]);
    EXPECT_TRUE(q.form.ticked[3]);
    // Time boxes do not untick each other.
    q.toggleBox(2);
    EXPECT_TRUE(q.form.ticked[0] && q.form.ticked[2] && q.form.ticked[3]);
}

struct ApplyCase
{
    const char* name;
    // Changes the form after open; an empty function leaves it as opened.
    std::function<void(QuickAddModel::Form&)> fill;
    // What a write that is not silent returns; a silent one returns true in every case.
    bool written;
    QString message; // shown by a write that is not silent; "" for none
    std::function<void(const ReminderClass&)> check;
};

const ApplyCase kApply[] = {
    {"TodayAtSix",
     {},
     true,
     "",
     [](const ReminderClass& r) {
         EXPECT_EQ(r.rs_DateType_Used, 3);
         // The default form means today, and the test clock stands at 15 May 2024. The day number
         // is stored along with day, month and year.
         EXPECT_EQ(r.rs_SRLongday, day(15, 5, 2024));
         EXPECT_EQ(r.rs_SRDay, 15);
         EXPECT_EQ(r.rs_SRMonth, 5);
         EXPECT_EQ(r.rs_SRYear, 2024);
         EXPECT_EQ(r.rs_Reminder_Type, 1);
         EXPECT_EQ(r.rs_Title, "New Reminder");
         EXPECT_EQ(r.rs_Text, "...\r\n");
         EXPECT_EQ(r.rs_Category, "");
         EXPECT_EQ(r.rs_Icon, "");
     }},
    {"TomorrowStartUpAndThreeTimes",
     [](QuickAddModel::Form& f) {
         // Indexes 0 to 3 are start up and the three times, 4 to 6 are today, tomorrow and a given
         // date.
         f.ticked = {true, true, true, true, false, true, false};
         f.displayMode = 2;
     },
     true, "",
     [](const ReminderClass& r) {
         EXPECT_EQ(r.rs_SRLongday, day(16, 5, 2024));
         EXPECT_EQ(r.rs_Reminder_Type, 2);
         // 1080, 1200 and 1320 are 18:00, 20:00 and 22:00, the times a new form offers. The
         // conditions are written in box order, with start up first.
         const std::vector<HourSetupEntry> want{
             {-1, -1, 0, 0}, {-1, 1080, 0, 0}, {-1, 1200, 0, 0}, {-1, 1320, 0, 0}};
         EXPECT_EQ(QuickAdd::hours(r), want);
     }},
    {"OnADate",
     [](QuickAddModel::Form& f) {
         f.ticked = {false, true, false, false, false, false, true};
         f.onDate = "1.7.2024";
     },
     true, "", [](const ReminderClass& r) { EXPECT_EQ(r.rs_SRLongday, day(1, 7, 2024)); }},
    {"OnADateWithoutAYear",
     [](QuickAddModel::Form& f) {
         f.ticked = {false, true, false, false, false, false, true};
         // A date needs its year. It is refused before the date rule is written, so the date type
         // keeps its value of 0.
         f.onDate = "01/07";
     },
     false, "Invalid date: \r\n01/07", [](const ReminderClass& r) { EXPECT_EQ(r.rs_DateType_Used, 0); }},
    {"BadTime",
     [](QuickAddModel::Form& f) {
         f.ticked[0] = f.ticked[2] = true;
         // Start up has no time text, so times[1] belongs to box 2. Box 1 is still ticked from the
         // start, which is why 18:00 is already written when 25:00 stops the work.
         f.times[1] = "25:00";
     },
     false, "Invalid time: 25:00",
     [](const ReminderClass& r) {
         // What came before the bad box stays written.
         const std::vector<HourSetupEntry> want{{-1, -1, 0, 0}, {-1, 1080, 0, 0}};
         EXPECT_EQ(QuickAdd::hours(r), want);
     }},
    {"LowerCaseCategoryIsCapitalised", [](QuickAddModel::Form& f) { f.category = "  next   door "; }, true,
     "",
     [](const ReminderClass& r) {
         // The blanks are trimmed and reduced to one before the words are capitalised, so the
         // result matches the table's entry and picks up its icon.
         EXPECT_EQ(r.rs_Category, "Next Door");
         EXPECT_EQ(r.rs_Icon, "Home");
     }},
    {"CategoryWithCapitalsAsTyped", [](QuickAddModel::Form& f) { f.category = "wORK"; }, true, "",
     [](const ReminderClass& r) {
         // Capitals in the typed text keep it as it is, and an icon is still found for it.
         EXPECT_EQ(r.rs_Category, "wORK");
         EXPECT_EQ(r.rs_Icon, "Write");
     }},
    {"UnknownCategoryNoIcon", [](QuickAddModel::Form& f) { f.category = "Garden"; }, true, "",
     [](const ReminderClass& r) {
         EXPECT_EQ(r.rs_Category, "Garden");
         // An unknown category is kept; only the icon stays empty.
         EXPECT_EQ(r.rs_Icon, "");
     }},
};

// Joins the plain fixture with the parameter interface, so the TEST_P cases share its services,
// globals and helpers.
class QuickAddApply : public QuickAdd, public ::testing::WithParamInterface<ApplyCase>
{};

TEST_P(QuickAddApply, WritesTheFormIntoThePendingReminder)
{
    const ApplyCase& c = GetParam();
    QuickAddModel q;
    const qint32 slot = q.open();
    // Calling an empty std::function throws, so the default case has to be skipped here.
    if (c.fill)
        c.fill(q.form);
    EXPECT_EQ(q.ApplyForm_ToReminder(false), c.written);
    if (c.message.isEmpty()) {
        EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    } else {
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        EXPECT_EQ(ts.dialogs.calls()[0].prompt, c.message);
        EXPECT_EQ(ts.dialogs.calls()[0].style, kExclamation);
    }
    c.check(*ReminderTable[size_t(slot)].Reminder);
    // Silent: no message, and the write goes on past what it skips.
    ts.dialogs.clear();
    // The form is unchanged, so for the refused cases the same bad entry now passes without a
    // message.
    EXPECT_TRUE(q.ApplyForm_ToReminder(true));
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    // Writing alone does not end the pending state; ok and moreOptions do that.
    EXPECT_NE(ReminderTable[size_t(slot)].Pending, 0);
}

INSTANTIATE_TEST_SUITE_P(Form, QuickAddApply, ::testing::ValuesIn(kApply),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(QuickAdd, OkMakesItOrdinaryAndRefusesABadEntry)
{
    QuickAddModel q;
    const qint32 slot = q.open();
    q.form.ticked[2] = true;
    q.form.times[1] = "x";
    EXPECT_FALSE(q.ok());
    // After a refusal the reminder stays pending, so the form can be corrected and Ok pressed
    // again, or cancelled.
    EXPECT_NE(ReminderTable[size_t(slot)].Pending, 0);
    q.form.times[1] = "21:15";
    EXPECT_TRUE(q.ok());
    EXPECT_EQ(ReminderTable[size_t(slot)].Pending, 0);
    EXPECT_EQ(ReminderTable[size_t(slot)].InUse, -1);
    // Closing afterwards keeps it.
    q.cancel();
    EXPECT_EQ(ReminderTable[size_t(slot)].InUse, -1);
}

TEST_F(QuickAdd, RunThenOkLeavesExactlyTheLastConditions)
{
    QuickAddModel q;
    const qint32 slot = q.open();
    q.form.ticked[0] = true;
    // Run writes start up and 18:00 and returns the slot, but leaves the reminder pending because
    // the form stays open.
    EXPECT_EQ(q.run(), slot);
    EXPECT_NE(ReminderTable[size_t(slot)].Pending, 0);
    q.form.ticked[0] = false;
    q.form.ticked[3] = true;
    EXPECT_TRUE(q.ok());
    // The second write replaces the first one's conditions. Appending would leave the start-up
    // entry and list 18:00 twice.
    const std::vector<HourSetupEntry> want{{-1, 1080, 0, 0}, {-1, 1320, 0, 0}};
    EXPECT_EQ(hours(*ReminderTable[size_t(slot)].Reminder), want);
}

TEST_F(QuickAdd, CancelFreesTheSlotAndRunRefusesABadDate)
{
    QuickAddModel q;
    const qint32 slot = q.open();
    q.tickBox(QuickAddModel::OnBox);
    // The date box still holds its pattern "dd/mm/yyyy", which is no date; -1 tells the caller
    // there is nothing to run.
    EXPECT_EQ(q.run(), -1);
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Invalid date: \r\ndd/mm/yyyy"});
    EXPECT_TRUE(q.cancel());
    EXPECT_EQ(ReminderTable[size_t(slot)].InUse, 0);
    // The slot lets go of its reminder as well as being marked free.
    EXPECT_EQ(ReminderTable[size_t(slot)].Reminder, nullptr);
}

TEST_F(QuickAdd, MoreOptionsWritesSilentlyAndHandsOverTheSlot)
{
    QuickAddModel q;
    const qint32 slot = q.open();
    q.tickBox(QuickAddModel::OnBox);
    q.form.ticked[1] = true;
    // times[0] is the text of box 1, the only time ticked, so skipping it leaves no hour condition
    // at all.
    q.form.times[0] = "nope";
    q.form.title = "Call";
    EXPECT_EQ(q.moreOptions(), slot);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    const ReminderClass& r = *ReminderTable[size_t(slot)].Reminder;
    // The slot now holds an ordinary reminder, so it no longer depends on the form.
    EXPECT_EQ(ReminderTable[size_t(slot)].Pending, 0);
    // The unreadable date leaves the date fields of a new object; the bad time is skipped.
    EXPECT_EQ(r.rs_DateType_Used, 0);
    EXPECT_EQ(r.rs_SRLongday, 0);
    EXPECT_EQ(r.HourSetupList_Size, -1);
    EXPECT_EQ(r.rs_Title, "Call");
}

TEST_F(QuickAdd, TitleGoesIntoAnUntouchedText)
{
    QuickAddModel q;
    // The title is still the default, so leaving it copies nothing.
    q.titleLeft();
    EXPECT_EQ(q.form.text, "...\r\n");
    q.form.title = "Dentist";
    q.titleLeft();
    EXPECT_EQ(q.form.text, "Dentist");
    q.form.title = "Doctor";
    q.titleLeft();
    // The text is no longer the placeholder after the first copy, so a later title does not
    // replace it.
    EXPECT_EQ(q.form.text, "Dentist");
}

// Another reminder deleted below the pending one moves it down a slot: the form follows it by its
// id pair and never writes or frees the reminder that now sits in its old slot.
TEST_F(QuickAdd, APendingReminderThatMovedIsFollowedByItsIdPair)
{
    placeMine(0, 0);
    QuickAddModel q;
    ASSERT_EQ(q.open(), 1);
    // Slot 2 is filled so that another reminder moves into the form's old slot when slot 0 is
    // deleted.
    placeMine(2, 5);
    RemindersModule::DeleteReminderSlot(0);
    // Deleting slot 0 moves the pending reminder from 1 to 0 and the one with id 5 from 2 to 1. A
    // remembered slot number would now point at the wrong reminder.
    ASSERT_EQ(q.pendingSlot(), 0);
    // Taken after the move, as the reminder now in slot 1 is the one that run and ok must leave
    // alone.
    const QStringList mine = editingtest::reminderFields(*ReminderTable[1].Reminder);

    q.form.title = "Moved";
    EXPECT_EQ(q.run(), 0);
    EXPECT_TRUE(q.ok());
    EXPECT_EQ(ReminderTable[0].Reminder->rs_Title, "Moved");
    EXPECT_EQ(ReminderTable[0].Pending, 0);
    EXPECT_EQ(editingtest::reminderFields(*ReminderTable[1].Reminder), mine);
    EXPECT_EQ(ReminderTable[1].Pending, 0);
}

struct GoneCase
{
    const char* name;
    // Turns each button into one yes or no: ok and cancel return it themselves, while moreOptions
    // and run return a slot, with -1 for none.
    std::function<bool(QuickAddModel&)> press; // true when the form closes
    bool closes;
};

class QuickAddGone : public QuickAdd, public ::testing::WithParamInterface<GoneCase>
{};

TEST_P(QuickAddGone, AReminderDeletedMeanwhileIsNeverWritten)
{
    // Gives the pending reminder 123 as the second half of its id pair. placeMine sets only rs_ID,
    // so an equal rs_ID must not be taken for a match.
    ts.clock.setTick(123);
    QuickAddModel q;
    ASSERT_EQ(q.open(), 0);
    RemindersModule::DeleteReminderSlot(0);
    // Both slots are filled again after the deletion, so a write or a release through the old slot
    // number would hit one of these.
    placeMine(0, 0);
    placeMine(1, 3);
    const QStringList first = editingtest::reminderFields(*ReminderTable[0].Reminder);
    const QStringList second = editingtest::reminderFields(*ReminderTable[1].Reminder);

    // A changed title makes a stray write show in the compared fields.
    q.form.title = "Never";
    EXPECT_EQ(GetParam().press(q), GetParam().closes);
    EXPECT_EQ(ReminderTable[0].InUse, -1);
    EXPECT_EQ(ReminderTable[1].InUse, -1);
    EXPECT_EQ(editingtest::reminderFields(*ReminderTable[0].Reminder), first);
    EXPECT_EQ(editingtest::reminderFields(*ReminderTable[1].Reminder), second);
    // The user is told nothing: with no reminder left to refuse, the button has simply nothing to
    // do.
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// Ok and Cancel close the form even though its reminder is gone, so the user is not stuck in it.
// More Options and Run have no slot to hand on and return -1.
INSTANTIATE_TEST_SUITE_P(
    Buttons, QuickAddGone,
    ::testing::Values(GoneCase{"Ok", [](QuickAddModel& q) { return q.ok(); }, true},
                      GoneCase{"Cancel", [](QuickAddModel& q) { return q.cancel(); }, true},
                      GoneCase{"MoreOptions", [](QuickAddModel& q) { return q.moreOptions() != -1; }, false},
                      GoneCase{"Run", [](QuickAddModel& q) { return q.run() != -1; }, false}),
    [](const auto& row) { return std::string(row.param.name); });

} // namespace
