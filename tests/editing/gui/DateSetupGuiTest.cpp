/*
 * Drives the date page of the reminder editor with mouse and key events and checks the outcome in
 * the page's boxes and labels, on the reminder's card and in the stored reminder. The fixture
 * opens the editor with its one reminder selected, so a test starts from a loaded page. Clicks and
 * typed text change the page and its preview at once, while the record is expected to change when
 * SaveReminder_FromForm accepts the page. Expected dates follow from the fixture's fixed clock, so
 * they hold on whatever day the tests run.
 */
#include "DateHoursFixture.h"

#include "gui/WindowMouse.h"

#include "editing/gui/EditorControls.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/frmCalendar.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

using editingtest::recordBytes;

class DateSetupGuiTest : public editingtest::DateHoursFixture
{
protected:
    // Among the indexes used below, 0 is Every Day, 1 and 5 are Monday and Friday, 8 and 10 are
    // the every-X-weeks and every-X-days rules, 11 is Today, 13 the typed date, 21 Every year, and
    // 23 and 24 set a start date.
    DrawnCheckBox* box(int i) { return editor->p2Chk->box(i); }
    // The centre of box i's frame on the page.
    QPoint frameCentre(int i) { return QPoint(box(i)->left() + 6, box(i)->top() + 6); }
    // The caption is a widget that takes the click itself, whereas a frame is hit through Picture2
    // at page coordinates.
    void clickCaption(int i) { QTest::mouseClick(box(i)->caption(), Qt::LeftButton); }
};

TEST_F(DateSetupGuiTest, APressAndReleaseAtTheFramesTickTheBoxUnderTheRelease)
{
    testsupport::WindowMouse mouse(editor->Picture2);
    // The press lands on box 1 and the release on box 0. The press merely marks its box as
    // pressed; the tick goes to the box under the release.
    mouse.press(frameCentre(1));
    EXPECT_TRUE(box(1)->isPressed());
    mouse.release(frameCentre(0));
    EXPECT_FALSE(box(1)->isPressed());
    EXPECT_TRUE(box(0)->ticked());
    EXPECT_TRUE(editor->DatePage.state.ticked[0]);
    // The far edges still hit the frame.
    mouse.click(QPoint(box(5)->left() + 13, box(5)->top() + 13));
    EXPECT_TRUE(box(5)->ticked());
    EXPECT_FALSE(box(0)->ticked()) << "a week day clears Every Day";
    // A right button changes nothing.
    mouse.click(frameCentre(10), Qt::RightButton);
    EXPECT_FALSE(box(10)->ticked());
}

TEST_F(DateSetupGuiTest, ThisGreysPassedDaysThatThenNeitherPressNorTick)
{
    QTest::mouseClick(editor->Option1[0], Qt::LeftButton);
    EXPECT_TRUE(editor->Option1[0]->isChecked());
    // On a Wednesday, Monday and Tuesday (14 and 15) have passed for "This", while today's box 16
    // stays usable.
    EXPECT_TRUE(box(14)->isDisabled());
    EXPECT_TRUE(box(15)->isDisabled());
    EXPECT_FALSE(box(16)->isDisabled());
    testsupport::WindowMouse mouse(editor->Picture2);
    mouse.press(frameCentre(14));
    EXPECT_FALSE(box(14)->isPressed());
    mouse.release(frameCentre(14));
    EXPECT_FALSE(box(14)->ticked());
    clickCaption(15);
    EXPECT_FALSE(box(15)->ticked());
    QTest::mouseClick(editor->Option1[1], Qt::LeftButton);
    EXPECT_FALSE(box(14)->isDisabled());
}

TEST_F(DateSetupGuiTest, AStartDayWithAnExactDateBeepsAndSaysWhy)
{
    clickCaption(11); // Today
    ASSERT_TRUE(box(11)->ticked());
    ASSERT_TRUE(box(22)->ticked());
    const QString label27 = editor->Label27->text();
    clickCaption(23); // start Tomorrow: refused
    EXPECT_FALSE(box(23)->ticked());
    EXPECT_TRUE(box(22)->ticked());
    EXPECT_EQ(services.sound.log, QStringList{"BEEP"});
    EXPECT_TRUE(editor->ErrLabel->isVisible());
    EXPECT_EQ(editor->ErrLabel->text(),
              QStringLiteral("You can't use a start date with an Exact date reminder."));
    EXPECT_TRUE(editor->HideErrLabelTimer.isEnabled());
    // Fired by hand, so the test need not wait for the message to time out; the timer must also
    // stop itself.
    editor->HideErrLabelTimer.fire();
    EXPECT_FALSE(editor->ErrLabel->isVisible());
    EXPECT_FALSE(editor->HideErrLabelTimer.isEnabled());
    // "Set" of the start date is refused the same way and opens no calendar.
    editor->wbButton2_Click(1);
    // Two counts the beep from the Tomorrow click plus one for this call.
    EXPECT_EQ(services.sound.log.size(), 2);
    EXPECT_FALSE(editor->calendar().isLoaded());
}

