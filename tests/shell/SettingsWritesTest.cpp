// The settings files' writes as the toolbar meets them: the setup dialog's OK hands the new
// settings to their writer and returns, whatever the disk does, and the exit writes the last
// settings whatever became of the writes before it.
#include "AlertFixture.h"
#include "QtPrinters.h"
#include "StalledDisk.h"

#include "engine/TimeRoutines.h"
#include "platform/FileRegistryStore.h"
#include "platform/Paths.h"
#include "platform/SettingsFiles.h"
#include "platform/Timer.h"
#include "platform/XdgAutostart.h"
#include "shell/Settings.h"
#include "shell/frmProgramSetup.h"
#include "widgets/DrawnCheckBox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>

#include <cerrno>
#include <cstdio>
#include <mutex>

namespace {

using alerttest::AlertFixture;
using autosavetest::StalledDisk;

// A toolbar at 9:59:58 with a reminder due at ten, over the real settings files and autostart
// entry.
class SettingsWrites : public AlertFixture
{
protected:
    SettingsWrites()
    {
        Settings::resetSettings();
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
        ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
        ts.services().autostart = std::make_unique<platform::XdgAutostart>();
        place(0, 1, "At ten").AddNewHourSetup(-1, 10 * 60, 0, 0);
    }
    ~SettingsWrites() override
    {
        frmProgramSetup::Unload();
        Settings::resetSettings();
        TimeRoutines::DateFormat = QLatin1String(TimeRoutines::DefaultDateFormat);
    }

