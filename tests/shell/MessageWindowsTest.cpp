#include "AlertFixture.h"
#include "gui/CaptionSweep.h"

#include "shell/Settings.h"
#include "shell/frmImportantRWin.h"
#include "widgets/TransparencyClass.h"
#include "widgets/wbButton.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTest>

#include <vector>

namespace {

using MessageWinRoutines::CenteredWindowQueue;
using MessageWinRoutines::MessageWindowTable;
using MessageWinRoutines::ShowCenteredWindow;
using MessageWinRoutines::ShowMessageWindow;

// Message windows and the centred window on a 1600 by 900 screen, with the 333-pixel toolbar
// where each test puts it. Reminder k lives in slot k with the id pair (100 + k, 7).
class MessageWindowsTest : public alerttest::AlertFixture
{
protected:
    MessageWindowsTest()
    {
        ts.screens.geometry = QRect(0, 0, 1600, 900);
        ts.screens.available = QRect(0, 0, 1600, 870);
        Settings::resetSettings();
        Settings::Global_UseTransparency = false;
        MessageWinRoutines::resetMessageWindows();
        resetGlobalTransparency();
    }
    ~MessageWindowsTest() override
    {
        MessageWinRoutines::resetMessageWindows();
        resetGlobalTransparency();
        Settings::resetSettings();
    }

    void putToolbar(int left, int top) { form->move(left, top); }

    // A message-window reminder in slot k with `actions` enabled action buttons.
    ReminderClass& reminder(int k, int actions = 0, quint8 mode = 1)
    {
        ReminderClass& r = place(k, 100 + k, QStringLiteral("Reminder %1").arg(k));
        r.rs_Reminder_Type = mode;
        for (int i = 0; i < actions; ++i)
            r.SetFuncion(i, -1, 1, QStringLiteral("https://example.org/%1").arg(i),
                         QStringLiteral("Page %1").arg(i), 0);
        return r;
    }

    // The window that shows or holds reminder k (its entry in the table), or null.
    frmImportantRWin* windowOf(int k) const
    {
        for (const auto& e : MessageWindowTable)
            if (e.InUse != 0 && e.rs_ID == 100 + k)
                return e.Window;
        return nullptr;
    }
    const MessageWinRoutines::MessageWindowEntry* entryOf(int k) const
    {
        for (const auto& e : MessageWindowTable)
            if (e.InUse != 0 && e.rs_ID == 100 + k)
                return &e;
        return nullptr;
    }
    std::vector<frmImportantRWin*> openWindows() const
    {
        std::vector<frmImportantRWin*> out;
        for (const auto& e : MessageWindowTable)
            if (e.InUse != 0 && e.IsJoined == 0)
                out.push_back(e.Window);
        return out;
    }
    int entriesInUse() const
    {
        int n = 0;
        for (const auto& e : MessageWindowTable)
            n += e.InUse != 0 ? 1 : 0;
        return n;
    }
    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    static QString closeCaption(const frmImportantRWin* w) { return w->wbButton3->Caption(); }
    static void click(wbButton* b) { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3)); }
};

