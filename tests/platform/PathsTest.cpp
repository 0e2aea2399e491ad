// The folders the program makes for the user's data.
#include "platform/Paths.h"
#include "TempEnv.h"
#include "platform/SafeFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st
    {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// A folder the program makes is the user's alone; one that is there already keeps the mode its
// owner gave it, also when it is reached through a symbolic link.
TEST(Paths, OnlyAFolderTheProgramMakesIsMadePrivate)
{
    testsupport::TempEnv env;
    const QString made = env.root() + "/new/User-1";
    ASSERT_TRUE(platform::ensurePrivateDir(made));
    EXPECT_EQ(modeOf(made), 0700u);

    const QString existing = env.root() + "/User-2";
    ASSERT_TRUE(QDir().mkpath(existing));
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0555), 0);
    EXPECT_TRUE(platform::ensurePrivateDir(existing));
    EXPECT_EQ(modeOf(existing), 0555u);

    const QString elsewhere = env.root() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0750), 0);
    const QString link = env.root() + "/User-3";
    ASSERT_TRUE(QFile::link(elsewhere, link));
    EXPECT_TRUE(platform::ensurePrivateDir(link));
    EXPECT_EQ(modeOf(elsewhere), 0750u);

    ASSERT_TRUE(platform::writeFileSafely(env.root() + "/a file", QByteArray("x")));
    EXPECT_FALSE(platform::ensurePrivateDir(env.root() + "/a file"));
    ASSERT_EQ(::chmod(QFile::encodeName(existing).constData(), 0755), 0);
}

} // namespace
