/*
 * Drives the dialog that edits one function slot of a reminder, mostly through real clicks and
 * keystrokes, and checks what ends up in the global reminder table. A test opens the dialog with a
 * table slot and a function slot, changes the drawn boxes or the text boxes, then presses a button
 * or closes it. Results are read back from the table, from the slotWritten signal and from the
 * calls recorded by the test services. The dialog is a single shared instance, so the fixture
 * deletes one that is left over before it resets the table.
 */
#include "editing/gui/frmRE_FunctionEdit.h"
#include "QtPrinters.h"
#include "TestServices.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "gui/CaptionSweep.h"
#include "gui/WindowMouse.h"
#include "shell/MessageWinRoutines.h"
#include "shell/frmImportantRWin.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/FileOpenDialog.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using RemindersModule::ReminderTable;

class FunctionEditWindowTest : public ::testing::Test
{
protected:
    // The time, table and file dialog state is global, so it is reset before the table is filled.
    // The three reminders share rs_ID2 and differ in rs_ID (1 to 3), which tells them apart after
    // a deletion has moved them. In each, function slot 1 is a page with window mode 1 and Enabled
    // -1, and function slot 2 a file with window mode 2 and Enabled 0.
    FunctionEditWindowTest()
    {
        TimeRoutines::resetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable(5);
        FileOpenDialog::resetFileOpenDialog();
        owner.resize(700, 600);
        owner.show();
        for (int slot = 0; slot < 3; ++slot) {
            auto r = std::make_shared<ReminderClass>();
            r->SetDefaultValues();
            r->rs_ID = slot + 1;
            r->rs_ID2 = 77;
            r->SetFuncion(1, -1, 1, "https://one.example.com/", "One", 1);
            r->SetFuncion(2, 0, 2, "/home/u/two.txt", "Two", 2);
            ReminderTable[size_t(slot)] = {-1, 0, r};
        }
    }
    ~FunctionEditWindowTest() override
    {
        // This body runs before the member owner is destroyed. A dialog left open would otherwise
        // live on as owner's child while the table it edits is being reset.
        if (frmRE_FunctionEdit* d = frmRE_FunctionEdit::instance())
            delete d;
        RemindersModule::resetReminderTable();
        FileOpenDialog::resetFileOpenDialog();
        TimeRoutines::resetTimeRoutines();
    }

    // The pointer is dereferenced without a check, so the slot must hold a reminder; after a
    // deletion fewer slots qualify.
    ReminderClass& at(int slot) { return *RemindersModule::reminderForChange(slot); }
    std::array<bool, 5> ticks(frmRE_FunctionEdit* d)
    {
        // Read the result as two groups: the first boxes give the function type, the last two the
        // window size. Function slot 1 with type 1 and window mode 1 gives {true, false, false,
        // true, false}.
        std::array<bool, 5> t{};
        for (int i = 0; i < 5; ++i)
            t[size_t(i)] = d->p0Chk->box(i)->ticked();
        return t;
    }
    // A left click on the drawn box i's frame, as the user gives it.
    void clickBox(frmRE_FunctionEdit* d, int i)
    {
        testsupport::WindowMouse mouse(d);
        const DrawnCheckBox* b = d->p0Chk->box(i);
        mouse.click(QPoint(b->left() + 5, b->top() + 5));
    }
    void typeInto(QLineEdit* e, const QString& text)
    {
        e->selectAll();
        // Emptying the box by key first means the old text goes even when the new text is empty.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, text);
    }
    // Deletes posted with deleteLater wait for an event loop, which a test body does not run; this
    // carries them out at once.
    void processDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    testsupport::TestServices ts;
    // Declared after ts and therefore destroyed before it, so child windows go while the test
    // services still exist.
    QWidget owner;
};

TEST_F(FunctionEditWindowTest, ShowsTheSlotCentredOnItsOwnerAndIsReusedForAnotherSlot)
{
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::Open(&owner, 1, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->size(), QSize(341, 169));
    EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(d->parentWidget(), &owner);
    EXPECT_EQ(d->pos(), platform::centredTopLeft(owner.frameGeometry(), d->size()));
    EXPECT_EQ(ticks(d), (std::array<bool, 5>{true, false, false, true, false}));
    EXPECT_EQ(d->Text10[0]->text(), "https://one.example.com/");

    frmRE_FunctionEdit* again = frmRE_FunctionEdit::Open(&owner, 1, 2);
    EXPECT_EQ(again, d);
    EXPECT_EQ(ticks(d), (std::array<bool, 5>{false, true, false, false, true}));
    EXPECT_EQ(d->Text10[0]->text(), "https://one.example.com/"); // the other box keeps its text
    EXPECT_EQ(d->Text10[1]->text(), "/home/u/two.txt");
}

