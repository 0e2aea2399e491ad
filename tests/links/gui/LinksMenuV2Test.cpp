/*
 * Runs real menu windows against a fake clock, pointer, shell and host, and checks what shows from
 * outside: visibility, position, pixels, the global registry and the links started. A cascade is
 * built by the fixture's opener, the pointer is moved by updating the double and sending the
 * matching event, and delays pass by advancing the fake timers. The registry is global, so the
 * fixture resets it before and after each test. Windows are hidden first and deleted later from
 * posted events, so pointers that outlive them are QPointers. A second fixture puts the menus on
 * platform timers, and its tests wait in real time.
 */
#include "links/gui/LinksMenuV2.h"

#include "../MenuTrees.h"
#include "FakeLinksHost.h"
#include "FakeMenuTimers.h"
#include "TestServices.h"
#include "links/Module1_LinksMenus.h"
#include "widgets/TransparencyClass.h"

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace menutrees;

// The real menu windows under the offscreen platform, on the fake clock's timers.
class LinksMenuWindow : public ::testing::Test
{
protected:
    LinksMenuWindow() { Module1::resetLinksMenus(); }
    ~LinksMenuWindow() override
    {
        // The posted deletes are run here, while ts, timers and host still exist; the windows were
        // built on that host and must not outlive it. The fade service is reset last, because a
        // window being destroyed still drops its own entry from it.
        Module1::resetLinksMenus();
        flushDeletes();
        resetGlobalTransparency();
    }

    // deleteLater() only posts an event. Sending those events at once destroys the windows now, so
    // a test can check that its QPointers went null.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The top window is registered before its data is loaded, which gives it slot 0 in the
    // registry, ahead of the windows of its categories. The transparency flag is copied from the
    // host here, so a test that wants fades must set it on the host before calling this.
    LinksMenuV2* open(const std::shared_ptr<LinksData>& root)
    {
        auto* window = new LinksMenuV2(host);
        LinksMenuProtocol& m = window->protocol();
        Module1::Main_LinksMenu = &m;
        Module1::Register_LinksMenu(&m);
        m.setLeft(100);
        m.UseTransparencyOnThisForm = host.useTransparency;
        m.LoadLinksData(root, false);
        m.IsMainForm = true;
        m.setTop(20);
        m.ShowForm();
        return window;
    }

    // Takes p in window coordinates. Both halves are needed: the event drives the highlight, while
    // the leave check reads the pointer double, so an event alone would leave that check looking
    // at an old position.
    void moveTo(LinksMenuV2* w, QPoint p)
    {
        ts.pointer.set(w->pos() + p);
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(w->pos() + p), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(w, &move);
    }

    // Goes from the row's child protocol back to the window that owns it. This works before the
    // category is opened, because its window already exists, hidden.
    static LinksMenuV2* childOf(LinksMenuV2* w, int row)
    {
        return LinksMenuV2::windowOf(w->protocol().RowInfo()[size_t(row)].ChildMenu.data());
    }

    // The order of these three matters: timers takes the address of ts.clock and host takes
    // timers, and members are constructed from top to bottom.
    testsupport::TestServices ts;
    testsupport::FakeMenuTimers timers{&ts.clock};
    testsupport::FakeLinksHost host{timers};
};

// Gives three windows: the top one, one for "Sub" and one for "Deeper". In both parent windows the
// category is row 1, after a link in row 0. The markup in the first link's caption and description
// is there for the tooltip test.
std::shared_ptr<LinksData> tree()
{
    return node({entry("<b>Home</b>", "https://example.com", "<i>not</i> & rich"),
                 cat("Sub", node({entry("inner"), cat("Deeper", node({entry("x")}))}))});
}

