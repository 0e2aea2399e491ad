// Runs the real program on a temporary data folder, headless, and ends it the way a desktop
// session does: with SIGTERM.
#include "TempEnv.h"
#include "TestServices.h"
#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "platform/ExitNote.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/WriteFailures.h"
#include "shell/ExitMessages.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QLocalSocket>
#include <QMap>
#include <QPair>
#include <QProcess>
#include <QThread>

#include <csignal>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(TOLVANE_EXECUTABLE);
const QString kSourceResources = QStringLiteral(TOLVANE_SOURCE_DIR "/resources");

class ProgramRun : public ::testing::Test
{
protected:
    ProgramRun()
    {
        // What is installed beside the program.
        for (const QString& f : QDir(kSourceResources).entryList(QDir::Files))
            QFile::copy(kSourceResources + "/" + f, env.resources() + "/" + f);
    }

    ~ProgramRun() override
    {
        for (QProcess* p : {&first, &second}) {
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    // The environment of the test (the temporary HOME, XDG and resource folders) goes along;
    // message boxes are written to standard error, as nobody is there to answer them.
    // `extra` is added to the environment.
    void start(QProcess& p, QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel,
               const QMap<QString, QString>& extra = {})
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("TOLVANE_UNATTENDED", "1");
        for (auto it = extra.begin(); it != extra.end(); ++it)
            e.insert(it.key(), it.value());
        p.setProcessEnvironment(e);
        p.setProcessChannelMode(channels);
        p.start(kProgram, {});
        ASSERT_TRUE(p.waitForStarted(10000)) << p.errorString().toStdString();
    }

    // True once the program has finished its start-up and runs its event loop: it holds the
    // lock, and it closes a connection only from that loop, after reading the message.
    bool waitUntilRunning()
    {
        const QString socket = platform::joinPath(platform::dataDir(), "tolvane.socket");
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 30000) {
            QLocalSocket probe;
            probe.connectToServer(socket);
            if (probe.waitForConnected(200)) {
                probe.write("activate\n");
                if (probe.waitForDisconnected(30000))
                    return true;
            }
            if (first.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(50);
        }
        return false;
    }

    // waitUntilRunning, and the start-up's last write is done too: the room of its exit note, made
    // after the first picture.
    bool waitUntilStartedUp()
    {
        const QString note = platform::ExitNote(platform::dataDir()).path();
        if (!waitUntilRunning())
            return false;
        QElapsedTimer waited;
        waited.start();
        while (QFileInfo(note).size() != platform::ExitNote::kRoom && waited.elapsed() < 30000)
            QThread::msleep(20);
        return QFileInfo(note).size() == platform::ExitNote::kRoom;
    }

    void stop(QProcess& p, int signalNumber = SIGTERM)
    {
        ASSERT_EQ(::kill(static_cast<pid_t>(p.processId()), signalNumber), 0);
        ASSERT_TRUE(p.waitForFinished(60000));
    }

    // Every file below the data and config folders with its size and time of change.
    QMap<QString, QString> snapshot() const
    {
        QMap<QString, QString> files;
        for (const QString& root : {env.dataHome(), env.configHome()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                files[it.filePath()] = QString::number(it.fileInfo().size()) + " " +
                                       it.fileInfo().lastModified().toString(Qt::ISODateWithMs);
            }
        }
        return files;
    }

    // `reminders`: how many the file holds, the example reminders of a first start by default.
    void expectEveryDataFileWritten(int reminders = 9)
    {
        const QString user = platform::dataDir() + "/User-1/";
        EXPECT_EQ(Module1::Load_Reminders(user + "reminders.dat"), 0);
        int inUse = 0;
        for (const auto& slot : RemindersModule::ReminderTable)
            inUse += slot.InUse == -1 ? 1 : 0;
        EXPECT_EQ(inUse, reminders);
        EXPECT_EQ(Module1::Load_Links(user + "links.dat"), 0);
        EXPECT_EQ(Module1::Load_Notes(user + "notes.dat"), 0);
        EXPECT_TRUE(MessageWinRoutines::LoadRemindAgainQueue(user + "rareminders.dat"));
        EXPECT_TRUE(QFileInfo(user + "rcategories.txt").isFile());
        const std::optional<QByteArray> hkcu = platform::readWholeFile(platform::configDir() + "/hkcu.reg");
        ASSERT_TRUE(hkcu.has_value());
        EXPECT_TRUE(hkcu->contains("\"First Time\"=dword:00000000"));
    }

    // The examples hold 400 reminders (over 128 KiB), which the exit writes to the user's file, and
    // the first copy's files are held to 64 KiB, as on a full disk: that one write fails.
    void fillTheDiskForTheReminders()
    {
        RemindersModule::resetReminderTable(400);
        for (int i = 0; i < 400; ++i) {
            auto r = std::make_shared<ReminderClass>();
            r->SetDefaultValues();
            r->rs_ID = i + 1;
            r->rs_Text = QString(300, QLatin1Char('x'));
            RemindersModule::ReminderTable[static_cast<size_t>(i)] = {-1, 0, r};
        }
        const QString examples = env.resources() + "/examplereminders.dat";
        ASSERT_TRUE(Module1::Save_Reminders(examples));
        ASSERT_GT(QFileInfo(examples).size(), 128 * 1024);
        first.setChildProcessModifier([] {
            rlimit limit{64 * 1024, 64 * 1024};
            setrlimit(RLIMIT_FSIZE, &limit);
        });
    }

    testsupport::TempEnv env;
    testsupport::TestServices services;
    QProcess first;
    QProcess second;
};

TEST_F(ProgramRun, SigtermSavesEverythingAndASecondCopyEndsAtOnce)
{
    start(first);
    ASSERT_TRUE(waitUntilStartedUp());

    const QMap<QString, QString> before = snapshot();
    start(second);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(snapshot(), before) << "the second copy touches no file";
    EXPECT_EQ(first.state(), QProcess::Running) << "the first copy still owns the data";

    stop(first);
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    expectEveryDataFileWritten();
    EXPECT_FALSE(QFile::exists(platform::dataDir() + "/tolvane.lock")) << "the lock goes with the run";
}

// A second start ends at the single-instance check without reading the settings: a damaged
// settings file is neither read nor copied aside by it.
TEST_F(ProgramRun, ASecondCopyDoesNotReadTheSettings)
{
    start(first);
    ASSERT_TRUE(waitUntilStartedUp());
    ASSERT_TRUE(platform::writeFileSafely(platform::configDir() + "/hkcu.reg", "damaged"));
    const QMap<QString, QString> before = snapshot();
    start(second);
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(snapshot(), before) << "no copy of the damaged file, no file touched";
    stop(first);
}

TEST_F(ProgramRun, ACrashedRunDoesNotBlockTheNextStart)
{
    start(first);
    ASSERT_TRUE(waitUntilRunning());
    stop(first, SIGKILL);
    ASSERT_TRUE(QFile::exists(platform::dataDir() + "/tolvane.lock")) << "a crash leaves its lock";

    start(first);
    ASSERT_TRUE(waitUntilRunning());
    stop(first, SIGHUP);
    EXPECT_EQ(first.exitCode(), 0);
    expectEveryDataFileWritten();
}

// A change is in its file a few seconds after it was made, not only at the exit: the engine's
// written fields of a delivery survive a kill, and the next start reads them.
TEST_F(ProgramRun, AChangeIsInItsFileBeforeAKill)
{
    const QString user = platform::dataDir() + "/User-1/";
    ASSERT_TRUE(platform::ensurePrivateDir(user));
    RemindersModule::resetReminderTable();
    auto r = std::make_shared<ReminderClass>();
    r->SetDefaultValues();
    r->rs_DayCreated = 0;
    r->rs_ID = 1;
    r->rs_ID2 = 5;
    r->rs_Reminder_Type = 0; // a line on the toolbar
    r->rs_PlaySound = 0;
    r->rs_Text = QStringLiteral("Delivered at start-up");
    r->AddNewHourSetup(-1, -1, 0, 0); // at start-up, once
    RemindersModule::ReminderTable[0] = {-1, 0, r};
    ASSERT_TRUE(Module1::Save_Reminders(user + "reminders.dat"));
    const auto lastRun = [&]() -> qint32 {
        RemindersModule::resetReminderTable();
        if (Module1::Load_Reminders(user + "reminders.dat") != 0)
            return -1;
        const qint32 slot = RemindersModule::FindReminderById(1, 5);
        return slot < 0 ? -1 : RemindersModule::ReminderTable[size_t(slot)].Reminder->rs_LastExecutedDate;
    };
    r->rs_LastExecutedDate = 0;
    ASSERT_TRUE(Module1::Save_Reminders(user + "reminders.dat"));
    ASSERT_EQ(lastRun(), 0);

    start(first);
    ASSERT_TRUE(waitUntilRunning());
    QElapsedTimer waited;
    waited.start();
    while (lastRun() <= 0 && waited.elapsed() < 30000)
        QThread::msleep(100);
    stop(first, SIGKILL);
    const qint32 delivered = lastRun();
    EXPECT_GT(delivered, 0) << "the delivery is in the file before the kill";

    start(first, QProcess::SeparateChannels);
    ASSERT_TRUE(waitUntilRunning());
    stop(first);
    EXPECT_FALSE(first.readAllStandardError().contains("Error loading"));
    EXPECT_EQ(lastRun(), delivered) << "the next start read it, and delivered nothing again";
}

// A reminders file of `count` reminders in the user folder, written before the start.
QByteArray putReminders(int count, int textLength)
{
    const QString user = platform::dataDir() + "/User-1/";
    EXPECT_TRUE(platform::ensurePrivateDir(user));
    RemindersModule::resetReminderTable(count);
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = i + 1;
        r->rs_Text = QString(textLength, QLatin1Char('x'));
        // Switched off, so that none is delivered while the test runs, whatever the time of day
        // (a delivery writes its day into the reminder): the program holds what the file holds.
        r->rs_Enabled = 0;
        RemindersModule::ReminderTable[static_cast<size_t>(i)] = {-1, 0, r};
    }
    EXPECT_TRUE(Module1::Save_Reminders(user + "reminders.dat"));
    RemindersModule::resetReminderTable();
    return platform::readWholeFile(user + "reminders.dat").value_or(QByteArray());
}

