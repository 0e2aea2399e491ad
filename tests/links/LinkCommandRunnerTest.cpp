#include "links/LinkCommandRunner.h"
#include "CascadeFixture.h"
#include "ScriptFile.h"
#include "ShellCommandTable.h"
#include "platform/CommandLine.h"
#include "platform/ShellOpen.h"
#include "platform/gui/QtShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "QtPrinters.h"

namespace {

using namespace menutrees;
using cascadetest::CascadeFixture;
using testsupport::FakeMenuView;
using testsupport::FakeShell;

// A click on a highlighted link row: the command runs with every menu hidden and, whatever it
// did, every menu is unloaded after.
class LinkCommand : public CascadeFixture
{
protected:
    LinkCommand()
    {
        EXPECT_TRUE(dir.isValid());
        folder = dir.path() + "/odd \"dir\"";
        QDir().mkpath(folder);
    }

    // Opens a menu with one link row running `command` (and a category with a child), highlights
    // the link and clicks.
    void click(const QString& command, quint8 startSize = 0)
    {
        top = open(node({entry("Go", command, {}, startSize), cat("Sub", node({entry("x")}))}));
        moveOverRow(top, 0);
        top->protocol().ActivateSelectedRow();
    }

    void expectUnloaded()
    {
        EXPECT_EQ(Module1::LinksMenu_Count, 0);
        EXPECT_TRUE(top->unloaded);
        flushDeletes();
        EXPECT_TRUE(Module1::Main_LinksMenu.isNull());
    }

    QString makeFile(const QString& name, bool executable)
    {
        return testsupport::writeScriptFile(folder + "/" + name, executable);
    }

