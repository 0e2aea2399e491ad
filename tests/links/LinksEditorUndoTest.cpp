/*
 * Checks what the editor model can take back: the undo stack, the backup made on opening, and the
 * panel text that is committed to the list. An operation pushes a snapshot before it changes the
 * list, an undo pops one and restores list and selection, and closing either saves, puts the
 * backup back or leaves everything open. The stack outlives a closed window while the backup does
 * not, so the order of Open, Save, undo and Close decides which list remains. A last test runs
 * random operations, checks the list's structure after each step and undoes them all.
 */
#include "LinksEditorFixture.h"

#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksTree.h"

#include <QBuffer>

#include <algorithm>
#include <vector>

#include <random>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using Module1::Global_LinkArray;
using namespace linknotation;

namespace {

using LinksEditorUndo = LinksEditorFixture;

// The list as the links file stores it.
QByteArray fileBytes(const LinkArray& l)
{
    // Comparing these bytes covers the fields of the listed entries but not the spare entries
    // behind the end marker, whose number an undo may change. The last index passed is one below
    // the end, so an empty list is written with -1.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(Module1::writeLinksFile(buffer, l, LinkListOps::endOf(l) - 1));
    return buffer.data();
}

// Snapshot number n is taken before edit n and holds n - 1 links. Sixty pushes on a stack of 51
// drop the first nine.
TEST_F(LinksEditorUndo, SixtyEditsKeepTheNewestFiftyOne)
{
    LinksEditorModel& m = open("");
    for (int k = 0; k < 60; ++k)
        m.AddLink(QString::number(k));
    EXPECT_EQ(m.UndoCount(), 51);
    // The oldest snapshot left was taken before the tenth edit, the newest before the sixtieth.
    EXPECT_EQ(m.undoSlot(0).Get_LinksArray_Size(), 8);
    // Get_LinksArray_Size gives the last index, not a count: 59 links before the sixtieth edit
    // give 58, and the 9 links before the tenth give 8.
    EXPECT_EQ(m.undoSlot(50).Get_LinksArray_Size(), 58);
    m.UndoLastAction();
    EXPECT_EQ(LinkListOps::endOf(Global_LinkArray()), 59);
    EXPECT_EQ(Global_LinkArray().size(), 69u); // exactly ten spare entries
    // A new link goes below the selected one and becomes the selection, so the list grew at its
    // end and the last of the 59 links was selected.
    EXPECT_EQ(m.SelectedIndex, 58);
    for (int k = 0; k < 50; ++k)
        m.UndoLastAction();
    EXPECT_EQ(m.UndoCount(), 0);
    // The first nine edits can no longer be undone, as their snapshots were dropped.
    EXPECT_EQ(LinkListOps::endOf(Global_LinkArray()), 9);
    const LinkArray before = Global_LinkArray();
    m.UndoLastAction(); // nothing left
    EXPECT_EQ(Global_LinkArray(), before);
}

// A long list edited again and again: each snapshot below the newest keeps only the entries it
// changed, and undoing every edit gives back each list before it, entry for entry.
TEST_F(LinksEditorUndo, SnapshotsBelowTheNewestKeepOnlyWhatChanged)
{
    QStringList notation;
    for (int k = 0; k < 2000; ++k)
        notation << "0l" + QString::number(k);
    // Row 3 is selected only for the first round. A delete clears the selection, so from then on a
    // new link goes to index 0, moves down to 1 and is deleted there, which brings back the 2000
    // entries.
    LinksEditorModel& m = open(notation.join(' '), 3);
    std::vector<LinkArray> before;
    // 51 edits fill the stack exactly. One more would drop the oldest snapshot, and `before[0]`
    // could not be reached.
    for (int k = 0; k < 51; ++k) {
        before.push_back(Global_LinkArray());
        if (k % 3 == 0)
            m.AddLink("http://" + QString::number(k));
        else if (k % 3 == 1)
            m.moveUpDown(1);
        else
            m.Delete();
    }
    ASSERT_EQ(m.UndoCount(), 51);
    for (int slot = 0; slot < 50; ++slot) {
        SCOPED_TRACE(slot);
        // Swapping two neighbours changes two entries, the largest change among these edits.
        // Storing the rest of the list again would show up here as about 2000 entries.
        EXPECT_LE(m.undoSlot(slot).entries().size(), 2u);
        // The length is still that of the full list at that time, 2000 or 2001 entries, however
        // few are stored.
        EXPECT_GE(m.undoSlot(slot).Get_LinksArray_Size(), 1998);
    }
    // The newest snapshot holds its list in full; the ones below it are told apart from it step by
    // step, so they can only be restored in order from the top.
    EXPECT_EQ(m.undoSlot(50).entries().size(), size_t(LinkListOps::endOf(before.back())));
    for (int k = 50; k >= 0; --k) {
        SCOPED_TRACE(k);
        m.UndoLastAction();
        const LinkArray& expected = before[static_cast<size_t>(k)];
        const int end = LinkListOps::endOf(expected);
        // Stops the test when the lengths differ, because the comparison below reads `end` entries
        // from both arrays.
        ASSERT_EQ(LinkListOps::endOf(Global_LinkArray()), end);
        // Compares only up to the end marker, since the arrays may have different numbers of spare
        // entries.
        EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + end, Global_LinkArray().begin()));
    }
}

