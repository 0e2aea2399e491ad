#include "platform/SafeFile.h"
#include "FileSizeLimit.h"
#include "TempEnv.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(SafeFile, FailedWriteLeavesTheOldFileWhole)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/reminders.dat";
    ASSERT_TRUE(platform::writeFileSafely(path, QByteArray("old contents")));

    QString error;
    bool ok = platform::writeFileSafely(
        path,
        [](QIODevice& dev) {
            dev.write("new, but");
            return false; // the writer gives up halfway
        },
        &error);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(platform::readWholeFile(path).value_or("?"), QByteArray("old contents"));
}

TEST(SafeFile, AFullDiskLeavesTheOldFileWhole)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/reminders.dat";
    ASSERT_TRUE(platform::writeFileSafely(path, QByteArray("old contents")));
    // Small and large writes, in one piece and in many: every one hits the limit.
    for (qsizetype size : {200, 20000}) {
        for (int pieces : {1, 50}) {
            bool ok = true;
            {
                testsupport::FileSizeLimit disk(100);
                ok = platform::writeFileSafely(path, [&](QIODevice& dev) {
                    const QByteArray piece(size / pieces, 'x');
                    for (int i = 0; i < pieces; ++i) {
                        if (dev.write(piece) != piece.size())
                            return false;
                    }
                    return true;
                });
            }
            EXPECT_FALSE(ok) << size << " bytes in " << pieces;
            EXPECT_EQ(platform::readWholeFile(path).value_or("?"), QByteArray("old contents"));
        }
    }
}

TEST(SafeFile, WriteIntoAMissingFolderFails)
{
    testsupport::TempEnv env;
    EXPECT_FALSE(platform::writeFileSafely(env.root() + "/no/such/folder/f.dat", QByteArray("x")));
}

TEST(SafeFile, KeepAsideCopiesTheUnreadableFile)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/notes.dat";
    ASSERT_TRUE(platform::writeFileSafely(path, QByteArray("\x01\x02garbage", 9)));
    ASSERT_TRUE(platform::keepAside(path));
    EXPECT_EQ(platform::readWholeFile(platform::asideName(path)).value_or("?"),
              QByteArray("\x01\x02garbage", 9));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(platform::keepAside(env.root() + "/missing.dat"));
}

TEST(Paths, FoldersFollowTheEnvironmentAndArePrivate)
{
    testsupport::TempEnv env;
    EXPECT_EQ(platform::dataDir(), env.dataHome() + "/tolvane");
    EXPECT_EQ(platform::configDir(), env.configHome() + "/tolvane");
    EXPECT_EQ(platform::resourceDir(), env.resources());
    QFile::Permissions p = QFileInfo(platform::dataDir()).permissions();
    EXPECT_TRUE(p & QFile::WriteOwner);
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther));
}

} // namespace

namespace {

TEST(SafeFile, FailedLoadGuardHoldsTheFileUntilACopyIsKept)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/links.dat";
    ASSERT_TRUE(platform::writeFileSafely(path, QByteArray("damaged")));
    // A folder in the copy's place: the copy cannot be made.
    ASSERT_TRUE(QDir().mkpath(platform::asideName(path)));

    platform::FailedLoadGuard guard;
    guard.failedToLoad(path);
    EXPECT_FALSE(guard.maySave(path));
    EXPECT_TRUE(guard.maySave(env.root() + "/notes.dat")) << "other files are not held";

    ASSERT_TRUE(QDir(platform::asideName(path)).removeRecursively());
    EXPECT_TRUE(guard.maySave(path)) << "the copy is kept now";
    EXPECT_EQ(platform::readWholeFile(platform::asideName(path)).value_or("?"), QByteArray("damaged"));
}

} // namespace

namespace {

// Only "<name>.XXXXXX" with six letters or digits beside one of the names goes; the file itself,
// its kept copies and other files stay.
TEST(SafeFile, StaleTemporariesGoAndEverythingElseStays)
{
    testsupport::TempEnv env;
    const QString folder = env.root() + "/user";
    ASSERT_TRUE(QDir().mkpath(folder));
    const struct
    {
        const char* file;
        bool goes;
    } rows[] = {{"reminders.dat.a1B2c3", true},   {"links.bak.hold.Zz9Yy8", true},
                {"reminders.dat", false},         {"reminders.dat.unreadable", false},
                {"reminders.dat.a1B2c", false},   {"reminders.dat.a1B2c3d", false},
                {"reminders.dat.a1-2c3", false},  {"other.dat.a1B2c3", false},
                {"xreminders.dat.a1B2c3", false}, {".a1B2c3", false}};
    for (const auto& row : rows)
        ASSERT_TRUE(platform::writeFileSafely(folder + "/" + row.file, QByteArray("x")));
    platform::removeStaleTemporaries(folder,
                                     {QStringLiteral("reminders.dat"), QStringLiteral("links.bak.hold")});
    for (const auto& row : rows)
        EXPECT_EQ(QFile::exists(folder + "/" + row.file), !row.goes) << row.file;
}

} // namespace
