#include "platform/SafeFile.h"
#include "FileSizeLimit.h"
#include "TempEnv.h"
#include "platform/AfterFirstPicture.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <sys/stat.h>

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
    // Also under a writer that does not look at what its writes gave: the failed write is seen.
    QString error;
    bool ok = true;
    {
        testsupport::FileSizeLimit disk(100);
        ok = platform::writeFileSafely(
            path,
            [](QIODevice& dev) {
                dev.write(QByteArray(200, 'x'));
                return true;
            },
            &error);
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "File too large");
    EXPECT_EQ(platform::readWholeFile(path).value_or("?"), QByteArray("old contents"));
}

// A write makes its missing folders again, each the user's alone, so a data folder removed while
// the program runs is written back whole; never the folder of a link's target.
TEST(SafeFile, AWriteMakesItsMissingFoldersAgain)
{
    testsupport::TempEnv env;
    const QString folder = env.root() + "/removed/User-1";
    ASSERT_TRUE(platform::writeFileSafely(folder + "/f.dat", QByteArray("x")));
    EXPECT_EQ(platform::readWholeFile(folder + "/f.dat"), QByteArray("x"));
    for (const QString& made : {folder, env.root() + "/removed"}) {
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << made.toStdString();
    }

    const QString link = env.root() + "/linked.dat";
    ASSERT_TRUE(QFile::link(env.root() + "/unmounted/f.dat", link));
    EXPECT_FALSE(platform::writeFileSafely(link, QByteArray("x")));
    EXPECT_FALSE(QFileInfo::exists(env.root() + "/unmounted"));
}

// A folder removed while a write is between its temporary and its rename (another program
// clearing it) is made again, the user's alone, and the whole write made once more in it: a copy
// holds every byte of its file. Never the folder of a link's target: that write fails with the
// system's reason.
TEST(SafeFile, AWriteWhoseFolderGoesBeforeItsRenameWritesOnceMore)
{
    testsupport::TempEnv env;
    const QString folder = env.root() + "/User-1";
    const QString source = env.root() + "/source.dat";
    const QByteArray bytes(3 << 20, 'b'); // several parts of a copy
    ASSERT_TRUE(platform::writeFileSafely(source, bytes));
    const struct
    {
        const char* name;
        QString path;
        std::function<bool(const QString&, QString*)> write;
        bool written;
    } rows[] = {
        {"a write", folder + "/notes.dat",
         [&](const QString& p, QString* why) { return platform::writeFileSafely(p, bytes, why); }, true},
        {"a copy", folder + "/notes.bak",
         [&](const QString& p, QString* why) { return platform::copyFileSafely(source, p, why); }, true},
        {"through a link", env.root() + "/linked.dat",
         [&](const QString& p, QString* why) { return platform::writeFileSafely(p, bytes, why); }, false},
    };
    ASSERT_TRUE(QFile::link(folder + "/elsewhere.dat", env.root() + "/linked.dat"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(platform::ensurePrivateDir(folder));
        int syncs = 0;
        platform::WriteHooks hooks;
        hooks.beforeSync = [&](const QString&) {
            if (syncs++ == 0) {
                EXPECT_TRUE(QDir(folder).removeRecursively());
            }
            return 0;
        };
        platform::setWriteHooks(hooks);
        QString why;
        EXPECT_EQ(row.write(row.path, &why), row.written);
        platform::setWriteHooks({});
        if (!row.written) {
            EXPECT_EQ(why, "No such file or directory");
            EXPECT_FALSE(QFileInfo::exists(folder)) << "not made for a link";
            continue;
        }
        EXPECT_EQ(syncs, 2);
        EXPECT_EQ(platform::readWholeFile(row.path), bytes);
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QFileInfo(row.path).fileName()})
            << "no temporary left";
        struct stat st
        {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
    }
}