// The first link goes to the top because nothing is selected: "0" with depth digit 0 gives "00
// 0a". The snapshot of "0a" alone is the one dropped by the 52nd edit, so the undos end one edit
// short of the opened list.
TEST_F(LinksEditorUndo, FiftyTwoEditsUndoToTheListAfterTheFirst)
{
    LinksEditorModel& m = open("0a");
    for (int k = 0; k < 52; ++k)
        m.AddLink(QString::number(k));
    for (int k = 0; k < 51; ++k)
        m.UndoLastAction();
    EXPECT_EQ(urls(Global_LinkArray()), "00 0a");
    EXPECT_EQ(m.SelectedIndex, 0);
    // The stack is empty now, so this call must leave the list alone.
    m.UndoLastAction();
    EXPECT_EQ(urls(Global_LinkArray()), "00 0a");
}

TEST_F(LinksEditorUndo, UndoToAnEmptyListGivesThirtyOneEntriesAndNoSelection)
{
    LinksEditorModel& m = open("");
    m.AddLink("http://");
    // Cleared by hand so that the check at the end sees the flag set by the undo and not by the
    // edit.
    m.ListModified = false;
    m.UndoLastAction();
    // An undo to a list with entries leaves ten spare ones; an empty list gets a larger array of
    // 31.
    EXPECT_EQ(Global_LinkArray().size(), 31u);
    EXPECT_EQ(LinkListOps::endOf(Global_LinkArray()), 0);
    EXPECT_EQ(m.SelectedIndex, -1);
    EXPECT_EQ(m.Panel, LinksPanel{});
    EXPECT_TRUE(m.ListModified); // an undo always marks the list changed
}

TEST_F(LinksEditorUndo, UndoRestoresTheSelectionAndEveryField)
{
    LinksEditorModel& m = open("0a 0b 0c", 1);
    // Written straight into the array, so no snapshot exists yet. The one taken by the move below
    // has to pick up both values.
    Global_LinkArray()[0].StartSize = 2;
    Global_LinkArray()[2].LastVisited = 77;
    const LinkArray before = Global_LinkArray();
    m.moveUpDown(1);
    EXPECT_EQ(m.SelectedIndex, 2);
    // Changed again after the snapshot; only a restore of the whole record brings the 2 back.
    Global_LinkArray()[0].StartSize = 0;
    m.UndoLastAction();
    EXPECT_EQ(fileBytes(Global_LinkArray()), fileBytes(before));
    EXPECT_EQ(m.SelectedIndex, 1);
    EXPECT_EQ(m.Panel.title, "b");
    EXPECT_EQ(m.Panel.path, "b");
}

// A full stack pays for an operation that does nothing: 51 snapshots become 50, and the dropped
// one does not come back.
TEST_F(LinksEditorUndo, DiscardAfterADroppingPushKeepsTheOldestDropped)
{
    LinksEditorModel& m = open("0a 0b", 0);
    for (int k = 0; k < 51; ++k)
        m.SaveUndo();
    ASSERT_EQ(m.UndoCount(), 51);
    m.SelectItem(0);
    m.moveUpDown(0); // nothing moves: the push dropped the oldest, the discard takes the new one
    EXPECT_EQ(m.UndoCount(), 50);
}

