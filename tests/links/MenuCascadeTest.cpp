#include "CascadeFixture.h"

#include "QtPrinters.h"

#include <string>
#include <string_view>

namespace {

using namespace menutrees;
using cascadetest::CascadeFixture;
using testsupport::FakeMenuView;

// Rows of the root: 0 "Home", 1 "Mail", 2 "A" (with "A2" inside), 3 "B", 4 "Empty". The root
// window is 94 wide; its category captions are at 104, 128 and 152.
std::shared_ptr<LinksData> tree()
{
    return node({entry("Home", "https://example.com"), entry("Mail", "mailto:someone@example.com"),
                 cat("A", node({entry("a1"), cat("A2", node({entry("deep")}))})),
                 cat("B", node({entry("b1"), entry("b2")})), cat("Empty")});
}

constexpr int RowHome = 0;
constexpr int RowMail = 1;
constexpr int RowA = 2;
constexpr int RowB = 3;

class Cascade : public CascadeFixture
{
protected:
    void SetUp() override { ts.screens.geometry = QRect(0, 0, 1600, 900); }

    // Opens the root and rests on category A until its window is open.
    void openA()
    {
        top = open(tree());
        moveOverRow(top, RowA);
        timers.advance(500);
        a = child(top, RowA);
        ASSERT_TRUE(a && a->visible);
    }

    // openA, then rests on category A2 in A until its window is open (still fading in on the
    // fade road); nullptr when it did not open.
    FakeMenuView* openA2()
    {
        openA();
        if (!a)
            return nullptr;
        moveOverRow(a, 1); // "A2"
        timers.advance(500);
        FakeMenuView* a2 = child(a, 1);
        return a2 && a2->visible ? a2 : nullptr;
    }

    FakeMenuView* top = nullptr;
    FakeMenuView* a = nullptr;
};

TEST_F(Cascade, TheWholeCascadeIsMadeHiddenAndRegisteredDescendantsFirst)
{
    host.useTransparency = true;
    top = open(tree());
    FakeMenuView* viewA = child(top, RowA);
    FakeMenuView* viewB = child(top, RowB);
    ASSERT_TRUE(viewA && viewB);
    FakeMenuView* viewA2 = child(viewA, 1);
    ASSERT_TRUE(viewA2);
    EXPECT_EQ(child(top, 4), nullptr) << "an empty category gets no window";
    EXPECT_FALSE(top->protocol().RowInfo()[4].IsCategory);

    ASSERT_EQ(Module1::LinksMenu_Count, 4);
    const LinksMenuProtocol* order[] = {&top->protocol(), &viewA2->protocol(), &viewA->protocol(),
                                        &viewB->protocol()};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Module1::LinksMenu_List[size_t(i)].data(), order[i]) << i;
    EXPECT_EQ(viewA->protocol().Caption, "A");
    EXPECT_EQ(viewA2->protocol().Caption, "A2");
    for (FakeMenuView* v : {viewA, viewA2, viewB}) {
        EXPECT_FALSE(v->visible) << v->name().toStdString();
        EXPECT_TRUE(v->protocol().UseTransparencyOnThisForm);
        EXPECT_EQ(v->protocol().HighlightedRow, LinksMenuProtocol::NoRow);
    }
    EXPECT_TRUE(top->visible);
    EXPECT_EQ(top->geometry, QRect(100, 20, 94, 184));
    EXPECT_EQ(top->protocol().MenuRect.Right, 194);
    EXPECT_EQ(top->protocol().MenuRect.Bottom, 204);
}

TEST_F(Cascade, ACategoryOpensAfterResting500ms)
{
    top = open(tree());
    moveOverRow(top, RowA);
    timers.advance(499);
    FakeMenuView* viewA = child(top, RowA);
    EXPECT_FALSE(viewA->visible) << "at 499 ms";
    timers.advance(1);
    EXPECT_TRUE(viewA->visible) << "at 500 ms";
    EXPECT_EQ(viewA->geometry.topLeft(), QPoint(194, 20 + 104)) << "beside the row, at its caption's top";
    EXPECT_EQ(top->protocol().OpenChildRow, RowA);
    EXPECT_EQ(viewA->protocol().ParentForm.data(), &top->protocol());
    EXPECT_FALSE(viewA->protocol().highlightVisible());
}

