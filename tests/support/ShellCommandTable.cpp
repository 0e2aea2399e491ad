/*
 * Makes a table of command lines together with the real files they name, and checks what became of
 * a command. The constructor creates folders and scripts below the temporary environment, changes
 * PATH and then fills the table, so the expected targets are the very paths just made. A test runs
 * the command of one case against the fake shell and the fake dialogs, then hands both to
 * expectReached, which tells program, opened address and message apart. On destruction PATH goes
 * back first, and m_env then restores the variables it changed.
 */
#include "ShellCommandTable.h"

#include "ScriptFile.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include "QtPrinters.h"

namespace testsupport {

namespace {

// Blanks come out percent-encoded, so the folder "my tools" appears as "my%20tools" in the
// expected address.
QString fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
}

} // namespace

ShellCommandTable::ShellCommandTable() : m_oldPath(qgetenv("PATH"))
{
    const QString root = m_env.root() + "/cmd";
    const QString spaced = root + "/my tools";
    const QString bin = root + "/bin";
    const QString homeBin = m_env.home() + "/bin";
    for (const QString& dir : {root, spaced, bin, homeBin})
        QDir().mkpath(dir);
    // The table's own bin folder goes in front, so its stub programs are found before installed
    // ones of the same name, such as a real x-terminal-emulator.
    qputenv("PATH", (bin + ":" + QString::fromLocal8Bit(m_oldPath)).toLocal8Bit());

    const QString backup = writeScriptFile(root + "/backup", true);
    const QString spacedProgram = writeScriptFile(spaced + "/back up", true);
    const QString calc = writeScriptFile(bin + "/tolvane-test-calc", true);
    const QString homeTool = writeScriptFile(homeBin + "/tool", true);
    const QString homeNotes = writeScriptFile(m_env.home() + "/notes.txt", false);
    const QString spacedDocument = writeScriptFile(spaced + "/minutes --now.txt", false);
    // A program whose whole name reads as a program ("backup", above) and an argument.
    const QString wholeLineProgram = writeScriptFile(root + "/backup --now", true);
    // Neither this file nor its folder is ever created; the cases for missing programs depend on
    // that.
    const QString missing = root + "/missing/gedit";
    // A program whose desktop entry runs it in a terminal, and the terminal.
    const QString pager = writeScriptFile(bin + "/tolvane-test-pager", true);
    const QString terminal = writeScriptFile(bin + "/x-terminal-emulator", true);
    // Blanks out a terminal chosen in the developer's session, since the pager case expects the
    // stub terminal. Going through m_env gets the old value restored.
    m_env.set("TERMINAL", QString());
    const QString apps = m_env.dataHome() + "/applications";
    QDir().mkpath(apps);
    QFile entry(apps + "/tolvane-test-pager.desktop");
    EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nExec=tolvane-test-pager\nTerminal=true\n");
    entry.close();

    using R = Reaches;
    // The expected lists spell out the splitting rules: blanks separate, double quotes group and
    // vanish, single quotes stay. So "$(rm -rf ~)" arrives as the three arguments "$(rm", "-rf"
    // and "~)", and "a;b" in double quotes arrives as a;b. Message cases leave the target empty
    // because expectReached does not look at it.
    m_cases = {
        {"an executable file with arguments",
         backup + R"( --now "two words")",
         R::Program,
         backup,
         {"--now", "two words"}},
        {"a quoted program path with spaces and an argument",
         "\"" + spacedProgram + "\" -v",
         R::Program,
         spacedProgram,
         {"-v"}},
        {"shell characters are plain arguments",
         backup + R"( ; $(rm -rf ~) `id` "a;b" 'q')",
         R::Program,
         backup,
         {";", "$(rm", "-rf", "~)", "`id`", "a;b", "'q'"}},
        {"a bare name found in the search path, alone", "tolvane-test-calc", R::Program, calc, {}},
        {"a bare name found in the search path, with arguments",
         R"(tolvane-test-calc --mode "a b")",
         R::Program,
         calc,
         {"--mode", "a b"}},
        {"a document in the home folder", "~/notes.txt", R::Open, fileUrl(homeNotes), {}},
        {"a program in the home folder with an argument", "~/bin/tool --x", R::Program, homeTool, {"--x"}},
        {"a missing program file", missing, R::Message, {}, {}},
        {"a missing program file with arguments", missing + " --new-window", R::Message, {}, {}},
        {"a missing file in the home folder", "~/gone.txt", R::Message, {}, {}},
        {"a bare name that is not installed", "tolvane-no-such-program", R::Message, {}, {}},
        {"a one-letter scheme", "e://passwd", R::Message, {}, {}},
        {"a two-letter scheme", "ab://passwd", R::Open, "ab://passwd", {}},
        {"a whole line naming an existing document with spaces",
         spacedDocument,
         R::Open,
         fileUrl(spacedDocument),
         {}},
        {"a whole line naming an existing program wins over its first word",
         wholeLineProgram,
         R::Program,
         wholeLineProgram,
         {}},
        {"a web host", "www.example.com", R::Open, "http://www.example.com", {}},
        {"a program that runs in a terminal", "tolvane-test-pager", R::Program, terminal, {"-e", pager}},
    };
}

ShellCommandTable::~ShellCommandTable()
{
    qputenv("PATH", m_oldPath);
}

void ShellCommandTable::expectReached(const Case& c, const FakeShell& shell, const FakeDialogs& dialogs)
{
    // GoogleTest evaluates the streamed text only when the check fails, so first() is not called
    // on an empty list here.
    if (c.reaches == Reaches::Message) {
        EXPECT_TRUE(shell.calls.isEmpty()) << shell.calls.first().target.toStdString();
        EXPECT_EQ(dialogs.prompts(), QStringList{"Could not open:\r\n" + c.command});
        return;
    }
    EXPECT_TRUE(dialogs.calls().isEmpty());
    // ASSERT_EQ leaves this function on failure, which keeps first() below from running on an
    // empty list. The calling test itself carries on.
    ASSERT_EQ(shell.calls.size(), 1);
    const FakeShell::Call& call = shell.calls.first();
    EXPECT_EQ(call.program, c.reaches == Reaches::Program);
    EXPECT_EQ(call.target, c.target);
    EXPECT_EQ(call.arguments, c.arguments);
}

} // namespace testsupport
