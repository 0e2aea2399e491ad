// Where the keyboard goes on a real X server with a window manager: it stays with the window the
// user typed in or clicked, whatever the toolbar or a window appearing by itself does, and a
// window shown by its button takes it.
#include "ToolbarOnXFixture.h"
#include "editing/gui/frmReminderEdit.h"
#include "links/Module1_LinksMenus.h"
#include "links/Module1_LinksTree.h"
#include "links/gui/LinksMenuV2.h"
#include "platform/WriteFailures.h"
#include "platform/gui/QtDialogs.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/clsRegistryAccess.h"
#include "shell/frmImportantRWin.h"
#include "shell/frmMissedReminders.h"
#include "shell/frmProgramSetup.h"
#include "shell/frmTextbox.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using desktoptest::kPlace;
using desktoptest::xdotool;
using desktoptest::xid;

// Counts the keys that reach the widgets of one window of ours.
class KeysInto : public QObject
{
public:
    explicit KeysInto(const std::function<QWidget*()>& window) : m_window(window)
    {
        qApp->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::KeyPress && w && m_window() && w->window() == m_window())
            ++count;
        return false;
    }

private:
    std::function<QWidget*()> m_window;
};

class KeyboardOnX : public desktoptest::ToolbarOnXFixture
{
protected:
    KeyboardOnX()
    {
        // No auto-hide: the program's clock runs on while a test waits for the window manager,
        // and a slow one lets it pass the wait after which the toolbar hides, in the middle of a
        // test of where the keyboard goes.
        Settings::Global_Autohide_Enabled = false;
        TimeRoutines::InitTimeRoutines();
        RemindersModule::resetReminderTable();
        MessageWinRoutines::resetMessageWindows();
    }

    ~KeyboardOnX() override
    {
        Module1::resetLinksMenus();
        Module1::Links_Root.reset();
        frmReminderEdit::Unload();
        frmTextbox::Unload();
        frmMissedReminders::Unload();
        MessageWinRoutines::resetMessageWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RemindersModule::resetReminderTable();
    }

