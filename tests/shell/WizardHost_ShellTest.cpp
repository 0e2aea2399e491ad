// The add-reminder wizard as the toolbar opens it: the picture button and the notification-area
// menu, the counted hide lock, and a reminder made with the wizard that the reminder check
// delivers at its time, the exit saves and the next start loads again.
#include "shell/WizardHost_Shell.h"

#include "TempEnv.h"
#include "TestServices.h"
#include "editing/gui/frmAddReminderWizard.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/Module1_Links.h"
#include "notes/NotesModule.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Settings.h"
#include "widgets/wbButton.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using RemindersModule::ReminderTable;
using W = frmAddReminderWizard;

// The macro must expand to a string literal, because the path is joined to it at compile time.
const QString kSourceResources = QStringLiteral(TOLVANE_SOURCE_DIR "/resources");

class WizardFromToolbar : public ::testing::Test
{
protected:
    WizardFromToolbar()
    {
        // Wednesday 15 May 2024, 09:00.
        Settings::resetSettings();
        TimeRoutines::resetTimeRoutines();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        MessageWinRoutines::resetTickerQueue();
        QDir().mkpath(userFolder);
        QFile::copy(kSourceResources + "/tooltips.txt", env.resources() + "/tooltips.txt");
    }
    ~WizardFromToolbar() override
    {
        // The wizard goes first, while the toolbar that opened it still exists. Its deletion may
        // be deferred and no event loop runs here, so the pending deletes are sent by hand.
        W::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageWinRoutines::resetMessageWindows();
        // The pointer handed over in start() does not own the form, so it is cleared before the
        // form is destroyed.
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        MessageWinRoutines::resetTickerQueue();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        TimeRoutines::resetTimeRoutines();
        Settings::resetSettings();
    }

    // For a restart, reset `form` first: the assignment builds the new form before it destroys the
    // old one, and the two would briefly exist together.
    void start()
    {
        form = std::make_unique<MainForm>();
        form->Form_Load();
        MessageWinRoutines::setToolbar(form.get());
        form->show();
    }
    // Deferred deletes are carried out before returning, so a window closed by the click is
    // already gone and the caller can test for that at once. Pointers into such a window are dead
    // afterwards.
    static void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void type(QLineEdit* box, const QString& text)
    {
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }
    // The slot of the reminder titled `title`, or -1.
    static int slotTitled(const QString& title)
    {
        // InUse is tested first, so the Reminder of a free slot is never dereferenced. With equal
        // titles the lowest slot wins.
        for (size_t i = 0; i < ReminderTable.size(); ++i) {
            if (ReminderTable[i].InUse == -1 && ReminderTable[i].Reminder->rs_Title == title)
                return int(i);
        }
        return -1;
    }
    bool lineQueued(const QString& text) const
    {
        for (const auto& e : MessageWinRoutines::TickerQueue) {
            if (e.InUse == -1 && e.Text == text)
                return true;
        }
        return false;
    }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
    // Initialised from `env`, so it must stay declared after it.
    const QString userFolder = env.programData() + "/User-1";
    std::unique_ptr<MainForm> form;
};

TEST_F(WizardFromToolbar, ThePictureButtonOpensItAndItLocksHidingUntilItCloses)
{
    start();
    EXPECT_FALSE(form->DisableAutoHide_Method());
    click(form->wbButton3);
    W* w = W::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(form->DisableAutoHide_Method());
    EXPECT_EQ(form->DisableAutoHide_Method_ErrStr, "The Hide/Minimize are disabled during the setup Wizard");
    // A second press shows the same wizard and takes no second lock.
    click(form->wbButton3);
    EXPECT_EQ(W::instance(), w);

    // Another window's lock (the setup wizard) outlives this one.
    MainForm::HideLock other = form->lockAutoHide(QStringLiteral("other"));
    // The answer has to be in place before close(), since a question asked while closing is
    // answered within that call.
    ts.dialogs.nextAnswer(platform::vbYes);
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(W::instance(), nullptr);
    // Closing the wizard gave back its own lock and no other. A plain on/off flag would already
    // read false here.
    EXPECT_TRUE(form->DisableAutoHide_Method());
    other.release();
    EXPECT_FALSE(form->DisableAutoHide_Method());
}

