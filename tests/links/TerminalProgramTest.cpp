// A program whose desktop entry runs it in a terminal (Terminal=true) has no window of its own:
// the built-in "NotePad" link and any link naming such a program start it in the desktop's
// terminal emulator, pass it over for a program with a window, or say that it could not be
// opened; never a start that ends at once with no word.
#include "CascadeFixture.h"
#include "ScriptFile.h"
#include "TempEnv.h"
#include "links/Module1_Links.h"
#include "platform/DesktopApps.h"
#include "platform/gui/QtShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "QtPrinters.h"

namespace {

using cascadetest::CascadeFixture;
using testsupport::FakeMenuView;
using namespace menutrees;

// A desktop of scratch folders: programs in `bin` (the search path holds only it and, when
// asked, `terms`), desktop entries in the data folder, the lists in the configuration folder.
class TerminalProgram : public CascadeFixture
{
protected:
    TerminalProgram()
    {
        for (const QString& d : {bin, terms, apps, system})
            QDir().mkpath(d);
        env.set("XDG_DATA_DIRS", system);
        env.set("XDG_CONFIG_DIRS", system);
        env.set("XDG_CURRENT_DESKTOP", QString());
        env.set("TERMINAL", QString());
        vim = testsupport::writeScriptFile(bin + "/vim", true);
        writer = testsupport::writeScriptFile(bin + "/writer", true);
        testsupport::writeScriptFile(terms + "/x-terminal-emulator", true);
        testsupport::writeScriptFile(terms + "/my-term", true);
        write(apps + "/vim.desktop", "[Desktop Entry]\nName=Vim\nExec=vim %F\nTerminal=true\n");
        write(apps + "/writer.desktop", "[Desktop Entry]\nName=Writer\nExec=writer %U\n");
        withTerminal(true);
    }

    static void write(const QString& path, const QByteArray& text)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(text);
    }
    void withTerminal(bool there) { env.set("PATH", there ? bin + ":" + terms : bin); }
    // The programs the desktop opens text files with, the user's choice first.
    void textPrograms(const QByteArray& ids)
    {
        write(env.configHome() + "/mimeapps.list", "[Default Applications]\ntext/plain=" + ids + "\n");
    }
    // A click on a link running `command`, minimised as the built-in "NotePad" link is.
    void click(const QString& command)
    {
        ts.shell.calls.clear();
        ts.dialogs.clear();
        FakeMenuView* top = open(node({entry("NotePad", command, {}, 1)}));
        moveOverRow(top, 0);
        top->protocol().ActivateSelectedRow();
        EXPECT_EQ(Module1::LinksMenu_Count, 0);
    }
    // The built-in "NotePad" link's command, as the first start stores it in "links.dat".
    static QString notePadCommand()
    {
        Module1::Load_Default_Links();
        const LinkRecord& notePad = Module1::Global_LinkArray()[1];
        EXPECT_EQ(notePad.LinkName, "NotePad");
        return notePad.URL.mid(1);
    }
    // Expects exactly one program start, of `program` with `arguments`, and no message.
    void expectStarted(const QString& program, const QStringList& arguments)
    {
        EXPECT_TRUE(ts.dialogs.calls().isEmpty()) << ts.dialogs.prompts().join("|").toStdString();
        ASSERT_EQ(ts.shell.calls.size(), 1);
        EXPECT_TRUE(ts.shell.calls[0].program);
        EXPECT_EQ(ts.shell.calls[0].target, program);
        EXPECT_EQ(ts.shell.calls[0].arguments, arguments);
    }
    void expectCouldNotOpen(const QString& command)
    {
        EXPECT_TRUE(ts.shell.calls.isEmpty()) << ts.shell.calls.first().target.toStdString();
        EXPECT_EQ(ts.dialogs.prompts(), QStringList{"Could not open:\r\n" + command});
    }

    testsupport::TempEnv env;
    QString bin = env.root() + "/bin";
    QString terms = env.root() + "/terminals";
    QString apps = env.dataHome() + "/applications";
    QString system = env.root() + "/system";
    QString vim;
    QString writer;
};