// True while the process has a file of `folder` whose name starts with `name` open: at the exit, a
// file being written (its temporary, ".NAME.tolvane-unsaved-...").
bool hasFileOpenIn(pid_t pid, const QString& folder, const QByteArray& name = {})
{
    const QByteArray prefix = QFile::encodeName(folder) + '/' + name;
    const QByteArray fds = "/proc/" + QByteArray::number(pid) + "/fd/";
    DIR* dir = ::opendir(fds.constData());
    if (!dir)
        return false;
    bool open = false;
    while (const dirent* entry = ::readdir(dir)) {
        char target[4096];
        const ssize_t n = ::readlink((fds + entry->d_name).constData(), target, sizeof target);
        open = open || (n > 0 && QByteArray(target, n).startsWith(prefix));
    }
    ::closedir(dir);
    return open;
}

// Stops the process and waits until it has stopped; false once it has ended.
bool holdStill(pid_t pid)
{
    if (::kill(pid, SIGSTOP) != 0)
        return false;
    const QString stat = QStringLiteral("/proc/%1/stat").arg(pid);
    for (;;) {
        QFile f(stat);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        // The state follows the command name in parentheses.
        const QByteArray line = f.readAll();
        const qsizetype close = line.lastIndexOf(')');
        const char state = close >= 0 && close + 2 < line.size() ? line[close + 2] : 'Z';
        if (state == 'T' || state == 't')
            return true;
        if (state == 'Z' || state == 'X')
            return false;
    }
}

