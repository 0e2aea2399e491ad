// The write about two seconds after a change at 100,000 reminders: what the toolbar's thread
// spends on it (goal: at most 2 ms), serialising the reminders file (goal: at most 100 ms) and
// reading the reminders into the file's bytes in memory, the step of a write during which the
// reminder check waits; and what giving back the free pages after a burst of writes costs the
// writing thread.

#include "BenchApplication.h"
#include "BenchTable.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "platform/ThreadHeap.h"
#include "platform/Timer.h"
#include "shell/DataFiles.h"

#include <QIODevice>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include <unistd.h>

namespace {

// Takes every byte and keeps none: serialising without the disk.
class Discard : public QIODevice
{
public:
    Discard() { open(QIODevice::WriteOnly); }
    qint64 bytes = 0;

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 size) override
    {
        bytes += size;
        return size;
    }
};

double residentMb()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// One reminder committed, then the timer two seconds later: the time until the toolbar's thread
// is back in its event loop. The write itself finishes outside the measure. The second argument
// 1 reads the table from a file first, as a start-up leaves it (the reminders and their shared
// counts side by side); 0 keeps the reminders as made one by one.
void BM_WriteAfterAChangeOnTheToolbarThread(benchmark::State& state)
{
    bench::ensureApplication();
    QTemporaryDir dir;
    if (state.range(1) == 0)
        bench::fillTableOfEveryRule(static_cast<int>(state.range(0)));
    else if (!bench::loadTableOfEveryRule(static_cast<int>(state.range(0))))
        state.SkipWithError("the table did not load");
    DataFiles::startAutoSave(dir.path());
    int n = 0;
    // The resident memory after the first write, against that after the last.
    RemindersModule::commitReminder(0, [&n](ReminderClass& r) { r.rs_Title = QString::number(++n); });
    DataFiles::autoSaveTimer()->fire();
    DataFiles::finishWrites();
    const double firstMb = residentMb();
    for (auto _ : state) {
        RemindersModule::commitReminder(0, [&n](ReminderClass& r) { r.rs_Title = QString::number(++n); });
        // Timed by hand: the writing thread starts at once, and the process's clock would count it.
        const auto start = std::chrono::steady_clock::now();
        DataFiles::autoSaveTimer()->fire();
        const auto back = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(back - start).count());
        DataFiles::finishWrites();
    }
    state.counters["goal_ms"] = 2;
    state.counters["resident_growth_mb"] = residentMb() - firstMb;
    DataFiles::stopAutoSave();
    RemindersModule::resetReminderTable();
}
// Each write also ends on the disk (about 0.2 s), so the run is kept to a fixed count.
BENCHMARK(BM_WriteAfterAChangeOnTheToolbarThread)
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

// The reminders file's bytes, made from the table.
void BM_SerialiseReminders(benchmark::State& state)
{
    bench::fillTableOfEveryRule(static_cast<int>(state.range(0)));
    qint64 bytes = 0;
    for (auto _ : state) {
        Discard device;
        if (!Module1::writeRemindersFile(device))
            state.SkipWithError("write failed");
        bytes = device.bytes;
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["goal_ms"] = 100;
    RemindersModule::resetReminderTable();
}
BENCHMARK(BM_SerialiseReminders)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The first step of a write of the reminders file, on its own thread: the reminders taken are
// read into the file's bytes in memory and given back. The reminder check waits this long.
void BM_ReadRemindersForAWrite(benchmark::State& state)
{
    if (!bench::loadTableOfEveryRule(static_cast<int>(state.range(0))))
        state.SkipWithError("the table did not load");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reminders.dat"));
    for (auto _ : state) {
        const platform::DataFileWrite write = Module1::remindersFileWrite(path);
        platform::DataFileReplace replace;
        const auto start = std::chrono::steady_clock::now();
        std::thread([&] { replace = write(); }).join();
        const auto read = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(read - start).count());
        benchmark::DoNotOptimize(replace);
    }
    RemindersModule::resetReminderTable();
}
BENCHMARK(BM_ReadRemindersForAWrite)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The free pages of every heap given back after a write of the reminders file, made on this
// thread like the writing thread's: the time the give-back takes and what it gave back.
void BM_GiveBackFreeMemoryAfterAWrite(benchmark::State& state)
{
    bench::fillTableOfEveryRule(static_cast<int>(state.range(0)));
    double givenBackMb = 0;
    for (auto _ : state) {
        {
            Discard device;
            if (!Module1::writeRemindersFile(device))
                state.SkipWithError("write failed");
        }
        const double before = residentMb();
        const auto start = std::chrono::steady_clock::now();
        platform::giveBackFreeMemory();
        const auto done = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(done - start).count());
        givenBackMb += before - residentMb();
    }
    state.counters["given_back_mb"] = givenBackMb / double(state.iterations());
    RemindersModule::resetReminderTable();
}
// Each write takes far longer than the give-back, so the run is kept to a fixed count.
BENCHMARK(BM_GiveBackFreeMemoryAfterAWrite)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(40);

} // namespace