TEST_F(LinksEditorUndo, BackupRestoreAndSave)
{
    LinksEditorModel& m = open("0a @0A 1x", 0);
    // Without the flag the restore changes nothing.
    Global_LinkArray()[0].LinkName = "changed";
    m.RestoreBackup();
    EXPECT_EQ(Global_LinkArray()[0].LinkName, "changed");

    // Opening again takes a new backup, this time with "changed" in it, and fills no box until a
    // row is selected.
    m.Open();
    m.SelectItem(0);
    m.Panel.title = "renamed";
    // Save first takes over the text still standing in the panel, which accounts for the one
    // snapshot.
    m.Save();
    EXPECT_FALSE(m.ListModified);
    EXPECT_EQ(m.UndoCount(), 1);
    // The backup is the list before the tree build added the program category behind it.
    EXPECT_EQ(m.BackupLinks().size(), 8u);
    EXPECT_EQ(m.BackupLinks()[0].LinkName, "renamed");
    EXPECT_EQ(Global_LinkArray().size(), 3u + 22u);
    ASSERT_TRUE(Module1::Links_Root);
    // The tree is built from the saved list, so the new title must appear there too.
    EXPECT_EQ(linkName(*Module1::Links_Root, 0), "renamed");
}

TEST_F(LinksEditorUndo, CloseAsksOnlyWhenChangedAndNoPutsTheBackupBack)
{
    LinksEditorModel& m = open("0a @0A 1x");
    EXPECT_EQ(m.Close(), LinksEditorModel::CloseOutcome::NotSaved);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());

    m.Open();
    m.SelectItem(0);
    // Not committed by the test: Close has to take over the typed text itself before it decides
    // whether to ask.
    m.Panel.title = "typed";
    ts.dialogs.nextAnswer(platform::vbNo);
    EXPECT_EQ(m.Close(), LinksEditorModel::CloseOutcome::NotSaved);
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Save new list ?");
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbQuestion + platform::vbYesNo);
    EXPECT_EQ(Global_LinkArray()[0].LinkName, "a");
    // The backup comes back with its spare entries, 3 + 5.
    EXPECT_EQ(Global_LinkArray().size(), 8u);

    // The stack outlives the window: an undo after reopening goes back into the earlier opening.
    m.Open();
    EXPECT_EQ(m.UndoCount(), 1);
    m.UndoLastAction();
    EXPECT_TRUE(m.ListModified);
    // The snapshot brings its own selection along, although the reopened window had none.
    EXPECT_EQ(m.SelectedIndex, 0);

    m.Panel.title = "kept";
    ts.dialogs.nextAnswer(platform::vbYes);
    EXPECT_EQ(m.Close(), LinksEditorModel::CloseOutcome::Saved);
    EXPECT_EQ(Global_LinkArray()[0].LinkName, "kept");
    EXPECT_FALSE(m.ListModified);
}

