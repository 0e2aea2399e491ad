// Every road into the reminder editor's commit, with a page value the commit refuses: each shows
// its message and red frame once, does what the refusal means there, and leaves the reminder
// exactly as it was.
#include "QtPrinters.h"
#include "editing/ReminderCopyBuffer.h"
#include "editing/gui/PagesFixture.h"
#include "gui/WindowMouse.h"
#include "widgets/DrawnCheckBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

using editingtest::PagesFixture;

// Holds the two halves the commit tests share, an edit the page refuses and the check of that
// refusal, so that a test can put its own commit trigger between them.
class CommitPathsTest : public PagesFixture
{
public:
    // Public, unlike the helpers below, because the row lambdas are not members and see just the
    // fixture's public side.
    const std::vector<qint32>& delivered() const { return host.shown; }

protected:
    void tickDate(int box) { QTest::mouseClick(editor->p2Chk->box(box)->caption(), Qt::LeftButton); }

    // Mondays every 100 weeks (refused), and a display mode the commit would write.
    void refusedEdit()
    {
        tickDate(1);
        tickDate(8);
        editor->Text1->setText(QStringLiteral("100"));
        // This edit is valid by itself. A commit that wrote the display mode before it checked the
        // weeks would change the record, and the byte comparison would catch it.
        QTest::mouseClick(editor->Option2[2], Qt::LeftButton);
        // Drops the dialogs logged so far, so the count of one covers just the act that follows.
        ts.dialogs.clear();
    }
    void expectRefusedOnce()
    {
        // The size is asserted first because the next lines index call 0. A failed ASSERT returns
        // from this helper alone, and the calling test runs on to its byte checks.
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Invalid Every X weeks value");
        EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbExclamation);
        ASSERT_NE(editor->ErrorShape[0], nullptr);
        EXPECT_TRUE(editor->ErrorShape[0]->isVisible());
    }
};

// One caller of the commit: act triggers it and expect checks what that caller must do about the
// refusal. The name ends the generated test name, so it has to be unique and free of spaces and
// punctuation.
struct RefusalRow
{
    const char* name;
    std::function<void(CommitPathsTest&, frmReminderEdit&)> act;
    std::function<void(CommitPathsTest&, frmReminderEdit&)> expect;
};

class RefusedCommitTest : public CommitPathsTest, public ::testing::WithParamInterface<RefusalRow>
{};

TEST_P(RefusedCommitTest, ShowsTheMessageAndLeavesTheReminderAsItWas)
{
    frmReminderEdit& w = open(0, frmReminderEdit::TabDateSetup);
    // The copy buffer is reached through static calls and can outlive a test; a copy left by an
    // earlier one would break the Copy row.
    ReminderCopyBuffer::resetCopyBuffer();
    const QByteArray before = bytesOf(0);
    // Slot 1 is where SelectingAnotherCard tries to go, so a commit written to the newly chosen
    // slot would show here.
    const QByteArray other = bytesOf(1);
    refusedEdit();
    GetParam().act(*this, w);
    expectRefusedOnce();
    EXPECT_EQ(bytesOf(0), before);
    EXPECT_EQ(bytesOf(1), other);
    EXPECT_EQ(w.State.SelectedRow, 0); // the user stays on the reminder
    GetParam().expect(*this, w);
}

INSTANTIATE_TEST_SUITE_P(
    Callers, RefusedCommitTest,
    ::testing::Values(
        RefusalRow{"SelectingAnotherCard",
                   [](CommitPathsTest&, frmReminderEdit& w) { w.SelectReminderRow(1); },
                   [](CommitPathsTest&, frmReminderEdit& w) { EXPECT_EQ(w.Text9->text(), "Reminder 1"); }},
        RefusalRow{"ChangingTheFilter",
                   [](CommitPathsTest&, frmReminderEdit& w) {
                       const int i = w.Combo2->findText("-- (No category)");
                       w.Combo2->setCurrentIndex(i);
                       // Qt emits activated for a user's choice, not for setCurrentIndex, so the
                       // signal has to be sent by hand.
                       emit w.Combo2->activated(i);
                   },
                   [](CommitPathsTest&, frmReminderEdit& w) {
                       EXPECT_EQ(w.Combo2->currentText(), "-- (All)");
                       EXPECT_TRUE(w.Picture2->isVisible());
                   }},
        RefusalRow{"ClosingTheEditor", [](CommitPathsTest&, frmReminderEdit& w) { w.close(); },
                   [](CommitPathsTest&, frmReminderEdit& w) {
                       EXPECT_TRUE(w.isVisible());
                       EXPECT_EQ(frmReminderEdit::instance(), &w);
                   }},
        RefusalRow{"Copy", [](CommitPathsTest&, frmReminderEdit& w) { w.wbButton8_Click(); },
                   [](CommitPathsTest&, frmReminderEdit&) { EXPECT_FALSE(ReminderCopyBuffer::HasCopy()); }},
        RefusalRow{
            "Run", [](CommitPathsTest&, frmReminderEdit& w) { w.wbButton10_Click(); },
            [](CommitPathsTest& fixture, frmReminderEdit&) { EXPECT_TRUE(fixture.delivered().empty()); }}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(CommitPathsTest, RunDeliversTheCommittedReminderAndKeepsItsCategory)
{
    frmReminderEdit& w = open(1, frmReminderEdit::TabMisc);
    // Set on the record once the page is open, so a Run that took the category from Combo1 would
    // replace Work and fail below.
    at(1).rs_Category = "Work";
    w.Combo1->setEditText("home");
    QTest::mouseClick(w.Option2[0], Qt::LeftButton);
    w.wbButton10_Click();
    ASSERT_EQ(host.shown, std::vector<qint32>{1});
    EXPECT_EQ(at(1).rs_Reminder_Type, 0); // committed before the delivery
    EXPECT_EQ(at(1).rs_Category, "Work");
    EXPECT_FALSE(w.State.CategoryChanged);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    // The next selection change writes the category.
    w.SelectReminderRow(0);
    EXPECT_EQ(at(1).rs_Category, "Home");
}

TEST_F(CommitPathsTest, WithNoCardSelectedTheCommitRefusesSilentlyAndRunAndCopyDoNothing)
{
    editor = frmReminderEdit::Show(&host);
    ReminderCopyBuffer::resetCopyBuffer();
    EXPECT_EQ(editor->SaveReminder_FromForm(false), -1);
    editor->wbButton10_Click();
    editor->wbButton8_Click();
    EXPECT_TRUE(host.shown.empty());
    EXPECT_FALSE(ReminderCopyBuffer::HasCopy());
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

TEST_F(CommitPathsTest, TheExitCommitIsSilentAndKeepsARefusedReminderAsCommittedLast)
{
    frmReminderEdit& w = open(0, frmReminderEdit::TabDateSetup);
    const QByteArray before = bytesOf(0);
    refusedEdit();
    frmReminderEdit::CommitOnExit();
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    EXPECT_EQ(bytesOf(0), before);
    ASSERT_NE(w.ErrorShape[0], nullptr);
    EXPECT_FALSE(w.ErrorShape[0]->isVisible());

    // Just the weeks value is corrected. The display mode picked in refusedEdit is still on the
    // page, so type 2 reaches the record with this commit.
    w.Text1->setText("3");
    frmReminderEdit::CommitOnExit();
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    EXPECT_EQ(at(0).rs_ReWeeks, 3);
    EXPECT_EQ(at(0).rs_Reminder_Type, 2);
}

} // namespace
