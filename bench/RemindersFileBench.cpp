// Saving and loading the reminders file, with the heap allocations each reminder costs, and the
// heap each loaded reminder holds.

#include "AllocationCounter.h"
#include "BenchTable.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Memory goal: at most 800 bytes a reminder.
constexpr double BytesPerReminderGoal = 800.0;

void allocationCounters(benchmark::State& state, long long allocations)
{
    const double reminders = double(state.iterations()) * double(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["allocs_per_reminder"] = double(allocations) / reminders;
    state.counters["time_per_reminder"] =
        benchmark::Counter(reminders, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(bench::counting()
                       ? "two hour setups each; start-up goal: 1.5x a bare window at 10k, 3x at 100k"
                       : "allocations not counted in a sanitizer build");
}

void BM_SaveReminders(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reminders.dat"));
    bench::fillTable(static_cast<int>(state.range(0)), 2);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::allocationCount();
        if (!Module1::Save_Reminders(path))
            state.SkipWithError("save failed");
        allocations += bench::allocationCount() - before;
    }
    allocationCounters(state, allocations);
    RemindersModule::resetReminderTable();
}
BENCHMARK(BM_SaveReminders)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadReminders(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reminders.dat"));
    bench::fillTable(static_cast<int>(state.range(0)), 2);
    if (!Module1::Save_Reminders(path))
        state.SkipWithError("save failed");
    long long allocations = 0;
    for (auto _ : state) {
        // The table of the last pass is freed outside the measure, as start-up has none.
        state.PauseTiming();
        RemindersModule::resetReminderTable();
        state.ResumeTiming();
        const long long before = bench::allocationCount();
        if (Module1::Load_Reminders(path) != 0)
            state.SkipWithError("load failed");
        allocations += bench::allocationCount() - before;
    }
    allocationCounters(state, allocations);
    RemindersModule::resetReminderTable();
}
BENCHMARK(BM_LoadReminders)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The heap a loaded reminder holds (its object, texts, hour setups and table slot), from a file
// of reminders with one hour setup each.
void BM_MemoryPerReminder(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reminders.dat"));
    const int count = static_cast<int>(state.range(0));
    bench::fillTable(count, 1);
    if (!Module1::Save_Reminders(path))
        state.SkipWithError("save failed");
    double bytesPerReminder = 0;
    for (auto _ : state) {
        state.PauseTiming();
        RemindersModule::resetReminderTable(0);
        RemindersModule::ReminderTable.shrink_to_fit();
        const long long before = bench::liveHeapBytes();
        state.ResumeTiming();
        if (Module1::Load_Reminders(path) != 0)
            state.SkipWithError("load failed");
        state.PauseTiming();
        bytesPerReminder = double(bench::liveHeapBytes() - before) / count;
        state.ResumeTiming();
    }
    state.counters["bytes_per_reminder"] = bytesPerReminder;
    state.counters["object_bytes"] = double(sizeof(ReminderClass));
    state.counters["goal_bytes_per_reminder"] = BytesPerReminderGoal;
    if (!bench::counting())
        state.SetLabel("heap not counted in a sanitizer build");
    RemindersModule::resetReminderTable();
}
BENCHMARK(BM_MemoryPerReminder)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
