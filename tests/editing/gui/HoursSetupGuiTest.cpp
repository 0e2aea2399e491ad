/*
 * Drives the Hours Setup tab of the reminder editor through its widgets and checks both what is
 * drawn and what reaches the reminder. configure fills the reminder with conditions and SetUp
 * switches to the tab; a test then edits boxes, clicks or fires a timer by hand, and compares the
 * result with the stored conditions or the record's bytes. Rows are 22 pixels high in a view of
 * 161, so a list scrolls from eight rows on. Times are minutes after midnight, and the time picker
 * is one shared instance that serves one box at a time.
 */
#include "DateHoursFixture.h"

#include "gui/PlainScrollBar.h"
#include "gui/WheelTurn.h"
#include "gui/WindowMouse.h"

#include "editing/gui/EditorControls.h"
#include "platform/Geometry.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/frmClock.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

namespace {

using editingtest::recordBytes;

using editingtest::hourEntries;
using testsupport::turnWheel;

// A reminder with `rows` hour setups: once at 00:00, 00:30, 01:00, ...
class HoursSetupGuiTest : public editingtest::DateHoursFixture
{
protected:
    void configure(ReminderClass& r) override
    {
        // HourSetupList_Size holds the index of the last condition, so -1 is an empty list and
        // three rows give 2. Emptying it first makes row i the condition at i * 30 minutes.
        r.HourSetupList_Size = -1;
        for (int i = 0; i < rows; ++i)
            r.AddNewHourSetup(-1, qint16(i * 30), 0, 0);
    }
    void SetUp() override
    {
        DateHoursFixture::SetUp();
        editor->CoolTab1_TabSelected(frmReminderEdit::TabHoursSetup);
    }

    frmClock& clock() { return frmClock::instance(); }
    // Boxes are numbered through the whole list, not per row. Each of configure's rows has one
    // box, so there k is also the row; a start-up row has none and an interval row has three.
    QLineEdit* rowBox(int k) { return editor->p4Text[size_t(k)]; }

