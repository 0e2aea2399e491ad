// The real opener: started with the address as its one argument, never through a shell, and
// what it said at its end told once from the event loop.
#include "platform/gui/QtShell.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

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

struct EndCase
{
    const char* name;
    const char* body;
    bool opened;
};

class QtShellOpen : public ::testing::TestWithParam<EndCase>
{};

TEST_P(QtShellOpen, TellsOnceFromTheEventLoopHowTheOpenerEnded)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    platform::QtShell shell(writeOpener(dir, GetParam().body));
    std::vector<bool> told;
    ASSERT_TRUE(shell.open(QStringLiteral("https://example.com/a b;$(x)"),
                           [&told](bool opened) { told.push_back(opened); }));
    EXPECT_TRUE(told.empty()) << "the open does not wait for the opener";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !told.empty(); }, 20000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(told, std::vector<bool>{GetParam().opened});
    QFile args(dir.filePath(QStringLiteral("args")));
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(args.readAll(), QByteArray("https://example.com/a%20b;$(x)|")) << "one argument, no shell";
}

INSTANTIATE_TEST_SUITE_P(Ends, QtShellOpen,
                         ::testing::Values(EndCase{"Opened", "exit 0", true},
                                           EndCase{"NoMethodAvailable", "exit 3", false},
                                           EndCase{"Killed", "kill -KILL $$", false}),
                         [](const ::testing::TestParamInfo<EndCase>& row) {
                             return std::string(row.param.name);
                         });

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
