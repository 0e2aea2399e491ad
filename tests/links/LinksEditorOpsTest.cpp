/*
 * Runs the editor model's list operations on short lists and compares the list, selection, undo
 * count and changed flag afterwards. In the notation a link is its depth digit and address, and a
 * header is "@", its depth digit and a name, so "@0A 1x" is category A holding link x. One table
 * goes through the operations; the tests after it look at the panel, the questions, the array
 * size, malformed lists and dropped files. The list and the model are global, so a test that
 * counts snapshots in a loop resets the model before each row.
 */
#include "LinksEditorFixture.h"

#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"

#include <functional>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using Module1::Global_LinkArray;
using namespace linknotation;

namespace {

using LinksEditorOps = LinksEditorFixture;

enum class Op { AddLink, addCategory, Up, Down, Previous, Next, Delete };

// `before` and `after` are lists in notation; an index of -1 means that no row is selected.
struct OpCase
{
    const char* name;
    const char* before;
    int selected;
    Op op;
    const char* after;
    int selectedAfter;
    // Not the same as "the list changed": a refused category or a level move with nowhere to go
    // still leaves one snapshot, while a move up or down that moves nothing leaves none.
    int snapshots;
    // In this table true exactly where a snapshot stays. The two part when a category delete is
    // answered with No, which has a test of its own.
    bool modified;
};

// There is no default branch, so a compiler that checks enum switches can report an Op that was
// added without a call here.
void run(LinksEditorModel& m, Op op)
{
    switch (op) {
    case Op::AddLink:
        m.AddLink("http://");
        break;
    case Op::addCategory:
        m.addCategory();
        break;
    case Op::Up:
        m.moveUpDown(0);
        break;
    case Op::Down:
        m.moveUpDown(1);
        break;
    case Op::Previous:
        m.moveLevel(false);
        break;
    case Op::Next:
        m.moveLevel(true);
        break;
    case Op::Delete:
        m.Delete();
        break;
    }
}

// Each operation on a small list: the list, the selection, the undo stack and the flag after it.
TEST_F(LinksEditorOps, OperationTable)
{
    // A header moves with its whole block, and the depth digits are rewritten on the way. "next
    // category" takes A out of "@0A 1x @0B 1y @1C" into B: A gets depth 1 and its link depth 2,
    // and the block lands behind B's link but before sub-category C, at index 2. "previous
    // category" is the way back: B leaves A with one depth less and lands in front of it.
    const OpCase cases[] = {
        {"add link, nothing selected", "0a @0A 1x", -1, Op::AddLink, "0http:// 0a @0A 1x", 0, 1, true},
        {"add link below a header", "@0A 1x", 0, Op::AddLink, "@0A 1http:// 1x", 1, 1, true},
        {"add link below a link of a sub-category", "@0A @1B 2x @0C", 2, Op::AddLink,
         "@0A @1B 2x 2http:// @0C", 3, 1, true},
        {"add link on an empty list", "", -1, Op::AddLink, "0http://", 0, 1, true},
        {"add category, nothing selected", "0a @0A 1x", -1, Op::addCategory, "0a @0Category @0A 1x", 1, 1,
         true},
        {"add category below a link of a category", "0a @0A 1x", 2, Op::addCategory, "0a @0A 1x @1Category",
         3, 1, true},
        {"add category before the first sub-category", "@0A 1x @1B", 1, Op::addCategory,
         "@0A 1x @1Category @1B", 2, 1, true},
        {"add category in depth 8 refused", "@0a @1b @2c @3d @4e @5f @6g @7h @8i 9x", 9, Op::addCategory,
         "@0a @1b @2c @3d @4e @5f @6g @7h @8i 9x", 9, 1, true},
        {"move up out of a category", "0a @0A 1p", 2, Op::Up, "0a 0p @0A", 1, 1, true},
        {"move down into a category", "0a 0p @0A", 1, Op::Down, "0a @0A 1p", 2, 1, true},
        {"move up to the end of the sub-category above", "@0A @1B 2x @1C 2y", 4, Op::Up, "@0A @1B 2x 2y @1C",
         3, 1, true},
        {"move up two links", "0a 0b", 1, Op::Up, "0b 0a", 0, 1, true},
        {"move up of entry 0", "0a 0b", 0, Op::Up, "0a 0b", 0, 0, false},
        {"move down of the last entry", "0a 0b", 1, Op::Down, "0a 0b", 1, 0, false},
        {"move down a category block past another parent", "@0A @1B 2x @0C @1D 2y", 1, Op::Down,
         "@0A @1D 2y @0C @1B 2x", 4, 1, true},
        {"move up a category block", "@0A 1x @0B 1y", 2, Op::Up, "@0B 1y @0A 1x", 0, 1, true},
        {"move down the only category of its depth", "0a @0A 1x", 1, Op::Down, "0a @0A 1x", 1, 0, false},
        {"previous category", "@0A 1x @1B 2y @0C", 2, Op::Previous, "@0B 1y @0A 1x @0C", 0, 1, true},
        {"previous category of a top-level category", "@0A 1x", 0, Op::Previous, "@0A 1x", 0, 1, true},
        {"next category", "@0A 1x @0B 1y @1C", 0, Op::Next, "@0B 1y @1A 2x @1C", 2, 1, true},
        {"next category of the last one goes into the one above", "@0A 1x @0B 1y", 2, Op::Next,
         "@0A 1x @1B 2y", 2, 1, true},
        {"next category with a depth-8 header in its block", "@0A @1b @2c @3d @4e @5f @6g @7h @8i @0B", 0,
         Op::Next, "@0A @1b @2c @3d @4e @5f @6g @7h @8i @0B", 0, 1, true},
        {"next category without a category of its depth", "@0A 1x @1B", 2, Op::Next, "@0A 1x @1B", 2, 1,
         true},
        {"delete a link", "0a 0b 0c", 1, Op::Delete, "0a 0c", -1, 1, true},
        {"delete a category block (Yes)", "0a @0A 1x @1B 2y @0C 1z", 1, Op::Delete, "0a @0C 1z", -1, 1, true},
        {"delete the only entry", "0a", 0, Op::Delete, "", -1, 1, true},
        {"operations without a selection do nothing", "0a @0A", -1, Op::Down, "0a @0A", -1, 0, false},
        {"delete without a selection", "0a", -1, Op::Delete, "0a", -1, 0, false},
        {"level move without a selection", "@0A", -1, Op::Next, "@0A", -1, 0, false},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The undo stack survives an Open, so without this reset a row would also count the
        // snapshots of the rows before it.
        resetLinksEditor();
        ts.dialogs.clear();
        // No answer is prepared for the dialogs, and a question then counts as Yes. The row that
        // deletes a category block relies on this.
        LinksEditorModel& m = open(c.before, c.selected);
        run(m, c.op);
        EXPECT_EQ(urls(Global_LinkArray()), c.after);
        EXPECT_EQ(m.SelectedIndex, c.selectedAfter);
        EXPECT_EQ(m.UndoCount(), c.snapshots);
        EXPECT_EQ(m.ListModified, c.modified);
    }
}

// AddLink selects the new link and fills the text boxes for it, but leaves the start size boxes as
// the selection before it had set them.
TEST_F(LinksEditorOps, AddLinkFillsThePanelAndLeavesTheStartSizeBoxes)
{
    LinksEditorModel& m = open("@0A 1x", 0);
    ASSERT_TRUE(m.Panel.boxesDisabled); // a category was selected
    m.AddLink("http://");
    EXPECT_EQ(m.Panel.title, "New Link");
    EXPECT_EQ(m.Panel.path, "http://");
    EXPECT_EQ(m.Panel.description, "Put the site's description here");
    EXPECT_FALSE(m.Panel.titleLocked || m.Panel.pathLocked || m.Panel.descriptionLocked);
    EXPECT_FALSE(m.Panel.categoryButtonsShown);
    EXPECT_TRUE(m.Panel.boxesDisabled);
    EXPECT_EQ(m.Panel.tick, -1);
    const LinkRecord& e = Global_LinkArray()[1];
    // The digit comes from the selected header: links directly in a category of depth 0 have depth
    // 1.
    EXPECT_EQ(e.URL, "1http://");
    EXPECT_EQ(e.LinkName, "New Link");
    EXPECT_EQ(e.Description, "Put the site's description here");
}

TEST_F(LinksEditorOps, AddCategoryFillsTheCategoryPanel)
{
    LinksEditorModel& m = open("0a", 0);
    m.addCategory();
    EXPECT_EQ(urls(Global_LinkArray()), "0a @0Category");
    EXPECT_EQ(Global_LinkArray()[1].LinkName, "New Category");
    EXPECT_EQ(Global_LinkArray()[1].Description, "");
    EXPECT_EQ(m.Panel.title, "New Category");
    // The box shows a fixed text while the record's own description stays blank, so this text must
    // not find its way into the record.
    EXPECT_EQ(m.Panel.description, "---- Category ----");
    EXPECT_TRUE(m.Panel.pathLocked && m.Panel.descriptionLocked);
    EXPECT_FALSE(m.Panel.titleLocked);
    EXPECT_TRUE(m.Panel.categoryButtonsShown);
}

// Headers go down to depth 8. Row 9 is a link of "@8i", so a category beside it would need depth
// 9. The snapshot stays although the category is refused, so the undo takes that one back and
// finds the same list.
TEST_F(LinksEditorOps, RefusedCategoryShowsTheMessageAndUndoGivesTheSameList)
{
    LinksEditorModel& m = open("@0a @1b @2c @3d @4e @5f @6g @7h @8i 9x", 9);
    m.addCategory();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Only 8 sub Categories are supported");
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbOKOnly);
    EXPECT_EQ(ts.dialogs.calls()[0].title, "");
    m.UndoLastAction();
    EXPECT_EQ(urls(Global_LinkArray()), "@0a @1b @2c @3d @4e @5f @6g @7h @8i 9x");
    EXPECT_EQ(m.SelectedIndex, 9);
}