// A closed editor keeps no copy of the list: each answer to the close lets the backup go, and
// nothing can put an empty backup in place of the list afterwards.
TEST_F(LinksEditorUndo, CloseLetsTheBackupGo)
{
    struct Row
    {
        const char* name;
        bool edit;
        int answer;
        // Title of entry 0 after the close.
        const char* listAfter;
    };
    const Row rows[] = {
        {"unchanged", false, platform::vbNo, "a"},
        {"changed, not saved", true, platform::vbNo, "a"},
        {"changed, saved", true, platform::vbYes, "typed"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LinksEditorModel& m = open("0a @0A 1x");
        if (row.edit) {
            m.SelectItem(0);
            m.Panel.title = "typed";
            ts.dialogs.nextAnswer(row.answer);
        }
        m.Close();
        EXPECT_TRUE(m.BackupLinks().empty());
        // An emptied vector may still hold its memory; a capacity of 0 shows that the memory was
        // given back as well.
        EXPECT_EQ(m.BackupLinks().capacity(), 0u);
        const LinkArray closed = Global_LinkArray();
        EXPECT_EQ(closed[0].LinkName, row.listAfter);
        m.startSizePressed();
        m.RestoreBackup();
        // The backup is empty here. Putting it back would wipe the list.
        EXPECT_EQ(Global_LinkArray(), closed);
        // The next opening takes a backup of its own.
        m.Open();
        EXPECT_EQ(m.BackupLinks(), closed);
    }
}

// "Save new list ?" that the program's exit ended (no answer): the list stays as edited, neither
// saved nor put back, and the window stays open.
TEST_F(LinksEditorUndo, CloseLeftUnansweredKeepsTheEditedList)
{
    LinksEditorModel& m = open("0a @0A 1x");
    m.SelectItem(0);
    m.Panel.title = "typed";
    ts.dialogs.nextAnswer(platform::kNoAnswer);
    EXPECT_EQ(m.Close(), LinksEditorModel::CloseOutcome::Unanswered);
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Save new list ?"});
    EXPECT_EQ(Global_LinkArray()[0].LinkName, "typed");
    EXPECT_TRUE(m.ListModified);
    EXPECT_EQ(m.BackupLinks()[0].LinkName, "a") << "the backup stays for a later answer";
}

// A save makes the saved list the new backup. An undo afterwards reaches behind the save, and a No
// to the question returns to the saved state, not to the list as first opened.
TEST_F(LinksEditorUndo, SaveThenUndoThenCloseWithNoGivesTheSavedList)
{
    LinksEditorModel& m = open("0a 0b", 0);
    m.Panel.title = "saved";
    m.Save();
    m.UndoLastAction();
    EXPECT_EQ(Global_LinkArray()[0].LinkName, "a");
    ts.dialogs.nextAnswer(platform::vbNo);
    m.Close();
    EXPECT_EQ(Global_LinkArray()[0].LinkName, "saved");
}

// One edit in the panel and what its commit makes of the selected record. A change of the start
// size alone is stored but leaves neither a snapshot nor the changed flag.
struct CommitCase
{
    const char* name;
    int selected;
    // Runs after the row is selected, so it changes a panel already filled from the record.
    std::function<void(LinksPanel&)> edit;
    int snapshots;
    bool modified;
    // In field order: address with its depth digit, name, description, start size, last visited.
    LinkRecord expected;
};

TEST_F(LinksEditorUndo, CommitTable)
{
    const CommitCase cases[] = {
        {"nothing changed", 1, [](LinksPanel&) {}, 0, false, {"2p", "p", "about 2p", 0, 0}},
        {"title", 1, [](LinksPanel& p) { p.title = "T"; }, 1, true, {"2p", "T", "about 2p", 0, 0}},
        {"path keeps the depth digit",
         1,
         [](LinksPanel& p) { p.path = "/new"; },
         1,
         true,
         {"2/new", "p", "about 2p", 0, 0}},
        {"description", 1, [](LinksPanel& p) { p.description = "d"; }, 1, true, {"2p", "p", "d", 0, 0}},
        {"start size only: no snapshot",
         1,
         [](LinksPanel& p) { p.tick = 2; },
         0,
         false,
         {"2p", "p", "about 2p", 2, 0}},
        {"start size unticked stores 0",
         2,
         [](LinksPanel& p) { p.tick = -1; },
         0,
         false,
         {"2q", "q", "about 2q", 0, 0}},
        {"category title keeps its prefix",
         0,
         [](LinksPanel& p) { p.title = "B"; },
         1,
         true,
         {"@1A", "B", "about @1A", 0, 0}},
        {"category path and description are never taken",
         0,
         [](LinksPanel& p) {
             // The test writes to the boxes directly, although they are locked for a category. The
             // commit must leave both texts out all the same.
             p.path = "x";
             p.description = "y";
         },
         0,
         false,
         {"@1A", "A", "about @1A", 0, 0}},
        {"title and start size together",
         1,
         [](LinksPanel& p) {
             // The title brings the snapshot, and the start size is stored in the same commit.
             p.title = "T";
             p.tick = 1;
         },
         1,
         true,
         {"2p", "T", "about 2p", 1, 0}},
    };
    for (const CommitCase& c : cases) {
        SCOPED_TRACE(c.name);
        resetLinksEditor();
        LinksEditorModel& m = open("@1A 2p 2q");
        // Gives entry 2 a ticked box, so that the row that unticks it has something to turn into
        // 0.
        Global_LinkArray()[2].StartSize = 1;
        // Taken again because the backup made on opening does not have this start size.
        m.BackupList();
        m.SelectItem(c.selected);
        c.edit(m.Panel);
        m.CommitProperties();
        EXPECT_EQ(m.UndoCount(), c.snapshots);
        EXPECT_EQ(m.ListModified, c.modified);
        EXPECT_EQ(Global_LinkArray()[static_cast<size_t>(c.selected)], c.expected);
    }
}

// The boxes show plain lines; the list keeps its CR LF, and an unchanged text is no change.
TEST_F(LinksEditorUndo, MultiLineDescriptionsKeepTheirLineBreaks)
{
    LinksEditorModel& m = open("0a");
    Global_LinkArray()[0].Description = "one\r\ntwo";
    Global_LinkArray()[0].StartSize = 7; // only from a file written elsewhere
    // Open took its backup before the two fields were set, so it is taken again with them.
    m.BackupList();
    m.SelectItem(0);
    EXPECT_EQ(m.Panel.description, "one\ntwo");
    // There is no box for 7, so none is ticked.
    EXPECT_EQ(m.Panel.tick, -1);
    m.CommitProperties();
    EXPECT_EQ(m.UndoCount(), 0);
    EXPECT_FALSE(m.ListModified);
    EXPECT_EQ(Global_LinkArray()[0].Description, "one\r\ntwo");
    // An unticked panel normally stores 0. Here the tick has not changed since the row was
    // selected, so the unknown value must survive the commit.
    EXPECT_EQ(Global_LinkArray()[0].StartSize, 7);
    EXPECT_EQ(m.Close(), LinksEditorModel::CloseOutcome::NotSaved);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());

    m.Open();
    m.SelectItem(0);
    m.Panel.description = "one\ntwo\nthree";
    m.CommitProperties();
    // The commit turns the plain line breaks back into CR LF, the new one included.
    EXPECT_EQ(Global_LinkArray()[0].Description, "one\r\ntwo\r\nthree");
    EXPECT_EQ(Global_LinkArray()[0].StartSize, 7);
    m.SelectItem(0);
    m.Panel.tick = 0;
    m.CommitProperties();
    // Only now, with a box ticked, does the 7 give way.
    EXPECT_EQ(Global_LinkArray()[0].StartSize, 0);
}