TEST_F(Cascade, TwoCategoriesWithinTheDelayOpenOnlyTheLastAtTheFirstOnesTime)
{
    top = open(tree());
    moveOverRow(top, RowA);
    timers.advance(200);
    moveOverRow(top, RowB);
    timers.advance(299);
    EXPECT_FALSE(child(top, RowB)->visible) << "499 ms after A";
    timers.advance(1);
    EXPECT_TRUE(child(top, RowB)->visible) << "500 ms after A, 300 after B";
    EXPECT_FALSE(log.contains("show A")) << log.join(", ").toStdString();
}

TEST_F(Cascade, ALinkRowInBetweenStartsTheDelayAgain)
{
    top = open(tree());
    moveOverRow(top, RowA);
    timers.advance(100);
    moveOverRow(top, RowMail);
    timers.advance(100);
    moveOverRow(top, RowB);
    timers.advance(300);
    EXPECT_FALSE(child(top, RowB)->visible) << "500 ms after A";
    timers.advance(199);
    EXPECT_FALSE(child(top, RowB)->visible);
    timers.advance(1);
    EXPECT_TRUE(child(top, RowB)->visible) << "500 ms after B";
    EXPECT_FALSE(child(top, RowA)->visible);
}

// The strip, the gaps between bands and the separators leave the highlight where it is.
TEST_F(Cascade, TheStripAndTheGapsDoNotMoveTheHighlight)
{
    top = open(tree());
    moveOverRow(top, RowHome);
    LinksMenuProtocol& m = top->protocol();
    ASSERT_EQ(m.HighlightedRow, RowHome);
    EXPECT_EQ(m.highlightTop(), 20);
    moveOver(top, 29, 50); // on the strip, over "Mail"
    EXPECT_EQ(m.HighlightedRow, RowHome);
    moveOver(top, 40, 46); // the gap under "Home"
    EXPECT_EQ(m.HighlightedRow, RowHome);
    moveOver(top, 30, 50);
    EXPECT_EQ(m.HighlightedRow, RowMail);
    EXPECT_EQ(m.highlightTop(), 44);
}

TEST_F(Cascade, ALinkRowClosesTheOpenChain)
{
    openA();
    moveOverRow(a, 1); // "A2"
    timers.advance(500);
    FakeMenuView* a2 = child(a, 1);
    ASSERT_TRUE(a2->visible);
    EXPECT_EQ(a2->geometry.topLeft(), QPoint(194 + a->geometry.width(), 124 + 80));

    moveOverRow(top, RowHome);
    EXPECT_FALSE(a->visible);
    EXPECT_FALSE(a2->visible);
    EXPECT_TRUE(top->visible);
    EXPECT_EQ(host.mouseOvers, 0) << "only the top window's hide counts as activity";
    EXPECT_FALSE(host.unloadFormsTimer->isEnabled());
}

// Plain road: leaving every menu starts the toolbar's 600 ms timer; a move over any menu
// window within it keeps everything; otherwise the cascade is hidden, and unloaded 100 ms later.
TEST_F(Cascade, LeavingToTheDesktopHidesAfter600msAndUnloadsAfter100More)
{
    for (const bool comeBack : {true, false}) {
        SCOPED_TRACE(comeBack ? "back within 600 ms" : "not back");
        openA();
        moveOverRow(a, 0);
        leaveTo(QPoint(1000, 800));
        timers.advance(10);
        ASSERT_TRUE(host.win98HideForms->isEnabled()) << "the leave check of A";
        timers.advance(599);
        EXPECT_TRUE(top->visible && a->visible);
        if (comeBack) {
            moveOver(top, 10, 110); // the strip
            timers.advance(2000);
            EXPECT_TRUE(top->visible && a->visible);
            EXPECT_EQ(Module1::LinksMenu_Count, 4);
        } else {
            timers.advance(1);
            EXPECT_FALSE(top->visible || a->visible) << "600 ms after the leave check";
            EXPECT_EQ(host.mouseOvers, 1);
            timers.advance(99);
            EXPECT_EQ(Module1::LinksMenu_Count, 4);
            const QPointer<LinksMenuProtocol> gone = &top->protocol();
            timers.advance(1);
            EXPECT_EQ(Module1::LinksMenu_Count, 0);
            EXPECT_TRUE(top->unloaded && a->unloaded);
            flushDeletes();
            EXPECT_TRUE(gone.isNull());
            EXPECT_TRUE(Module1::Main_LinksMenu.isNull());
        }
        Module1::resetLinksMenus();
        flushDeletes();
    }
}