// Where the windows of successive reminders open, and which one the first reminder without a
// column waits in, for the toolbar centred at the top and flush at the top right.
TEST_F(MessageWindowsTest, WindowsTakeColumnsBesideTheToolbarInTurn)
{
    struct Row
    {
        const char* name;
        int toolbarLeft;
        std::vector<int> lefts; // of the windows that open, in order
        int joinsWindowOf;      // the reminder whose window the next one waits in
    };
    const Row rows[] = {
        {"toolbar centred: right, left, right, left", 633, {966, 379, 1220, 125}, 0},
        {"toolbar at the top right: left only, the last column's window inside the screen",
         1267,
         {1013, 759, 505, 251, 0},
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MessageWinRoutines::resetMessageWindows();
        putToolbar(row.toolbarLeft, 0);
        const int n = int(row.lefts.size());
        for (int k = 0; k <= n; ++k) {
            reminder(k);
            ts.clock.advanceMs(1000);
            ShowMessageWindow(k);
        }
        for (int k = 0; k < n; ++k) {
            frmImportantRWin* w = windowOf(k);
            ASSERT_NE(w, nullptr) << k;
            EXPECT_EQ(w->x(), row.lefts[size_t(k)]) << k;
            EXPECT_EQ(w->y(), 0) << k;
            EXPECT_EQ(w->size(), QSize(253, 78)) << k;
            EXPECT_TRUE(w->isVisible()) << k;
            EXPECT_EQ(w->windowTitle(), "Reminder");
            EXPECT_EQ(w->Text1->toPlainText(), QStringLiteral("Reminder %1").arg(k));
        }
        // The reminder after them waits: no new window, the window it joins reads " >".
        EXPECT_EQ(int(openWindows().size()), n);
        const auto* waiting = entryOf(n);
        ASSERT_NE(waiting, nullptr);
        EXPECT_EQ(waiting->IsJoined, -1);
        EXPECT_EQ(windowOf(n), windowOf(row.joinsWindowOf));
        EXPECT_EQ(closeCaption(windowOf(row.joinsWindowOf)), " >");
        EXPECT_EQ(windowOf(row.joinsWindowOf)->QueuedCount(), 1);
        EXPECT_EQ(entryOf(row.joinsWindowOf)->Joined, 1);
        EXPECT_EQ(windowOf(n)->Text1->toPlainText(), QStringLiteral("Reminder %1").arg(row.joinsWindowOf))
            << "the window keeps showing its own reminder";
    }
}

// A toolbar 505 pixels wide at x 847: the first column on the right still fits (its edge 20
// pixels past the screen's at most), and its window moves inside the screen, in that column; the
// column on the left, which the screen shows whole, stays as placed.
TEST_F(MessageWindowsTest, AColumnPastTheScreenEdgeLeavesItsWindowInsideTheScreen)
{
    form->setGeometry(847, 0, 505, 20);
    for (int k = 0; k < 2; ++k) {
        reminder(k, 4 * k);
        ts.clock.advanceMs(1000);
        ShowMessageWindow(k);
    }
    ASSERT_NE(windowOf(0), nullptr);
    ASSERT_NE(windowOf(1), nullptr);
    EXPECT_EQ(windowOf(0)->geometry(), QRect(1600 - 253, 0, 253, 78));
    EXPECT_EQ(entryOf(0)->Side, 1);
    EXPECT_EQ(entryOf(0)->Column, 1);
    EXPECT_EQ(windowOf(1)->geometry(), QRect(847 - 254, 0, 253, 141));
    EXPECT_EQ(entryOf(1)->Side, 0);
    EXPECT_EQ(entryOf(1)->Column, 1);
}

// With every column taken, each reminder waits in the first window that holds none, then in the
// one holding fewest, the oldest first; the same reminder is never added twice.
TEST_F(MessageWindowsTest, WaitingRemindersSpreadOverTheWindows)
{
    putToolbar(633, 0);
    for (int k = 0; k < 9; ++k) {
        reminder(k);
        ts.clock.advanceMs(1000);
        ShowMessageWindow(k);
    }
    // Windows of 0 (R1), 1 (L1), 2 (R2), 3 (L2); 4..7 one each in table order, 8 in the oldest.
    const int expectedWindow[] = {0, 1, 2, 3, 0};
    for (int k = 4; k < 9; ++k)
        EXPECT_EQ(windowOf(k), windowOf(expectedWindow[k - 4])) << k;
    EXPECT_EQ(windowOf(0)->QueuedCount(), 2);
    EXPECT_EQ(entryOf(0)->Joined, 2);

    const int before = entriesInUse();
    ShowMessageWindow(0); // on show
    ShowMessageWindow(8); // waiting
    EXPECT_EQ(entriesInUse(), before);
    EXPECT_EQ(windowOf(0)->QueuedCount(), 2);
}

// A toolbar in the lower half: the windows grow upwards from its bottom edge, whatever their
// height.
TEST_F(MessageWindowsTest, WindowsBelowTheMiddleAlignTheirBottomsWithTheToolbar)
{
    putToolbar(633, 880); // bottom edge at 900
    reminder(0, 0);
    reminder(1, 4);
    ShowMessageWindow(0);
    ShowMessageWindow(1);
    EXPECT_EQ(windowOf(0)->geometry(), QRect(966, 822, 253, 78));
    EXPECT_EQ(windowOf(1)->geometry(), QRect(379, 759, 253, 141));
    EXPECT_EQ(entryOf(1)->Upward, 1);
}

// When the newest window is closed, the next one still takes a column of its own instead of
// the place of a window that is open.
TEST_F(MessageWindowsTest, NewWindowNeverCoversAnOpenOne)
{
    putToolbar(633, 0);
    for (int k = 0; k < 3; ++k) {
        reminder(k);
        ShowMessageWindow(k);
    }
    click(windowOf(2)->wbButton3); // the newest (R2) goes
    runDeferredDeletes();
    reminder(3);
    ShowMessageWindow(3);
    frmImportantRWin* fresh = windowOf(3);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->x(), 1220);
    for (frmImportantRWin* w : openWindows()) {
        if (w != fresh) {
            EXPECT_FALSE(w->geometry().intersects(fresh->geometry())) << w->x();
        }
    }
}

