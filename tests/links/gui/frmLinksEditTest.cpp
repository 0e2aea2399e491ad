/*
 * Drives the links editor window through its widgets: clicks, key strokes, drops and button
 * presses go in, and the tests read back the panel, the shared Global_LinkArray, the recorded
 * dialogs and the host's counters. A test fills the list first, from a short notation or directly,
 * then opens the window, selects a row and edits the panel. Panel edits reach the array at a
 * commit, such as selecting another row or saving, so the order of steps decides what the array
 * holds. Pointer position, dialogs and file picks are scripted, and fire() runs a timer's tick by
 * hand.
 */
#include "../LinkNotation.h"
#include "LinksEditorWindow.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "gui/CaptionSweep.h"

#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "links/Module1_LinksTree.h"
#include "links/gui/LinksEditorHost.h"
#include "links/gui/TestForm.h"
#include "links/gui/frmLinksEdit.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using Module1::Global_LinkArray;
using namespace linknotation;

namespace {

TEST_F(LinksEditorWindow, OpensWithTheBuiltInListAsSevenRows)
{
    Module1::Load_Default_Links();
    frmLinksEdit& w = openAsIs();
    EXPECT_EQ(w.windowTitle(), "'My Links' menu setup");
    EXPECT_EQ(host.topics, QStringList{"lnk_LinksSetup.html"});
    EXPECT_EQ(w.frameGeometry().height(), 614); // 0.8 of the 768-pixel screen
    const auto& rows = w.outlineRows();
    // ASSERT ends the test here on a wrong count, because the lines below index rows up to 6 and
    // would read past a shorter list.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(w.rowCaption(2), "-------------");
    EXPECT_EQ(rows[2].icon, LinksOutline::Icon::Document);
    EXPECT_TRUE(rows[5].category);
    EXPECT_EQ(rows[5].barLeft, 0);
    EXPECT_EQ(rows[5].captionColor, LinksOutline::CategoryColorA);
    EXPECT_EQ(w.rowCaption(5), "Example Category");
    EXPECT_EQ(rows[6].iconPos.x(), 26);
    // Nothing selected: the panel is empty and locked.
    EXPECT_EQ(w.selectedRow(), -1);
    EXPECT_TRUE(w.TitleBox->isReadOnly() && w.PathBox->isReadOnly() && w.DescriptionBox->isReadOnly());
    EXPECT_TRUE(w.StartSizeBox[0]->isDisabled());
    EXPECT_FALSE(w.Command1->isVisible());
    EXPECT_EQ(w.headerGreys().size(), 31u);
    // A second open brings the same window forward and takes no new backup.
    Global_LinkArray()[0].LinkName = "changed";
    // The name was changed behind the window's back just before this call. If the second open took
    // a backup, that backup would hold "changed", which is how the next line tells the two cases
    // apart.
    EXPECT_EQ(frmLinksEdit::showEditor(host), &w);
    EXPECT_NE(linksEditor().BackupLinks()[0].LinkName, "changed");
}

TEST_F(LinksEditorWindow, ClickSelectsTheHoveredRowAndFillsThePanel)
{
    // Each word of the notation is one entry: a digit and a name, with @ in front for a category.
    // The whole word becomes the entry's URL and the part after the digit its name.
    frmLinksEdit& w = open("0a 0- @0A 1x");
    // A click selects the row that carries the hover bar, not the row under its own position. No
    // pointer move came before this click, so there is no bar and the selection stays at -1.
    QTest::mouseClick(w.Picture2, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10)); // no bar yet
    EXPECT_EQ(w.selectedRow(), -1);
    clickRow(w, 1);
    EXPECT_EQ(w.selectedRow(), 1);
    EXPECT_EQ(w.TitleBox->text(), "-");
    EXPECT_EQ(w.PathBox->toPlainText(), "-");
    EXPECT_FALSE(w.StartSizeBox[0]->isDisabled());
    EXPECT_TRUE(w.StartSizeBox[0]->ticked());
    EXPECT_FALSE(w.wbButton5->isVisible());

    clickRow(w, 2);
    EXPECT_EQ(w.TitleBox->text(), "A");
    // For a category the box shows this fixed line instead of a description, and both it and the
    // path are locked so that the line can't be edited as if it were data.
    EXPECT_EQ(w.DescriptionBox->toPlainText(), "---- Category ----");
    EXPECT_TRUE(w.PathBox->isReadOnly());
    EXPECT_TRUE(w.DescriptionBox->isReadOnly());
    EXPECT_TRUE(w.StartSizeBox[1]->isDisabled());
    EXPECT_TRUE(w.wbButton5->isVisible());
    EXPECT_TRUE(w.wbButton6->isVisible());