ino_t inodeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Sends SIGTERM, then holds the process still each time it is looked at until it is caught with
// the temporary of `name` in `folder` open (between two looks it runs for a millisecond), and
// sends `second` there; then lets it go on. False when it was not caught writing.
bool stopTwiceWhileWriting(pid_t pid, const QString& folder, const QByteArray& name, int second)
{
    if (::kill(pid, SIGTERM) != 0)
        return false;
    QElapsedTimer waited;
    waited.start();
    bool writing = false;
    while (!writing && waited.elapsed() < 60000 && holdStill(pid)) {
        writing = hasFileOpenIn(pid, folder, name);
        if (!writing) {
            ::kill(pid, SIGCONT);
            QThread::usleep(1000);
        }
    }
    if (writing)
        ::kill(pid, second);
    ::kill(pid, SIGCONT);
    return writing;
}

// A second stop signal while the exit writes the files (a session manager or `timeout` sends
// one to the process and one to its group) waits for the writes: every file is written and the
// run ends as after one.
class ProgramRunSecondSignal : public ProgramRun, public ::testing::WithParamInterface<int>
{};

TEST_P(ProgramRunSecondSignal, LeavesEveryFileWritten)
{
    // A file large enough that the exit is caught while it writes it (the bytes are made in
    // memory first, so the file is open only while it is written and synced). They are the
    // examples of a new user: not in the user's file yet, so the exit writes them, and nothing
    // else writes a file of the user folder before it.
    constexpr int kReminders = 20000;
    const QString user = platform::dataDir() + "/User-1";
    putReminders(kReminders, 1000);
    const QString examples = env.resources() + "/examplereminders.dat";
    QFile::remove(examples);
    ASSERT_TRUE(QFile::rename(user + "/reminders.dat", examples));
    start(first);
    ASSERT_TRUE(waitUntilRunning());
    const auto pid = static_cast<pid_t>(first.processId());
    const ino_t before = inodeOf(user + "/reminders.dat");

    // The other files are written beside it, the settings too: the reminders' file is the one
    // still being written when the second signal comes.
    ASSERT_TRUE(stopTwiceWhileWriting(pid, user, ".reminders.dat.", GetParam()))
        << "the exit was not caught writing";
    ASSERT_TRUE(first.waitForFinished(60000));

    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << "not ended by the second signal";
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_NE(inodeOf(user + "/reminders.dat"), before) << "the reminders file was written again";
    expectEveryDataFileWritten(kReminders);
}

