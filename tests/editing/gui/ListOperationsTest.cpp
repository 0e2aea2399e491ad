// New, Delete, Copy, Paste and the refresh after a category change.

#include "EditorFixture.h"

#include "editing/ReminderCopyBuffer.h"
#include "engine/ReminderRecord.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Timer.h"
#include "widgets/frmCalendar.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

using namespace editortest;

namespace {

// Counts by InUse, where nonzero means taken, so the result stays the number of reminders however
// many free slots the table holds. The tests compare it before and after a click, and since
// reminders fill the slots from 0 it also gives the newest slot as count minus one.
int usedSlots()
{
    int n = 0;
    for (const auto& s : RemindersModule::ReminderTable)
        if (s.InUse != 0)
            ++n;
    return n;
}

} // namespace

// The new reminder goes into the first free slot, 6, after the standard six in slots 0 to 5. The
// filter's category is written into it, otherwise its card would not belong in the list being
// shown.
TEST_F(EditorTest, NewListsTheReminderLastWithTheFiltersCategory)
{
    addStandardTable();
    auto& e = open();
    chooseFilter(QStringLiteral("Birthdays"));
    clickTitle(0);
    e.wbButton5_Click();
    EXPECT_EQ(visibleSlots(), (std::vector<qint32>{2, 5, 6}));
    EXPECT_EQ(reminderAt(6).rs_Category, QStringLiteral("Birthdays"));
    EXPECT_NE(reminderAt(6).rs_ID, 0);
    // Not selected; the selected card keeps its place and look.
    EXPECT_EQ(e.State.SelectedRow, 0);
    // Cards are numbered by their place in the filtered list, not by slot: card 0 is slot 2 and
    // card 2 is the new slot 6.
    EXPECT_TRUE(e.card(0).Shape1->fillSolid());
    EXPECT_FALSE(e.card(2).Shape1->fillSolid());
    // Under "-- (All)" and "-- (No category)" a new reminder has no category.
    for (const char* f : {"-- (All)", "-- (No category)"}) {
        chooseFilter(QLatin1String(f));
        e.wbButton5_Click();
        EXPECT_EQ(reminderAt(visibleSlots().back()).rs_Category, QString()) << f;
    }
}

// Three reminders in a table of three leave no free slot. New adds 20 slots at once, 3 + 20 = 23,
// and the reminder takes the first of them, slot 3.
TEST_F(EditorTest, NewInAFullTableGrowsIt)
{
    RemindersModule::resetReminderTable(2);
    for (int i = 0; i < 3; ++i)
        add({QStringLiteral("r%1").arg(i), {}, {}});
    auto& e = open();
    EXPECT_EQ(RemindersModule::ReminderTable.size(), 3u);
    e.wbButton5_Click();
    EXPECT_EQ(RemindersModule::ReminderTable.size(), 23u);
    EXPECT_EQ(visibleSlots().back(), 3);
}

TEST_F(EditorTest, DeleteAsksAndOnYesRemovesTheReminder)
{
    addStandardTable();
    auto& e = open();
    e.wbButton6_Click(); // nothing selected: nothing asked
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    clickTitle(1);
    // The answer has to be queued before the click, because the click asks the question and acts
    // on the answer before it returns.
    ts.dialogs.nextAnswer(platform::vbNo);
    e.wbButton6_Click();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, QStringLiteral("Delete: Plants ?"));
    EXPECT_EQ(ts.dialogs.calls()[0].title, QStringLiteral("Confirm"));
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbYesNo + platform::vbQuestion);
    // No leaves both the table and the selection as they were, so the second click below asks
    // about the same reminder without selecting it again.
    EXPECT_EQ(usedSlots(), 6);
    EXPECT_EQ(e.State.SelectedRow, 1);

    // The id is read before the delete because slots are not stable: removing slot 1 moves Anna
    // from slot 2 to slot 1. Whoever holds a slot number across a delete holds a different
    // reminder afterwards.
    const qint32 annaId = reminderAt(2).rs_ID;
    ts.dialogs.nextAnswer(platform::vbYes);
    e.wbButton6_Click();
    EXPECT_EQ(usedSlots(), 5);
    EXPECT_EQ(reminderAt(1).rs_ID, annaId); // the later ones moved down
    // The selection is dropped instead of passing to the reminder that moved into the freed slot.
    // Otherwise a later commit could write the deleted reminder's page into Anna.
    EXPECT_EQ(e.State.SelectedRow, -1);
    EXPECT_EQ(e.State.HighlightedRow, 0);
    EXPECT_TRUE(e.Picture2->isHidden());
    EXPECT_EQ(visibleSlots().size(), 5u);
    for (const auto& row : e.CardRows)
        EXPECT_FALSE(row.selectedLook);
    // The category that lost its last reminder leaves the filter at the next refill only
    // through the categories file; the list itself is correct.
    EXPECT_EQ(e.card(1).Label1->text(), QStringLiteral("Anna"));
}

