// The reminder editor's Copy as the toolbar meets it: the copy buffer's write runs off the
// toolbar's thread, so a disk that stalls or fills holds up neither the deliveries nor Paste, nor
// the exit, which leaves the buffer file alone (no later start reads it).
#include "AlertFixture.h"
#include "Gate.h"
#include "StalledDisk.h"

#include "editing/ReminderCopyBuffer.h"
#include "editing/gui/EditorControls.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/ReminderRecord.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Timer.h"
#include "platform/WriteFailures.h"
#include "widgets/wbButton.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using alerttest::AlertFixture;
using autosavetest::StalledDisk;
using testsupport::Gate;

// A toolbar at 9:59:58 with a reminder due at ten and two others, and the reminder editor opened
// by its toolbar button.
class CopyBufferWrites : public AlertFixture
{
protected:
    CopyBufferWrites()
    {
        ReminderCopyBuffer::resetCopyBuffer();
        place(0, 1, "At ten").AddNewHourSetup(-1, 10 * 60, 0, 0);
        place(1, 2, "To copy").rs_Title = QStringLiteral("To copy");
        place(2, 3, "Copied later").rs_Title = QStringLiteral("Copied later");
        emit form->wbButton5->Click();
        editor = frmReminderEdit::instance();
    }
    ~CopyBufferWrites() override
    {
        frmReminderEdit::Unload();
        platform::setWriteHooks({});
        ReminderCopyBuffer::resetCopyBuffer();
    }

    // The card of table slot `row` chosen and "Copy" clicked; returns once the click has.
    void copyRow(int row)
    {
        QTest::mouseClick(editor->card(row).Label1, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        editor->wbButton8_Click();
    }
    // "Paste"; the title of the reminder it added, "" when it added none.
    QString paste()
    {
        const size_t before = usedSlots();
        editor->wbButton9_Click();
        if (usedSlots() != before + 1)
            return QString();
        return RemindersModule::ReminderTable.at(before).Reminder->rs_Title;
    }
    static size_t usedSlots()
    {
        size_t n = 0;
        while (n < RemindersModule::ReminderTable.size() && RemindersModule::ReminderTable[n].InUse != 0)
            ++n;
        return n;
    }
    static QByteArray recordOf(int slot)
    {
        return ReminderRecord::recordBytes(*RemindersModule::ReminderTable.at(size_t(slot)).Reminder);
    }
    static std::optional<QByteArray> bufferFile()
    {
        return platform::readWholeFile(ReminderCopyBuffer::bufferPath());
    }
    // The names in the data folder other than the buffer itself: a temporary left behind.
    static QStringList leftBeside()
    {
        QStringList names = QDir(platform::dataDir()).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(QLatin1String(ReminderCopyBuffer::kFileName));
        return names;
    }
    // The first copy's write: no earlier buffer is there to keep.
    static QString failureMessage(const QString& reason)
    {
        return "Tolvane could not save the copied reminder to " + ReminderCopyBuffer::bufferPath() + ":\r\n" +
               reason + "\r\nTolvane keeps trying to save it.";
    }

    frmReminderEdit* editor = nullptr;
};

// While the buffer's write waits for the disk, the Copy click has returned, the once-a-second
// check runs at every tick and the reminder due at ten is delivered at its minute, and Paste
// gives the copied reminder; the file holds the copy once the disk comes back.
TEST_F(CopyBufferWrites, ADeliveryAndPasteDoNotWaitForACopyStalledOnTheDisk)
{
    ASSERT_NE(editor, nullptr);
    StalledDisk disk;
    copyRow(1);
    disk.waitUntilAWriteWaits();
    EXPECT_EQ(checkFiveTicksAroundTen(), 1);
    ASSERT_EQ(linesInUse(), 1);
    EXPECT_EQ(entry(0).rs_ID, 1) << "the reminder due at ten";
    EXPECT_EQ(paste(), "To copy");
    EXPECT_FALSE(QFileInfo::exists(ReminderCopyBuffer::bufferPath())) << "still waiting for the disk";

    disk.release();
    ReminderCopyBuffer::finishWrites();
    EXPECT_EQ(bufferFile(), recordOf(1));
    EXPECT_TRUE(ts.dialogs.prompts().isEmpty());
}

// A full disk: the failure is said once, with the system's reason; a later Copy is quiet and is
// what Paste gives, and the retry a minute later with room again writes it.
TEST_F(CopyBufferWrites, AFailedWriteIsSaidOnceWithItsReason)
{
    platform::WriteHooks full;
    full.beforeSync = [](const QString&) { return ENOSPC; };
    platform::setWriteHooks(full);
    copyRow(1);
    ReminderCopyBuffer::finishWrites();
    EXPECT_EQ(ts.dialogs.prompts(), QStringList{failureMessage("No space left on device")});
    EXPECT_EQ(paste(), "To copy");

    copyRow(2);
    ReminderCopyBuffer::finishWrites();
    EXPECT_EQ(ts.dialogs.prompts().size(), 1) << "said once";
    EXPECT_EQ(paste(), "Copied later");

    platform::setWriteHooks({});
    platform::Timer* retry = ReminderCopyBuffer::retryTimer();
    ASSERT_TRUE(retry && retry->isEnabled());
    retry->fire();
    ReminderCopyBuffer::finishWrites();
    EXPECT_EQ(bufferFile(), recordOf(2));
    EXPECT_FALSE(retry->isEnabled());
    EXPECT_EQ(ts.dialogs.prompts().size(), 1);
}

// A failure of a copy's write that a newer copy replaced while it waited for the disk says
// nothing: the newer copy is on disk, and nothing is tried again.
TEST_F(CopyBufferWrites, AFailureOfAReplacedCopySaysNothing)
{
    std::mutex mutex;
    std::condition_variable changed;
    int writes = 0;
    bool fail = true;
    platform::WriteHooks firstFails;
    firstFails.beforeSync = [&](const QString&) {
        std::unique_lock lock(mutex);
        if (++writes > 1)
            return 0;
        changed.notify_all();
        changed.wait(lock, [&] { return !fail; });
        return ENOSPC;
    };
    platform::setWriteHooks(firstFails);
    copyRow(1);
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return writes == 1; });
    }
    copyRow(2);
    {
        const std::lock_guard lock(mutex);
        fail = false;
        changed.notify_all();
    }
    ReminderCopyBuffer::finishWrites();
    EXPECT_EQ(bufferFile(), recordOf(2));
    EXPECT_TRUE(ts.dialogs.prompts().isEmpty());
    EXPECT_FALSE(ReminderCopyBuffer::retryTimer()->isEnabled());
}

