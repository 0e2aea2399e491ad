/*
 * Checks the editor's sound page: which boxes and paths it shows, what the commit stores, and how
 * the test and browse buttons behave. Box 0 chooses whether a sound plays, and box 1 chooses the
 * beep in place of a file, which disables the path box. These choices stay in the widgets until
 * SaveReminder_FromForm, where the beep is stored as an empty path. Sounds, message boxes and file
 * dialogs go to recording doubles in ts and host, so answers are queued before a click and the
 * logs read after it.
 */
#include "QtPrinters.h"
#include "editing/SoundPage.h"
#include "editing/gui/PagesFixture.h"
#include "gui/WindowMouse.h"
#include "platform/SafeFile.h"
#include "widgets/DrawnCheckBox.h"
#include "widgets/wbButton.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

using editingtest::PagesFixture;

class SoundPageWindowTest : public PagesFixture
{
protected:
    // Makes a small file in the test's own directory; its four bytes make it exist but are no
    // complete sound. The check is an EXPECT because a gtest ASSERT cannot be used in a function
    // that returns a value, so the path comes back even when the write failed.
    QString makeFile(const QString& name)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(platform::writeFileSafely(path, QByteArray("RIFF")));
        return path;
    }
    void clickFrame(DrawnCheckBox* b)
    {
        testsupport::WindowMouse mouse(editor->Picture7);
        mouse.click(QPoint(b->left() + 6, b->top() + 6));
    }
    // Deletes its directory and the files in it when the fixture is destroyed, so tests share no
    // files.
    QTemporaryDir dir;
};

TEST_F(SoundPageWindowTest, AnEmptySoundPathOpensWithTheBeepTickedAndTheDefaultPathDisabled)
{
    frmReminderEdit& w = open(0, frmReminderEdit::TabSound);
    EXPECT_TRUE(w.Picture7->isVisible());
    EXPECT_TRUE(w.p7Chk->box(0)->ticked()); // a new reminder plays a sound
    EXPECT_TRUE(w.p7Chk->box(1)->ticked());
    EXPECT_FALSE(w.Text11->isEnabled());
    // The box shows the default path although the reminder's own path is empty; the ticked beep
    // tells the two cases apart.
    EXPECT_EQ(w.Text11->text(), SoundPage::defaultSoundPath());
}

TEST_F(SoundPageWindowTest, TheBeepBoxGreysThePathBoxAndTheCommitStoresTheChoice)
{
    const QString file = makeFile("bell.wav");
    at(0).rs_SoundPath = file;
    at(0).rs_PlaySound = 0;
    frmReminderEdit& w = open(0, frmReminderEdit::TabSound);
    EXPECT_EQ(w.Text11->text(), file);
    EXPECT_TRUE(w.Text11->isEnabled());
    EXPECT_FALSE(w.p7Chk->box(1)->ticked());
    // Frame, caption and tick mark each toggle the box. The four clicks from here go on, off, on,
    // off, so the path box ends enabled with its path intact.
    clickFrame(w.p7Chk->box(1));
    EXPECT_FALSE(w.Text11->isEnabled());
    QTest::mouseClick(w.p7Chk->box(1)->caption(), Qt::LeftButton);
    EXPECT_TRUE(w.Text11->isEnabled());
    EXPECT_EQ(w.Text11->text(), file);
    QTest::mouseClick(w.p7Chk->box(1)->caption(), Qt::LeftButton);
    EXPECT_FALSE(w.Text11->isEnabled());
    QTest::mouseClick(w.p7Chk->box(1)->tick(), Qt::LeftButton);
    EXPECT_TRUE(w.Text11->isEnabled());
    clickFrame(w.p7Chk->box(0));
    EXPECT_EQ(at(0).rs_PlaySound, 0); // written by the commit only
    w.Text11->setText(" " + file);
    ASSERT_EQ(w.SaveReminder_FromForm(false), 0);
    EXPECT_EQ(at(0).rs_PlaySound, -1);
    EXPECT_EQ(at(0).rs_SoundPath, " " + file); // as typed
    // With the beep ticked again, the commit stores an empty path even though the box still held a
    // file.
    clickFrame(w.p7Chk->box(1));
    ASSERT_EQ(w.SaveReminder_FromForm(false), 0);
    EXPECT_EQ(at(0).rs_SoundPath, "");
}

