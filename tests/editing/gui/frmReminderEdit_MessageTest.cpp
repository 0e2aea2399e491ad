/*
 * Drives the reminder editor's message page with clicks and key presses and compares the widgets
 * with the stored reminder, at(n). Each test prepares the reminder first and then calls open(),
 * since the page takes its contents from it. Title, text and action ticks reach the reminder at
 * once, while the display mode, the minimise choice and the action captions wait for
 * SaveReminder_FromForm. The last tests follow the action dialog, found through
 * frmRE_FunctionEdit::instance(), which is null once it has closed.
 */
#include "QtPrinters.h"
#include "editing/gui/PagesFixture.h"
#include "editing/gui/frmRE_FunctionEdit.h"
#include "gui/WindowMouse.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/wbButton.h"

#include "editing/gui/EditorControls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using editingtest::PagesFixture;

class MessagePageWindowTest : public PagesFixture
{
protected:
    // The box's left() and top() serve as coordinates on Picture6, so the click lands 6 pixels
    // inside the box's corner. The editor pointer is dereferenced, so open() has to come first.
    void clickFrame(DrawnCheckBox* b)
    {
        testsupport::WindowMouse mouse(editor->Picture6);
        mouse.click(QPoint(b->left() + 6, b->top() + 6));
    }
};

TEST_F(MessagePageWindowTest, LoadShowsTitleTextModeAndActionRows)
{
    at(1).rs_Text = "first\r\nsecond";
    at(1).rs_Reminder_Type = 2;
    at(1).rs_Minimize_Apps = -1;
    // Gives row 2 a ticked action with its own title. The blank in the path shows that the caption
    // quotes the whole path.
    at(1).SetFuncion(2, -1, 2, "/home/u/a b.txt", "Doc", 0);
    frmReminderEdit& w = open(1);
    EXPECT_TRUE(w.Picture6->isVisible());
    EXPECT_EQ(w.Text9->text(), "Reminder 2");
    EXPECT_EQ(w.Text8->toPlainText(), "first\nsecond");
    EXPECT_TRUE(w.Option2[2]->isChecked());
    // Mode 2 is what enables box 4; its tick comes from rs_Minimize_Apps = -1.
    EXPECT_FALSE(w.p6Chk->box(4)->isDisabled());
    EXPECT_TRUE(w.p6Chk->box(4)->ticked());
    EXPECT_EQ(w.Text10[0]->text(), "Check E-mail");
    EXPECT_EQ(w.Label32[0]->text(), "Open page: \"https://mail.example.com/\"");
    EXPECT_EQ(w.Text10[2]->text(), "Doc");
    EXPECT_EQ(w.Label32[2]->text(), "Open file: \"/home/u/a b.txt\"");
    EXPECT_TRUE(w.p6Chk->box(2)->ticked());
    EXPECT_FALSE(w.p6Chk->box(0)->ticked());
    EXPECT_EQ(w.Label32[3]->text(), "- None -");
    // A QLabel left to detect its format could take a path that looks like markup for rich text;
    // PlainText shows it literally.
    EXPECT_EQ(w.Label32[3]->textFormat(), Qt::PlainText);
    // Loading wrote nothing: the text keeps its line breaks.
    EXPECT_EQ(at(1).rs_Text, "first\r\nsecond");
}

TEST_F(MessagePageWindowTest, TypingTheTitleAndTextWritesThemAtOnceWithCrLf)
{
    frmReminderEdit& w = open(0);
    // With everything selected, the first key replaces the old title instead of adding to it.
    w.Text9->selectAll();
    QTest::keyClicks(w.Text9, "Dentist");
    EXPECT_EQ(at(0).rs_Title, "Dentist");
    EXPECT_EQ(w.card(0).Label1->text(), "Dentist");
    w.Text8->selectAll();
    QTest::keyClicks(w.Text8, "Call");
    QTest::keyClick(w.Text8, Qt::Key_Return);
    QTest::keyClicks(w.Text8, "at ten");
    EXPECT_EQ(at(0).rs_Text, "Call\r\nat ten");
    EXPECT_EQ(w.card(0).Text12->toPlainText(), "Call\nat ten");
    // The mirror did not move the cursor of the box being typed in.
    EXPECT_EQ(w.Text8->textCursor().position(), w.Text8->toPlainText().size());
    // Typing into the card's box reaches the page.
    w.card(0).Text12->moveCursor(QTextCursor::End);
    // This is the other direction: the card's box updates the page's box and the stored text,
    // again with CR LF in storage.
    QTest::keyClicks(w.card(0).Text12, "!");
    EXPECT_EQ(w.Text8->toPlainText(), "Call\nat ten!");
    EXPECT_EQ(at(0).rs_Text, "Call\r\nat ten!");
}

TEST_F(MessagePageWindowTest, LeavingANewTitleFillsThePlaceholderText)
{
    at(0).rs_Title = "Reminder";
    at(0).rs_Text = "Insert text here";
    frmReminderEdit& w = open(0);
    w.Text9->selectAll();
    QTest::keyClicks(w.Text9, "Pay rent");
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    // sendEvent delivers the event before it returns, so the page has already reacted when the
    // next line reads the text.
    QApplication::sendEvent(w.Text9, &leave);
    EXPECT_EQ(w.Text8->toPlainText(), "Pay rent");
    EXPECT_EQ(at(0).rs_Text, "Pay rent");
}

TEST_F(MessagePageWindowTest, ClickingThePlaceholderTextSelectsIt)
{
    at(0).rs_Text = "...";
    frmReminderEdit& w = open(0);
    // A text edit takes mouse events on its viewport. A plain click would only place the cursor,
    // so the selected "..." shows that the page made the selection.
    QTest::mouseClick(w.Text8->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(30, 5));
    EXPECT_EQ(w.Text8->textCursor().selectedText(), "...");
}