// What a load read is known by the digest of the bytes it read, made off the loading thread: at
// once from the bytes it holds, so a file that moves right after is no matter; for a load of the
// start-up, only once the program is on the screen, from the file as long as it stands as it was
// read (nothing waits for it before).
TEST(SafeFile, ALoadsDigestIsOfTheBytesItReadAndTheStartUpsWaitsForTheFirstPicture)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/reminders.dat";
    const QByteArray bytes = "the bytes the load read";
    const struct
    {
        const char* name;
        bool startUp;
        bool movesAfterTheRead;
        bool known;
    } rows[] = {
        {"a load", false, false, true},
        {"a load, the file moving right after", false, true, true},
        {"a load of the start-up", true, false, true},
        {"a load of the start-up, the file moving before the first picture", true, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(platform::writeFileSafely(path, bytes));
        {
            const platform::DigestsAfterFirstPicture later(row.startUp);
            platform::loadSettled(path, 1 << 20,
                                  [](const platform::DataFileBytes& read) { return read.bytes.has_value(); });
        }
        const std::optional<platform::BytesRead> read = platform::takeLoadedBytes(path);
        ASSERT_TRUE(read);
        EXPECT_FALSE(platform::takeLoadedBytes(path)) << "taken once";
        EXPECT_EQ(read->stamp, platform::fileStamp(path));
        if (row.movesAfterTheRead) {
            ASSERT_TRUE(platform::writeFileSafely(path, "another program's bytes"));
        }
        if (row.startUp) {
            EXPECT_TRUE(read->digest->get().isEmpty()) << "nothing before the first picture";
            platform::AfterFirstPicture::takeAll();
        }
        EXPECT_EQ(read->digest->get(), row.known ? platform::digestOf(bytes) : QByteArray());
    }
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

// The copy kept at the load is the user's to remove: a write after that keeps the file's bytes
// again before it writes over them.
TEST(SafeFile, AWriteAfterTheKeptCopyWasRemovedKeepsTheFileAgain)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/notes.dat";
    ASSERT_TRUE(platform::writeFileSafely(path, QByteArray("damaged")));
    platform::FailedLoadGuard guard;
    ASSERT_EQ(guard.failedToLoad(path), platform::asideName(path));
    ASSERT_TRUE(QFile::remove(platform::asideName(path)));

    EXPECT_TRUE(guard.writeOver(path, [](QIODevice& d) { return d.write("new") == 3; }).written);
    EXPECT_EQ(platform::readWholeFile(platform::asideName(path)).value_or("?"), QByteArray("damaged"));
    EXPECT_EQ(platform::readWholeFile(path), QByteArray("new"));
}

// The writes of a file that failed to load, on the writing thread: a copy that the disk has no
// room for is not begun, nor tried again while there is none; once kept, the file is not copied
// (nor read) again for the retries of its write. What is written is fingerprinted as it goes out.
TEST(SafeFile, TheWritesOfAFileThatFailedToLoadCopyItOnceAndReadNothingWhole)
{
    testsupport::TempEnv env;
    const QString path = env.root() + "/notes.dat";
    const QByteArray damaged(5000, 'd');
    ASSERT_TRUE(platform::writeFileSafely(path, damaged));
    qint64 room = 0;
    QStringList written;
    int refuse = 0;
    platform::setWriteHooks({[&](const QString& target) {
                                 written << QFileInfo(target).fileName();
                                 return QFileInfo(target).fileName() == "notes.dat" ? refuse : 0;
                             },
                             [&](const QString&) { return room; }});
    platform::FailedLoadGuard guard;
    EXPECT_EQ(guard.failedToLoad(path), QString()) << "no room for the copy";
    written.clear();
    const auto write = [&] {
        return guard.writeOver(path, [](QIODevice& d) { return d.write("new") == 3; });
    };
    for (int retry = 0; retry < 2; ++retry) {
        const platform::WriteResult refused = write();
        EXPECT_FALSE(refused.written);
        EXPECT_TRUE(refused.reason.contains("No space left on device")) << refused.reason.toStdString();
    }
    EXPECT_EQ(written, QStringList{}) << "no copy begun";
    EXPECT_EQ(platform::readWholeFile(path), damaged);

    // Room again, but the file's own write fails: the copy is made once.
    room = 1 << 20;
    refuse = ENOSPC;
    for (int retry = 0; retry < 3; ++retry) {
        const platform::WriteResult failed = write();
        EXPECT_FALSE(failed.written);
        EXPECT_EQ(failed.reason, "No space left on device");
    }
    EXPECT_EQ(written, (QStringList{"notes.dat.unreadable", "notes.dat", "notes.dat", "notes.dat"}));
    EXPECT_EQ(platform::readWholeFile(platform::asideName(path)), damaged);

    refuse = 0;
    EXPECT_TRUE(write().written);
    platform::setWriteHooks({});
    EXPECT_EQ(platform::readWholeFile(path), QByteArray("new"));
    EXPECT_EQ(platform::readWholeFile(platform::FailedLoadGuard::holdName(path)),
              QCryptographicHash::hash("new", QCryptographicHash::Sha256).toHex());
}

} // namespace

