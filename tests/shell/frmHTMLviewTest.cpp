#include "TestServices.h"

#include "gui/CaptionSweep.h"
#include "platform/Geometry.h"
#include "platform/Paths.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Module1_Help.h"
#include "shell/frmHTMLview.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using platform::kTwipsPerPixel;

void writeFile(const QString& path, const QString& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

QString page(const QString& body)
{
    return QStringLiteral("<html><body>%1</body></html>").arg(body);
}

// Help pages in the test's own resource folder, and a toolbar the viewer places itself by.
class HelpViewerTest : public ::testing::Test
{
protected:
    HelpViewerTest()
    {
        writeFile(Module1::helpPagePath(QStringLiteral("contents.html")),
                  page(QStringLiteral("<h2>Contents page</h2><a href=\"toolbar.html\">toolbar</a> "
                                      "<a href=\"https://www.example.com/x\">web</a> "
                                      "<a href=\"../secret.html\">outside</a>")));
        writeFile(Module1::helpPagePath(QStringLiteral("toolbar.html")),
                  page(QStringLiteral("<h2>Toolbar page</h2>")));
        writeFile(Module1::helpPagePath(QStringLiteral("tl_program_setup.html")),
                  page(QStringLiteral("<h2>Setup page</h2>")));
        writeFile(platform::joinPath(platform::resourceDir(), QStringLiteral("secret.html")),
                  page(QStringLiteral("<h2>Not a help page</h2>")));
        toolbar = std::make_unique<MainForm>();
        MessageWinRoutines::setToolbar(toolbar.get());
        placeToolbar(100, 50);
    }
    ~HelpViewerTest() override { Module1::resetHelp(); }

    void placeToolbar(int left, int top, int width = MainForm::DesignWidth)
    {
        toolbar->applyStartupGeometry(top * kTwipsPerPixel, left * kTwipsPerPixel, width * kTwipsPerPixel);
    }

    static QString shown(frmHTMLview& v) { return v.WebBrowser1->toPlainText(); }
    static QUrl pageUrl(const char* name)
    {
        return QUrl::fromLocalFile(Module1::helpPagePath(QLatin1String(name)));
    }

    testsupport::TestServices ts;
    std::unique_ptr<MainForm> toolbar;
};

TEST_F(HelpViewerTest, ItsCaptionsFitAndNothingOverlaps)
{
    frmHTMLview& v = frmHTMLview::instance();
    v.show();
    EXPECT_GT(testsupport::sweepCaptions(&v), 0);
}

TEST_F(HelpViewerTest, LoadsHiddenWithItsControlsAndEndsWhenClosed)
{
    EXPECT_EQ(frmHTMLview::loaded(), nullptr);
    EXPECT_FALSE(Module1::HelpViewerLoaded);

    frmHTMLview& v = frmHTMLview::instance();
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Help"));
    // An ordinary window, with a taskbar button; a close box alone.
    EXPECT_EQ(v.windowType(), Qt::Window);
    EXPECT_FALSE(v.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(v.size(), QSize(293, 437));
    EXPECT_EQ(v.Check1->text(), QStringLiteral("Auto Update topic"));
    EXPECT_TRUE(v.Check1->isChecked());
    EXPECT_TRUE(v.Timer1.isEnabled());
    EXPECT_EQ(v.Timer1.interval(), 500);
    EXPECT_TRUE(Module1::HelpViewerLoaded);
    EXPECT_EQ(Module1::HelpAutoUpdateTopic, 1);

    v.Check1->click();
    EXPECT_EQ(Module1::HelpAutoUpdateTopic, 0);
    v.Check1->click();
    EXPECT_EQ(Module1::HelpAutoUpdateTopic, 1);

    v.Check1->click();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    QPointer<frmHTMLview> closed(&v);
    v.close();
    EXPECT_EQ(frmHTMLview::loaded(), nullptr);
    EXPECT_FALSE(Module1::HelpViewerLoaded);
    Module1::Update_HelpTopic(QStringLiteral("toolbar.html")); // nothing to turn
    EXPECT_EQ(frmHTMLview::loaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());

    // The next load starts with the box ticked again.
    EXPECT_TRUE(frmHTMLview::instance().Check1->isChecked());
    EXPECT_EQ(Module1::HelpAutoUpdateTopic, 1);

    // A closed viewer that goes only after the next one has loaded leaves that one loaded.
    frmHTMLview& second = frmHTMLview::instance();
    second.show();
    second.close();
    frmHTMLview& third = frmHTMLview::instance();
    EXPECT_NE(&third, &second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmHTMLview::loaded(), &third);
    EXPECT_TRUE(Module1::HelpViewerLoaded);
}

TEST_F(HelpViewerTest, ShowsItselfWhenThePageHasLoaded)
{
    Module1::showHelpPage(QStringLiteral("toolbar.html"));
    frmHTMLview* v = frmHTMLview::loaded();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->Completed);
    EXPECT_FALSE(v->ShowFormWhenCompleted);
    EXPECT_EQ(v->WebBrowser1->source(), pageUrl("toolbar.html"));
    EXPECT_TRUE(shown(*v).contains(QStringLiteral("Toolbar page")));
    EXPECT_EQ(v->pos(), QPoint(100, 80)); // 10 pixels below the toolbar
}

// Two loads with the flag set once: the first shows the window; the second, after the user hid
// it, does not show it again.
TEST_F(HelpViewerTest, FlagShowsTheWindowOnceOnly)
{
    frmHTMLview& v = frmHTMLview::instance();
    v.ShowFormWhenCompleted = true;
    v.SetHTMLFile(Module1::helpPagePath(QStringLiteral("contents.html")));
    EXPECT_TRUE(v.isVisible());
    v.hide();
    v.SetHTMLFile(Module1::helpPagePath(QStringLiteral("toolbar.html")));
    EXPECT_FALSE(v.isVisible());
    EXPECT_FALSE(v.ShowFormWhenCompleted);
    EXPECT_TRUE(shown(v).contains(QStringLiteral("Toolbar page")));

    // Without the flag a load never shows it.
    frmHTMLview::Unload();
    frmHTMLview::instance().SetHTMLFile(Module1::helpPagePath(QStringLiteral("toolbar.html")));
    EXPECT_TRUE(frmHTMLview::instance().Completed);
    EXPECT_FALSE(frmHTMLview::instance().isVisible());
}

TEST_F(HelpViewerTest, MissingPageShowsTheNotFoundText)
{
    Module1::showHelpPage(QStringLiteral("reminders_Reminders_Setup.html"));
    frmHTMLview& v = *frmHTMLview::loaded();
    EXPECT_TRUE(v.isVisible());
    EXPECT_TRUE(v.Completed);
    EXPECT_TRUE(shown(v).contains(QStringLiteral("Help page not found")));
    EXPECT_TRUE(shown(v).contains(QStringLiteral("reminders_Reminders_Setup.html")));

    // The name is shown as text, never read as markup.
    v.SetHTMLFile(Module1::helpPagePath(QStringLiteral("<b>bold &amp; more.html")));
    EXPECT_TRUE(shown(v).contains(QStringLiteral("<b>bold &amp; more.html")));
}

TEST_F(HelpViewerTest, PathWithHashAndSpacesLoads)
{
    const QString path =
        platform::joinPath(platform::resourceDir(), QStringLiteral("my #1 help/page one.html"));
    writeFile(path, page(QStringLiteral("<p>Odd folder</p>")));
    frmHTMLview& v = frmHTMLview::instance();
    v.SetHTMLFile(path);
    EXPECT_TRUE(shown(v).contains(QStringLiteral("Odd folder")));
}

// Windows with a help page turn an open viewer to it while "Auto Update topic" is ticked; they
// never load, show or move the viewer themselves.
TEST_F(HelpViewerTest, UpdateHelpTopicOnlyTurnsAnOpenViewerWithTheBoxTicked)
{
    Module1::Update_HelpTopic(QStringLiteral("tl_program_setup.html"));
    EXPECT_EQ(frmHTMLview::loaded(), nullptr);

    Module1::showHelpPage(QStringLiteral("contents.html"));
    frmHTMLview& v = *frmHTMLview::loaded();
    v.move(400, 300);

    v.Check1->click(); // cleared
    Module1::Update_HelpTopic(QStringLiteral("tl_program_setup.html"));
    EXPECT_EQ(v.WebBrowser1->source(), pageUrl("contents.html"));

    v.Check1->click(); // ticked
    Module1::Update_HelpTopic(QStringLiteral("tl_program_setup.html"));
    EXPECT_EQ(v.WebBrowser1->source(), pageUrl("tl_program_setup.html"));
    EXPECT_TRUE(shown(v).contains(QStringLiteral("Setup page")));
    EXPECT_EQ(v.pos(), QPoint(400, 300));

    // A hidden viewer is turned too, and stays hidden.
    v.hide();
    Module1::Update_HelpTopic(QStringLiteral("toolbar.html"));
    EXPECT_EQ(v.WebBrowser1->source(), pageUrl("toolbar.html"));
    EXPECT_FALSE(v.isVisible());
}

// The links menu's "help:contents" keeps an open viewer where the user put it.
TEST_F(HelpViewerTest, OpeningAgainCanKeepAVisibleViewerInPlace)
{
    Module1::showHelpPage(QStringLiteral("toolbar.html"));
    frmHTMLview& v = *frmHTMLview::loaded();
    v.move(400, 300);
    Module1::showHelpPage(QStringLiteral("contents.html"), true);
    EXPECT_EQ(v.pos(), QPoint(400, 300));
    EXPECT_EQ(v.WebBrowser1->source(), pageUrl("contents.html"));
    Module1::showHelpPage(QStringLiteral("contents.html"));
    EXPECT_EQ(v.pos(), QPoint(100, 80));
}

// The viewer (293 by 437) by a toolbar 20 high (333 wide unless told) on a 1024 by 768 screen:
// its frame on the screen, clear of a panel where one stands, and none of it under the toolbar
// while any place by the toolbar leaves it uncovered.
TEST_F(HelpViewerTest, SetHelpPosKeepsTheViewerOnTheScreenBesideTheToolbar)
{
    struct Row
    {
        const char* name;
        QPoint toolbar;
        QPoint viewer;
        int toolbarWidth = MainForm::DesignWidth;
        QList<QRect> areas = {}; // the part of the screen its panels leave; all of it when none
    };
    const QRect bottomPanel(0, 0, 1024, 738);
    const QRect topPanel(0, 30, 1024, 738);
    const Row rows[] = {
        {"below the toolbar", {100, 50}, {100, 80}},
        {"near the right edge: right edges flush", {900, 50}, {1024 - 293, 80}},
        {"partly past the left edge: left edges flush", {-100, 50}, {0, 80}},
        {"just fits above the bottom", {100, 301}, {100, 331}},
        {"one pixel lower, fitting neither below nor above: below, its foot on the screen's",
         {100, 302},
         {100, 331}},
        {"lower, in the middle: right of the toolbar", {100, 320}, {443, 320}},
        {"in the middle near the right edge: left of the toolbar", {600, 320}, {297, 320}},
        {"beside, low: its foot on the screen's", {100, 340}, {443, 768 - 437}},
        {"as wide as the screen: where the toolbar covers least", {0, 320}, {0, 331}, 1024},
        {"near the bottom", {100, 700}, {100, 700 - 447}},
        {"both", {900, 700}, {731, 253}},
        {"its foot under a bottom panel below: its foot on the panel's top",
         {100, 280},
         {100, 738 - 437},
         MainForm::DesignWidth,
         {bottomPanel}},
        {"its title bar under a top panel above: right of the toolbar",
         {100, 460},
         {443, 768 - 437},
         MainForm::DesignWidth,
         {topPanel}},
    };
    frmHTMLview& v = frmHTMLview::instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ts.screens.areas = row.areas;
        placeToolbar(row.toolbar.x(), row.toolbar.y(), row.toolbarWidth);
        ASSERT_EQ(toolbar->pos(), row.toolbar);
        ASSERT_EQ(toolbar->width(), row.toolbarWidth);
        v.SetHelpPos();
        EXPECT_EQ(v.pos(), row.viewer);
    }
}

