// The program's windows on a real X server with a window manager, as a user meets them: buttons
// that answer the first pointer event, windows that come back from minimised, a toolbar that
// starts where it can be reached, and places worked out from the frame the window manager gives.
#include "TestServices.h"
#include "XServer.h"
#include "editing/gui/frmAddReminderWizard.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "links/LinksEditorModel.h"
#include "links/gui/LinksEditorHost.h"
#include "links/gui/frmLinksEdit.h"
#include "notes/NotesModule.h"
#include "notes/gui/frmNotesEditor.h"
#include "platform/Dialogs.h"
#include "platform/Geometry.h"
#include "platform/gui/QtDialogs.h"
#include "platform/gui/QtPointer.h"
#include "platform/gui/QtScreens.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Module1_Help.h"
#include "shell/Settings.h"
#include "shell/clsRegistryAccess.h"
#include "shell/frmHTMLview.h"
#include "shell/frmProgramSetup.h"
#include "shell/frmTextbox.h"
#include "shell/frmWizard.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QPalette>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using desktoptest::xdotool;
using desktoptest::XServer;
using platform::kTwipsPerPixel;

constexpr QRect kScreen(0, 0, 1600, 900); // the Xvfb screen ./test.sh starts
constexpr uint32_t kMotifMinimize = 0x8;
constexpr uint32_t kMotifMaximize = 0x10;

// Waits up to three seconds for `done`, letting the window manager and our windows run.
using desktoptest::waitFor;

QString number(int n)
{
    return QString::number(n);
}

uint32_t xid(const QWidget* w)
{
    return static_cast<uint32_t>(w->winId());
}

class WindowsOnX : public ::testing::Test
{
protected:
    WindowsOnX()
    {
        Settings::resetSettings();
        Settings::Global_UseTransparency = false;
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable();
        NotesModule::resetNotesGlobals();
        MessageWinRoutines::resetTickerQueue();
        services.services().pointer = platform::makeQtPointer();
        services.screens.geometry = kScreen;
        services.screens.available = kScreen;
    }

    ~WindowsOnX() override
    {
        frmAddReminderWizard::Unload();
        frmReminderEdit::Unload();
        frmNotesEditor::Unload();
        frmWizard::Unload();
        frmProgramSetup::Unload();
        frmHTMLview::Unload();
        frmTextbox::Unload();
        frmLinksEdit::Unload();
        resetLinksEditor();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        MessageWinRoutines::resetTickerQueue();
        RemindersModule::resetReminderTable();
        Settings::resetSettings();
    }

    // The toolbar, shown at `place` and waited for until the server has it there.
    void startToolbar(const QRect& place)
    {
        form = std::make_unique<MainForm>();
        form->applyStartupGeometry(place.y() * kTwipsPerPixel, place.x() * kTwipsPerPixel,
                                   place.width() * kTwipsPerPixel);
        MessageWinRoutines::setToolbar(form.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        ASSERT_TRUE(waitFor([&] { return xs.clientRect(xid(form.get())) == place; }));
    }

    // The middle of a toolbar control on the screen, where the server shows the toolbar.
    QPoint onScreen(const QWidget* control)
    {
        const QPoint toolbar = xs.clientRect(xid(form.get())).value_or(QRect()).topLeft();
        return toolbar + control->mapTo(form.get(), control->rect().center());
    }

    void movePointer(const QPoint& to)
    {
        xdotool({QStringLiteral("mousemove"), number(to.x()), number(to.y())});
    }

    // Opens the add-reminder wizard by its button and closes it with the pointer away from the
    // toolbar.
    void openAndCloseTheWizard()
    {
        movePointer(onScreen(form->wbButton3));
        QTest::qWait(30);
        movePointer(onScreen(form->wbButton3) + QPoint(1, 0));
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(waitFor([] { return frmAddReminderWizard::instance() != nullptr; }));
        frmAddReminderWizard* wizard = frmAddReminderWizard::instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard));
        movePointer(wizard->geometry().center());
        ASSERT_TRUE(waitFor([&] { return !form->wbButton3->isHovering(); }));
        services.dialogs.nextAnswer(platform::vbYes);
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(frmAddReminderWizard::instance(), nullptr);
        // Its frame is gone from the screen once the window manager has answered: a window
        // manager slow to take it away leaves it for a while over the toolbar's buttons, where
        // the next click would land.
        ASSERT_TRUE(xs.syncWithWindowManager());
    }

    XServer xs;
    testsupport::TestServices services;
    std::unique_ptr<MainForm> form;
};