    int rows = 3;
};

TEST_F(HoursSetupGuiTest, RowsAreDrawnFromTheConditions)
{
    ReminderClass r;
    // A start of -1 stands for program start, 1230 is 20:30, and the third condition runs every 90
    // minutes from 10:00 to 14:00.
    r.AddNewHourSetup(-1, -1, 0, 0);
    r.AddNewHourSetup(0, 1230, 0, 0);
    r.AddNewHourSetup(-1, 600, 840, 90);
    editor->UpdateHourSetupView(r);
    EXPECT_EQ(editor->Picture4->height(), 66);
    EXPECT_FALSE(editor->VScroll1->isEnabled());
    EXPECT_TRUE(editor->p4Chk->box(0)->ticked());
    EXPECT_FALSE(editor->p4Chk->box(1)->ticked());
    EXPECT_EQ(editor->p4label[0]->text(), QStringLiteral("At start up"));
    EXPECT_EQ(editor->p4label[0]->pos(), QPoint(24, 4));
    EXPECT_EQ(editor->p4label[1]->text(), QStringLiteral("At"));
    EXPECT_EQ(rowBox(0)->text(), QStringLiteral("20:30"));
    EXPECT_EQ(rowBox(0)->property("Tag").toString(), QStringLiteral("1;1"));
    // Row 0 has no box, so box 0 belongs to row 1 and sits 4 pixels below that row's top: 22 + 4 =
    // 26.
    EXPECT_EQ(rowBox(0)->pos(), QPoint(24 + editor->p4label[1]->width() + 8, 26));
    EXPECT_EQ(rowBox(1)->text(), QStringLiteral("1h30m"));
    EXPECT_EQ(rowBox(3)->property("Tag").toString(), QStringLiteral("2;2"));
    EXPECT_TRUE(editor->p4BackShape[0]->isVisible());
    EXPECT_EQ(editor->p4BackShape[0]->y(), 22);
    EXPECT_EQ(editor->hrDelLabel[2]->pos(), QPoint(288, 47));

    // Seven rows take 154 pixels and fit into 161. Eight take 176, which leaves 176 - 161 = 15 to
    // scroll.
    for (int n : {7, 8}) {
        ReminderClass many;
        for (int i = 0; i < n; ++i)
            many.AddNewHourSetup(-1, qint16(i), 0, 0);
        editor->UpdateHourSetupView(many);
        EXPECT_EQ(editor->VScroll1->isEnabled(), n == 8);
        EXPECT_EQ(editor->VScroll1->maximum(), n == 8 ? 15 : 0);
    }
    EXPECT_TRUE(testsupport::drawsAsPlainScrollBar(editor->VScroll1));
    // The list still holds the eight rows of the last pass; with seven the bar would have nowhere
    // to go.
    editor->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(editor->Picture4->y(), -7);
}

TEST_F(HoursSetupGuiTest, TheWheelDoesNothingToAnHourListThatFits)
{
    ASSERT_FALSE(editor->VScroll1->isEnabled());
    turnWheel(rowBox(1), QPoint(2, 2), -120);
    turnWheel(editor->VScroll1, QPoint(2, 2), -120);
    EXPECT_EQ(editor->VScroll1->value(), 0);
    EXPECT_EQ(editor->Picture4->y(), 0);
}

TEST_F(HoursSetupGuiTest, ARowTickWritesItsConditionAtOnce)
{
    testsupport::WindowMouse mouse(editor->Picture4);
    editor->p4Chk->box(2)->setTicked(false);
    // The click at y 54 falls in row 2, which spans 44 to 65, and turns the tick cleared above
    // back on.
    mouse.click(QPoint(12, 2 * 22 + 10));
    EXPECT_TRUE(editor->p4Chk->box(2)->ticked());
    EXPECT_EQ(hourEntries(*reminder)[2], (HourSetupEntry{-1, 60, 0, 0}));
    QTest::mouseClick(editor->p4Chk->box(2)->tick(), Qt::LeftButton);
    EXPECT_EQ(hourEntries(*reminder)[2], (HourSetupEntry{0, 60, 0, 0}));
}

TEST_F(HoursSetupGuiTest, AddToListAppendsAndRedraws)
{
    editor->Text5->setText(QStringLiteral("07:45"));
    QTest::mouseClick(editor->wbButton1[1], Qt::LeftButton);
    ASSERT_EQ(reminder->HourSetupList_Size, 3);
    EXPECT_EQ(hourEntries(*reminder)[3], (HourSetupEntry{-1, 465, 0, 0}));
    EXPECT_EQ(rowBox(3)->text(), QStringLiteral("07:45"));
    editor->Text6->setText(QStringLiteral("2h"));
    editor->wbButton1_Click(2);
    // The interval 2h gives 120. The start is -1 because the template begins with its program box
    // ticked, and 840 is its end time, 14:00.
    EXPECT_EQ(hourEntries(*reminder)[4], (HourSetupEntry{-1, -1, 840, 120}));
    editor->Text13->setText(QStringLiteral("99:00"));
    editor->wbButton1_Click(2);
    EXPECT_EQ(reminder->HourSetupList_Size, 4);
    ASSERT_EQ(services.dialogs.calls().size(), 1);
    EXPECT_EQ(services.dialogs.calls()[0].prompt, QStringLiteral("Invalid time: \r\n99:00"));
}

TEST_F(HoursSetupGuiTest, ABadRowRefusesTheCommitAndTheReminderStaysByteForByte)
{
    rowBox(1)->setText(QStringLiteral("25:00"));
    const QByteArray before = recordBytes(*reminder);
    EXPECT_EQ(editor->SaveReminder_FromForm(false), -1);
    EXPECT_EQ(recordBytes(*reminder), before);
    EXPECT_FALSE(editor->SaveHourSetup(*reminder, true));
    EXPECT_EQ(recordBytes(*reminder), before);
    ASSERT_FALSE(services.dialogs.calls().isEmpty());
    EXPECT_EQ(services.dialogs.calls()[0].prompt, QStringLiteral("Invalid time: \r\n25:00"));
    ASSERT_TRUE(editor->ErrorShape[7]);
    EXPECT_TRUE(editor->ErrorShape[7]->isVisible());
    EXPECT_EQ(editor->ErrorShape[7]->y(), 22);
    // The "x" commits first, so it deletes nothing while a row is refused.
    QTest::mouseClick(editor->hrDelLabel[0], Qt::LeftButton);
    EXPECT_EQ(recordBytes(*reminder), before);
    rowBox(1)->setText(QStringLiteral("05:00"));
    QTest::mouseClick(editor->hrDelLabel[0], Qt::LeftButton);
    // With 05:00 in place the commit goes through first and stores 300 in row 1; then row 0 is
    // removed, which leaves 300 and 60.
    EXPECT_EQ(hourEntries(*reminder), (std::vector<HourSetupEntry>{{-1, 300, 0, 0}, {-1, 60, 0, 0}}));
}

TEST_F(HoursSetupGuiTest, TheXShowsItsHoverUntilThePointerLeaves)
{
    QLabel* x = editor->hrDelLabel[1];
    QTest::mouseMove(x, QPoint(5, 5));
    // The tag holds the index of the hovered mark, and -1 when there is none.
    EXPECT_EQ(editor->hrDelTimerTag, 1);
    EXPECT_TRUE(editor->hrDelTimer.isEnabled());
    EXPECT_TRUE(x->font().bold());
    const QRect r = editor->HourDeleteHoverRect;
    EXPECT_EQ(r.topLeft(), x->mapToGlobal(QPoint(0, 0)));
    services.pointer.set(r.x() + r.width(), r.y() + r.height()); // far corner: still inside
    // Each firing compares the pointer with the stored screen rectangle, whose far edge still
    // counts as inside; one pixel further right ends the hover.
    editor->hrDelTimer.fire();
    EXPECT_TRUE(x->font().bold());
    services.pointer.set(r.x() + r.width() + 1, r.y());
    editor->hrDelTimer.fire();
    EXPECT_FALSE(x->font().bold());
    EXPECT_EQ(editor->hrDelTimerTag, -1);
    EXPECT_FALSE(editor->hrDelTimer.isEnabled());
}

class ScrolledHoursSetupGuiTest : public HoursSetupGuiTest
{
protected:
    void SetUp() override
    {
        // configure reads rows during the base SetUp, so the count has to be set first.
        rows = 25;
        HoursSetupGuiTest::SetUp();
    }
};

TEST_F(ScrolledHoursSetupGuiTest, TwentyFiveRowsScrollAndCommit)
{
    EXPECT_EQ(editor->Picture4->height(), 25 * 22);
    EXPECT_EQ(editor->VScroll1->maximum(), 25 * 22 - 161);
    rowBox(24)->setText(QStringLiteral("23:15"));
    ASSERT_EQ(editor->SaveReminder_FromForm(false), 0);
    ASSERT_EQ(reminder->HourSetupList_Size, 24);
    EXPECT_EQ(hourEntries(*reminder)[24], (HourSetupEntry{-1, 23 * 60 + 15, 0, 0}));
}

TEST_F(ScrolledHoursSetupGuiTest, ARefusedRowOutOfViewIsScrolledIntoView)
{
    rowBox(20)->setText(QStringLiteral("later"));
    EXPECT_EQ(editor->SaveReminder_FromForm(false), -1);
    const int top = 20 * 22;
    EXPECT_EQ(editor->ErrorShape[7]->y(), top);
    // Row 20 spans 440 to 462, below the view, so the list moves just far enough to show the row's
    // bottom edge: 462 - 161 = 301.
    EXPECT_EQ(editor->VScroll1->value(), top + 22 - 161);
    rowBox(20)->setText(QStringLiteral("10:00"));
    rowBox(2)->setText(QStringLiteral("earlier"));
    EXPECT_EQ(editor->SaveReminder_FromForm(false), -1);
    // Row 2 lies above a view that starts at 301, so this time its top edge, 44, is brought to the
    // top of the view.
    EXPECT_EQ(editor->VScroll1->value(), 2 * 22);
    EXPECT_EQ(editor->Picture4->y(), -2 * 22);
}

// The wheel over the rows, the controls on them and between them moves the list as the same wheel
// over its scroll bar does.
TEST_F(ScrolledHoursSetupGuiTest, TheWheelOverTheListScrollsItAsOverItsScrollBar)
{
    QScrollBar* bar = editor->VScroll1;
    turnWheel(bar, QPoint(5, 5), -120);
    const int notch = bar->value();
    EXPECT_EQ(notch, std::min(QApplication::wheelScrollLines() * bar->singleStep(), bar->pageStep()));
    const struct
    {
        const char* name;
        QWidget* target;
    } targets[] = {
        {"time box", rowBox(1)},
        {"row label", editor->p4label[1]},
        {"delete mark", editor->hrDelLabel[1]},
        {"between the rows", editor->Picture4},
    };
    // Each target starts from 0, goes down two notches and back up one, so the bar ends at one
    // notch. Picture4 sits at the bar's value negated.
    for (const auto& r : targets) {
        bar->setValue(0);
        turnWheel(r.target, QPoint(2, 2), -120);
        EXPECT_EQ(bar->value(), notch) << r.name;
        EXPECT_EQ(editor->Picture4->y(), -notch) << r.name;
        turnWheel(r.target, QPoint(2, 2), -120);
        EXPECT_EQ(bar->value(), 2 * notch) << r.name;
        turnWheel(r.target, QPoint(2, 2), 120);
        EXPECT_EQ(bar->value(), notch) << r.name;
    }
    bar->setValue(0);
    // Two half turns of 60 add up to one notch: the second has to bring the bar to the same place
    // as a single turn of 120.
    turnWheel(rowBox(1), QPoint(2, 2), -60);
    EXPECT_LT(bar->value(), notch);
    turnWheel(rowBox(1), QPoint(2, 2), -60);
    EXPECT_EQ(bar->value(), notch);
    for (int i = 0; i < 100; ++i)
        turnWheel(rowBox(1), QPoint(2, 2), -120);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ScrolledHoursSetupGuiTest, ThePickerStandsBesideTheRowBoxOfAScrolledList)
{
    editor->VScroll1->setValue(editor->VScroll1->maximum());
    ASSERT_EQ(editor->Picture4->y(), -(25 * 22 - 161));
    // Row 22 starts at 22 * 22 = 484 in the list, which is 95 in the view once it is scrolled by
    // 389, so the box is in sight for the click.
    QLineEdit* box = rowBox(22);
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(clock().isLoaded());
    EXPECT_EQ(clock().LoadedTextBox, QStringLiteral("p4text22"));
    EXPECT_EQ(clock().wTextBox(), box);
    const QPoint corner = box->mapToGlobal(QPoint(box->width(), box->height()));
    // The picker stands 8 pixels to the right of the box, with its bottom edge level with the
    // box's lower corner.
    EXPECT_EQ(clock().window()->pos(), QPoint(corner.x() + 8, corner.y() - clock().window()->height()));
    EXPECT_EQ(clock().currentTime(), 22 * 30);
    // The picker writes into the box it serves.
    clock().wbButton1_Click(0);
    EXPECT_NE(box->text(), QStringLiteral("11:00")) << "the picker changed the time";
    EXPECT_EQ(TimeRoutines::ParseTimeText(box->text()), clock().currentTime());
}

TEST_F(HoursSetupGuiTest, TypingInAnotherRowBoxNeverReachesThePicker)
{
    QTest::mouseClick(rowBox(1), Qt::LeftButton);
    ASSERT_EQ(clock().wTextBox(), rowBox(1));
    const qint32 shown = clock().currentTime();
    rowBox(2)->setFocus();
    rowBox(2)->selectAll();
    QTest::keyClicks(rowBox(2), QStringLiteral("16:20"));
    EXPECT_EQ(rowBox(2)->text(), QStringLiteral("16:20"));
    EXPECT_EQ(rowBox(1)->text(), QStringLiteral("00:30"));
    EXPECT_EQ(clock().currentTime(), shown);
    // Typing into the served box moves the picker.
    rowBox(1)->setText(QStringLiteral("08:10"));
    EXPECT_EQ(clock().currentTime(), 490);
}

TEST_F(HoursSetupGuiTest, ClickingTheServedBoxAgainKeepsThePickerAndAnotherBoxMovesIt)
{
    QTest::mouseClick(editor->Text5, Qt::LeftButton);
    ASSERT_TRUE(clock().isLoaded());
    QWidget* window = clock().window();
    QTest::mouseClick(editor->Text5, Qt::LeftButton);
    EXPECT_EQ(clock().window(), window);
    EXPECT_EQ(clock().LoadedTextBox, QStringLiteral("Text5"));
    QTest::mouseClick(editor->Text7, Qt::LeftButton);
    EXPECT_EQ(clock().LoadedTextBox, QStringLiteral("text7"));
    EXPECT_EQ(clock().wTextBox(), editor->Text7);
    // An interval box opens no picker and leaves the served box alone.
    ReminderClass r;
    r.AddNewHourSetup(-1, 600, 840, 90);
    editor->UpdateHourSetupView(r);
    // Redrawing the rows closes the picker, so it is opened again on Text7 before the interval box
    // is tried.
    QTest::mouseClick(editor->Text7, Qt::LeftButton);
    QTest::mouseClick(rowBox(0), Qt::LeftButton);
    EXPECT_EQ(clock().wTextBox(), editor->Text7);
    // In this single interval row box 0 holds the interval and box 1 a time, so only the second
    // click moves the picker.
    QTest::mouseClick(rowBox(1), Qt::LeftButton);
    EXPECT_EQ(clock().wTextBox(), rowBox(1));
}

TEST_F(HoursSetupGuiTest, RedrawingTheRowsClosesThePicker)
{
    QTest::mouseClick(rowBox(2), Qt::LeftButton);
    ASSERT_TRUE(clock().isLoaded());
    QTest::mouseClick(editor->hrDelLabel[0], Qt::LeftButton);
    EXPECT_FALSE(clock().isLoaded());
    EXPECT_EQ(clock().LoadedTextBox, QString());
    EXPECT_EQ(reminder->HourSetupList_Size, 1);

    QTest::mouseClick(rowBox(1), Qt::LeftButton);
    ASSERT_TRUE(clock().isLoaded());
    editor->wbButton1_Click(1);
    EXPECT_FALSE(clock().isLoaded());
    // Also when it serves a template box.
    QTest::mouseClick(editor->Text5, Qt::LeftButton);
    ASSERT_TRUE(clock().isLoaded());
    editor->wbButton1_Click(1);
    EXPECT_FALSE(clock().isLoaded());
}

TEST_F(HoursSetupGuiTest, TheFocusTimerClosesThePickerUnlessItOrTheToolbarIsInFront)
{
    struct Row
    {
        const char* title;
        bool stays;
    };
    for (const Row& row : {Row{"Tolvane Clock", true}, Row{"Tolvane Toolbar", true}, Row{"Reminders", false},
                           Row{"", false}}) {
        SCOPED_TRACE(row.title);
        editor->UnloadClock();
        QTest::mouseClick(editor->Text13, Qt::LeftButton);
        ASSERT_TRUE(clock().isLoaded());
        editor->frmClockFocusTimer.setEnabled(true);
        services.desktop.foregroundTitle = QString::fromUtf8(row.title);
        editor->frmClockFocusTimer.fire();
        // Either of the first two titles in front keeps the picker open; another title, or an
        // empty one, closes it. The timer goes on running just as long as the picker stays.
        EXPECT_EQ(clock().isLoaded(), row.stays);
        EXPECT_EQ(editor->frmClockFocusTimer.isEnabled(), row.stays);
    }
}

TEST_F(HoursSetupGuiTest, LeavingATimeBoxStartsTheFocusTimer)
{
    // Qt delivers focus events only within the active window, so without this the setFocus calls
    // below would not start or stop the timer.
    QApplication::setActiveWindow(editor.get());
    editor->Text5->setFocus();
    EXPECT_FALSE(editor->frmClockFocusTimer.isEnabled());
    editor->Text6->setFocus();
    // Text6 takes an interval and not a time of day, so moving there counts as leaving; rowBox(0)
    // is a time box again and stops the timer.
    EXPECT_TRUE(editor->frmClockFocusTimer.isEnabled());
    rowBox(0)->setFocus();
    EXPECT_FALSE(editor->frmClockFocusTimer.isEnabled());
}

TEST_F(HoursSetupGuiTest, TheTemplateStartBoxesExcludeEachOther)
{
    DrawnCheckBox* at = editor->p3Chk->box(0);
    DrawnCheckBox* program = editor->p3Chk->box(1);
    EXPECT_TRUE(program->ticked());
    QTest::mouseClick(at->caption(), Qt::LeftButton);
    EXPECT_TRUE(at->ticked());
    EXPECT_FALSE(program->ticked());
    QTest::mouseClick(at->tick(), Qt::LeftButton);
    EXPECT_FALSE(at->ticked());
    EXPECT_FALSE(program->ticked());
    editor->wbButton1_Click(2);
    // With neither box ticked the start is still -1, the same as with the program box ticked. The
    // end 840 and the interval 90 are what the template holds untouched.
    EXPECT_EQ(hourEntries(*reminder).back(), (HourSetupEntry{-1, -1, 840, 90}));
}

} // namespace

