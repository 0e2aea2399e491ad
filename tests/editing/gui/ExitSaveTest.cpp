// The reminder editor and the program's real shutdown routine (the one that the close button,
// the notification-area menu, the session's end and SIGTERM/SIGHUP/SIGINT all reach): an open
// editor's valid edit is written to the reminders file, a refused one is not, and the file loads.
#include "QtPrinters.h"
#include "TempEnv.h"
#include "TestServices.h"
#include "editing/ReminderBytes.h"
#include "editing/gui/EditorFixture.h"
#include "editing/gui/frmRE_FunctionEdit.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/Module1_Links.h"
#include "notes/NotesModule.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "shell/DataFiles.h"
#include "shell/MainForm.h"
#include "shell/Settings.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/FileOpenDialog.h"
#include "widgets/frmClock.h"
#include "widgets/wbButton.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using editingtest::recordBytes;

HourSetupEntry hourOf(const ReminderClass& r, int index)
{
    HourSetupEntry e;
    r.GetHourSetup(index, e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
    return e;
}

// The program started on a user folder holding three reminders, Friday 18 December 2026 09:00,
// and the reminder editor opened on the first of them.
class ExitSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ts.clock.set(2026, 12, 18, 9, 0, 0);
        Settings::resetSettings();
        TimeRoutines::resetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        FileOpenDialog::resetFileOpenDialog();
        ASSERT_TRUE(QDir().mkpath(userFolder));
        RemindersModule::resetReminderTable(5);
        for (int slot = 0; slot < 3; ++slot) {
            auto r = std::make_shared<ReminderClass>();
            r->SetDefaultValues();
            r->rs_ID = slot + 1;
            r->rs_ID2 = 40;
            r->rs_Title = QStringLiteral("Reminder %1").arg(slot + 1);
            r->rs_DayCreated = TimeRoutines::GetTodayDayNumber() - 10;
            RemindersModule::ReminderTable[size_t(slot)] = {-1, 0, r};
        }
        ASSERT_TRUE(Module1::Save_Reminders(remindersFile()));

        form = std::make_unique<MainForm>();
        form->Form_Load();
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
        ts.dialogs.clear();
        editor = frmReminderEdit::Show(&host);
        editor->SelectReminderRow(0);
        ASSERT_EQ(editor->State.SelectedSlot(), 0);
    }
    void TearDown() override
    {
        frmReminderEdit::Unload();
        frmClock::resetInstance();
        form.reset();
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        FileOpenDialog::resetFileOpenDialog();
        TimeRoutines::resetTimeRoutines();
        Settings::resetSettings();
    }

    QString remindersFile() const { return platform::joinPath(userFolder, QStringLiteral("reminders.dat")); }
    ReminderClass& at(int slot) { return *RemindersModule::reminderForChange(slot); }

    // The reminders file as a fresh start reads it: the reminder with the id pair (id, 40).
    std::shared_ptr<const ReminderClass> reload(qint32 id)
    {
        RemindersModule::resetReminderTable();
        EXPECT_EQ(Module1::Load_Reminders(remindersFile()), 0);
        const qint32 slot = RemindersModule::FindReminderById(id, 40);
        EXPECT_GE(slot, 0);
        return slot < 0 ? nullptr : RemindersModule::ReminderTable[size_t(slot)].Reminder;
    }

    void tickDate(int box) { QTest::mouseClick(editor->p2Chk->box(box)->caption(), Qt::LeftButton); }

    testsupport::TempEnv env;
    testsupport::TestServices ts;
    editortest::FakeEditorHost host;
    const QString userFolder = env.programData() + "/User-1";
    std::unique_ptr<MainForm> form;
    frmReminderEdit* editor = nullptr;
};

TEST_F(ExitSaveTest, TheShutdownRoutineKeepsAValidEditOfAnOpenEditor)
{
    tickDate(1);
    tickDate(8);
    editor->Text1->setText("3");
    QTest::mouseClick(editor->Option2[2], Qt::LeftButton);
    form->Form_Unload();
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    const auto saved = reload(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->rs_DateType_Used, 1);
    EXPECT_EQ(saved->rs_ReWeeks, 3);
    EXPECT_EQ(saved->rs_Reminder_Type, 2);
}

