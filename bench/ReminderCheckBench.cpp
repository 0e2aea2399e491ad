// The once-a-second reminder check over a large table: time per reminder, and proof that the
// check allocates nothing once the day's state exists.

#include "engine/ReminderClass.h"
#include "engine/TimeRoutines.h"
#include "platform/Services.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

// Every heap allocation of the process goes through malloc: operator new, and Qt's containers,
// which allocate with malloc directly. Counting there sees both. The sanitizers bring their own
// malloc, so a sanitizer build measures time only.
#if !defined(__SANITIZE_ADDRESS__)
#define TOLVANE_COUNT_ALLOCATIONS 1
namespace {
std::atomic<long long> g_allocations{0};
}
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void free(void* p)
{
    __libc_free(p);
}
}
#endif

namespace {

long long allocationCount()
{
#ifdef TOLVANE_COUNT_ALLOCATIONS
    return g_allocations.load(std::memory_order_relaxed);
#else
    return 0;
#endif
}

// A wall clock the benchmark moves by hand, a second per pass, as the reminder check's timer does.
class BenchClock : public platform::Clock
{
public:
    QDateTime now() const override { return m_now; }
    quint32 tickMs() const override { return 0; }
    void set(const QDateTime& t) { m_now = t; }

private:
    QDateTime m_now;
};

constexpr int ReminderCount = 10000;

// Ten thousand reminders over every date rule, each with three hour setups: once at 10:00,
// every 15 minutes from 09:00 until 17:00, and at start up.
std::vector<ReminderClass> makeTable(qint32 today)
{
    std::vector<ReminderClass> table(ReminderCount);
    for (int i = 0; i < ReminderCount; ++i) {
        ReminderClass& r = table[static_cast<size_t>(i)];
        r.rs_Enabled = -1;
        r.rs_REveryDay = -1;
        r.rs_DateType_Used = static_cast<quint8>(i % 5);
        r.Set_Rs_Rdays({1, 0, 1, 0, 1, 0, 0, 0});
        r.rs_ReWeeks = static_cast<qint16>(i % 3);
        r.rs_wDaysArray_LWeek = TimeRoutines::DayNumberToWeek(today);
        r.rs_ReDays = static_cast<qint16>(1 + i % 4);
        r.rs_FirstRunDate = today - i % 4;
        r.rs_SRDay = 18;
        r.rs_SRMonth = 3;
        r.rs_REDayOfMonth = 18;
        r.AddNewHourSetup(-1, 600, 0, 0);
        r.AddNewHourSetup(-1, 540, 1020, 15);
        r.AddNewHourSetup(-1, -1, 0, 0);
    }
    return table;
}

struct CheckFixture
{
    CheckFixture()
    {
        auto services = std::make_unique<platform::Services>();
        auto c = std::make_unique<BenchClock>();
        clock = c.get();
        services->clock = std::move(c);
        guard = std::make_unique<platform::ScopedServices>(std::move(services));
        start = QDateTime(QDate(2026, 3, 18), QTime(10, 30));
        clock->set(start);
        TimeRoutines::InitTimeRoutines();
        const long long before = allocationCount();
        table = makeTable(TimeRoutines::GetTodayDayNumber());
        // Building the table allocates; a count of 0 here would mean the counting sees nothing.
        tableAllocations = allocationCount() - before;
        // The first pass of the day sizes nothing but clears the day's state.
        for (ReminderClass& r : table)
            benchmark::DoNotOptimize(r.Engine_CheckRunReminder());
    }
    ~CheckFixture() { TimeRoutines::resetTimeRoutines(); }

    // One second later, staying within the day.
    void tick()
    {
        now = now.addSecs(1);
        if (now.time() > QTime(23, 0))
            now = start;
        clock->set(now);
    }

    BenchClock* clock = nullptr;
    std::unique_ptr<platform::ScopedServices> guard;
    QDateTime start;
    QDateTime now = start;
    std::vector<ReminderClass> table;
    long long tableAllocations = 0;
};

void report(benchmark::State& state, const CheckFixture& f, long long allocations)
{
    const double checks = double(state.iterations()) * ReminderCount;
    state.SetItemsProcessed(static_cast<int64_t>(checks));
    state.counters["time_per_reminder"] =
        benchmark::Counter(checks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
#ifdef TOLVANE_COUNT_ALLOCATIONS
    state.counters["allocs_per_check"] = benchmark::Counter(double(allocations) / checks);
    state.counters["allocs_total"] = benchmark::Counter(double(allocations));
    state.counters["allocs_building_table"] = benchmark::Counter(double(f.tableAllocations));
    if (allocations != 0)
        state.SkipWithError("the reminder check allocated on the heap");
#else
    (void)f;
    (void)allocations;
#endif
}

// As the toolbar's timer calls it: every reminder reads the clock for itself.
void BM_ReminderCheck(benchmark::State& state)
{
    CheckFixture f;
    f.now = f.start;
    long long allocations = 0;
    for (auto _ : state) {
        f.tick();
        const long long before = allocationCount();
        for (ReminderClass& r : f.table)
            benchmark::DoNotOptimize(r.Engine_CheckRunReminder());
        allocations += allocationCount() - before;
    }
    report(state, f, allocations);
}
BENCHMARK(BM_ReminderCheck)->Unit(benchmark::kMillisecond);

// One clock reading for the whole pass, handed to every reminder.
void BM_ReminderCheckOneReading(benchmark::State& state)
{
    CheckFixture f;
    f.now = f.start;
    long long allocations = 0;
    for (auto _ : state) {
        f.tick();
        const long long before = allocationCount();
        const EngineMoment moment = EngineMoment::now();
        for (ReminderClass& r : f.table)
            benchmark::DoNotOptimize(r.Engine_CheckRunReminder(moment));
        allocations += allocationCount() - before;
    }
    report(state, f, allocations);
}
BENCHMARK(BM_ReminderCheckOneReading)->Unit(benchmark::kMillisecond);

} // namespace