const char* signalName(int number)
{
    switch (number) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "SIGHUP";
    }
}

INSTANTIATE_TEST_SUITE_P(Each, ProgramRunSecondSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& row) { return signalName(row.param); });

// A file size limit (as on a full disk) fails the large reminders file's save with its message and
// reason, leaves nothing half written, and every other file is still written. The reminders come
// from the examples, so the user's file does not hold them yet.
TEST_F(ProgramRun, AFileSizeLimitFailsOnlyTheSaveThatPassesIt)
{
    const QString user = platform::dataDir() + "/User-1/";
    ASSERT_TRUE(platform::ensurePrivateDir(user));
    fillTheDiskForTheReminders();
    start(first, QProcess::SeparateChannels);
    ASSERT_TRUE(waitUntilRunning());
    stop(first);
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << "not ended by SIGXFSZ";
    EXPECT_EQ(first.exitCode(), 0);
    // With the file's path, and no word of an earlier version: there was none.
    const QByteArray said = first.readAllStandardError();
    EXPECT_TRUE(said.contains("Tolvane message: Error saving reminders\r\n" + QFile::encodeName(user) +
                              "reminders.dat:\r\nFile too large"))
        << said.toStdString();
    EXPECT_FALSE(said.contains("earlier version"));
    EXPECT_FALSE(QFileInfo::exists(user + "reminders.dat"));
    EXPECT_EQ(QDir(user).entryList({".reminders.dat.*"}, QDir::Files | QDir::Hidden), QStringList{})
        << "nothing half written";
    EXPECT_EQ(Module1::Load_Links(user + "links.dat"), 0);
    EXPECT_EQ(Module1::Load_Notes(user + "notes.dat"), 0);
    EXPECT_TRUE(QFileInfo(user + "rareminders.dat").isFile());
    EXPECT_TRUE(QFileInfo(user + "rcategories.txt").isFile());
    EXPECT_TRUE(platform::readWholeFile(platform::configDir() + "/hkcu.reg")
                    ->contains("\"First Time\"=dword:00000000"));
}

