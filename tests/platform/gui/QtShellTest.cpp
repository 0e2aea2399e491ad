// The real opener: started with the address as its one argument, never through a shell, and
// what it said at its end told once from the event loop, when it said it soon enough to be its
// own.
#include "platform/gui/QtShell.h"
#include "TestServices.h"
#include "platform/ShellOpen.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An opener script in `dir` that records its arguments and runs `body`.
QString writeOpener(const QTemporaryDir& dir, const QByteArray& body)
{
    const QString path = dir.filePath(QStringLiteral("opener"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"" + dir.path().toUtf8() + "/args\"\n" + body + "\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

// The real shell, each open's end told to the caller and also kept for the test.
class WatchedShell : public platform::Shell
{
public:
    WatchedShell(QString opener, std::vector<bool>& told) : m_real(std::move(opener)), m_told(told) {}
    bool open(const QString& target, OpenEnded ended) override
    {
        return m_real.open(target, [this, ended](bool opened) {
            ended(opened);
            m_told.push_back(opened);
        });
    }
    bool startProgram(const QString& program, const QStringList& arguments,
                      platform::WindowMode mode) override
    {
        return m_real.startProgram(program, arguments, mode);
    }

private:
    platform::QtShell m_real;
    std::vector<bool>& m_told;
};

struct EndCase
{
    const char* name;
    const char* body;
    // How long after the start the opener ends.
    qint64 afterMs;
    bool opened;
};

class QtShellOpen : public ::testing::TestWithParam<EndCase>
{
protected:
    testsupport::TestServices ts;
};

// The opener waits at a gate (a named pipe) until the test has moved the clock on, then ends as
// the case says. An opener that fails within a few seconds of its start could not open the page,
// and the box says so; a status that comes later is the opened program's (xdg-open runs it in
// the foreground on a desktop it does not know), and nothing is said.
TEST_P(QtShellOpen, TellsOnceFromTheEventLoopHowTheOpenerEnded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray gate = dir.filePath(QStringLiteral("gate")).toLocal8Bit();
    ASSERT_EQ(::mkfifo(gate.constData(), 0600), 0);
    std::vector<bool> told;
    ts.services().shell = std::make_unique<WatchedShell>(
        writeOpener(dir, "read go < \"" + gate + "\"\n" + GetParam().body), told);
    const QString page = QStringLiteral("https://example.com/a b;$(x)");
    ASSERT_TRUE(ShellOpen::openPathOrSay(page));
    EXPECT_TRUE(told.empty()) << "the open does not wait for the opener";

    ts.clock.advanceMs(GetParam().afterMs);
    int fd = -1;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (fd = ::open(gate.constData(), O_WRONLY | O_NONBLOCK)) >= 0; }, 20000));
    EXPECT_EQ(::write(fd, "\n", 1), 1);
    ::close(fd);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 20000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, std::vector<bool>{GetParam().opened});
    EXPECT_EQ(ts.dialogs.prompts(),
              GetParam().opened ? QStringList() : QStringList{ShellOpen::cannotOpenMessage(page)});
    QFile args(dir.filePath(QStringLiteral("args")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("https://example.com/a%20b;$(x)|")) << "one argument, no shell";
}

INSTANTIATE_TEST_SUITE_P(
    Ends, QtShellOpen,
    ::testing::Values(EndCase{"Opened", "exit 0", 0, true}, EndCase{"NoMethodAvailable", "exit 3", 0, false},
                      EndCase{"Killed", "kill -KILL $$", 0, false},
                      EndCase{"FailsAtTheEndOfItsOwnSeconds", "exit 3", 5000, false},
                      EndCase{"TheOpenedProgramEndsAfterTakingOver", "exit 3", 5001, true},
                      EndCase{"TheOpenedProgramIsKilledHoursLater", "kill -KILL $$", 3 * 3600 * 1000, true}),
    [](const ::testing::TestParamInfo<EndCase>& row) { return std::string(row.param.name); });

TEST(QtShell, AnOpenerThatIsNotThereOpensNothingAndTellsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool told = false;
    for (const QString& opener :
         {dir.filePath(QStringLiteral("missing")), QStringLiteral("no-such-opener-here")}) {
        platform::QtShell shell(opener);
        EXPECT_FALSE(shell.open(QStringLiteral("https://example.com/"), [&told](bool) { told = true; }));
    }
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    platform::QtShell notAProgram(plain.fileName());
    EXPECT_FALSE(notAProgram.open(QStringLiteral("https://example.com/"), [&told](bool) { told = true; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(told);
}

} // namespace