TEST_F(LinksMenuWindow, WindowsAreBorderlessOnTopUnfocusedAndMadeHidden)
{
    LinksMenuV2* top = open(tree());
    LinksMenuV2* sub = childOf(top, 1);
    ASSERT_TRUE(sub);
    LinksMenuV2* deeper = childOf(sub, 1);
    ASSERT_TRUE(deeper);
    for (LinksMenuV2* w : {top, sub, deeper}) {
        EXPECT_TRUE(w->isWindow());
        const Qt::WindowFlags f = w->windowFlags();
        EXPECT_TRUE(f.testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(f.testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(w->windowType(), Qt::Tool) << "no taskbar entry";
        EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    }
    EXPECT_TRUE(top->isVisible());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(deeper->isVisible());
    EXPECT_EQ(sub->parent(), top) << "owned with its parent window";
    // Three registered windows: the top one in slot 0, then "Deeper" in slot 1 and "Sub" in slot
    // 2, so a child's own children are registered before the child itself.
    ASSERT_EQ(Module1::LinksMenu_Count, 3);
    EXPECT_EQ(Module1::LinksMenu_List[1].data(), &deeper->protocol()) << "descendants first";
    EXPECT_EQ(Module1::LinksMenu_List[2].data(), &sub->protocol());
    EXPECT_EQ(top->size(), QSize(top->protocol().layout().width, 112));
    EXPECT_EQ(top->pos(), QPoint(100, 20));

    // Taken before the unload, since the raw pointers dangle once the posted deletes have run.
    const QPointer<LinksMenuV2> gone[] = {top, sub, deeper};
    Module1::Unload_All_LinksMenus();
    // Unloading hides the window at once but does not delete it yet, so top can still be read
    // here, before flushDeletes().
    EXPECT_FALSE(top->isVisible());
    flushDeletes();
    for (const QPointer<LinksMenuV2>& w : gone)
        EXPECT_TRUE(w.isNull());
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
    EXPECT_EQ(Module1::LinksMenu_List.size(), 31u);
}

// The top window holding the keyboard, its category's window open: the keyboard going to
// another program (no window of ours active) closes both; going to the category's window or to a
// box of ours keeps them open.
TEST_F(LinksMenuWindow, TheMenusCloseWhenAnotherProgramTakesTheKeyboard)
{
    QWidget box;
    box.resize(100, 50);
    const struct
    {
        // Each case names the widget that becomes active. A null one means that no window of this
        // program is active, which is how Qt reports that another program has the keyboard.
        const char* name;
        std::function<QWidget*(LinksMenuV2* sub)> takes;
        bool closes;
    } rows[] = {
        {"another program", [](LinksMenuV2*) { return nullptr; }, true},
        {"the category's window", [](LinksMenuV2* sub) { return sub; }, false},
        {"a box of ours",
         [&](LinksMenuV2*) {
             box.show();
             return &box;
         },
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LinksMenuV2* top = open(tree());
        moveTo(top, QPoint(40, 82)); // the "Sub" row
        // The category opens after a delay on the fake timers, and 500 ms is enough to pass it.
        timers.advance(500);
        LinksMenuV2* sub = childOf(top, 1);
        ASSERT_TRUE(sub && sub->isVisible());
        QApplication::setActiveWindow(top);
        ASSERT_TRUE(top->isActiveWindow());
        QApplication::setActiveWindow(row.takes(sub));
        EXPECT_EQ(top->isVisible(), !row.closes);
        EXPECT_EQ(sub->isVisible(), !row.closes);
        // Both windows must already be hidden before the clock moves; unloading them comes later,
        // within these 100 ms. For the cases that stay open, the same wait shows that no unload
        // was pending.
        timers.advance(100);
        EXPECT_EQ(Module1::LinksMenu_Count == 0, row.closes) << "unloaded";
        // Each case starts from an empty registry and with no active window; otherwise the next
        // cascade would be registered behind this one.
        Module1::resetLinksMenus();
        flushDeletes();
        QApplication::setActiveWindow(nullptr);
        box.hide();
    }
}

TEST_F(LinksMenuWindow, RegistryGrowsBy30AndKeepsItsSize)
{
    std::vector<QPointer<LinksMenuV2>> windows;
    for (int i = 0; i < 32; ++i) {
        windows.push_back(new LinksMenuV2(host));
        Module1::Register_LinksMenu(&windows.back()->protocol());
        // The list starts with 31 slots, so windows 1 to 31 fit. The 32nd, at i = 31, adds 30
        // slots and makes it 61. Unloading later brings the count to 0 but leaves the 61 slots.
        EXPECT_EQ(Module1::LinksMenu_List.size(), i < 31 ? 31u : 61u) << i + 1 << " registered";
    }
    windows.front()->show();
    Module1::Hide_All_LinksMenus();
    EXPECT_FALSE(windows.front()->isVisible());
    EXPECT_EQ(Module1::LinksMenu_Count, 32) << "hiding unloads nothing";
    Module1::Unload_All_LinksMenus();
    flushDeletes();
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
    EXPECT_EQ(Module1::LinksMenu_List.size(), 61u);
    for (const auto& w : windows)
        EXPECT_TRUE(w.isNull());
}

TEST_F(LinksMenuWindow, PointerMovesHighlightAndOpenTheCategory)
{
    LinksMenuV2* top = open(tree());
    moveTo(top, QPoint(40, 30));
    EXPECT_EQ(top->protocol().HighlightedRow, 0);
    EXPECT_TRUE(top->protocol().highlightVisible());
    moveTo(top, QPoint(40, 82)); // the "Sub" row under the header at 56
    EXPECT_EQ(top->protocol().HighlightedRow, 1);
    timers.advance(500);
    LinksMenuV2* sub = childOf(top, 1);
    EXPECT_TRUE(sub->isVisible());
    // The child opens flush with the right edge of its parent: x is the parent's left, 100, plus
    // its width. Its y is the parent's top, 20, plus 80 for the "Sub" row.
    EXPECT_EQ(sub->pos(), QPoint(100 + top->width(), 20 + 80));

    // The drawing: strip, highlight bar and the row caption's colour.
    const QImage image = top->grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 104), QColor(0xB8, 0xC7, 0xEC)) << "the strip";
    EXPECT_EQ(image.pixelColor(top->width() - 3, 90), QColor(0xFF, 0xC0, 0xFF)) << "the highlight bar";
}

TEST_F(LinksMenuWindow, TooltipsShowTheDescriptionAsPlainText)
{
    LinksMenuV2* top = open(tree());
    const QRect caption = top->captionRect(0);
    ASSERT_FALSE(caption.isEmpty());
    // Sending the help event directly skips the hover delay that Qt would otherwise wait for.
    QHelpEvent help(QEvent::ToolTip, caption.center(), top->mapToGlobal(caption.center()));
    QCoreApplication::sendEvent(top, &help);
    // QToolTip shows text that looks like HTML as rich text. The description must therefore arrive
    // escaped, or its markup would turn into italics instead of being shown as typed.
    EXPECT_EQ(QToolTip::text(), Qt::convertFromPlainText("<i>not</i> & rich", Qt::WhiteSpaceNormal));
    EXPECT_TRUE(QToolTip::text().contains("&lt;i&gt;"));
    QToolTip::hideText();
}

// A click runs the highlighted row from the event loop; the header captions take no clicks.
TEST_F(LinksMenuWindow, AClickRunsTheHighlightedRow)
{
    LinksMenuV2* top = open(tree());
    const QPointer<LinksMenuV2> window = top;
    moveTo(top, QPoint(40, 30));
    QTest::mouseClick(top, Qt::LeftButton, Qt::NoModifier, QPoint(20, 5)); // the "Links" caption
    // Events are processed before the check, so a run that the caption click had queued would show
    // up here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ts.shell.calls.isEmpty());
    // The click lands at y 100, far below row 0, which was highlighted at y 30. Row 0's link still
    // runs: the highlight decides, not the place of the click.
    QTest::mouseClick(top, Qt::LeftButton, Qt::NoModifier, QPoint(5, 100)); // the strip
    EXPECT_TRUE(ts.shell.calls.isEmpty()) << "not inside the click's own handler";
    QCoreApplication::processEvents();
    ASSERT_EQ(ts.shell.calls.size(), 1);
    EXPECT_EQ(ts.shell.calls[0].target, "https://example.com");
    // Running a link also unloads the whole cascade, so the window is gone after the flush.
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
    flushDeletes();
    EXPECT_TRUE(window.isNull());
}

// Fade road with the real fade service: the top window fades in; a window unloaded while it
// fades is dropped from the fade list; a fade-out that ends hides the window through HideForm.
TEST_F(LinksMenuWindow, FadesAndAWindowDestroyedMidFade)
{
    // Must be set before open(), which copies it to the window.
    host.useTransparency = true;
    TransparencyClass& fades = GlobalTransparency();
    LinksMenuV2* top = open(tree());
    ASSERT_NE(fades.entryFor(top), nullptr) << "fading in";
    EXPECT_TRUE(top->isVisible());
    EXPECT_LT(top->windowOpacity(), 0.1);
    // The fade service's timers are fired by hand, but it measures elapsed time on the fake clock.
    // Going 601 ms forward passes the 600 ms limit by one, so the next pass ends the fade whatever
    // step it had reached.
    fades.transHandlerTimer().fire();
    ts.clock.advanceMs(601);
    fades.passTimer().fire();
    EXPECT_EQ(fades.entryFor(top), nullptr) << "ended by the 600 ms limit";
    EXPECT_DOUBLE_EQ(top->windowOpacity(), 1.0);

    // The pointer leaves: the leave check fades the window out; its end hides it.
    moveTo(top, QPoint(40, 30));
    // Only the double moves, to a point outside the window, and no event is sent. The leave check
    // on the fake timers has to find this by itself.
    ts.pointer.set(1000, 700);
    timers.advance(10);
    ASSERT_NE(fades.entryFor(top), nullptr);
    // Mode 1 is the fade-out, whose last pass hides the window.
    EXPECT_EQ(fades.entryFor(top)->Mode, 1);
    fades.transHandlerTimer().fire();
    ts.clock.advanceMs(601);
    fades.passTimer().fire();
    EXPECT_FALSE(top->isVisible());
    EXPECT_TRUE(host.unloadFormsTimer->isEnabled()) << "the top window's HideForm";

    // A new cascade, unloaded in the middle of a fade.
    Module1::Unload_All_LinksMenus();
    flushDeletes();
    LinksMenuV2* again = open(tree());
    const QPointer<LinksMenuV2> watch = again;
    fades.transHandlerTimer().fire();
    ASSERT_NE(fades.entryFor(again), nullptr);
    Module1::Unload_All_LinksMenus();
    flushDeletes();
    ASSERT_TRUE(watch.isNull());
    EXPECT_EQ(fades.FadeLastIndex(), -1) << "dropped when destroyed";
    // One more pass after the window is gone: with its entry dropped, the service must stop
    // without touching the deleted window.
    ts.clock.advanceMs(601);
    fades.passTimer().fire();
    EXPECT_FALSE(fades.IsRunning());
}

// A highlight move repaints only where the bar was and where it is; the screen then holds what
// a whole new picture of the window shows.
TEST_F(LinksMenuWindow, HighlightMovesRepaintOnlyTheBarsPlaces)
{
    LinksMenuV2* top = open(fortyRows());
    // Lets the first full paint happen before the filter is installed, so the log holds only what
    // the highlight moves cause.
    QCoreApplication::processEvents();
    QRegion painted;
    // Adds up the regions of the paint events. It returns false so that the window still handles
    // each event and really paints.
    struct PaintLog : QObject
    {
        QRegion* log;
        explicit PaintLog(QRegion* r) : log(r) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                *log += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } paintLog(&painted);
    top->installEventFilter(&paintLog);
    const MenuLayout& l = top->protocol().layout();
    const auto bar = [&](int row) {
        return QRect(MenuLayout::HighlightLeft, l.highlightTopFor(row), l.highlightWidth(),
                     MenuLayout::HighlightHeight);
    };
    const auto over = [&](int row) { return QPoint(40, l.rows[size_t(row)].captionTop + 4); };
    // Compares the pixels now on the screen, built up from partial repaints, with a fresh full
    // rendering. A place that should have been repainted but was not shows up as a difference.
    // Both are brought to one format, since QImage compares formats too.
    const auto matchesWhole = [&] {
        const QImage onScreen = top->screen()
                                    ->grabWindow(top->winId(), 0, 0, top->width(), top->height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        return onScreen == top->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };

    moveTo(top, over(3));
    QCoreApplication::processEvents();
    EXPECT_EQ(painted.boundingRect(), bar(3));
    EXPECT_TRUE(matchesWhole());
    // grab() in the comparison sends a paint event for the whole window through the same filter,
    // so the log must be emptied before the next move. For the same reason the logged region is
    // checked before the pictures are compared.
    painted = QRegion();
    moveTo(top, over(4));
    QCoreApplication::processEvents();
    // Compared as a region, not by its bounding rectangle, so repainting anything outside the two
    // bars would fail.
    EXPECT_EQ(painted, QRegion(bar(3)) + bar(4));
    EXPECT_TRUE(matchesWhole());
    painted = QRegion();
    moveTo(top, over(4) + QPoint(20, 2)); // the same row: nothing to repaint
    QCoreApplication::processEvents();
    EXPECT_TRUE(painted.isEmpty());
    moveTo(top, over(30));
    QCoreApplication::processEvents();
    EXPECT_TRUE(matchesWhole());
    top->removeEventFilter(&paintLog);
}

// The menus on the program's own timers: while the pointer is followed from our windows'
// events, an open menu's leave check waits for those events instead of polling.
class LinksMenuOnRealTimers : public LinksMenuWindow
{
protected:
    class Host : public testsupport::FakeLinksHost
    {
    public:
        using FakeLinksHost::FakeLinksHost;
        // Only the menus' own timers become real.
        MenuTimerSource& menuTimers() override { return real; }
        PlatformMenuTimerSource real;
    };
    Host realHost{timers};

    // Follows the same order as open(), but with realHost and without setting the transparency
    // flag.
    LinksMenuV2* openReal()
    {
        auto* window = new LinksMenuV2(realHost);
        LinksMenuProtocol& m = window->protocol();
        Module1::Main_LinksMenu = &m;
        Module1::Register_LinksMenu(&m);
        m.setLeft(100);
        m.LoadLinksData(tree(), false);
        m.IsMainForm = true;
        m.setTop(20);
        m.ShowForm();
        return window;
    }
};

TEST_F(LinksMenuOnRealTimers, ARestingPointerWakesNothingAndLeavingClosesTheMenu)
{
    LinksMenuV2* top = openReal();
    ts.pointer.follow();
    moveTo(top, QPoint(40, 30));
    ASSERT_TRUE(top->protocol().mouseInsideTimerRunning());
    // The double counts how often the pointer is read, and each run of the leave check reads it.
    // An unchanged count after 60 ms of real time therefore means that nothing polled.
    const int reads = ts.pointer.reads;
    QTest::qWait(60);
    EXPECT_EQ(ts.pointer.reads, reads) << "no check ran while the pointer rested";
    EXPECT_FALSE(realHost.win98HideForms->isEnabled());

    // A move inside: the check runs once and waits again.
    ts.pointer.move(top->pos() + QPoint(50, 30));
    QCoreApplication::processEvents();
    EXPECT_EQ(ts.pointer.reads, reads + 1);
    EXPECT_TRUE(top->protocol().mouseInsideTimerRunning());

    // Leaving our windows: the check finds the pointer outside and the toolbar's hide timer starts.
    ts.pointer.set(top->pos() + QPoint(-20, 30));
    // The new position is set before the leave is reported, because the check that the leave
    // triggers reads it.
    ts.pointer.leave();
    QCoreApplication::processEvents();
    EXPECT_FALSE(top->protocol().mouseInsideTimerRunning());
    EXPECT_TRUE(realHost.win98HideForms->isEnabled());
}

TEST_F(LinksMenuOnRealTimers, LeavingOnTheFarEdgeGoesBackToPolling)
{
    LinksMenuV2* top = openReal();
    ts.pointer.follow();
    moveTo(top, QPoint(40, 30));
    // The edge right of the window counts as inside, but no event of ours follows it there.
    ts.pointer.set(top->pos() + QPoint(top->width(), 30));
    ts.pointer.leave();
    QCoreApplication::processEvents();
    EXPECT_TRUE(top->protocol().mouseInsideTimerRunning());
    // No event reports this move, so only a polling check can notice that the pointer is now
    // outside.
    ts.pointer.set(top->pos() + QPoint(top->width() + 30, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !top->protocol().mouseInsideTimerRunning(); }, 2000));
    EXPECT_TRUE(realHost.win98HideForms->isEnabled());
}

TEST_F(LinksMenuOnRealTimers, APointerNoEventFollowsIsPolled)
{
    // Without follow() no events track the pointer, so the check must keep running on its timer.
    // The read count rising with no event sent proves it.
    LinksMenuV2* top = openReal();
    moveTo(top, QPoint(40, 30));
    ASSERT_TRUE(top->protocol().mouseInsideTimerRunning());
    const int reads = ts.pointer.reads;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ts.pointer.reads > reads; }, 2000));
    // The menu's far edges count as inside: still open there.
    ts.pointer.set(top->pos() + QPoint(top->width(), top->height()));
    // Waiting for another read makes sure that the check has seen the edge position before the
    // menu is expected to be still open.
    const int edge = ts.pointer.reads;
    EXPECT_TRUE(QTest::qWaitFor([&] { return ts.pointer.reads > edge; }, 2000));
    EXPECT_TRUE(top->protocol().mouseInsideTimerRunning());
    // The bound is inclusive: x equal to the width still counts as inside, and one pixel more is
    // outside.
    ts.pointer.set(top->pos() + QPoint(top->width() + 1, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !top->protocol().mouseInsideTimerRunning(); }, 2000));
    EXPECT_TRUE(realHost.win98HideForms->isEnabled());
}

} // namespace