TEST_F(DateSetupGuiTest, TypingRefreshesThePreviewOnThePageAndTheCard)
{
    clickCaption(10);
    editor->Text3->setText(QStringLiteral("3"));
    EXPECT_EQ(editor->Label36->text(), QStringLiteral("Next run on: 15/05/2024"));
    EXPECT_EQ(editor->Label27->text(), QStringLiteral("Next run on: --"));
    EXPECT_EQ(editor->card(0).nextrunLabel->text(), QStringLiteral("(Today)"));
    EXPECT_TRUE(editor->dateTypeHLBox->isVisible());
    EXPECT_EQ(editor->dateTypeHLBox->geometry(), QRect(9, 225, 343, 27));
    // Choosing Friday replaces the every-3-days rule: from Wednesday the 15th the next Friday is
    // the 17th, and the highlight moves from the day-count row to the week-day group.
    clickCaption(5);
    EXPECT_EQ(editor->Label27->text(), QStringLiteral("Next run on: 17/05/2024"));
    EXPECT_EQ(editor->dateTypeHLBox->geometry(), QRect(9, 53, 343, 147));
}

// An "Every 3 day(s)" reminder counted from Monday 6 May: while its number is missing or out of
// range the page and the card show no next run, and the right one as soon as it passes again.
class EveryXDaysGuiTest : public DateSetupGuiTest
{
protected:
    // Runs before the editor exists, so the page gets this rule by loading it, not through clicks.
    void configure(ReminderClass& r) override
    {
        r.rs_REveryDay = 0;
        r.rs_ReDays = 3;
        r.rs_DateType_Used = 2;
        // The count starts here, so a step of 3 gives 6, 9, 12 and 15 May, which is today, and a
        // step of 4 gives 6, 10, 14 and 18 May.
        r.rs_FirstRunDate = TimeRoutines::DayNumberFromDate(6, 5, 2024);
        r.rs_Title = QStringLiteral("A title as long as the card's whole band");
    }
    // The title's text ends before the next-run label, however wide that is.
    bool titleClearOfNextRun()
    {
        // Measures the text the label holds, not the label's width, so a long title has to be
        // shortened and not just clipped.
        const auto& c = editor->card(0);
        return c.Label1->x() + c.Label1->fontMetrics().horizontalAdvance(c.Label1->text()) <=
               c.nextrunLabel->x();
    }
};

TEST_F(EveryXDaysGuiTest, ANumberThatDoesNotPassShowsNoNextRun)
{
    const auto card = [this] { return editor->card(0).nextrunLabel->text(); };
    EXPECT_TRUE(titleClearOfNextRun());
    const QString on18 = QStringLiteral("(%1)").arg(
        TimeRoutines::DayNumberToFriendlyText(TimeRoutines::DayNumberFromDate(18, 5, 2024)));
    ASSERT_EQ(editor->Text3->text(), QStringLiteral("3"));
    EXPECT_EQ(editor->Label36->text(), QStringLiteral("Next run on: 15/05/2024"));
    EXPECT_EQ(card(), QStringLiteral("(Today)"));
    editor->Text3->setText(QStringLiteral("4"));
    EXPECT_EQ(editor->Label36->text(), QStringLiteral("Next run on: 18/05/2024"));
    EXPECT_EQ(card(), on18);
    EXPECT_TRUE(titleClearOfNextRun());
    // The three cases are a missing number, one below the range and one above it; 32768 is one
    // more than a signed 16-bit integer can hold.
    for (const char* typed : {"", "0", "32768"}) {
        SCOPED_TRACE(typed);
        editor->Text3->setText(QLatin1String(typed));
        EXPECT_EQ(editor->Label36->text(), QStringLiteral("Next run on: --"));
        EXPECT_EQ(card(), QStringLiteral("( )"));
        EXPECT_EQ(editor->dateTypeHLBox->geometry(), QRect(9, 225, 343, 27)) << "the rule stays framed";
    }
    // Refused when the card is left, with no next run on the page meanwhile.
    EXPECT_EQ(editor->SaveReminder_FromForm(false), -1);
    // The fixture cleared the log after opening, so a count of one also proves that typing the bad
    // numbers raised no dialog.
    ASSERT_EQ(services.dialogs.calls().size(), 1);
    EXPECT_EQ(services.dialogs.calls()[0].prompt, QStringLiteral("Invalid Every X days value"));
    EXPECT_EQ(editor->Label36->text(), QStringLiteral("Next run on: --"));
    // Getting 18 May again shows that neither the bad numbers nor the refusal moved the day the
    // count starts from.
    editor->Text3->setText(QStringLiteral("4"));
    EXPECT_EQ(editor->Label36->text(), QStringLiteral("Next run on: 18/05/2024"));
    EXPECT_EQ(card(), on18);
    EXPECT_TRUE(titleClearOfNextRun());
}