// ---- Random sequences of operations and undos ----

// Headers 0..8, every entry of depth d > 0 directly in a category of depth d - 1, links before
// the sub-categories, ASCII digits only.
::testing::AssertionResult wellFormed(const LinkArray& l)
{
    const int end = LinkListOps::endOf(l);
    // The end marker is a blank entry inside the array; a list that fills its array has none.
    if (end >= static_cast<int>(l.size()))
        return ::testing::AssertionFailure() << "no end marker";
    for (int i = 0; i < end; ++i) {
        const LinkRecord& e = l[static_cast<size_t>(i)];
        const bool header = LinkListOps::isHeader(e);
        // The digit follows the "@" in a header and comes first in a link. A header of just "@"
        // yields a null character and fails the digit check, so this test is stricter than the
        // editor.
        const QChar digit = header ? (e.URL.size() > 1 ? e.URL[1] : QChar()) : e.URL[0];
        if (digit < '0' || digit > '9')
            return ::testing::AssertionFailure() << "no digit at " << i;
        const int d = digit.unicode() - '0';
        // Links may have depth 9, as the contents of a header of depth 8.
        if (header && d > 8)
            return ::testing::AssertionFailure() << "deep header at " << i;
        int above = -1;
        // For a link the nearest header above counts; for a header, the nearest one above with a
        // smaller depth. In "@0A @1B 1x" the link finds B with depth 1 where it needs 0, so a link
        // behind a sub-category is reported.
        for (int k = i - 1; k >= 0; --k) {
            const LinkRecord& h = l[static_cast<size_t>(k)];
            if (LinkListOps::isHeader(h) && (!header || LinkListOps::depthOf(h) < d)) {
                above = LinkListOps::depthOf(h);
                break;
            }
        }
        // At depth 0 a header may stand anywhere, but a link must have no header above it. Deeper
        // entries need a parent exactly one level up, so "@0A @2B" fails.
        if (d == 0 ? (!header && above != -1) : above != d - 1)
            return ::testing::AssertionFailure() << "entry " << i << " (" << e.URL.toStdString()
                                                 << ") not in its category: " << urls(l).toStdString();
    }
    return ::testing::AssertionSuccess();
}

// Adds one category with its links and sub-categories; not the model's method of the same name.
// `budget` is the number of entries still to be made. The recursion shares it by reference, so the
// whole list stays within it. Callers must pass at least 1, as the header is added without a
// check.
void addCategory(LinkArray& l, std::mt19937& rng, int depth, int& budget)
{
    std::uniform_int_distribution<int> pick(0, 99);
    l.push_back({"@" + QString::number(depth) + "C" + QString::number(budget),
                 "Cat " + QString::number(budget), "", 0, 0});
    --budget;
    // The links come before the sub-categories because a link after one would count as belonging
    // to it.
    const int links = pick(rng) % 4;
    for (int k = 0; k < links && budget > 0; ++k, --budget)
        l.push_back({QString::number(depth + 1) + "http://example.com/" + QString::number(budget),
                     "Link " + QString::number(budget), pick(rng) < 30 ? "two\r\nlines" : "d",
                     static_cast<quint8>(pick(rng) % 3), pick(rng)});
    // Depth 8 gets no sub-categories, which also ends the recursion.
    const int subs = depth < 8 ? pick(rng) % 3 : 0;
    for (int k = 0; k < subs && budget > 0; ++k)
        addCategory(l, rng, depth + 1, budget);
}

