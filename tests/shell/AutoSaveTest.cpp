#include "AlertFixture.h"
#include "AutoSaveSteps.h"
#include "QtPrinters.h"
#include "StalledDisk.h"

#include "engine/ReminderFile.h"
#include "links/LinksEditorModel.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "notes/NotesModule.h"
#include "platform/BackgroundWriter.h"
#include "platform/Paths.h"
#include "platform/Timer.h"
#include "shell/DataFiles.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using alerttest::AlertFixture;
using autosavetest::StalledDisk;

void noDelivery(qint32) {}

// The writes after a change, on a toolbar whose clock stands at 9:59:58 with three reminders in
// the table: one due at 10:00, two not due today.
class AutoSave : public AlertFixture
{
protected:
    AutoSave()
    {
        QDir().mkpath(folder);
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        RemindersModule::resetCategoryTable();
        MessageWinRoutines::resetRemindAgain();
        place(0, 1, "At ten").AddNewHourSetup(-1, 10 * 60, 0, 0);
        place(1, 2, "At noon").AddNewHourSetup(-1, 12 * 60, 0, 0);
        place(2, 3, "At one").AddNewHourSetup(-1, 13 * 60, 0, 0);
        DataFiles::startAutoSave(folder);
    }
    ~AutoSave() override
    {
        DataFiles::stopAutoSave();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        RemindersModule::resetCategoryTable();
        MessageWinRoutines::resetRemindAgain();
    }

    QString user(const char* name) const { return platform::joinPath(folder, QString::fromLatin1(name)); }
    std::optional<QByteArray> read(const char* name) const { return platform::readWholeFile(user(name)); }
    bool armed() const { return DataFiles::autoSaveTimer() && DataFiles::autoSaveTimer()->isEnabled(); }
    // What the timer does two seconds after the first change of a burst, and the writes it hands
    // to their thread, done.
    void fire() { autosavetest::fireAndFinish(DataFiles::autoSaveTimer()); }
    // The timer that tries a failed write again a minute later.
    void fireRetry()
    {
        ASSERT_TRUE(DataFiles::autoSaveRetryTimer()->isEnabled());
        autosavetest::fireAndFinish(DataFiles::autoSaveRetryTimer());
    }
    // A folder where a data file should be: no write can replace it.
    void block(const char* name) const
    {
        QFile::remove(user(name));
        ASSERT_TRUE(QDir().mkpath(user(name)));
    }
    void unblock(const char* name) const { ASSERT_TRUE(QDir(user(name)).removeRecursively()); }
    static void saveLinks(const QString& title)
    {
        LinksEditorModel editor;
        editor.Open();
        Module1::Global_LinkArray()[0] = {"0https://www.example.com/", title, "", 0, 0};
        editor.SaveList();
    }
    static void storeNote(const QString& title)
    {
        NoteRecord& n = NotesModule::archive().Notes[0];
        n.InUse = -1;
        n.NoteTitle = title;
    }

    const QString folder = env.root() + "/User-1";
};