// The window's height and the rows of its buttons by the number of enabled action buttons.
TEST_F(MessageWindowsTest, WindowHeightFollowsTheActionButtons)
{
    putToolbar(633, 0);
    const int heights[] = {78, 78, 99, 120, 141};
    for (int n = 0; n <= 4; ++n) {
        SCOPED_TRACE(n);
        MessageWinRoutines::resetMessageWindows();
        reminder(0, n);
        ShowMessageWindow(0);
        frmImportantRWin* w = windowOf(0);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->size(), QSize(253, heights[n]));
        const int lastRowTop = 56 + 21 * std::max(n - 1, 0);
        EXPECT_EQ(w->wbButton2->geometry(), QRect(168, lastRowTop, 58, 17));
        EXPECT_EQ(w->wbButton3->geometry(), QRect(232, lastRowTop, 15, 17));
        int visible = 0;
        for (size_t k = 0; k < w->wbButton1.size(); ++k) {
            wbButton* b = w->wbButton1[k];
            if (!b->isVisibleTo(w))
                continue;
            ++visible;
            EXPECT_EQ(b->y(), 56 + 21 * int(k));
            EXPECT_EQ(b->x(), 4);
            EXPECT_EQ(b->Caption(), QStringLiteral("Page %1").arg(k));
            EXPECT_EQ(b->ToolTipTextLabel(), QStringLiteral("https://example.org/%1").arg(k));
        }
        EXPECT_EQ(visible, n);
    }
}

// All action buttons get the width of the widest caption plus 20, at most 158 pixels.
TEST_F(MessageWindowsTest, ActionButtonWidthIsCapped)
{
    putToolbar(633, 0);
    ReminderClass& r = reminder(0, 2);
    r.SetFuncion(1, -1, 1, "https://example.org", "A very long caption for an action button", 0);
    ShowMessageWindow(0);
    frmImportantRWin* w = windowOf(0);
    EXPECT_EQ(w->wbButton1[0]->width(), 158);
    EXPECT_EQ(w->wbButton1[1]->width(), 158);

    MessageWinRoutines::resetMessageWindows();
    r.SetFuncion(1, -1, 1, "https://example.org", "Go", 0);
    r.SetFuncion(0, -1, 1, "https://example.org", "Go", 0);
    ShowMessageWindow(0);
    w = windowOf(0);
    form->SizeCheckLabel->setText("Go");
    form->SizeCheckLabel->adjustSize();
    EXPECT_EQ(w->wbButton1[0]->width(), form->SizeCheckLabel->width() + 20);
}

