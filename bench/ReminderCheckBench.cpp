// The once-a-second reminder check as the running toolbar makes it: one clock reading, then
// RemindersModule::CheckReminderTable (the toolbar's own loop) over a table loaded from a
// reminders file, so the reminders lie on the heap as a real start-up leaves them. The cold pass
// flushes the processor caches first, as a second of idling does; the warm pass shows the loop
// itself; the pass a second after the last one is the idle toolbar's. They print the time of one
// pass (and the first two the heap allocations) beside their goals.

#include "AllocationCounter.h"
#include "BenchTable.h"

#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "platform/SystemClock.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// Idle cost goals: at most 0.05 % of a core with 10,000 reminders and 0.3 % with 100,000, so a
// pass once a second may take 500 and 3,000 microseconds.
double passGoalMicroseconds(int count)
{
    return count <= 10000 ? 500.0 : 3000.0;
}

long long g_delivered = 0;

void countDelivery(qint32)
{
    ++g_delivered;
}

// `count` reminders of every date rule, saved and loaded back as start-up does.
struct LoadedTable
{
    explicit LoadedTable(int count) : ok(bench::loadTableOfEveryRule(count)) {}
    ~LoadedTable() { RemindersModule::resetReminderTable(); }

    bench::BenchServices services;
    bool ok = false;
};

// Touches more memory than the last level cache holds, so the next pass finds nothing cached.
void flushCaches()
{
    static std::vector<char> buffer(std::size_t(128) << 20);
    for (std::size_t i = 0; i < buffer.size(); i += 64)
        buffer[i] = static_cast<char>(buffer[i] + 1);
    benchmark::ClobberMemory();
}

// What comes before each measured pass.
enum class BeforeEachPass {
    Nothing,     // the warm pass: the loop itself
    CacheFlush,  // caches emptied, as a busy second of other work leaves them
    ASecondIdle, // a second of sleep, as the idle toolbar's pass starts
};

void runPasses(benchmark::State& state, BeforeEachPass before)
{
    const int count = static_cast<int>(state.range(0));
    LoadedTable table(count);
    if (!table.ok) {
        state.SkipWithError("the table did not load");
        return;
    }
    QDateTime now = QDateTime(QDate(2026, 3, 18), QTime(10, 30));
    // The first pass of the day sets up the day's state.
    RemindersModule::CheckReminderTable(EngineMoment::fromDateTime(now), countDelivery);
    long long allocations = 0;
    for (auto _ : state) {
        if (before != BeforeEachPass::Nothing) {
            state.PauseTiming();
            if (before == BeforeEachPass::CacheFlush)
                flushCaches();
            else
                std::this_thread::sleep_for(std::chrono::seconds(1));
            state.ResumeTiming();
        }
        now = now.addSecs(1);
        const long long allocatedBefore = bench::allocationCount();
        RemindersModule::CheckReminderTable(EngineMoment::fromDateTime(now), countDelivery);
        allocations += bench::allocationCount() - allocatedBefore;
    }
    state.counters["time_per_pass"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["goal_pass_us"] = passGoalMicroseconds(count);
    state.counters["allocs_per_pass"] = double(allocations) / double(state.iterations());
    state.counters["goal_allocs_per_pass"] = 0;
    state.SetLabel(bench::counting() ? "loaded reminders of every date rule"
                                     : "allocations not counted in a sanitizer build");
    if (allocations != 0)
        state.SkipWithError("the reminder check allocated on the heap");
}

void BM_ReminderCheckPass_Cold(benchmark::State& state)
{
    runPasses(state, BeforeEachPass::CacheFlush);
}
BENCHMARK(BM_ReminderCheckPass_Cold)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ReminderCheckPass_Warm(benchmark::State& state)
{
    runPasses(state, BeforeEachPass::Nothing);
}
BENCHMARK(BM_ReminderCheckPass_Warm)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The pass as the idle toolbar makes it, a second after the last one, with whatever the
// processor kept of the table meanwhile.
void BM_ReminderCheckPass_AfterASecond(benchmark::State& state)
{
    runPasses(state, BeforeEachPass::ASecondIdle);
}
BENCHMARK(BM_ReminderCheckPass_AfterASecond)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(15)
    ->Unit(benchmark::kMicrosecond);

// The reading of the real clock the check makes once a second, as EngineMoment::now makes it.
void BM_ClockReading_SystemClock(benchmark::State& state)
{
    auto services = std::make_unique<platform::Services>();
    services->clock = std::make_unique<platform::SystemClock>();
    platform::ScopedServices guard(std::move(services));
    benchmark::DoNotOptimize(EngineMoment::now());
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::allocationCount();
        benchmark::DoNotOptimize(EngineMoment::now());
        allocations += bench::allocationCount() - before;
    }
    state.counters["allocs_per_reading"] = double(allocations) / double(state.iterations());
    state.counters["goal_allocs_per_reading"] = 0;
    if (allocations != 0)
        state.SkipWithError("the clock reading allocated on the heap");
}
BENCHMARK(BM_ClockReading_SystemClock);

// For comparison: a reading through QDateTime::currentDateTime, which looks up the local zone.
void BM_ClockReading_CurrentDateTime(benchmark::State& state)
{
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::allocationCount();
        benchmark::DoNotOptimize(EngineMoment::fromDateTime(QDateTime::currentDateTime()));
        allocations += bench::allocationCount() - before;
    }
    state.counters["allocs_per_reading"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_ClockReading_CurrentDateTime);

} // namespace
