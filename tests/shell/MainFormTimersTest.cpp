#include "AlertHostDouble.h"
#include "TestServices.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "widgets/TransparencyClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

using RemindersModule::ReminderTable;

// An old day in rs_DisabledForToday: the date rule clears it whenever the reminder is asked, so
// a value still there means the check never asked.
constexpr qint32 kUntouched = 1;

class ReminderCheckTest : public ::testing::Test
{
protected:
    ReminderCheckTest()
    {
        RemindersModule::resetReminderTable(20);
        host.onShowReminder = [this](qint32 i) {
            delivered.push_back(i);
            if (onDelivery)
                onDelivery(i);
        };
    }
    ~ReminderCheckTest() override { RemindersModule::resetReminderTable(); }

    // An enabled every-day reminder, once at hour:minute.
    static std::shared_ptr<ReminderClass> everyDayAt(int hour, int minute)
    {
        auto r = std::make_shared<ReminderClass>();
        r->rs_Enabled = -1;
        r->rs_DateType_Used = 0;
        r->rs_REveryDay = -1;
        r->rs_DisabledForToday = kUntouched;
        r->AddNewHourSetup(-1, static_cast<qint16>(hour * 60 + minute), 0, 0);
        return r;
    }

    void put(int slot, std::shared_ptr<ReminderClass> r, qint16 inUse = -1, qint16 pending = 0)
    {
        ReminderTable[static_cast<size_t>(slot)] = {inUse, pending, std::move(r)};
    }

    static bool wasAsked(int slot)
    {
        return ReminderTable[static_cast<size_t>(slot)].Reminder->rs_DisabledForToday != kUntouched;
    }

    testsupport::TestServices services; // the clock stands at Wednesday 15 May 2024, 09:00
    alerttest::AlertHostDouble host;
    MainForm form; // never shown: the check runs for a hidden toolbar too
    std::vector<qint32> delivered;
    std::function<void(qint32)> onDelivery;
};