// Each file is written two seconds after a change of its table, once for a burst; nothing
// changed, nothing written and no timer running.
TEST_F(AutoSave, EachFileIsWrittenAfterAChangeToWhatItHolds)
{
    const struct
    {
        const char* name;
        const char* file;
        std::function<void()> change;
        std::function<bool(const QByteArray&)> holdsIt;
    } rows[] = {
        {"a reminder committed by the editor", "reminders.dat",
         [] {
             RemindersModule::commitReminder(1, [](ReminderClass& r) { r.rs_Title = "Committed"; });
             RemindersModule::commitReminder(2, [](ReminderClass& r) { r.rs_Title = "And another"; });
         },
         [](const QByteArray& f) { return f.contains("Committed") && f.contains("And another"); }},
        {"a message window's answer", "reminders.dat",
         [] { RemindersModule::reminderForChange(1)->rs_Text = "Disabled by its answer"; },
         [](const QByteArray& f) { return f.contains("Disabled by its answer"); }},
        {"a reminder added and one deleted", "reminders.dat",
         [] {
             auto added = std::make_shared<ReminderClass>();
             added->rs_Title = "Pasted";
             RemindersModule::placeReminder(RemindersModule::takeFreeSlot(), added, -1, 0);
             RemindersModule::DeleteReminderSlot(2);
         },
         [](const QByteArray& f) { return f.contains("Pasted") && !f.contains("At one"); }},
        {"the remind-again queue", "rareminders.dat",
         [] { MessageWinRoutines::AddRemindAgainEntry(1, 7, 9000, 600); },
         [](const QByteArray& f) { return f.size() == 12 + 4 + 16; }},
        {"a category brought in by a commit", "rcategories.txt",
         [] { RemindersModule::commitReminder(1, [](ReminderClass& r) { r.rs_Category = "Garden"; }); },
         [](const QByteArray& f) { return f.contains("Garden;"); }},
        {"a stored note", "notes.dat",
         [] {
             NoteRecord& n = NotesModule::archive().Notes[0];
             n.InUse = -1;
             n.NoteTitle = "Stored";
         },
         [](const QByteArray& f) { return f.contains("Stored"); }},
        {"a saved link list", "links.dat",
         [] {
             // The links editor edits the list in place; only its save is a change.
             LinksEditorModel editor;
             editor.Open();
             Module1::Global_LinkArray()[0] = {"0https://www.example.com/", "Saved link", "", 0, 0};
             EXPECT_FALSE(DataFiles::autoSaveTimer()->isEnabled()) << "an edit not saved yet";
             editor.SaveList();
         },
         [](const QByteArray& f) { return f.contains("Saved link"); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(armed()) << "nothing changed: no timer runs";
        row.change();
        EXPECT_TRUE(armed());
        fire();
        EXPECT_FALSE(armed());
        const std::optional<QByteArray> written = read(row.file);
        ASSERT_TRUE(written.has_value()) << "written without an exit";
        EXPECT_TRUE(row.holdsIt(*written));
        // Once written, nothing more to write: the file is not written again.
        for (const char* name :
             {"reminders.dat", "rareminders.dat", "rcategories.txt", "notes.dat", "links.dat"})
            QFile::remove(user(name));
        fire();
        for (const char* name :
             {"reminders.dat", "rareminders.dat", "rcategories.txt", "notes.dat", "links.dat"})
            EXPECT_FALSE(QFile::exists(user(name))) << name;
    }
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// The delivery's written fields are in the file: the last run is today's.
TEST_F(AutoSave, ADeliveryIsInTheRemindersFile)
{
    ts.clock.setTime(10, 0);
    RemindersModule::CheckReminderTable(EngineMoment::now(), &noDelivery);
    ASSERT_TRUE(armed());
    fire();
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    RemindersModule::resetReminderTable();
    ASSERT_EQ(Module1::Load_Reminders(user("reminders.dat")), 0);
    EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_LastExecutedDate, today);
    EXPECT_NE(RemindersModule::ReminderTable[1].Reminder->rs_LastExecutedDate, today);
}

// An idle toolbar writes nothing and wakes no timer: the checks of the day that deliver nothing,
// and looks at the links and the notes that change nothing, leave every file as it was.
TEST_F(AutoSave, AnIdleToolbarWritesNothing)
{
    for (int minute = 0; minute < 60; ++minute) {
        ts.clock.setTime(9, minute);
        RemindersModule::CheckReminderTable(EngineMoment::now(), &noDelivery);
    }
    EXPECT_FALSE(armed());
    // Read, not changed.
    EXPECT_EQ(Module1::linkListEnd(Module1::Global_LinkArray()), 0);
    EXPECT_EQ(NotesModule::readArchive().Notes.size(), 51u);
    fire();
    for (const char* name : {"reminders.dat", "rareminders.dat", "rcategories.txt", "notes.dat", "links.dat"})
        EXPECT_FALSE(QFile::exists(user(name))) << name;
    EXPECT_FALSE(armed());
}

// A file that another program replaced with a valid version of its own while the program runs
// (written beside it and renamed over it): the write two seconds after the next change keeps that
// version beside the file, says so once, from the event loop, and writes the program's state. The
// program's own earlier writes cost no copy.
TEST_F(AutoSave, AnotherProgramsVersionIsKeptBeforeTheWriteAfterAChange)
{
    storeNote("Ours first");
    fire();
    storeNote("Ours again");
    fire();
    ASSERT_TRUE(read("notes.dat").value_or("").contains("Ours again"));
    EXPECT_FALSE(QFileInfo::exists(user("notes.dat.changed")));

    const QByteArray theirs = read("notes.dat")->replace("Ours again", "Their note");
    ASSERT_TRUE(platform::writeFileSafely(user("notes.dat.editor"), theirs));
    ASSERT_EQ(::rename(QFile::encodeName(user("notes.dat.editor")).constData(),
                       QFile::encodeName(user("notes.dat")).constData()),
              0);
    storeNote("Ours at last");
    fire();
    EXPECT_TRUE(read("notes.dat").value_or("").contains("Ours at last"));
    EXPECT_EQ(read("notes.dat.changed"), theirs);
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.prompts()[0],
              "Another program changed " + user("notes.dat") +
                  " while Tolvane was running.\r\nThat version of the file was kept as " +
                  user("notes.dat.changed") + ", and Tolvane saved your notes in its place.");
    EXPECT_TRUE(ts.dialogs.calls()[0].byItself) << "a box the program shows by itself";
    storeNote("And once more");
    fire();
    EXPECT_FALSE(QFileInfo::exists(user("notes.dat.changed.2")));
    EXPECT_EQ(ts.dialogs.calls().size(), 1) << "said once";
}

// A file that failed to load and could not be kept is not written over by these writes either;
// the first refusal says why, once, and the retries are quiet.
TEST_F(AutoSave, AFileThatCouldNotBeKeptIsNotWrittenOver)
{
    DataFiles::stopAutoSave();
    const QByteArray damaged("LinksSaveFil_001\x7f\x7f\x7f\x7f");
    ASSERT_TRUE(platform::writeFileSafely(user("links.dat"), damaged));
    // Something else stands where the copy would go, so no copy can be kept.
    QDir().mkpath(user("links.dat.unreadable"));
    Module1::loadLinksAtStartup(folder);
    ts.dialogs.clear();
    DataFiles::startAutoSave(folder);
    // Saved: a change, so a write is tried.
    saveLinks("Changed");
    ASSERT_TRUE(armed());
    fire();
    EXPECT_EQ(read("links.dat"), damaged);
    ASSERT_EQ(ts.dialogs.prompts().size(), 1);
    EXPECT_TRUE(ts.dialogs.prompts()[0].contains(user("links.dat")));
    EXPECT_TRUE(ts.dialogs.prompts()[0].contains("no copy of it could be kept"))
        << ts.dialogs.prompts()[0].toStdString();
    fireRetry();
    EXPECT_EQ(read("links.dat"), damaged);
    EXPECT_EQ(ts.dialogs.prompts().size(), 1) << "the retries are quiet";
    // Once a copy can be kept, the write that failed goes through.
    QDir(user("links.dat.unreadable")).removeRecursively();
    fireRetry();
    EXPECT_TRUE(read("links.dat")->contains("Changed"));
    EXPECT_TRUE(QFile::exists(user("links.dat.unreadable")));
    EXPECT_EQ(ts.dialogs.prompts().size(), 1);
}

// A file that could not be written (a full disk, a read-only folder) is said once, and tried
// again quietly after the next change of any table and at least every minute until it is
// written; the others are not written again. Once it has been written, a new failure is said
// again.
TEST_F(AutoSave, AWriteThatFailedIsSaidOnceAndTriedAgainUntilItSucceeds)
{
    const struct
    {
        const char* name;
        std::function<void()> again;
    } rows[] = {
        {"after the next change of another table",
         [this] {
             RemindersModule::reminderForChange(0)->rs_Text = "Another change";
             ASSERT_TRUE(armed());
             fire();
         }},
        {"a minute later with no change", [this] { fireRetry(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ts.dialogs.clear();
        for (const char* name : {"links.dat", "notes.dat", "rareminders.dat"})
            block(name);
        saveLinks(QString::fromLatin1(row.name));
        storeNote(QString::fromLatin1(row.name));
        MessageWinRoutines::AddRemindAgainEntry(1, 7, 9000, 600);
        fire();
        EXPECT_FALSE(QFileInfo(user("links.dat")).isFile());
        // One message for each file, naming it, with the system's reason.
        const QStringList said = ts.dialogs.prompts();
        ASSERT_EQ(said.size(), 3) << said.join(" | ").toStdString();
        for (const char* name : {"rareminders.dat", "links.dat", "notes.dat"}) {
            const auto it = std::find_if(said.begin(), said.end(),
                                         [&](const QString& p) { return p.contains(user(name) + ":"); });
            ASSERT_NE(it, said.end()) << name;
            EXPECT_TRUE(it->contains("Is a directory")) << it->toStdString();
            // A folder stands in its place: there is no earlier version of the file to keep.
            EXPECT_FALSE(it->contains("earlier version")) << it->toStdString();
        }
        fireRetry();
        EXPECT_EQ(ts.dialogs.prompts().size(), 3) << "the retries are quiet";
        for (const char* name : {"links.dat", "notes.dat", "rareminders.dat"})
            unblock(name);
        // Space again.
        row.again();
        EXPECT_TRUE(read("links.dat").value_or("").contains(row.name));
        EXPECT_TRUE(read("notes.dat").value_or("").contains(row.name));
        EXPECT_EQ(read("rareminders.dat").value_or("").size(),
                  12 + 4 + 16 * (MessageWinRoutines::RemindAgainLastIndex + 1));
        EXPECT_FALSE(DataFiles::autoSaveRetryTimer()->isEnabled()) << "nothing left to try again";
        EXPECT_EQ(ts.dialogs.prompts().size(), 3);
        MessageWinRoutines::resetRemindAgain();
    }
}

// The first failure's message gives the system's own words for what went wrong, and says that the
// earlier version of the file is kept only when there was one; it is a box the program shows by
// itself.
TEST_F(AutoSave, AFailedWriteGivesTheSystemsReason)
{
    const struct
    {
        int error;
        const char* said;
    } reasons[] = {
        {ENOSPC, "No space left on device"},
        {EACCES, "Permission denied"},
        {EROFS, "Read-only file system"},
    };
    for (const bool earlier : {false, true}) {
        for (const auto& row : reasons) {
            SCOPED_TRACE(std::string(row.said) + (earlier ? ", over an earlier file" : ", no file yet"));
            ts.dialogs.clear();
            QFile::remove(user("notes.dat"));
            if (earlier) {
                ASSERT_TRUE(platform::writeFileSafely(user("notes.dat"), "earlier"));
            }
            platform::WriteHooks failing;
            failing.beforeSync = [&row](const QString&) { return row.error; };
            platform::setWriteHooks(failing);
            storeNote(QString::fromLatin1(row.said) + (earlier ? "+" : "-"));
            fire();
            platform::setWriteHooks({});
            ASSERT_EQ(ts.dialogs.prompts().size(), 1);
            EXPECT_EQ(ts.dialogs.prompts()[0],
                      "Tolvane could not save your notes to " + user("notes.dat") + ":\r\n" + row.said +
                          (earlier ? "\r\nThe earlier version of the file is kept. " : "\r\n") +
                          "Tolvane keeps trying to save it.");
            EXPECT_TRUE(ts.dialogs.calls()[0].byItself) << "it leaves the keyboard where the user types";
            EXPECT_EQ(read("notes.dat"), earlier ? std::optional<QByteArray>("earlier") : std::nullopt);
            fireRetry();
            EXPECT_TRUE(read("notes.dat").value_or("").contains(row.said));
        }
    }
}

// The exit says what it could not write, one message per file in the order of the files, each
// with the file's path and the system's reason, and that the earlier version is kept when there
// is one.
TEST_F(AutoSave, TheExitNamesEveryFileItCouldNotWrite)
{
    const char* const names[] = {"reminders.dat", "rareminders.dat", "links.dat", "notes.dat",
                                 "rcategories.txt"};
    const struct
    {
        const char* name;
        bool earlier;
        const char* reason;
    } rows[] = {
        {"a folder in each file's place", false, "Is a directory"},
        {"a full disk over each earlier file", true, "No space left on device"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ts.dialogs.clear();
        for (const char* name : names) {
            if (row.earlier) {
                ASSERT_TRUE(platform::writeFileSafely(user(name), "earlier"));
            } else {
                block(name);
            }
        }
        platform::WriteHooks full;
        full.beforeSync = [](const QString&) { return ENOSPC; };
        if (row.earlier)
            platform::setWriteHooks(full);
        DataFiles::saveDataFiles(folder);
        platform::setWriteHooks({});
        const QString tail = QString(":\r\n") + row.reason +
                             (row.earlier ? "\r\nThe earlier version of the file is kept." : "");
        EXPECT_EQ(
            ts.dialogs.prompts(),
            (QStringList{"Error saving reminders\r\n" + user("reminders.dat") + tail,
                         "Error saving the reminders to remind again\r\n" + user("rareminders.dat") + tail,
                         "Error saving links\r\n" + user("links.dat") + tail,
                         "Error saving notes\r\n" + user("notes.dat") + tail,
                         "Error saving categories\r\n" + user("rcategories.txt") + tail}));
        for (const char* name : names) {
            if (row.earlier)
                EXPECT_EQ(read(name), QByteArray("earlier")) << name;
            else
                unblock(name);
        }
    }
}

// At the exit only the files whose table is not on disk as it stands are written: a file read
// well and unchanged since, or written since its last change, is left alone, also on a full disk,
// and so gives no message. The links are written when the list as it stands differs from the file,
// saved or not.
TEST_F(AutoSave, TheExitWritesOnlyWhatIsNotOnDisk)
{
    DataFiles::stopAutoSave();
    ASSERT_TRUE(Module1::Save_Reminders(user("reminders.dat")));
    ASSERT_TRUE(MessageWinRoutines::SaveRemindAgainQueue(user("rareminders.dat")));
    ASSERT_TRUE(Module1::Save_Links(user("links.dat")));
    ASSERT_TRUE(Module1::Save_Notes(user("notes.dat")));
    RemindersModule::CategoryTable[0] = {"Work", "Write"};
    ASSERT_TRUE(RemindersModule::SaveCategories(folder));
    RemindersModule::LoadCategories(folder);
    DataFiles::loadDataFiles(folder, env.root() + "/no resources");
    DataFiles::startAutoSave(folder);
    ts.dialogs.clear();
    // Notes changed and written; the reminders changed since their load.
    storeNote("Written");
    fire();
    RemindersModule::reminderForChange(1)->rs_Text = "Not yet written";
    // The exit writes its files side by side: the names come from several threads.
    std::mutex mutex;
    QStringList replaced;
    platform::WriteHooks full;
    full.beforeSync = [&](const QString& target) {
        const std::lock_guard lock(mutex);
        replaced << QFileInfo(target).fileName();
        return ENOSPC;
    };
    platform::setWriteHooks(full);
    DataFiles::saveDataFiles(folder);
    EXPECT_EQ(replaced, QStringList{"reminders.dat"});
    EXPECT_EQ(ts.dialogs.prompts(),
              QStringList{"Error saving reminders\r\n" + user("reminders.dat") +
                          ":\r\nNo space left on device\r\nThe earlier version of the file is kept."});

    // An edit of the list in place, not saved, is written by the exit.
    replaced.clear();
    ts.dialogs.clear();
    Module1::Global_LinkArray()[0] = {"0https://www.example.com/", "Edited in place", "", 0, 0};
    DataFiles::saveDataFiles(folder);
    platform::setWriteHooks({});
    replaced.sort();
    EXPECT_EQ(replaced, (QStringList{"links.dat", "reminders.dat"}));
    EXPECT_EQ(ts.dialogs.prompts().size(), 2);
}

// What the start-up changes after reading the files (the missed list's answers, a first pass of
// the day) is written as any change; a start that changes nothing writes nothing.
TEST_F(AutoSave, WhatTheStartUpChangesIsWritten)
{
    DataFiles::stopAutoSave();
    ASSERT_TRUE(Module1::Save_Reminders(user("reminders.dat")));
    const QString resources = env.root() + "/no resources";
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        DataFiles::loadDataFiles(folder, resources);
        ASSERT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_Text, "At ten");
        if (changed)
            RemindersModule::lookWithEngine(0, [](ReminderClass& r) { r.rs_LastExecutedDate = 12345; });
        DataFiles::startAutoSave(folder);
        EXPECT_EQ(armed(), changed);
        fire();
        RemindersModule::resetReminderTable();
        ASSERT_EQ(Module1::Load_Reminders(user("reminders.dat")), 0);
        EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_LastExecutedDate == 12345, changed);
        DataFiles::stopAutoSave();
    }
}

// The first pass of a new day is a change only when it writes a stored field: an idle toolbar
// does not rewrite its reminders every midnight.
TEST_F(AutoSave, ANewDayIsAChangeOnlyWhenThePassWritesAField)
{
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        bool written;
    } rows[] = {
        {"nothing to write", [] {}, false},
        {"a disable for the day before ends",
         [] {
             RemindersModule::lookWithEngine(
                 1, [](ReminderClass& r) { r.rs_DisabledForToday = TimeRoutines::GetTodayDayNumber(); });
         },
         true},
    };
    int day = 18;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.prepare();
        ts.clock.setTime(9, 0);
        RemindersModule::CheckReminderTable(EngineMoment::now(), &noDelivery);
        fire();
        ts.clock.set(2026, 3, ++day, 9, 0, 0);
        RemindersModule::CheckReminderTable(EngineMoment::now(), &noDelivery);
        EXPECT_EQ(armed(), row.written);
        fire();
    }
}