    QTemporaryDir dir;
    QString folder;
    FakeMenuView* top = nullptr;
};

TEST_F(LinkCommand, KeywordsOpenTheProgramsWindowsWhateverTheirCase)
{
    const struct
    {
        QString keyword;
        QString window;
    } keywords[] = {
        {"config:reminder_edit", "reminder editor"},
        {"config:links_edit", "links editor"},
        {"config:program_setup", "program setup"},
        {"config:notes_editor", "notes editor"},
        {"config:setup_wizard", "setup wizard"},
        {"help:contents", "help contents"},
        {"help:about", "about box"},
    };
    for (const auto& k : keywords) {
        QString mixed = k.keyword;
        mixed[0] = mixed[0].toUpper();
        mixed[mixed.indexOf(':') + 1] = mixed[mixed.indexOf(':') + 1].toUpper();
        for (const QString& spelling : {k.keyword, k.keyword.toUpper(), mixed}) {
            SCOPED_TRACE(spelling.toStdString());
            host.opened.clear();
            click(spelling);
            ASSERT_EQ(host.opened.size(), 1);
            EXPECT_EQ(host.opened[0].window, k.window);
            EXPECT_EQ(host.opened[0].registered, 2) << "the menus still exist while it opens";
            EXPECT_EQ(host.opened[0].visible, 0) << "but they are hidden";
            EXPECT_TRUE(ts.shell.calls.isEmpty());
            expectUnloaded();
        }
    }
}

TEST_F(LinkCommand, AKeywordWithAnythingAddedGoesToTheDesktop)
{
    click("config:reminder_edit ");
    EXPECT_TRUE(host.opened.isEmpty());
    ASSERT_EQ(ts.shell.calls.size(), 1);
    EXPECT_FALSE(ts.shell.calls[0].program);
    EXPECT_EQ(ts.shell.calls[0].target, "config:reminder_edit ");
    expectUnloaded();
}

// Programs start by their path as one argument, documents and pages open by address, command
// lines are split by the desktop-entry rules, and nothing reaches a command shell.
TEST_F(LinkCommand, ProgramsDocumentsAddressesAndCommandLines)
{
    const QString program = makeFile(R"(-run 'it' "now"; $(true).sh)", true);
    const QString document = makeFile(R"(my "notes" 'a' b.txt)", false);
    const QString tool = makeFile("my tool", true);
    struct Case
    {
        const char* name;
        QString command;
        bool program;
        QString target; // for a document: its local path
        QStringList arguments;
    };
    const Case cases[] = {
        {"a program with shell characters in its name", program, true, program, {}},
        {"a document with spaces and quotes", document, false, document, {}},
        {"an https address",
         R"(https://example.com/a b?q="x")",
         false,
         R"(https://example.com/a b?q="x")",
         {}},
        {"a bare web host", "www.example.org", false, "http://www.example.org", {}},
        {"a command line with arguments",
         "\"" + QString(tool).replace("\"", "\\\"") + R"(" --name "a b" $(rm -rf ~) ; -x)",
         true,
         tool,
         {"--name", "a b", "$(rm", "-rf", "~)", ";", "-x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ts.shell.calls.clear();
        click(c.command);
        ASSERT_EQ(ts.shell.calls.size(), 1);
        const FakeShell::Call& call = ts.shell.calls[0];
        EXPECT_EQ(call.program, c.program);
        const QUrl url(call.target);
        const QString opened = !call.program && url.isLocalFile() ? url.toLocalFile() : call.target;
        EXPECT_EQ(opened, c.target);
        EXPECT_EQ(call.arguments, c.arguments);
        EXPECT_TRUE(ts.dialogs.calls().isEmpty());
        expectUnloaded();
    }
}

// Every form a command may take reaches the Shell service as exactly one program start with its
// argument vector or one address, or is named in the message; the menus go in every case.
TEST_F(LinkCommand, EveryFormOfCommandReachesTheShellExactly)
{
    const testsupport::ShellCommandTable table;
    for (const testsupport::ShellCommandTable::Case& c : table.cases()) {
        SCOPED_TRACE(c.name);
        ts.shell.calls.clear();
        ts.dialogs.clear();
        click(c.command);
        testsupport::ShellCommandTable::expectReached(c, ts.shell, ts.dialogs);
        expectUnloaded();
    }
}

TEST_F(LinkCommand, TheWindowStateComesFromStartSize)
{
    const QString program = makeFile("tool.sh", true);
    const struct
    {
        quint8 startSize;
        platform::WindowMode mode;
    } rows[] = {{0, platform::WindowMode::Normal},
                {1, platform::WindowMode::Minimized},
                {2, platform::WindowMode::Maximized},
                {5, platform::WindowMode::Hidden}};
    for (const auto& r : rows) {
        ts.shell.calls.clear();
        click(program, r.startSize);
        ASSERT_EQ(ts.shell.calls.size(), 1);
        EXPECT_EQ(ts.shell.calls[0].mode, r.mode) << int(r.startSize);
        expectUnloaded();
    }
}

TEST_F(LinkCommand, WhatCannotBeOpenedIsNamedInAMessage)
{
    for (const QString& command :
         {QStringLiteral("https://example.com/x"), QStringLiteral("c:\\windows\\notepad.exe"),
          QStringLiteral("no-such-program-here --flag"), QString(R"("unclosed quote)")}) {
        SCOPED_TRACE(command.toStdString());
        ts.shell.result = command.startsWith("https") ? false : true;
        ts.dialogs.clear();
        click(command);
        ASSERT_EQ(ts.dialogs.calls().size(), 1);
        EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Could not open:\r\n" + command);
        EXPECT_EQ(platform::msgBoxIcon(ts.dialogs.calls()[0].style), platform::vbCritical);
        expectUnloaded();
    }
}

// The desktop's opener may take seconds before it reports that it could not open a page: the
// same message comes then, once; an opener that ends well says nothing.
TEST_F(LinkCommand, AnOpenerThatReportsAFailureIsNamedOnceWhenItEnds)
{
    click("https://example.com/x");
    ASSERT_EQ(ts.shell.calls.size(), 1);
    ASSERT_TRUE(ts.shell.calls[0].ended);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty()) << "nothing is said while the opener runs";
    expectUnloaded();
    ts.shell.calls[0].ended(false);
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Could not open:\r\nhttps://example.com/x");
    EXPECT_EQ(platform::msgBoxIcon(ts.dialogs.calls()[0].style), platform::vbCritical);

    ts.dialogs.clear();
    click("https://example.com/y");
    ASSERT_EQ(ts.shell.calls.size(), 2);
    ts.shell.calls[1].ended(true);
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
}

// The same with the real opener, one that ends with status 3 as xdg-open does when no program for
// web pages is installed.
TEST_F(LinkCommand, TheRealOpenersStatus3IsNamedOnce)
{
    const QString opener = folder + "/opener";
    QFile f(opener);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\nexit 3\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    std::unique_ptr<platform::Shell> shell = std::make_unique<platform::QtShell>(opener);
    std::swap(ts.services().shell, shell);

    click("https://example.com/x");
    EXPECT_TRUE(ts.dialogs.calls().isEmpty()) << "the click does not wait for the opener";
    expectUnloaded();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !ts.dialogs.calls().isEmpty(); }, 20000));
    QCoreApplication::processEvents();
    std::swap(ts.services().shell, shell);
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "Could not open:\r\nhttps://example.com/x");
}

TEST_F(LinkCommand, AnEmptyCategoryRunsNothingButCloses)
{
    top = open(node({entry("Go", "https://example.com"), cat("Empty")}));
    moveOverRow(top, 1);
    top->protocol().ActivateSelectedRow();
    EXPECT_TRUE(ts.shell.calls.isEmpty());
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());
    EXPECT_TRUE(host.opened.isEmpty());
    expectUnloaded();
}