// The text box shows its scroll bar only for a text taller than the box.
TEST_F(MessageWindowsTest, LongTextGetsAScrollBar)
{
    putToolbar(633, 0);
    struct Row
    {
        const char* text;
        bool scrollBar;
    };
    const Row rows[] = {
        {"Two\r\nlines", false},
        {"One\r\ntwo\r\nthree", false},
        // The box holds three whole lines: a fourth is reached by the scroll bar.
        {"One\r\ntwo\r\nthree\r\nfour", true},
        {"One\r\ntwo\r\nthree\r\nfour\r\nfive", true},
        {"", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        MessageWinRoutines::resetMessageWindows();
        reminder(0).rs_Text = row.text;
        ShowMessageWindow(0);
        frmImportantRWin* w = windowOf(0);
        EXPECT_EQ(w->textScrollBarShown(), row.scrollBar);
        EXPECT_EQ(w->Text1->toPlainText(), QString(row.text).replace("\r\n", "\n"));
    }
    // A single paragraph long enough to wrap past three lines counts its wrapped lines.
    const QString longLine = QString("word ").repeated(80);
    EXPECT_GT(frmImportantRWin::wrappedLineCount(longLine, frmImportantRWin::designFont(), 237), 4);
    MessageWinRoutines::resetMessageWindows();
    reminder(0).rs_Text = longLine;
    ShowMessageWindow(0);
    EXPECT_TRUE(windowOf(0)->textScrollBarShown());
}

// With four action buttons in a message window and two in the centred one: every caption fits,
// nothing overlaps, and a text of more lines than the box holds shows whole lines only.
TEST_F(MessageWindowsTest, CaptionsFitAndNothingOverlaps)
{
    putToolbar(633, 0);
    const char* texts[] = {"Four\r\nlines of\r\ntext to\r\nshow",
                           "One\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        MessageWinRoutines::resetMessageWindows();
        reminder(0, 4).rs_Text = text;
        reminder(1, 2, 2).rs_Text = text;
        ShowMessageWindow(0);
        ShowCenteredWindow(1, 0);
        for (frmImportantRWin* w : {windowOf(0), MessageWinRoutines::centeredWindow()}) {
            ASSERT_NE(w, nullptr);
            testsupport::CaptionSweepOptions o;
            o.wholeLines = {w->Text1};
            EXPECT_GT(testsupport::sweepCaptions(w, o), 0);
        }
    }
}

// The text shows no caret until it is clicked; it can still be typed in then.
TEST_F(MessageWindowsTest, TheTextTakesTheKeyboardOnlyWhenClicked)
{
    putToolbar(633, 0);
    reminder(0, 1).rs_Text = "Call back";
    ShowMessageWindow(0);
    frmImportantRWin* w = windowOf(0);
    ASSERT_NE(w, nullptr);
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_FALSE(w->Text1->hasFocus());
    EXPECT_EQ(QApplication::focusWidget(), w);
    EXPECT_FALSE(w->Text1->isReadOnly());
    QTest::mouseClick(w->Text1->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 5));
    EXPECT_TRUE(w->Text1->hasFocus());
    QTest::keyClicks(w->Text1, "!");
    EXPECT_TRUE(w->Text1->toPlainText().contains('!'));
    // The next reminder in the same window starts without the caret again.
    reminder(1).rs_Text = "Water the plants";
    w->UpdateWindow(1);
    EXPECT_FALSE(w->Text1->hasFocus());
}

// " >" walks through the waiting reminders: one that moved to another slot is still shown, a
// deleted one is skipped, and the window closes when only deleted ones were left.
TEST_F(MessageWindowsTest, NextButtonShowsWaitingRemindersFoundByTheirIds)
{
    putToolbar(1267, 0); // five columns on the left
    for (int k = 0; k < 5; ++k) {
        reminder(k);
        ShowMessageWindow(k);
    }
    // 10 to 14 wait one in each window, 15 in the first one again; 10 has three action
    // buttons, 11 none.
    for (int k = 10; k <= 15; ++k) {
        reminder(k, k == 10 ? 3 : 0);
        ShowMessageWindow(k);
    }
    frmImportantRWin* w = windowOf(0);
    ASSERT_EQ(windowOf(10), w);
    ASSERT_EQ(windowOf(15), w);
    ASSERT_EQ(windowOf(11), windowOf(1));
    ASSERT_EQ(w->QueuedCount(), 2);
    EXPECT_EQ(closeCaption(w), " >");

    // Reminder 10 moves down one slot; 15 is deleted.
    RemindersModule::ReminderTable[9] = RemindersModule::ReminderTable[10];
    RemindersModule::ReminderTable[10] = {};
    RemindersModule::ReminderTable[15] = {};

    click(w->wbButton3);
    EXPECT_EQ(w->r_ID, 110) << "the reminder that moved is shown";
    EXPECT_EQ(w->height(), 120);
    EXPECT_EQ(closeCaption(w), " >");
    EXPECT_EQ(entryOf(10)->SlotIndex, 9);
    EXPECT_EQ(entryOf(10)->IsJoined, 0);
    EXPECT_EQ(entryOf(10)->Joined, 1);
    EXPECT_EQ(entryOf(0), nullptr);

    click(w->wbButton3); // only the deleted 15 waits: the window goes
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(entryOf(10), nullptr);
    EXPECT_EQ(entryOf(15), nullptr);
    runDeferredDeletes();

    // The window of 1 goes from three buttons to the next reminder without any.
    frmImportantRWin* w1 = windowOf(1);
    reminder(1, 3);
    w1->UpdateWindow(1);
    EXPECT_EQ(w1->height(), 120);
    click(w1->wbButton3);
    EXPECT_EQ(w1->r_ID, 111);
    EXPECT_EQ(w1->height(), 78);
    EXPECT_EQ(closeCaption(w1), " X");
    for (wbButton* b : w1->wbButton1)
        EXPECT_FALSE(b->isVisibleTo(w1));
    EXPECT_EQ(w1->wbButton3->y(), 56);
    EXPECT_EQ(w1->wbButton2->y(), 56);
    click(w1->wbButton3);
    EXPECT_FALSE(w1->isVisible());
    EXPECT_EQ(entriesInUse(), 6); // windows of 2, 3, 4 and the reminders waiting in them
}