TEST_F(SoundPageWindowTest, PlayBeepsOrPlaysTheFileAndAMissingFileSaysSo)
{
    frmReminderEdit& w = open(0, frmReminderEdit::TabSound);
    QTest::mouseClick(w.wbButton4, Qt::LeftButton);
    EXPECT_EQ(ts.sound.log, QStringList{"BEEP"});

    const QString file = makeFile("chime.wav");
    // The reminder opened with the beep ticked, so one click on the tick turns it off and the path
    // box decides what plays.
    QTest::mouseClick(w.p7Chk->box(1)->tick(), Qt::LeftButton);
    w.Text11->setText(file + "  ");
    QTest::mouseClick(w.wbButton4, Qt::LeftButton);
    EXPECT_EQ(host.played, QStringList{file}); // trimmed
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());

    host.playResult = false;
    w.Text11->setText(dir.filePath("missing.mp3"));
    QTest::mouseClick(w.wbButton4, Qt::LeftButton);
    // The size is asserted first because calls()[0] needs an element to exist.
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Invalid sound file");
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbExclamation);
    EXPECT_TRUE(w.isVisible()); // nothing blocks the window
}

TEST_F(SoundPageWindowTest, TheTestSoundIsReleasedWhenTheEditorCloses)
{
    const QString file = makeFile("chime.wav");
    at(0).rs_SoundPath = file;
    frmReminderEdit& w = open(0, frmReminderEdit::TabSound);
    QTest::mouseClick(w.wbButton4, Qt::LeftButton);
    ASSERT_EQ(host.played, QStringList{file});
    // Starting the sound stops nothing, so the single stop counted after close() comes from
    // closing.
    EXPECT_EQ(host.stops, 0);
    w.close();
    EXPECT_EQ(host.stops, 1);
}

TEST_F(SoundPageWindowTest, BrowseTakesAnExistingFileWithTheTypesExtension)
{
    const QString file = makeFile("bell.mp3");
    frmReminderEdit& w = open(0, frmReminderEdit::TabSound);
    ASSERT_TRUE(w.p7Chk->box(1)->ticked());
    // The second argument is the chosen filter, counted from 1: filter 1 is filters[0], MP3, so
    // the picked "bell" becomes the existing "bell.mp3".
    ts.fileDialogs.nextPick(dir.filePath("bell"), 1);
    QTest::mouseClick(w.wbButton7, Qt::LeftButton);
    ASSERT_EQ(ts.fileDialogs.requests.size(), 1);
    // This reference points into the request list, so it is read before the next click on Browse
    // adds another request.
    const platform::FileOpenRequest& req = ts.fileDialogs.requests[0];
    EXPECT_EQ(req.title, "Open File");
    ASSERT_EQ(req.filters.size(), 3);
    EXPECT_EQ(req.filters[0].description, "MP3 File (*.mp3)");
    EXPECT_EQ(req.filters[1].pattern, "*.wav");
    EXPECT_EQ(req.filters[2].description, "All Files (*.*)");
    EXPECT_EQ(req.owner, &w);
    EXPECT_EQ(w.Text11->text(), file);
    EXPECT_FALSE(w.p7Chk->box(1)->ticked());
    EXPECT_TRUE(w.Text11->isEnabled());

    // Filter 3, All Files, adds no extension. No file is called just "bell", so an error appears
    // and the path box keeps its earlier file.
    ts.fileDialogs.nextPick(dir.filePath("bell"), 3);
    QTest::mouseClick(w.wbButton7, Qt::LeftButton);
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Can't open file: " + dir.filePath("bell"));
    EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbCritical);
    EXPECT_EQ(w.Text11->text(), file);

    ts.fileDialogs.nextCancel();
    QTest::mouseClick(w.wbButton7, Qt::LeftButton);
    EXPECT_EQ(w.Text11->text(), file);
    // The count is still 1 from the failed pick, so cancelling showed no message.
    EXPECT_EQ(ts.dialogs.calls().size(), 1);
}

} // namespace
