// The add-reminder wizard's window, offscreen: its load state, the pages walked with the real
// buttons, the close box, a second show, and what its controls do while the user fills it in.
#include "editing/gui/frmAddReminderWizard.h"

#include "QtPrinters.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "editing/EditingGlobals.h"
#include "editing/FakeWizardHost.h"
#include "editing/gui/EditingControls.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "gui/CaptionSweep.h"
#include "platform/Dialogs.h"
#include "widgets/frmCalendar.h"
#include "widgets/wbButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace {

using RemindersModule::ReminderTable;
using W = frmAddReminderWizard;

// Drives the single wizard window that W::Show hands out. The helpers send real mouse and key
// events, so the controls' own handlers run, and the tests then read the result from the controls,
// the fake host, the dialog log and ReminderTable.
class WizardWindow : public ::testing::Test
{
protected:
    ~WizardWindow() override
    {
        // This body runs before the members are destroyed, so the window goes while the host,
        // globals and services still exist. Deferred deletes wait for an event loop that a test
        // doesn't run by itself; sending them here keeps a closed window from living on into the
        // next test.
        W::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    W& open() { return *W::Show(host); }
    // The point (-1, -1) stands for "the middle of the widget". A click may close the window, and
    // the flush then really deletes it, so neither `w` nor its window may be touched after the
    // events are sent.
    static void click(QWidget* w, QPoint at = QPoint(-1, -1))
    {
        if (at == QPoint(-1, -1))
            at = w->rect().center();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void next(W& w) { click(w.wbButton3[1]); }
    static void back(W& w) { click(w.wbButton3[0]); }
    // Gives the index of the page on screen, or -1 if none is. isVisible() also depends on the
    // window itself being shown, so a hidden wizard gives -1 too. Two visible pages fail the test,
    // and the later index is returned.
    static int shownPage(W& w)
    {
        int shown = -1;
        for (int i = 0; i < 8; ++i) {
            if (w.PagesPicBox[size_t(i)]->isVisible()) {
                EXPECT_EQ(shown, -1) << "two pages shown";
                shown = i;
            }
        }
        return shown;
    }
    // Replaces the whole text key by key, so the box's filters and change handlers see the
    // half-typed states as well. The separate Delete matters for an empty `text`, where keyClicks
    // sends nothing and the old value would otherwise stay. The box must be a QLineEdit or a
    // QPlainTextEdit, or the second cast gives null.
    static void type(QWidget* box, const QString& text)
    {
        if (auto* line = qobject_cast<QLineEdit*>(box))
            line->selectAll();
        else
            qobject_cast<QPlainTextEdit*>(box)->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // InUse is a number in which -1 marks a taken slot, so the comparison is with -1 and not with
    // true.
    static int slotsInUse()
    {
        int n = 0;
        for (const auto& s : ReminderTable)
            n += s.InUse == -1 ? 1 : 0;
        return n;
    }

    // Members are built in this order and destroyed in reverse: the environment is there before
    // the services and globals and outlives them.
    testsupport::TempEnv env;
    testsupport::TestServices ts;
    editingtest::EditingGlobals globals;
    std::shared_ptr<editingtest::FakeWizardHost> host = std::make_shared<editingtest::FakeWizardHost>();
};

TEST_F(WizardWindow, LoadsWithTheDesignStateAndLocksHiding)
{
    W& w = open();
    EXPECT_EQ(w.windowTitle(), "Add new reminder");
    EXPECT_EQ(shownPage(w), 0);
    EXPECT_FALSE(w.wbButton3[0]->isVisible());
    EXPECT_EQ(w.wbButton3[1]->Caption(), "Next >");
    EXPECT_EQ(w.Label3[0]->text(), "1- Type");
    EXPECT_TRUE(w.Label3[0]->font().bold());
    EXPECT_FALSE(w.Label3[1]->font().bold());
    EXPECT_TRUE(w.Option2[0]->isChecked());
    // Pages 1 and 4 are hidden at this point, so isVisible() would be false for whatever is on
    // them. isVisibleTo(page) asks whether the control would show once its page does.
    EXPECT_TRUE(w.DateParsPictureBox[0]->isVisibleTo(w.PagesPicBox[1]));
    EXPECT_FALSE(w.DateParsPictureBox[3]->isVisibleTo(w.PagesPicBox[1]));
    // The date texts all come from the test's today, 15/05/2024: the full date here, day and month
    // in the Birthday box, and "15th" in the every-month sentence.
    EXPECT_EQ(w.Text1->text(), "15/05/2024");
    EXPECT_EQ(w.Label20->text(), "The reminder will be displayed on: 15/05/2024");
    EXPECT_EQ(w.Text3->text(), "15/05");
    EXPECT_EQ(w.Label22->text(), "(dd/mm)");
    EXPECT_EQ(w.Label21->text(), "(dd/mm/yyyy)");
    EXPECT_EQ(w.Label13->text(), "The reminder will be displayed the 15th day of each month.");
    EXPECT_TRUE(w.Shape4->isVisibleTo(w.DateParsPictureBox[3]));
    EXPECT_EQ(w.Label16->text(), "The reminder will be displayed every 2 day(s)");
    EXPECT_EQ(w.Label26->text(), "");
    EXPECT_EQ(w.Text6->toPlainText(), "Message\n");
    // The preview line joins the message's lines: the line break after "Message" is shown as a
    // full stop and a space.
    EXPECT_EQ(w.Label32->text(), "Message. ");
    EXPECT_TRUE(w.samplePicture1->isVisibleTo(w.PagesPicBox[4]));
    EXPECT_FALSE(w.samplePicture2->isVisibleTo(w.PagesPicBox[4]));
    ASSERT_EQ(w.Combo1->count(), 3);
    EXPECT_EQ(w.Combo1->itemText(1), "Work");
    EXPECT_EQ(w.Combo1->itemText(2), "Home");
    EXPECT_EQ(w.Combo1->currentText(), "--");
    EXPECT_TRUE(w.Option1[0]->isChecked());
    EXPECT_EQ(host->locksHeld, 1);
    EXPECT_EQ(host->refusals, QStringList{"The Hide/Minimize are disabled during the setup Wizard"});
    EXPECT_EQ(host->toolbarShown, 1);
}

// Every page with "Next >", a few back with "< Previous" and on again, then "Finish".

// The first picture shows the Type page alone; the other pages are made just after it, and then
// hold the same design state as when a control of theirs is asked for at once.
TEST_F(WizardWindow, MakesTheOtherPagesAfterTheFirstPicture)
{
    W& w = open();
    // Searches the page's children and doesn't ask for w.Text1, because asking for a control makes
    // its page at once and would spoil the check that the page is still empty.
    EXPECT_TRUE(w.PagesPicBox[1]->findChildren<QLineEdit*>().isEmpty());
    EXPECT_FALSE(w.PagesPicBox[0]->findChildren<QRadioButton*>().isEmpty());
    // Waits in steps of 5 ms, at most 100 of them, so about half a second. qWait runs the event
    // loop, which gives the wizard its chance to make the pages; the ASSERT below reports it if
    // the time runs out.
    for (int i = 0; i < 100 && w.PagesPicBox[1]->findChildren<QLineEdit*>().isEmpty(); ++i)
        QTest::qWait(5);
    ASSERT_FALSE(w.PagesPicBox[1]->findChildren<QLineEdit*>().isEmpty());
    EXPECT_EQ(shownPage(w), 0);
    EXPECT_EQ(w.Text1->text(), "15/05/2024");
    EXPECT_EQ(w.Label21->text(), "(dd/mm/yyyy)");
    EXPECT_EQ(w.Label16->text(), "The reminder will be displayed every 2 day(s)");
    EXPECT_TRUE(w.DateParsPictureBox[0]->isVisibleTo(w.PagesPicBox[1]));
    EXPECT_TRUE(w.samplePicture1->isVisibleTo(w.PagesPicBox[4]));
    ASSERT_EQ(w.Combo1->count(), 3);
    EXPECT_EQ(w.Combo1->currentText(), "--");
    EXPECT_EQ(host->locksHeld, 1);
    next(w);
    EXPECT_EQ(shownPage(w), 1);
}

TEST_F(WizardWindow, AWalkThroughEveryPageStoresTheReminder)
{
    W& w = open();
    // Option2[2] is the weekday type, so its panel is the one that page 1 will show.
    click(w.Option2[2]);
    EXPECT_TRUE(w.DateParsPictureBox[2]->isVisibleTo(w.PagesPicBox[1]));
    next(w);
    EXPECT_EQ(shownPage(w), 1);
    EXPECT_TRUE(w.wbButton3[0]->isVisible());
    // Weekday with no day: refused, the page stays.
    ts.dialogs.nextAnswer(platform::vbOK);
    next(w);
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Select at least one day"});
    EXPECT_EQ(shownPage(w), 1);
    click(w.Check1[1]);
    click(w.Check1[4]);
    next(w);
    EXPECT_EQ(shownPage(w), 2);
    // Typing is enough to tick the box beside the time, and the summary writes the hour with two
    // digits: "7:05" becomes "07:05".
    type(w.Text4[3], "7:05");
    EXPECT_TRUE(w.Check3[3]->isChecked());
    EXPECT_EQ(w.Label26->text(), "07:05");
    next(w);
    click(w.Option3[0]);
    EXPECT_TRUE(w.samplePicture2->isVisibleTo(w.PagesPicBox[4]));
    next(w);
    EXPECT_EQ(shownPage(w), 4);
    type(w.Text5, "Take the bins out");
    QTest::keyClick(w.Text5, Qt::Key_Return);
    QTest::keyClicks(w.Text5, "tonight");
    next(w);
    EXPECT_EQ(shownPage(w), 5);
    // The title is derived from the message. "Take the bins out" has 17 characters and the four
    // dots bring it to 21, the length that the title box test below also finds for a shortened
    // title.
    EXPECT_EQ(w.Text7->text(), "Take the bins out....");
    // From page 5 back to 3 and on to 5 again: the pages already filled in must let the wizard
    // through without a question.
    back(w);
    back(w);
    EXPECT_EQ(shownPage(w), 3);
    next(w);
    next(w);
    EXPECT_EQ(shownPage(w), 5);
    w.Combo1->setCurrentIndex(1);
    next(w);
    EXPECT_EQ(shownPage(w), 6);
    next(w);
    EXPECT_EQ(shownPage(w), 7);
    EXPECT_EQ(w.wbButton3[1]->Caption(), "Finish");
    back(w);
    EXPECT_EQ(w.wbButton3[1]->Caption(), "Next >");
    next(w);
    // Nothing is written to the table before "Finish", not even on the last page.
    ASSERT_EQ(slotsInUse(), 0);
    // QPointer turns null when the window is destroyed. After the next click `w` refers to a
    // deleted object, so the checks below use `before`, W::instance() and the table.
    QPointer<W> before(&w);
    next(w);

    EXPECT_TRUE(before.isNull());
    EXPECT_EQ(W::instance(), nullptr);
    EXPECT_EQ(host->locksHeld, 0);
    ASSERT_EQ(slotsInUse(), 1);
    const ReminderClass& r = *ReminderTable[0].Reminder;
    EXPECT_EQ(r.rs_DateType_Used, 1);
    // The array is indexed like Check1: the ticks on Check1[1] and Check1[4] come back as ones at
    // positions 1 and 4, and the rest stay 0.
    std::array<quint8, 8> days{};
    r.Get_Rs_Rdays(days);
    EXPECT_EQ(days, (std::array<quint8, 8>{0, 1, 0, 0, 1, 0, 0, 0}));
    // One time was ticked, yet the size is 0: it reads one less than the number of times.
    EXPECT_EQ(r.HourSetupList_Size, 0);
    EXPECT_EQ(r.rs_Reminder_Type, 0);
    // The message box breaks lines with a single line feed, while the stored text has carriage
    // return and line feed.
    EXPECT_EQ(r.rs_Text, "Take the bins out\r\ntonight");
    EXPECT_EQ(r.rs_Title, "Take the bins out....");
    EXPECT_EQ(r.rs_Category, "Work");
    EXPECT_EQ(r.rs_Icon, "Write");
    EXPECT_EQ(r.rs_ActivationDay, 0);
    // "Finish" asked nothing; only the weekday refusal was shown.
    EXPECT_EQ(ts.dialogs.calls().size(), 1);
}

// "No", and no answer (the program's exit ended the question), keep the wizard as it is.
TEST_F(WizardWindow, TheCloseBoxAsksAndYesDropsTheReminder)
{
    W& w = open();
    // The every-day type needs no further input on its panel, so two clicks on "Next >" lead
    // straight to page 2.
    click(w.Option2[1]);
    next(w);
    next(w);
    for (int answer : {int(platform::vbNo), platform::kNoAnswer}) {
        SCOPED_TRACE(answer);
        // Drops the calls of the round before, so that the count of 1 and calls()[0] speak of this
        // answer alone.
        ts.dialogs.clear();
        ts.dialogs.nextAnswer(answer);
        // close() returns false when the window refuses to close. The checks after it make sure
        // that the refusal left the instance, the page and the lock as they were.
        EXPECT_FALSE(w.close());
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        EXPECT_EQ(ts.dialogs.calls()[0].prompt,
                  "The new reminder hasn't been created yet.\r\nDo you want to quit the wizard ?");
        EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbYesNo + platform::vbExclamation);
        EXPECT_EQ(W::instance(), &w);
        EXPECT_EQ(shownPage(w), 2);
        EXPECT_EQ(host->locksHeld, 1);
    }

    ts.dialogs.nextAnswer(platform::vbYes);
    EXPECT_TRUE(w.close());
    // Until the deferred delete is sent the window object may still exist, so the checks on the
    // instance and the lock come after it. `w` must not be used from here on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(W::instance(), nullptr);
    EXPECT_EQ(host->locksHeld, 0);
    EXPECT_EQ(slotsInUse(), 0);
    // The next show starts from the load state.
    W& again = open();
    EXPECT_EQ(shownPage(again), 0);
    EXPECT_TRUE(again.Option2[0]->isChecked());
    EXPECT_EQ(host->locksHeld, 1);
}

TEST_F(WizardWindow, ShownAgainItKeepsItsPagesAndItsOneLock)
{
    W& w = open();
    click(w.Option2[4]);
    next(w);
    type(w.Text2, "9");
    next(w);
    // The second Show must hand back the same window and take no second lock. With a lock for each
    // Show, closing the wizard once would leave hiding disabled.
    W& again = open();
    EXPECT_EQ(&again, &w);
    EXPECT_EQ(shownPage(w), 2);
    EXPECT_EQ(w.Text2->text(), "9");
    EXPECT_TRUE(w.Option2[4]->isChecked());
    EXPECT_EQ(host->locksHeld, 1);
    EXPECT_EQ(host->toolbarShown, 1);
}

TEST_F(WizardWindow, DescriptionsFlipTheTypeAndTheTimeDescriptionTicksItsBox)
{
    W& w = open();
    // A click on a chosen radio button leaves it chosen, but a click on its description flips it.
    // That is how the wizard can end up with no type at all, which the refusal below covers.
    click(w.Label5[4]); // the exact date's description, while it is chosen
    for (QRadioButton* o : w.Option2)
        EXPECT_FALSE(o->isChecked());
    ts.dialogs.nextAnswer(platform::vbOK);
    next(w);
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Please select a type"});
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbOKOnly);
    click(w.Label5[11]); // an every-month example
    EXPECT_TRUE(w.Option2[3]->isChecked());
    EXPECT_TRUE(w.DateParsPictureBox[3]->isVisibleTo(w.PagesPicBox[1]));
    // This label belongs to the same Label5 array but ticks Check2 instead of choosing a type, so
    // the every-month choice must survive it.
    click(w.Label5[14]);
    EXPECT_TRUE(w.Check2->isChecked());
    EXPECT_TRUE(w.Option2[3]->isChecked());
    EXPECT_EQ(w.Label26->text(), "start up");
}

TEST_F(WizardWindow, TimeBoxesTickOnADigitAndSelectOnTheFirstClick)
{
    W& w = open();
    QLineEdit* box = w.Text4[5];
    // Shows the time page directly instead of walking to it, so that the box can be clicked and
    // hold a selection.
    w.PagesPicBox[2]->show();
    click(box);
    EXPECT_EQ(box->selectedText(), "16:00");
    // A letter must not tick the time; the digits typed further down do.
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_FALSE(w.Check3[5]->isChecked());
    // The second click lands elsewhere in the box and must behave as an ordinary click that places
    // the cursor, not select everything again.
    click(box, QPoint(2, 5));
    EXPECT_EQ(box->selectedText(), "");
    // The tick follows the digit, not the validity: "25:00" ticks its box, but turns red and is
    // left out of the summary. "6:5" is a time, so it turns black again and is shown as "06:05".
    type(box, "25:00");
    EXPECT_TRUE(w.Check3[5]->isChecked());
    EXPECT_EQ(w.Label26->text(), "");
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::red));
    type(box, "6:5");
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(w.Label26->text(), "06:05");
}

