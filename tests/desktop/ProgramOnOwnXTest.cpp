// The real program on an X server of the test's own, ended as a session ends it: by the end of
// that X server (a session of a window manager alone, or a crash of the server), or by SIGTERM.
#include "OwnXServer.h"
#include "QtPrinters.h"
#include "TempEnv.h"
#include "XServer.h"
#include "engine/ReminderClass.h"
#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "platform/Geometry.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "shell/MainForm.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>

#include <csignal>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using desktoptest::OwnXServer;
using desktoptest::waitFor;
using desktoptest::XServer;
using platform::kTwipsPerPixel;

const QString kProgram = QStringLiteral(TOLVANE_EXECUTABLE);
const QString kSourceResources = QStringLiteral(TOLVANE_SOURCE_DIR "/resources");

// Places on the toolbar (from its left top corner): the reminder editor's button, the message
// area, by which it is dragged.
constexpr QPoint kEditorButton(138, 10);
constexpr QPoint kMessageArea(252, 10);
// Places on the reminder editor (from its client's left top corner): the first reminder's card,
// the "Message" tab and, on that page, the title box.
constexpr QPoint kFirstCard(90, 37);
constexpr QPoint kMessageTab(517, 14);
constexpr QPoint kTitleBox(469, 75);

class ProgramOnOwnX : public ::testing::Test
{
protected:
    ProgramOnOwnX()
    {
        // What is installed beside the program.
        for (const QString& f : QDir(kSourceResources).entryList(QDir::Files))
            QFile::copy(kSourceResources + "/" + f, env.resources() + "/" + f);
        QDir().mkpath(platform::configDir());
        QDir().mkpath(userFolder());
    }
    ~ProgramOnOwnX() override
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(10000);
        }
    }

    static QString userFolder() { return platform::dataDir() + "/User-1"; }
    static QString hkcu() { return platform::configDir() + "/hkcu.reg"; }

    // The settings of a user who has run the program before (no setup wizard, no fades), with
    // the toolbar at `toolbar` and the values of `more`.
    static void writeSettings(const QRect& toolbar, std::vector<std::pair<const char*, quint32>> more = {})
    {
        more.insert(more.begin(), {{"First Time", 0},
                                   {"Global_CurID", 1},
                                   {"Global_UseTransparency", 0},
                                   {"Global_Config_MainForm_Left", toolbar.x() * kTwipsPerPixel},
                                   {"Global_Config_MainForm_Top", toolbar.y() * kTwipsPerPixel},
                                   {"Global_Config_MainForm_Width", toolbar.width() * kTwipsPerPixel}});
        QByteArray user = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Tolvane]\r\n";
        for (const auto& [name, value] : more)
            user += '"' + QByteArray(name) +
                    "\"=dword:" + QByteArray::number(value, 16).rightJustified(8, '0') + "\r\n";
        ASSERT_TRUE(platform::writeFileSafely(hkcu(), user));
        ASSERT_TRUE(platform::writeFileSafely(platform::configDir() + "/hklm.reg",
                                              "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Tolvane]"
                                              "\r\n\"Global_MaxAccountID\"=dword:00000002\r\n"));
    }

    // The toolbar's place as the settings file holds it (in pixels, the toolbar's height left
    // out); nothing when a value is missing.
    static std::optional<QRect> savedPlace()
    {
        const QByteArray text = platform::readWholeFile(hkcu()).value_or(QByteArray());
        const auto value = [&](const char* name) -> std::optional<int> {
            const QByteArray key = '"' + QByteArray(name) + "\"=dword:";
            const qsizetype at = text.indexOf(key);
            if (at < 0)
                return std::nullopt;
            bool ok = false;
            const int twips = static_cast<int>(text.mid(at + key.size(), 8).toUInt(&ok, 16));
            return ok ? std::optional<int>(twips / kTwipsPerPixel) : std::nullopt;
        };
        const auto left = value("Global_Config_MainForm_Left");
        const auto top = value("Global_Config_MainForm_Top");
        const auto width = value("Global_Config_MainForm_Width");
        if (!left || !top || !width)
            return std::nullopt;
        return QRect(*left, *top, *width, MainForm::DesignHeight);
    }

    // One reminder, "Before", that is not due: nothing shows up on its own over the windows the
    // test clicks.
    static void writeOneReminder()
    {
        RemindersModule::resetReminderTable();
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = 1;
        r->rs_ID2 = 5;
        r->rs_Title = QStringLiteral("Before");
        r->rs_Enabled = 0;
        RemindersModule::ReminderTable[0] = {-1, 0, r};
        ASSERT_TRUE(Module1::Save_Reminders(userFolder() + "/reminders.dat"));
        RemindersModule::resetReminderTable();
    }

    // Starts the program on `x`, as a session starts it, with the test's home and data folders;
    // message boxes go to standard error.
    void start(const OwnXServer& x)
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("DISPLAY", QString::fromLatin1(x.display()));
        e.insert("QT_QPA_PLATFORM", "xcb");
        e.insert("TOLVANE_UNATTENDED", "1");
        program.setProcessEnvironment(e);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(kProgram, {});
        ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    }

    // The managed window titled `title` once the window manager shows it; 0 when it does not come.
    static uint32_t shownWindow(XServer& xs, const char* title)
    {
        uint32_t window = 0;
        waitFor(
            [&] {
                window = xs.clientNamed(title).value_or(0);
                return window != 0 && xs.isViewable(window) && xs.wmState(window) == 1;
            },
            30000);
        return xs.isViewable(window) ? window : 0;
    }

    // Starts the program on `x`; its toolbar's window once the window manager shows it, 0 when it
    // does not come.
    uint32_t startToolbar(const OwnXServer& x, XServer& xs)
    {
        start(x);
        return shownWindow(xs, MainForm::Caption);
    }
    // Whether the toolbar's window comes to stand at `place` on the server.
    static ::testing::AssertionResult standsAt(XServer& xs, uint32_t toolbar, const QRect& place)
    {
        if (waitFor([&] { return xs.clientRect(toolbar) == place; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "at " << ::testing::PrintToString(xs.clientRect(toolbar));
    }
    // The program started on `x` with the settings of a user whose toolbar stood at `place` and
    // one reminder; its toolbar's window once it stands there, 0 when it does not come.
    uint32_t startToolbarAt(const OwnXServer& x, XServer& xs, const QRect& place)
    {
        writeSettings(place);
        writeOneReminder();
        const uint32_t toolbar = startToolbar(x, xs);
        return toolbar != 0 && standsAt(xs, toolbar, place) ? toolbar : 0;
    }
    void endBySigterm()
    {
        ASSERT_EQ(::kill(static_cast<pid_t>(program.processId()), SIGTERM), 0);
        ASSERT_TRUE(program.waitForFinished(60000));
        EXPECT_EQ(program.exitCode(), 0);
    }

    static void click(XServer& xs, const QPoint& at)
    {
        desktoptest::xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                              QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")},
                             xs.display());
    }

    testsupport::TempEnv env;
    QProcess program;
};

// A session of a window manager alone ends by ending its X server. The toolbar dragged by the
// real pointer just before, and a title typed into the reminder editor left open: the program
// ends as on a stop signal, the typing committed and every file written, and the next start puts
// the toolbar where it was dragged.
TEST_F(ProgramOnOwnX, TheEndOfTheXServerKeepsTheDraggedPlaceAndWhatWasTyped)
{
    const QRect first(100, 100, MainForm::DesignWidth, MainForm::DesignHeight);
    const QRect dragged(400, 300, MainForm::DesignWidth, MainForm::DesignHeight);
    {
        OwnXServer x;
        ASSERT_TRUE(x.ok()) << "Xvfb and openbox (scripts/deps.sh installs them)";
        XServer xs(x.display());
        const uint32_t toolbar = startToolbarAt(x, xs, first);
        ASSERT_NE(toolbar, 0u);

        click(xs, first.topLeft() + kEditorButton);
        const uint32_t editor = shownWindow(xs, "Reminders");
        ASSERT_NE(editor, 0u) << "the reminder editor did not open";
        ASSERT_TRUE(waitFor([&] { return xs.isFramed(editor); }));
        const QPoint e = xs.clientRect(editor)->topLeft();
        click(xs, e + kFirstCard);
        click(xs, e + kMessageTab);
        click(xs, e + kTitleBox);
        desktoptest::xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")}, x.display());
        desktoptest::xdotool({QStringLiteral("type"), QStringLiteral("Typed before the end")}, x.display());

        // The program has taken in the keys once it has moved the toolbar by the drag after them.
        desktoptest::dragPointer(xs, first.topLeft() + kMessageArea, dragged.topLeft() + kMessageArea, 5);
        ASSERT_TRUE(standsAt(xs, toolbar, dragged));
        x.end();
        ASSERT_TRUE(program.waitForFinished(60000)) << "the program did not end with its display";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    }
    EXPECT_EQ(savedPlace(), dragged);
    const QByteArray reminders =
        platform::readWholeFile(userFolder() + "/reminders.dat").value_or(QByteArray());
    EXPECT_TRUE(reminders.contains("Typed before the end")) << "the editor's typing";
    const QByteArray hkcuText = platform::readWholeFile(hkcu()).value_or(QByteArray());
    EXPECT_TRUE(hkcuText.contains("\"First Time\"=dword:00000000"));

    OwnXServer x;
    ASSERT_TRUE(x.ok());
    XServer xs(x.display());
    const uint32_t toolbar = startToolbar(x, xs);
    ASSERT_NE(toolbar, 0u);
    EXPECT_TRUE(standsAt(xs, toolbar, dragged)) << "the next start";
    endBySigterm();
}

// Auto-hidden to a strip in each hide mode (0 up, 1 left, 2 right, 3 down), then ended by SIGTERM
// three times over: each start comes back with the place and width it had, as the settings keep
// them, never the strip's.
class ProgramOnOwnXInAStrip : public ProgramOnOwnX, public ::testing::WithParamInterface<int>
{};

TEST_P(ProgramOnOwnXInAStrip, EndsBySigtermKeepThePlace)
{
    const int mode = GetParam();
    const bool vertical = mode == MainForm::HideMode_Up || mode == MainForm::HideMode_Down;
    const QRect place(500, 300, MainForm::DesignWidth, MainForm::DesignHeight);
    writeSettings(place, {{"Global_Autohide_Enabled", 0xFFFFFFFF},
                          {"Global_Autohide_SelectedHideMode", static_cast<quint32>(mode)},
                          {"Global_Autohide_WaitTime", 500}});
    writeOneReminder();
    OwnXServer x;
    ASSERT_TRUE(x.ok()) << "Xvfb and openbox (scripts/deps.sh installs them)";
    XServer xs(x.display());
    // Away from the toolbar, so it hides.
    desktoptest::xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("880")},
                         x.display());
    for (int end = 1; end <= 3; ++end) {
        SCOPED_TRACE("end " + std::to_string(end));
        const uint32_t toolbar = startToolbar(x, xs);
        ASSERT_NE(toolbar, 0u);
        // The strip as the shrink's last step leaves it: 8 pixels high or 10 wide.
        ASSERT_TRUE(waitFor(
            [&] {
                const std::optional<QRect> r = xs.clientRect(toolbar);
                return r && (vertical ? r->height() == 8 : r->width() == 10);
            },
            20000))
            << "not shrunk: " << ::testing::PrintToString(xs.clientRect(toolbar));
        ASSERT_NO_FATAL_FAILURE(endBySigterm());
        EXPECT_EQ(savedPlace(), place);
        // Gone from the server before the next start shows its own.
        ASSERT_TRUE(waitFor([&] { return !xs.clientNamed(MainForm::Caption); }));
    }
}