TEST_F(FunctionEditWindowTest, EveryCaptionFitsAndNothingOverlaps)
{
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::Open(&owner, 1, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_GT(testsupport::sweepCaptions(d), 0);
}

TEST_F(FunctionEditWindowTest, OkWritesTypeTargetAndSizeAndReportsTheSlot)
{
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::Open(&owner, 1, 1);
    QSignalSpy written(d, &frmRE_FunctionEdit::slotWritten);
    clickBox(d, FunctionEdit::OpenFile); // clears "Open page:"
    // The size boxes exclude each other just as the type boxes do: ticking this one clears box 3,
    // which window mode 1 had ticked.
    clickBox(d, FunctionEdit::Maximized);
    EXPECT_EQ(ticks(d), (std::array<bool, 5>{false, true, false, false, true}));
    // The blanks around the path are there to be trimmed; the stored path below has none.
    typeInto(d->Text10[1], "  /srv/data/report.pdf ");
    QTest::mouseClick(d->wbButton1, Qt::LeftButton);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0][0].toInt(), 1);
    EXPECT_EQ(written[0][1].toInt(), 1);
    const FunctionSlot s = at(1).functionSlot(1);
    EXPECT_EQ(s.Function_Type, 2);
    EXPECT_EQ(s.Function_Path, "/srv/data/report.pdf");
    EXPECT_EQ(s.Window_Mode, 2);
    EXPECT_EQ(s.Enabled, -1);
    EXPECT_EQ(s.Title, "One");
    EXPECT_EQ(frmRE_FunctionEdit::instance(), nullptr); // closed
}

TEST_F(FunctionEditWindowTest, CancelEscAndACaptionClickOnATickedBoxWriteNothing)
{
    const FunctionSlot before = at(1).functionSlot(1);
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::Open(&owner, 1, 1);
    QSignalSpy written(d, &frmRE_FunctionEdit::slotWritten);
    // The caption of the ticked "Open page:" clears it; the caption of "Open file:" ticks it.
    QTest::mouseClick(d->p0Chk->box(0)->caption(), Qt::LeftButton);
    EXPECT_FALSE(d->p0Chk->box(0)->ticked());
    QTest::mouseClick(d->p0Chk->box(1)->caption(), Qt::LeftButton);
    EXPECT_TRUE(d->p0Chk->box(1)->ticked());
    QTest::keyClick(d->Text10[0], Qt::Key_Escape);
    EXPECT_EQ(frmRE_FunctionEdit::instance(), nullptr);
    // Esc has already cleared instance(), but the old dialog may still await its deletion.
    // Finishing that here keeps it apart from the one opened next.
    processDeferredDeletes();

    d = frmRE_FunctionEdit::Open(&owner, 1, 1);
    clickBox(d, FunctionEdit::OpenFile);
    QTest::mouseClick(d->wbButton2, Qt::LeftButton);
    EXPECT_EQ(frmRE_FunctionEdit::instance(), nullptr);
    EXPECT_EQ(written.size(), 0);
    EXPECT_EQ(at(1).functionSlot(1), before);
}

TEST_F(FunctionEditWindowTest, OkFindsTheReminderAgainAfterAnEarlierOneWasDeleted)
{
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::Open(&owner, 2, 0);
    QSignalSpy written(d, &frmRE_FunctionEdit::slotWritten);
    ASSERT_TRUE(d->p0Chk->box(FunctionEdit::OpenPage)->ticked()); // slot 0 opens a page
    typeInto(d->Text10[0], "www.example.org");
    RemindersModule::DeleteReminderSlot(0); // the edited reminder moves from slot 2 to 1
    // Taken after the deletion, so this is the reminder that moved from slot 1 to slot 0. Its
    // function slot must survive the write unchanged.
    const FunctionSlot otherBefore = at(0).functionSlot(0);
    QTest::mouseClick(d->wbButton1, Qt::LeftButton);
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0][0].toInt(), 1);
    EXPECT_EQ(at(1).rs_ID, 3);
    EXPECT_EQ(at(1).functionSlot(0).Function_Path, "http://www.example.org");
    EXPECT_EQ(at(0).functionSlot(0), otherBefore);
}

TEST_F(FunctionEditWindowTest, OkForADeletedReminderWritesNothingAndCloses)
{
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::Open(&owner, 2, 0);
    QSignalSpy written(d, &frmRE_FunctionEdit::slotWritten);
    clickBox(d, FunctionEdit::OpenFile);
    std::vector<FunctionSlot> others;
    RemindersModule::DeleteReminderSlot(2);
    // The two remaining reminders are recorded after the deletion and before OK, so a write that
    // landed on a neighbour would show up as a difference.
    for (int slot = 0; slot < 2; ++slot)
        others.push_back(at(slot).functionSlot(0));
    QTest::mouseClick(d->wbButton1, Qt::LeftButton);
    EXPECT_EQ(written.size(), 0);
    EXPECT_EQ(frmRE_FunctionEdit::instance(), nullptr);
    for (int slot = 0; slot < 2; ++slot)
        EXPECT_EQ(at(slot).functionSlot(0), others[size_t(slot)]);
}