// What an exit begun by a stop signal could not write (a logout onto a full disk: a file size limit
// fails the large reminders file) is said at the next start, with the reason, and at no start
// after it.
TEST_F(ProgramRun, WhatAStopSignalsExitCouldNotWriteIsSaidAtTheNextStartOnce)
{
    const QString user = platform::dataDir() + "/User-1/";
    const QByteArray lastExit =
        ExitMessages::lastExitText(
            {platform::exitFailureText("Error saving reminders",
                                       {user + "reminders.dat", "File too large", false})})
            .toUtf8();

    fillTheDiskForTheReminders();
    start(first, QProcess::SeparateChannels);
    ASSERT_TRUE(waitUntilRunning());
    stop(first);
    ASSERT_TRUE(first.readAllStandardError().contains("File too large"));
    first.setChildProcessModifier({});
    for (const bool said : {true, false}) {
        SCOPED_TRACE(said ? "the next start" : "the start after it");
        start(first, QProcess::SeparateChannels);
        ASSERT_TRUE(waitUntilRunning());
        stop(first);
        const QByteArray out = first.readAllStandardError();
        EXPECT_EQ(out.contains("Tolvane message: " + lastExit + "\n"), said) << out.toStdString();
    }
}

// While it lives, a disk on which every sync of a program started with its environment waits (a
// preloaded library), as on a disk that stalls each one for a minute or more.
class HeldSyncs
{
public:
    explicit HeldSyncs(const QString& folder) : m_gate(folder + "/syncs held"), m_log(folder + "/held syncs")
    {
        QFile::remove(m_log);
        EXPECT_TRUE(platform::writeFileSafely(m_gate, "held"));
    }
    // The syncs go on.
    ~HeldSyncs() { QFile::remove(m_gate); }
    HeldSyncs(const HeldSyncs&) = delete;
    HeldSyncs& operator=(const HeldSyncs&) = delete;

    QMap<QString, QString> environment() const
    {
        // The sanitizers' run time need not come first: the library only passes the syncs on.
        return {{"LD_PRELOAD", TOLVANE_STALL_SYNCS},
                {"ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0"},
                {"STALL_SYNCS_GATE", m_gate},
                {"STALL_SYNCS_LOG", m_log}};
    }
    // True once a sync waits (within 30 s).
    bool waitUntilASyncWaits() const
    {
        QElapsedTimer waited;
        waited.start();
        while (!QFileInfo(m_log).exists() && waited.elapsed() < 30000)
            QThread::msleep(20);
        return QFileInfo(m_log).exists();
    }

private:
    const QString m_gate;
    const QString m_log;
};

// Reads the program's standard error until it holds `text` (within 30 s); what it read.
QByteArray readErrorsUntil(QProcess& p, const QByteArray& text)
{
    p.setReadChannel(QProcess::StandardError);
    QByteArray said = p.readAllStandardError();
    QElapsedTimer waited;
    waited.start();
    while (!said.contains(text) && waited.elapsed() < 30000 && p.waitForReadyRead(1000))
        said += p.readAllStandardError();
    return said;
}

// With every sync of the disk held (a logout's stalled disk at the next start): the first start
// in a new data folder, and a start after an exit that could not write, show the toolbar and run
// their event loop while the syncs they made after the first picture wait, and the last exit's
// failure is said meanwhile. Once the disk answers, the note is emptied and its room kept: the
// start after says nothing.
TEST_F(ProgramRun, AStartShowsTheToolbarAndSaysTheLastExitWhileEverySyncIsHeld)
{
    const QString user = platform::dataDir() + "/User-1/";
    const QByteArray lastExit =
        "Tolvane message: " +
        ExitMessages::lastExitText(
            {platform::exitFailureText("Error saving reminders",
                                       {user + "reminders.dat", "File too large", false})})
            .toUtf8() +
        "\n";
    const platform::ExitNote note(platform::dataDir());
    for (const bool lastExitFailed : {true, false}) {
        SCOPED_TRACE(lastExitFailed ? "a start after an exit that could not write"
                                    : "the first start in a new data folder");
        if (lastExitFailed) {
            fillTheDiskForTheReminders();
            start(first);
            ASSERT_TRUE(waitUntilRunning());
            stop(first);
            first.setChildProcessModifier({});
            ASSERT_EQ(note.read().size(), 1);
        } else {
            ASSERT_TRUE(QDir(env.dataHome()).removeRecursively());
            ASSERT_TRUE(QDir(env.configHome()).removeRecursively());
        }
        {
            HeldSyncs disk(env.root());
            start(first, QProcess::SeparateChannels, disk.environment());
            EXPECT_TRUE(waitUntilRunning()) << "the toolbar is shown and answers";
            EXPECT_TRUE(disk.waitUntilASyncWaits()) << "the disk holds the start's syncs";
            if (lastExitFailed) {
                EXPECT_TRUE(readErrorsUntil(first, lastExit).contains(lastExit))
                    << "said while the disk waits";
            }
            EXPECT_EQ(first.state(), QProcess::Running);
        }
        stop(first);
        EXPECT_EQ(first.exitCode(), 0);
        EXPECT_TRUE(note.read().isEmpty()) << "the next start says nothing";
        EXPECT_EQ(QFileInfo(note.path()).size(), platform::ExitNote::kRoom) << "the note's room";
    }
}

