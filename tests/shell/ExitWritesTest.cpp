// The exit's writes as the toolbar makes them: every data file and settings file side by side, so a
// stalled disk costs about one stall, with the windows off the screen meanwhile; a file removed,
// replaced or cut while the program ran gets the program's state back; and a write that does not
// return is said, by a start meanwhile and by the ending program.
#include "AlertFixture.h"
#include "FileTouches.h"
#include "QtPrinters.h"

#include "engine/ReminderFile.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "notes/NotesModule.h"
#include "platform/AfterFirstPicture.h"
#include "platform/ExitNote.h"
#include "platform/ExitProgress.h"
#include "platform/FileRegistryStore.h"
#include "platform/Paths.h"
#include "platform/SettingsFiles.h"
#include "platform/WriteFailures.h"
#include "platform/XdgAutostart.h"
#include "shell/DataFiles.h"
#include "shell/ExitMessages.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/Settings.h"
#include "shell/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <utility>

#include <cstdio>

#include <sys/stat.h>

namespace {

using alerttest::AlertFixture;

const char* const kDataFiles[] = {"reminders.dat", "rareminders.dat", "links.dat", "notes.dat",
                                  "rcategories.txt"};

// A disk on which every write waits in its sync until `writes` writes wait there at once, as on a
// disk that stalls each of them for as long: written one after another, the first would wait for
// the others for good, so each wait gives up after 20 seconds, and the test sees how many waited
// at once. From the moment they all waited, writes go through. With `only`, the writes of other
// files go through at once; those of `failing` fail at once, as on a full disk.
class StallUntilAllWait
{
public:
    explicit StallUntilAllWait(int writes, QStringList only = {}, QStringList failing = {}) : m_writes(writes)
    {
        platform::WriteHooks hooks;
        hooks.beforeSync = [this, only, failing](const QString& target) {
            const QString name = QFileInfo(target).fileName();
            if (failing.contains(name))
                return ENOSPC;
            if (!only.isEmpty() && !only.contains(name))
                return 0;
            std::unique_lock lock(m_mutex);
            m_waiting << name;
            m_mostAtOnce = std::max(m_mostAtOnce, int(m_waiting.size()));
            m_seen.insert(name);
            ++m_syncs[name];
            if (m_onEachWrite)
                m_onEachWrite();
            m_changed.notify_all();
            m_changed.wait_for(lock, std::chrono::seconds(20), [this] { return m_free || full(); });
            m_free = true;
            m_waiting.removeOne(name);
            return 0;
        };
        platform::setWriteHooks(hooks);
    }
    ~StallUntilAllWait()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_free = true;
            m_changed.notify_all();
        }
        DataFiles::finishWrites();
        platform::SettingsFiles::finishWrites();
        platform::setWriteHooks({});
    }
    StallUntilAllWait(const StallUntilAllWait&) = delete;
    StallUntilAllWait& operator=(const StallUntilAllWait&) = delete;

    // The disk's own lock: what the writes look at is changed under it.
    std::unique_lock<std::mutex> hold() { return std::unique_lock(m_mutex); }
    // Called in each write's wait, on its thread, under the disk's lock.
    void onEachWrite(std::function<void()> look) { m_onEachWrite = std::move(look); }
    bool waitUntilWaiting(const QString& name)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_waiting.contains(name); });
    }
    int mostAtOnce() const
    {
        const std::lock_guard lock(m_mutex);
        return m_mostAtOnce;
    }
    QStringList seen() const
    {
        const std::lock_guard lock(m_mutex);
        QStringList names = m_seen.values();
        names.sort();
        return names;
    }
    // How many times the file's write came to its sync.
    int syncs(const QString& name) const
    {
        const std::lock_guard lock(m_mutex);
        return m_syncs.value(name);
    }

private:
    bool full() const { return int(m_waiting.size()) >= m_writes; }

    const int m_writes;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    QStringList m_waiting;
    QSet<QString> m_seen;
    QMap<QString, int> m_syncs;
    int m_mostAtOnce = 0;
    bool m_free = false;
    std::function<void()> m_onEachWrite;
};