std::string modeName(const ::testing::TestParamInfo<int>& row)
{
    static const char* const names[] = {"Up", "Left", "Right", "Down"};
    return names[row.param];
}

INSTANTIATE_TEST_SUITE_P(EachHideMode, ProgramOnOwnXInAStrip,
                         ::testing::Values(MainForm::HideMode_Up, MainForm::HideMode_Left,
                                           MainForm::HideMode_Right, MainForm::HideMode_Down),
                         modeName);

// The window manager killed while the program runs, as a crash ends it, and none started for a
// while: the toolbar stays where it stood, and the user's and other programs' moves are its place
// again at once, as without a window manager: another program's moves are followed and saved, and
// the X server holds no more windows after thirty of them; a drag by the message area starts where
// another program left it; a size another program asks is undone. A window manager started again
// takes the toolbar up where it stands, and a pager's move through it is followed.
TEST_F(ProgramOnOwnX, AWindowManagerThatDiesLeavesTheMovesToTheUserUntilAnotherComes)
{
    const QRect first(100, 100, MainForm::DesignWidth, MainForm::DesignHeight);
    OwnXServer x;
    ASSERT_TRUE(x.ok()) << "Xvfb and openbox (scripts/deps.sh installs them)";
    XServer xs(x.display());
    const uint32_t toolbar = startToolbarAt(x, xs, first);
    ASSERT_NE(toolbar, 0u);
    const auto at = [&](const QPoint& topLeft) { return QRect(topLeft, first.size()); };
    // The writes after a change leave the place in the settings about two seconds later.
    const auto saved = [&](const QRect& place) {
        return waitFor([&] { return savedPlace() == place; }, 10000)
                   ? ::testing::AssertionSuccess()
                   : ::testing::AssertionFailure() << "saved " << ::testing::PrintToString(savedPlace());
    };

    x.killWindowManager();
    ASSERT_FALSE(xs.hasWindowManager());
    ASSERT_FALSE(xs.isReparented(toolbar));
    ASSERT_TRUE(standsAt(xs, toolbar, first)) << "the toolbar moved as the window manager died";
    xs.configurePlace(toolbar, QPoint(500, 400));
    ASSERT_TRUE(standsAt(xs, toolbar, at(QPoint(500, 400))));
    EXPECT_TRUE(saved(at(QPoint(500, 400)))) << "another program's move";
    const int windows = xs.windowCount();
    for (int move = 1; move <= 30; ++move) {
        xs.configurePlace(toolbar, QPoint(500 + 10 * move, 400));
        ASSERT_TRUE(standsAt(xs, toolbar, at(QPoint(500 + 10 * move, 400)))) << "move " << move;
    }
    const QRect moved = at(QPoint(800, 400));
    EXPECT_TRUE(saved(moved)) << "thirty moves by another program";
    EXPECT_EQ(xs.windowCount(), windows) << "windows left on the server by thirty moves";

    const QPoint by(150, 100);
    desktoptest::dragPointer(xs, moved.topLeft() + kMessageArea, moved.topLeft() + kMessageArea + by, 10);
    const QRect dragged = moved.translated(by);
    EXPECT_TRUE(standsAt(xs, toolbar, dragged)) << "the drag";
    EXPECT_TRUE(saved(dragged)) << "the drag";

    xs.configureSize(toolbar, QSize(800, 100));
    EXPECT_TRUE(standsAt(xs, toolbar, dragged)) << "another program's size stays";
    EXPECT_TRUE(saved(dragged)) << "after another program's size";

    ASSERT_TRUE(x.startWindowManager());
    EXPECT_TRUE(waitFor([&] { return xs.isReparented(toolbar) && xs.isViewable(toolbar); }))
        << "not taken up by the new window manager";
    EXPECT_TRUE(standsAt(xs, toolbar, dragged)) << "taken up elsewhere";
    xs.requestMove(toolbar, QPoint(300, 600));
    EXPECT_TRUE(standsAt(xs, toolbar, at(QPoint(300, 600)))) << "a pager's move";
    EXPECT_TRUE(saved(at(QPoint(300, 600)))) << "a pager's move";
    endBySigterm();
}

} // namespace