// Under umask 000 every file the program makes is the user's alone; the temporary files of a run
// killed while saving are cleared at the next start, and the copies a user keeps beside the data
// and settings files (a ".backup", a date, six letters) survive it.
TEST_F(ProgramRun, EveryFileIsPrivateAndStaleTemporariesGo)
{
    const QString user = platform::dataDir() + "/User-1";
    const QString autostart = env.configHome() + "/autostart";
    ASSERT_TRUE(platform::ensurePrivateDir(user));
    ASSERT_TRUE(platform::ensurePrivateDir(autostart));
    QStringList stale;
    QStringList copies;
    const QList<QPair<QString, QStringList>> places = {
        {platform::configDir(), {"hkcu.reg", "hklm.reg"}},
        {platform::dataDir(), {"temp.dat", "runagain.txt"}},
        {user, {"reminders.dat", "rareminders.dat", "links.dat", "notes.dat", "rcategories.txt"}},
        {autostart, {"tolvane.desktop"}}};
    for (const auto& [folder, files] : places) {
        for (const QString& file : files) {
            stale << folder + "/." + file + ".tolvane-unsaved-a1B2c3";
            for (const char* copy : {".backup", ".240601", ".abcdef", ".orig01"})
                copies << folder + "/" + file + copy;
        }
    }
    for (const QString& f : stale) {
        ASSERT_TRUE(platform::isTemporaryName(QFileInfo(f).fileName())) << f.toStdString();
        ASSERT_TRUE(platform::writeFileSafely(f, "half written"));
    }
    for (const QString& f : copies)
        ASSERT_TRUE(platform::writeFileSafely(f, "the user's copy"));
    const QString keep = user + "/reminders.dat.unreadable";
    ASSERT_TRUE(platform::writeFileSafely(keep, "kept"));
    auto expectCopiesKept = [&](const char* when) {
        for (const QString& f : copies)
            EXPECT_EQ(platform::readWholeFile(f).value_or("gone"), QByteArray("the user's copy"))
                << f.toStdString() << " " << when;
    };

    first.setChildProcessModifier([] { ::umask(0); });
    start(first);
    ASSERT_TRUE(waitUntilRunning());
    auto expectPrivate = [&](const char* when) {
        for (const QString& root : {env.dataHome(), env.configHome()}) {
            QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                it.next();
                const QFileInfo info = it.fileInfo();
                if (info.isSymLink() || (!info.isFile() && !info.isDir()))
                    continue; // the socket restricts itself
                if (info.isDir() && !info.filePath().contains("/tolvane"))
                    continue; // the test's own folders
                const auto mode = QFile::permissions(info.filePath()) &
                                  (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                   QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther);
                const auto wanted = info.isDir() ? (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                                                 : (QFile::ReadOwner | QFile::WriteOwner);
                EXPECT_EQ(int(mode), int(wanted)) << info.filePath().toStdString() << " " << when;
            }
        }
    };
    expectPrivate("while running");
    expectCopiesKept("while running");
    for (const QString& f : stale)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    EXPECT_TRUE(QFile::exists(platform::dataDir() + "/tolvane.lock"));
    stop(first);
    expectPrivate("after the exit");
    expectCopiesKept("after the exit");
    EXPECT_EQ(platform::readWholeFile(keep), QByteArray("kept"));
}