// A toolbar over the real data files of User-1 and the real settings files and autostart entry.
class ExitWrites : public AlertFixture
{
protected:
    ExitWrites()
    {
        QDir().mkpath(folder);
        Settings::resetSettings();
        Settings::UserDataPath = folder;
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        RemindersModule::resetCategoryTable();
        MessageWinRoutines::resetRemindAgain();
        ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
        ts.services().autostart = std::make_unique<platform::XdgAutostart>();
        place(0, 1, "At ten").AddNewHourSetup(-1, 10 * 60, 0, 0);
    }
    ~ExitWrites() override
    {
        DataFiles::resetDataFiles();
        Module1::resetLinkGlobals();
        NotesModule::resetNotesGlobals();
        RemindersModule::resetCategoryTable();
        MessageWinRoutines::resetRemindAgain();
        Settings::resetSettings();
    }

    QString user(const char* name) const { return platform::joinPath(folder, QString::fromLatin1(name)); }
    QByteArray read(const char* name) const { return platform::readWholeFile(user(name)).value_or("(none)"); }
    // Each data file written from the tables as they stand, then read back as a start-up does.
    void writeAndLoadEveryDataFile()
    {
        ASSERT_TRUE(Module1::Save_Reminders(user("reminders.dat")));
        ASSERT_TRUE(MessageWinRoutines::SaveRemindAgainQueue(user("rareminders.dat")));
        ASSERT_TRUE(Module1::Save_Links(user("links.dat")));
        ASSERT_TRUE(Module1::Save_Notes(user("notes.dat")));
        ASSERT_TRUE(RemindersModule::SaveCategories(folder));
        RemindersModule::LoadCategories(folder);
        DataFiles::loadDataFiles(folder, env.root() + "/no resources");
    }
    static ino_t inodeOf(const QString& path)
    {
        struct stat st;
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    }

    const QString folder = env.root() + "/User-1";
};