// An open calendar or clock belongs to a text box of the selected reminder. Delete closes both and
// clears LoadedTextBox, so that no later pick is written for a reminder that is gone.
TEST_F(EditorTest, DeleteClosesThePickersOfTheDeletedReminder)
{
    addStandardTable();
    auto& e = open();
    clickTitle(0);
    e.calendar().Load();
    frmClock::instance().Load();
    frmClock::instance().LoadedTextBox = QStringLiteral("text5");
    ts.dialogs.nextAnswer(platform::vbYes);
    e.wbButton6_Click();
    EXPECT_FALSE(e.calendar().isLoaded());
    EXPECT_FALSE(frmClock::instance().isLoaded());
    EXPECT_TRUE(frmClock::instance().LoadedTextBox.isEmpty());
}

TEST_F(EditorTest, DeleteUnderAKeptFilterKeepsIt)
{
    addStandardTable();
    auto& e = open();
    chooseFilter(QStringLiteral("Birthdays"));
    clickTitle(0);
    ts.dialogs.nextAnswer(platform::vbYes);
    e.wbButton6_Click();
    EXPECT_EQ(e.Combo2->currentText(), QStringLiteral("Birthdays"));
    // The filter listed slots 2 and 5. Deleting slot 2 moves Ben from 5 to 4, so the cards must
    // take over the new slot numbers and not just lose one entry.
    EXPECT_EQ(visibleSlots(), std::vector<qint32>{4});
    EXPECT_EQ(reminderAt(4).rs_Title, QStringLiteral("Ben"));
}

TEST_F(EditorTest, CopyAndPasteMakeANewReminderFromTheCopy)
{
    addStandardTable();
    auto& e = open();
    // Paste before any Copy of this run does nothing, even with a buffer on disk.
    ASSERT_TRUE(platform::ensurePrivateDir(env.programData()));
    // A valid record is put on disk so that the Paste below has something it could read. Only the
    // ReminderCopied flag of this run decides whether Paste does anything.
    ASSERT_TRUE(ReminderRecord::SaveData_To_File(reminderAt(0), ReminderCopyBuffer::bufferPath()));
    e.wbButton9_Click();
    EXPECT_EQ(usedSlots(), 6);
    // Copy without a selection writes nothing.
    e.wbButton8_Click();
    EXPECT_FALSE(ReminderCopyBuffer::ReminderCopied);

    clickTitle(2);
    // A creation day that cannot be today's, so that the check on the pasted reminder can tell a
    // fresh day from a copied one.
    reminderAt(2).rs_DayCreated = 5;
    e.wbButton8_Click();
    EXPECT_TRUE(ReminderCopyBuffer::ReminderCopied);
    // The click does not wait for the file to be written. Each test that looks at the buffer file
    // or at a write error calls finishWrites() first.
    ReminderCopyBuffer::finishWrites();
    EXPECT_EQ(QFileInfo(ReminderCopyBuffer::bufferPath()).absolutePath(), env.programData());
    // The filter is changed between Copy and Paste to show which category wins: Anna was copied
    // from "Birthdays", but the pasted reminder gets "Home", as New would give it.
    chooseFilter(QStringLiteral("Home"));
    e.wbButton9_Click();
    EXPECT_EQ(usedSlots(), 7);
    const ReminderClass& pasted = reminderAt(6);
    EXPECT_EQ(pasted.rs_Title, QStringLiteral("Anna"));
    EXPECT_EQ(pasted.rs_Icon, QStringLiteral("Gift"));
    EXPECT_EQ(pasted.rs_Category, QStringLiteral("Home"));
    EXPECT_EQ(pasted.rs_DayCreated, TimeRoutines::GetTodayDayNumber());
    // The two id fields identify a reminder together, so one of them may be equal. Only an equal
    // pair would make the copy and its source the same reminder.
    EXPECT_FALSE(pasted.rs_ID == reminderAt(2).rs_ID && pasted.rs_ID2 == reminderAt(2).rs_ID2);
    EXPECT_EQ(reminderAt(2).rs_DayCreated, 5); // the copied one is unchanged
    EXPECT_EQ(visibleSlots(), (std::vector<qint32>{1, 6}));
    EXPECT_EQ(e.State.SelectedRow, -1);
}