// A window closed from the desktop frees its reminders: they can be shown again.
TEST_F(MessageWindowsTest, WindowClosedByTheDesktopFreesItsEntries)
{
    putToolbar(1267, 0);
    for (int k = 0; k < 6; ++k) {
        reminder(k);
        ShowMessageWindow(k);
    }
    frmImportantRWin* w = windowOf(0);
    ASSERT_EQ(windowOf(5), w);
    w->close();
    runDeferredDeletes();
    EXPECT_EQ(entryOf(0), nullptr);
    EXPECT_EQ(entryOf(5), nullptr);
    ShowMessageWindow(0);
    ASSERT_NE(windowOf(0), nullptr);
    EXPECT_TRUE(windowOf(0)->isVisible());
}

// The centred window: in the middle of the screen, a second reminder waits in it without
// minimising anything, " X" after it is shown, and minimising only for a window newly opened.
TEST_F(MessageWindowsTest, CentredWindowQueuesItsReminders)
{
    reminder(0, 0, 2).rs_Minimize_Apps = -1;
    reminder(1, 2, 2).rs_Minimize_Apps = -1;
    ShowCenteredWindow(0, -1);
    frmImportantRWin* w = MessageWinRoutines::centeredWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(ts.desktop.minimizeAllCalls, 1);
    EXPECT_TRUE(w->IsVIReminder);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->geometry(), QRect(674, 411, 253, 78)) << "(1600 - 253) / 2 = 673.5 rounds to even";
    EXPECT_EQ(closeCaption(w), "X");

    ShowCenteredWindow(1, -1);
    ShowCenteredWindow(0, -1); // already on show: ignored
    EXPECT_EQ(ts.desktop.minimizeAllCalls, 1);
    EXPECT_EQ(MessageWinRoutines::centeredWindow(), w);
    EXPECT_EQ(w->QueuedCount(), 1);
    EXPECT_EQ(closeCaption(w), " >");
    EXPECT_EQ(w->r_ID, 100);

    click(w->wbButton3);
    EXPECT_EQ(w->r_ID, 101);
    EXPECT_EQ(w->height(), 99);
    EXPECT_EQ(closeCaption(w), " X");
    EXPECT_EQ(CenteredWindowQueue[0].InUse, 0);
    EXPECT_EQ(CenteredWindowQueue[1].InUse, -1);

    click(w->wbButton3);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(CenteredWindowQueue[1].InUse, 0);
    runDeferredDeletes();
    EXPECT_EQ(MessageWinRoutines::centeredWindow(), nullptr);

    ShowCenteredWindow(1, 0); // a new window, no minimising asked
    ASSERT_NE(MessageWinRoutines::centeredWindow(), nullptr);
    EXPECT_EQ(MessageWinRoutines::centeredWindow()->geometry(), QRect(674, 400, 253, 99))
        << "(900 - 99) / 2 = 400.5";
    EXPECT_EQ(ts.desktop.minimizeAllCalls, 1);
}