// After SetHelpPos the viewer follows the toolbar while it keeps moving between two ticks; the
// first tick without a move stops the timer for good.
TEST_F(HelpViewerTest, FollowsTheToolbarUntilItStaysStillForATick)
{
    frmHTMLview& v = frmHTMLview::instance();
    v.SetHelpPos();
    placeToolbar(200, 60);
    v.Timer1.fire();
    EXPECT_EQ(v.pos(), QPoint(200, 90));
    EXPECT_TRUE(v.Timer1.isEnabled());

    v.Timer1.fire();
    EXPECT_FALSE(v.Timer1.isEnabled());
    EXPECT_EQ(v.pos(), QPoint(200, 90));
    EXPECT_FALSE(v.Timer1.isRunning());
}

TEST_F(HelpViewerTest, FollowTimerLeavesAViewerRightBesideTheToolbar)
{
    frmHTMLview& v = frmHTMLview::instance();
    v.SetHelpPos();
    placeToolbar(150, 50);
    v.move(150 + 333, 50);
    v.Timer1.fire();
    EXPECT_EQ(v.pos(), QPoint(483, 50));
    EXPECT_TRUE(v.Timer1.isEnabled());
}

// Loaded without SetHelpPos the remembered toolbar place is 0, 0: the first tick places it.
TEST_F(HelpViewerTest, FirstTickPlacesAViewerLoadedWithoutSetHelpPos)
{
    frmHTMLview& v = frmHTMLview::instance();
    v.move(5, 5);
    v.Timer1.fire();
    EXPECT_EQ(v.pos(), QPoint(100, 80));
    EXPECT_TRUE(v.Timer1.isEnabled());
}