// The first record holds 500 characters of text and the second far fewer. Writing the second over
// the first without cutting the file would leave the tail of the long one behind, so the whole
// file is compared and not only its start.
TEST_F(EditorTest, ALaterShorterCopyLeavesNoBytesOfTheEarlierOne)
{
    addStandardTable();
    reminderAt(0).rs_Text = QString(500, QLatin1Char('x'));
    auto& e = open();
    clickTitle(0);
    e.wbButton8_Click();
    clickTitle(1);
    e.wbButton8_Click();
    ReminderCopyBuffer::finishWrites();
    QByteArray expected;
    {
        // The inner block ends the writer and the buffer before the bytes in expected are
        // compared.
        QBuffer buffer(&expected);
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        platform::BinaryWriter w(buffer);
        ASSERT_TRUE(ReminderRecord::SaveData_To_File(reminderAt(1), w));
    }
    EXPECT_EQ(platform::readWholeFile(ReminderCopyBuffer::bufferPath()).value_or(QByteArray()), expected);
}

// The file is for a later run: a buffer file changed or removed after Copy changes nothing of
// what Paste gives.
TEST_F(EditorTest, PasteGivesTheCopyWhateverBecameOfTheFile)
{
    // The rows only store functions, which run inside the loop after the table has been filled.
    // That is why reminderAt(1) may appear here before addStandardTable(). An ASSERT inside such a
    // function leaves that function, not the test.
    const struct
    {
        const char* name;
        std::function<void()> change;
    } rows[] = {
        {"damaged",
         [] {
             const QByteArray whole = platform::readWholeFile(ReminderCopyBuffer::bufferPath()).value();
             ASSERT_TRUE(
                 platform::writeFileSafely(ReminderCopyBuffer::bufferPath(), whole.left(whole.size() / 2)));
         }},
        {"removed", [] { ASSERT_TRUE(QFile::remove(ReminderCopyBuffer::bufferPath())); }},
        {"another reminder's",
         [this] {
             ASSERT_TRUE(ReminderRecord::SaveData_To_File(reminderAt(1), ReminderCopyBuffer::bufferPath()));
         }},
    };
    addStandardTable();
    auto& e = open();
    clickTitle(0);
    e.wbButton8_Click();
    ReminderCopyBuffer::finishWrites();
    int used = usedSlots();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each round starts from a whole file again, since the round before may have cut, removed
        // or replaced it.
        ASSERT_TRUE(ReminderRecord::SaveData_To_File(reminderAt(0), ReminderCopyBuffer::bufferPath()));
        row.change();
        e.wbButton9_Click();
        // Every Paste adds one reminder at the end: six are in use at first, so the three rounds
        // give 7, 8 and 9, and the pasted one is in slot used - 1.
        ASSERT_EQ(usedSlots(), ++used);
        EXPECT_EQ(reminderAt(used - 1).rs_Title, reminderAt(0).rs_Title);
    }
    EXPECT_TRUE(ts.dialogs.prompts().isEmpty());
}

// A copy whose file cannot be written (the data folder is a file) is pasted all the same; the
// failure is said once with the system's reason, a later Copy and the retries are quiet, and the
// retry once the folder can be made writes the newest copy.
TEST_F(EditorTest, ACopyThatCannotBeWrittenIsSaidOnceAndPastedAllTheSame)
{
    addStandardTable();
    auto& e = open();
    QDir().mkpath(env.dataHome());
    // An ordinary file is put where the data folder should be, so creating the folder or anything
    // below it fails with "Not a directory". Its parent folder has to exist first, or the blocker
    // itself could not be made.
    QFile blocker(env.programData());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    clickTitle(0);
    e.wbButton8_Click();
    EXPECT_TRUE(ReminderCopyBuffer::ReminderCopied);
    ReminderCopyBuffer::finishWrites();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Tolvane could not save the copied reminder to " +
                                                ReminderCopyBuffer::bufferPath() +
                                                ":\r\nNot a directory\r\nTolvane keeps trying to save it.");
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbExclamation + platform::vbOKOnly);
    // Paste works from the copy held in memory, so the failed write does not matter to it.
    e.wbButton9_Click();
    EXPECT_EQ(usedSlots(), 7);
    EXPECT_EQ(reminderAt(6).rs_Title, reminderAt(0).rs_Title);

    clickTitle(1);
    e.wbButton8_Click();
    ReminderCopyBuffer::finishWrites();
    // The timer is fetched after a failed write and may be null before one. The test fires it by
    // hand, so the retry does not depend on real time passing.
    platform::Timer* retry = ReminderCopyBuffer::retryTimer();
    ASSERT_TRUE(retry && retry->isEnabled());
    retry->fire();
    ReminderCopyBuffer::finishWrites();
    EXPECT_EQ(ts.dialogs.calls().size(), 1) << "the later copy and the retry are quiet";

    // With the blocker gone the folder can be made. The file then holds reminder 1, the second
    // copy, because a retry writes the latest record and not the one whose write failed first.
    ASSERT_TRUE(QFile::remove(env.programData()));
    retry->fire();
    ReminderCopyBuffer::finishWrites();
    EXPECT_EQ(platform::readWholeFile(ReminderCopyBuffer::bufferPath()),
              ReminderRecord::recordBytes(reminderAt(1)));
    EXPECT_FALSE(retry->isEnabled()) << "nothing left to try again";
    EXPECT_EQ(ts.dialogs.calls().size(), 1);
}