// A write that waits for the disk holds nothing of the table, also while another file's write
// waits before it: its reminders are read into the file's bytes as soon as it is asked for, before
// its turn to touch the file comes. The check runs once at each tick, asks for no retry, and a
// reminder falls due and is delivered at its minute while both writes still wait.
TEST_F(AutoSave, ADeliveryDoesNotWaitForAWriteStalledOnTheDisk)
{
    StalledDisk disk;
    storeNote("Stored first");
    DataFiles::autoSaveTimer()->fire();
    disk.waitUntilAWriteWaits();
    RemindersModule::commitReminder(1, [](ReminderClass& r) { r.rs_Title = "Committed"; });
    ASSERT_TRUE(armed());
    DataFiles::autoSaveTimer()->fire();
    // Read on its own thread within moments, after which the check runs (it waits only while the
    // reminders are read); held through the notes' write, they never would be.
    QElapsedTimer waited;
    waited.start();
    bool checked = false;
    while (!checked && waited.elapsed() < 20000) {
        checked = RemindersModule::CheckReminderTable(EngineMoment::now(), &noDelivery);
        std::this_thread::yield();
    }
    ASSERT_TRUE(checked) << "the reminders are held while the notes wait";
    EXPECT_EQ(checkFiveTicksAroundTen(), 1);
    ASSERT_EQ(linesInUse(), 1);
    EXPECT_EQ(entry(0).rs_ID, 1) << "the reminder due at ten";
    EXPECT_FALSE(QFile::exists(user("notes.dat"))) << "still waiting for the disk";
    EXPECT_FALSE(QFile::exists(user("reminders.dat"))) << "waiting behind the notes";
    disk.release();
    DataFiles::finishWrites();
    EXPECT_TRUE(read("notes.dat").value_or("").contains("Stored first"));
    EXPECT_TRUE(read("reminders.dat").value_or("").contains("Committed"));
}