TEST_F(WizardWindow, DateBoxesTakeDigitsAndTheFormatsSeparators)
{
    // Must be set before the window opens, because the load texts checked first already use its
    // separator.
    TimeRoutines::DateFormat = QStringLiteral("dd.mm.yyyy");
    W& w = open();
    EXPECT_EQ(w.Text3->text(), "15.05");
    EXPECT_EQ(w.Label22->text(), "(dd.mm)");
    // The letter and the space are dropped as they are typed, while the digits and the format's
    // dot stay: "2x9.0 2" leaves "29.02".
    type(w.Text3, "2x9.0 2");
    EXPECT_EQ(w.Text3->text(), "29.02");
    EXPECT_EQ(w.Label19->text(), "The reminder will be displayed every year on: 29.02");
    type(w.Text2, "1a2");
    EXPECT_EQ(w.Text2->text(), "12");
    // The day count takes five characters, so the sixth digit is ignored.
    type(w.Text2, "123456");
    EXPECT_EQ(w.Text2->text(), "12345");
    type(w.Text2, "");
    EXPECT_EQ(w.Label16->text(), "Invalid value");
}

// The Birthday box takes every separator its date is read with, whatever the date format.
TEST_F(WizardWindow, TheBirthdayBoxTakesTheSeparatorsItsDateIsReadWith)
{
    W& w = open();
    // The format in use here has slashes, yet dots and dashes are accepted too, and both the box
    // and the sentence keep the separator as typed.
    for (const char* typed : {"29.02", "29/02", "29-02"}) {
        SCOPED_TRACE(typed);
        type(w.Text3, QLatin1String(typed));
        EXPECT_EQ(w.Text3->text(), QLatin1String(typed));
        EXPECT_EQ(w.Label19->text(),
                  QStringLiteral("The reminder will be displayed every year on: ") + typed);
    }
}