// A question the program's exit ended (no answer) changes nothing: no deletion and no snapshot.
TEST_F(LinksEditorOps, DeletingACategoryLeftUnansweredChangesNothing)
{
    LinksEditorModel& m = open("0a @0A 1x", 1);
    // A copy, not a reference: a reference would follow the global list and the comparison below
    // could not fail.
    const LinkArray before = Global_LinkArray();
    ts.dialogs.nextAnswer(platform::kNoAnswer);
    m.Delete();
    ASSERT_EQ(ts.dialogs.prompts(), QStringList{"Are you sure you want to delete the category:\nA ?"});
    EXPECT_EQ(Global_LinkArray(), before);
    EXPECT_EQ(m.UndoCount(), 0);
    EXPECT_FALSE(m.ListModified);
    EXPECT_EQ(m.SelectedIndex, 1);
}

TEST_F(LinksEditorOps, DeletingACategoryAsksAndNoKeepsEverythingButTheSnapshot)
{
    LinksEditorModel& m = open("0a @0A 1x", 1);
    ts.dialogs.nextAnswer(platform::vbNo);
    m.Delete();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Are you sure you want to delete the category:\nA ?");
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbQuestion + platform::vbYesNo);
    EXPECT_EQ(ts.dialogs.calls()[0].title, "Confirm");
    EXPECT_EQ(urls(Global_LinkArray()), "0a @0A 1x");
    EXPECT_EQ(m.SelectedIndex, 1);
    EXPECT_FALSE(m.ListModified);
    // The snapshot stays after a No, so the next undo restores a list equal to the present one.
    EXPECT_EQ(m.UndoCount(), 1);
    m.UndoLastAction();
    EXPECT_EQ(urls(Global_LinkArray()), "0a @0A 1x");
    EXPECT_EQ(m.SelectedIndex, 1);
}

