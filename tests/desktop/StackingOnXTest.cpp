// Which window the window manager keeps on top and which one has the keyboard: the toolbar stays
// above other programs' windows whichever road brings it back, it offers no minimise or
// maximise, a second start brings a minimised toolbar back, a window shown by its button is the
// active one, and a box of ours is not covered by the toolbar. What another program asks of the
// toolbar or of a window of one size (full screen, a resize) leaves it at its size.
#include "ToolbarOnXFixture.h"
#include "editing/gui/frmAddReminderWizard.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"
#include "links/gui/LinksMenuV2.h"
#include "links/gui/frmLinksEdit.h"
#include "platform/gui/QtDialogs.h"
#include "platform/gui/QtFileDialogs.h"
#include "platform/gui/WindowSystem.h"
#include "shell/LinksEditorHost_Shell.h"
#include "shell/Module1_Help.h"
#include "shell/WizardHost_Shell.h"
#include "shell/frmHTMLview.h"
#include "shell/frmProgramSetup.h"
#include "shell/frmWizard.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <map>

namespace {

using desktoptest::kPlace;
using desktoptest::kScreen;
using desktoptest::xdotool;
using desktoptest::xid;

// What another program or the window manager may ask of a window of ours.
struct Imposition
{
    const char* name;
    std::function<void(desktoptest::XServer&, uint32_t)> ask;
};

// Full screen and its end, a maximise, a pager's resize (as `wmctrl -e` asks) and another
// program's configure request.
const Imposition kImpositions[] = {
    {"full screen", [](desktoptest::XServer& xs, uint32_t w) { xs.requestFullScreen(w, true); }},
    {"full screen, then its end",
     [](desktoptest::XServer& xs, uint32_t w) {
         xs.requestFullScreen(w, true);
         xs.syncWithWindowManager();
         xs.requestFullScreen(w, false);
     }},
    {"maximised", [](desktoptest::XServer& xs, uint32_t w) { xs.requestMaximise(w); }},
    {"a pager's resize", [](desktoptest::XServer& xs, uint32_t w) { xs.requestResize(w, QSize(700, 200)); }},
    {"another program's configure request",
     [](desktoptest::XServer& xs, uint32_t w) { xs.configureSize(w, QSize(700, 200)); }},
    // A size that does not fit where the window stands: the window manager may move the window
    // to fit it on the screen before it holds the window to its own size.
    {"a pager's resize to the screen's size",
     [](desktoptest::XServer& xs, uint32_t w) { xs.requestResize(w, kScreen.size()); }},
    {"another program's configure request to the screen's size",
     [](desktoptest::XServer& xs, uint32_t w) { xs.configureSize(w, kScreen.size()); }},
};

bool takenOver(desktoptest::XServer& xs, uint32_t window)
{
    return xs.hasNetWmState(window, "_NET_WM_STATE_FULLSCREEN") ||
           xs.hasNetWmState(window, "_NET_WM_STATE_MAXIMIZED_VERT") ||
           xs.hasNetWmState(window, "_NET_WM_STATE_MAXIMIZED_HORZ");
}

class StackingOnX : public desktoptest::ToolbarOnXFixture
{
protected:
    // Asks each of kImpositions of `window` in turn: once the window manager has answered, and
    // still a while after, the window is kept as it was (`state` tells how it is otherwise).
    void expectEachImpositionUndone(uint32_t window, const std::function<bool()>& keptAsItWas,
                                    const std::function<std::string()>& state)
    {
        for (const Imposition& imposition : kImpositions) {
            SCOPED_TRACE(imposition.name);
            imposition.ask(xs, window);
            ASSERT_TRUE(xs.syncWithWindowManager());
            EXPECT_TRUE(waitFor(keptAsItWas)) << state();
            run(300); // the window manager's late answers change nothing
            EXPECT_TRUE(keptAsItWas()) << state();
        }
    }
};

// Thirty times shrunk to its strip by the close button and brought back by a click on the
// strip: each time the toolbar is kept above, over another program's window raised over it.
TEST_F(StackingOnX, TheToolbarComesBackFromItsStripOnTop)
{
    startToolbar();
    openOtherWindow();
    for (int cycle = 0; cycle < 30; ++cycle) {
        SCOPED_TRACE(cycle);
        clickCloseButton();
        returnFromTheStrip();
        if (!HasFailure())
            expectBackOnTop();
        if (HasFailure())
            return;
    }
}

// Ten returns after auto-hide, to each edge and from the notification area, with and without
// a fade: each leaves the toolbar above.
TEST_F(StackingOnX, TheToolbarComesBackFromAutoHideOnTop)
{
    services.tray.available = true;
    startToolbar();
    openOtherWindow();
    const qint32 modes[] = {MainForm::HideMode_Up, MainForm::HideMode_Left, MainForm::HideMode_Right,
                            MainForm::HideMode_Down, MainForm::HideMode_Tray};
    for (int cycle = 0; cycle < 10; ++cycle) {
        SCOPED_TRACE(cycle);
        const qint32 mode = modes[cycle % 5];
        Settings::Global_Autohide_SelectedHideMode = mode;
        Settings::IsWindowsXP = true;
        Settings::Global_UseTransparency = cycle % 2 == 1;
        services.clock.advanceMs(12000);
        form->AutoHideTimer.fire();
        if (mode == MainForm::HideMode_Tray) {
            ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
            raiseOther();
            form->TrayIcon_Event(platform::Tray::Event::Click);
        } else {
            returnFromTheStrip();
        }
        if (!HasFailure())
            expectBackOnTop();
        if (HasFailure())
            return;
    }
}

// After the toolbar came back from its strip or from the notification area, or was mapped anew,
// and the pointer went away, one move of the real pointer straight onto the close button gives
// its hover look.
TEST_F(StackingOnX, TheCloseButtonHoversAtTheFirstMoveAfterAReturn)
{
    services.services().pointer = platform::makeQtPointer();
    services.tray.available = true;
    startToolbar();
    wbButton* close = form->wbButton1;
    const QPoint onClose = kPlace.topLeft() + close->mapTo(form.get(), close->rect().center());
    const QPoint onStrip(onClose.x(), kPlace.y() + 3);
    const QPoint away(onClose.x(), kPlace.y() + 200);
    const auto moveTo = [](const QPoint& at) {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    };
    const auto click = [](const char* modifier) {
        QStringList args;
        if (modifier)
            args << QStringLiteral("keydown") << QLatin1String(modifier);
        args << QStringLiteral("click") << QStringLiteral("1");
        if (modifier)
            args << QStringLiteral("keyup") << QLatin1String(modifier);
        xdotool(args);
    };
    const struct
    {
        const char* name;
        std::function<void()> hideAndReturn;
    } roads[] = {
        {"the strip",
         [&] {
             click(nullptr);
             ASSERT_TRUE(waitFor([&] { return shrunk(); }));
             moveTo(onStrip);
             click(nullptr);
         }},
        {"the notification area",
         [&] {
             click("shift");
             ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
             form->TrayIcon_Event(platform::Tray::Event::Click);
         }},
        // Qt's idea of where a window stands can lag for a while after it is mapped again, and
        // icewm, still withdrawing it, passes over the map.
        {"hidden, sized and shown again at once",
         [&] {
             form->placeToolbar(QRect(kPlace.topLeft(), QSize(kPlace.width(), 8)));
             run(100);
             form->hide();
             form->placeToolbar(kPlace);
             form->show();
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        for (int cycle = 0; cycle < 3; ++cycle) {
            SCOPED_TRACE(cycle);
            moveTo(onClose + QPoint(1, 0));
            ASSERT_TRUE(waitFor([&] { return close->isHovering(); }));
            road.hideAndReturn();
            ASSERT_TRUE(waitFor([&] { return backInFull(); }))
                << "at " << desktoptest::describe(xs.clientRect(xid(form.get())).value_or(QRect()))
                << ", placed at " << desktoptest::describe(form->placedGeometry()) << ", viewable "
                << xs.isViewable(xid(form.get())) << ", state " << xs.wmState(xid(form.get()));
            moveTo(away);
            ASSERT_TRUE(waitFor([&] { return !close->isHovering(); }));
            moveTo(onClose);
            EXPECT_TRUE(waitFor([&] { return close->borderColorShown() == 0xFF8080; }, 1000))
                << "no hover look, border " << std::hex << close->borderColorShown();
            run(100);
            EXPECT_EQ(close->borderColorShown(), 0xFF8080u)
                << "the hover look went with the pointer still there";
        }
    }
}

// The toolbar offers the window manager no minimise and no maximise, and a minimise or a
// maximise asked for all the same leaves it as it was (xfwm4 and metacity minimise it all the
// same; a second start brings it back). Put away all the same (the desktop shown), it comes back
// by a second start: shown, on top of the others and active.
TEST_F(StackingOnX, ASecondStartBringsAPutAwayToolbarBack)
{
    startToolbar();
    openOtherWindow();
    const uint32_t toolbar = xid(form.get());
    ASSERT_TRUE(waitFor([&] { return xs.listsAllowedActions(toolbar); }))
        << "the window manager lists what it offers";
    for (const char* action :
         {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"})
        EXPECT_FALSE(xs.allows(toolbar, action)) << action;
    // Asked for by its Motif functions too, for window managers that do not go by its type.
    const std::optional<uint32_t> functions = xs.motifFunctions(toolbar);
    ASSERT_TRUE(functions.has_value()) << "the toolbar names what the window manager may offer";
    constexpr uint32_t kMotifResize = 0x2, kMotifMinimize = 0x8, kMotifMaximize = 0x10;
    EXPECT_EQ(*functions & (kMotifResize | kMotifMinimize | kMotifMaximize), 0u);

    xs.requestMaximise(toolbar);
    xdotool({QStringLiteral("windowminimize"), QString::number(toolbar)});
    const QString wm = desktoptest::windowManager();
    const bool xfwm4OrMetacity = wm == QLatin1String("xfwm4") || wm == QLatin1String("metacity");
    const bool openbox = wm == QLatin1String("openbox");
    const auto state = [&] {
        return "at " + desktoptest::describe(xs.clientRect(toolbar).value_or(QRect())) + ", state " +
               std::to_string(xs.wmState(toolbar)) + ", viewable " + std::to_string(xs.isViewable(toolbar));
    };
    if (xfwm4OrMetacity) {
        // They minimise it in their own time, which on a busy machine can be long after the request.
        EXPECT_TRUE(waitFor([&] { return xs.wmState(toolbar) == 3; })) << state();
        Module1::activateToolbarWindow();
        EXPECT_TRUE(waitFor([&] { return backInFull(); })) << state();
    } else
        run(300);
    EXPECT_EQ(xs.clientRect(toolbar), kPlace);
    EXPECT_EQ(form->placedGeometry(), kPlace);
    EXPECT_TRUE(backInFull()) << state();

    // Openbox puts the toolbar away with every other window. xfwm4, metacity and icewm mostly
    // leave it on the desktop they show, but metacity puts it away too at times (seen where the
    // toolbar's minimise and its return came close together). Where it is left, the other window
    // comes back when the window manager is asked to end the desktop, and the second start finds
    // the toolbar shown.
    xs.showDesktop(true);
    const auto putAway = [&] { return !xs.isViewable(toolbar) && !form->windowHandle()->isExposed(); };
    if (openbox)
        ASSERT_TRUE(waitFor(putAway))
            << "the toolbar is not put away, or Qt has not heard of it: " << state();
    else if (!waitFor(putAway, 600)) {
        EXPECT_TRUE(backInFull()) << state();
        xs.showDesktop(false);
        run(300);
    }
    Module1::activateToolbarWindow();
    // Active before the other window is raised over it: xfwm4 makes a window that raises itself
    // the active one, as a click on it would.
    EXPECT_TRUE(waitFor([&] { return xs.activeWindow() == toolbar && form->isActiveWindow(); }))
        << "active " << std::hex << xs.activeWindow();
    expectBackOnTop();
}

// The toolbar holds the window manager to the size the program gives it (its least and greatest
// size are that size), so that no window manager maximises or resizes it, and keeps that in step
// with each size it takes: a width the user drags with its grip, its strip and its return.
TEST_F(StackingOnX, TheToolbarHoldsTheWindowManagerToItsSize)
{
    services.services().pointer = platform::makeQtPointer();
    startToolbar();
    const uint32_t toolbar = xid(form.get());
    const auto heldAt = [&](const QSize& size) {
        const auto limits = xs.sizeLimits(toolbar);
        return limits && limits->first == size && limits->second == size;
    };
    EXPECT_TRUE(waitFor([&] { return heldAt(kPlace.size()); }));

    // Sixty pixels wider by its grip on the right, as the user drags it.
    const QPoint grip(kPlace.right() - 1, kPlace.center().y());
    desktoptest::dragPointer(xs, grip, grip + QPoint(60, 0), 3);
    const QRect wider(kPlace.topLeft(), kPlace.size() + QSize(60, 0));
    EXPECT_TRUE(waitFor([&] {
        return xs.clientRect(toolbar) == wider && form->placedGeometry() == wider && heldAt(wider.size());
    })) << desktoptest::describe(xs.clientRect(toolbar).value_or(QRect()));

    // A maximise asked for all the same leaves it as it was.
    xs.requestMaximise(toolbar);
    run(300);
    EXPECT_EQ(xs.clientRect(toolbar), wider);
    EXPECT_EQ(form->placedGeometry(), wider);

    clickCloseButton();
    ASSERT_TRUE(waitFor([&] { return shrunk(); }));
    EXPECT_TRUE(heldAt(form->placedGeometry().size()));
    clickStrip();
    EXPECT_TRUE(waitFor([&] { return xs.clientRect(toolbar) == wider && heldAt(wider.size()); }))
        << desktoptest::describe(xs.clientRect(toolbar).value_or(QRect()));
}

// A window already open behind another comes up active, with the keyboard in it, when its
// button or its menu entry shows it.
TEST_F(StackingOnX, AWindowShownByItsButtonIsTheActiveOne)
{
    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    NotesModule::resetNotesGlobals();
    startToolbar();
    const auto clickButton = [&](wbButton* button) {
        const QPoint at = kPlace.topLeft() + button->mapTo(form.get(), button->rect().center());
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    };
    const auto isActive = [&](QWidget* w) {
        QWidget* focus = QApplication::focusWidget();
        return w && xs.activeWindow() == xid(w) && w->isActiveWindow() && focus &&
               (focus == w || w->isAncestorOf(focus));
    };
    const struct
    {
        const char* name;
        std::function<void()> show;
        std::function<QWidget*()> window;
    } roads[] = {
        {"the reminder editor by its button", [&] { clickButton(form->wbButton5); },
         [] { return frmReminderEdit::instance(); }},
        {"the notes editor by its button", [&] { clickButton(form->wbButton6); },
         [] { return frmNotesEditor::loaded(); }},
        {"the reminder editor by its menu entry", [&] { form->mnuTrayIcon_Click(4); },
         [] { return frmReminderEdit::instance(); }},
        {"the notes editor by its menu entry", [&] { form->mnuTrayIcon_Click(5); },
         [] { return frmNotesEditor::loaded(); }},
    };
    // Both open, the notes editor over the reminder editor.
    clickButton(form->wbButton5);
    ASSERT_TRUE(waitFor([&] { return isActive(frmReminderEdit::instance()); }));
    clickButton(form->wbButton6);
    ASSERT_TRUE(waitFor([&] { return isActive(frmNotesEditor::loaded()); }));
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        road.show();
        EXPECT_TRUE(waitFor([&] { return isActive(road.window()); }))
            << "active " << std::hex << xs.activeWindow();
    }
    frmReminderEdit::Unload();
    frmNotesEditor::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Whatever another program or the window manager asks of it, also right after its start, the
// toolbar stays at the size and place the program gave it, not full screen nor maximised, and the
// place the exit saves is its own.
TEST_F(StackingOnX, TheToolbarKeepsItsSizeWhateverOthersAsk)
{
    startToolbar();
    const uint32_t toolbar = xid(form.get());
    const auto state = [&] {
        return "at " + desktoptest::describe(xs.clientRect(toolbar).value_or(QRect())) + ", Qt at " +
               desktoptest::describe(form->geometry()) + ", placed at " +
               desktoptest::describe(form->placedGeometry()) + ", taken over " +
               std::to_string(takenOver(xs, toolbar));
    };
    const auto keptAsItWas = [&] {
        return backInFull() && !takenOver(xs, toolbar) &&
               !(form->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    };
    expectEachImpositionUndone(toolbar, keptAsItWas, state);
}

// The setup wizard, the setup dialog and the reminder editor, held to one size, keep it and their
// place whatever another program or the window manager asks of them: none goes full screen.
TEST_F(StackingOnX, AWindowOfOneSizeKeepsItWhateverOthersAsk)
{
    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    startToolbar();
    // The user's pointer rests away from the windows (on the pager, say).
    xdotool({QStringLiteral("mousemove"), QString::number(kScreen.right() - 5),
             QString::number(kScreen.bottom() - 5)});
    for (Ours which : {Ours::SetupWizard, Ours::SetupDialog, Ours::ReminderEditor}) {
        const OurWindow window = ourWindow(which);
        SCOPED_TRACE(window.name);
        QWidget* w = window.show();
        ASSERT_NE(w, nullptr);
        const uint32_t id = xid(w);
        ASSERT_TRUE(waitFor([&] {
            return xs.wmState(id) == 1 && xs.isViewable(id) && w->frameGeometry().size() != w->size();
        }));
        const QRect before = xs.clientRect(id).value_or(QRect());
        ASSERT_EQ(before.size(), w->minimumSize());
        const auto state = [&] {
            return "at " + desktoptest::describe(xs.clientRect(id).value_or(QRect())) + ", Qt at " +
                   desktoptest::describe(w->geometry()) + ", taken over " +
                   std::to_string(takenOver(xs, id)) + ", was at " + desktoptest::describe(before);
        };
        const auto keptAsItWas = [&] {
            return xs.clientRect(id) == before && w->geometry() == before && !takenOver(xs, id) &&
                   !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
        };
        expectEachImpositionUndone(id, keptAsItWas, state);
        window.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (HasFailure())
            return;
    }
}

// A message box of ours is not covered by the toolbar standing where it opens, near the middle
// of the screen: it stands above the toolbar or clear of it, over the links editor (whose "Save
// new list ?" asks so) as well as with another program's window active.
TEST_F(StackingOnX, AQuestionIsNotCoveredByTheToolbar)
{
    services.services().dialogs = platform::makeQtDialogs();
    const QRect middle(kScreen.center().x() - MainForm::DesignWidth / 2, kScreen.center().y() - 30,
                       MainForm::DesignWidth, MainForm::DesignHeight);
    startToolbar(middle);
    openOtherWindow();
    const struct
    {
        const char* name;
        std::function<void()> before;
    } rows[] = {
        {"over the links editor",
         [&] {
             frmLinksEdit* editor = frmLinksEdit::showEditor(shellLinksEditorHost());
             ASSERT_TRUE(waitFor([&] { return editor->isActiveWindow(); }));
         }},
        {"with another program active",
         [&] {
             frmLinksEdit::Unload();
             QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
             activateOther();
         }},
    };
    const uint32_t toolbar = xid(form.get());
    // Looked at while the box waits for its answer, then answered.
    desktoptest::LookAtEachBox looker([&](QDialog* box) {
        const uint32_t id = xid(box);
        ASSERT_TRUE(waitFor([&] { return xs.isFramed(id); }));
        const auto uncovered = [&] {
            return xs.stackedAbove(id, toolbar) || !xs.frameRect(id).value_or(QRect()).intersects(middle);
        };
        const auto where = [&] { return desktoptest::describe(xs.frameRect(id).value_or(QRect())); };
        EXPECT_TRUE(waitFor(uncovered)) << "the box at " << where();
        run(300); // a late restacking changes nothing
        EXPECT_TRUE(uncovered()) << "the box at " << where();
    });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.before();
        if (HasFailure())
            return;
        const int looked = looker.looked;
        platform::services().dialogs->msgBox(QStringLiteral("Save new list ?"),
                                             platform::vbYesNo + platform::vbQuestion);
        EXPECT_EQ(looker.looked, looked + 1) << "the box was not shown";
    }
    frmLinksEdit::Unload();
}

// The toolbar at 300,0, 500 wide, asked by a pager for the screen's size: the window manager's
// answer (openbox moves it to the corner, where that size would fit) is undone, and "My Links"
// opens its menu under the button, where the toolbar stands on the screen.
TEST_F(StackingOnX, APagersResizeLeavesTheToolbarWhereItsMenusOpen)
{
    Module1::resetLinksMenus();
    Module1::Links_Root = std::make_shared<LinksData>();
    Module1::Links_Root->Add_Link(QStringLiteral("https://example.com"), QStringLiteral("Example"), {}, 0, 0);
    startToolbar(QRect(300, 0, 500, MainForm::DesignHeight));
    const uint32_t toolbar = xid(form.get());
    const auto state = [&] {
        return "at " + desktoptest::describe(xs.clientRect(toolbar).value_or(QRect())) + ", placed at " +
               desktoptest::describe(form->placedGeometry());
    };
    xs.requestResize(toolbar, kScreen.size());
    ASSERT_TRUE(xs.syncWithWindowManager());
    EXPECT_TRUE(waitFor([&] { return backInFull(); })) << state();
    run(300); // the window manager's late answers change nothing
    EXPECT_TRUE(backInFull()) << state();

    QTest::mouseClick(form->wbButton2, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    LinksMenuV2* menu = LinksMenuV2::windowOf(Module1::Main_LinksMenu.data());
    ASSERT_NE(menu, nullptr);
    const QRect onScreen = xs.clientRect(toolbar).value_or(QRect());
    EXPECT_TRUE(waitFor([&] {
        return xs.isViewable(xid(menu)) &&
               xs.clientRect(xid(menu)).value_or(QRect()).topLeft() == onScreen.bottomLeft() + QPoint(0, 1);
    })) << "the menu at "
        << desktoptest::describe(xs.clientRect(xid(menu)).value_or(QRect())) << ", the toolbar "
        << desktoptest::describe(onScreen);
    Module1::resetLinksMenus();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Module1::Links_Root.reset();
}

// Where each dialog's window stood on the server (its client area) when it was first exposed:
// where the user first saw it, before anything the program does once it is on the screen.
class FirstSight : public QObject
{
public:
    explicit FirstSight(desktoptest::XServer& xs) : m_xs(xs) { qApp->installEventFilter(this); }
    QRect of(uint32_t window) const
    {
        const auto seen = m_seen.find(window);
        return seen == m_seen.end() ? QRect() : seen->second;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* native = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && native && native->isExposed()) {
            const auto id = static_cast<uint32_t>(native->winId());
            auto* widget = QWidget::find(native->winId());
            if (qobject_cast<QDialog*>(widget) && !m_seen.count(id))
                m_seen[id] = m_xs.clientRect(id).value_or(QRect());
        }
        return false;
    }

private:
    desktoptest::XServer& m_xs;
    std::map<uint32_t, QRect> m_seen;
};

// Our boxes stand by one rule, their whole frame on the screen, title bar included: with the
// toolbar at the top edge active (the About box, the warning of the close button while a wizard
// holds hiding) or another program active ("Could not open:"), a box stands in the middle of the
// screen, never centred on the toolbar with its title bar above the screen; and it is mapped
// there, by its frame: it does not move once it is on the screen.
TEST_F(StackingOnX, BoxesStandInTheMiddleOfTheScreenWithTheirFrameOnIt)
{
    services.services().dialogs = platform::makeQtDialogs();
    startToolbar(QRect(633, 0, MainForm::DesignWidth, MainForm::DesignHeight));
    openOtherWindow();
    const auto activateToolbar = [&] {
        platform::requestActivation(form.get());
        ASSERT_TRUE(waitFor([&] { return form->isActiveWindow(); }));
    };
    MainForm::HideLock lock;
    const struct
    {
        const char* name;
        std::function<void()> before;
        std::function<void()> show;
    } rows[] = {
        {"the About box", activateToolbar, [] { Module1::Show_AboutBox(); }},
        {"the warning of the close button while hiding is locked", activateToolbar,
         [&] {
             lock = form->lockAutoHide(QLatin1String(MainForm::HideLockedText));
             clickCloseButton();
         }},
        {"a box with another program active", [&] { activateOther(); },
         [] {
             platform::services().dialogs->msgBox(QStringLiteral("Could not open:\r\n/nowhere"),
                                                  platform::vbOKOnly + platform::vbCritical);
         }},
    };
    // Where each box stood on the server when it was first exposed, as the user first saw it.
    FirstSight firstSight(xs);
    // Looked at while the box waits for its answer, then answered.
    desktoptest::LookAtEachBox looker([&](QDialog* box) {
        const uint32_t id = xid(box);
        ASSERT_TRUE(waitFor([&] { return xs.isFramed(id); }));
        const auto inTheMiddle = [&] {
            const QRect frame = xs.frameRect(id).value_or(QRect());
            const QPoint off = frame.center() - kScreen.center();
            return kScreen.contains(frame) && std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
        };
        const auto where = [&] {
            return desktoptest::describe(xs.frameRect(id).value_or(QRect())) + ", Qt frame " +
                   desktoptest::describe(box->frameGeometry()) + ", client " +
                   desktoptest::describe(xs.clientRect(id).value_or(QRect()));
        };
        EXPECT_TRUE(waitFor(inTheMiddle)) << "the box's frame at " << where();
        run(300); // the window manager's late answers change nothing
        EXPECT_TRUE(inTheMiddle()) << "the box's frame at " << where();
        // Shown where it stands: it never jumps once on the screen.
        EXPECT_EQ(desktoptest::describe(firstSight.of(id)),
                  desktoptest::describe(xs.clientRect(id).value_or(QRect())))
            << "where the box was first seen";
    });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.before();
        if (HasFailure())
            return;
        const int looked = looker.looked;
        row.show();
        EXPECT_EQ(looker.looked, looked + 1) << "the box was not shown";
    }
}

// The setup dialog moved by the user, by its title bar or by the window manager's move by the
// keys with the pointer away from it, stands where the user left it: a pager's resize afterwards
// brings it back there, not where it first opened.
TEST_F(StackingOnX, AWindowOfOneSizeMovedByTheUserKeepsThatPlace)
{
    startToolbar();
    const auto pointerAway = [] {
        xdotool({QStringLiteral("mousemove"), QString::number(kScreen.right() - 5),
                 QString::number(kScreen.bottom() - 5)});
    };
    const struct
    {
        const char* name;
        std::function<void(uint32_t, const QRect&)> move;
    } moves[] = {
        {"by its title bar",
         [&](uint32_t id, const QRect& opened) {
             const QRect frame = xs.frameRect(id).value_or(QRect());
             // On its title bar, between the left edge and the buttons.
             const QPoint title(frame.left() + 60, frame.top() + (opened.top() - frame.top()) / 2);
             desktoptest::dragPointer(xs, title, title + QPoint(-150, 80), 5);
         }},
        {"by the window manager's keys",
         [&](uint32_t id, const QRect&) {
             pointerAway();
             xs.requestKeyboardMove(id);
             ASSERT_TRUE(xs.syncWithWindowManager());
             for (const char* key : {"Left", "Left", "Down", "Return"}) {
                 xdotool({QStringLiteral("key"), QLatin1String(key)});
                 ASSERT_TRUE(xs.syncWithWindowManager());
             }
         }},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.name);
        QWidget* w = frmProgramSetup::Show();
        ASSERT_NE(w, nullptr);
        const uint32_t id = xid(w);
        ASSERT_TRUE(waitFor([&] { return xs.isFramed(id); }));
        const QRect opened = xs.clientRect(id).value_or(QRect());
        run(1500); // a while after it opened
        move.move(id, opened);
        ASSERT_TRUE(xs.syncWithWindowManager());
        run(300); // the program's answer to the move, if any, is in
        ASSERT_TRUE(xs.syncWithWindowManager());
        const QRect moved = xs.clientRect(id).value_or(QRect());
        EXPECT_NE(moved, opened) << "not moved, or put back";
        pointerAway();
        xs.requestResize(id, kScreen.size());
        ASSERT_TRUE(xs.syncWithWindowManager());
        EXPECT_TRUE(waitFor([&] { return xs.clientRect(id) == moved; }))
            << "at " << desktoptest::describe(xs.clientRect(id).value_or(QRect())) << ", moved to "
            << desktoptest::describe(moved);
        run(300);
        EXPECT_EQ(xs.clientRect(id), moved);
        frmProgramSetup::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (HasFailure())
            return;
    }
}

// The toolbar dragged by its message area in many small steps, as a hand does, stands where the
// user left it, on the server and as the place the exit saves: the window manager's reports of the
// steps it passed through are not taken for moves of its own.
TEST_F(StackingOnX, TheToolbarDraggedByTheUserStandsWhereItWasLeft)
{
    services.services().pointer = platform::makeQtPointer();
    startToolbar();
    const uint32_t toolbar = xid(form.get());
    const QPoint from = kPlace.topLeft() + form->Picture1->mapTo(form.get(), form->Picture1->rect().center());
    const QPoint by(300, 200);
    desktoptest::dragPointer(xs, from, from + by, 30);
    const QRect left = kPlace.translated(by);
    const auto state = [&] {
        return "at " + desktoptest::describe(xs.clientRect(toolbar).value_or(QRect())) + ", placed at " +
               desktoptest::describe(form->placedGeometry());
    };
    EXPECT_TRUE(waitFor([&] { return xs.clientRect(toolbar) == left && form->placedGeometry() == left; }))
        << state();
    run(300); // the window manager's late answers change nothing
    EXPECT_EQ(xs.clientRect(toolbar), left) << state();
    EXPECT_EQ(form->placedGeometry(), left) << state();
}

} // namespace

namespace {

// A box of ours stands above the toolbar, however it was opened: by a click on the toolbar
// itself (the close button refused while the add-reminder wizard is open), or by a button of the
// reminder editor, or a file dialog of the links editor. It stays there a while, after a raise as
// a click on its title bar makes, and after the toolbar is put on top of its layer again;
// answered, it gives the keyboard back to the window it opened over.
TEST_F(StackingOnX, ABoxStandsAboveTheToolbarWhateverOpenedIt)
{
    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    services.services().pointer = platform::makeQtPointer();
    services.services().dialogs = platform::makeQtDialogs();
    const QRect middle(kScreen.center().x() - MainForm::DesignWidth / 2, kScreen.center().y() - 30,
                       MainForm::DesignWidth, MainForm::DesignHeight);
    // Away from where the toolbar comes, wherever an earlier test left it.
    xdotool({QStringLiteral("mousemove"), QStringLiteral("5"), QStringLiteral("880")});
    startToolbar(middle);
    openOtherWindow();
    const uint32_t toolbar = xid(form.get());
    // A click on a button of ours once the button shows its hover look, as the user clicks it.
    const auto clickOn = [&](wbButton* button) {
        // Where the server has its window: Qt's idea of it can lag.
        QWidget* window = button->window();
        const QPoint at = xs.clientRect(xid(window)).value_or(QRect()).topLeft() +
                          button->mapTo(window, button->rect().center());
        // From outside it: a pointer left on it by an earlier test moves nowhere.
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y() + 40)});
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        ASSERT_TRUE(waitFor([&] { return button->isHovering(); }));
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
    };
    const auto stacking = [&](QWidget* box) {
        std::string order;
        for (uint32_t w : xs.stacking())
            order += QStringLiteral(" %1%2%3")
                         .arg(w, 0, 16)
                         .arg(w == toolbar           ? "(toolbar)"
                              : box && w == xid(box) ? "(box)"
                                                     : "")
                         .arg(xs.hasNetWmState(w, "_NET_WM_STATE_ABOVE") ? "(above)" : "")
                         .toStdString();
        return order;
    };
    desktoptest::LookAtEachBox looker([&](QDialog* box) {
        const uint32_t id = xid(box);
        ASSERT_TRUE(waitFor([&] { return xs.isFramed(id); }));
        EXPECT_TRUE(waitFor([&] { return xs.stackedAbove(id, toolbar); })) << stacking(box);
        run(600); // a late restacking changes nothing
        EXPECT_TRUE(xs.stackedAbove(id, toolbar)) << stacking(box);
        // Raised as a click on its title bar raises it.
        xs.raise(id);
        ASSERT_TRUE(xs.syncWithWindowManager());
        run(300);
        EXPECT_TRUE(xs.stackedAbove(id, toolbar)) << "raised:" << stacking(box);
        // The toolbar put on top of its layer again, as its return from its strip does.
        platform::raiseWithoutFocus(form.get());
        ASSERT_TRUE(xs.syncWithWindowManager());
        run(300);
        EXPECT_TRUE(xs.stackedAbove(id, toolbar)) << "after the toolbar's restack:" << stacking(box);
    });
    const struct
    {
        const char* name;
        std::function<void()> open;
        // The window the user worked in when the box came.
        std::function<QWidget*()> window;
        std::function<void()> close;
    } rows[] = {
        {"the wizard's refusal, by a click on the toolbar",
         [&] {
             WizardHost_Shell::showAddReminderWizard(form.get());
             ASSERT_TRUE(waitFor([&] {
                 return frmAddReminderWizard::instance() &&
                        frmAddReminderWizard::instance()->isActiveWindow();
             }));
             clickOn(form->wbButton1);
         },
         [] { return frmAddReminderWizard::instance(); }, [] { frmAddReminderWizard::Unload(); }},
        {"the editor's question, by its button",
         [&] {
             QTest::mouseClick(form->wbButton5, Qt::LeftButton);
             frmReminderEdit* editor = frmReminderEdit::instance();
             ASSERT_TRUE(editor);
             ASSERT_TRUE(waitFor([&] { return editor->isActiveWindow(); }));
             auto r = std::make_shared<ReminderClass>();
             r->SetDefaultValues();
             r->rs_ID = 1;
             r->rs_Title = QStringLiteral("Water the plants");
             RemindersModule::ReminderTable[0] = {-1, 0, r};
             editor->UpdateReminderView();
             editor->SelectReminder_Using_RListIndex(0);
             ASSERT_NE(editor->State.SelectedRow, -1);
             editor->wbButton6_Click();
         },
         [] { return frmReminderEdit::instance(); }, [] { frmReminderEdit::Unload(); }},
        {"a file dialog of the links editor",
         [&] {
             frmLinksEdit* editor = frmLinksEdit::showEditor(shellLinksEditorHost());
             ASSERT_TRUE(waitFor([&] { return editor->isActiveWindow(); }));
             platform::FileOpenRequest request;
             request.owner = editor;
             request.title = QStringLiteral("Open");
             platform::makeQtFileDialogs()->getOpenFile(request);
         },
         [] { return frmLinksEdit::loaded(); }, [] { frmLinksEdit::Unload(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const int before = looker.looked;
        row.open();
        EXPECT_TRUE(waitFor([&] { return looker.looked > before; }, 5000)) << "no box was shown";
        // Answered, the box gives the keyboard back to that window, not to the toolbar.
        EXPECT_TRUE(waitFor([&] { return row.window() && xs.activeWindow() == xid(row.window()); }))
            << "active " << std::hex << xs.activeWindow() << ", toolbar " << toolbar;
        row.close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (HasFailure())
            return;
    }
}

// The help viewer opened by a toolbar in the middle of the screen, where it fits neither below
// nor above it, stands where the toolbar, which stays above it, covers none of it, with its whole
// frame on the screen.
TEST_F(StackingOnX, TheHelpViewerByAToolbarInTheMiddleIsNotUnderIt)
{
    Settings::Global_Autohide_Enabled = false;
    const int middle = kScreen.center().y() - 30;
    const QRect rows[] = {
        QRect(kScreen.center().x() - MainForm::DesignWidth / 2, middle, MainForm::DesignWidth,
              MainForm::DesignHeight),
        QRect(640, 440, MainForm::DesignWidth, MainForm::DesignHeight),
        // Beside it there is room on the left only.
        QRect(1200, middle, MainForm::DesignWidth, MainForm::DesignHeight),
    };
    for (const QRect& toolbar : rows) {
        SCOPED_TRACE(desktoptest::describe(toolbar));
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        startToolbar(toolbar);
        Module1::showHelpPage(QStringLiteral("index.html"));
        frmHTMLview* viewer = frmHTMLview::loaded();
        ASSERT_NE(viewer, nullptr);
        const uint32_t id = xid(viewer);
        ASSERT_TRUE(waitFor([&] { return viewer->isVisible() && xs.isFramed(id); }));
        const auto frame = [&] { return xs.frameRect(id).value_or(QRect()); };
        const auto clear = [&] { return !frame().intersects(toolbar) && kScreen.contains(frame()); };
        const auto seenAsItIs = [&] { return viewer->frameGeometry() == frame(); };
        EXPECT_TRUE(waitFor([&] { return clear() && seenAsItIs(); }))
            << "the viewer's frame at " << desktoptest::describe(frame()) << ", seen at "
            << desktoptest::describe(viewer->frameGeometry());
        // The window manager's late reports change nothing.
        EXPECT_TRUE(desktoptest::staysOnceAnswered(xs, clear, seenAsItIs))
            << "the viewer's frame at " << desktoptest::describe(frame());
        frmHTMLview::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (HasFailure())
            return;
    }
}

// The links editor's file dialog stands over the editor, in its middle, with the toolbar high or
// low on the screen: the toolbar the dialog is kept above does not place it.
TEST_F(StackingOnX, AFileDialogStandsOverTheEditorThatOpenedIt)
{
    Settings::Global_Autohide_Enabled = false;
    const QPoint rows[] = {{640, 200}, {640, 440}};
    desktoptest::LookAtEachBox looker([&](QDialog* box) {
        frmLinksEdit* editor = frmLinksEdit::loaded();
        ASSERT_NE(editor, nullptr);
        const uint32_t id = xid(box);
        ASSERT_TRUE(waitFor([&] { return xs.isFramed(id); }));
        const auto frame = [&] { return xs.frameRect(id).value_or(QRect()); };
        const auto editorFrame = [&] { return xs.frameRect(xid(editor)).value_or(QRect()); };
        const auto over = [&] {
            const QPoint off = frame().center() - editorFrame().center();
            return std::abs(off.x()) <= 1 && std::abs(off.y()) <= 1;
        };
        const auto where = [&] {
            return desktoptest::describe(frame()) + ", the editor's at " +
                   desktoptest::describe(editorFrame());
        };
        EXPECT_TRUE(waitFor(over)) << "the dialog's frame at " << where();
        run(300); // the window manager's late answers change nothing
        EXPECT_TRUE(over()) << "the dialog's frame at " << where();
    });
    for (const QPoint& at : rows) {
        SCOPED_TRACE(desktoptest::describe(QRect(at, kPlace.size())));
        MessageWinRoutines::setToolbar(nullptr);
        form.reset();
        startToolbar(QRect(at, kPlace.size()));
        frmLinksEdit* editor = frmLinksEdit::showEditor(shellLinksEditorHost());
        ASSERT_TRUE(waitFor([&] { return editor->isActiveWindow() && xs.isFramed(xid(editor)); }));
        platform::FileOpenRequest request;
        request.owner = editor;
        request.title = QStringLiteral("Open File");
        const int looked = looker.looked;
        platform::makeQtFileDialogs()->getOpenFile(request);
        EXPECT_EQ(looker.looked, looked + 1) << "the dialog was not shown";
        frmLinksEdit::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (HasFailure())
            return;
    }
}

// The toolbar stays above every window of ours that is not a box, each moved over it and
// clicked on its title bar, as the user brings a window forward.
TEST_F(StackingOnX, TheToolbarStaysAboveOurOtherWindows)
{
    TimeRoutines::InitTimeRoutines();
    RemindersModule::resetReminderTable();
    NotesModule::resetNotesGlobals();
    // The toolbar stays whole for the whole test.
    Settings::Global_Autohide_Enabled = false;
    // High on the screen, so that the tallest window fits below its top.
    const QRect high(500, 100, MainForm::DesignWidth, MainForm::DesignHeight);
    startToolbar(high);
    const uint32_t toolbar = xid(form.get());
    for (Ours which : {Ours::HelpViewer, Ours::SetupDialog, Ours::ReminderEditor, Ours::LinksEditor}) {
        const OurWindow window = ourWindow(which);
        SCOPED_TRACE(window.name);
        QWidget* w = window.show();
        ASSERT_NE(w, nullptr);
        const uint32_t id = xid(w);
        ASSERT_TRUE(waitFor([&] {
            return w->isVisible() && xs.wmState(id) == 1 && xs.isViewable(id) &&
                   w->frameGeometry().size() != w->size();
        }));
        run(300); // placed again once framed, by itself
        // Its title bar just over the toolbar's middle, where the user drags it.
        const int titleHeight = w->geometry().top() - w->frameGeometry().top();
        w->setGeometry(QRect(QPoint(high.center().x() - w->width() / 2, high.top() + 4), w->size()));
        ASSERT_TRUE(waitFor([&] { return xs.clientRect(id).value_or(QRect()).top() == high.top() + 4; }))
            << "at " << desktoptest::describe(xs.clientRect(id).value_or(QRect()));
        const QRect frame = xs.frameRect(id).value_or(QRect());
        // A click on its title bar, above the toolbar.
        const QPoint onFrame(frame.center().x(), frame.top() + (titleHeight - 4) / 2);
        xdotool({QStringLiteral("mousemove"), QString::number(onFrame.x()), QString::number(onFrame.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
        run(300);
        EXPECT_TRUE(waitFor([&] { return xs.stackedAbove(toolbar, id); })) << "the window covers the toolbar";
        run(300); // a late restacking changes nothing
        EXPECT_TRUE(xs.stackedAbove(toolbar, id)) << "the window covers the toolbar";
        window.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (HasFailure())
            return;
    }
}

} // namespace