    // The bar goes once the pointer has left the list.
    ts.pointer.set(w.Picture2->mapToGlobal(QPoint(5, 5)));
    // The tick checks whether the pointer is still inside the list and does not move the bar: at
    // (5, 5), near the top, the bar stays on row 2. Three pixels left of the list, the next tick
    // removes it.
    w.Timer3.fire();
    EXPECT_EQ(w.hoverBarRow(), 2);
    ts.pointer.set(w.Picture2->mapToGlobal(QPoint(-3, 5)));
    w.Timer3.fire();
    EXPECT_EQ(w.hoverBarRow(), -1);
}

TEST_F(LinksEditorWindow, TypedTitleChangesTheCaptionAtOnceAndTheEntryAtTheNextCommit)
{
    frmLinksEdit& w = open("0a 0b");
    clickRow(w, 0);
    w.TitleBox->setFocus();
    // Puts the cursor behind the "a" without selecting it, so the Z is appended and does not
    // replace the title.
    w.TitleBox->end(false);
    QTest::keyClicks(w.TitleBox, "Z");
    EXPECT_EQ(w.rowCaption(0), "aZ");
    // Typing repaints the caption but leaves the entry and the undo list alone. Selecting row 1
    // below commits the title, and the whole edit then counts as one undo step, however many keys
    // were typed.
    EXPECT_EQ(Global_LinkArray()[0].LinkName, "a");
    EXPECT_EQ(linksEditor().UndoCount(), 0);
    clickRow(w, 1);
    EXPECT_EQ(Global_LinkArray()[0].LinkName, "aZ");
    EXPECT_EQ(w.rowCaption(0), "aZ");
    EXPECT_EQ(linksEditor().UndoCount(), 1);
    // The Enter key types no line break into the path.
    w.PathBox->setFocus();
    QTest::keyClick(w.PathBox, Qt::Key_Return);
    EXPECT_EQ(w.PathBox->toPlainText(), "b");
}

TEST_F(LinksEditorWindow, CloseWithNoPutsTheBackupBack)
{
    frmLinksEdit& w = open("0a @0A 1x");
    // Held by value, so the edits below can't change it along with the global list.
    const LinkArray before = Global_LinkArray();
    w.wbButton8->Click();
    clickRow(w, 2);
    w.deleteClick(); // asks, the default answer is Yes
    // Proves that the edits took hold. Without it the comparison after closing would also pass if
    // nothing had been changed.
    ASSERT_NE(Global_LinkArray(), before);
    // Drops the question asked by the delete, so the prompts checked below come from closing
    // alone.
    ts.dialogs.clear();
    closeWith(w, platform::vbNo);
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Save new list ?"});
    EXPECT_EQ(Global_LinkArray(), before);
    EXPECT_EQ(frmLinksEdit::loaded(), nullptr);
    EXPECT_EQ(host.saves, 0);
}