// No later start reads the buffer: the exit neither waits for its write under way nor writes a
// copy whose write has not begun or failed, and says nothing more of it; a copy after the exit is
// kept in memory only. Paste gives the newest copy all the while.
TEST_F(CopyBufferWrites, TheExitNeitherWaitsForNorWritesTheBuffer)
{
    {
        SCOPED_TRACE("a copy behind a stalled one");
        StalledDisk disk;
        copyRow(1);
        disk.waitUntilAWriteWaits();
        copyRow(2);
        // Lets the disk go once the exit has returned, or after a while when it waits for the disk.
        Gate returned;
        bool returnedWhileWaiting = false;
        std::thread letGo([&] {
            returnedWhileWaiting = returned.waitEntered();
            disk.release();
        });
        ReminderCopyBuffer::finish();
        returned.release();
        returned.pass();
        letGo.join();
        EXPECT_TRUE(returnedWhileWaiting) << "the exit waited for the buffer's write";
        ReminderCopyBuffer::finishWrites();
        EXPECT_EQ(bufferFile(), recordOf(1)) << "the write under way ended by itself, the later one dropped";
        EXPECT_EQ(leftBeside(), QStringList());
        EXPECT_EQ(paste(), "Copied later");
        EXPECT_TRUE(ts.dialogs.prompts().isEmpty());
    }
    ReminderCopyBuffer::resetCopyBuffer();
    ts.dialogs.clear();
    QFile::remove(ReminderCopyBuffer::bufferPath());
    platform::WriteHooks full;
    full.beforeSync = [](const QString&) { return ENOSPC; };
    platform::setWriteHooks(full);
    copyRow(2);
    ReminderCopyBuffer::finishWrites();
    ASSERT_EQ(ts.dialogs.prompts().size(), 1) << "the failure was said";
    platform::setWriteHooks({});
    ReminderCopyBuffer::finish();
    copyRow(1);
    ReminderCopyBuffer::finishWrites();
    EXPECT_FALSE(bufferFile().has_value()) << "neither the failed copy nor the one after the exit written";
    EXPECT_EQ(leftBeside(), QStringList());
    EXPECT_EQ(paste(), "To copy");
    EXPECT_EQ(ts.dialogs.prompts().size(), 1) << "nothing more said";
}

} // namespace