TEST_F(HelpViewerTest, ResizeKeepsTheBrowserAboveTheStripAndTheBoxInside)
{
    frmHTMLview& v = frmHTMLview::instance();
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.resize(400, 300);
    EXPECT_EQ(v.WebBrowser1->geometry(), QRect(0, 0, 400, 280));
    EXPECT_EQ(v.Check1->geometry(), QRect(400 - 113 - 4, 284, 113, 13));
    EXPECT_LE(v.Check1->geometry().right(), 400 - 1);
}

// Links: other help pages open in the viewer, web addresses in the desktop's browser; a page
// outside the help folder is not opened.
TEST_F(HelpViewerTest, LinksFollowTheViewersRules)
{
    frmHTMLview& v = frmHTMLview::instance();
    v.SetHTMLFile(Module1::helpPagePath(QStringLiteral("contents.html")));

    v.WebBrowser1_AnchorClicked(QUrl(QStringLiteral("../secret.html")));
    EXPECT_EQ(v.WebBrowser1->source(), pageUrl("contents.html"));
    v.WebBrowser1_AnchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    EXPECT_EQ(v.WebBrowser1->source(), pageUrl("contents.html"));
    EXPECT_TRUE(ts.shell.calls.isEmpty());

    v.WebBrowser1_AnchorClicked(QUrl(QStringLiteral("https://www.example.com/x")));
    ASSERT_EQ(ts.shell.calls.size(), 1);
    EXPECT_EQ(ts.shell.calls[0].target, QStringLiteral("https://www.example.com/x"));
    EXPECT_FALSE(ts.shell.calls[0].program);

    v.WebBrowser1_AnchorClicked(QUrl(QStringLiteral("toolbar.html")));
    EXPECT_EQ(v.WebBrowser1->source(), pageUrl("toolbar.html"));
    EXPECT_TRUE(shown(v).contains(QStringLiteral("Toolbar page")));
}

