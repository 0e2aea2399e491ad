// The quick-add form's window, offscreen: its load, the drawn check boxes, the four buttons and
// the close box with the pending slot, a slot that went away meanwhile, and the clock picker.
#include "editing/gui/frmQuickAddReminder.h"

#include "QtPrinters.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "editing/EditingGlobals.h"
#include "editing/FakeWizardHost.h"
#include "editing/ReminderFields.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "gui/CaptionSweep.h"
#include "gui/WindowMouse.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/HelpTooltip.h"
#include "widgets/Module1_Tooltips.h"
#include "widgets/frmCalendar.h"
#include "widgets/frmClock.h"
#include "widgets/wbButton.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using RemindersModule::ReminderTable;
using Q = frmQuickAddReminder;

// Opens the quick-add form, which takes a pending slot in ReminderTable as it loads, and checks
// what becomes of that slot by each way out: OK, Cancel, the close box, and handing over to the
// editor.
class QuickAddWindow : public ::testing::Test
{
protected:
    QuickAddWindow() { ts.clock.setTick(4242); }
    ~QuickAddWindow() override
    {
        // The form goes before the clock picker, and both go while the services and the host still
        // exist. The picker is a shared instance that may have been opened for one of the form's
        // boxes, so it is reset between tests.
        Q::Unload();
        frmClock::resetInstance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The mouse helper is tied to one window, so it is made anew at each open; a test that opens
    // the form twice would otherwise click in the old one.
    Q& open()
    {
        Q* w = Q::Show(host);
        mouse.emplace(w);
        return *w;
    }
    static void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A press and release inside the frame of drawn box `box`.
    void tick(Q& w, int box)
    {
        DrawnCheckBox* b = w.p2Chk->box(box);
        mouse->click(QPoint(b->left() + 6, b->top() + 6));
    }
    // Boxes 0 to 3 are the time group; 4, 5 and 6 are Today, Tomorrow and On, of which one is
    // ticked at a time.
    static std::vector<bool> ticks(Q& w)
    {
        std::vector<bool> out;
        for (int i = 0; i < 7; ++i)
            out.push_back(w.p2Chk->box(i)->ticked());
        return out;
    }
    // Puts an ordinary reminder, in use and not pending, straight into the table, replacing
    // whatever the slot held.
    static void placeMine(int slot, qint32 id)
    {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = id;
        r->rs_ID2 = 1;
        ReminderTable[size_t(slot)] = {-1, 0, r};
    }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
    editingtest::EditingGlobals globals{4};
    std::shared_ptr<editingtest::FakeWizardHost> host = std::make_shared<editingtest::FakeWizardHost>();
    std::optional<testsupport::WindowMouse> mouse;
};

TEST_F(QuickAddWindow, LoadsWithAPendingReminderAndItsDesignValues)
{
    // With slot 0 taken, the form has to pick slot 1 for its pending reminder.
    placeMine(0, 0);
    Q& w = open();
    EXPECT_EQ(w.windowTitle(), "Add new reminder");
    EXPECT_EQ(ReminderTable[1].InUse, -1);
    EXPECT_NE(ReminderTable[1].Pending, 0);
    EXPECT_EQ(w.model.pendingSlot(), 1);
    EXPECT_EQ(host->helpTopics, QStringList{"reminders_Add_New_Reminder.html"});
    EXPECT_EQ(ticks(w), (std::vector<bool>{false, true, false, false, true, false, false}));
    EXPECT_EQ(w.Text5->text(), "dd/mm/yyyy");
    EXPECT_EQ(w.Text1->text(), "New Reminder");
    EXPECT_EQ(w.Text3->toPlainText(), "...\n");
    ASSERT_EQ(w.Combo1->count(), 3);
    EXPECT_EQ(w.Combo1->itemText(0), "--");
    EXPECT_EQ(w.Combo1->itemText(1), "Home");
    EXPECT_EQ(w.Combo1->currentText(), "--");
    EXPECT_TRUE(w.Option1[1]->isChecked());
    // Unlike the wizard, this form doesn't lock hiding.
    EXPECT_EQ(host->locksHeld, 0);
}

TEST_F(QuickAddWindow, TheDayGroupKeepsOneTickAndTheTimeGroupAtLeastOne)
{
    Q& w = open();
    tick(w, QuickAddModel::OnBox);
    EXPECT_EQ(ticks(w), (std::vector<bool>{false, true, false, false, false, false, true}));
    // A ticked box is clicked on its tick mark. On is the only tick in the day group, so the click
    // must not remove it.
    click(w.p2Chk->box(QuickAddModel::OnBox)->tick());
    EXPECT_TRUE(w.p2Chk->box(QuickAddModel::OnBox)->ticked());
    click(w.p2Chk->box(1)->tick());
    EXPECT_TRUE(w.p2Chk->box(1)->ticked());
    // Once box 0 is ticked too, box 1 is no longer the last of the time group, and the same click
    // that was refused above now unticks it.
    tick(w, 0);
    click(w.p2Chk->box(1)->tick());
    EXPECT_EQ(ticks(w), (std::vector<bool>{true, false, false, false, false, false, true}));
    click(w.p2Chk->box(QuickAddModel::TomorrowBox)->caption());
    EXPECT_EQ(ticks(w), (std::vector<bool>{true, false, false, false, false, true, false}));
}

TEST_F(QuickAddWindow, OkWritesTheReminderAndMakesItOrdinary)
{
    Q& w = open();
    // Kept in a variable because OK deletes the form, and its model with it, before the table is
    // checked.
    const qint32 slot = w.model.pendingSlot();
    tick(w, QuickAddModel::TomorrowBox);
    tick(w, 3);
    w.Text1->setText("Dentist");
    // Typed in lower case on purpose: the reminder must get the category as the list spells it,
    // "Work".
    w.Combo1->setEditText("work");
    click(w.Option1[2]);
    click(w.wbButton3);
    EXPECT_EQ(Q::instance(), nullptr);
    const RemindersModule::ReminderSlot& s = ReminderTable[size_t(slot)];
    EXPECT_EQ(s.InUse, -1);
    EXPECT_EQ(s.Pending, 0);
    EXPECT_EQ(s.Reminder->rs_SRLongday, TimeRoutines::GetTodayDayNumber() + 1);
    EXPECT_EQ(s.Reminder->rs_Title, "Dentist");
    EXPECT_EQ(s.Reminder->rs_Category, "Work");
    EXPECT_EQ(s.Reminder->rs_Icon, "Write");
    EXPECT_EQ(s.Reminder->rs_Reminder_Type, 2);
    // Box 1 from the load state and box 3 ticked here make two entries, and the size reads 1, one
    // less than their number.
    EXPECT_EQ(s.Reminder->HourSetupList_Size, 1);
}

TEST_F(QuickAddWindow, OkWithABadTimeStaysOpen)
{
    Q& w = open();
    w.hText[0]->setText("99:99");
    click(w.wbButton3);
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Invalid time: 99:99"});
    EXPECT_EQ(Q::instance(), &w);
    // A refused OK leaves the reminder pending, so the user can correct the time and try again.
    EXPECT_NE(ReminderTable[size_t(w.model.pendingSlot())].Pending, 0);
}

TEST_F(QuickAddWindow, CancelAndTheCloseBoxFreeThePendingSlot)
{
    placeMine(0, 0);
    // A copy of the neighbour's fields, compared after each round to show that freeing slot 1
    // leaves slot 0 alone.
    const QStringList mine = editingtest::reminderFields(*ReminderTable[0].Reminder);
    // The second round expects slot 1 again, which also shows that Cancel really gave it back.
    for (bool closeBox : {false, true}) {
        Q& w = open();
        ASSERT_EQ(w.model.pendingSlot(), 1);
        if (closeBox)
            w.close();
        else
            click(w.wbButton4);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Q::instance(), nullptr);
        EXPECT_EQ(ReminderTable[1].InUse, 0);
        EXPECT_EQ(ReminderTable[1].Reminder, nullptr);
        EXPECT_EQ(editingtest::reminderFields(*ReminderTable[0].Reminder), mine);
    }
}

