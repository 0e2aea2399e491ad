/*
 * Checks the autostart entry from the quoting of its Exec value to the file on disk. A program
 * path is turned into an Exec value, written into a desktop entry by enable and read back by
 * command, and the path must survive that round trip exactly. Writes are queued, so tests call
 * written() before they look at the file or hand it to another program. The tests that touch files
 * create a TempEnv before the XdgAutostart object.
 */
#include "platform/XdgAutostart.h"

#include "platform/SafeFile.h"
#include "platform/SettingsFiles.h"

#include "TempEnv.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using platform::XdgAutostart;

// The writes handed to the settings files' writer, done.
void written()
{
    // Needed because enable and disable return before the disk has changed; command already gives
    // the new answer by then, but the file does not.
    platform::SettingsFiles::finishWrites();
}

TEST(XdgAutostartTest, ExecQuotesThePathAsOneArgument)
{
    struct Row
    {
        QString path;
        QString exec;
    };
    // Two layers of escaping meet here, besides that of the C++ literals. Quoting puts a backslash
    // before a dollar sign, backtick, double quote or backslash, and the desktop entry's string
    // rules then double each backslash. So $ ends up behind two backslashes, and one backslash
    // becomes four. A percent sign is doubled instead, since a single one would start a field
    // code.
    const Row rows[] = {
        {QStringLiteral("/usr/bin/tolvane"), QStringLiteral("\"/usr/bin/tolvane\"")},
        {QStringLiteral("/home/a b/tolvane"), QStringLiteral("\"/home/a b/tolvane\"")},
        {QStringLiteral("/x/$HOME/`id`"), QStringLiteral("\"/x/\\\\$HOME/\\\\`id\\\\`\"")},
        {QStringLiteral("/x/say \"hi\""), QStringLiteral("\"/x/say \\\\\"hi\\\\\"\"")},
        {QStringLiteral("/x/back\\slash"), QStringLiteral("\"/x/back\\\\\\\\slash\"")},
        {QStringLiteral("/x/100%/%u"), QStringLiteral("\"/x/100%%/%%u\"")},
        {QStringLiteral("/x/caf\u00e9;rm -rf ~"), QStringLiteral("\"/x/caf\u00e9;rm -rf ~\"")},
        {QStringLiteral("/x/a=b"), QStringLiteral("\"/x/a=b\"")},
        {QStringLiteral("/x/50% off=deal/tolvane"), QStringLiteral("\"/x/50%% off=deal/tolvane\"")},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(XdgAutostart::execValue(row.path), row.exec) << row.path.toStdString();
        EXPECT_EQ(XdgAutostart::programOfExec(row.exec), row.path) << row.path.toStdString();
    }
    // A line break or an empty path yields no value at all, rather than an entry that could not be
    // read back.
    EXPECT_FALSE(XdgAutostart::execValue(QStringLiteral("/x/line\nbreak")));
    EXPECT_FALSE(XdgAutostart::execValue(QString()));
    // Reading is more lenient than writing: an unquoted program is accepted and its arguments are
    // dropped, but a quote left open gives no program.
    EXPECT_EQ(XdgAutostart::programOfExec(QStringLiteral("/usr/bin/tolvane --flag")),
              QStringLiteral("/usr/bin/tolvane"));
    EXPECT_FALSE(XdgAutostart::programOfExec(QStringLiteral("\"/unterminated")));
}

TEST(XdgAutostartTest, EnableWritesTheEntryAndDisableRemovesIt)
{
    testsupport::TempEnv env;
    XdgAutostart autostart;
    EXPECT_EQ(autostart.entryPath(), env.configHome() + QStringLiteral("/autostart/tolvane.desktop"));
    EXPECT_FALSE(autostart.command());

    const QString path = QStringLiteral("/opt/my apps/tolvane");
    ASSERT_TRUE(autostart.enable(path));
    EXPECT_EQ(autostart.command(), path) << "what was asked, before it is on disk";
    written();
    const QByteArray entry = *platform::readWholeFile(autostart.entryPath());
    EXPECT_TRUE(entry.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(entry.contains("\nType=Application\n"));
    EXPECT_TRUE(entry.contains("\nExec=\"/opt/my apps/tolvane\"\n"));
    // A fresh object finds the same path, so the answer does not depend on the one that enabled
    // it.
    EXPECT_EQ(XdgAutostart().command(), path);

    // A refused path must leave the earlier entry in force.
    EXPECT_FALSE(autostart.enable(QStringLiteral("/x/line\nbreak")));
    EXPECT_EQ(autostart.command(), path);

    EXPECT_TRUE(autostart.disable());
    EXPECT_FALSE(autostart.command());
    written();
    EXPECT_FALSE(QFileInfo::exists(autostart.entryPath()));
    EXPECT_FALSE(autostart.command());
    // Disabling again with the file already gone still counts as success.
    EXPECT_TRUE(autostart.disable());
}

// What desktop launchers read: the entry passes the desktop-entry validator and gives back the
// exact program path for paths with every character that quoting or field codes could change.
TEST(XdgAutostartTest, EntriesPassTheValidatorAndNameExactlyThePath)
{
    testsupport::TempEnv env;
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test instead of skipping it, so the check cannot silently drop
    // out.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing (scripts/deps.sh installs it)";
    for (const char* raw : {"/usr/bin/tolvane", "/opt/100%/%u/tolvane", "/opt/a=b/tolvane",
                            "/opt/my apps/$HOME \"q\" `x` \\ ;|&/tolvane", "/opt/-dash/50% = half"}) {
        const QString path = QString::fromUtf8(raw);
        XdgAutostart autostart;
        ASSERT_TRUE(autostart.enable(path)) << raw;
        written();
        QProcess run;
        run.start(validator, {autostart.entryPath()});
        ASSERT_TRUE(run.waitForFinished(30000)) << raw;
        EXPECT_EQ(run.exitCode(), 0) << raw;
        // Standard output must be empty as well, which catches remarks that leave the exit code at
        // 0.
        EXPECT_EQ(run.readAll().trimmed(), QByteArray()) << raw;
        EXPECT_EQ(XdgAutostart().command(), path) << raw;
    }
}

TEST(XdgAutostartTest, HiddenOrDisabledEntryDoesNotCount)
{
    testsupport::TempEnv env;
    XdgAutostart autostart;
    ASSERT_TRUE(autostart.enable(QStringLiteral("/usr/bin/tolvane")));
    // The queued write has to land first, or it could replace the entries written directly below.
    written();
    for (const char* line : {"Hidden=true", "X-GNOME-Autostart-enabled=false"}) {
        // The Exec line is valid by itself, so only the added line can make command() come back
        // empty.
        const QByteArray entry =
            QByteArray("[Desktop Entry]\nType=Application\nExec=/usr/bin/tolvane\n") + line + "\n";
        ASSERT_TRUE(platform::writeFileSafely(autostart.entryPath(), entry));
        // Asked of the same object that enabled the path, which shows that the file decides and
        // not a remembered value.
        EXPECT_FALSE(autostart.command()) << line;
    }
}

} // namespace