// The links after the deleted one move up with the end marker; the array keeps its size.
TEST_F(LinksEditorOps, DeleteKeepsTheArraySizeAndAFullArrayGetsAnEndMarker)
{
    // With no spare entries the array is full and has no end marker; the list then ends at the
    // array's upper bound.
    LinksEditorModel& m = open("0a 0b 0c", 0, 0);
    ASSERT_EQ(Global_LinkArray().size(), 3u);
    m.Delete();
    EXPECT_EQ(Global_LinkArray().size(), 3u);
    EXPECT_EQ(urls(Global_LinkArray()), "0b 0c");
    // The last slot is blanked once "c" has moved up. Otherwise "c" would stand in the list twice.
    EXPECT_TRUE(Global_LinkArray()[2].URL.isEmpty());

    // Deleting a header takes its block along: two of the three entries go, and "@0B" moves from
    // index 2 to index 0.
    open("@0A 1x @0B", 0, 0);
    linksEditor().Delete();
    EXPECT_EQ(Global_LinkArray().size(), 3u);
    EXPECT_EQ(urls(Global_LinkArray()), "@0B");
}

// An insert makes room when the end marker is the array's last entry or there is none, and never
// overwrites an entry of the list.
TEST_F(LinksEditorOps, InsertMakesRoomAndKeepsTwentySpareEntries)
{
    struct Case
    {
        const char* name;
        int spare;
        // Growth adds twenty entries to the size before the insert: 3 + 1 becomes 24 and 3 + 0
        // becomes 23. With two spare entries the new link takes the first and the second stays as
        // end marker, so the size remains 5.
        size_t sizeAfter;
    } cases[] = {{"end marker last", 1, 24}, {"no end marker", 0, 23}, {"room left", 2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetLinksEditor();
        LinksEditorModel& m = open("0a 0b 0c", 2, c.spare);
        m.AddLink("x");
        EXPECT_EQ(urls(Global_LinkArray()), "0a 0b 0c 0x");
        EXPECT_EQ(Global_LinkArray().size(), c.sizeAfter);
        resetLinksEditor();
        // Opened again because the insert above may have grown the array. The category goes behind
        // the last top-level link, although row 0 is selected.
        open("0a 0b 0c", 0, c.spare).addCategory();
        EXPECT_EQ(urls(Global_LinkArray()), "0a 0b 0c @0Category");
    }
    // An empty array.
    Global_LinkArray().clear();
    // Called directly, since the fixture's helper would first assign a list built from notation.
    linksEditor().Open();
    linksEditor().AddLink("p");
    EXPECT_EQ(urls(Global_LinkArray()), "0p");
    EXPECT_EQ(Global_LinkArray().size(), 20u);
}

// Lists that are not well formed: no depth of two digits, nothing outside the array.
TEST_F(LinksEditorOps, MalformedListsNeverGetATwoDigitDepth)
{
    // A link in a category of depth 9 would need depth 10, which one digit cannot hold, so it gets
    // 9 instead.
    LinksEditorModel& m = open("@9Z 0x", 1);
    m.AddLink("p");
    EXPECT_EQ(urls(Global_LinkArray()), "@9Z 0x 9p");
    m.addCategory();
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Only 8 sub Categories are supported"});
    // Moving up brings "x" in front of the header with depth 0. The way down into "@9Z" would need
    // depth 10, so there nothing moves.
    open("@9Z 0x", 1).moveUpDown(0);
    EXPECT_EQ(urls(Global_LinkArray()), "0x @9Z");
    open("0x @9Z", 0).moveUpDown(1);
    EXPECT_EQ(urls(Global_LinkArray()), "0x @9Z");
    // A selection behind the end marker counts as none.
    resetLinksEditor();
    LinksEditorModel& n = open("0a 0b", -1);
    // The end marker is at index 2 and the spare entries reach index 6, so 4 is inside the array
    // but outside the list.
    n.SelectedIndex = 4;
    n.moveUpDown(0);
    n.Delete();
    n.moveLevel(true);
    EXPECT_EQ(urls(Global_LinkArray()), "0a 0b");
    EXPECT_EQ(n.UndoCount(), 0);
    // "@" alone is a header of depth 0.
    open("@ 0x @0B", 0).moveUpDown(1);
    // The link behind "@" belongs to its block and moves along, although its own digit is 0.
    EXPECT_EQ(urls(Global_LinkArray()), "@0B @ 0x");
}

// A drop of two files, of a web address or of nothing is turned away without a question.
TEST_F(LinksEditorOps, DropOfOneLocalFileAsksAndAddsIt)
{
    LinksEditorModel& m = open("0a", 0);
    EXPECT_FALSE(m.drop({QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b.txt")}));
    EXPECT_FALSE(m.drop({QUrl("https://example.com/x")}));
    EXPECT_FALSE(m.drop({}));
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    ts.dialogs.nextAnswer(platform::vbNo);
    EXPECT_FALSE(m.drop({QUrl::fromLocalFile("/tmp/a b.txt")}));
    EXPECT_EQ(ts.dialogs.calls().back().prompt, "Add link to file ?\n/tmp/a b.txt");
    EXPECT_EQ(ts.dialogs.calls().back().style, platform::vbQuestion + platform::vbYesNo);
    // A No leaves no snapshot here, unlike a No to deleting a category.
    EXPECT_EQ(m.UndoCount(), 0);
    // No answer is prepared this time, so the question counts as Yes.
    EXPECT_TRUE(m.drop({QUrl::fromLocalFile("/tmp/a b.txt")}));
    EXPECT_EQ(urls(Global_LinkArray()), "0a 0/tmp/a b.txt");
    EXPECT_EQ(Global_LinkArray()[1].LinkName, "New Link");
    EXPECT_EQ(m.SelectedIndex, 1);
}

} // namespace