// A data file removed while the program runs, its table unchanged, is on disk again after the
// exit with what the program holds, for each of the five files; the others are not written.
TEST_F(ProgramRun, ADataFileRemovedWhileRunningIsWrittenAtTheExit)
{
    const QString user = platform::dataDir() + "/User-1/";
    // A first run writes every file, as the program makes them.
    start(first);
    ASSERT_TRUE(waitUntilRunning());
    stop(first);
    expectEveryDataFileWritten();
    const char* const files[] = {"reminders.dat", "rareminders.dat", "links.dat", "notes.dat",
                                 "rcategories.txt"};
    for (const char* removed : files) {
        SCOPED_TRACE(removed);
        start(first);
        ASSERT_TRUE(waitUntilRunning());
        QMap<QString, QByteArray> held;
        QMap<QString, ino_t> inodes;
        for (const char* name : files) {
            held[name] = platform::readWholeFile(user + name).value_or("(none)");
            inodes[name] = inodeOf(user + name);
        }
        ASSERT_TRUE(QFile::remove(user + removed));
        stop(first);
        EXPECT_EQ(first.exitCode(), 0);
        for (const char* name : files) {
            EXPECT_EQ(platform::readWholeFile(user + name).value_or("(none)"), held[name]) << name;
            if (QLatin1String(name) != QLatin1String(removed)) {
                EXPECT_EQ(inodeOf(user + name), inodes[name]) << name << " was not written again";
            }
        }
    }
    expectEveryDataFileWritten();
}

// The user folder, or the whole data folder, removed while the program runs with 1,000 reminders
// loaded, then a stop signal: every data file is written back, its folders made again, the user's
// alone, and nothing fails.
TEST_F(ProgramRun, ADataFolderRemovedWhileRunningIsWrittenBackWhole)
{
    constexpr int kReminders = 1000;
    const QString data = platform::dataDir();
    const QString user = data + "/User-1";
    for (const QString& removed : {user, data}) {
        SCOPED_TRACE(removed.toStdString());
        const QByteArray held = putReminders(kReminders, 40);
        start(first, QProcess::SeparateChannels);
        ASSERT_TRUE(waitUntilRunning());
        // The program may be writing into the folder meanwhile (its copies after the first
        // picture), which leaves it not empty: removed again, as a user's second rm -rf would.
        for (int tries = 0; tries < 50 && !QDir(removed).removeRecursively(); ++tries)
            QThread::msleep(20);
        ASSERT_FALSE(QFileInfo::exists(removed));
        stop(first);
        EXPECT_EQ(first.exitCode(), 0);
        const QByteArray said = first.readAllStandardError();
        EXPECT_FALSE(said.contains("Error saving")) << said.toStdString();
        EXPECT_EQ(platform::readWholeFile(user + "/reminders.dat").value_or("(none)"), held);
        for (const QString& folder : {user, data}) {
            EXPECT_EQ(QFile::permissions(folder) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                << folder.toStdString();
        }
        expectEveryDataFileWritten(kReminders);
    }
}

// With 100,000 reminders in the user's file, the file removed while the program runs, and a
// second stop signal while the exit writes it, the file is on disk whole after the exit.
TEST_F(ProgramRun, ALargeRemindersFileRemovedWhileRunningSurvivesTwoStopSignals)
{
    constexpr int kReminders = 100000;
    const QString user = platform::dataDir() + "/User-1";
    const QByteArray held = putReminders(kReminders, 40);
    start(first);
    ASSERT_TRUE(waitUntilRunning());
    ASSERT_TRUE(QFile::remove(user + "/reminders.dat"));
    ASSERT_TRUE(
        stopTwiceWhileWriting(static_cast<pid_t>(first.processId()), user, ".reminders.dat.", SIGTERM))
        << "the exit was not caught writing";
    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << "not ended by the second signal";
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(platform::readWholeFile(user + "/reminders.dat").value_or("(none)"), held);
    expectEveryDataFileWritten(kReminders);
}

} // namespace
