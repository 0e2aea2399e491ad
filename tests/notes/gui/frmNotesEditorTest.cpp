// The notes editor window offscreen: opening on the example notes, the note view and its stamp,
// adding, editing, moving and deleting notes, the category operations and paging.
#include "notes/gui/frmNotesEditor.h"

#include "NotesEditorWindow.h"
#include "TestServices.h"
#include "engine/TimeRoutines.h"
#include "gui/CaptionSweep.h"
#include "gui/PlainScrollBar.h"
#include "notes/NotesEditing.h"
#include "notes/NotesModule.h"
#include "notes/gui/NotesEditorHost.h"
#include "platform/Dialogs.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Keeps help topic changes and help page openings in two separate lists, in call order. A test can
// then tell that opening the window only announces its topic, while the help button opens a page.
class RecordingHost : public NotesEditorHost
{
public:
    void updateHelpTopic(const QString& pageName) override { topics.append(pageName); }
    void showHelpPage(const QString& pageName) override { pages.append(pageName); }
    QStringList topics;
    QStringList pages;
};

// The archive and LastNoteCategory are reached through NotesModule rather than held by the window
// or the fixture. Tests therefore prepare them before open(), drive the window with mouse and key
// events, and read the result back from both the archive and the shown rows.
class NotesEditorTest : public NotesEditorWindow<RecordingHost>
{
protected:
    // The format puts the month first, so 5 April 2005 is expected as 04/05/2005.
    // DayNumberFromDate takes day, month, year, the other way round.
    NotesEditorTest() : NotesEditorWindow("mm/dd/yyyy") { NotesModule::Load_ExampleNotes(); }

