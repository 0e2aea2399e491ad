#include "widgets/TransparencyClass.h"
#include "TestServices.h"

#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A top-level window that records what the fade engine does to it. Showing it can take a
// while on the fake clock, which the engine measures.
class Window : public QWidget
{
public:
    explicit Window(testsupport::FakeClock& clock, std::vector<std::string>* log = nullptr)
        : m_clock(clock), m_log(log)
    {
        resize(100, 50);
    }

    int showMs = 0;

protected:
    void showEvent(QShowEvent* e) override
    {
        m_clock.advanceMs(showMs);
        record("shown");
        QWidget::showEvent(e);
    }
    void hideEvent(QHideEvent* e) override
    {
        record("hidden at " + std::to_string(alpha()));
        QWidget::hideEvent(e);
    }
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::EnabledChange)
            record(isEnabled() ? "enabled" : "disabled");
        QWidget::changeEvent(e);
    }

private:
    int alpha() const { return qRound(windowOpacity() * 255); }
    void record(const std::string& what)
    {
        if (m_log)
            m_log->push_back(what);
    }

    testsupport::FakeClock& m_clock;
    std::vector<std::string>* m_log;
};

// A link menu window: its HideForm may do more than hide, here even destroy the window.
class Menu : public QWidget, public FadeWorkForm
{
public:
    bool destroyOnHide = false;
    int hideForms = 0;
    void HideForm() override
    {
        ++hideForms;
        hide();
        if (destroyOnHide)
            delete this;
    }
};

class TransparencyTest : public ::testing::Test
{
protected:
    static int alpha(const QWidget& w) { return qRound(w.windowOpacity() * 255); }

    // The toolbar's timer event: the loop starts and runs its first pass at once.
    void startLoop()
    {
        ASSERT_TRUE(fade.transHandlerTimer().isEnabled());
        fade.transHandlerTimer().fire();
        EXPECT_FALSE(fade.transHandlerTimer().isEnabled()) << "the start timer fires once";
    }

    // One later pass, `ms` after the previous one.
    void pass(int ms)
    {
        ts.clock.advanceMs(ms);
        fade.passTimer().fire();
    }

    // Runs passes `ms` apart until the loop ends; returns how many passes ran in all
    // (the first one included) and the alpha of `w` before the last pass.
    int runToEnd(int ms, const QWidget& w, int* lastApplied = nullptr)
    {
        int passes = 1;
        int last = alpha(w);
        while (fade.IsRunning() && passes < 1000) {
            last = alpha(w);
            pass(ms);
            ++passes;
        }
        if (lastApplied)
            *lastApplied = last;
        return passes;
    }

    testsupport::TestServices ts;
    TransparencyClass fade;
    std::vector<std::string> log;
};

