// A change the reminder table gets from elsewhere while the reminder editor is open (a message
// window's answer) shows on the editor's cards and pages, and no commit of the editor writes back
// what it showed before; typing that was not committed yet stays.
#include "QtPrinters.h"
#include "editing/gui/PagesFixture.h"
#include "widgets/DrawnCheckBox.h"

#include <QLabel>
#include <QLineEdit>

#include <functional>

namespace {

using editingtest::PagesFixture;

const ReminderClass& inTable(int slot)
{
    return *RemindersModule::reminderAt(slot);
}

struct AnswerRow
{
    const char* name;
    // What the message window's answer writes into the reminder.
    std::function<void(ReminderClass&)> answer;
    bool noteShown; // "Disabled for the rest of the day"
    std::function<bool(const ReminderClass&)> kept;
};

const AnswerRow kAnswers[] = {
    {"Disable", [](ReminderClass& r) { r.rs_Enabled = 0; }, false,
     [](const ReminderClass& r) { return r.rs_Enabled == 0; }},
    {"DisableForToday", [](ReminderClass& r) { r.rs_DisabledForToday = TimeRoutines::GetTodayDayNumber(); },
     true,
     [](const ReminderClass& r) {
         return r.rs_Enabled != 0 && r.rs_DisabledForToday == TimeRoutines::GetTodayDayNumber();
     }},
};

class TableChangesTest : public PagesFixture, public ::testing::WithParamInterface<AnswerRow>
{};

TEST_P(TableChangesTest, AnAnswerShowsOnTheCardsAndNoCommitUndoesIt)
{
    const AnswerRow& row = GetParam();
    frmReminderEdit& w = open(0, frmReminderEdit::TabDateSetup);
    // The selected card and one that is not.
    for (int slot : {0, 1}) {
        ASSERT_TRUE(w.card(slot).p1ChkImage->isVisible());
        row.answer(*RemindersModule::reminderForChange(slot));
    }
    w.TableWatchTimer.fire();
    for (int card : {0, 1}) {
        SCOPED_TRACE(card);
        EXPECT_FALSE(w.card(card).p1ChkImage->isVisible()) << "the Enabled box is cleared";
        EXPECT_EQ(w.card(card).Label38->isVisible(), row.noteShown);
        EXPECT_EQ(w.card(card).Label1->text(), QStringLiteral("Reminder %1").arg(card + 1));
    }

    // Leaving the card commits it, "Run" commits the other one, and the exit commits again.
    w.SelectReminderRow(1);
    EXPECT_FALSE(w.card(1).p1ChkImage->isVisible()) << "also once selected";
    w.wbButton10_Click();
    w.SelectReminderRow(0);
    frmReminderEdit::CommitOnExit();
    for (int slot : {0, 1})
        EXPECT_TRUE(row.kept(inTable(slot))) << slot;
    EXPECT_FALSE(w.card(0).p1ChkImage->isVisible());
    EXPECT_TRUE(w.card(2).p1ChkImage->isVisible()) << "a reminder the answer did not touch";
}

INSTANTIATE_TEST_SUITE_P(Answers, TableChangesTest, ::testing::ValuesIn(kAnswers),
                         [](const ::testing::TestParamInfo<AnswerRow>& row) {
                             return std::string(row.param.name);
                         });

// A card that shows the answer lets the user undo it with its Enabled box, as any card.
TEST_F(PagesFixture, ACardThatShowsAnAnswerIsTurnedBackOnByItsEnabledBox)
{
    frmReminderEdit& w = open(0, frmReminderEdit::TabDateSetup);
    RemindersModule::reminderForChange(1)->rs_DisabledForToday = TimeRoutines::GetTodayDayNumber();
    w.TableWatchTimer.fire();
    w.Label3_Click(1);
    EXPECT_TRUE(w.card(1).p1ChkImage->isVisible());
    EXPECT_FALSE(w.card(1).Label38->isVisible());
    EXPECT_EQ(inTable(1).rs_DisabledForToday, 0);
    EXPECT_NE(inTable(1).rs_Enabled, 0);
}

// The selected card's pages: one the change touched and that holds no typing shows the table's
// value; one with typing keeps it; the commit writes the typing and the table's other fields.
TEST_F(PagesFixture, APageWithoutTypingShowsTheChangeAndTypingIsKept)
{
    frmReminderEdit& w = open(0, frmReminderEdit::TabMessage);
    ASSERT_TRUE(w.p2Chk->box(0)->ticked()) << "every day";
    w.Text9->setText(QStringLiteral("Typed title"));

    ReminderClass& r = *RemindersModule::reminderForChange(0);
    r.rs_Title = QStringLiteral("Their title");
    r.rs_REveryDay = 0;
    r.rs_ReDays = 5;
    r.rs_DateType_Used = 2;
    w.TableWatchTimer.fire();

    EXPECT_EQ(w.Text9->text(), QStringLiteral("Typed title"));
    EXPECT_EQ(w.card(0).Label1->text(), QStringLiteral("Typed title"));
    EXPECT_FALSE(w.p2Chk->box(0)->ticked());
    EXPECT_TRUE(w.p2Chk->box(10)->ticked());
    EXPECT_EQ(w.Text3->text(), QStringLiteral("5"));
    EXPECT_EQ(w.Label36->text().left(13), QStringLiteral("Next run on: "));

    w.SelectReminderRow(1);
    EXPECT_EQ(inTable(0).rs_Title, QStringLiteral("Typed title"));
    EXPECT_EQ(inTable(0).rs_ReDays, 5);
    EXPECT_EQ(inTable(0).rs_DateType_Used, 2);
    EXPECT_EQ(inTable(0).rs_REveryDay, 0);
}

} // namespace