// A date that is no day is not shown as one by the live texts; a real one is, at once.
TEST_F(WizardWindow, TheLiveTextsShowOnlyDaysThatExist)
{
    W& w = open();
    // A row types a text that is no day and then one that is, into the same box. From the second
    // row on, a box used before still has a date in its sentence, so the empty text also proves
    // that an old sentence is cleared. 2027 is no leap year and 2028 is, and the Birthday box has
    // no year, so 29.02 counts there.
    const struct
    {
        QLineEdit* box;
        QLabel* live;
        const char* noDay;
        const char* day;
        const char* text;
    } rows[] = {
        {w.Text1, w.Label20, "31/02/2027", "28/02/2027", "The reminder will be displayed on: "},
        {w.Text1, w.Label20, "31/0", "01/03/2027", "The reminder will be displayed on: "},
        {w.Text3, w.Label19, "30.02", "29.02", "The reminder will be displayed every year on: "},
        {w.Text3, w.Label19, "12.13", "13.12", "The reminder will be displayed every year on: "},
        {w.Text8, w.Label42, "29/02/2027", "29/02/2028", "The reminder will be activated on: "},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.noDay);
        type(row.box, QLatin1String(row.noDay));
        EXPECT_EQ(row.box->text(), QLatin1String(row.noDay));
        EXPECT_EQ(row.live->text(), QString());
        type(row.box, QLatin1String(row.day));
        EXPECT_EQ(row.live->text(), QLatin1String(row.text) + QLatin1String(row.day));
    }
}