TEST_F(LinksEditorWindow, CloseRightAfterOpeningAsksNothing)
{
    Global_LinkArray() = list("0a");
    // The entry stores CR LF while the text box gives back a bare LF. Closing must not take that
    // difference for an edit, or the save question would appear for a list nobody touched.
    Global_LinkArray()[0].Description = "two\r\nlines";
    frmLinksEdit& w = openAsIs();
    clickRow(w, 0);
    EXPECT_EQ(w.DescriptionBox->toPlainText(), "two\nlines");
    closeWith(w, platform::vbYes);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// Yes keeps the edited list; the exit writes it, and the next start shows it in the menus.
TEST_F(LinksEditorWindow, CloseWithYesAndTheExitSaveGiveTheEditedMenusNextTime)
{
    testsupport::TempEnv env;
    frmLinksEdit& w = open("0a @0A 1x");
    clickRow(w, 0);
    w.TitleBox->selectAll();
    QTest::keyClicks(w.TitleBox, "Renamed");
    // The button commits the typed title before it inserts, so "Renamed" is kept. The category
    // goes in at index 1, right after the selected link and ahead of A.
    w.wbButton11->Click(); // Add Category below the renamed link
    closeWith(w, platform::vbYes);
    EXPECT_EQ(host.saves, 1);
    EXPECT_FALSE(linksEditor().ListModified);

    Module1::Save_Links(env.root() + "/links.dat");
    // Clears the lists between saving and loading, so whatever is checked below can only have come
    // from the file. The tree is built last because it is made from the loaded list.
    Module1::resetLinkGlobals();
    Module1::Build_SystemLinks();
    Module1::loadLinksAtStartup(env.root());
    Module1::Build_LinksTree();
    EXPECT_EQ(urls(Global_LinkArray()), "0a @0Category @0A 1x");
    ASSERT_TRUE(Module1::Links_Root);
    EXPECT_EQ(linkName(*Module1::Links_Root, 0), "Renamed");
    QString name;
    std::shared_ptr<LinksData> child;
    qint32 id = 0;
    // Links and categories are numbered separately within a level: the new category is entry 1 of
    // the list but category 0 of the root, just as the renamed link is link 0.
    Module1::Links_Root->Get_CategoryData(0, name, id, child);
    EXPECT_EQ(name, "New Category");
}

TEST_F(LinksEditorWindow, ADroppedFileBecomesALink)
{
    testsupport::TempEnv env;
    const QString path = emptyFile(env.root() + "/notes for later.txt");
    frmLinksEdit& w = open("0a");
    clickRow(w, 0);

    // Two files at once, a web address and plain text are all ignored without a question. Only a
    // drop of one local path is offered as a link.
    drop(&w, {QUrl::fromLocalFile(path), QUrl::fromLocalFile(env.root())});
    drop(&w, {QUrl("https://example.com/")});
    drop(&w, {}, "some text");
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    EXPECT_EQ(urls(Global_LinkArray()), "0a");

    drop(w.Picture2, {QUrl::fromLocalFile(path)});
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Add link to file ?\n" + path});
    // The new link goes in after the selected entry, gets the same digit 0 in front of its path,
    // and becomes the selection.
    EXPECT_EQ(urls(Global_LinkArray()), "0a 0" + path);
    EXPECT_EQ(Global_LinkArray()[1].LinkName, "New Link");
    EXPECT_EQ(w.selectedRow(), 1);
    EXPECT_EQ(w.PathBox->toPlainText(), path);

    // Onto a text box, and a folder: offered the same way.
    ts.dialogs.nextAnswer(platform::vbNo);
    // The text box must not take the drop as text: the form asks its question instead. The answer
    // No leaves the list at two entries and the description as it was; the call count of 2
    // includes the earlier question.
    drop(w.DescriptionBox->viewport(), {QUrl::fromLocalFile(env.root())});
    EXPECT_EQ(ts.dialogs.calls().size(), 2);
    EXPECT_EQ(w.DescriptionBox->toPlainText(), "Put the site's description here");
    EXPECT_EQ(LinkListOps::endOf(Global_LinkArray()), 2);
}

TEST_F(LinksEditorWindow, GripsStopAtTheMinimumSize)
{
    frmLinksEdit& w = open("0a");
    w.resize(600, 500);
    const QSize start = w.frameGeometry().size();
    // Two pixels above the lower edge and well away from the right one, this point lies on the
    // bottom strip alone, which gives mode 1. The corner further down gives mode 3, where both
    // sizes follow the pointer.
    const QPoint bottom(w.width() - 100, w.height() - 2); // below the panel, on the background
    moveOn(&w, bottom);
    EXPECT_EQ(w.ResizeMode, 1);
    EXPECT_TRUE(w.Timer4.isEnabled());
    moveOn(&w, bottom + QPoint(0, -50), Qt::LeftButton);
    EXPECT_EQ(w.frameGeometry().height(), start.height() - 50);
    // The offset that asks for one pixel less than the minimum. With a start height of 540 and a
    // minimum of 300 it would be -241, asking for 299. Such a move is refused outright and not cut
    // to the minimum, so the height stays at the last accepted value. Offsets count from the point
    // where the grip was taken, not from the previous move.
    const int tooFar = frmLinksEdit::GripMinHeight - start.height() - 1;
    moveOn(&w, bottom + QPoint(0, tooFar), Qt::LeftButton); // one pixel below the minimum
    EXPECT_EQ(w.frameGeometry().height(), start.height() - 50);
    moveOn(&w, bottom + QPoint(0, tooFar + 1), Qt::LeftButton);
    EXPECT_EQ(w.frameGeometry().height(), frmLinksEdit::GripMinHeight);

    // Back to the first size, so that the sizes in start hold again for the corner grip.
    w.resize(600, 500);
    const QPoint corner(w.width() - 1, w.height() - 1);
    moveOn(&w, corner);
    EXPECT_EQ(w.ResizeMode, 3);
    moveOn(&w, corner + QPoint(-200, 10), Qt::LeftButton);
    // Width and height are checked separately: the refused width does not stop the height from
    // growing by 10.
    EXPECT_EQ(w.frameGeometry().size(), start + QSize(0, 10)); // too narrow: the width stays
    moveOn(&w, corner + QPoint(frmLinksEdit::GripMinWidth - start.width(), 10), Qt::LeftButton);
    EXPECT_EQ(w.frameGeometry().width(), frmLinksEdit::GripMinWidth);
    // The grip's timer ends once the pointer is off the strip.
    ts.pointer.set(0, 0);
    w.Timer4.fire();
    EXPECT_FALSE(w.Timer4.isEnabled());
    // The ordinary border can go below it.
    w.resize(400, 200);
    EXPECT_EQ(w.size(), QSize(400, 200));
}

TEST_F(LinksEditorWindow, LayoutGivesTheExtraWidthToThePanelAbove700)
{
    frmLinksEdit& w = open("0a");
    w.resize(700, 500);
    EXPECT_EQ(w.Picture3->width(), 260);
    const int listWidth = w.Picture1->width();
    EXPECT_EQ(w.wbButton10->x(), 622);
    w.resize(900, 500);
    // All 200 extra pixels go to the panel, 260 + 200 = 460. Its left edge is at 900 - 460 = 440,
    // and the list keeps its width.
    EXPECT_EQ(w.Picture3->width(), 460);
    EXPECT_EQ(w.Picture3->x(), 440);
    EXPECT_EQ(w.Picture1->width(), listWidth);
    EXPECT_EQ(w.TitleBox->width(), 460 - 38 - 6);
    EXPECT_EQ(w.gradientLineEnd(), 898);
    w.resize(700, 500);
    EXPECT_EQ(w.gradientLineEnd(), 898); // the lines never get shorter
}

TEST_F(LinksEditorWindow, ScrollsALongList)
{
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << "0l" + QString::number(i);
    frmLinksEdit& w = open(many.join(' '));
    EXPECT_TRUE(w.VScroll1->isEnabled());
    // The range is the part of the list that does not fit its frame, plus 4 pixels. The bar's
    // value is the distance the list is moved up, so 40 puts it at y = -40.
    EXPECT_EQ(w.VScroll1->maximum(), w.Picture2->height() - w.Picture1->height() + 4);
    w.VScroll1->setValue(40);
    EXPECT_EQ(w.Picture2->y(), -40);
    // showEditor brings a window that is already open to the front, so the long list's window is
    // unloaded before the short list is opened. The reference w must not be used after this.
    frmLinksEdit::Unload();
    frmLinksEdit& small = open("0a");
    EXPECT_FALSE(small.VScroll1->isEnabled());
    EXPECT_EQ(small.Picture2->y(), 0);
}

TEST_F(LinksEditorWindow, StartSizeBoxesAndAPressOnADisabledOne)
{
    frmLinksEdit& w = open("@0A 1x");
    clickRow(w, 0); // a category: the boxes are disabled
    // The click is sent to the panel at the place of a start size box. While the boxes are
    // disabled it ticks nothing, yet it still marks the list as changed.
    QTest::mouseClick(w.Picture3, Qt::LeftButton, Qt::NoModifier, QPoint(40, 194));
    EXPECT_TRUE(linksEditor().ListModified);
    EXPECT_FALSE(w.StartSizeBox[0]->ticked());

    clickRow(w, 1);
    QTest::mouseClick(w.Picture3, Qt::LeftButton, Qt::NoModifier, QPoint(180, 194));
    EXPECT_TRUE(w.StartSizeBox[2]->ticked());
    EXPECT_FALSE(w.StartSizeBox[0]->ticked());
    clickRow(w, 0);
    EXPECT_EQ(Global_LinkArray()[1].StartSize, 2);
    // A new start size is committed with the change of row like a title, but it adds no undo step.
    EXPECT_EQ(linksEditor().UndoCount(), 0);
}

TEST_F(LinksEditorWindow, BrowseChecksThatTheFileExists)
{
    testsupport::TempEnv env;
    const QString existing = emptyFile(env.root() + "/present.txt");
    frmLinksEdit& w = open("@0A 1x");
    w.browseClick(); // nothing selected
    clickRow(w, 0);
    w.browseClick(); // a category
    EXPECT_TRUE(ts.fileDialogs.requests.isEmpty());

    clickRow(w, 1);
    ts.fileDialogs.nextPick(env.root() + "/missing.txt");
    w.browseClick();
    ASSERT_EQ(ts.fileDialogs.requests.size(), 1);
    EXPECT_EQ(ts.fileDialogs.requests[0].title, "Open File");
    EXPECT_EQ(ts.fileDialogs.requests[0].filters[0].description, "All Files (*.*)");
    // A pick that fails the check gives one critical message and leaves the path box as it was.
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Can't open file: " + env.root() + "/missing.txt");
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbCritical);
    EXPECT_EQ(w.PathBox->toPlainText(), "x");
    // A hidden file counts as missing, as it does for the other browse buttons.
    const QString hidden = emptyFile(env.root() + "/.hidden.txt");
    ts.fileDialogs.nextPick(hidden);
    w.browseClick();
    ASSERT_EQ(ts.dialogs.calls().size(), 2);
    EXPECT_EQ(ts.dialogs.calls()[1].prompt, "Can't open file: " + hidden);
    EXPECT_EQ(w.PathBox->toPlainText(), "x");

    ts.fileDialogs.nextPick(existing);
    w.browseClick();
    EXPECT_EQ(w.PathBox->toPlainText(), existing);
    // The picked path is in the box alone until saveClick commits it. The digit in front of the
    // URL is not shown in the box and must survive the commit, so "1x" becomes "1" and the new
    // path.
    EXPECT_EQ(Global_LinkArray()[1].URL, "1x");
    w.saveClick();
    EXPECT_EQ(Global_LinkArray()[1].URL, "1" + existing);
    EXPECT_EQ(host.saves, 1);
}