// The write two seconds after a change takes the reminders as they are when it fires; the title
// typed on while it writes on its thread stays in the editor and the table, and is in the next
// write.
TEST_F(ExitSaveTest, ATitleTypedWhileAWriteIsUnderWayIsInTheNextWrite)
{
    ASSERT_NE(DataFiles::autoSaveTimer(), nullptr) << "the writes after a change run";
    editor->Text9->selectAll();
    QTest::keyClicks(editor->Text9, "Dent");
    const platform::DataFileWrite write = Module1::remindersFileWrite(remindersFile());
    QTest::keyClicks(editor->Text9, "ist");
    ASSERT_TRUE(platform::writeNow(write).written);
    EXPECT_EQ(editor->Text9->text(), "Dentist");
    EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_Title, "Dentist");
    EXPECT_EQ(platform::readWholeFile(remindersFile())->count("Dentist"), 0);
    EXPECT_EQ(platform::readWholeFile(remindersFile())->count("Dent"), 1);
    DataFiles::autoSaveTimer()->fire();
    DataFiles::finishWrites();
    EXPECT_TRUE(platform::readWholeFile(remindersFile())->contains("Dentist"));
    EXPECT_EQ(editor->Text9->text(), "Dentist");
}

TEST_F(ExitSaveTest, TheShutdownRoutineKeepsTheReminderAsLastCommittedWhenTheEditIsRefused)
{
    const QByteArray committed = recordBytes(at(0));
    tickDate(1);
    tickDate(8);
    editor->Text1->setText("100"); // a bad "Weeks" number
    QTest::mouseClick(editor->Option2[0], Qt::LeftButton);
    form->Form_Unload();
    EXPECT_TRUE(ts.dialogs.calls().isEmpty()); // silent
    const auto saved = reload(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(recordBytes(*saved), committed);
    EXPECT_TRUE(reload(2));
}

// Every page of a reminder edited, committed by selecting another card, written by the real
// exit save and read back from the file by a fresh load: every field as edited.
TEST_F(ExitSaveTest, EveryPageEditedSurvivesTheExitSaveAndAFreshLoad)
{
    frmReminderEdit& w = *editor;
    // Date Setup: Mondays and Wednesdays every 2 weeks, from Tuesday 5 January 2027.
    w.CoolTab1_TabSelected(frmReminderEdit::TabDateSetup);
    tickDate(1);
    tickDate(3);
    tickDate(8);
    w.Text1->setText("2");
    tickDate(24);
    w.Text4[1]->setText("05/01/2027");
    // Hours Setup: the three kinds of condition beside the default one.
    w.CoolTab1_TabSelected(frmReminderEdit::TabHoursSetup);
    w.Text5->setText("07:45");
    w.Text7->setText("09:30");
    w.Text6->setText("0h45m");
    w.Text13->setText("17:00");
    QTest::mouseClick(w.p3Chk->box(0)->caption(), Qt::LeftButton); // "Every" starting "At" 09:30
    ASSERT_FALSE(w.p3Chk->box(1)->ticked());
    for (wbButton* add : w.wbButton1)
        QTest::mouseClick(add, Qt::LeftButton);
    ASSERT_TRUE(ts.dialogs.calls().isEmpty());
    // Message: title, a two-line text, the centred window with minimising, two action buttons.
    w.CoolTab1_TabSelected(frmReminderEdit::TabMessage);
    w.Text9->selectAll();
    QTest::keyClicks(w.Text9, "Team review");
    w.Text8->selectAll();
    QTest::keyClicks(w.Text8, "Bring the notes");
    QTest::keyClick(w.Text8, Qt::Key_Return);
    QTest::keyClicks(w.Text8, "and the plan");
    QTest::mouseClick(w.Option2[2], Qt::LeftButton);
    QTest::mouseClick(w.p6Chk->box(4)->caption(), Qt::LeftButton);
    QTest::mouseClick(w.wbButton3[1], Qt::LeftButton);
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::instance();
    ASSERT_NE(d, nullptr);
    QTest::mouseClick(d->p0Chk->box(0)->caption(), Qt::LeftButton);
    d->Text10[0]->setText("www.example.org/review");
    QTest::mouseClick(d->p0Chk->box(4)->caption(), Qt::LeftButton);
    QTest::mouseClick(d->wbButton1, Qt::LeftButton);
    const QString doc = env.root() + QStringLiteral("/-plan \"v2\" final.txt");
    ASSERT_TRUE(platform::writeFileSafely(doc, QByteArray("plan")));
    QTest::mouseClick(w.wbButton3[2], Qt::LeftButton);
    d = frmRE_FunctionEdit::instance();
    ASSERT_NE(d, nullptr);
    ts.fileDialogs.nextPick(doc);
    QTest::mouseClick(d->wbButton3, Qt::LeftButton);
    QTest::mouseClick(d->p0Chk->box(3)->caption(), Qt::LeftButton);
    QTest::mouseClick(d->wbButton1, Qt::LeftButton);
    QTest::mouseClick(w.p6Chk->box(1)->caption(), Qt::LeftButton);
    QTest::mouseClick(w.p6Chk->box(2)->caption(), Qt::LeftButton);
    w.Text10[1]->setText("Review page");
    w.Text10[2]->setText("Plan");
    // Sound: a file instead of the beep.
    w.CoolTab1_TabSelected(frmReminderEdit::TabSound);
    const QString bell = env.root() + QStringLiteral("/bell.wav");
    ASSERT_TRUE(platform::writeFileSafely(bell, QByteArray("RIFF")));
    ts.fileDialogs.nextPick(bell, 2);
    QTest::mouseClick(w.wbButton7, Qt::LeftButton);
    // Misc: a new category and an icon.
    w.CoolTab1_TabSelected(frmReminderEdit::TabMisc);
    w.Combo1->setEditText("team  meetings");
    w.IconSelIMG_Click(3);
    const QString icon = w.IconSelIMG[3]->property("Tag").toString().trimmed();
    ASSERT_FALSE(icon.isEmpty());

    w.SelectReminderRow(1); // the commit
    ASSERT_TRUE(ts.dialogs.calls().isEmpty());
    ASSERT_EQ(w.State.SelectedRow, 1);
    const ReminderClass& r = at(0);
    const qint32 start = TimeRoutines::DayNumberFromDate(5, 1, 2027);
    EXPECT_EQ(r.rs_DateType_Used, 1);
    EXPECT_EQ(r.rs_REveryDay, 0);
    EXPECT_EQ(r.rs_ReWeeks, 2);
    std::array<quint8, 8> days{};
    r.Get_Rs_Rdays(days);
    EXPECT_NE(days[0], 0);
    EXPECT_EQ(days[1], 0);
    EXPECT_NE(days[2], 0);
    EXPECT_EQ(r.rs_ActivationDay, start);
    EXPECT_EQ(r.rs_FirstRunDate, start);
    ASSERT_EQ(r.HourSetupList_Size, 3);
    EXPECT_EQ(hourOf(r, 0), (HourSetupEntry{-1, 1200, 0, 0}));
    EXPECT_EQ(hourOf(r, 1), (HourSetupEntry{-1, -1, 0, 0}));
    EXPECT_EQ(hourOf(r, 2), (HourSetupEntry{-1, 465, 0, 0}));
    EXPECT_EQ(hourOf(r, 3), (HourSetupEntry{-1, 570, 1020, 45}));
    EXPECT_EQ(r.rs_Title, "Team review");
    EXPECT_EQ(r.rs_Text, "Bring the notes\r\nand the plan");
    EXPECT_EQ(r.rs_Reminder_Type, 2);
    EXPECT_EQ(r.rs_Minimize_Apps, -1);
    EXPECT_EQ(r.functionSlot(1), (FunctionSlot{-1, 1, "http://www.example.org/review", 2, "Review page"}));
    EXPECT_EQ(r.functionSlot(2), (FunctionSlot{-1, 2, doc, 1, "Plan"}));
    EXPECT_EQ(r.rs_PlaySound, -1);
    EXPECT_EQ(r.rs_SoundPath, bell);
    EXPECT_EQ(r.rs_Category, "Team Meetings");
    EXPECT_EQ(r.rs_Icon, icon);
    EXPECT_EQ(r.rs_ID, 1);
    EXPECT_EQ(r.rs_ID2, 40);
    const QByteArray edited = recordBytes(r);

    form->Form_Unload();
    const auto saved = reload(1);
    ASSERT_TRUE(saved);
    EXPECT_EQ(recordBytes(*saved), edited);
}

} // namespace