// With fades on, alert windows fade in through the fade engine; without, they simply show.
TEST_F(MessageWindowsTest, WindowsFadeInWhenTransparencyIsOn)
{
    putToolbar(633, 0);
    reminder(0);
    reminder(1, 0, 2);
    Settings::Global_UseTransparency = true;
    ShowMessageWindow(0);
    ShowCenteredWindow(1, 0);
    for (frmImportantRWin* w : {windowOf(0), MessageWinRoutines::centeredWindow()}) {
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        const FadeEntry* fade = GlobalTransparency().entryFor(w);
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->Mode, 0);
        EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    }
    Settings::Global_UseTransparency = false;
    reminder(2);
    ShowMessageWindow(2);
    EXPECT_TRUE(windowOf(2)->isVisible());
    EXPECT_EQ(GlobalTransparency().entryFor(windowOf(2)), nullptr);
}

// "Options" opens the options menu at the button's lower left corner for the reminder found by
// its id pair; for a deleted reminder it says so and opens nothing.
TEST_F(MessageWindowsTest, OptionsButtonFindsTheReminderFirst)
{
    putToolbar(633, 0);
    reminder(3);
    ShowMessageWindow(3);
    frmImportantRWin* w = windowOf(3);
    struct Call
    {
        qint32 slot;
        frmImportantRWin* window;
        QPoint at;
    };
    std::vector<Call> calls;
    host.onWindowOptionsMenu = [&](qint32 slot, frmImportantRWin* window, QPoint at) {
        calls.push_back({slot, window, at});
    };

    // The reminder moved to slot 2.
    RemindersModule::ReminderTable[2] = RemindersModule::ReminderTable[3];
    RemindersModule::ReminderTable[3] = {};
    click(w->wbButton2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].slot, 2);
    EXPECT_EQ(calls[0].window, w);
    EXPECT_EQ(calls[0].at, w->wbButton2->mapToGlobal(QPoint(0, 17)));
    EXPECT_TRUE(ts.dialogs.calls().isEmpty());

    RemindersModule::ReminderTable[2] = {};
    click(w->wbButton2);
    EXPECT_EQ(calls.size(), 1u);
    ASSERT_EQ(ts.dialogs.calls().size(), 1);
    EXPECT_EQ(ts.dialogs.calls()[0].prompt, "The reminder shown in this window was deleted.");
    EXPECT_EQ(platform::msgBoxIcon(ts.dialogs.calls()[0].style), platform::vbExclamation);
    click(w->wbButton3);
    EXPECT_FALSE(w->isVisible()) << "X still closes the window";
}

} // namespace

namespace {

// The real options menu from a window: "Disable for today" changes the reminder and shows the
// next waiting one; a window closed while its menu is open is left alone.
TEST_F(MessageWindowsTest, OptionsMenuChoiceEndsTheWindowsReminder)
{
    putToolbar(1267, 0);
    for (int k = 0; k < 5; ++k) {
        reminder(k);
        ShowMessageWindow(k);
    }
    reminder(10);
    ShowMessageWindow(10);
    frmImportantRWin* w = windowOf(0);
    ASSERT_EQ(windowOf(10), w);

    ts.menus.chooser = [](const QList<platform::MenuItem>& items) {
        return testsupport::FakeMenus::idOf(items, "Disable for today");
    };
    click(w->wbButton2);
    ASSERT_EQ(ts.menus.shown.size(), 1);
    EXPECT_EQ(ts.menus.shown[0].at, w->wbButton2->mapToGlobal(QPoint(0, 17)));
    EXPECT_EQ(testsupport::FakeMenus::idOf(ts.menus.shown[0].items, "Ok, I got it"), -1);
    EXPECT_EQ(RemindersModule::ReminderTable[0].Reminder->rs_DisabledForToday,
              TimeRoutines::GetTodayDayNumber());
    EXPECT_EQ(w->r_ID, 110);
    EXPECT_EQ(closeCaption(w), " X");

    // The desktop closes the window while its menu is open.
    frmImportantRWin* w1 = windowOf(1);
    ts.menus.onShow = [w1] { w1->close(); };
    click(w1->wbButton2);
    EXPECT_EQ(RemindersModule::ReminderTable[1].Reminder->rs_DisabledForToday,
              TimeRoutines::GetTodayDayNumber());
    EXPECT_EQ(entryOf(1), nullptr);
    runDeferredDeletes();
}

} // namespace