TEST_F(FunctionEditWindowTest, UnloadClosesTheDialogWithoutWriting)
{
    const FunctionSlot before = at(1).functionSlot(1);
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::Open(&owner, 1, 1);
    clickBox(d, FunctionEdit::OpenFile);
    frmRE_FunctionEdit::Unload();
    EXPECT_EQ(frmRE_FunctionEdit::instance(), nullptr);
    EXPECT_EQ(at(1).functionSlot(1), before);
}

TEST_F(FunctionEditWindowTest, BrowseTakesAnExistingFileAndTicksOpenFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("letter 1.odt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    frmRE_FunctionEdit* d = frmRE_FunctionEdit::Open(&owner, 1, 1);
    // The answer has to be queued before the click, because the click handler asks for the file
    // right away.
    ts.fileDialogs.nextPick(file);
    QTest::mouseClick(d->wbButton3, Qt::LeftButton);
    ASSERT_EQ(ts.fileDialogs.requests.size(), 1);
    EXPECT_EQ(ts.fileDialogs.requests[0].title, "Open File");
    ASSERT_EQ(ts.fileDialogs.requests[0].filters.size(), 1);
    EXPECT_EQ(ts.fileDialogs.requests[0].filters[0].pattern, "*.*");
    EXPECT_EQ(ts.fileDialogs.requests[0].owner, d);
    EXPECT_EQ(d->Text10[1]->text(), file);
    EXPECT_EQ(ticks(d), (std::array<bool, 5>{false, true, false, true, false}));

    // This file was never created. The pick is refused with a message, and the path accepted
    // before stays in the box.
    ts.fileDialogs.nextPick(dir.filePath("gone.odt"));
    QTest::mouseClick(d->wbButton3, Qt::LeftButton);
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Can't open file: " + dir.filePath("gone.odt"));
    EXPECT_EQ(d->Text10[1]->text(), file);

    ts.fileDialogs.nextCancel();
    QTest::mouseClick(d->wbButton3, Qt::LeftButton);
    EXPECT_EQ(d->Text10[1]->text(), file);
    EXPECT_EQ(ts.dialogs.calls().size(), 1);
}

// A file whose path holds spaces, quotes and a leading "-" is stored exactly as typed and later
// opened by the delivered reminder's button as exactly that file, never as an option or through
// a shell.
TEST_F(FunctionEditWindowTest, AnAwkwardPathIsStoredAndOpenedAsExactlyThatPath)
{
    QTemporaryDir dir;
    const QString name = QStringLiteral("-rf \"my notes\" 'v2' $(x).txt");
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The current directory belongs to the whole process, so it is noted here and put back by the
    // last line. The change lets the bare file name, typed without its directory, resolve to the
    // file just made.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));

    frmRE_FunctionEdit* d = frmRE_FunctionEdit::Open(&owner, 0, 3);
    clickBox(d, FunctionEdit::OpenFile);
    typeInto(d->Text10[1], name);
    QTest::mouseClick(d->wbButton1, Qt::LeftButton);
    EXPECT_EQ(at(0).functionSlot(3).Function_Path, name);
    EXPECT_EQ(at(0).functionSlot(3).Function_Type, 2);

    // Writes the same path again, now with Enabled -1 and a title, so that the delivered reminder
    // offers a button for it.
    at(0).SetFuncion(3, -1, 2, name, "Notes", 0);
    at(0).rs_Reminder_Type = 2;
    at(0).rs_PlaySound = 0;
    MessageWinRoutines::ShowReminder(0);
    frmImportantRWin* w = MessageWinRoutines::centeredWindow();
    ASSERT_NE(w, nullptr);
    wbButton* notes = nullptr;
    for (wbButton* b : w->wbButton1) {
        // The tooltip holds the path, which singles out the button of this function among the
        // visible ones.
        if (b->isVisible() && b->ToolTipTextLabel() == name)
            notes = b;
    }
    ASSERT_NE(notes, nullptr);
    QTest::mouseClick(notes, Qt::LeftButton);
    ASSERT_EQ(ts.shell.calls.size(), 1);
    EXPECT_FALSE(ts.shell.calls[0].program);
    // The target is a URL, so the awkward characters are compared only after toLocalFile() has
    // turned it back into a path.
    const QUrl opened(ts.shell.calls[0].target);
    EXPECT_TRUE(opened.isLocalFile());
    EXPECT_EQ(opened.toLocalFile(), QDir(dir.path()).absoluteFilePath(name));
    MessageWinRoutines::resetMessageWindows();
    QDir::setCurrent(previous);
}

} // namespace