TEST_F(MessagePageWindowTest, TheDisplayModeEnablesTheMinimiseBoxOnlyForTheCentredWindow)
{
    frmReminderEdit& w = open(0); // shown beside the toolbar
    DrawnCheckBox* minimize = w.p6Chk->box(4);
    EXPECT_TRUE(minimize->isDisabled());
    clickFrame(minimize);
    EXPECT_FALSE(minimize->ticked()); // a disabled box does not tick
    QTest::mouseClick(w.Option2[2], Qt::LeftButton);
    EXPECT_FALSE(minimize->isDisabled());
    EXPECT_FALSE(minimize->ticked());
    clickFrame(minimize);
    EXPECT_TRUE(minimize->ticked());
    // Leaving mode 2 clears the tick as well as disabling the box, which is why the commit below
    // stores 0 for minimising.
    QTest::mouseClick(w.Option2[0], Qt::LeftButton);
    EXPECT_TRUE(minimize->isDisabled());
    EXPECT_FALSE(minimize->ticked());
    // Nothing was written before the commit; the commit stores mode 0 without minimising.
    EXPECT_EQ(at(0).rs_Reminder_Type, 1);
    ASSERT_EQ(w.SaveReminder_FromForm(false), 0);
    EXPECT_EQ(at(0).rs_Reminder_Type, 0);
    EXPECT_EQ(at(0).rs_Minimize_Apps, 0);
}

TEST_F(MessagePageWindowTest, TheActionTicksAreWrittenAtOnceAndTheCaptionsByTheCommit)
{
    frmReminderEdit& w = open(0);
    ASSERT_EQ(at(0).functionSlot(3).Enabled, 0);
    // "Function:" of row "4-" toggles box 3 and writes the flag at once.
    auto* function = w.Picture6->childAt(QPoint(46, 327 + 180 + 23));
    // childAt returns null where no visible child lies at the point, so a shifted layout can stop
    // the test here before the click.
    ASSERT_NE(function, nullptr);
    QTest::mouseClick(function, Qt::LeftButton);
    EXPECT_TRUE(w.p6Chk->box(3)->ticked());
    EXPECT_EQ(at(0).functionSlot(3).Enabled, -1);
    QTest::mouseClick(w.p6Chk->box(3)->caption(), Qt::LeftButton);
    EXPECT_EQ(at(0).functionSlot(3).Enabled, 0);
    clickFrame(w.p6Chk->box(0));
    EXPECT_EQ(at(0).functionSlot(0).Enabled, -1);

    // The caption, unlike the ticks above, stays in its box: the slot still says "Check E-mail"
    // until the commit, which then changes the title and leaves the path as it was.
    w.Text10[0]->setText("Mail");
    EXPECT_EQ(at(0).functionSlot(0).Title, "Check E-mail");
    ASSERT_EQ(w.SaveReminder_FromForm(false), 0);
    EXPECT_EQ(at(0).functionSlot(0).Title, "Mail");
    EXPECT_EQ(at(0).functionSlot(0).Function_Path, "https://mail.example.com/");
}

TEST_F(MessagePageWindowTest, EditOpensTheActionDialogWhoseOkRefreshesTheRowsButNotTheCaptions)
{
    frmReminderEdit& w = open(0);
    // Uncommitted text in the same row would be lost if the dialog's OK reloaded the captions too.
    w.Text10[1]->setText("typed, not committed");
    QTest::mouseClick(w.wbButton3[1], Qt::LeftButton);
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::instance();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->parentWidget(), &w);
    EXPECT_EQ(d->WIndex, 1);
    QTest::mouseClick(d->p0Chk->box(0)->caption(), Qt::LeftButton); // "Open page:"
    d->Text10[0]->setText(" www.example.net ");
    QTest::mouseClick(d->wbButton1, Qt::LeftButton);
    EXPECT_EQ(at(0).functionSlot(1).Function_Path, "http://www.example.net");
    EXPECT_EQ(w.Label32[1]->text(), "Open page: \"http://www.example.net\"");
    EXPECT_EQ(w.Text10[1]->text(), "typed, not committed");
}

TEST_F(MessagePageWindowTest, TheActionDialogClosesWithAnotherCardAnotherPageDeleteOrAFilterChange)
{
    frmReminderEdit& w = open(0);
    // Returns to the message page first because one step below leaves the sound page showing. The
    // ASSERT inside leaves only the lambda, not the test.
    const auto reopen = [&] {
        w.CoolTab1_TabSelected(frmReminderEdit::TabMessage);
        QTest::mouseClick(w.wbButton3[0], Qt::LeftButton);
        ASSERT_NE(frmRE_FunctionEdit::instance(), nullptr);
    };
    reopen();
    w.SelectReminderRow(1);
    EXPECT_EQ(frmRE_FunctionEdit::instance(), nullptr);
    reopen();
    w.CoolTab1_TabSelected(frmReminderEdit::TabSound);
    EXPECT_EQ(frmRE_FunctionEdit::instance(), nullptr);
    reopen();
    // The answer has to be queued before Delete runs, because it is taken while wbButton6_Click is
    // still working.
    ts.dialogs.nextAnswer(platform::vbYes);
    w.wbButton6_Click(); // Delete
    EXPECT_EQ(frmRE_FunctionEdit::instance(), nullptr);
    w.SelectReminderRow(0);
    reopen();
    w.Combo2->setCurrentIndex(1);
    // setCurrentIndex does not emit QComboBox::activated, the signal of a user's choice; here the
    // handler is called directly.
    w.Combo2_Click();
    EXPECT_EQ(frmRE_FunctionEdit::instance(), nullptr);
}

} // namespace