namespace {

class LongHoursSetupGuiTest : public HoursSetupGuiTest
{
protected:
    void SetUp() override
    {
        rows = 9;
        HoursSetupGuiTest::SetUp();
    }
};

TEST_F(LongHoursSetupGuiTest, DeletingRowsOfAScrolledListUntilTheyFitShowsItFromTheTop)
{
    ASSERT_EQ(editor->VScroll1->maximum(), 9 * 22 - 161);
    editor->VScroll1->setValue(editor->VScroll1->maximum());
    ASSERT_LT(editor->Picture4->y(), 0);
    QLabel* x = editor->hrDelLabel[8];
    QTest::mousePress(x, Qt::LeftButton);
    EXPECT_EQ(x->palette().color(QPalette::Window), QColor(Qt::white));
    QTest::mouseRelease(x, Qt::LeftButton);
    // The label is still read after its row has gone, so a redraw must keep the label and not
    // destroy it.
    EXPECT_EQ(x->palette().color(QPalette::Window), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(reminder->HourSetupList_Size, 7);
    EXPECT_TRUE(editor->VScroll1->isEnabled());
    EXPECT_EQ(editor->VScroll1->maximum(), 8 * 22 - 161);
    QTest::mouseClick(editor->hrDelLabel[0], Qt::LeftButton);
    EXPECT_EQ(reminder->HourSetupList_Size, 6);
    // Seven rows take 154 pixels and fit, so the bar is off. The list must then be back at 0, or
    // its first rows would stay out of sight with no bar to reach them.
    EXPECT_FALSE(editor->VScroll1->isEnabled());
    EXPECT_EQ(editor->Picture4->y(), 0);
    EXPECT_TRUE(editor->hrDelLabel[7]->isHidden());
    EXPECT_EQ(hourEntries(*reminder).front(), (HourSetupEntry{-1, 30, 0, 0}));
}

} // namespace