namespace {

// The temporary file a write makes is the one name the sweep takes: the file itself, the copies
// a user keeps beside it (shaped like any other program's temporary names too) and other files
// stay. A write that gives up leaves no temporary file.
TEST(SafeFile, TheSweepTakesTheWritesTemporaryFileAndNothingOfTheUsers)
{
    testsupport::TempEnv env;
    const QString folder = env.root() + "/user";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QStringList kept = {"reminders.dat",        "reminders.dat.backup", "reminders.dat.240601",
                              "reminders.dat.abcdef", "reminders.dat.a1B2c3", "reminders.dat.unreadable",
                              ".reminders.dat.swp",   "notes.dat.orig01",     ".hidden"};
    for (const QString& name : kept)
        ASSERT_TRUE(platform::writeFileSafely(folder + "/" + name, QByteArray("mine")));

    QStringList during;
    EXPECT_FALSE(platform::writeFileSafely(folder + "/reminders.dat", [&](QIODevice& device) {
        device.write("half");
        during = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        return false;
    }));
    for (const QString& name : kept)
        during.removeOne(name);
    ASSERT_EQ(during.size(), 1) << "one temporary file while the write runs";
    const QString temporary = during.front();
    EXPECT_TRUE(platform::isTemporaryName(temporary)) << temporary.toStdString();
    EXPECT_FALSE(QFile::exists(folder + "/" + temporary)) << "a write that gave up leaves none";

    // What a kill inside the write would leave, beside the user's files.
    ASSERT_TRUE(platform::writeFileSafely(folder + "/" + temporary, QByteArray("half")));
    platform::removeStaleTemporaries(folder);
    EXPECT_FALSE(QFile::exists(folder + "/" + temporary));
    for (const QString& name : kept)
        EXPECT_EQ(platform::readWholeFile(folder + "/" + name).value_or("gone"), QByteArray("mine"))
            << name.toStdString();
}

// A data file that is a symbolic link into another folder is written beside the file it leads to:
// the temporaries a kill left there go at the sweep of the link's folder, those of that file
// only, and nothing else of that folder.
TEST(SafeFile, TheSweepTakesTheTemporariesBesideALinksFile)
{
    testsupport::TempEnv env;
    const QString folder = env.root() + "/user";
    const QString elsewhere = env.root() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(platform::writeFileSafely(elsewhere + "/my reminders", QByteArray("mine")));
    ASSERT_TRUE(QFile::link(elsewhere + "/my reminders", folder + "/reminders.dat"));
    const QStringList stale = {".my reminders.tolvane-unsaved-a1B2c3",
                               ".my reminders.tolvane-unsaved-Zz9Yy8"};
    const QStringList kept = {"my reminders", "my reminders.backup",
                              ".other.dat.tolvane-unsaved-a1B2c3", // not the link's file
                              ".my reminders.tolvane-unsaved-a1B2"};
    for (const QString& name : stale + kept)
        ASSERT_TRUE(platform::writeFileSafely(elsewhere + "/" + name, QByteArray("mine")));
    platform::removeStaleTemporaries(folder);
    for (const QString& name : stale)
        EXPECT_FALSE(QFile::exists(elsewhere + "/" + name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(elsewhere + "/" + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo(folder + "/reminders.dat").isSymLink());
}

// A write through a symbolic link replaces the file the link leads to and keeps the link.
TEST(SafeFile, AWriteThroughALinkReplacesTheFileItLeadsTo)
{
    testsupport::TempEnv env;
    const QString real = env.root() + "/elsewhere.dat";
    const QString link = env.root() + "/notes.dat";
    ASSERT_TRUE(platform::writeFileSafely(real, QByteArray("old")));
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(platform::writeFileSafely(link, QByteArray("new")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(platform::readWholeFile(real).value_or("?"), QByteArray("new"));
}

} // namespace
