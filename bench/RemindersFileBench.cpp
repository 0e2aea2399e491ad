// Saving and loading the reminders file, with the heap allocations each reminder costs, and the
// heap each loaded reminder holds.

#include "AllocationCounter.h"
#include "BenchTable.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "platform/BinaryStream.h"
#include "platform/SafeFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>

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
                       ? "two hour setups each; start-up goal: 1.4x a bare window at 10k, 2.5x at 100k"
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

// Minor page faults of the whole process (every thread) so far.
long long pageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The start-up's reminders file: reminders of every date rule, written by the program's writer.
QString writeStartupFile(const QTemporaryDir& dir, int count)
{
    const QString path = dir.filePath(QStringLiteral("reminders.dat"));
    bench::fillTableOfEveryRule(count);
    if (!Module1::Save_Reminders(path))
        return QString();
    RemindersModule::resetReminderTable();
    return path;
}

// What a start-up meets: memory the process has not touched yet. Whatever the last pass freed
// goes back to the system before the next one is measured.
void freshMemory(benchmark::State& state)
{
    state.PauseTiming();
    RemindersModule::resetReminderTable();
    malloc_trim(0);
    state.ResumeTiming();
}

void faultCounters(benchmark::State& state, long long faults, qint64 bytes)
{
    state.counters["page_faults"] = double(faults) / double(state.iterations());
    state.counters["file_MB"] = double(bytes) / double(1 << 20);
    state.SetBytesProcessed(state.iterations() * bytes);
}

// The start-up's read of the reminders file into memory, whole, as the load reads it.
void BM_ReadRemindersFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeStartupFile(dir, static_cast<int>(state.range(0)));
    if (path.isEmpty())
        state.SkipWithError("save failed");
    long long faults = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        freshMemory(state);
        const long long before = pageFaults();
        platform::loadSettled(path, Module1::kMostRemindersFileBytes,
                              [&](const platform::DataFileBytes& read) {
                                  bytes = read.bytes ? read.bytes->size() : 0;
                                  benchmark::DoNotOptimize(read.bytes->constData());
                                  return true;
                              });
        faults += pageFaults() - before;
    }
    faultCounters(state, faults, bytes);
}
BENCHMARK(BM_ReadRemindersFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The start-up's parse of the reminders file's bytes (already in memory) into the table. The
// reading threads find heaps here that earlier passes grew already: the cost of growing fresh ones,
// which start-up pays, shows in bench/startup.sh only.
void BM_ParseRemindersFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeStartupFile(dir, static_cast<int>(state.range(0)));
    const std::optional<QByteArray> data = platform::readWholeFile(path);
    if (path.isEmpty() || !data)
        state.SkipWithError("save failed");
    // After the tag and the version.
    const qsizetype records = Module1::kRemindersFileTag.size() + Module1::kRemindersFileVersion.size();
    long long faults = 0;
    for (auto _ : state) {
        freshMemory(state);
        const long long before = pageFaults();
        platform::BinaryReader in(*data, records);
        if (Module1::Load_Reminders_Data(in) != 0)
            state.SkipWithError("parse failed");
        faults += pageFaults() - before;
    }
    faultCounters(state, faults, data ? data->size() : 0);
    RemindersModule::resetReminderTable();
}
BENCHMARK(BM_ParseRemindersFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