    // The index is that of the category in the archive as well as of its row. The left button
    // selects the category, the right one opens its menu.
    void clickCategory(int i, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(ed().categoryRows[size_t(i)].Label1, button, Qt::NoModifier, QPoint(4, 4));
    }
    // The row is a place on the shown page, not an archive index. The list runs from the newest
    // creation day down, so with the example notes row 0 is Notes[1] and row 1 is Notes[0].
    void clickTitle(int r)
    {
        QTest::mouseClick(ed().noteRows[size_t(r)].Text1, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    }
    // The mark deletes the note of its row without a question. The rows below move up, so a second
    // click on the same row hits another note.
    void clickMark(int r)
    {
        QTest::mouseClick(ed().noteRows[size_t(r)].Label7, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    void click(wbButton* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    // Types at the end of the note text box.
    void typeText(const QString& text)
    {
        QPlainTextEdit* box = ed().Text2;
        box->setFocus();
        // The cursor moves after the focus is set because taking focus can select the whole text,
        // as it does for a new note. Moving to the end drops such a selection, so typing adds to
        // the text instead of replacing it.
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, text);
    }
    // Gives an empty string for a hidden count, so text left in a hidden label is not mistaken for
    // a shown one.
    QString count(int i)
    {
        return ed().categoryRows[size_t(i)].Label6->isHidden() ? QString()
                                                               : ed().categoryRows[size_t(i)].Label6->text();
    }
    int inUse() const
    {
        // A deleted note keeps its slot with InUse at 0, and a live one has -1. Counting slots
        // would therefore not show a deletion, and the archive indexes the tests use stay valid
        // after one.
        int n = 0;
        for (const NoteRecord& r : NotesModule::archive().Notes)
            n += r.InUse == -1 ? 1 : 0;
        return n;
    }
};

TEST_F(NotesEditorTest, OpensWithTheExampleNotesOnTheLastCategory)
{
    frmNotesEditor& w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Notes"));
    EXPECT_EQ(host.topics, QStringList{QStringLiteral("notes_Notes_Archive_Editor.html")});
    ASSERT_EQ(w.SelectedCategory, 0) << "LastNoteCategory starts at 0";
    EXPECT_EQ(w.categoryRows[0].Label1->text(), QStringLiteral("Work Stuff"));
    EXPECT_EQ(w.categoryRows[1].Label1->text(), QStringLiteral("Another Category"));
    // Plain text keeps a name such as <b>Home</b> on screen with its tags instead of turning it
    // into bold type.
    EXPECT_EQ(w.categoryRows[0].Label1->textFormat(), Qt::PlainText);
    EXPECT_EQ(count(0), QStringLiteral("(2)"));
    EXPECT_EQ(count(1), QStringLiteral("(1)"));
    // The background is 32 high plus 20 for each category in use: 72 for two, and 392 for the full
    // eighteen.
    EXPECT_EQ(w.Shape5.rect.height(), 32 + 20 * 2);
    EXPECT_TRUE(w.SelCategoryShape.visible);
    EXPECT_EQ(w.SelCategoryShape.rect.top(), 32 - 2);

    // Example note 2 was created in 2002 and example note 1 has creation day 0, so the later slot
    // comes first. Example note 3 belongs to the other category.
    EXPECT_EQ(shownTitles(), (QStringList{"Example note 2", "Example note 1"}));
    EXPECT_EQ(w.noteRows[0].Label2->text(), QStringLiteral("09/26/2002"));
    // Day 0 lies before the valid years: no day.
    EXPECT_EQ(w.noteRows[1].Label2->text(), QString());
    EXPECT_EQ(w.noteRows[0].Shape3->fill, frmNotesEditor::EvenFill);
    EXPECT_EQ(w.noteRows[1].Shape3->fill, frmNotesEditor::OddFill);
    // Two notes fit on a page of eighteen rows, so there is nothing to scroll.
    EXPECT_FALSE(w.VScroll1->isEnabled());
    EXPECT_EQ(w.SelectedNoteRow, -1);
    // With no note open the stamp labels keep their captions and show neither day nor time.
    EXPECT_EQ(w.Label3->text(), QStringLiteral("Last Modified:"));
    EXPECT_EQ(w.Label4->text(), QStringLiteral("At: "));
}

TEST_F(NotesEditorTest, EveryCaptionFitsAndNothingOverlaps)
{
    // A category of thousands of notes shows its largest count.
    for (int i = 0; i < 2000; ++i) {
        // A copy, so the new title leaves Notes[0] alone. Category and in-use state come along,
        // which brings category 0 to 2002 notes.
        NoteRecord r = NotesModule::archive().Notes[0];
        r.NoteTitle = QStringLiteral("Note %1").arg(i);
        NotesModule::archive().Notes.push_back(r);
    }
    // A category name longer than its place ends in an ellipsis.
    NotesModule::archive().NoteCategories[1] = QStringLiteral("A category name much longer than its place");
    open();
    // An open note fills the stamp labels and the text box, so the sweep sees them with contents
    // too.
    clickTitle(0);
    EXPECT_GT(testsupport::sweepCaptions(&ed(), {}), 0);
    const QString shown = ed().categoryRows[1].Label1->text();
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Dropping the one-character ellipsis must leave a true beginning of the name, which shows
    // that it was cut at the end and not altered.
    EXPECT_TRUE(QStringLiteral("A category name much longer than its place").startsWith(shown.chopped(1)));
}

TEST_F(NotesEditorTest, ClosingKeepsTheCategoryForTheNextOpening)
{
    open();
    clickCategory(1);
    EXPECT_EQ(shownTitles(), QStringList{"Example note 3"});
    ed().close();
    // A deferred delete waits for an event loop, and none runs here. Without sending it by hand
    // the closed window would still exist and loaded() would not be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmNotesEditor::loaded(), nullptr);
    EXPECT_EQ(NotesModule::LastNoteCategory, 1);

    open();
    EXPECT_EQ(ed().SelectedCategory, 1);
    EXPECT_EQ(shownTitles(), QStringList{"Example note 3"});

    // Closed with no category selected: the next opening selects none.
    NotesModule::LastNoteCategory = -1;
    // The window being unloaded still has category 1 selected. The -1 set just before must outlast
    // this call, so unloading may not write the window's selection back over it.
    frmNotesEditor::Unload();
    open();
    EXPECT_EQ(ed().SelectedCategory, -1);
    EXPECT_TRUE(shownTitles().isEmpty());
    EXPECT_FALSE(ed().SelCategoryShape.visible);
}

TEST_F(NotesEditorTest, TheNoteViewShowsTheStampAndAnEditIsStampedOnTheFakeClock)
{
    NotesModule::archive().Notes[1].ModifiedDay = TimeRoutines::DayNumberFromDate(5, 4, 2005);
    // Minutes count from midnight: 18 * 60 + 45 = 1125 shows as 18:45.
    NotesModule::archive().Notes[1].ModifiedMinutes = 18 * 60 + 45;
    open();
    clickTitle(0);
    ASSERT_EQ(ed().SelectedNoteRow, 0);
    EXPECT_EQ(ed().Text2->toPlainText(), QStringLiteral("Note text"));
    EXPECT_EQ(ed().Label3->text(), QStringLiteral("Last Modified:04/05/2005"));
    EXPECT_EQ(ed().Label4->text(), QStringLiteral("At: 18:45"));
    EXPECT_EQ(ed().noteRows[0].Shape3->fill, frmNotesEditor::SelectedNoteColor);

    // Selected and left unchanged: no new stamp.
    clickTitle(1);
    EXPECT_EQ(NotesModule::archive().Notes[1].ModifiedMinutes, 18 * 60 + 45);
    EXPECT_EQ(ed().noteRows[0].Shape3->fill, frmNotesEditor::EvenFill);

    // The clock moves before the typing, so whichever step takes the time, the expected stamp is
    // 15 May 2024 at 630 minutes, which is 10:30.
    services.clock.set(2024, 5, 15, 10, 30);
    typeText(QStringLiteral(" more"));
    // Choosing another row is what stores the open note. Row 1 was open, so the typed text goes to
    // Notes[0].
    clickTitle(0);
    EXPECT_EQ(NotesModule::archive().Notes[0].NoteText,
              QStringLiteral("It's not necesary to write text here more"));
    EXPECT_EQ(NotesModule::archive().Notes[0].ModifiedDay, TimeRoutines::DayNumberFromDate(15, 5, 2024));
    EXPECT_EQ(NotesModule::archive().Notes[0].ModifiedMinutes, 10 * 60 + 30);
    // An edit changes only the modified stamp. The creation day decides the place in the list, so
    // the note does not move when edited.
    EXPECT_EQ(NotesModule::archive().Notes[0].CreatedDay, 0);
}

// Days after 28 February 2100 show as themselves, and showing and leaving a note keeps them.
TEST_F(NotesEditorTest, DaysAfterFebruary2100ShowAsThemselvesAndStayAsStored)
{
    // 2100 is divisible by 100 but not by 400, so it has no 29 February. A conversion that counted
    // one would be a day off from 1 March on. 2104 is a leap year again, so its 29 February is a
    // real day.
    const qint32 created = TimeRoutines::DayNumberFromDate(1, 3, 2100);
    const qint32 modified = TimeRoutines::DayNumberFromDate(29, 2, 2104);
    NotesModule::archive().Notes[1].CreatedDay = created;
    NotesModule::archive().Notes[1].ModifiedDay = modified;
    open();
    ASSERT_EQ(shownTitles(), (QStringList{"Example note 2", "Example note 1"}));
    EXPECT_EQ(ed().noteRows[0].Label2->text(), QStringLiteral("03/01/2100"));
    clickTitle(0);
    EXPECT_EQ(ed().Label3->text(), QStringLiteral("Last Modified:02/29/2104"));
    clickTitle(1);
    EXPECT_EQ(NotesModule::archive().Notes[1].CreatedDay, created);
    EXPECT_EQ(NotesModule::archive().Notes[1].ModifiedDay, modified);
}

TEST_F(NotesEditorTest, AMultiLineNoteShowsPlainLinesAndKeepsCrLf)
{
    NotesModule::archive().Notes[1].NoteText = QStringLiteral("one\r\ntwo");
    // Five past midnight differs from the 9:00 of the test clock, so an unwanted new stamp would
    // show.
    NotesModule::archive().Notes[1].ModifiedMinutes = 5;
    open();
    clickTitle(0);
    // The box holds bare line feeds while the archive holds CR LF. The check for a change has to
    // allow for this, or merely opening a note of several lines would count as an edit.
    EXPECT_EQ(ed().Text2->toPlainText(), QStringLiteral("one\ntwo"));
    clickTitle(1);
    EXPECT_EQ(NotesModule::archive().Notes[1].NoteText, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(NotesModule::archive().Notes[1].ModifiedMinutes, 5) << "selected and left unchanged";

    clickTitle(0);
    QPlainTextEdit* box = ed().Text2;
    box->moveCursor(QTextCursor::End);
    // The Return key puts a single line feed in the box, and storing the note turns it into CR LF
    // like the line end already there.
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClicks(box, QStringLiteral("three"));
    clickTitle(1);
    EXPECT_EQ(NotesModule::archive().Notes[1].NoteText, QStringLiteral("one\r\ntwo\r\nthree"));
}

TEST_F(NotesEditorTest, AddingANoteOpensItForTyping)
{
    open();
    click(ed().wbButton1);
    ASSERT_EQ(inUse(), 4);
    // The three example notes fill slots 0 to 2, so the new note lands in slot 3.
    const NoteRecord& added = NotesModule::archive().Notes[3];
    EXPECT_EQ(added.NoteTitle, QStringLiteral("New Note"));
    EXPECT_EQ(added.CreatedDay, TimeRoutines::GetTodayDayNumber());
    EXPECT_EQ(added.ModifiedMinutes, 9 * 60);
    // Today is later than the creation days of the example notes, so the new note takes row 0 and
    // the others move down by one.
    EXPECT_EQ(shownTitles(), (QStringList{"New Note", "Example note 2", "Example note 1"}));
    EXPECT_EQ(ed().SelectedNoteRow, 0);
    // The title is selected, so the first key typed replaces it and nothing has to be cleared
    // first.
    EXPECT_EQ(ed().noteRows[0].Text1->selectedText(), QStringLiteral("New Note"));
    EXPECT_EQ(ed().Text2->toPlainText(), QStringLiteral("Additional text (Click to change)"));
    EXPECT_EQ(count(0), QStringLiteral("(3)"));

    QTest::keyClicks(ed().noteRows[0].Text1, QStringLiteral("Shopping"));
    // Focus given as if by a click selects the untouched starting text, so "milk" replaces all of
    // it. The typeText helper would not do here: it moves to the end and would append.
    ed().Text2->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(ed().Text2->textCursor().selectedText(), QStringLiteral("Additional text (Click to change)"));
    QTest::keyClicks(ed().Text2, QStringLiteral("milk"));
    clickTitle(1);
    EXPECT_EQ(NotesModule::archive().Notes[3].NoteTitle, QStringLiteral("Shopping"));
    EXPECT_EQ(NotesModule::archive().Notes[3].NoteText, QStringLiteral("milk"));
}

TEST_F(NotesEditorTest, AddingWithoutACategoryAsksForOne)
{
    NotesModule::LastNoteCategory = -1;
    open();
    click(ed().wbButton1);
    EXPECT_EQ(services.dialogs.prompts(), QStringList{"Please select a category"});
    // Icon 0 means the message has no icon, unlike the exclamation mark shown when the categories
    // run out.
    EXPECT_EQ(platform::msgBoxIcon(services.dialogs.calls().at(0).style), 0);
    EXPECT_EQ(inUse(), 3);
}

TEST_F(NotesEditorTest, MovingTheOpenNoteChangesBothCounts)
{
    open();
    clickTitle(0);
    // This text is only in the box when the move starts. The move closes the note, so the text
    // must reach the archive before that.
    typeText(QStringLiteral("!"));
    // Menu answers are queued before the click, because the fake menu replies while the click is
    // still being handled. The answer is the item's id, here the index of the target category.
    services.menus.answers = {1};
    click(ed().wbButton3);
    ASSERT_EQ(services.menus.shown.size(), 1);
    const auto& items = services.menus.shown.at(0).items;
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).text, QStringLiteral("Work Stuff"));
    // The menu opens at the top right corner of the button, given in screen coordinates.
    EXPECT_EQ(services.menus.shown.at(0).at,
              ed().mapToGlobal(QPoint(ed().wbButton3->x() + ed().wbButton3->width(), ed().wbButton3->y())));
    EXPECT_EQ(NotesModule::archive().Notes[1].NoteCategory, 1);
    EXPECT_EQ(NotesModule::archive().Notes[1].NoteText, QStringLiteral("Note text!"))
        << "stored before the move";
    EXPECT_EQ(shownTitles(), QStringList{"Example note 1"});
    EXPECT_EQ(count(0), QStringLiteral("(1)"));
    EXPECT_EQ(count(1), QStringLiteral("(2)"));
    EXPECT_EQ(ed().SelectedNoteRow, -1);
    // The view stays on the source category and does not follow the note to its new one.
    EXPECT_EQ(ed().SelectedCategory, 0);
}

TEST_F(NotesEditorTest, TheMoveMenuShowsCategoryNamesAsTheyAre)
{
    NotesModule::archive().NoteCategories[1] = QStringLiteral("Home & Garden");
    NotesModule::archive().NoteCategories[2] = QStringLiteral("-");
    open();
    clickTitle(0);
    services.menus.answers = {2};
    click(ed().wbButton3);
    ASSERT_EQ(services.menus.shown.size(), 1);
    const auto& items = services.menus.shown.at(0).items;
    ASSERT_EQ(items.size(), 3);
    // A single ampersand in a menu text marks the shortcut letter and is not drawn, so it is
    // doubled to show as one.
    EXPECT_EQ(items.at(1).text, QStringLiteral("Home && Garden"));
    EXPECT_NE(items.at(2).text, QStringLiteral("-")) << "a name is never a separator";
    // The id carries the category index, so the choice finds its category even when the shown text
    // differs from the name.
    EXPECT_EQ(items.at(2).id, 2);
    EXPECT_EQ(NotesModule::archive().Notes[1].NoteCategory, 2);
    EXPECT_EQ(count(2), QStringLiteral("(1)"));
}

TEST_F(NotesEditorTest, TheDeleteMarkStoresTheOpenNoteFirst)
{
    open();
    clickTitle(1); // Example note 1
    typeText(QStringLiteral(" kept"));
    // The open note is in row 1, and that row is gone once the other note is deleted. Its text is
    // therefore stored while the row still stands for it.
    clickMark(0); // Example note 2
    EXPECT_EQ(NotesModule::archive().Notes[1].InUse, 0);
    EXPECT_EQ(NotesModule::archive().Notes[0].NoteText,
              QStringLiteral("It's not necesary to write text here kept"));
    EXPECT_EQ(shownTitles(), QStringList{"Example note 1"});
    EXPECT_EQ(count(0), QStringLiteral("(1)"));
    EXPECT_EQ(ed().SelectedNoteRow, -1);

    // Example note 1 has moved up into row 0, so the same click now deletes the last note of the
    // category.
    clickMark(0);
    EXPECT_TRUE(shownTitles().isEmpty());
    EXPECT_TRUE(ed().categoryRows[0].Label6->isHidden()) << "the count goes with the last note";
    EXPECT_TRUE(services.dialogs.calls().isEmpty()) << "no question";
}

TEST_F(NotesEditorTest, DeleteSelectedNoteDropsOnlyTheOpenNote)
{
    open();
    click(ed().wbButton2);
    EXPECT_EQ(inUse(), 3) << "nothing open, nothing deleted";
    clickTitle(0);
    click(ed().wbButton2);
    EXPECT_EQ(NotesModule::archive().Notes[1].InUse, 0);
    EXPECT_EQ(shownTitles(), QStringList{"Example note 1"});
}

TEST_F(NotesEditorTest, RightClickRenamesACategory)
{
    open();
    services.pointer.set(300, 200);
    // The Rename item built here has id 0, the number the later answers give directly.
    services.menus.answers = {
        services.menus.idOf({platform::MenuItem{"Rename", 0, true, false, {}}}, "Rename")};
    clickCategory(1, Qt::RightButton);
    ASSERT_EQ(services.menus.shown.size(), 1);
    EXPECT_EQ(services.menus.shown.at(0).at, QPoint(300, 200));
    const auto& items = services.menus.shown.at(0).items;
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items.at(0).text, QStringLiteral("Rename"));
    EXPECT_EQ(items.at(2).text, QStringLiteral("Delete"));
    EXPECT_EQ(ed().SelectedCategory, 0) << "the selection stays";

    QLineEdit* box = ed().Text3;
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Another Category"));
    // The box lies over the name it edits, two pixels above the label.
    EXPECT_EQ(box->y(), ed().categoryRows[1].Label1->y() - 2);
    box->selectAll();
    // A rename keeps leading spaces, whereas adding a category trims them. The tags are stored and
    // shown as ordinary characters.
    QTest::keyClicks(box, QStringLiteral("  <b>Home</b>"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(NotesModule::archive().NoteCategories[1], QStringLiteral("  <b>Home</b>"));
    EXPECT_EQ(ed().categoryRows[1].Label1->text(), QStringLiteral("  <b>Home</b>"));

    // Esc keeps the name; so does a blank text.
    services.menus.answers = {0};
    clickCategory(1, Qt::RightButton);
    QTest::keyClicks(box, QStringLiteral("X"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(NotesModule::archive().NoteCategories[1], QStringLiteral("  <b>Home</b>"));
    services.menus.answers = {0};
    clickCategory(0, Qt::RightButton);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("   "));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(NotesModule::archive().NoteCategories[0], QStringLiteral("Work Stuff"));

    // A right click on another name during a rename ends it without storing.
    services.menus.answers = {0, -1};
    clickCategory(0, Qt::RightButton);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("Lost"));
    // The second queued answer, -1, chooses nothing from the menu. The right click alone is thus
    // what ends the rename.
    clickCategory(1, Qt::RightButton);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(NotesModule::archive().NoteCategories[0], QStringLiteral("Work Stuff"));
}

TEST_F(NotesEditorTest, DeletingACategoryAsksOnlyWhenItHasNotes)
{
    NotesModule::archive().NoteCategories[2] = QStringLiteral("Empty");
    open();
    services.menus.answers = {2};
    clickCategory(2, Qt::RightButton);
    EXPECT_TRUE(services.dialogs.calls().isEmpty());
    // A category is deleted by emptying its name. Its slot stays, so the other categories keep
    // their indexes.
    EXPECT_TRUE(NotesModule::archive().NoteCategories[2].isEmpty());
    EXPECT_EQ(ed().SelectedCategory, -1) << "whichever category goes, none stays selected";
    // The deletion just cleared the selection, and the checks below need category 0 selected to
    // show that a refused deletion leaves it alone.
    clickCategory(0);

    // Answered No, or not at all (the program's exit ended the question): nothing changes.
    for (int answer : {int(platform::vbNo), platform::kNoAnswer}) {
        SCOPED_TRACE(answer);
        // Clearing the earlier calls lets each pass expect exactly one question.
        services.dialogs.clear();
        services.menus.answers = {2};
        services.dialogs.nextAnswer(answer);
        clickCategory(1, Qt::RightButton);
        ASSERT_EQ(services.dialogs.calls().size(), 1);
        const auto& call = services.dialogs.calls().at(0);
        EXPECT_EQ(call.prompt,
                  QStringLiteral("All the notes inside this category will be deleted\r\nContinue ?"));
        EXPECT_EQ(call.title, QStringLiteral("Another Category"));
        EXPECT_EQ(call.style, platform::vbYesNo + platform::vbQuestion);
        EXPECT_EQ(NotesModule::archive().NoteCategories[1], QStringLiteral("Another Category"));
        EXPECT_EQ(NotesModule::archive().Notes[2].InUse, -1);
        EXPECT_EQ(ed().SelectedCategory, 0);
    }

    // Yes while a note of another category is open: its typing is kept.
    clickTitle(0);
    typeText(QStringLiteral("?"));
    services.menus.answers = {2};
    services.dialogs.nextAnswer(platform::vbYes);
    clickCategory(1, Qt::RightButton);
    EXPECT_TRUE(NotesModule::archive().NoteCategories[1].isEmpty());
    // The note in the deleted category goes, while the edited one in category 0 stays with its new
    // text. Only the view loses its selection.
    EXPECT_EQ(NotesModule::archive().Notes[2].InUse, 0);
    EXPECT_EQ(NotesModule::archive().Notes[1].NoteText, QStringLiteral("Note text?"));
    EXPECT_EQ(ed().SelectedCategory, -1);
    EXPECT_EQ(ed().SelectedNoteRow, -1);
    EXPECT_FALSE(ed().SelCategoryShape.visible);
    EXPECT_TRUE(shownTitles().isEmpty());
    EXPECT_FALSE(ed().VScroll1->isEnabled());
    EXPECT_TRUE(ed().categoryRows[1].Label1->isHidden());
}

TEST_F(NotesEditorTest, AddingACategoryTrimsTheAnswerAndStopsAtEighteen)
{
    open();
    services.dialogs.nextInput(QStringLiteral("  Ideas  "));
    click(ed().wbButton5);
    ASSERT_EQ(services.dialogs.calls().size(), 1);
    EXPECT_TRUE(services.dialogs.calls().at(0).input);
    EXPECT_EQ(services.dialogs.calls().at(0).prompt, QStringLiteral("Insert the new category name:"));
    EXPECT_EQ(services.dialogs.calls().at(0).title, QStringLiteral("Add Category"));
    // The new name takes the first free slot, which is 2 after the two example categories.
    EXPECT_EQ(NotesModule::archive().NoteCategories[2], QStringLiteral("Ideas"));
    EXPECT_TRUE(ed().categoryRows[2].Label1->isVisible());
    EXPECT_EQ(ed().SelectedCategory, 0) << "the new category is not selected";
    EXPECT_TRUE(ed().categoryRows[0].Label1->font().underline()) << "the selected name keeps its look";

    services.dialogs.nextInput(QString()); // Cancel
    click(ed().wbButton5);
    // A cancelled input leaves the next slot empty, so no nameless category appears.
    EXPECT_TRUE(NotesModule::archive().NoteCategories[3].isEmpty());

    for (int i = 3; i < 18; ++i)
        NotesModule::archive().NoteCategories[size_t(i)] = QStringLiteral("C%1").arg(i);
    services.dialogs.clear();
    // With all eighteen slots named, the limit is checked before a name is asked for: the one call
    // made is the message, not an input box.
    click(ed().wbButton5);
    ASSERT_EQ(services.dialogs.calls().size(), 1);
    EXPECT_EQ(services.dialogs.calls().at(0).prompt,
              QStringLiteral("You can create a maximun of 18 categories."));
    EXPECT_EQ(platform::msgBoxIcon(services.dialogs.calls().at(0).style), platform::vbExclamation);
}

TEST_F(NotesEditorTest, EighteenCategoriesFillTheBackground)
{
    for (int i = 0; i < 18; ++i)
        NotesModule::archive().NoteCategories[size_t(i)] = QStringLiteral("C%1").arg(i);
    open();
    EXPECT_EQ(ed().Shape5.rect.height(), 392);
}

TEST_F(NotesEditorTest, ThirtyNotesArePagedAndTheLastPageNeverEmpties)
{
    // Emptying the archive first makes the thirty notes below the only ones, so the page sums
    // hold.
    NotesModule::resetNotesGlobals();
    NotesModule::archive().NoteCategories[0] = QStringLiteral("Many");
    for (int i = 0; i < 30; ++i) {
        NotesModule::archive().Notes[size_t(i)].InUse = -1;
        NotesModule::archive().Notes[size_t(i)].NoteTitle = QStringLiteral("N%1").arg(i);
        NotesModule::archive().Notes[size_t(i)].CreatedDay = 100 - i; // slot order is list order
    }
    open();
    EXPECT_EQ(shownTitles().size(), 18);
    EXPECT_TRUE(ed().VScroll1->isEnabled());
    // The scroll value is the first shown row, so its maximum is 30 - 18 = 12, where the last page
    // is just full.
    EXPECT_EQ(ed().VScroll1->maximum(), 12);
    EXPECT_TRUE(testsupport::drawsAsPlainScrollBar(ed().VScroll1));

    clickTitle(3);
    typeText(QStringLiteral("typed"));
    // Scrolling gives the rows to other notes: row 3 showed N3 and now shows N15. The typed text
    // has to be stored before that, or it would belong to the wrong note.
    ed().VScroll1->setValue(12);
    EXPECT_EQ(NotesModule::archive().Notes[3].NoteText, QStringLiteral("typed"))
        << "scrolling stores the open note";
    EXPECT_EQ(ed().SelectedNoteRow, -1);
    ASSERT_EQ(shownTitles().size(), 18);
    EXPECT_EQ(shownTitles().first(), QStringLiteral("N12"));
    EXPECT_EQ(shownTitles().last(), QStringLiteral("N29"));
    EXPECT_EQ(ed().noteRows[0].Shape3->fill, frmNotesEditor::EvenFill);
    EXPECT_EQ(ed().noteRows[1].Shape3->fill, frmNotesEditor::OddFill);

    // Deleting on the last page moves the list back rather than leaving an empty page.
    clickMark(17);
    // Row 17 held N29. With 29 notes left the last full page starts at 29 - 18 = 11, so the list
    // moves back one row and the page stays full.
    EXPECT_EQ(ed().ListFirstRow, 11);
    ASSERT_EQ(shownTitles().size(), 18);
    EXPECT_EQ(shownTitles().first(), QStringLiteral("N11"));
    EXPECT_EQ(ed().VScroll1->maximum(), 11);
    EXPECT_EQ(ed().VScroll1->value(), 11);
    // Twelve more deletions leave 29 - 12 = 17 notes. Row 17 exists for each click, since even the
    // last one starts from 18 notes with the first row at 0.
    for (int i = 0; i < 12; ++i)
        clickMark(17);
    EXPECT_EQ(inUse(), 17);
    EXPECT_EQ(shownTitles().size(), 17);
    EXPECT_EQ(ed().ListFirstRow, 0);
    EXPECT_FALSE(ed().VScroll1->isEnabled());
}

TEST_F(NotesEditorTest, HoverLooksEndWhenThePointerLeaves)
{
    open();
    frmNotesEditor& w = ed();
    // The handler is called directly and the pointer is a fake, so each step of the hover look is
    // set by hand. The look leaves the selected category 0 while category 1 has it.
    w.Label1_MouseMove(1);
    EXPECT_TRUE(w.categoryRows[1].Label1->font().underline());
    EXPECT_FALSE(w.categoryRows[0].Label1->font().underline());
    // Inside the background (its far edge included) the look stays.
    const QPoint corner = w.Picture1->mapToGlobal(w.Shape5.rect.topLeft());
    services.pointer.set(corner + QPoint(w.Shape5.rect.width(), w.Shape5.rect.height()));
    // The timer compares the pointer with the background and ends the look once it is outside.
    // Firing it by hand avoids waiting for real time.
    w.Timer1.fire();
    EXPECT_TRUE(w.categoryRows[1].Label1->font().underline());
    // One pixel beyond the right edge is the nearest point outside.
    services.pointer.set(corner + QPoint(w.Shape5.rect.width() + 1, 0));
    w.Timer1.fire();
    EXPECT_FALSE(w.categoryRows[1].Label1->font().underline());
    EXPECT_TRUE(w.categoryRows[0].Label1->font().underline()) << "the selected category takes the look";
    EXPECT_FALSE(w.Timer1.isEnabled());

    QLabel* mark = w.noteRows[0].Label7;
    const QPoint at = mark->mapToGlobal(QPoint(0, 0));
    services.pointer.set(at + QPoint(3, 3));
    w.Label7_MouseMove(0, QPoint(3, 3));
    EXPECT_TRUE(mark->font().bold());
    EXPECT_TRUE(w.Timer2.isEnabled());
    // The far corner of the mark still counts as inside, as with the background. One pixel lower
    // ends the bold look.
    services.pointer.set(at + QPoint(mark->width(), mark->height()));
    w.Timer2.fire();
    EXPECT_TRUE(mark->font().bold());
    services.pointer.set(at + QPoint(mark->width(), mark->height() + 1));
    w.Timer2.fire();
    EXPECT_FALSE(mark->font().bold());
    // -1 stands for no row under the pointer, since 0 is a real row.
    EXPECT_EQ(w.Timer2Tag, -1);
    EXPECT_FALSE(w.Timer2.isEnabled());
}

TEST_F(NotesEditorTest, HelpOpensTheNotesPage)
{
    open();
    click(ed().wbButton14);
    EXPECT_EQ(host.pages, QStringList{QStringLiteral("notes_Notes_Archive_Editor.html")});
}

TEST_F(NotesEditorTest, TypingIsLimitedToFiveHundredCharacters)
{
    open();
    clickTitle(0);
    ed().Text2->selectAll();
    QTest::keyClicks(ed().Text2, QString(499, QLatin1Char('a')));
    // After 499 characters only the b fits. The c and d are dropped, which leaves 500 characters
    // ending in "ab".
    QTest::keyClicks(ed().Text2, QStringLiteral("bcd"));
    EXPECT_EQ(ed().Text2->toPlainText().size(), 500);
    EXPECT_TRUE(ed().Text2->toPlainText().endsWith(QLatin1String("ab")));
}

} // namespace