TEST_F(ReminderCheckTest, DueRemindersAreDeliveredInSlotOrder)
{
    put(7, everyDayAt(9, 0));
    put(3, everyDayAt(9, 0));
    put(5, everyDayAt(10, 0)); // asked, not due
    form.R_CheckDate_Timer.fire();
    EXPECT_EQ(delivered, (std::vector<qint32>{3, 7}));
    EXPECT_TRUE(wasAsked(5));

    // Whether they come again is the reminders' own matter: once a day, so not in the next second.
    delivered.clear();
    services.clock.advanceMs(1000);
    form.R_CheckDate_Timer.fire();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(ReminderCheckTest, FreeAndPendingSlotsAreNeverAsked)
{
    // A free slot may still hold an old object; a pending one is being filled in by a creator.
    put(0, everyDayAt(9, 0), 0, 0);
    put(1, everyDayAt(9, 0), -1, -1);
    put(2, everyDayAt(9, 0), 0, -1);
    put(4, everyDayAt(9, 0), -1, 1);
    form.R_CheckDate_Timer.fire();
    EXPECT_TRUE(delivered.empty());
    for (int slot : {0, 1, 2, 4})
        EXPECT_FALSE(wasAsked(slot)) << "slot " << slot;

    // Once its creator marks it done, the same reminder is due.
    ReminderTable[1].Pending = 0;
    form.R_CheckDate_Timer.fire();
    EXPECT_EQ(delivered, (std::vector<qint32>{1}));
}

TEST_F(ReminderCheckTest, AnEmptyTableAsksNothing)
{
    form.R_CheckDate_Timer.fire(); // every slot free
    EXPECT_TRUE(delivered.empty());
    ReminderTable.clear(); // no slots at all
    form.R_CheckDate_Timer.fire();
    EXPECT_TRUE(delivered.empty());
}

TEST_F(ReminderCheckTest, OneClockReadingServesTheWholeCheck)
{
    // Slot 0 falls due a second before midnight; its delivery takes two seconds. Slot 1 starts
    // tomorrow at 00:00: it must not be delivered in the check that began today.
    services.clock.set(2024, 5, 15, 23, 59, 59);
    put(0, everyDayAt(23, 59));
    auto tomorrow = everyDayAt(0, 0);
    tomorrow->rs_ActivationDay = TimeRoutines::DayNumberFromDate(16, 5, 2024);
    put(1, tomorrow);
    onDelivery = [this](qint32) { services.clock.advanceMs(2000); };

    form.R_CheckDate_Timer.fire();
    EXPECT_EQ(delivered, (std::vector<qint32>{0}));

    // The next check reads the new day and delivers it.
    form.R_CheckDate_Timer.fire();
    EXPECT_EQ(delivered, (std::vector<qint32>{0, 1}));
}

TEST_F(ReminderCheckTest, SlotsAddedDuringTheCheckWaitForTheNextOne)
{
    put(2, everyDayAt(9, 0));
    onDelivery = [this](qint32) {
        // A delivery that grows the table: the new slots are not looked at in this round.
        ReminderTable.resize(ReminderTable.size() + 20);
        put(30, everyDayAt(9, 0));
        onDelivery = nullptr;
    };
    form.R_CheckDate_Timer.fire();
    EXPECT_EQ(delivered, (std::vector<qint32>{2}));
    EXPECT_FALSE(wasAsked(30));
    form.R_CheckDate_Timer.fire();
    EXPECT_EQ(delivered, (std::vector<qint32>{2, 30}));
}

TEST_F(ReminderCheckTest, ADeliveryThatShrinksTheTableEndsTheRound)
{
    put(1, everyDayAt(9, 0));
    put(9, everyDayAt(9, 0));
    onDelivery = [](qint32) { ReminderTable.resize(5); };
    form.R_CheckDate_Timer.fire();
    EXPECT_EQ(delivered, (std::vector<qint32>{1}));
}

// While a write reads the reminders the check asks none of them and one retry is pending, however
// many ticks come meanwhile; the retry asks for none of its own. Once the reminders are given back
// the retry, or the next tick, delivers what fell due.
TEST_F(ReminderCheckTest, ACheckThatFindsTheRemindersBeingReadIsTriedOnceMore)
{
    const struct
    {
        const char* name;
        bool givenBackBeforeTheRetry;
    } rows[] = {{"given back before the retry", true}, {"still being read at the retry", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        RemindersModule::resetReminderTable(20);
        delivered.clear();
        put(4, everyDayAt(9, 0));
        std::optional<RemindersModule::SavedReminders> state(RemindersModule::savedReminders());
        form.R_CheckDate_Timer.fire();
        form.R_CheckDate_Timer.fire();
        EXPECT_TRUE(delivered.empty());
        EXPECT_FALSE(wasAsked(4));
        EXPECT_TRUE(form.CheckRetryTimer.isEnabled()) << "one retry pending";
        if (row.givenBackBeforeTheRetry)
            state.reset();
        form.CheckRetryTimer.fire();
        EXPECT_FALSE(form.CheckRetryTimer.isEnabled()) << "the retry asks for no other";
        EXPECT_EQ(delivered.size(), row.givenBackBeforeTheRetry ? 1u : 0u);
        state.reset();
        form.R_CheckDate_Timer.fire();
        EXPECT_EQ(delivered, std::vector<qint32>{4});
        EXPECT_FALSE(form.CheckRetryTimer.isEnabled());
    }
}

// A delivery during which a write takes the reminders ends the pass: the reminders after it are
// asked at the retry, and the one delivered is not delivered again.
TEST_F(ReminderCheckTest, AWriteTakenDuringADeliveryEndsThePass)
{
    put(1, everyDayAt(9, 0));
    put(6, everyDayAt(9, 0));
    std::optional<RemindersModule::SavedReminders> state;
    onDelivery = [&](qint32) {
        if (!state)
            state.emplace(RemindersModule::savedReminders());
    };
    form.R_CheckDate_Timer.fire();
    EXPECT_EQ(delivered, std::vector<qint32>{1});
    EXPECT_FALSE(wasAsked(6));
    EXPECT_TRUE(form.CheckRetryTimer.isEnabled());
    state.reset();
    form.CheckRetryTimer.fire();
    EXPECT_EQ(delivered, (std::vector<qint32>{1, 6}));
}

// ---- The timers ---------------------------------------------------------------------------------

TEST(MainFormTimersTest, IntervalsAndStatesAtLoad)
{
    testsupport::TestServices services;
    MainForm form;
    struct Row
    {
        const char* name;
        platform::Timer& timer;
        int interval;
        bool on;
    };
    const Row rows[] = {
        {"R_CheckDate_Timer", form.R_CheckDate_Timer, 1000, true},
        {"Check_Ra_Reminders_Timer", form.Check_Ra_Reminders_Timer, 5000, true},
        {"S_Reminder_Timer", form.S_Reminder_Timer, 100, false},
        {"AutoHideTimer", form.AutoHideTimer, 1000, true},
        {"TransHandlerTimer", form.TransHandlerTimer, 5, false},
        {"UnloadFormsTimer", form.UnloadFormsTimer, 100, false},
        {"Win98HideForms", form.Win98HideForms, 600, false},
        {"ResizeForm_Timer", form.ResizeForm_Timer, 10, false},
        {"RunWizard_Timer", form.RunWizard_Timer, 1000, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(r.timer.interval(), r.interval);
        EXPECT_EQ(r.timer.isEnabled(), r.on);
        EXPECT_EQ(r.timer.isRunning(), r.on);
    }
}

TEST(MainFormTimersTest, OneShotTimersStopInTheirOwnEvent)
{
    testsupport::TestServices services;
    MainForm form;
    for (platform::Timer* t :
         {&form.TransHandlerTimer, &form.UnloadFormsTimer, &form.Win98HideForms, &form.RunWizard_Timer}) {
        t->setEnabled(true);
        t->fire();
        EXPECT_FALSE(t->isEnabled()) << t->interval();
    }
    // The permanent ones keep running.
    for (platform::Timer* t :
         {&form.R_CheckDate_Timer, &form.Check_Ra_Reminders_Timer, &form.AutoHideTimer}) {
        t->fire();
        EXPECT_TRUE(t->isRunning()) << t->interval();
    }
}

} // namespace

namespace {

TEST(MainFormTimersTest, FadesStartFromTheToolbarsTimer)
{
    testsupport::TestServices services;
    MainForm form;
    QWidget window;
    GlobalTransparency().DoFadeIn(&window, nullptr, true, &window);
    GlobalTransparency().Enable_TC_Timer();
    EXPECT_TRUE(form.TransHandlerTimer.isEnabled());
    EXPECT_FALSE(GlobalTransparency().IsRunning());
    form.TransHandlerTimer.fire();
    EXPECT_FALSE(form.TransHandlerTimer.isEnabled());
    EXPECT_TRUE(GlobalTransparency().IsRunning());
}

} // namespace