    static void clickAt(const QPoint& at)
    {
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                 QStringLiteral("click"), QStringLiteral("1")});
    }

    // A click into the other program's window where the toolbar does not cover it; it has the
    // keyboard then.
    void clickIntoOther()
    {
        const QRect client = xs.clientRect(other).value_or(QRect());
        clickAt(QPoint(client.x() + 200, client.bottom() - 10));
        ASSERT_TRUE(waitFor([&] { return otherHasKeyboard(); }))
            << "active " << std::hex << xs.activeWindow();
    }

    bool otherHasKeyboard() { return xs.activeWindow() == other && xs.inputFocus() == other; }

    // The keyboard stays with the other program for a while, and what is typed reaches it.
    void expectOtherKeepsKeyboard()
    {
        run(600);
        EXPECT_TRUE(otherHasKeyboard())
            << "active " << std::hex << xs.activeWindow() << ", focus " << xs.inputFocus();
        xs.keysPressedIn(other);
        xdotool({QStringLiteral("type"), QStringLiteral("abc")});
        EXPECT_TRUE(waitFor([&] { return (typed += xs.keysPressedIn(other)) >= 3; }, 1000))
            << typed << " of 3 keys reached the other program";
        typed = 0;
    }

    bool isActive(QWidget* w) { return w && xs.activeWindow() == xid(w) && w->isActiveWindow(); }

    // Puts the pointer at a screen point, for the X server and for the program's own reading of it.
    void pointerTo(const QPoint& at)
    {
        services.pointer.set(at);
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }

    // A screen point on the caption of row `row` of a link menu.
    static QPoint overRow(LinksMenuV2* menu, int row)
    {
        return menu->mapToGlobal(QPoint(40, menu->protocol().layout().rows[size_t(row)].captionTop + 5));
    }

    // A reminder of the given type in slot k, shown as the check shows it.
    frmImportantRWin* showReminder(int k, qint16 type)
    {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_ID = k + 1;
        r->rs_Reminder_Type = type;
        r->rs_Minimize_Apps = 0;
        r->rs_Text = QStringLiteral("Reminder %1").arg(k);
        RemindersModule::ReminderTable[static_cast<size_t>(k)] = {-1, 0, r};
        MessageWinRoutines::ShowReminder(k);
        frmImportantRWin* w = type == 2 ? MessageWinRoutines::centeredWindow() : nullptr;
        for (const auto& e : MessageWinRoutines::MessageWindowTable)
            if (e.InUse != 0 && e.rs_ID == k + 1)
                w = e.Window;
        if (w)
            waitFor([&] { return xs.isViewable(xid(w)) && xs.wmState(xid(w)) == 1; });
        return w;
    }

    // A link tree of a link ("Example", row kRowExample) and a category ("More", row kRowMore)
    // holding one link.
    static void useLinkTree()
    {
        Module1::resetLinksMenus();
        Module1::Links_Root = std::make_shared<LinksData>();
        Module1::Links_Root->Add_Link(QStringLiteral("https://example.com"), QStringLiteral("Example"), {}, 0,
                                      0);
        auto more = std::make_shared<LinksData>();
        more->Add_Link(QStringLiteral("https://example.org"), QStringLiteral("Inside"), {}, 0, 0);
        Module1::Links_Root->Add_Category(QStringLiteral("More"), 1, more);
    }
    static constexpr int kRowExample = 0;
    static constexpr int kRowMore = 1;

    // The other program has the keyboard, and "My Links" is clicked: the top link menu, which
    // has taken the keyboard.
    QPointer<LinksMenuV2> openLinksMenuFromOther()
    {
        clickIntoOther();
        // The toolbar above the window clicked once the window manager has answered the click
        // (xfwm4 raises the clicked window over it for a moment).
        EXPECT_TRUE(xs.syncWithWindowManager());
        EXPECT_TRUE(waitFor([&] { return xs.stackedAbove(xid(form.get()), other); })) << stackingOrder();
        const QPoint button = kPlace.topLeft() + form->wbButton2->geometry().center();
        pointerTo(button);
        clickAt(button);
        EXPECT_TRUE(waitFor([&] { return Module1::mainLinksMenuVisible(); })) << "no menu opened";
        const QPointer<LinksMenuV2> menu = LinksMenuV2::windowOf(Module1::Main_LinksMenu.data());
        EXPECT_TRUE(waitFor([&] { return isActive(menu); })) << "active " << std::hex << xs.activeWindow();
        return menu;
    }

    int typed = 0;
};

// Clicked once, on its moving area or its message area, the toolbar lets the keyboard go to the
// other program clicked next, each time: what the user types there arrives.
TEST_F(KeyboardOnX, AfterAClickOnTheToolbarAnotherProgramKeepsTheKeyboard)
{
    startToolbar();
    openOtherWindow();
    const QPoint onToolbar[] = {kPlace.topLeft() + QPoint(3, 10),
                                kPlace.topLeft() + form->Picture1->geometry().center()};
    for (int cycle = 0; cycle < 4; ++cycle) {
        SCOPED_TRACE(cycle);
        clickAt(onToolbar[cycle % 2]);
        run(300);
        clickIntoOther();
        expectOtherKeepsKeyboard();
        if (HasFailure())
            return;
    }
}