// With a link selected and with a category selected: every caption fits, nothing overlaps.
TEST_F(LinksEditorWindow, EveryCaptionFitsAndNothingOverlaps)
{
    frmLinksEdit& w = open("@0A 1x");
    // Row 1 is the link and row 0 the category. Both are needed because the panel shows different
    // controls for each.
    for (int row : {1, 0}) {
        SCOPED_TRACE(row);
        clickRow(w, row);
        testsupport::CaptionSweepOptions o;
        // The browse button sits in the lower right corner of the Path box, over it.
        o.overlapsByDesign = {{w.PathBox, w.wbButton1}};
        EXPECT_GT(testsupport::sweepCaptions(&w, o), 0);
    }
}

TEST_F(LinksEditorWindow, UndoButtonRestoresListAndSelection)
{
    frmLinksEdit& w = open("0a 0b 0c");
    clickRow(w, 0);
    w.wbButton4->Click(); // Move down
    EXPECT_EQ(urls(Global_LinkArray()), "0b 0a 0c");
    EXPECT_EQ(w.selectedRow(), 1);
    w.wbButton9->Click();
    EXPECT_EQ(urls(Global_LinkArray()), "0a 0b 0c");
    EXPECT_EQ(w.selectedRow(), 0);
    EXPECT_EQ(w.TitleBox->text(), "a");
    // The array is longer than the three links in it, and undo must bring back that full length
    // too. The used part is therefore measured with LinkListOps::endOf and not with size().
    EXPECT_EQ(Global_LinkArray().size(), 13u);
}