// The first start chooses the link's program; a click starts it.
TEST_F(TerminalProgram, TheBuiltInNotePadLinkOpensAWindowOrSaysItCannot)
{
    const QString xterm = terms + "/x-terminal-emulator";
    const struct
    {
        const char* name;
        QByteArray textPrograms;
        bool terminal;
        QString chosenTerminal; // $TERMINAL
        QString stored;         // the link's command
        QString started;        // the program the click starts; "" for the message
        QStringList arguments;
    } rows[] = {
        {"only a terminal program, in the terminal", "vim.desktop", true, "", vim, xterm, {"-e", vim}},
        {"the terminal the user chose", "vim.desktop", true, "my-term", vim, terms + "/my-term", {"-e", vim}},
        {"a chosen terminal that is not installed",
         "vim.desktop",
         true,
         "gone-term",
         vim,
         xterm,
         {"-e", vim}},
        {"no terminal: the next program for text files",
         "vim.desktop;writer.desktop",
         false,
         "",
         writer,
         writer,
         {}},
        {"no terminal and nothing else", "vim.desktop", false, "", "gedit", "", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        textPrograms(r.textPrograms);
        withTerminal(r.terminal);
        env.set("TERMINAL", r.chosenTerminal);
        const QString command = notePadCommand();
        EXPECT_EQ(command, r.stored);
        click(command);
        if (r.started.isEmpty())
            expectCouldNotOpen(command);
        else
            expectStarted(r.started, r.arguments);
    }
}

// A link that an earlier start stored with a terminal program ("links.dat" holds "/usr/bin/vim")
// starts it the same way, whether it is named by its path or by its bare name; without a
// terminal it says that it could not be opened. Only the entry's own command is one: the same
// program file with other arguments starts as it stands.
TEST_F(TerminalProgram, AStoredLinkToATerminalProgramRunsInTheTerminal)
{
    write(apps + "/tool.desktop",
          "[Desktop Entry]\nExec=\"" + vim.toUtf8() + "\" -p %%x %F\nTerminal=true\n");
    write(apps + "/gone.desktop", "[Desktop Entry]\nExec=not-installed\nTerminal=true\n");
    const QString xterm = terms + "/x-terminal-emulator";
    const struct
    {
        const char* name;
        QString command;
        bool terminal;
        QString started; // "" for the message
        QStringList arguments;
    } rows[] = {
        {"by its path", vim, true, xterm, {"-e", vim}},
        {"by its bare name", "vim", true, xterm, {"-e", vim}},
        {"with the arguments of its entry", vim + " -p %x", true, xterm, {"-e", vim, "-p", "%x"}},
        {"with other arguments", vim + " notes.txt", true, vim, {"notes.txt"}},
        {"a program with a window", writer, true, writer, {}},
        {"by its path, no terminal", vim, false, "", {}},
        {"with the arguments of its entry, no terminal", vim + " -p %x", false, "", {}},
        {"a program with a window, no terminal", writer, false, writer, {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        withTerminal(r.terminal);
        click(r.command);
        if (r.started.isEmpty())
            expectCouldNotOpen(r.command);
        else
            expectStarted(r.started, r.arguments);
    }
}

// What the desktop's menus would find: a user's entry of the same name hides the system's, and
// a hidden one counts for nothing.
TEST_F(TerminalProgram, TheUsersEntriesHideTheSystemsOfTheSameName)
{
    QDir().mkpath(system + "/applications/sub");
    write(system + "/applications/sub/top.desktop",
          "[Desktop Entry]\nExec=\"" + writer.toUtf8() + "\"\nTerminal=true\n");
    EXPECT_TRUE(DesktopApps::runsInTerminal(writer, {})) << "found below a subfolder";
    write(apps + "/sub-top.desktop", "[Desktop Entry]\nExec=writer\n");
    EXPECT_FALSE(DesktopApps::runsInTerminal(writer, {})) << "the user's entry says no terminal";
    EXPECT_TRUE(DesktopApps::runsInTerminal(vim, {}));
    write(apps + "/vim.desktop", "[Desktop Entry]\nExec=vim\nTerminal=true\nHidden=true\n");
    EXPECT_FALSE(DesktopApps::runsInTerminal(vim, {}));
}

// The real starter hands the terminal the program and its arguments as separate words.
TEST_F(TerminalProgram, TheTerminalGetsTheProgramAsItsArguments)
{
    const QString record = env.root() + "/started";
    QFile term(terms + "/x-terminal-emulator");
    ASSERT_TRUE(term.open(QIODevice::WriteOnly));
    term.write("#!/bin/sh\nprintf '%s|' \"$@\" > \"" + record.toUtf8() + "\"\n");
    term.close();
    const QString odd = testsupport::writeScriptFile(bin + "/my vim; $(x)", true);
    write(apps + "/odd.desktop", "[Desktop Entry]\nExec=\"" + odd.toUtf8() + "\" %F\nTerminal=true\n");
    std::unique_ptr<platform::Shell> shell = std::make_unique<platform::QtShell>();
    std::swap(ts.services().shell, shell);
    click("\"" + odd + "\"");
    std::swap(ts.services().shell, shell);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    const QByteArray expected = "-e|" + odd.toUtf8() + "|";
    QByteArray words;
    (void)QTest::qWaitFor(
        [&] {
            QFile started(record);
            words = started.open(QIODevice::ReadOnly) ? started.readAll() : QByteArray();
            return words == expected;
        },
        20000);
    EXPECT_EQ(words, expected);
}

} // namespace