TEST(AboutBoxTest, IsAnInformationBoxNamingTheProgramAndItsVersion)
{
    testsupport::TestServices ts;
    Module1::Show_AboutBox();
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    const auto& call = ts.dialogs.calls()[0];
    EXPECT_EQ(call.title, QStringLiteral("About..."));
    EXPECT_EQ(platform::msgBoxIcon(call.style), platform::vbInformation);
    EXPECT_EQ(platform::msgBoxButtons(call.style), platform::vbOKOnly);
    EXPECT_TRUE(call.prompt.startsWith(QStringLiteral("Tolvane\nVersion 1.1")));
    // The program has no web address of its own, so the box names none.
    EXPECT_FALSE(call.prompt.contains(QStringLiteral("://"))) << call.prompt.toStdString();
    EXPECT_FALSE(call.prompt.contains(QStringLiteral("www."))) << call.prompt.toStdString();
}

// The help pages that ship with the program: each name the program opens exists, has a
// heading, links only to pages that exist and to placeholder addresses.
TEST(ShippedHelpPagesTest, EveryPageTheProgramOpensIsThere)
{
    const QString folder = QStringLiteral(TOLVANE_SOURCE_DIR "/resources/help");
    const char* names[] = {"contents.html",
                           "toolbar.html",
                           "tl_program_setup.html",
                           "reminders_Reminders_Setup.html",
                           "reminders_Add_New_Reminder.html",
                           "lnk_LinksSetup.html",
                           "notes_Notes_Archive_Editor.html"};
    testsupport::TestServices ts;
    qputenv("TOLVANE_RESOURCES", QByteArray(TOLVANE_SOURCE_DIR "/resources"));
    frmHTMLview& v = frmHTMLview::instance();
    const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        QFile f(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        EXPECT_TRUE(html.contains(QStringLiteral("<h2>")));
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QUrl link(it.next().captured(1));
            if (link.scheme().isEmpty())
                EXPECT_TRUE(QFileInfo::exists(folder + QLatin1Char('/') + link.path()))
                    << link.toString().toStdString();
            else
                EXPECT_TRUE(link.host().endsWith(QStringLiteral("example.com")))
                    << link.toString().toStdString();
        }
        v.SetHTMLFile(Module1::helpPagePath(QLatin1String(name)));
        EXPECT_FALSE(v.WebBrowser1->toPlainText().contains(QStringLiteral("Help page not found")));
        EXPECT_FALSE(v.WebBrowser1->toPlainText().trimmed().isEmpty());
    }
    Module1::resetHelp();
}

} // namespace