// An exact date typed key by key in yyyy-mm-dd: while the text is no day the card and the page
// show no next run, and the typed day as soon as it is one.
TEST_F(DateSetupGuiTest, WhileTheTypedDateIsNoDayTheCardShowsNoNextRun)
{
    TimeRoutines::DateFormat = QStringLiteral("yyyy-mm-dd");
    QLineEdit* on = editor->Text4[0];
    on->setText(QStringLiteral("2031-02-20"));
    clickCaption(13);
    const auto card = [this] { return editor->card(0).nextrunLabel->text(); };
    const auto dated = [](int day) {
        return QStringLiteral("(%1)").arg(
            TimeRoutines::DayNumberToFriendlyText(TimeRoutines::DayNumberFromDate(day, 2, 2031)));
    };
    ASSERT_EQ(card(), dated(20));
    // Pins the friendly text to a literal once, since the other expected cards come from the same
    // routine the editor may use.
    ASSERT_EQ(dated(20), QStringLiteral("(Thursday, Feb 20 2031)"));
    on->setFocus();
    QTest::keyClick(on, Qt::Key_End);
    // Traced from 2031-02-20: deleting the 0 leaves day 2, deleting the 2 leaves no day, and 3
    // gives day 3. Days 31 and 30 don't exist in February, so adding 1 or 0 empties the card until
    // Backspace brings day 3 back. The last keys pass through day 2 to 28.
    const struct
    {
        Qt::Key key;
        QString card;
    } keys[] = {
        {Qt::Key_Backspace, dated(2)}, {Qt::Key_Backspace, QStringLiteral("( )")},
        {Qt::Key_3, dated(3)},         {Qt::Key_1, QStringLiteral("( )")},
        {Qt::Key_Backspace, dated(3)}, {Qt::Key_0, QStringLiteral("( )")},
        {Qt::Key_Backspace, dated(3)}, {Qt::Key_Backspace, QStringLiteral("( )")},
        {Qt::Key_2, dated(2)},         {Qt::Key_8, dated(28)},
    };
    for (const auto& k : keys) {
        QTest::keyClick(on, k.key);
        SCOPED_TRACE(on->text().toStdString());
        EXPECT_EQ(card(), k.card);
        if (k.card == QStringLiteral("( )")) {
            EXPECT_EQ(editor->Label27->text(), QStringLiteral("Next run on: --"));
            EXPECT_EQ(editor->dateTypeHLBox->geometry(), QRect(9, 253, 343, 163)) << "the exact-date group";
        }
    }
    EXPECT_EQ(on->text(), QStringLiteral("2031-02-28"));
}

TEST_F(DateSetupGuiTest, SetOpensTheCalendarBesideTheEditorAndItsDateComesBackYearly)
{
    clickCaption(11);
    clickCaption(21); // Every year: "On:" with 15/05/----
    ASSERT_EQ(editor->Text4[0]->text(), QStringLiteral("15/05/----"));
    editor->wbButton2_Click(0);
    frmCalendar& cal = editor->calendar();
    ASSERT_TRUE(cal.isLoaded());
    EXPECT_TRUE(box(13)->ticked());
    EXPECT_EQ(cal.pos(), editor->frameGeometry().topLeft() + QPoint(480, 286 - 100));
    // The text 15/05/---- has no year, so the 2024 expected below can't be read from it; it
    // matches the clock's year.
    EXPECT_EQ(cal.ShownMonth(), 5);
    EXPECT_EQ(cal.ShownYear(), 2024);
    EXPECT_EQ(cal.dayCaption(cal.selectedIndex()), QStringLiteral("15"));
    EXPECT_TRUE(cal.UpdateREonExit);
    EXPECT_EQ(cal.WorkI, 0);
    // Hands over a date as the calendar would. With Every year still ticked the year is dropped,
    // so 03/09/2024 becomes 03/09/----.
    editor->Text4_SetDate_FromCalendar(0, QStringLiteral("03/09/2024"));
    EXPECT_EQ(editor->Text4[0]->text(), QStringLiteral("03/09/----"));
    EXPECT_TRUE(box(21)->ticked());
}

