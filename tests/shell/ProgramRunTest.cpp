// Runs the real program on a temporary data folder, headless, and ends it the way a desktop
// session does: with SIGTERM.
#include "TempEnv.h"
#include "TestServices.h"
#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QMap>
#include <QProcess>
#include <QThread>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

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
    void start(QProcess& p, QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "offscreen");
        e.insert("TOLVANE_UNATTENDED", "1");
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

    void expectEveryDataFileWritten()
    {
        const QString user = platform::dataDir() + "/User-1/";
        EXPECT_EQ(Module1::Load_Reminders(user + "reminders.dat"), 0);
        int inUse = 0;
        for (const auto& slot : RemindersModule::ReminderTable)
            inUse += slot.InUse == -1 ? 1 : 0;
        EXPECT_EQ(inUse, 9) << "the example reminders of the first start";
        EXPECT_EQ(Module1::Load_Links(user + "links.dat"), 0);
        EXPECT_EQ(Module1::Load_Notes(user + "notes.dat"), 0);
        EXPECT_TRUE(MessageWinRoutines::LoadRemindAgainQueue(user + "rareminders.dat"));
        EXPECT_TRUE(QFileInfo(user + "rcategories.txt").isFile());
        const std::optional<QByteArray> hkcu = platform::readWholeFile(platform::configDir() + "/hkcu.reg");
        ASSERT_TRUE(hkcu.has_value());
        EXPECT_TRUE(hkcu->contains("\"First Time\"=dword:00000000"));
    }

    testsupport::TempEnv env;
    testsupport::TestServices services;
    QProcess first;
    QProcess second;
};

TEST_F(ProgramRun, SigtermSavesEverythingAndASecondCopyEndsAtOnce)
{
    start(first);
    ASSERT_TRUE(waitUntilRunning());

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
    ASSERT_TRUE(waitUntilRunning());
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

// A file size limit (as on a full disk) fails the large reminders file's save with its message,
// keeps the old file whole, and every other file is still written.
TEST_F(ProgramRun, AFileSizeLimitFailsOnlyTheSaveThatPassesIt)
{
    const QString user = platform::dataDir() + "/User-1/";
    ASSERT_TRUE(platform::ensurePrivateDir(user));
    RemindersModule::resetReminderTable(400);
    for (int i = 0; i < 400; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = i + 1;
        r->rs_Text = QString(300, QLatin1Char('x'));
        RemindersModule::ReminderTable[static_cast<size_t>(i)] = {-1, 0, r};
    }
    ASSERT_TRUE(Module1::Save_Reminders(user + "reminders.dat"));
    const std::optional<QByteArray> reminders = platform::readWholeFile(user + "reminders.dat");
    ASSERT_GT(reminders->size(), 128 * 1024);

    first.setChildProcessModifier([] {
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    start(first, QProcess::SeparateChannels);
    ASSERT_TRUE(waitUntilRunning());
    stop(first);
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << "not ended by SIGXFSZ";
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(first.readAllStandardError().contains("Tolvane message: Error saving reminders"));
    EXPECT_EQ(platform::readWholeFile(user + "reminders.dat"), reminders) << "the old file stays whole";
    EXPECT_EQ(Module1::Load_Links(user + "links.dat"), 0);
    EXPECT_EQ(Module1::Load_Notes(user + "notes.dat"), 0);
    EXPECT_TRUE(QFileInfo(user + "rareminders.dat").isFile());
    EXPECT_TRUE(QFileInfo(user + "rcategories.txt").isFile());
    EXPECT_TRUE(platform::readWholeFile(platform::configDir() + "/hkcu.reg")
                    ->contains("\"First Time\"=dword:00000000"));
}

// Under umask 000 every file the program makes is the user's alone, and the temporary files of
// a run killed while saving are cleared at the next start.
TEST_F(ProgramRun, EveryFileIsPrivateAndStaleTemporariesGo)
{
    ASSERT_TRUE(platform::ensurePrivateDir(platform::dataDir() + "/User-1"));
    const QStringList stale = {platform::configDir() + "/hkcu.reg.KzeLJF",
                               platform::dataDir() + "/User-1/reminders.dat.a1B2c3"};
    for (const QString& f : stale)
        ASSERT_TRUE(platform::writeFileSafely(f, "half written"));
    const QString keep = platform::dataDir() + "/User-1/reminders.dat.unreadable";
    ASSERT_TRUE(platform::writeFileSafely(keep, "kept"));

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
    EXPECT_TRUE(QFile::exists(platform::dataDir() + "/tolvane.lock"));
    stop(first);
    expectPrivate("after the exit");
    for (const QString& f : stale)
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
    EXPECT_EQ(platform::readWholeFile(keep), QByteArray("kept"));
}

} // namespace