// The far edges of a window count as inside; one more pixel is outside.
TEST_F(Cascade, TheLeaveCheckCountsTheFarEdgesAsInside)
{
    top = open(tree());
    moveOverRow(top, RowHome);
    const QRect g = top->geometry;
    for (const QPoint& p : {QPoint(g.x() + g.width(), g.y() + g.height()), g.topLeft()}) {
        leaveTo(p);
        timers.advance(50);
        EXPECT_FALSE(host.win98HideForms->isEnabled()) << p.x() << "," << p.y();
    }
    leaveTo(QPoint(g.x() + g.width() + 1, g.y() + 5));
    timers.advance(10);
    EXPECT_TRUE(host.win98HideForms->isEnabled());
}

// Leaving for the toolbar is leaving; the press on the toolbar's surface unloads at once, and
// the pending hide then finds no menu.
TEST_F(Cascade, LeavingToTheToolbarAndPressingOnIt)
{
    openA();
    moveOverRow(top, RowA);
    leaveTo(QPoint(120, 19)); // the toolbar, just above the top window
    timers.advance(10);
    ASSERT_TRUE(host.win98HideForms->isEnabled());
    Module1::Unload_All_LinksMenus(); // the toolbar's left press
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
    EXPECT_TRUE(Module1::Main_LinksMenu.isNull());
    flushDeletes();
    timers.advance(1000);
    EXPECT_EQ(host.mouseOvers, 0);
    EXPECT_FALSE(host.unloadFormsTimer->isEnabled());
}

// Fade road: the window left, the ancestors that do not hold the pointer and the chain below
// fade out together; each fade ends at the latest 601 ms after its request, the top window's
// end starts the unload.
TEST_F(Cascade, FadeRoadLeavingToTheDesktop)
{
    host.useTransparency = true;
    openA();
    EXPECT_TRUE(log.contains("fade-in top"));
    EXPECT_TRUE(log.contains("fade-in A"));
    moveOverRow(a, 0);
    EXPECT_EQ(a->fade, FakeMenuView::Fade::None) << "a move over a window fading in makes it opaque";
    log.clear();
    leaveTo(QPoint(1000, 800));
    timers.advance(10);
    EXPECT_EQ(log, QStringList({"fade-out A", "fade-out top"}));
    EXPECT_FALSE(host.win98HideForms->isEnabled()) << "the plain road's timer stays off";
    timers.advance(600);
    EXPECT_TRUE(top->visible && a->visible) << "600 ms into the fades";
    timers.advance(1);
    EXPECT_FALSE(top->visible || a->visible);
    EXPECT_TRUE(host.unloadFormsTimer->isEnabled());
    timers.advance(99);
    EXPECT_EQ(Module1::LinksMenu_Count, 4);
    timers.advance(1);
    EXPECT_EQ(Module1::LinksMenu_Count, 0);
}