TEST_F(DateSetupGuiTest, AReleaseOnTheTickedEveryYearMakesARetypedDateYearlessAgain)
{
    clickCaption(11);
    clickCaption(21);
    ASSERT_EQ(editor->Text4[0]->text(), QStringLiteral("15/05/----"));
    editor->Text4[0]->setText(QStringLiteral("03/09/2024"));
    // Pressed on the page beside the boxes, released over the ticked box's frame.
    const QPoint away(4, 300);
    // The press must land on the bare page; a child widget at this point would take it and the
    // release would test something else.
    ASSERT_EQ(editor->Picture2->childAt(away), nullptr);
    testsupport::WindowMouse mouse(editor->Picture2);
    mouse.press(away);
    mouse.release(frameCentre(21));
    EXPECT_TRUE(box(21)->ticked());
    EXPECT_EQ(editor->Text4[0]->text(), QStringLiteral("03/09/----"));
}

TEST_F(DateSetupGuiTest, ARefusedCommitLeavesTheReminderByteForByte)
{
    // A start date and a bad weeks value: the live reminder keeps its start, rule and hours.
    clickCaption(2);
    clickCaption(8);
    editor->Text1->setText(QStringLiteral("100"));
    clickCaption(24);
    editor->Text4[1]->setText(QStringLiteral("01/07/2024"));
    // Taken after the page edits, so the comparisons below judge the two refused saves and nothing
    // earlier.
    const QByteArray before = recordBytes(*reminder);
    EXPECT_EQ(editor->SaveReminder_FromForm(false), -1);
    EXPECT_EQ(recordBytes(*reminder), before);
    // The page's own check refuses on the live reminder just as well, without touching it.
    EXPECT_FALSE(editor->SaveDateSetup(*reminder, false));
    EXPECT_EQ(recordBytes(*reminder), before);
    // One message for two refusals: the full commit reports the bad value, and the direct
    // SaveDateSetup call adds no second dialog.
    ASSERT_EQ(services.dialogs.calls().size(), 1);
    EXPECT_EQ(services.dialogs.calls()[0].prompt, QStringLiteral("Invalid Every X weeks value"));
    EXPECT_EQ(services.dialogs.calls()[0].style, platform::vbExclamation);
    ASSERT_TRUE(editor->ErrorShape[0]);
    EXPECT_TRUE(editor->ErrorShape[0]->isVisible());

    editor->Text1->setText(QStringLiteral("2"));
    EXPECT_EQ(editor->SaveReminder_FromForm(false), 0);
    EXPECT_EQ(reminder->rs_DateType_Used, 1);
    EXPECT_EQ(reminder->rs_ReWeeks, 2);
    // The start date typed before the refusal is still on the page and is stored once the weeks
    // value passes.
    EXPECT_EQ(reminder->rs_ActivationDay, TimeRoutines::DayNumberFromDate(1, 7, 2024));
}

TEST_F(DateSetupGuiTest, LoadingAReminderShowsItsRule)
{
    reminder->rs_REveryDay = 0;
    reminder->rs_ReDays = 12;
    reminder->rs_DateType_Used = 2;
    // A months setting left in the record must not spoil the load: the 12-day rule still appears,
    // and the user gets one message about the months.
    reminder->rs_ReMonths = 1;
    editor->LoadReminder_IntoForm(0);
    EXPECT_TRUE(box(10)->ticked());
    EXPECT_FALSE(box(0)->ticked());
    EXPECT_EQ(editor->Text3->text(), QStringLiteral("12"));
    EXPECT_TRUE(box(22)->ticked());
    ASSERT_EQ(services.dialogs.calls().size(), 1);
    EXPECT_EQ(services.dialogs.calls()[0].prompt,
              QStringLiteral("Every X months option is no longer supported this version of Tolvane.\r\n"
                             "Please select another date"));
}

} // namespace