TEST_F(QuickAddWindow, MoreOptionsContinuesInTheEditorThroughTheHost)
{
    Q& w = open();
    const qint32 slot = w.model.pendingSlot();
    w.Text1->setText("Call back");
    click(w.wbButton1);
    EXPECT_EQ(Q::instance(), nullptr);
    EXPECT_EQ(host->edited, std::vector<qint32>{slot});
    // The slot is an ordinary reminder by the time the editor has it, so the closing form must not
    // free it.
    EXPECT_EQ(ReminderTable[size_t(slot)].Pending, 0);
    EXPECT_EQ(ReminderTable[size_t(slot)].Reminder->rs_Title, "Call back");
}

TEST_F(QuickAddWindow, RunDeliversAndKeepsItPending)
{
    Q& w = open();
    const qint32 slot = w.model.pendingSlot();
    click(w.wbButton10);
    EXPECT_EQ(host->delivered, std::vector<qint32>{slot});
    EXPECT_EQ(Q::instance(), &w);
    EXPECT_NE(ReminderTable[size_t(slot)].Pending, 0);
}

TEST_F(QuickAddWindow, ASlotDeletedMeanwhileIsNeverWritten)
{
    Q& w = open();
    ASSERT_EQ(w.model.pendingSlot(), 0);
    // The slot is emptied and filled again with another reminder while the form is open. The index
    // the form remembers is valid and in use, but no longer its own, so checking InUse alone would
    // not be enough.
    RemindersModule::DeleteReminderSlot(0);
    placeMine(0, 0);
    const QStringList mine = editingtest::reminderFields(*ReminderTable[0].Reminder);
    click(w.wbButton10);
    EXPECT_TRUE(host->delivered.empty());
    // Run leaves the form open with nothing delivered; More options closes it without calling the
    // editor and without a message.
    click(w.wbButton1);
    EXPECT_TRUE(host->edited.empty());
    EXPECT_EQ(Q::instance(), nullptr);
    EXPECT_EQ(ReminderTable[0].InUse, -1);
    EXPECT_EQ(ReminderTable[0].Pending, 0);
    EXPECT_EQ(editingtest::reminderFields(*ReminderTable[0].Reminder), mine);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

TEST_F(QuickAddWindow, SetTicksOnAndOpensTheCalendar)
{
    Q& w = open();
    // The calendar must open at the date in the box, so a month other than the current one is
    // used.
    w.Text5->setText("24/12/2024");
    click(w.wbButton2);
    EXPECT_TRUE(w.p2Chk->box(QuickAddModel::OnBox)->ticked());
    EXPECT_FALSE(w.p2Chk->box(QuickAddModel::TodayBox)->ticked());
    ASSERT_TRUE(w.frmCalendarCopy->isLoaded());
    EXPECT_EQ(w.frmCalendarCopy->ShownMonth(), 12);
    emit w.frmCalendarCopy->DateSelected("25/12/2024");
    EXPECT_EQ(w.Text5->text(), "25/12/2024");
}

TEST_F(QuickAddWindow, ATimeBoxOpensTheClockForItselfOnce)
{
    Q& w = open();
    click(w.hText[1]);
    frmClock& clock = frmClock::instance();
    EXPECT_EQ(clock.wTextBox(), w.hText[1]);
    EXPECT_EQ(clock.LoadedTextBox, "htext2");
    EXPECT_TRUE(clock.isLoaded());
    QWidget* first = clock.window();
    // A second click in the same box must keep the picker that is already open, so the window
    // pointer is compared.
    click(w.hText[1]);
    EXPECT_EQ(clock.window(), first);
    // The focus timer closes it once neither the picker nor the toolbar has the focus.
    ts.desktop.foregroundTitle = "Tolvane Clock";
    // The timer's handler is called directly, so the test needs no waiting and decides itself
    // which window title is in front.
    w.frmClockFocusTimer_Timer();
    EXPECT_TRUE(clock.isLoaded());
    ts.desktop.foregroundTitle = "Something else";
    w.frmClockFocusTimer_Timer();
    EXPECT_FALSE(clock.isLoaded());
}

TEST_F(QuickAddWindow, TheTitleFillsAnUntouchedText)
{
    Q& w = open();
    w.Text1->setFocus();
    w.Text1->setText("Dentist");
    // The focus event is sent by hand, so the box's leaving code runs without the focus having to
    // move offscreen. Text3 still holds its load text, which is what lets the title replace it.
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(w.Text1, &out);
    EXPECT_EQ(w.Text3->toPlainText(), "Dentist");
}

TEST_F(QuickAddWindow, HelpPicturesShowTheirTooltips)
{
    // The table needs at least 54 entries for index 53 to exist. It is shared by the whole
    // program, so the test resets it at the end.
    Module1::TooltipTable.resize(56);
    Module1::TooltipTable[53] = {QStringLiteral("Text"), QStringLiteral("What the reminder says")};
    Module1::Tooltips_Loaded = true;
    Q& w = open();
    QWidget* picture = w.TooltipPicture[3];
    // The services' pointer and the mouse event are set to the same spot. Later just the pointer
    // is moved off the picture, and the hide timer, fired by hand, must notice that.
    ts.pointer.set(picture->mapToGlobal(QPoint(4, 4)));
    QTest::mouseMove(picture, QPoint(4, 4));
    EXPECT_EQ(w.tooltips->tag(), "53");
    ASSERT_NE(w.tooltips->window(), nullptr);
    ts.pointer.set(QPoint(0, 0));
    w.tooltips->HideToolTipTimer().fire();
    EXPECT_EQ(w.tooltips->tag(), "");
    Module1::resetTooltips();
}

TEST_F(QuickAddWindow, EveryCaptionAndBoxValueFitsAndNothingOverlaps)
{
    Q& w = open();
    testsupport::CaptionSweepOptions o;
    // The boxes are tested with wide values and not just with what they hold after the load, so a
    // box too narrow for a full date or time is found.
    o.longestValues = {{w.Text5, "28/08/2024"}};
    for (QLineEdit* box : w.hText)
        o.longestValues.push_back({box, "23:59"});
    EXPECT_GT(testsupport::sweepCaptions(&w, o), 0);
}

} // namespace