// A window shown by its toolbar button, after the other program had the keyboard, is the active
// window and takes what is typed: the reminder editor, and the text box, which stays above the
// other windows.
TEST_F(KeyboardOnX, AWindowShownByItsButtonTakesTypedText)
{
    startToolbar();
    openOtherWindow();
    const struct
    {
        const char* name;
        wbButton* button;
        std::function<QWidget*()> window;
        std::function<void()> unload;
    } rows[] = {
        {"the reminder editor", form->wbButton5, [] { return frmReminderEdit::instance(); },
         [] { frmReminderEdit::Unload(); }},
        {"the text box", form->wbButton4, [] { return frmTextbox::loaded(); }, [] { frmTextbox::Unload(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clickIntoOther();
        // xfwm4 raises the clicked window over the toolbar for a moment before it puts the
        // toolbar back above it: the user clicks the button once it shows.
        ASSERT_TRUE(waitFor([&] { return xs.stackedAbove(xid(form.get()), other); })) << stackingOrder();
        KeysInto keys(row.window);
        clickAt(kPlace.topLeft() + row.button->geometry().center());
        ASSERT_TRUE(waitFor([&] { return isActive(row.window()); }))
            << "active " << std::hex << xs.activeWindow();
        run(600);
        EXPECT_TRUE(isActive(row.window())) << "active " << std::hex << xs.activeWindow();
        xdotool({QStringLiteral("type"), QStringLiteral("abc")});
        EXPECT_TRUE(waitFor([&] { return keys.count >= 3; }, 1000)) << keys.count << " of 3 keys";
        // Out of the way of the next click into the other program, once the window manager has
        // taken it away and given the keyboard where it gives it then.
        row.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(xs.syncWithWindowManager());
    }
}

// A start while another program has the keyboard leaves it there: neither the toolbar nor the
// missed-reminders list that the start shows beside it takes it, and what the user types goes on
// reaching the other program.
TEST_F(KeyboardOnX, AStartLeavesTheKeyboardWhereItIs)
{
    openOtherWindow();
    clickIntoOther();
    services.clock.set(2026, 3, 18, 11, 0, 0);
    clsRegistryAccess reg;
    const QString user = QLatin1String(Settings::kUserKey);
    reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Left"),
                   kPlace.x() * platform::kTwipsPerPixel);
    reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Top"), kPlace.y() * platform::kTwipsPerPixel);
    reg.WriteDWORD(user, QStringLiteral("Global_Config_MainForm_Width"),
                   kPlace.width() * platform::kTwipsPerPixel);
    form = std::make_unique<MainForm>();
    form->Form_Load();
    form->RunWizard_Timer.setEnabled(false);
    MessageWinRoutines::setToolbar(form.get());
    // A daily reminder of 09:00 that yesterday's run delivered: missed today at 11:00.
    auto r = std::make_shared<ReminderClass>();
    r->SetDefaultValues();
    r->rs_ID = 1;
    r->rs_Text = QStringLiteral("Missed");
    r->rs_Enabled = -1;
    r->rs_REveryDay = -1;
    r->AddNewHourSetup(-1, 9 * 60, 9 * 60, 0);
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    r->rs_DayCreated = today - 30;
    r->rs_LastExecutedDate = today - 1;
    RemindersModule::ReminderTable[0] = {-1, 0, r};
    ASSERT_TRUE(frmMissedReminders::ShowIfAnyMissed());
    form->show();
    ASSERT_TRUE(waitFor([&] { return backInFull(); }));
    frmMissedReminders* missed = frmMissedReminders::instance();
    ASSERT_NE(missed, nullptr);
    ASSERT_TRUE(waitFor([&] { return xs.isViewable(xid(missed)) && xs.wmState(xid(missed)) == 1; }));
    expectOtherKeepsKeyboard();
    EXPECT_FALSE(form->isActiveWindow());
    EXPECT_FALSE(missed->isActiveWindow());
}

// A message window, beside the toolbar or in the centre, that appears while another program or
// our own reminder editor has the keyboard leaves the keyboard there; a click on its text gives
// it the keyboard.
TEST_F(KeyboardOnX, AMessageWindowThatAppearsLeavesTheKeyboardWhereItIs)
{
    startToolbar();
    openOtherWindow();
    const struct
    {
        const char* name;
        qint16 type;
    } rows[] = {{"a message window beside the toolbar", 1}, {"the centred window", 2}};
    int slot = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clickIntoOther();
        frmImportantRWin* w = showReminder(slot++, row.type);
        ASSERT_NE(w, nullptr);
        expectOtherKeepsKeyboard();
        EXPECT_TRUE(xs.stackedAbove(xid(w), other)) << "it stands above the other program";

        KeysInto keys([w] { return w; });
        clickAt(w->mapToGlobal(w->Text1->geometry().center()));
        EXPECT_TRUE(waitFor([&] { return isActive(w) && w->Text1->hasFocus(); })) << "a click on it";
        xdotool({QStringLiteral("type"), QStringLiteral("ab")});
        EXPECT_TRUE(waitFor([&] { return keys.count >= 2; }, 1000)) << keys.count << " of 2 keys";
    }

    // Our own editor keeps it too.
    clickAt(kPlace.topLeft() + form->wbButton5->geometry().center());
    ASSERT_TRUE(waitFor([&] { return isActive(frmReminderEdit::instance()); }));
    KeysInto keys([] { return frmReminderEdit::instance(); });
    ASSERT_NE(showReminder(slot++, 1), nullptr);
    run(600);
    EXPECT_TRUE(isActive(frmReminderEdit::instance())) << "active " << std::hex << xs.activeWindow();
    xdotool({QStringLiteral("type"), QStringLiteral("abc")});
    EXPECT_TRUE(waitFor([&] { return keys.count >= 3; }, 1000)) << keys.count << " of 3 keys";
}

// A window of ours opened from the toolbar while another program had the keyboard, and closed by
// the window manager, gives the keyboard back to the other program, not to the toolbar, which
// takes it only when asked: what the user types next reaches the other program.
TEST_F(KeyboardOnX, AWindowClosedGivesTheKeyboardBackToTheOtherProgram)
{
    startToolbar();
    openOtherWindow();
    const struct
    {
        const char* name;
        std::function<void()> open;
        std::function<QWidget*()> window;
    } rows[] = {
        {"the reminder editor", [&] { clickAt(kPlace.topLeft() + form->wbButton5->geometry().center()); },
         [] { return frmReminderEdit::instance(); }},
        // Its entry in the notification area's menu.
        {"the setup dialog", [&] { form->mnuTrayIcon_Click(7); }, [] { return frmProgramSetup::instance(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (int cycle = 0; cycle < 2; ++cycle) {
            SCOPED_TRACE(cycle);
            clickIntoOther();
            ASSERT_TRUE(waitFor([&] { return xs.stackedAbove(xid(form.get()), other); }));
            row.open();
            ASSERT_TRUE(waitFor([&] { return isActive(row.window()); }))
                << "active " << std::hex << xs.activeWindow();
            xs.requestClose(xid(row.window()));
            ASSERT_TRUE(waitFor([&] { return !row.window() || !row.window()->isVisible(); }))
                << "the window manager did not close it";
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(waitFor([&] { return otherHasKeyboard(); }))
                << "active " << std::hex << xs.activeWindow() << ", focus " << xs.inputFocus() << ", toolbar "
                << xid(form.get());
            expectOtherKeepsKeyboard();
            EXPECT_FALSE(form->isActiveWindow());
            if (HasFailure())
                return;
        }
    }
}

// "My Links" clicked while another program has the keyboard: the menu takes it, so that nothing
// typed while it is open (Down, Down, Return) reaches the other program, and none of those keys
// does anything in the menu. However the menus close (Escape, the deepest menu first; a link run;
// a press on the toolbar; a click into the other program, after which the pointer has left them),
// the keyboard is back with the other program, and what the user types next reaches it.
TEST_F(KeyboardOnX, ALinkMenuOpenedByItsButtonTakesTheKeysUntilItCloses)
{
    useLinkTree();
    startToolbar();
    openOtherWindow();
    const auto key = [](const char* name) { xdotool({QStringLiteral("key"), QString::fromLatin1(name)}); };
    const auto hidden = [](const QPointer<LinksMenuV2>& menu) { return !menu || !menu->isVisible(); };
    const struct
    {
        const char* name;
        std::function<void(LinksMenuV2*)> close;
    } rows[] = {
        {"Escape", [&](LinksMenuV2*) { key("Escape"); }},
        {"Escape with a category's menu open",
         [&](LinksMenuV2* top) {
             pointerTo(overRow(top, kRowMore));
             QPointer<LinksMenuV2> inner =
                 LinksMenuV2::windowOf(top->protocol().RowInfo()[kRowMore].ChildMenu.data());
             ASSERT_TRUE(inner);
             ASSERT_TRUE(waitFor([&] { return inner->isVisible() && xs.isViewable(xid(inner)); }))
                 << "the category's menu did not open";
             pointerTo(overRow(inner, 0));
             run(100);
             EXPECT_TRUE(isActive(top)) << "active " << std::hex << xs.activeWindow();
             key("Escape");
             EXPECT_TRUE(waitFor([&] { return hidden(inner); })) << "the first Escape closes the inner menu";
             run(300);
             EXPECT_TRUE(top->isVisible()) << "the first Escape left the top menu open";
             EXPECT_TRUE(isActive(top)) << "active " << std::hex << xs.activeWindow();
             key("Escape");
         }},
        {"a link run",
         [&](LinksMenuV2*) {
             xdotool({QStringLiteral("click"), QStringLiteral("1")});
             EXPECT_TRUE(waitFor([&] { return !services.shell.calls.isEmpty(); })) << "the link did not run";
         }},
        {"a press on the toolbar", [&](LinksMenuV2*) { clickAt(kPlace.topLeft() + QPoint(3, 10)); }},
        {"a click into the other program",
         [&](LinksMenuV2*) {
             const QRect client = xs.clientRect(other).value_or(QRect());
             services.pointer.set(client.x() + 200, client.bottom() - 10);
             clickIntoOther();
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        services.shell.calls.clear();
        const QPointer<LinksMenuV2> menu = openLinksMenuFromOther();
        ASSERT_FALSE(HasFailure());
        pointerTo(overRow(menu, kRowExample));
        KeysInto keys([&menu] { return menu.data(); });
        xs.keysPressedIn(other);
        key("Down");
        key("Down");
        key("Return");
        EXPECT_TRUE(waitFor([&] { return keys.count >= 3; }, 1000))
            << keys.count << " of 3 keys reached the menu";
        run(300);
        EXPECT_EQ(xs.keysPressedIn(other), 0) << "keys typed into the menu reached the other program";
        EXPECT_TRUE(menu && menu->isVisible()) << "a key closed the menu";
        EXPECT_TRUE(services.shell.calls.isEmpty()) << "Return ran a link";

        row.close(menu);
        EXPECT_TRUE(waitFor([&] { return hidden(menu); })) << "the menu did not close";
        EXPECT_TRUE(waitFor([&] { return Module1::LinksMenu_Count == 0; })) << "the menus were not unloaded";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(waitFor([&] { return otherHasKeyboard(); }))
            << "active " << std::hex << xs.activeWindow() << ", focus " << xs.inputFocus() << ", toolbar "
            << xid(form.get());
        expectOtherKeepsKeyboard();
        if (HasFailure())
            return;
    }
}

// A link menu holding the keyboard closes, with the category's menu open from it, as soon as
// another program takes the keyboard, the pointer never passing over the menus: a click into the
// other program, a window another program maps and has activated, the other program setting the
// focus on its window itself. The menus are unloaded, and what the user types next, Escape
// first, reaches that program.
TEST_F(KeyboardOnX, ALinkMenuClosesWhenAnotherProgramTakesTheKeyboard)
{
    useLinkTree();
    startToolbar();
    openOtherWindow();
    xcb_window_t second = 0;
    const struct
    {
        const char* name;
        // Gives the keyboard to another program's window and returns that window.
        std::function<xcb_window_t()> take;
    } rows[] = {
        {"a click into the other program",
         [&] {
             const QRect client = xs.clientRect(other).value_or(QRect());
             services.pointer.set(client.x() + 200, client.bottom() - 10);
             clickIntoOther();
             return other;
         }},
        {"a new window of another program, activated",
         [&] {
             second = xs.createWindow(QRect(100, 550, 300, 120));
             EXPECT_TRUE(waitFor([&] { return xs.wmState(second) == 1 && xs.isViewable(second); }));
             xdotool({QStringLiteral("windowactivate"), QString::number(second)});
             return second;
         }},
        {"the other program's own focus request",
         [&] {
             xdotool({QStringLiteral("windowfocus"), QString::number(other)});
             return other;
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QPointer<LinksMenuV2> menu = openLinksMenuFromOther();
        ASSERT_FALSE(HasFailure());
        // The category's menu, opened as a click on its row opens it.
        menu->protocol().HighlightedRow = kRowMore;
        menu->protocol().ActivateSelectedRow();
        const QPointer<LinksMenuV2> inner =
            LinksMenuV2::windowOf(menu->protocol().RowInfo()[kRowMore].ChildMenu.data());
        ASSERT_TRUE(inner);
        ASSERT_TRUE(waitFor([&] { return xs.isViewable(xid(inner)); }));
        run(300);
        ASSERT_TRUE(menu && menu->isVisible() && isActive(menu)) << "the menu did not keep the keyboard";

        const xcb_window_t taker = row.take();
        EXPECT_TRUE(waitFor([&] { return xs.activeWindow() == taker || xs.inputFocus() == taker; }))
            << "active " << std::hex << xs.activeWindow() << ", focus " << xs.inputFocus();
        EXPECT_TRUE(waitFor([&] { return (!menu || !menu->isVisible()) && (!inner || !inner->isVisible()); }))
            << "the menus stayed open";
        EXPECT_TRUE(waitFor([&] { return Module1::LinksMenu_Count == 0; })) << "the menus were not unloaded";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        xs.keysPressedIn(taker);
        int keys = 0;
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        xdotool({QStringLiteral("type"), QStringLiteral("abc")});
        EXPECT_TRUE(waitFor([&] { return (keys += xs.keysPressedIn(taker)) >= 4; }, 1000))
            << keys << " of 4 keys reached the other program";
        if (second) {
            xs.destroyWindow(second);
            second = 0;
        }
        if (HasFailure())
            return;
    }
}

// A box the program shows by itself while another program has the keyboard (a damaged file read
// at start-up, a write that failed) comes up above the others and leaves the keyboard there:
// every key typed then reaches the other program, a Return and a space among them, and the box
// waits, unread. A click on it gives it the keyboard.
TEST_F(KeyboardOnX, ABoxShownByItselfLeavesTheKeyboardWhereItIs)
{
    services.services().dialogs = platform::makeQtDialogs();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString queue = folder.filePath(QStringLiteral("rareminders.dat"));
    platform::WriteFailureNotice notice;
    startToolbar();
    openOtherWindow();
    const struct
    {
        const char* name;
        std::function<void()> show;
    } rows[] = {
        {"a damaged queue of reminders to remind again, read at start-up",
         [&] {
             QFile file(queue);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray("XA_Reminders") + QByteArray(4, '\xFF'));
             file.close();
             MessageWinRoutines::LoadRemindAgainQueue(queue);
         }},
        {"a write that failed",
         [&] {
             notice.failed(QStringLiteral("your notes"), {folder.filePath(QStringLiteral("notes.dat")),
                                                          QStringLiteral("No space left on device")});
         }},
    };
    desktoptest::LookAtEachBox looker([&](QDialog* box) {
        const uint32_t id = xid(box);
        ASSERT_TRUE(waitFor([&] { return xs.wmState(id) == 1 && xs.isViewable(id); }));
        EXPECT_TRUE(waitFor([&] { return xs.stackedAbove(id, other); }))
            << "it stands above the other program";
        run(300);
        EXPECT_TRUE(otherHasKeyboard())
            << "active " << std::hex << xs.activeWindow() << ", focus " << xs.inputFocus() << ", box " << id;
        xs.keysPressedIn(other);
        xdotool({QStringLiteral("key"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("space"),
                 QStringLiteral("Return"), QStringLiteral("c")});
        int keys = 0;
        EXPECT_TRUE(waitFor([&] { return (keys += xs.keysPressedIn(other)) >= 5; }, 1000))
            << keys << " of 5 keys reached the other program";
        EXPECT_TRUE(box->isVisible()) << "a key typed into the other program answered the box";
        EXPECT_TRUE(otherHasKeyboard()) << "active " << std::hex << xs.activeWindow();

        // A click on its title bar gives it the keyboard.
        const QRect frame = xs.frameRect(id).value_or(QRect());
        const QRect client = xs.clientRect(id).value_or(QRect());
        clickAt(QPoint(frame.center().x(), (frame.top() + client.top()) / 2));
        EXPECT_TRUE(waitFor([&] { return isActive(box); })) << "active " << std::hex << xs.activeWindow();
    });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        clickIntoOther();
        const int before = looker.looked;
        row.show();
        EXPECT_TRUE(waitFor([&] { return looker.looked > before; })) << "no box was shown";
        if (HasFailure())
            break;
    }
    MessageWinRoutines::resetRemindAgain();
}

} // namespace