TEST_F(LinksEditorWindow, HoverFramesOfThePanelRows)
{
    frmLinksEdit& w = open("0a");
    moveOn(w.Picture3, QPoint(10, 60));
    EXPECT_EQ(w.hoverFrame(), 1);
    EXPECT_TRUE(w.Timer1.isEnabled());
    // The description box covers part of the panel and receives the mouse itself, so moves over
    // its viewport must set the frame as well.
    moveOn(w.DescriptionBox->viewport(), QPoint(5, 5));
    EXPECT_EQ(w.hoverFrame(), 2);
    ts.pointer.set(0, 0);
    // With the pointer off the panel the tick removes the frame and stops its own timer.
    w.Timer1.fire();
    EXPECT_EQ(w.hoverFrame(), -1);
    EXPECT_FALSE(w.Timer1.isEnabled());
}

TEST_F(LinksEditorWindow, TestFormListsTheEntries)
{
    Global_LinkArray() = list("0a @0A");
    // Each entry gives two lines, its URL and then its name indented behind a colon.
    EXPECT_EQ(TestForm::listText(Global_LinkArray()), "0a\n   : a\n@0A\n   : A\n");
    frmLinksEdit& w = openAsIs();
    // The button is hidden in the normal window, so it is pressed from code and not with the
    // mouse.
    w.Command1->click();
    ASSERT_NE(TestForm::loaded(), nullptr);
    EXPECT_EQ(TestForm::loaded()->windowTitle(), "Global_LinkArray()");
    EXPECT_EQ(TestForm::loaded()->Text1->toPlainText(), "0a\n   : a\n@0A\n   : A\n");
}

} // namespace