TEST_F(LinkCommand, ClicksThatDoNothing)
{
    top = open(node({entry("Go", "https://example.com"), entry("", "-"), cat("Sub", node({entry("x")}))}));
    LinksMenuProtocol& m = top->protocol();
    m.ActivateSelectedRow();
    EXPECT_EQ(m.HighlightedRow, LinksMenuProtocol::NoRow) << "no row was highlighted since the load";
    m.HighlightedRow = 1; // a separator
    m.ActivateSelectedRow();
    EXPECT_TRUE(ts.shell.calls.isEmpty());
    EXPECT_EQ(Module1::LinksMenu_Count, 2);
    EXPECT_TRUE(top->visible);
}

// A click on a category row opens its window at once; once it is open (or still fading out) a
// click does nothing; once hidden, a click opens it again.
TEST_F(LinkCommand, ACategoryClickOpensItsWindowAtOnce)
{
    host.useTransparency = true;
    top = open(node({entry("Go", "https://example.com"), cat("Sub", node({entry("x")}))}));
    FakeMenuView* sub = child(top, 1);
    moveOverRow(top, 1);
    top->protocol().ActivateSelectedRow();
    EXPECT_TRUE(sub->visible) << "no 500 ms wait";
    sub->fadeOut();
    log.clear();
    top->protocol().ActivateSelectedRow();
    EXPECT_TRUE(log.isEmpty()) << "still fading out counts as open";
    timers.advance(FakeMenuView::FadeLimitMs);
    ASSERT_FALSE(sub->visible) << "the fade-out has ended";
    top->protocol().ActivateSelectedRow();
    EXPECT_TRUE(sub->visible);
    EXPECT_TRUE(ts.shell.calls.isEmpty());
}

// The About box waits for the user while timers run: the menus may all be unloaded, the clicked
// window included, before the runner goes on; it touches none of them afterwards.
TEST_F(LinkCommand, TheMenusMayGoWhileTheAboutBoxIsOpen)
{
    QPointer<LinksMenuProtocol> clicked;
    host.duringAboutBox = [&] {
        Module1::Unload_All_LinksMenus();
        flushDeletes();
        EXPECT_TRUE(clicked.isNull());
    };
    top = open(node({entry("About", "help:about")}));
    clicked = &top->protocol();
    moveOverRow(top, 0);
    top->protocol().ActivateSelectedRow();
    EXPECT_EQ(host.log, QStringList({"about box"}));
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
}

TEST(LinkCommandKinds, KeywordsAreExactApartFromCase)
{
    using LinkCommandRunner::CommandKind;
    EXPECT_EQ(LinkCommandRunner::classifyCommand(""), CommandKind::Nothing);
    EXPECT_EQ(LinkCommandRunner::classifyCommand("HELP:ABOUT"), CommandKind::AboutBox);
    EXPECT_EQ(LinkCommandRunner::classifyCommand(" help:about"), CommandKind::Desktop);
    EXPECT_EQ(LinkCommandRunner::classifyCommand("help:about "), CommandKind::Desktop);
    EXPECT_EQ(LinkCommandRunner::classifyCommand("config:links_editor"), CommandKind::Desktop);
    EXPECT_EQ(LinkCommandRunner::classifyCommand("-"), CommandKind::Desktop);
}

// What counts as an address for the desktop, for the links, the action buttons and the Shell
// service alike.
TEST(HasScheme, TwoOrMoreCharactersBeforeTheColon)
{
    for (const char* yes :
         {"https://example.com", "mailto:a@example.com", "file:///tmp/x", "ab://x", "x-y+z.w:1"})
        EXPECT_TRUE(ShellOpen::hasScheme(QString::fromUtf8(yes))) << yes;
    for (const char* no :
         {"e://passwd", "C:\\windows", "c:", "1ab://x", "a b://x", "/usr/bin/tool", "~/x:y", ":x", ""})
        EXPECT_FALSE(ShellOpen::hasScheme(QString::fromUtf8(no))) << no;
}

TEST(SplitCommandLine, DesktopEntryQuoting)
{
    const struct
    {
        QString line;
        std::optional<QStringList> words;
    } rows[] = {
        {"", QStringList()},
        {"   ", QStringList()},
        {"a b  c", QStringList({"a", "b", "c"})},
        {R"("a b" c)", QStringList({"a b", "c"})},
        {R"("say \"hi\"" \$x)", QStringList({"say \"hi\"", "\\$x"})},
        {R"x("back\\slash" "\$(id)")x", QStringList({"back\\slash", "$(id)"})},
        {R"(x"y z"w)", QStringList({"xy zw"})},
        {R"("")", QStringList({""})},
        {"a;b $(c) `d`", QStringList({"a;b", "$(c)", "`d`"})},
        {"tab\tsep", QStringList({"tab", "sep"})},
        {R"(/home/me/bin/backup --now "two words")",
         QStringList({"/home/me/bin/backup", "--now", "two words"})},
        {"~/bin/tool ~/x", QStringList({"~/bin/tool", "~/x"})},
        {R"("open)", std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CommandLine::split(r.line), r.words) << r.line.toStdString();
}

} // namespace