// Copy commits the form before it takes the reminder. When the commit is refused it must stop
// there, otherwise the buffer would hold a state the user does not see on the page.
TEST_F(EditorTest, ARefusedCommitCopiesNothing)
{
    addStandardTable();
    auto& e = open();
    clickTitle(0);
    e.refuse = true;
    e.wbButton8_Click();
    EXPECT_FALSE(ReminderCopyBuffer::ReminderCopied);
    EXPECT_FALSE(QFileInfo::exists(ReminderCopyBuffer::bufferPath()));
}

TEST_F(EditorTest, ACommittedCategoryChangeHidesTheCardThatLeftTheFilter)
{
    addStandardTable();
    auto& e = open();
    chooseFilter(QStringLiteral("Birthdays"));
    clickTitle(0); // Anna
    e.Combo1->setEditText(QStringLiteral("friends"));
    clickTitle(1); // Ben: the commit moves Anna to "Friends"
    EXPECT_EQ(reminderAt(2).rs_Category, QStringLiteral("Friends"));
    // A card that leaves the filter is hidden but keeps its row number, so Ben stays row 1
    // although he is now drawn at the top. isHidden() asks for the widget's own flag and so does
    // not need the window to be on screen.
    EXPECT_TRUE(e.card(0).Shape1->isHidden());
    EXPECT_TRUE(e.card(0).nextrunLabel->isHidden());
    EXPECT_EQ(e.card(1).Shape1->y(), 0); // moved up by one card
    EXPECT_EQ(e.State.SelectedRow, 1);
    EXPECT_TRUE(e.Label12->isHidden());
    EXPECT_EQ(e.Combo2->currentText(), QStringLiteral("Birthdays"));
    // The new category must be offered in the filter at once, while the chosen entry stays
    // "Birthdays".
    EXPECT_GE(e.Combo2->findText(QStringLiteral("Friends")), 0);
    // When no card is left, the empty-list labels show.
    reminderAt(5).rs_Category = QStringLiteral(" other ");
    // Ben's category was changed directly in the table, so no commit runs the refresh and the test
    // calls it itself.
    e.UpdateRList_ByCategory(QStringLiteral("Birthdays"));
    EXPECT_TRUE(e.card(1).Shape1->isHidden());
    EXPECT_FALSE(e.Label12->isHidden());
    EXPECT_FALSE(e.Label15->isHidden());
}

// Slot 0 has "Work" and slot 3 now has "  WORK ", and both stay listed. Under "-- (No category)"
// only slot 4 was listed, so giving it a category empties the list.
TEST_F(EditorTest, TheRefreshComparesCategoriesTrimmedAndWithoutCase)
{
    addStandardTable();
    auto& e = open();
    chooseFilter(QStringLiteral("Work"));
    reminderAt(3).rs_Category = QStringLiteral("  WORK ");
    e.UpdateRList_ByCategory(QStringLiteral("Work"));
    EXPECT_EQ(visibleSlots(), (std::vector<qint32>{0, 3}));
    chooseFilter(QStringLiteral("-- (No category)"));
    reminderAt(4).rs_Category = QStringLiteral("Somewhere");
    e.UpdateRList_ByCategory(QStringLiteral("-- (No category)"));
    EXPECT_TRUE(visibleSlots().empty());
    EXPECT_FALSE(e.Label12->isHidden());
}

// "-- (All)" is no category name. If the refresh compared it like one, no reminder would match and
// all six cards would go.
TEST_F(EditorTest, UnderAllACategoryChangeHidesNoCard)
{
    addStandardTable();
    auto& e = open();
    clickTitle(0);
    e.Combo1->setEditText(QStringLiteral("Elsewhere"));
    clickTitle(1);
    EXPECT_EQ(reminderAt(0).rs_Category, QStringLiteral("Elsewhere"));
    EXPECT_EQ(visibleSlots().size(), 6u);
    EXPECT_EQ(e.Combo2->currentText(), QStringLiteral("-- (All)"));
}

// The argument is a table slot and the result a row: slot 5 is the second card under "Birthdays",
// row 1. A slot without a visible card leaves the selection alone instead of clearing it.
TEST_F(EditorTest, SelectingBySlotFindsTheVisibleCard)
{
    addStandardTable();
    auto& e = open();
    chooseFilter(QStringLiteral("Birthdays"));
    e.SelectReminder_Using_RListIndex(5);
    EXPECT_EQ(e.State.SelectedRow, 1);
    e.SelectReminder_Using_RListIndex(0); // not listed under this filter
    EXPECT_EQ(e.State.SelectedRow, 1);
}