// Right after a window of ours closed, the first pointer event on a toolbar button gives its
// hover look and its click: "View reminders" opens the editor.
TEST_F(WindowsOnX, AButtonAnswersTheFirstPointerEventAfterAWindowClosed)
{
    startToolbar(QRect(500, 300, MainForm::DesignWidth, MainForm::DesignHeight));
    wbButton* button = form->wbButton5;
    const struct
    {
        const char* name;
        std::function<void(const QPoint&)> reach;
    } roads[] = {
        {"a jump and a click at once",
         [](const QPoint& at) {
             xdotool({QStringLiteral("mousemove"), number(at.x()), number(at.y()), QStringLiteral("click"),
                      QStringLiteral("1")});
         }},
        {"a warp of the pointer, then a click",
         [](const QPoint& at) {
             QCursor::setPos(at);
             xdotool({QStringLiteral("click"), QStringLiteral("1")});
         }},
        {"a window of ours that goes from under the resting pointer, then a click",
         [this, button](const QPoint& at) {
             QWidget cover(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
             cover.setGeometry(QRect(at - QPoint(40, 20), QSize(80, 40)));
             cover.show();
             ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
             movePointer(at);
             ASSERT_TRUE(waitFor([&] { return cover.underMouse(); }));
             cover.hide();
             EXPECT_TRUE(waitFor([&] { return button->isHovering(); })) << "no hover look before a move";
             xdotool({QStringLiteral("click"), QStringLiteral("1")});
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        openAndCloseTheWizard();
        road.reach(onScreen(button));
        EXPECT_TRUE(waitFor([] {
            return frmReminderEdit::instance() && frmReminderEdit::instance()->isVisible();
        })) << "the click opened nothing";
        EXPECT_TRUE(button->isHovering());
        frmReminderEdit::Unload();
        movePointer(QPoint(5, 880));
        ASSERT_TRUE(waitFor([&] { return !button->isHovering(); }));
    }
}

// The editors and the wizards ask the window manager for no minimise or maximise box; one that
// a window manager minimises all the same comes back, raised and active, by the road that shows
// it.
TEST_F(WindowsOnX, MinimisedWindowsComeBackByTheirButtons)
{
    startToolbar(QRect(500, 300, MainForm::DesignWidth, MainForm::DesignHeight));
    const struct
    {
        const char* name;
        std::function<void()> show;
        std::function<QWidget*()> window;
        bool fixedSize = true;
    } windows[] = {
        {"the reminder editor by its button", [this] { QTest::mouseClick(form->wbButton5, Qt::LeftButton); },
         [] { return frmReminderEdit::instance(); }},
        {"the add-reminder wizard by its button",
         [this] { QTest::mouseClick(form->wbButton3, Qt::LeftButton); },
         [] { return frmAddReminderWizard::instance(); }},
        {"the notes editor by its button", [this] { QTest::mouseClick(form->wbButton6, Qt::LeftButton); },
         [] { return frmNotesEditor::loaded(); }},
        {"the setup dialog", [] { frmProgramSetup::Show(); }, [] { return frmProgramSetup::instance(); }},
        {"the setup wizard", [] { frmWizard::showWizard(); }, [] { return frmWizard::instance(); }},
        {"the text box by its button", [this] { QTest::mouseClick(form->wbButton4, Qt::LeftButton); },
         [] { return frmTextbox::loaded(); }, false},
        {"the help viewer", [] { Module1::showHelpPage(QStringLiteral("index.html")); },
         [] { return frmHTMLview::loaded(); }, false},
    };
    for (const auto& road : windows) {
        SCOPED_TRACE(road.name);
        road.show();
        QWidget* w = road.window();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(waitFor([&] { return xs.wmState(xid(w)) == 1 && xs.isViewable(xid(w)); }));
        const std::optional<uint32_t> functions = xs.motifFunctions(xid(w));
        ASSERT_TRUE(functions.has_value()) << "the window names what the window manager may offer";
        EXPECT_EQ(*functions & (kMotifMinimize | kMotifMaximize), 0u);

        // A window manager that offers a maximise button all the same leaves the size as it is.
        if (road.fixedSize) {
            const QRect before = xs.clientRect(xid(w)).value_or(QRect());
            // Held to its size: no window manager offers to maximise or resize it.
            const auto limits = xs.sizeLimits(xid(w));
            ASSERT_TRUE(limits.has_value()) << "the window gives its least and greatest size";
            EXPECT_EQ(limits->first, before.size());
            EXPECT_EQ(limits->second, before.size());
            xs.requestMaximise(xid(w));
            EXPECT_TRUE(desktoptest::staysOnceAnswered(
                xs, [&] { return xs.clientRect(xid(w)).value_or(QRect()).size() == before.size(); },
                [&] { return w->size() == before.size(); }))
                << "size " << xs.clientRect(xid(w)).value_or(QRect()).width() << "x"
                << xs.clientRect(xid(w)).value_or(QRect()).height();
        }

        // As the window manager's own minimise button does. A window manager still settling a
        // new window may pass over the first request.
        const auto minimised = [&] { return xs.wmState(xid(w)) == 3 && w->isMinimized(); };
        for (int tries = 0; tries < 5 && !minimised(); ++tries) {
            xdotool({QStringLiteral("windowminimize"), number(static_cast<int>(xid(w)))});
            waitFor(minimised, 600);
        }
        ASSERT_TRUE(minimised()) << "state " << xs.wmState(xid(w)) << ", minimised " << w->isMinimized();

        road.show();
        ASSERT_EQ(road.window(), w) << "the same window comes back";
        EXPECT_TRUE(waitFor([&] { return xs.wmState(xid(w)) == 1 && xs.isViewable(xid(w)); }));
        EXPECT_FALSE(w->isMinimized());
        EXPECT_TRUE(waitFor([&] { return w->isActiveWindow(); }));
    }
}

// A toolbar saved where this screen shows too little of it starts inside the screen; one the
// screen shows enough of stays where it was saved.
TEST_F(WindowsOnX, AToolbarSavedOffTheScreenStartsInsideIt)
{
    services.services().screens = platform::makeQtScreens();
    const int w = MainForm::DesignWidth;
    const int h = MainForm::DesignHeight;
    const struct
    {
        const char* name;
        QPoint saved;
        QPoint expected;
    } rows[] = {
        {"33 pixels shown at the right edge", QPoint(kScreen.width() - 33, 300),
         QPoint(kScreen.width() - w, 300)},
        {"past the right edge", QPoint(kScreen.width() + 500, 300), QPoint(kScreen.width() - w, 300)},
        {"past the bottom and the left", QPoint(-2000, kScreen.height() + 100),
         QPoint(0, kScreen.height() - h)},
        {"half its height above the top", QPoint(400, -10), QPoint(400, 0)},
        {"40 pixels shown at the left edge stay", QPoint(40 - w, 300), QPoint(40 - w, 300)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Settings::resetSettings();
        Settings::Global_UseTransparency = false;
        clsRegistryAccess reg;
        const QString user = QLatin1String(Settings::kUserKey);
        reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Left"), row.saved.x() * kTwipsPerPixel);
        reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Top"), row.saved.y() * kTwipsPerPixel);
        reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Width"), w * kTwipsPerPixel);
        form = std::make_unique<MainForm>();
        form->Form_Load();
        form->RunWizard_Timer.setEnabled(false);
        MessageWinRoutines::setToolbar(form.get());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        const QRect expected(row.expected, QSize(w, h));
        EXPECT_TRUE(waitFor([&] { return xs.clientRect(xid(form.get())) == expected; }))
            << "at " << xs.clientRect(xid(form.get())).value_or(QRect()).x() << ","
            << xs.clientRect(xid(form.get())).value_or(QRect()).y();
        EXPECT_EQ(form->placedGeometry(), expected) << "the place saved at exit";
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A screen made smaller under a running toolbar brings it back inside.
TEST_F(WindowsOnX, AToolbarComesBackWhenTheScreenShrinks)
{
    services.services().screens = platform::makeQtScreens();
    clsRegistryAccess reg;
    const QString user = QLatin1String(Settings::kUserKey);
    reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Left"), 1200 * kTwipsPerPixel);
    reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Top"), 800 * kTwipsPerPixel);
    form = std::make_unique<MainForm>();
    form->Form_Load();
    form->RunWizard_Timer.setEnabled(false);
    MessageWinRoutines::setToolbar(form.get());
    form->show();
    const QSize size(MainForm::DesignWidth, MainForm::DesignHeight);
    ASSERT_TRUE(waitFor([&] { return xs.clientRect(xid(form.get())) == QRect(QPoint(1200, 800), size); }));

    const desktoptest::ScreenSize smaller(QSize(1024, 600), kScreen.size());
    ASSERT_TRUE(smaller.ok()) << "xrandr (scripts/deps.sh installs it) could not change the screen";
    const QRect inside(QPoint(1024 - size.width(), 600 - size.height()), size);
    EXPECT_TRUE(waitFor([&] { return xs.clientRect(xid(form.get())) == inside; }))
        << "at " << xs.clientRect(xid(form.get())).value_or(QRect()).x() << ","
        << xs.clientRect(xid(form.get())).value_or(QRect()).y();
    EXPECT_EQ(form->placedGeometry(), inside);
}

// The help viewer opened with the toolbar at the bottom of the screen stands 10 pixels above it,
// counted with the frame the window manager gives it.
TEST_F(WindowsOnX, TheHelpViewerStandsAboveAToolbarAtTheBottom)
{
    const QRect toolbar(500, kScreen.height() - MainForm::DesignHeight, MainForm::DesignWidth,
                        MainForm::DesignHeight);
    startToolbar(toolbar);
    Module1::showHelpPage(QStringLiteral("index.html"), false);
    frmHTMLview* viewer = frmHTMLview::loaded();
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(waitFor([&] { return viewer->isVisible() && xs.isViewable(xid(viewer)); }));
    ASSERT_TRUE(waitFor([&] { return viewer->frameGeometry().height() > viewer->height(); }))
        << "the window manager frames it";
    // Its frame as the window manager has it, and the same as the program sees it.
    const auto frame = [&] { return xs.frameRect(xid(viewer)).value_or(QRect()); };
    const auto seenAsItIs = [&] { return viewer->frameGeometry() == frame(); };
    const auto aboveTheToolbar = [&] {
        return frame().bottom() + 1 == toolbar.top() - 10 && frame().left() == toolbar.left();
    };
    EXPECT_TRUE(waitFor([&] { return aboveTheToolbar() && seenAsItIs(); }))
        << "frame bottom " << frame().bottom() + 1 << ", toolbar top " << toolbar.top() << ", seen bottom "
        << viewer->frameGeometry().bottom() + 1;
    // The window manager's late reports change nothing.
    EXPECT_TRUE(desktoptest::staysOnceAnswered(xs, aboveTheToolbar, seenAsItIs))
        << "frame bottom " << frame().bottom() + 1 << ", toolbar top " << toolbar.top();
}

class NoLinksHost : public LinksEditorHost
{
public:
    void updateHelpTopic(const QString&) override {}
    void linksSaved() override {}
};

// The links editor opens 0.8 of the screen high, its frame counted, and centred on the screen.
TEST_F(WindowsOnX, TheLinksEditorsOuterHeightIsCountedWithItsFrame)
{
    NoLinksHost host;
    frmLinksEdit* editor = frmLinksEdit::showEditor(host);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor));
    const int outer = platform::twipsToPixels(0.8 * platform::pixelsToTwips(kScreen.height()));
    ASSERT_EQ(outer, 720);
    EXPECT_TRUE(waitFor([&] {
        return editor->frameGeometry().height() > editor->height() &&
               editor->frameGeometry().height() == outer;
    })) << "outer height "
        << editor->frameGeometry().height();
    EXPECT_TRUE(waitFor([&] { return editor->frameGeometry().top() == (kScreen.height() - outer) / 2; }))
        << "frame top " << editor->frameGeometry().top();
    // As the window manager has it, and nothing changes it again.
    const auto frame = [&] { return xs.frameRect(xid(editor)).value_or(QRect()); };
    const auto placed = [&] {
        return frame().height() == outer && frame().top() == (kScreen.height() - outer) / 2;
    };
    EXPECT_TRUE(waitFor(placed)) << "outer height " << frame().height() << ", top " << frame().top();
    EXPECT_TRUE(
        desktoptest::staysOnceAnswered(xs, placed, [&] { return editor->frameGeometry() == frame(); }))
        << "outer height " << frame().height() << ", top " << frame().top();
}

// What the program shows while its thread waits and runs no events (its exit writing on a disk
// that does not answer) reaches the screen all the same, drawn in its colours, and goes once it
// is taken away.
TEST_F(WindowsOnX, WhatIsShownWhileTheProgramWaitsIsDrawnWithoutTheEventLoop)
{
    const std::unique_ptr<platform::Dialogs> dialogs = platform::makeQtDialogs();
    const QString text = QStringLiteral("Tolvane is still saving your files.");
    dialogs->showWhileWaiting(text);
    QWindow* notice = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        notice = w->isVisible() && w->title() == QLatin1String("Tolvane") ? w : notice;
    ASSERT_NE(notice, nullptr);
    const auto id = static_cast<uint32_t>(notice->winId());
    const QPalette palette = QApplication::palette();
    const uint32_t border = palette.color(QPalette::WindowText).rgb() & 0xFFFFFFu;
    const uint32_t background = palette.color(QPalette::Window).rgb() & 0xFFFFFFu;
    ASSERT_NE(border, background);
    // Asked again as the exit's wait asks, with no event of the program run in between.
    bool drawn = false;
    for (int i = 0; i < 200 && !drawn; ++i) {
        QThread::msleep(20);
        dialogs->showWhileWaiting(text);
        drawn = xs.pixel(id, QPoint(0, 0)) == border && xs.pixel(id, QPoint(3, 3)) == background;
    }
    EXPECT_TRUE(drawn) << "corner " << std::hex << xs.pixel(id, QPoint(0, 0)).value_or(0) << ", inside "
                       << xs.pixel(id, QPoint(3, 3)).value_or(0);
    EXPECT_TRUE(xs.hasNetWmState(id, "_NET_WM_STATE_ABOVE"));

    dialogs->showWhileWaiting({});
    EXPECT_TRUE(waitFor([&] { return !xs.isViewable(id); }));
}

} // namespace