TEST_F(TransparencyTest, FadeInShowsTheWindowAndEndsFullyOpaqueAfter254Passes)
{
    Window w(ts.clock, &log);
    fade.DoFadeIn(&w, nullptr, true, &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(alpha(w), 1);
    EXPECT_EQ(fade.FadeLastIndex(), 0);
    EXPECT_FALSE(fade.IsRunning());

    fade.Enable_TC_Timer();
    startLoop();
    EXPECT_TRUE(fade.IsRunning());
    EXPECT_EQ(alpha(w), 2) << "the first pass applies 1 + step";

    int last = 0;
    // 2 ms a pass stays below the 600 ms limit: the alpha runs up to 254, the next step ends it.
    EXPECT_EQ(runToEnd(2, w, &last), 254);
    EXPECT_EQ(last, 254);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(fade.FadeLastIndex(), -1);
    EXPECT_FALSE(fade.passTimer().isEnabled());
    EXPECT_EQ(log, std::vector<std::string>{"shown"});
}

TEST_F(TransparencyTest, FadeOutEndsEnabledThenHiddenThenOpaque)
{
    Window w(ts.clock, &log);
    w.show();
    fade.DoFadeOut(&w, nullptr, true, &w);
    w.setEnabled(false); // as the toolbar does while it fades into the notification area
    log.clear();
    EXPECT_EQ(alpha(w), 254);

    fade.Enable_TC_Timer();
    startLoop();
    EXPECT_EQ(alpha(w), 253);
    int last = 0;
    EXPECT_EQ(runToEnd(2, w, &last), 254);
    EXPECT_EQ(last, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    // Hidden while still at its last alpha; the opacity comes back only after that.
    EXPECT_EQ(log, (std::vector<std::string>{"enabled", "hidden at 1"}));
    EXPECT_FALSE(fade.IsRunning());
}

TEST_F(TransparencyTest, FadeThatReachesTheTimeLimitEndsAtOnce)
{
    Window w(ts.clock);
    fade.DoFadeIn(&w, nullptr, true, &w);
    fade.Enable_TC_Timer();
    startLoop();
    // Passes 3 ms apart from the request: the pass at 600 ms still steps (alpha 202), the one
    // at 603 ms ends the fade.
    int last = 0;
    EXPECT_EQ(runToEnd(3, w, &last), 202);
    EXPECT_EQ(last, 202);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    EXPECT_EQ(ts.clock.tickMs(), 603u);
}

struct StepRow
{
    const char* name;
    int showMs; // time the show of a fade-in takes
    int step;
};

class TransparencySteps : public TransparencyTest, public ::testing::WithParamInterface<StepRow>
{};

TEST_P(TransparencySteps, SlowFirstCallsMakeBiggerSteps)
{
    Window w(ts.clock);
    w.showMs = GetParam().showMs;
    fade.DoFadeIn(&w, nullptr, true, &w);
    ASSERT_EQ(fade.entryFor(&w)->CallMs, GetParam().showMs);
    fade.Enable_TC_Timer();
    startLoop();
    EXPECT_EQ(alpha(w), 1 + GetParam().step);
    if (GetParam().step < 254) {
        pass(3);
        EXPECT_EQ(alpha(w), 1 + 2 * GetParam().step);
    } else {
        EXPECT_FALSE(fade.IsRunning()) << "one step past the target ends the fade";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, TransparencySteps,
                         ::testing::Values(StepRow{"Fast", 0, 1}, StepRow{"Sum3", 3, 1},
                                           StepRow{"Sum4", 4, 1}, StepRow{"Sum5", 5, 2},
                                           StepRow{"Sum8", 8, 3}, StepRow{"Sum9", 9, 3},
                                           StepRow{"Sum1000", 1000, 254}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(TransparencyTest, SecondFadeJoinsTheRunningLoop)
{
    Window a(ts.clock), b(ts.clock);
    fade.DoFadeIn(&a, nullptr, true, &a);
    fade.Enable_TC_Timer();
    startLoop();
    for (int i = 0; i < 9; ++i)
        pass(3);
    EXPECT_EQ(alpha(a), 11);

    // A timer running between passes asks for another fade.
    fade.DoFadeIn(&b, nullptr, true, &b);
    fade.Enable_TC_Timer();
    EXPECT_FALSE(fade.transHandlerTimer().isEnabled()) << "no second loop";
    EXPECT_EQ(fade.FadeLastIndex(), 1);
    pass(3);
    EXPECT_EQ(alpha(a), 12);
    EXPECT_EQ(alpha(b), 2);

    // a ends by its time limit first; b goes on in the same loop.
    while (fade.entryFor(&a))
        pass(3);
    EXPECT_DOUBLE_EQ(a.windowOpacity(), 1.0);
    EXPECT_TRUE(fade.IsRunning());
    EXPECT_LT(alpha(b), 255);
    runToEnd(3, b);
    EXPECT_DOUBLE_EQ(b.windowOpacity(), 1.0);
    EXPECT_FALSE(fade.IsRunning());
}

TEST_F(TransparencyTest, SecondRequestTurnsTheFadeAndRestartsItsTimeLimit)
{
    Window w(ts.clock, &log);
    fade.DoFadeIn(&w, nullptr, true, &w);
    fade.Enable_TC_Timer();
    startLoop();
    for (int i = 0; i < 49; ++i)
        pass(10);
    EXPECT_EQ(alpha(w), 51);

    fade.DoFadeOut(&w, nullptr, true, &w);
    EXPECT_EQ(fade.FadeLastIndex(), 0);
    EXPECT_EQ(alpha(w), 51) << "it goes on from the alpha it reached";
    pass(10);
    EXPECT_EQ(alpha(w), 50);
    // 490 ms after the first request plus 500 more: past 600 ms since the first request,
    // but not since the second.
    for (int i = 0; i < 49; ++i)
        pass(10);
    EXPECT_TRUE(fade.IsRunning());
    EXPECT_EQ(alpha(w), 1);
    pass(10);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(TransparencyTest, EntryMovedIntoAFreedPlaceSkipsOneStep)
{
    Window a(ts.clock), b(ts.clock), c(ts.clock);
    fade.DoFadeIn(&a, nullptr, true, &a);
    fade.Enable_TC_Timer();
    startLoop();
    for (int i = 0; i < 251; ++i)
        pass(0);
    ASSERT_EQ(alpha(a), 253);
    fade.DoFadeIn(&b, nullptr, true, &b);
    fade.DoFadeIn(&c, nullptr, true, &c);
    pass(0);
    EXPECT_EQ(alpha(a), 254);
    EXPECT_EQ(alpha(b), 2);
    EXPECT_EQ(alpha(c), 2);
    pass(0); // a ends; c moves into its place and the walk goes on with b
    EXPECT_EQ(fade.FadeLastIndex(), 1);
    EXPECT_EQ(alpha(b), 3);
    EXPECT_EQ(alpha(c), 2);
    pass(0);
    EXPECT_EQ(alpha(b), 4);
    EXPECT_EQ(alpha(c), 3);
}

TEST_F(TransparencyTest, WindowDestroyedDuringItsFadeIsDropped)
{
    Window keep(ts.clock);
    keep.show();
    auto* gone = new Window(ts.clock);
    fade.DoFadeIn(gone, nullptr, true, gone);
    fade.DoFadeOut(&keep, nullptr, true, &keep);
    fade.Enable_TC_Timer();
    startLoop();
    pass(3);
    delete gone;
    EXPECT_EQ(fade.FadeLastIndex(), 0);
    EXPECT_NE(fade.entryFor(&keep), nullptr);
    runToEnd(3, keep);
    EXPECT_FALSE(fade.IsRunning());
    EXPECT_FALSE(keep.isVisible());

    // Destroyed before the loop even started: the loop ends at once.
    auto* early = new Window(ts.clock);
    fade.DoFadeIn(early, nullptr, true, early);
    fade.Enable_TC_Timer();
    delete early;
    startLoop();
    EXPECT_FALSE(fade.IsRunning());
}

TEST_F(TransparencyTest, MenuFadeOutEndsThroughHideFormEvenWhenThatDestroysTheMenu)
{
    auto* doomed = new Menu;
    doomed->destroyOnHide = true;
    Menu other;
    doomed->show();
    other.show();
    fade.DoFadeOut(doomed, doomed, false, nullptr);
    fade.DoFadeOut(&other, &other, false, nullptr);
    EXPECT_EQ(fade.entryFor(&other)->StandardForm, &other) << "a menu is its own form";
    fade.Enable_TC_Timer();
    startLoop();
    runToEnd(1, other);
    EXPECT_EQ(other.hideForms, 1);
    EXPECT_FALSE(other.isVisible());
    EXPECT_DOUBLE_EQ(other.windowOpacity(), 1.0);
    EXPECT_FALSE(fade.IsRunning());
}

TEST_F(TransparencyTest, MenuCancelsItsFadeAndStaysVisibleAndOpaque)
{
    Menu menu;
    menu.show();
    fade.DoFadeOut(&menu, &menu, false, nullptr);
    fade.Enable_TC_Timer();
    fade.DeleteHWNDfromList(&menu, true, false);
    EXPECT_EQ(fade.FadeLastIndex(), -1);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_DOUBLE_EQ(menu.windowOpacity(), 1.0);
    EXPECT_EQ(menu.hideForms, 0);

    // The start timer was already on: the loop finds nothing to do.
    startLoop();
    EXPECT_FALSE(fade.IsRunning());

    Menu stranger;
    fade.DeleteHWNDfromList(&stranger, true, true);
    EXPECT_EQ(stranger.hideForms, 0);
}

TEST_F(TransparencyTest, StartTimerOnlyForAWaitingFadeAndNoRunningLoop)
{
    fade.Enable_TC_Timer();
    EXPECT_FALSE(fade.transHandlerTimer().isEnabled());

    // The toolbar's own timer takes over once handed in.
    platform::Timer toolbarTimer(5, false);
    toolbarTimer.setHandler([&] {
        toolbarTimer.setEnabled(false);
        fade.TransparencyHandler();
    });
    fade.setTransHandlerTimer(&toolbarTimer);
    Window w(ts.clock);
    fade.DoFadeIn(&w, nullptr, true, &w);
    fade.Enable_TC_Timer();
    EXPECT_TRUE(toolbarTimer.isEnabled());
    toolbarTimer.fire();
    EXPECT_TRUE(fade.IsRunning());
    fade.Enable_TC_Timer();
    EXPECT_FALSE(toolbarTimer.isEnabled());
    fade.setTransHandlerTimer(nullptr);
    EXPECT_NE(&fade.transHandlerTimer(), &toolbarTimer);
}

TEST_F(TransparencyTest, GlobalInstanceIsCreatedOnFirstUse)
{
    TransparencyClass& first = GlobalTransparency();
    EXPECT_EQ(&GlobalTransparency(), &first);
    EXPECT_FALSE(first.IsRunning());
    resetGlobalTransparency();
    EXPECT_EQ(GlobalTransparency().FadeLastIndex(), -1);
    resetGlobalTransparency();
}

} // namespace