// With every file's write stalled, the exit has all of them under way at once: the five data files
// and both settings hives, with the autostart entry whose write was under way when the exit began.
// Every file holds the last state afterwards, and while the writes wait no window of the program
// is on the screen.
TEST_F(ExitWrites, EveryFileIsWrittenSideBySideWithinOneStall)
{
    form->show();
    RemindersModule::CategoryTable[0] = {"Work", "Write"};
    MessageWinRoutines::AddRemindAgainEntry(1, 7, 9000, 600);
    NotesModule::archive().Notes[0].InUse = -1;
    NotesModule::archive().Notes[0].NoteTitle = "A note";
    Module1::Global_LinkArray()[0] = {"0https://www.example.com/", "A link", "", 0, 0};

    StallUntilAllWait disk(8);
    bool exiting = false;
    bool shownWhileWriting = false;
    disk.onEachWrite([&] { shownWhileWriting = shownWhileWriting || (exiting && form->isVisible()); });
    ASSERT_TRUE(ts.services().autostart->enable(QStringLiteral("/usr/bin/tolvane")));
    ASSERT_TRUE(disk.waitUntilWaiting("tolvane.desktop")) << "the write under way at the exit";
    {
        std::unique_lock lock = disk.hold();
        exiting = true;
    }
    form->CloseProgram();

    EXPECT_EQ(disk.mostAtOnce(), 8) << "every file's write waited at the same time";
    EXPECT_EQ(disk.seen(), (QStringList{"hkcu.reg", "hklm.reg", "links.dat", "notes.dat", "rareminders.dat",
                                        "rcategories.txt", "reminders.dat", "tolvane.desktop"}));
    EXPECT_FALSE(shownWhileWriting) << "the toolbar left the screen before the writes";
    EXPECT_FALSE(form->isVisible());

    RemindersModule::resetReminderTable();
    EXPECT_EQ(Module1::Load_Reminders(user("reminders.dat")), 0);
    EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_Text, "At ten");
    EXPECT_TRUE(read("links.dat").contains("A link"));
    EXPECT_TRUE(read("notes.dat").contains("A note"));
    EXPECT_TRUE(read("rcategories.txt").contains("Work"));
    EXPECT_EQ(read("rareminders.dat").size(), 12 + 4 + 16);
    EXPECT_TRUE(platform::readWholeFile(platform::configDir() + "/hkcu.reg")
                    .value_or("")
                    .contains("\"First Time\"=dword:00000000"));
    EXPECT_TRUE(platform::readWholeFile(platform::configDir() + "/hklm.reg").has_value());
    EXPECT_TRUE(platform::XdgAutostart().command().has_value());
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// A data file removed, replaced or cut while the program runs, its table unchanged, is written
// again at the exit with what the program holds; one left alone is not written. What another
// program put in its place is kept beside it first, and said once.
TEST_F(ExitWrites, AFileRemovedReplacedOrCutGetsTheProgramsStateBack)
{
    const struct
    {
        const char* name;
        std::function<void(const QString&)> meanwhile;
        bool written;
        bool kept;
    } rows[] = {
        {"left alone", [](const QString&) {}, false, false},
        {"removed", [](const QString& p) { ASSERT_TRUE(QFile::remove(p)); }, true, false},
        {"replaced by another file",
         [](const QString& p) { ASSERT_TRUE(platform::writeFileSafely(p, "another program's bytes")); }, true,
         true},
        {"cut", [](const QString& p) { ASSERT_TRUE(QFile::resize(p, QFileInfo(p).size() / 2)); }, true, true},
    };
    RemindersModule::CategoryTable[0] = {"Work", "Write"};
    MessageWinRoutines::AddRemindAgainEntry(1, 7, 9000, 600);
    NotesModule::archive().Notes[0].InUse = -1;
    NotesModule::archive().Notes[0].NoteTitle = "A note";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ts.dialogs.clear();
        writeAndLoadEveryDataFile();
        QMap<QString, QByteArray> held;
        QMap<QString, QByteArray> theirs;
        QMap<QString, ino_t> inodes;
        for (const char* name : kDataFiles) {
            QFile::remove(user(name) + ".changed");
            held[name] = read(name);
            row.meanwhile(user(name));
            theirs[name] = read(name);
            inodes[name] = inodeOf(user(name));
        }
        DataFiles::saveDataFiles(folder);
        for (const char* name : kDataFiles) {
            EXPECT_EQ(read(name), held[name]) << name;
            EXPECT_EQ(inodeOf(user(name)) != inodes[name], row.written) << name;
            EXPECT_EQ(platform::readWholeFile(user(name) + ".changed").value_or("(none)"),
                      row.kept ? theirs[name] : QByteArray("(none)"))
                << name;
        }
        EXPECT_EQ(ts.dialogs.calls().size(), row.kept ? 5 : 0);
    }
}

