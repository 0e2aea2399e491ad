// Which window the window manager keeps on top and which one has the keyboard: the toolbar stays
// above other programs' windows whichever road brings it back, it offers no minimise or
// maximise, a second start brings a minimised toolbar back, a window shown by its button is the
// active one, and a box of ours is not covered by the toolbar. What another program asks of the
// toolbar or of a window of one size (full screen, a resize) leaves it at its size.
#include "ToolbarOnXFixture.h"
#include "links/gui/frmLinksEdit.h"
#include "platform/gui/QtDialogs.h"
#include "shell/LinksEditorHost_Shell.h"
#include "shell/frmProgramSetup.h"
#include "shell/frmWizard.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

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
    const struct
    {
        const char* name;
        std::function<QWidget*()> show;
        std::function<void()> unload;
    } windows[] = {
        {"the setup wizard", [] { return frmWizard::showWizard(); }, [] { frmWizard::Unload(); }},
        {"the setup dialog", [] { return frmProgramSetup::Show(); }, [] { frmProgramSetup::Unload(); }},
        {"the reminder editor",
         [this] {
             QTest::mouseClick(form->wbButton5, Qt::LeftButton);
             return frmReminderEdit::instance();
         },
         [] { frmReminderEdit::Unload(); }},
    };
    for (const auto& window : windows) {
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
             xs.raise(other);
             xdotool({QStringLiteral("windowactivate"), QString::number(other)});
             ASSERT_TRUE(waitFor([&] { return xs.activeWindow() == other; }));
         }},
    };
    const uint32_t toolbar = xid(form.get());
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        row.before();
        if (HasFailure())
            return;
        bool looked = false;
        // Looked at while the box waits for its answer, then answered.
        QTimer::singleShot(0, [&] {
            QWidget* box = nullptr;
            const auto shown = [&] {
                box = QApplication::activeModalWidget();
                return box && xs.wmState(xid(box)) == 1 && xs.isViewable(xid(box)) &&
                       xs.frameRect(xid(box)) != xs.clientRect(xid(box));
            };
            const auto uncovered = [&] {
                const QRect frame = xs.frameRect(xid(box)).value_or(QRect());
                return xs.stackedAbove(xid(box), toolbar) || !frame.intersects(middle);
            };
            const auto where = [&] {
                return desktoptest::describe(xs.frameRect(xid(box)).value_or(QRect()));
            };
            if (waitFor(shown)) {
                EXPECT_TRUE(waitFor(uncovered)) << "the box at " << where();
                run(300); // a late restacking changes nothing
                EXPECT_TRUE(uncovered()) << "the box at " << where();
                looked = true;
            }
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* open = qobject_cast<QMessageBox*>(w); open && open->isVisible())
                    open->done(0);
        });
        platform::services().dialogs->msgBox(QStringLiteral("Save new list ?"),
                                             platform::vbYesNo + platform::vbQuestion);
        EXPECT_TRUE(looked) << "the box was not shown";
    }
    frmLinksEdit::Unload();
}

} // namespace