// Fade road: back on a window that is fading out, it turns opaque again and stays; the top
// window keeps the pointer, so only the child goes.
TEST_F(Cascade, FadeRoadComingBackToTheParent)
{
    host.useTransparency = true;
    openA();
    moveOverRow(a, 0);
    log.clear();
    // Back onto the top window's row of A: its bar is already there, so nothing else happens.
    moveOverRow(top, RowA);
    timers.advance(10);
    EXPECT_EQ(log, QStringList({"fade-out A"})) << "the top window holds the pointer";
    timers.advance(1000);
    EXPECT_FALSE(a->visible);
    EXPECT_TRUE(top->visible);
    // Resting on that row does not open A again ...
    moveOverRow(top, RowA);
    timers.advance(1000);
    EXPECT_FALSE(a->visible);
    // ... moving to another row and back does.
    moveOverRow(top, RowB);
    moveOverRow(top, RowA);
    timers.advance(500);
    EXPECT_TRUE(a->visible);
    EXPECT_FALSE(child(top, RowB)->visible);
}

TEST_F(Cascade, FadeRoadAMoveOverAFadingWindowKeepsIt)
{
    host.useTransparency = true;
    openA();
    moveOverRow(a, 0);
    leaveTo(QPoint(1000, 800));
    timers.advance(300);
    ASSERT_EQ(top->fade, FakeMenuView::Fade::Out);
    moveOver(top, 10, 60);
    EXPECT_EQ(top->fade, FakeMenuView::Fade::None);
    timers.advance(2000);
    EXPECT_TRUE(top->visible);
    EXPECT_FALSE(a->visible) << "the child went on fading";
    EXPECT_EQ(Module1::LinksMenu_Count, 4);
}

// Escape closes the deepest open window at once, fading in or not, with its timers; the windows
// above it stay open, with nothing left running that would close them, until the next Escape;
// the top window's close ends the cascade as its other closes do: hidden now, unloaded 100 ms
// later. A2, the third window, is open with the pointer in it (plain road) or still fading in
// with the pointer on its row in A (fade road).
TEST_F(Cascade, EscapeClosesTheDeepestOpenWindowFirst)
{
    for (const bool fades : {false, true}) {
        SCOPED_TRACE(fades ? "fade road" : "plain road");
        host.useTransparency = fades;
        host.mouseOvers = 0;
        FakeMenuView* a2 = openA2();
        ASSERT_TRUE(a2);
        if (fades)
            ASSERT_EQ(a2->fade, FakeMenuView::Fade::In);
        else
            moveOverRow(a2, 0);
        log.clear();

        FakeMenuView* const deepestFirst[] = {a2, a, top};
        for (size_t closed = 0; closed < 3; ++closed) {
            FakeMenuView* w = deepestFirst[closed];
            SCOPED_TRACE(w->name().toStdString());
            top->protocol().closeDeepestMenu();
            EXPECT_FALSE(w->visible);
            EXPECT_EQ(w->fade, FakeMenuView::Fade::None);
            EXPECT_TRUE(log.contains("hide " + w->name())) << log.join(", ").toStdString();
            EXPECT_FALSE(log.contains("fade-out " + w->name())) << "closed at once";
            EXPECT_FALSE(w->protocol().mouseInsideTimerRunning() || w->protocol().showMenuTimerRunning());
            if (w == top)
                break;
            EXPECT_FALSE(host.unloadFormsTimer->isEnabled());
            timers.advance(2000);
            for (size_t open = closed + 1; open < 3; ++open)
                EXPECT_TRUE(deepestFirst[open]->visible) << deepestFirst[open]->name().toStdString();
            EXPECT_EQ(host.mouseOvers, 0);
        }
        EXPECT_TRUE(host.unloadFormsTimer->isEnabled());
        EXPECT_EQ(host.mouseOvers, 1);
        timers.advance(100);
        EXPECT_EQ(Module1::LinksMenu_Count, 0);
        Module1::resetLinksMenus();
        flushDeletes();
    }
}