// A data file and a settings file replaced while the program runs by another program's valid
// version (written beside it and renamed over it, as an editor or a restored backup does): the
// exit keeps that version as a numbered copy beside the file, says so once with both paths, and
// writes the program's state, each time it happens.
TEST_F(ExitWrites, AnotherProgramsVersionIsKeptBesideTheFileItReplaced)
{
    const QString hkcu = platform::configDir() + "/hkcu.reg";
    const QString categories = user("rcategories.txt");
    RemindersModule::CategoryTable[0] = {"Ours", "Write"};
    writeAndLoadEveryDataFile();
    Settings::Save_Configuration(QRect(10, 20, 300, 24), QPoint(5, 6));
    const QByteArray ours = read("rcategories.txt");
    const QByteArray ourSettings = platform::readWholeFile(hkcu).value_or("");
    ASSERT_TRUE(ourSettings.contains("\"Global_Config_MainForm_Left\"=dword:00000096"));

    for (const QString& copy : {QStringLiteral(".changed"), QStringLiteral(".changed.2")}) {
        SCOPED_TRACE(copy.toStdString());
        ts.dialogs.clear();
        // The next run reads both files as the exit left them.
        platform::SettingsFiles::reset();
        ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
        RemindersModule::LoadCategories(folder);
        DataFiles::loadDataFiles(folder, env.root() + "/no resources");
        const QByteArray theirs = "Theirs" + copy.toLatin1() + ";Home\r\n";
        const QByteArray theirSettings =
            QByteArray(ourSettings)
                .replace("dword:00000096", copy == ".changed" ? "dword:00000001" : "dword:00000002");
        for (const auto& [path, bytes] : {std::pair{categories, theirs}, std::pair{hkcu, theirSettings}}) {
            const QString beside = path + ".editor";
            ASSERT_TRUE(platform::writeFileSafely(beside, bytes));
            ASSERT_TRUE(
                ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(path).constData()) == 0);
        }

        DataFiles::saveDataFiles(folder);
        Settings::Save_Configuration(QRect(10, 20, 300, 24), QPoint(5, 6));

        EXPECT_EQ(read("rcategories.txt"), ours);
        EXPECT_EQ(platform::readWholeFile(categories + copy), theirs);
        EXPECT_EQ(platform::readWholeFile(hkcu), ourSettings);
        EXPECT_EQ(platform::readWholeFile(hkcu + copy), theirSettings);
        EXPECT_EQ(
            ts.dialogs.prompts(),
            (QStringList{"Another program changed " + categories +
                             " while Tolvane was running.\r\nThat version of the file was kept as " +
                             categories + copy + ", and Tolvane saved the reminder categories in its place.",
                         "Another program changed " + hkcu +
                             " while Tolvane was running.\r\nThat version of the file was kept as " + hkcu +
                             copy + ", and Tolvane saved your settings in its place."}));
    }
}

// The data files and a settings hive that another program only went over while the program ran
// (a new time, mode or link, or the same bytes put back, as sync clients, backup restores and
// editors that save unchanged do) are the program's own: the exit writes a change over them
// keeping no copy and saying nothing, and leaves them alone when nothing changed. Other bytes are
// still kept beside the file and said.
TEST_F(ExitWrites, AFileOnlyGoneOverByAnotherProgramIsNotAnotherProgramsVersion)
{
    const QString hkcu = platform::configDir() + "/hkcu.reg";
    QStringList paths{hkcu};
    for (const char* name : kDataFiles)
        paths << user(name);
    RemindersModule::CategoryTable[0] = {"Ours", "Write"};
    MessageWinRoutines::AddRemindAgainEntry(1, 7, 9000, 600);
    writeAndLoadEveryDataFile();
    Settings::Save_Configuration(QRect(10, 20, 300, 24), QPoint(5, 6));
    int changes = 0;
    for (const testsupport::FileTouch& way : testsupport::fileTouches()) {
        for (const bool change : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (change ? ", then a change" : ", nothing changed"));
            ts.dialogs.clear();
            // A start reads every file as the last exit left it; then another program goes over them.
            platform::SettingsFiles::reset();
            ts.services().registry = std::make_unique<platform::FileRegistryStore>(platform::configDir());
            RemindersModule::LoadCategories(folder);
            DataFiles::loadDataFiles(folder, env.root() + "/no resources");
            QMap<QString, QByteArray> theirs;
            QMap<QString, ino_t> inodes;
            for (const QString& path : paths) {
                QFile::remove(path + ".changed");
                testsupport::touchUntilItShows(path, way);
                theirs[path] = platform::readWholeFile(path).value_or("(none)");
                inodes[path] = inodeOf(path);
            }
            if (change) {
                const QString text = QStringLiteral("Change %1").arg(++changes);
                RemindersModule::reminderForChange(0)->rs_Text = text;
                MessageWinRoutines::AddRemindAgainEntry(1, 7, 9000 + changes, 600);
                Module1::Global_LinkArray()[0] = {"0https://www.example.com/", text, "", 0, 0};
                NotesModule::archive().Notes[0] = {-1, text, "", 0, 0, 0, 0};
                RemindersModule::setCategoryIcon(0, changes % 2 ? "Home" : "Work");
            }
            DataFiles::saveDataFiles(folder);
            Settings::Save_Configuration(QRect(10 + changes, 20, 300, 24), QPoint(5, 6));

            for (const QString& path : paths) {
                EXPECT_EQ(inodeOf(path) != inodes[path], change || !way.sameBytes)
                    << "written: " << path.toStdString();
                EXPECT_EQ(platform::readWholeFile(path + ".changed").value_or("(none)"),
                          way.sameBytes ? QByteArray("(none)") : theirs[path])
                    << path.toStdString();
            }
            EXPECT_EQ(ts.dialogs.calls().size(), way.sameBytes ? 0 : paths.size())
                << ts.dialogs.prompts().join('|').toStdString();
        }
    }
}

