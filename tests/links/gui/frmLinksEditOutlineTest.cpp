// The links editor's outline as the user sees it: what a change repaints, the wheel, the
// captions' tooltip; and the panel's start-size captions, drops of text, and the list frame.
#include "LinksEditorWindow.h"
#include "TempEnv.h"
#include "gui/WheelTurn.h"

#include "links/LinkListOps.h"
#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "platform/gui/Colors.h"
#include "widgets/DrawnCheckBox.h"

#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// "0l0 0l1 ... @0A 1a0 ...": `links` links, a category, and `inner` links in it.
QString manyRows(int links, int inner)
{
    // manyRows(2, 1) gives "0l0 0l1 @0A 1a0". The category's row index equals the number of links
    // before it, so with 12 links it is row 12.
    QStringList parts;
    for (int i = 0; i < links; ++i)
        parts << QStringLiteral("0l%1").arg(i);
    parts << QStringLiteral("@0A");
    for (int i = 0; i < inner; ++i)
        parts << QStringLiteral("1a%1").arg(i);
    return parts.join(QLatin1Char(' '));
}

// Adds two ways to picture the list frame, one read from the screen as the partial repaints left
// it and one painted from scratch, so that a test can find places a repaint missed.
class LinksEditorOutline : public LinksEditorWindow
{
protected:
    // The list frame as it stands on the screen, after the pending paints.
    static QImage shown(frmLinksEdit& w)
    {
        QApplication::processEvents();
        // The grab counts from the window's corner, so this geometry serves as window coordinates.
        const QRect frame = w.Picture1->geometry();
        return w.screen()
            ->grabWindow(w.winId(), frame.x(), frame.y(), frame.width(), frame.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The list frame painted whole, afresh.
    static QImage whole(frmLinksEdit& w)
    {
        return w.Picture1->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Notches of the wheel over `w`, as the window system delivers them.
    static void wheel(QWidget* w, int notches) { testsupport::turnWheel(w, QPoint(10, 10), 120 * notches); }
    // Sends only the event and leaves ts.pointer alone. A test in which the hover check can run
    // must place the pointer itself, or the check may take the bar away.
    void hover(frmLinksEdit& w, int row)
    {
        moveOn(w.Picture2, w.outlineRows()[size_t(row)].captionPos + QPoint(4, 5));
    }
};

// Every step repaints only what it changed; the screen then holds what a whole new picture
// of the list shows.
TEST_F(LinksEditorOutline, RepaintedPartsMatchAWholePicture)
{
    // Rows 0 to 11 are links, row 12 is the category and rows 13 to 52 are its links: enough to
    // need the scroll bar at a height of 400.
    frmLinksEdit& w = open(manyRows(12, 40));
    w.resize(563, 400);
    ASSERT_TRUE(w.VScroll1->isEnabled());
    // The pointer stays over the list, so the hover bar stays until the test moves it away.
    ts.pointer.set(w.Picture2->mapToGlobal(w.Picture2->rect().center()));
    // The screen is read first, after pending paints. Two null images compare equal, so a failed
    // grab would pass unnoticed without the assert.
    const auto same = [&](const char* step) {
        const QImage a = shown(w);
        const QImage b = whole(w);
        ASSERT_FALSE(a.isNull());
        EXPECT_TRUE(a == b) << step;
    };
    same("opened");
    hover(w, 3);
    same("hover");
    hover(w, 12);
    same("hover moved to the category");
    // Press and release are sent apart so that the pressed look can be compared on its own.
    QTest::mousePress(w.Picture2, Qt::LeftButton, Qt::NoModifier,
                      w.outlineRows()[12].captionPos + QPoint(4, 5));
    same("pressed");
    QTest::mouseRelease(w.Picture2, Qt::LeftButton, Qt::NoModifier,
                        w.outlineRows()[12].captionPos + QPoint(4, 5));
    same("selected the category");
    clickRow(w, 2);
    same("selected a link");
    w.TitleBox->setFocus();
    // Moves the cursor to the end without selecting, so the typed text is added to the title
    // instead of replacing it.
    w.TitleBox->end(false);
    QTest::keyClicks(w.TitleBox, "a much longer title than before");
    same("typed");
    QTest::keyClick(w.TitleBox, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w.TitleBox, Qt::Key_Backspace);
    same("title erased");
    // The new path is still uncommitted here. Selecting row 5 commits it to row 2, whose icon then
    // changes.
    w.PathBox->setPlainText("c:/tools/run.exe");
    clickRow(w, 5);
    EXPECT_EQ(w.outlineRows()[2].icon, LinksOutline::Icon::Program) << "the committed path's icon";
    same("committed and selected another");
    // A selection made without the pointer, the hover bar on a third row: the row selected
    // before is repainted all the same.
    hover(w, 7);
    same("hover moved off the selected row");
    w.SelectItem(3);
    ASSERT_EQ(w.hoverBarRow(), 7);
    same("selected without the pointer");
    wheel(w.Picture2, -1);
    wheel(w.Picture2, -1);
    ASSERT_GT(w.VScroll1->value(), 0);
    // Row positions are relative to Picture2, which moves as a whole when scrolled, so the same
    // arithmetic finds a row after scrolling.
    hover(w, 20);
    same("scrolled and hovered");
    w.undoClick();
    same("undone");
    // Three pixels left of the list is outside it. Firing the check by hand then removes the bar,
    // and -1 means that no row has it.
    ts.pointer.set(w.Picture2->mapToGlobal(QPoint(-3, 5)));
    w.Timer3.fire();
    EXPECT_EQ(w.hoverBarRow(), -1);
    same("hover bar gone");
}

// While the pointer is followed from our windows' events, the hover bar's check waits for them.
TEST_F(LinksEditorOutline, HoverBarWaitsForPointerEvents)
{
    frmLinksEdit& w = open("0a 0b");
    ts.pointer.follow();
    const QPoint at = w.outlineRows()[1].captionPos + QPoint(4, 5);
    // Placed before the hover, so that a check reading the pointer finds it on row 1.
    ts.pointer.set(w.Picture2->mapToGlobal(at));
    hover(w, 1);
    // Enabled but not running means that the check is armed and waits for the next pointer event
    // instead of a timeout.
    EXPECT_TRUE(w.Timer3.isEnabled());
    EXPECT_FALSE(w.Timer3.isRunning()) << "no polling";
    // Five pixels to the right is still on the same row, so the check that this move triggers must
    // keep the bar.
    ts.pointer.move(w.Picture2->mapToGlobal(at + QPoint(5, 0)));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.hoverBarRow(), 1);
    ts.pointer.move(w.Picture2->mapToGlobal(QPoint(-3, 5)));
    QCoreApplication::processEvents();
    EXPECT_EQ(w.hoverBarRow(), -1);
    EXPECT_FALSE(w.Timer3.isEnabled());
}

TEST_F(LinksEditorOutline, WheelScrollsTheListAsTheScrollBarDoes)
{
    frmLinksEdit& w = open(manyRows(60, 0));
    ASSERT_TRUE(w.VScroll1->isEnabled());
    // One notch scrolls the system's number of lines, but never more than a page. With a single
    // step of 10, 3 lines and a page of 200 it would be 30; with a page of 20 it would be 20.
    const int step =
        std::min(w.VScroll1->singleStep() * QApplication::wheelScrollLines(), w.VScroll1->pageStep());
    wheel(w.Picture2, -1);
    EXPECT_EQ(w.VScroll1->value(), step);
    // The list is moved up by the bar's value, so its y is always the negative of that value.
    EXPECT_EQ(w.Picture2->y(), -step);
    wheel(w.Picture2, -1);
    wheel(w.Picture2, -1);
    EXPECT_EQ(w.VScroll1->value(), 3 * step);
    wheel(w.Picture2, 1);
    EXPECT_EQ(w.VScroll1->value(), 2 * step);
    // Only two notches are left to go back; the other three must stop at 0. The 200 notches down
    // test the other end in the same way.
    for (int i = 0; i < 5; ++i)
        wheel(w.Picture2, 1);
    EXPECT_EQ(w.VScroll1->value(), 0);
    EXPECT_EQ(w.Picture2->y(), 0);
    for (int i = 0; i < 200; ++i)
        wheel(w.Picture2, -1);
    EXPECT_EQ(w.VScroll1->value(), w.VScroll1->maximum());
    EXPECT_EQ(w.Picture2->y(), -w.VScroll1->maximum());
    // Half notches add up to a notch.
    w.VScroll1->setValue(0);
    // A full notch is 120 units, so this is half of one. It may scroll a part of the way, but only
    // the second half completes the step.
    testsupport::turnWheel(w.Picture2, QPoint(10, 10), -60);
    EXPECT_LT(w.VScroll1->value(), step);
    testsupport::turnWheel(w.Picture2, QPoint(10, 10), -60);
    EXPECT_EQ(w.VScroll1->value(), step);
}

TEST_F(LinksEditorOutline, WheelOverAListThatFitsDoesNothing)
{
    frmLinksEdit& w = open("0a 0b");
    ASSERT_FALSE(w.VScroll1->isEnabled());
    wheel(w.Picture2, -3);
    wheel(w.VScroll1, -3);
    EXPECT_EQ(w.VScroll1->value(), 0);
    EXPECT_EQ(w.Picture2->y(), 0);
}

TEST_F(LinksEditorOutline, CaptionsTellHowToSetTheProperties)
{
    frmLinksEdit& w = open("0a @0A 1x");
    // Sends the tooltip request directly, without the hover delay, and returns an empty string
    // when no tooltip is showing.
    const auto help = [&](const QPoint& p) {
        QHelpEvent e(QEvent::ToolTip, p, w.Picture2->mapToGlobal(p));
        QApplication::sendEvent(w.Picture2, &e);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const auto& rows = w.outlineRows();
    ts.pointer.set(w.Picture2->mapToGlobal(QPoint(5, 5)));
    EXPECT_EQ(help(rows[0].iconPos + QPoint(3, 3)), QString()) << "the icon has none";
    EXPECT_EQ(help(QPoint(w.Picture2->width() - 5, rows[0].captionPos.y() + 3)), QString()) << "right of it";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(help(rows[size_t(i)].captionPos + QPoint(2, 3)), "Click to set the properties") << i;
        QToolTip::hideText();
    }
    // The caption box follows a typed title.
    clickRow(w, 0);
    // This point lies 60 pixels into the row, past the short caption. Once the longer title is
    // typed, the same point is inside the caption and gets the tooltip, before anything is
    // committed.
    const QPoint beyond = rows[0].captionPos + QPoint(60, 3);
    EXPECT_EQ(help(beyond), QString());
    w.TitleBox->setFocus();
    w.TitleBox->end(false);
    QTest::keyClicks(w.TitleBox, " with a much longer title");
    EXPECT_EQ(help(beyond), "Click to set the properties");
    QToolTip::hideText();
}

TEST_F(LinksEditorOutline, ClickOnAStartSizeCaptionIsAPressOnItsBox)
{
    frmLinksEdit& w = open("@0A 1x");
    clickRow(w, 0); // a category: the boxes are disabled
    ASSERT_TRUE(w.StartSizeBox[1]->isDisabled());
    ASSERT_FALSE(linksEditor().ListModified);
    // The click goes to the caption label, not to the box. Although the box is disabled, the press
    // marks the list as modified, while no box gets a tick and none stays held.
    QTest::mouseClick(w.StartSizeBox[1]->caption(), Qt::LeftButton);
    EXPECT_TRUE(linksEditor().ListModified);
    for (DrawnCheckBox* b : w.StartSizeBox)
        EXPECT_FALSE(b->ticked());
    EXPECT_EQ(w.PressedCheckBox, -1);
    // Closing therefore asks.
    closeWith(w, platform::vbNo);
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Save new list ?"});
}

TEST_F(LinksEditorOutline, TextAndSeveralFilesDroppedAnywhereChangeNothing)
{
    // The two files really exist, so the drop is turned down for holding several files and not for
    // a missing path.
    testsupport::TempEnv env;
    const QString a = emptyFile(QDir(env.root()).filePath("a.txt"));
    const QString b = emptyFile(QDir(env.root()).filePath("b.txt"));
    frmLinksEdit& w = open("0a");
    clickRow(w, 0);
    const QString title = w.TitleBox->text();
    const QString path = w.PathBox->toPlainText();
    const QString description = w.DescriptionBox->toPlainText();
    // The two text boxes are represented by their viewports, since those are the widgets that
    // receive drops in a Qt text edit.
    QWidget* targets[] = {&w,
                          w.Picture1,
                          w.Picture2,
                          w.Picture3,
                          w.TitleBox,
                          w.PathBox->viewport(),
                          w.DescriptionBox->viewport()};
    for (QWidget* target : targets) {
        drop(target, {}, "dropped text");
        drop(target, {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
        EXPECT_EQ(w.TitleBox->text(), title) << target->metaObject()->className();
        EXPECT_EQ(w.PathBox->toPlainText(), path) << target->metaObject()->className();
        EXPECT_EQ(w.DescriptionBox->toPlainText(), description) << target->metaObject()->className();
    }
    // Beyond the unchanged fields, no dialog was shown, the list still ends after its one link and
    // no undo step was recorded.
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    EXPECT_EQ(LinkListOps::endOf(Module1::Global_LinkArray()), 1);
    EXPECT_EQ(linksEditor().UndoCount(), 0);
}

TEST_F(LinksEditorOutline, ListFrameHasTheSystemWindowColourAndBrowseListsAllFiles)
{
    frmLinksEdit& w = open("0a");
    EXPECT_EQ(w.Picture1->palette().color(QPalette::Window), platform::colorFromRef(0x80000005));
    EXPECT_TRUE(w.Picture1->autoFillBackground());
    clickRow(w, 0);
    // The cancel is queued before browsing, so the request is recorded without a file being
    // chosen.
    ts.fileDialogs.nextCancel();
    w.browseClick();
    // The sizes are asserted because the lines below index the first element, which must not be
    // read from an empty list.
    ASSERT_EQ(ts.fileDialogs.requests.size(), 1);
    ASSERT_EQ(ts.fileDialogs.requests[0].filters.size(), 1);
    EXPECT_EQ(ts.fileDialogs.requests[0].filters[0].description, "All Files (*.*)");
    EXPECT_EQ(ts.fileDialogs.requests[0].filters[0].pattern, "*.*");
}

} // namespace