TEST_F(WizardFromToolbar, TheTrayMenuBringsTheToolbarBackAndOpensIt)
{
    start();
    Settings::IsWindowsXP = false;
    Settings::Global_UseTransparency = false;
    form->AutoHide_HideProc(MainForm::HideMode_Up, -1, -1, true);
    // Neither clock nor timer moves by itself, so each step advances 30 ms and fires the timer.
    // The limit of 1000 steps, 30 seconds of test time, stops a shrink that never ends from
    // hanging the test.
    for (int steps = 0; form->HidingNow && steps < 1000; ++steps) {
        ts.clock.advanceMs(30);
        form->ShrinkStepTimer.fire();
    }
    ASSERT_FALSE(form->Toolbar_Visible());
    form->mnuTrayIcon_Click(2);
    ASSERT_NE(W::instance(), nullptr);
    EXPECT_TRUE(W::instance()->isVisible());
    EXPECT_TRUE(form->Toolbar_Visible());
    EXPECT_TRUE(form->DisableAutoHide_Method());
}

// The whole road: made with the wizard, delivered at its minute by the reminder check, saved at
// exit and there again at the next start.
TEST_F(WizardFromToolbar, AReminderMadeWithTheWizardRunsAndSurvivesARestart)
{
    start();
    // Counted after the start, so reminders that the start itself puts in the table do not upset
    // the comparison below.
    const int before = [] {
        int n = 0;
        for (const auto& s : ReminderTable)
            n += s.InUse == -1 ? 1 : 0;
        return n;
    }();
    click(form->wbButton3);
    W& w = *W::instance();
    click(w.Option2[1]); // every day
    click(w.wbButton3[1]);
    click(w.wbButton3[1]);
    type(w.Text4[2], "10:30");
    ASSERT_TRUE(w.Check3[2]->isChecked());
    click(w.wbButton3[1]);
    click(w.Option3[0]); // a line in the toolbar
    click(w.wbButton3[1]);
    w.Text5->setPlainText("Stand up and stretch");
    // Four presses after the four above, eight in all. The last one finishes the wizard and
    // destroys it, so `w` must not be used after this loop.
    for (int page = 4; page < 8; ++page)
        click(w.wbButton3[1]);
    ASSERT_EQ(W::instance(), nullptr);
    EXPECT_FALSE(form->DisableAutoHide_Method());
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());

    // No title was typed, so it comes from the text: the first 18 of its 20 characters, then three
    // dots.
    const int slot = slotTitled("Stand up and stret...");
    ASSERT_GE(slot, 0);
    // A copy, not a reference: the table is cleared before the values are compared with the loaded
    // ones.
    const ReminderClass made = *ReminderTable[size_t(slot)].Reminder;
    EXPECT_EQ(made.rs_Text, "Stand up and stretch");
    int after = 0;
    for (const auto& s : ReminderTable)
        after += s.InUse == -1 ? 1 : 0;
    EXPECT_EQ(after, before + 1);

    // Not before its minute; then once.
    ts.clock.setTime(10, 29, 30);
    form->R_CheckDate_Timer_Timer();
    EXPECT_FALSE(lineQueued("Stand up and stretch"));
    ts.clock.setTime(10, 30, 0);
    form->R_CheckDate_Timer_Timer();
    EXPECT_TRUE(lineQueued("Stand up and stretch"));

    // The unload must come before the resets, while the table still holds the reminder to save.
    // With the globals then emptied, what the second start finds can only come from the files in
    // `env`, which stays in place.
    form->Form_Unload();
    form.reset();
    MessageWinRoutines::resetTickerQueue();
    RemindersModule::resetReminderTable();
    Settings::resetSettings();
    TimeRoutines::resetTimeRoutines();

    start();
    const int again = slotTitled("Stand up and stret...");
    ASSERT_GE(again, 0);
    const ReminderClass& loaded = *ReminderTable[size_t(again)].Reminder;
    EXPECT_EQ(loaded.rs_ID, made.rs_ID);
    EXPECT_EQ(loaded.rs_ID2, made.rs_ID2);
    EXPECT_EQ(loaded.rs_Text, made.rs_Text);
    EXPECT_EQ(loaded.rs_DateType_Used, 0);
    EXPECT_EQ(loaded.rs_REveryDay, -1);
    EXPECT_EQ(loaded.rs_Reminder_Type, 0);
    EXPECT_EQ(loaded.HourSetupList_Size, 0);
    // The next day it runs again at 10:30.
    ts.clock.set(2024, 5, 16, 10, 30, 0);
    form->R_CheckDate_Timer_Timer();
    EXPECT_TRUE(lineQueued("Stand up and stretch"));
}

} // namespace