// The data folder removed while the exit writes, with two writes between their temporaries and
// their renames: each makes the folder again and writes once more, and the files the exit had
// found on disk before are written back once the writes have ended.
TEST_F(ExitWrites, TheDataFolderRemovedWhileTheExitWritesGetsEveryFileBack)
{
    RemindersModule::CategoryTable[0] = {"Ours", "Write"};
    writeAndLoadEveryDataFile();
    RemindersModule::reminderForChange(0)->rs_Text = "Changed";
    NotesModule::archive().Notes[0] = {-1, "A note", "", 0, 0, 0, 0};
    const QStringList held{user("reminders.dat"), user("notes.dat")};
    QMap<QString, QByteArray> unchanged;
    for (const char* name : {"rareminders.dat", "links.dat", "rcategories.txt"})
        unchanged[name] = read(name);
    std::mutex mutex;
    QStringList waiting;
    bool removed = false;
    platform::WriteHooks hooks;
    hooks.beforeSync = [&](const QString& target) {
        std::unique_lock lock(mutex);
        if (!held.contains(target) || waiting.contains(target))
            return 0;
        waiting << target;
        // Both wait, and the other files have been looked at: then the folder goes.
        for (int i = 0; i < 2000 && !removed; ++i) {
            if (waiting.size() == 2 && platform::ExitProgress::filesBeingWritten().size() == 2)
                removed = QDir(folder).removeRecursively();
            lock.unlock();
            QThread::msleep(10);
            lock.lock();
        }
        return 0;
    };
    platform::setWriteHooks(hooks);
    DataFiles::saveDataFiles(folder);
    platform::setWriteHooks({});

    EXPECT_TRUE(removed);
    for (const auto& [name, bytes] : unchanged.asKeyValueRange())
        EXPECT_EQ(read(name.toLatin1().constData()), bytes) << name.toStdString();
    struct stat st
    {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << "the folder made again is the user's alone";
    RemindersModule::resetReminderTable();
    ASSERT_EQ(Module1::Load_Reminders(user("reminders.dat")), 0);
    EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_Text, "Changed");
    EXPECT_TRUE(read("notes.dat").contains("A note"));
    EXPECT_TRUE(ts.dialogs.calls().isEmpty()) << ts.dialogs.prompts().join('|').toStdString();
}