// Day 0 of January is the last day of December: the live text names the day that "Finish" stores.
TEST_F(WizardWindow, TheExactDatesLiveTextIsTheDayStored)
{
    W& w = open();
    next(w);
    type(w.Text1, "00/01/2027");
    EXPECT_EQ(w.Label20->text(), "The reminder will be displayed on: 31/12/2026");
    next(w);
    click(w.Check2);
    // `page` is the page that the click leaves: 2 goes to 3, and so on, until the click on page 7
    // is "Finish". The window is deleted by that last click, so `w` isn't used after the loop.
    for (int page = 2; page <= 7; ++page)
        next(w);
    ASSERT_EQ(W::instance(), nullptr);
    ASSERT_EQ(slotsInUse(), 1);
    const ReminderClass& r = *ReminderTable[0].Reminder;
    // Compares the day number as well as the text, so the sentence seen earlier and the stored
    // value are tied to the same day.
    EXPECT_EQ(r.rs_SRLongday, TimeRoutines::DayNumberFromDate(31, 12, 2026));
    EXPECT_EQ(TimeRoutines::DayNumberToDateText(r.rs_SRLongday), "31/12/2026");
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

TEST_F(WizardWindow, TheTitleBoxLimitsTypingButKeepsTheDerivedTitleWhole)
{
    W& w = open();
    click(w.Option2[1]);
    next(w);
    next(w);
    click(w.Check2);
    next(w);
    next(w);
    type(w.Text5, "An appointment with the dentist");
    next(w);
    // The derived title has 18 characters of the message and three dots, 21 in all, while typing
    // stops at 20. A plain maximum length of 20 on the box would also cut the last dot off the
    // derived title.
    EXPECT_EQ(w.Text7->text(), "An appointment wit...");
    EXPECT_EQ(w.Text7->text().size(), 21);
    type(w.Text7, "A title that is much too long");
    EXPECT_EQ(w.Text7->text(), "A title that is much");
}

// "Start on:" disabled draws its caption grey, as a disabled control does; enabled it is black.
TEST_F(WizardWindow, ADisabledStartOnLooksDisabled)
{
    W& w = open();
    QRadioButton* startOn = w.Option1[1];
    // Draws the button into an image and counts the pixels darker than grey level 100. Black
    // letters give some and grey ones none. The enabled case further down proves that the count
    // does find a caption.
    const auto darkCaptionPixels = [startOn] {
        const QImage picture = startOn->grab().toImage();
        int dark = 0;
        // Right of the round indicator: only the caption.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 20; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    next(w); // an exact date has no start date
    ASSERT_FALSE(startOn->isEnabled());
    EXPECT_EQ(darkCaptionPixels(), 0);
    back(w);
    click(w.Option2[4]);
    next(w);
    ASSERT_TRUE(startOn->isEnabled());
    EXPECT_GT(darkCaptionPixels(), 0);
}

TEST_F(WizardWindow, StartOnIsResetForExactDatesAndBirthdays)
{
    W& w = open();
    // Chosen before the type page is left, so that "Next >" has something to reset: for an exact
    // date it goes back to Option1[0] and disables the start date.
    w.Option1[1]->setChecked(true);
    next(w); // exact date
    EXPECT_FALSE(w.Option1[1]->isEnabled());
    EXPECT_TRUE(w.Option1[0]->isChecked());
    back(w);
    click(w.Option2[4]);
    next(w);
    EXPECT_TRUE(w.Option1[1]->isEnabled());
}

TEST_F(WizardWindow, TheGridChoosesTheDayClicked)
{
    W& w = open();
    // The day labels count from 0, so index 30 is the 31st. The marker Shape4 must move to the
    // same cell that the model stores.
    click(w.DaysLabel[30]);
    EXPECT_EQ(w.Label13->text(), "The reminder will be displayed the 31st day of each month.");
    EXPECT_EQ(w.Shape4->pos(),
              QPoint(AddReminderWizardModel::gridCellLeft(30), AddReminderWizardModel::gridCellTop(30)));
    EXPECT_EQ(w.model.page.monthDayCell, 30);
    // Between columns 1 and 2 the later one; outside the cells nothing changes.
    w.Grid_Click(108, 90);
    EXPECT_EQ(w.model.page.monthDayCell, 2);
    // This point is in no cell, so the choice stays at cell 2 from the click before.
    w.Grid_Click(200, 170);
    EXPECT_EQ(w.model.page.monthDayCell, 2);
}

TEST_F(WizardWindow, CalendarsOpenBelowTheirButtonsWithTheBoxesDate)
{
    W& w = open();
    w.Text1->setText("03/07/2024");
    click(w.wbButton1);
    ASSERT_TRUE(w.frmCalendarCopy->isLoaded());
    // The expected place is reckoned from the corner of the window's frame: 113 + 160 = 273 across
    // and 29 + 44 + 22 = 95 down.
    EXPECT_EQ(w.frmCalendarCopy->pos(),
              QPoint(w.frameGeometry().x() + 113 + 160, w.frameGeometry().y() + 29 + 44 + 22));
    EXPECT_EQ(w.frmCalendarCopy->ShownMonth(), 7);
    EXPECT_EQ(w.frmCalendarCopy->dayCaption(w.frmCalendarCopy->selectedIndex()), "3");
    // Sends the calendar's signal directly, as if a day had been picked, to test only what the
    // wizard does with the date.
    emit w.frmCalendarCopy->DateSelected("09/08/2024");
    EXPECT_EQ(w.Text1->text(), "09/08/2024");

    // The Birthday box holds no year, so the calendar opens in the current one, 2024. The way back
    // drops the year again: 01/02/2025 is written as "01/02".
    w.Text3->setText("24/12");
    click(w.wbButton2);
    EXPECT_EQ(w.FrmCalendarCopy2->ShownMonth(), 12);
    EXPECT_EQ(w.FrmCalendarCopy2->ShownYear(), 2024);
    emit w.FrmCalendarCopy2->DateSelected("01/02/2025");
    EXPECT_EQ(w.Text3->text(), "01/02");

    // This text is no date, so the calendar falls back to the current month, May, and has no day
    // selected.
    w.Text8->setText("dd/mm/yyyy");
    click(w.wbButton5);
    EXPECT_EQ(w.FrmCalendarCopy3->ShownMonth(), 5);
    EXPECT_EQ(w.FrmCalendarCopy3->selectedIndex(), -1);
    emit w.FrmCalendarCopy3->DateSelected("02/06/2024");
    EXPECT_EQ(w.Text8->text(), "02/06/2024");
    EXPECT_EQ(w.Label42->text(), "The reminder will be activated on: 02/06/2024");
}

TEST_F(WizardWindow, TodayAndTomorrowFillTheExactDate)
{
    W& w = open();
    // Tomorrow comes first because the box already holds today's date after the load; the other
    // way round, the click on Today would prove nothing.
    click(w.wbButton4[1]);
    EXPECT_EQ(w.Text1->text(), "16/05/2024");
    click(w.wbButton4[0]);
    EXPECT_EQ(w.Text1->text(), "15/05/2024");
}

TEST_F(WizardWindow, MinimizeIsOnlyForVeryImportant)
{
    W& w = open();
    EXPECT_FALSE(w.Check4->isEnabled());
    click(w.Label28[2]);
    EXPECT_TRUE(w.Option3[2]->isChecked());
    EXPECT_TRUE(w.Check4->isEnabled());
    w.Check4->setChecked(true);
    click(w.Label28[1]);
    // Another display mode disables the box but leaves its tick, so the tick is still there if the
    // user comes back to the third mode.
    EXPECT_FALSE(w.Check4->isEnabled());
    EXPECT_TRUE(w.Check4->isChecked());
}

// Every page and every date panel, reached with the wizard's own buttons, holds its captions and
// its boxes' widest values in our fonts, and nothing on it overlaps.
TEST_F(WizardWindow, EveryPageAndPanelHoldsItsCaptions)
{
    W& w = open();
    // Checks what is on screen at the moment of the call, so the caller must bring up the page and
    // the panel first. The name passed in only labels a failure.
    const auto sweep = [&w](const char* where) {
        SCOPED_TRACE(where);
        testsupport::CaptionSweepOptions o;
        o.longestValues = {
            {w.Text1, "28/08/2024"}, {w.Text2, "32767"}, {w.Text3, "28/08"}, {w.Text8, "28/08/2024"}};
        for (QLineEdit* box : w.Text4)
            o.longestValues.push_back({box, "23:59"});
        // Only the shown page's boxes count.
        std::erase_if(o.longestValues, [&w](const auto& v) { return !v.first || !v.first->isVisibleTo(&w); });
        // The preview of a message window shows whole lines, as the window does.
        if (w.Text6->isVisibleTo(&w))
            o.wholeLines = {w.Text6};
        // The pictures beside "Normal:" and "Important:" reach under the lower edge of the options'
        // faces, clear of their captions, as the page is designed.
        for (QLabel* picture : w.PagesPicBox[3]->findChildren<QLabel*>())
            if (!picture->pixmap().isNull())
                for (int i : {0, 1})
                    o.overlapsByDesign.push_back({picture, w.Option3[size_t(i)]});
        // A sweep that looked at nothing would pass unnoticed, so the number it returns must be
        // above 0.
        EXPECT_GT(testsupport::sweepCaptions(&w, o), 0);
    };
    sweep("type page");
    // The names are in the order of Option2, because the loop uses one index for both. It goes
    // back to the type page after each panel to choose the next.
    const char* panels[] = {"exact date", "every day", "weekday", "every month", "every X days", "birthday"};
    for (int t = 0; t < 6; ++t) {
        click(w.Option2[size_t(t)]);
        next(w);
        ASSERT_EQ(shownPage(w), 1);
        if (t == 4)
            type(w.Text2, "32767");
        sweep(panels[t]);
        back(w);
    }
    click(w.Option2[1]);
    next(w);
    next(w);
    ASSERT_EQ(shownPage(w), 2);
    // Every time ticked: the longest summary of the times.
    click(w.Check2);
    // Typing a time also ticks its box, so this one loop both fills and ticks them all.
    for (QLineEdit* box : w.Text4)
        type(box, "23:59");
    sweep("time page");
    next(w);
    ASSERT_EQ(shownPage(w), 3);
    for (int mode : {0, 1, 2}) {
        click(w.Option3[size_t(mode)]);
        sweep("display mode page");
    }
    // The message page is swept for two display modes. The loop ends back on page 3, which is why
    // two clicks on "Next >" then reach page 5.
    for (int mode : {2, 0}) {
        click(w.Option3[size_t(mode)]);
        next(w);
        ASSERT_EQ(shownPage(w), 4);
        // A message of more lines than the window preview holds, longer than the toolbar line.
        w.Text5->setPlainText(QStringLiteral("Take the washing out of the machine\nbefore it gets dark\nand "
                                             "hang it up\nin the garden"));
        sweep("message page");
        back(w);
    }
    next(w);
    next(w);
    ASSERT_EQ(shownPage(w), 5);
    sweep("misc page");
    next(w);
    ASSERT_EQ(shownPage(w), 6);
    sweep("start date page, always active");
    click(w.Option1[1]);
    sweep("start date page, start on");
    // Returns to the first choice before going on, so the way to the last page doesn't depend on
    // what the start date box holds.
    click(w.Option1[0]);
    next(w);
    ASSERT_EQ(shownPage(w), 7);
    sweep("finished page");
}

// The stand-in pictures: no line of a picture crosses the words drawn in it, and a preview's own
// text box or label lies on the plain face, clear of the band and the lines.
TEST_F(WizardWindow, PicturesKeepTheirWordsClearOfTheirLines)
{
    W& w = open();
    // findChildren sees just the pages that are already made, so this waits for labels on page 7
    // before the pictures are collected.
    for (int i = 0; i < 100 && w.PagesPicBox[7]->findChildren<QLabel*>().isEmpty(); ++i)
        QTest::qWait(5);
    int withWords = 0, withText = 0;
    for (QLabel* picture : w.findChildren<QLabel*>()) {
        if (picture->pixmap().isNull())
            continue;
        // One fixed pixel format without alpha lets the colours be compared as plain numbers
        // below.
        const QImage img = picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        // Lines are drawn in the frame's colour (the band) or grey; the face is the commonest colour.
        const QRgb frame = img.pixel(0, 0);
        std::map<QRgb, int> counts;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                ++counts[img.pixel(x, y)];
        const QRgb face = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first;
        const auto isLine = [&](QRgb c) { return c == frame || c == qRgb(0x80, 0x80, 0x80); };
        // Grows to the rectangle around the pixels that are neither face nor line, which are taken
        // as the words. It stays null for a picture without words.
        QRect words;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != face && !isLine(img.pixel(x, y)))
                    words |= QRect(x, y, 1, 1);
        // Every pixel in `area` of the picture passes `ok`.
        const auto allOf = [&](const QRect& area, auto ok) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (!img.rect().contains(x, y) || !ok(img.pixel(x, y)))
                        return false;
            return true;
        };
        SCOPED_TRACE("picture at " + std::to_string(picture->x()) + "," + std::to_string(picture->y()));
        if (!words.isNull()) {
            ++withWords;
            EXPECT_TRUE(allOf(words.adjusted(-1, -1, 1, 1), [&](QRgb c) { return !isLine(c); }));
        }
        for (QWidget* over : picture->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            ++withText;
            EXPECT_TRUE(allOf(over->geometry(), [&](QRgb c) { return c == face; }))
                << over->metaObject()->className();
        }
    }
    // These counts keep the test from passing because no picture had words or a control on it.
    EXPECT_EQ(withWords, 2) << "\"Finish\" and the step picture's \"+\"";
    EXPECT_EQ(withText, 2) << "the window's text box and the toolbar line's label";
}

} // namespace