// A write taken on the toolbar's thread goes on with what it took while the table changes: every
// change path gives the slot a copy of a reminder the write shares, and the reminder check waits
// until the write has read its reminders, which it does before it touches the file.
TEST_F(AutoSave, AWriteUnderWayReadsTheStateItTookWhileTheTableChanges)
{
    const platform::DataFileWrite write = Module1::remindersFileWrite(user("reminders.dat"));
    RemindersModule::reminderForChange(0)->rs_Text = "Changed by an answer";
    RemindersModule::commitReminder(1, [](ReminderClass& r) { r.rs_Title = "Committed later"; });
    RemindersModule::commitReminder(2, [](ReminderClass& r) { r.rs_Category = "Garden"; });
    RemindersModule::DeleteCategory("Garden");
    ts.clock.setTime(10, 0);
    std::vector<qint32> delivered;
    static std::vector<qint32>* s_delivered = nullptr;
    s_delivered = &delivered;
    const auto record = [](qint32 slot) { s_delivered->push_back(slot); };
    EXPECT_FALSE(RemindersModule::CheckReminderTable(EngineMoment::now(), record)) << "waits for the read";
    EXPECT_TRUE(delivered.empty());
    const platform::DataFileReplace replace = write();
    EXPECT_TRUE(RemindersModule::CheckReminderTable(EngineMoment::now(), record)) << "read: the file waits";
    ASSERT_TRUE(replace().written);
    EXPECT_EQ(delivered, std::vector<qint32>{0});

    const std::optional<QByteArray> file = read("reminders.dat");
    ASSERT_TRUE(file.has_value());
    EXPECT_TRUE(file->contains("At noon"));
    EXPECT_FALSE(file->contains("Changed by an answer"));
    EXPECT_FALSE(file->contains("Committed later"));
    EXPECT_FALSE(file->contains("Garden"));
    EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_Text, "Changed by an answer");
    EXPECT_EQ(RemindersModule::ReminderTable[1].Reminder->rs_Title, "Committed later");
    // The next write has them.
    fire();
    EXPECT_TRUE(read("reminders.dat")->contains("Changed by an answer"));
    EXPECT_TRUE(read("reminders.dat")->contains("Committed later"));
    s_delivered = nullptr;
}

} // namespace