// An exit begun by a stop signal (a logout) tells nobody: what it could not write and the version
// of another program it kept beside a file are said at the next start, once. The note holds all of
// them after one write of its two places side by side, so a stalled disk holds it up one stall.
TEST_F(ExitWrites, WhatAStopSignalsExitCouldNotWriteOrKeptIsSaidAtTheNextStart)
{
    const QString categories = user("rcategories.txt");
    env.set("XDG_RUNTIME_DIR", env.root() + "/runtime");
    ASSERT_TRUE(platform::ensurePrivateDir(env.root() + "/runtime"));
    const platform::ExitNote note(platform::dataDir());
    note.reserve();
    writeAndLoadEveryDataFile();
    const QString beside = categories + ".editor";
    ASSERT_TRUE(platform::writeFileSafely(beside, "Theirs;Home\r\n"));
    ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(categories).constData()), 0);
    RemindersModule::reminderForChange(0)->rs_Text = "Changed";
    ASSERT_TRUE(QFile::remove(user("notes.dat")));

    {
        const QString inRuntime = QFileInfo(note.runtimePath()).fileName();
        StallUntilAllWait disk(2, {"tolvane.exitnote", inRuntime}, {"reminders.dat", "notes.dat"});
        ts.dialogs.stopWaiting();
        ExitMessages::beganByStopSignal();
        DataFiles::saveDataFiles(folder);
        EXPECT_EQ(disk.mostAtOnce(), 2) << "both places of the note waited at the same time";
        EXPECT_EQ(disk.syncs("tolvane.exitnote"), 1) << "one write for everything the exit said";
        EXPECT_EQ(disk.syncs(inRuntime), 1);
    }
    ExitMessages::reset();
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());

    ts.dialogs.startAgain();
    for (const bool said : {true, false}) {
        SCOPED_TRACE(said ? "the next start" : "the start after it");
        ts.dialogs.clear();
        ExitMessages::tellWhatTheLastExitCouldNotWrite();
        // The first picture, and the run's end.
        platform::AfterFirstPicture::takeAll();
        ExitMessages::reset();
        if (!said) {
            EXPECT_TRUE(ts.dialogs.calls().isEmpty());
            continue;
        }
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        EXPECT_EQ(ts.dialogs.calls()[0].style, platform::vbCritical + platform::vbOKOnly);
        const QString full = QString::fromLocal8Bit(strerror(ENOSPC));
        EXPECT_EQ(
            ts.dialogs.calls()[0].prompt,
            ExitMessages::lastExitText(
                {platform::exitFailureText(Module1::kSaveRemindersError, {user("reminders.dat"), full, true}),
                 platform::exitFailureText(Module1::kSaveNotesError, {user("notes.dat"), full, false})},
                {platform::keptVersionText("the reminder categories",
                                           {categories, categories + ".changed", true})}));
    }
    EXPECT_EQ(QFileInfo(note.path()).size(), platform::ExitNote::kRoom) << "its room kept";
}

// The exit costs about one stall of the disk from wherever it begins: its write of a file goes to
// the disk at once beside a last good copy of the file that the start-up is still making (the copy
// reads what it opened), and beside an older write of the file still under way, whose end holds up
// only its rename. Afterwards the copy holds the file as it loaded and the file the newest state.
TEST_F(ExitWrites, TheExitWritesAFileBesideItsCopyOrOlderWriteUnderWay)
{
    const struct
    {
        const char* name;
        std::function<void()> prepare;
        // Begins the copy or the write that waits for the disk as the exit begins, in `underWay`.
        std::function<void()> begin;
        QString underWay;
    } rows[] = {
        {"a last good copy under way",
         [this] {
             RemindersModule::resetReminderTable();
             DataFiles::loadDataFiles(folder, env.root() + "/no resources",
                                      Module1::StartupBackup::AfterShow);
         },
         [] { platform::AfterFirstPicture::takeAll(); }, "reminders.bak"},
        {"an older write under way", [this] { DataFiles::startAutoSave(folder); },
         [] {
             RemindersModule::reminderForChange(0)->rs_Text = "Older";
             DataFiles::autoSaveTimer()->fire();
         },
         "reminders.dat"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ts.dialogs.clear();
        writeAndLoadEveryDataFile();
        QFile::remove(user("reminders.bak"));
        row.prepare();
        const QByteArray loaded = read("reminders.dat");
        {
            StallUntilAllWait disk(2, {"reminders.dat", "reminders.bak"});
            row.begin();
            ASSERT_TRUE(disk.waitUntilWaiting(row.underWay));
            RemindersModule::reminderForChange(0)->rs_Text = "Newest";
            DataFiles::saveDataFiles(folder);
            EXPECT_EQ(disk.mostAtOnce(), 2) << "the exit's write waited at the same time";
        }
        RemindersModule::resetReminderTable();
        ASSERT_EQ(Module1::Load_Reminders(user("reminders.dat")), 0);
        EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_Text, "Newest");
        if (row.underWay == "reminders.bak") {
            EXPECT_EQ(read("reminders.bak"), loaded) << "the copy holds the file as it loaded";
        }
        EXPECT_FALSE(QFileInfo::exists(user("reminders.dat.changed"))) << "no other program's";
        EXPECT_TRUE(ts.dialogs.calls().isEmpty());
        DataFiles::stopAutoSave();
    }
}