LinkArray randomList(std::mt19937& rng)
{
    std::uniform_int_distribution<int> pick(0, 99);
    LinkArray l;
    int budget = pick(rng) % 30;
    // Top-level links have to come first: after the first header a link of depth 0 is not well
    // formed.
    const int links = pick(rng) % 4;
    for (int k = 0; k < links && budget > 0; ++k, --budget)
        l.push_back({"0/home/user/file" + QString::number(budget), "File", "f",
                     static_cast<quint8>(pick(rng) % 3), 0});
    // Each pass uses up at least the header's share of the budget, so the loop ends.
    while (budget > 0)
        addCategory(l, rng, 0, budget);
    // Adds 0 to 2 blank entries. With 0 the list has no end marker yet, and the check below adds
    // one.
    l.resize(l.size() + static_cast<size_t>(pick(rng) % 3));
    if (LinkListOps::endOf(l) == static_cast<int>(l.size()))
        l.emplace_back();
    return l;
}

TEST_F(LinksEditorUndo, RandomOperationsUndoneGiveBackTheOpenedListByteForByte)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        // Seeded with the number in the trace, so a failing sequence can be run again.
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> pick(0, 99);
        resetLinksEditor();
        Global_LinkArray() = randomList(rng);
        // Checks the generator first, so that a later failure points at an operation.
        ASSERT_TRUE(wellFormed(Global_LinkArray()));
        const QByteArray opened = fileBytes(Global_LinkArray());
        LinksEditorModel& m = linksEditor();
        m.Open();
        // Stopping at 45 snapshots keeps clear of the limit of 51. Past it the oldest would be
        // dropped and the opened list could no longer be reached.
        for (int step = 0; step < 40 && m.UndoCount() < 45; ++step) {
            const int end = LinkListOps::endOf(Global_LinkArray());
            const int r = pick(rng);
            if (r < 15) {
                // Gives -1 to end - 1, with -1 for no selection: for three entries the remainder 0
                // to 3 becomes -1 to 2.
                const int row = pick(rng) % (end + 1) - 1;
                // Has to come before the selection, which fills the panel from another row.
                m.CommitProperties();
                m.SelectItem(row);
            } else if (r < 25) {
                // Typed text stays in the panel until a later operation commits it, so edits and
                // operations mix as they do in the window.
                if (!m.Panel.titleLocked)
                    m.Panel.title += "t";
                if (!m.Panel.pathLocked && pick(rng) < 50)
                    m.Panel.path += "/p";
                if (!m.Panel.descriptionLocked && pick(rng) < 50)
                    m.Panel.description += "\nmore";
                // A new tick alone takes no snapshot and could not be undone. For a link the title
                // changes in the same step, so its snapshot covers the tick too.
                if (!m.Panel.boxesDisabled)
                    m.Panel.tick = pick(rng) % 4 - 1;
            } else if (r < 33) {
                m.AddLink("http://");
            } else if (r < 40) {
                m.addCategory();
            } else if (r < 52) {
                m.moveUpDown(0);
            } else if (r < 64) {
                m.moveUpDown(1);
            } else if (r < 70) {
                m.moveLevel(false);
            } else if (r < 76) {
                m.moveLevel(true);
            } else if (r < 84) {
                ts.dialogs.nextAnswer(pick(rng) < 50 ? platform::vbYes : platform::vbNo);
                m.Delete();
            } else if (r < 88) {
                ts.dialogs.nextAnswer(platform::vbYes);
                m.drop({QUrl::fromLocalFile("/tmp/dropped file.txt")});
            } else if (r < 96) {
                m.UndoLastAction();
            } else {
                m.CommitProperties();
            }
            ASSERT_TRUE(wellFormed(Global_LinkArray())) << "step " << step;
            ASSERT_GE(m.SelectedIndex, -1);
            // On an empty list the limit is 1, so an index of 0 passes there as well as -1.
            ASSERT_LT(m.SelectedIndex, std::max(LinkListOps::endOf(Global_LinkArray()), 1));
        }
        // Takes back every remaining edit; the undos among the random steps have already removed
        // theirs.
        while (m.UndoCount() > 0)
            m.UndoLastAction();
        EXPECT_EQ(fileBytes(Global_LinkArray()), opened);
    }
}

} // namespace