    // The setup dialog opened, a wait time of `seconds` and "Run at start up" chosen, and "Ok";
    // true once the call has returned with the dialog closed.
    static bool okWithWait(int seconds)
    {
        frmProgramSetup* dialog = frmProgramSetup::Show();
        dialog->Text2->setText(QString::number(seconds));
        dialog->p2Chk->box(frmProgramSetup::RunAtStartUp)->setTicked(true);
        dialog->wbButton3_Click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return frmProgramSetup::instance() == nullptr;
    }
    static QString hkcu() { return platform::configDir() + QStringLiteral("/hkcu.reg"); }
    static QByteArray hkcuText() { return platform::readWholeFile(hkcu()).value_or(QByteArray()); }
    // The wait time of `seconds` as the settings file holds it.
    static QByteArray waitLine(int seconds)
    {
        return "\"Global_Autohide_WaitTime\"=dword:" +
               QByteArray::number(seconds * 1000, 16).rightJustified(8, '0');
    }
    static void exitSave() { Settings::Save_Configuration(QRect(10, 20, 300, 24), QPoint(5, 6)); }
};

// While the settings' write waits for the disk, the dialog's "Ok" has returned, the once-a-second
// check runs at every tick without a retry and the reminder due at ten is delivered at its minute;
// what the dialog chose is in effect, the autostart entry included, and on disk once the disk
// comes back.
TEST_F(SettingsWrites, OkReturnsAndTheCheckGoesOnWhileTheWriteIsStalled)
{
    StalledDisk disk;
    ASSERT_TRUE(okWithWait(25));
    disk.waitUntilAWriteWaits();
    EXPECT_EQ(checkFiveTicksAroundTen(), 1);
    EXPECT_EQ(Settings::Global_Autohide_WaitTime, 25000);
    EXPECT_EQ(platform::XdgAutostart().command(), Settings::startupCommand()) << "what was asked";
    EXPECT_FALSE(QFileInfo::exists(hkcu())) << "still waiting for the disk";

    disk.release();
    platform::SettingsFiles::finishWrites();
    EXPECT_TRUE(hkcuText().contains(waitLine(25)));
    EXPECT_TRUE(QFileInfo::exists(platform::XdgAutostart().entryPath()));
    EXPECT_TRUE(ts.dialogs.prompts().isEmpty());
}

// A settings write that fails is said once, naming the file, with the system's reason; the
// choice stays in effect, a later "Ok" and the retries are quiet, and the write a minute later
// with room again puts the newest settings on disk.
TEST_F(SettingsWrites, AFailedWriteIsSaidOnceAndTriedAgainQuietly)
{
    platform::WriteHooks full;
    full.beforeSync = [](const QString&) { return ENOSPC; };
    platform::setWriteHooks(full);
    ASSERT_TRUE(okWithWait(25));
    platform::SettingsFiles::finishWrites();
    const QStringList said = ts.dialogs.prompts();
    ASSERT_EQ(said.size(), 2) << said.join(" | ").toStdString();
    // Neither file was there before: no earlier version is said to be kept.
    EXPECT_EQ(said[1], "Tolvane could not save your settings to " + hkcu() +
                           ":\r\nNo space left on device\r\nTolvane keeps trying to save it.");
    EXPECT_EQ(said[0], "Tolvane could not save your \"Run at start up\" choice to " +
                           platform::XdgAutostart().entryPath() +
                           ":\r\nNo space left on device\r\nTolvane keeps trying to save it.");
    EXPECT_EQ(Settings::Global_Autohide_WaitTime, 25000);

    ASSERT_TRUE(okWithWait(30));
    platform::SettingsFiles::finishWrites();
    platform::Timer* retry = platform::SettingsFiles::retryTimer();
    ASSERT_TRUE(retry->isEnabled());
    retry->fire();
    platform::SettingsFiles::finishWrites();
    EXPECT_EQ(ts.dialogs.prompts().size(), 2) << "the retries are quiet";

    platform::setWriteHooks({});
    retry->fire();
    platform::SettingsFiles::finishWrites();
    EXPECT_TRUE(hkcuText().contains(waitLine(30)));
    EXPECT_TRUE(QFileInfo::exists(platform::XdgAutostart().entryPath()));
    EXPECT_FALSE(retry->isEnabled()) << "nothing left to try again";
    EXPECT_EQ(ts.dialogs.prompts().size(), 2);
}

// The exit waits for a settings write under way and writes the last settings, with its own
// values: a choice waiting behind the stalled write is not lost.
TEST_F(SettingsWrites, TheExitWritesTheLastSettingsAfterAStalledWrite)
{
    StalledDisk disk;
    ASSERT_TRUE(okWithWait(25));
    disk.waitUntilAWriteWaits();
    ASSERT_TRUE(okWithWait(30));
    disk.release();
    exitSave();
    const QByteArray text = hkcuText();
    EXPECT_TRUE(text.contains(waitLine(30))) << text.toStdString();
    EXPECT_TRUE(text.contains("\"First Time\"=dword:00000000"));
    EXPECT_TRUE(text.contains("\"Global_Config_MainForm_Width\"=dword:00001194"));
    EXPECT_TRUE(ts.dialogs.prompts().isEmpty());
}

// After a settings write that failed, the exit writes the last settings when it can; when it
// cannot, it says so for each file not on disk, with the reason, and leaves alone the files on
// disk as they stand (no write, no message).
TEST_F(SettingsWrites, TheExitWritesTheLastSettingsAfterAFailedWrite)
{
    const struct
    {
        const char* name;
        int wait;
        int atExit; // the disk's failure at the exit
        QStringList replaced;
        QStringList said;
    } rows[] = {
        {"the disk back at the exit", 30, 0, {"hkcu.reg", "hklm.reg", "tolvane.desktop"}, {}},
        {"the disk still full at the exit",
         35,
         ENOSPC,
         {"hkcu.reg"},
         {"Error saving settings\r\n" + hkcu() +
          ":\r\nNo space left on device\r\nThe earlier version of the file is kept."}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new run on the files as the row before left them.
        platform::SettingsFiles::reset();
        ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
        platform::WriteHooks full;
        full.beforeSync = [](const QString&) { return ENOSPC; };
        platform::setWriteHooks(full);
        ASSERT_TRUE(okWithWait(row.wait));
        platform::SettingsFiles::finishWrites();
        ASSERT_FALSE(ts.dialogs.prompts().isEmpty()) << "the failure was said";
        ts.dialogs.clear();

        // The exit writes the files side by side: the names come from several threads.
        std::mutex mutex;
        QStringList replaced;
        platform::WriteHooks atExit;
        atExit.beforeSync = [&](const QString& target) {
            const std::lock_guard lock(mutex);
            replaced << QFileInfo(target).fileName();
            return row.atExit;
        };
        platform::setWriteHooks(atExit);
        exitSave();
        platform::setWriteHooks({});
        replaced.sort();
        EXPECT_EQ(replaced, row.replaced) << "each once";
        EXPECT_EQ(ts.dialogs.prompts(), row.said);
    }
    const QByteArray text = hkcuText();
    EXPECT_TRUE(text.contains(waitLine(30))) << "the first row's exit: " << text.toStdString();
    EXPECT_TRUE(text.contains("\"First Time\"=dword:00000000"));
}

// A settings hive replaced while the program runs by another program's valid version: the write
// of the next OK keeps that version beside it, says so once, and writes the program's settings.
TEST_F(SettingsWrites, AnotherProgramsVersionOfAHiveIsKeptBeforeOkWritesIt)
{
    ASSERT_TRUE(okWithWait(25));
    platform::SettingsFiles::finishWrites();
    const QByteArray theirs = hkcuText().replace(waitLine(25), waitLine(40));
    ASSERT_TRUE(theirs.contains(waitLine(40)));
    ASSERT_TRUE(platform::writeFileSafely(hkcu() + ".editor", theirs));
    ASSERT_EQ(
        ::rename(QFile::encodeName(hkcu() + ".editor").constData(), QFile::encodeName(hkcu()).constData()),
        0);
    ts.dialogs.clear();

    ASSERT_TRUE(okWithWait(30));
    platform::SettingsFiles::finishWrites();
    EXPECT_TRUE(hkcuText().contains(waitLine(30)));
    EXPECT_EQ(platform::readWholeFile(hkcu() + ".changed"), theirs);
    EXPECT_EQ(ts.dialogs.prompts(),
              QStringList{"Another program changed " + hkcu() +
                          " while Tolvane was running.\r\nThat version of the file was "
                          "kept as " +
                          hkcu() + ".changed, and Tolvane saved your settings in its place."});
}

// A settings hive removed while the program runs is written back at the exit with the settings it
// held; the autostart entry, which the desktop's own settings may remove to stop the start, is
// left as the desktop left it.
TEST_F(SettingsWrites, TheExitWritesBackARemovedHiveAndLeavesARemovedAutostartEntryAlone)
{
    const QString entry = platform::XdgAutostart().entryPath();
    ASSERT_TRUE(okWithWait(25));
    exitSave();
    const QByteArray written = hkcuText();
    ASSERT_TRUE(written.contains(waitLine(25)));
    ASSERT_TRUE(QFileInfo::exists(entry));

    // The next run reads both, and both go while it runs.
    platform::SettingsFiles::reset();
    ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
    ASSERT_EQ(platform::XdgAutostart().command(), Settings::startupCommand());
    ASSERT_TRUE(QFile::remove(hkcu()));
    ASSERT_TRUE(QFile::remove(entry));
    exitSave();
    EXPECT_EQ(hkcuText(), written) << "the same settings, written back";
    EXPECT_FALSE(QFileInfo::exists(entry)) << "the desktop's removal stands";
    EXPECT_TRUE(ts.dialogs.prompts().isEmpty());
}

} // namespace