// The exit's write of the reminders file does not return (a frozen disk): a start meanwhile, the
// real program, hears from this copy's listening thread that Tolvane is still writing its files,
// naming that one, and ends; the ending program shows the same after a long wait, on the screen
// after the user's exit and not after a stop signal, until the write has returned.
class ExitWritesStalled : public ExitWrites, public ::testing::WithParamInterface<bool>
{};

TEST_P(ExitWritesStalled, AStartMeanwhileSaysWhichFileTheDiskHoldsUpAndEnds)
{
    const bool stopSignal = GetParam();
    const QString reminders = user("reminders.dat");
    SingleInstance running(platform::dataDir());
    ASSERT_TRUE(running.acquire());
    running.listen();

    std::mutex mutex;
    std::condition_variable changed;
    bool shownWhileWaiting = false;
    ts.dialogs.whileWaiting = [&](const testsupport::FakeDialogs::Notice& notice) {
        const std::lock_guard lock(mutex);
        shownWhileWaiting = shownWhileWaiting || !notice.text.isEmpty();
        changed.notify_all();
    };
    QByteArray said;
    int exitCode = -1;
    bool ended = false;
    platform::WriteHooks hooks;
    hooks.beforeSync = [&](const QString& target) {
        if (target != reminders)
            return 0;
        // The other files are written meanwhile: this is the one the disk holds up.
        for (int i = 0; i < 2000 && platform::ExitProgress::filesBeingWritten() != QStringList{reminders};
             ++i)
            QThread::msleep(10);
        QProcess start;
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("TOLVANE_UNATTENDED", "1");
        start.setProcessEnvironment(e);
        start.start(QStringLiteral(TOLVANE_EXECUTABLE), {});
        ended = start.waitForFinished(60000);
        said = start.readAllStandardError();
        exitCode = start.exitCode();
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(60), [&] { return shownWhileWaiting; });
        return 0;
    };
    platform::setWriteHooks(hooks);
    // The toolbar of the fixture has not loaded, so its unload writes nothing: the exit is called
    // as the unload calls it.
    if (stopSignal)
        form->endOnStopSignal();
    form->CloseProgram();
    platform::setWriteHooks({});

    EXPECT_TRUE(ended) << "the start ended at once";
    EXPECT_EQ(exitCode, 1);
    EXPECT_TRUE(
        said.contains("Tolvane message: " + ExitMessages::startRefusedText({reminders}).toUtf8() + "\n"))
        << said.toStdString();
    using Notice = testsupport::FakeDialogs::Notice;
    EXPECT_EQ(
        ts.dialogs.waitNotices(),
        (QList<Notice>{{ExitMessages::stillWritingText({reminders}), !stopSignal}, {QString(), false}}));
    RemindersModule::resetReminderTable();
    EXPECT_EQ(Module1::Load_Reminders(reminders), 0);
    EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_Text, "At ten");
}

INSTANTIATE_TEST_SUITE_P(Each, ExitWritesStalled, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& row) {
                             return std::string(row.param ? "AfterAStopSignal" : "AfterTheUsersExit");
                         });

} // namespace