// The keyboard going to another program while three windows are open closes them all at once,
// whichever window of the cascade hears of it (the top one holds the keyboard), and ends the
// cascade as the top window's other closes do: unloaded 100 ms later. Heard again, it does
// nothing.
TEST_F(Cascade, AnotherProgramTakingTheKeyboardClosesTheWholeCascade)
{
    for (const bool fades : {false, true}) {
        for (const char* hears : {"top", "A2"}) {
            SCOPED_TRACE(std::string(fades ? "fade road, " : "plain road, ") + hears);
            host.useTransparency = fades;
            host.mouseOvers = 0;
            FakeMenuView* a2 = openA2();
            ASSERT_TRUE(a2);
            log.clear();

            (std::string_view(hears) == "top" ? top : a2)->protocol().keyboardTakenElsewhere();
            for (FakeMenuView* w : {a2, a, top}) {
                SCOPED_TRACE(w->name().toStdString());
                EXPECT_FALSE(w->visible);
                EXPECT_EQ(w->fade, FakeMenuView::Fade::None);
                EXPECT_FALSE(log.contains("fade-out " + w->name())) << "closed at once";
                EXPECT_FALSE(w->protocol().mouseInsideTimerRunning() || w->protocol().showMenuTimerRunning());
            }
            EXPECT_TRUE(host.unloadFormsTimer->isEnabled());
            EXPECT_EQ(host.mouseOvers, 1);
            top->protocol().keyboardTakenElsewhere();
            EXPECT_EQ(host.mouseOvers, 1) << "a closed cascade closed again";
            timers.advance(100);
            EXPECT_EQ(Module1::LinksMenu_Count, 0);
            Module1::resetLinksMenus();
            flushDeletes();
        }
    }
}

struct FlipCase
{
    const char* name;
    QSize screen;
    QPoint topWindow;
    int row; // 0 "Wide" (184 x 272), 1 "Tall" (544 x 1024)
    QPoint child;
};

// Children open right of their parent at the row's caption, to the left when they would pass
// the screen's right edge, upwards (bottom 24 pixels below the caption's top) when they would
// pass its bottom; neither flip looks at the other edge. The root window is 88 x 80 with its
// rows at 24 and 48.
TEST_F(CascadeFixture, ChildWindowsFlipAtTheScreensRightAndBottomEdges)
{
    auto wide = std::make_shared<LinksData>();
    for (int i = 0; i < 10; ++i)
        wide->Add_Link(QStringLiteral("https://example.com/%1").arg(i), QString(20, QLatin1Char('x')), {}, 0,
                       0);
    const auto root = node({cat("Wide", wide), cat("Tall", fortyRows())});
    const FlipCase cases[] = {
        {"1600x900, room on both sides", {1600, 900}, {100, 20}, 0, {188, 44}},
        {"1600x900, right edge", {1600, 900}, {1400, 20}, 0, {1216, 44}},
        {"1600x900, exactly to the right edge", {1600, 900}, {1328, 20}, 0, {1416, 44}},
        {"1600x900, bottom edge", {1600, 900}, {100, 700}, 0, {188, 476}},
        {"1600x900, exactly to the bottom edge", {1600, 900}, {100, 604}, 0, {188, 628}},
        {"1600x900, both edges", {1600, 900}, {1450, 800}, 0, {1266, 576}},
        {"1600x900, a tall child flips beyond the top", {1600, 900}, {100, 20}, 1, {188, -932}},
        {"800x600, right edge", {800, 600}, {600, 20}, 0, {416, 44}},
        {"800x600, both edges", {800, 600}, {600, 400}, 0, {416, 176}},
        {"800x600, bottom edge", {800, 600}, {50, 500}, 0, {138, 276}},
        {"800x600, a wide child flips beyond the left", {800, 600}, {200, 20}, 1, {-344, -932}},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        ts.screens.geometry = QRect(QPoint(0, 0), c.screen);
        FakeMenuView* top = open(root, c.topWindow);
        ASSERT_EQ(top->geometry.size(), QSize(88, 80));
        moveOverRow(top, c.row);
        timers.advance(500);
        FakeMenuView* opened = child(top, c.row);
        ASSERT_TRUE(opened->visible);
        EXPECT_EQ(opened->geometry.topLeft(), c.child);
        Module1::resetLinksMenus();
        flushDeletes();
    }
}

} // namespace
