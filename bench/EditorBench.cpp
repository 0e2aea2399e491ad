// The reminder editor on large tables of reminders of every date rule: opening it (to its first
// picture), switching the filter to a category and back, dragging the list's scroll bar through
// the whole list (with the heap it leaves behind), selecting the next card, and the card list's
// own filter pass without a window.

#include "AllocationCounter.h"
#include "BenchApplication.h"
#include "BenchTable.h"
#include "QuietHosts.h"
#include "TestServices.h"

#include "editing/EditorHost.h"
#include "editing/ReminderCardList.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QScrollBar>

#include <chrono>
#include <memory>

namespace {

// Test doubles for every service, the clock on the day the table of every rule is made for,
// and that table.
struct EditorTable
{
    explicit EditorTable(int count)
    {
        bench::ensureApplication();
        services.clock.set(2026, 3, 18, 10, 30);
        TimeRoutines::InitTimeRoutines();
        bench::fillTableOfEveryRule(count);
        RemindersModule::resetCategoryTable();
    }
    ~EditorTable()
    {
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        TimeRoutines::resetTimeRoutines();
    }
    testsupport::TestServices services;
    bench::QuietEditorHost host;
};

// The window's pending pictures, drawn now.
void paintNow()
{
    QCoreApplication::processEvents();
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OpenEditor(benchmark::State& state)
{
    EditorTable table(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto editor = std::make_unique<frmReminderEdit>(&table.host);
        editor->show();
        paintNow();
        state.SetIterationTime(secondsSince(start));
        benchmark::DoNotOptimize(editor->State.cards.size());
        editor.reset();
        paintNow();
    }
}
BENCHMARK(BM_OpenEditor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();

// Arg 1: the filter's choice of a category ("Work"), from "-- (All)"; arg 0: back to "-- (All)".
void BM_SwitchFilter(benchmark::State& state)
{
    EditorTable table(static_cast<int>(state.range(0)));
    frmReminderEdit editor(&table.host);
    editor.show();
    paintNow();
    const int work = editor.Combo2->findText(QStringLiteral("Work"));
    const int all = editor.Combo2->findText(QStringLiteral("-- (All)"));
    const bool toCategory = state.range(1) == 1;
    for (auto _ : state) {
        const int before = toCategory ? all : work;
        const int after = toCategory ? work : all;
        editor.Combo2->setCurrentIndex(before);
        editor.Combo2_Click();
        paintNow();
        const auto start = std::chrono::steady_clock::now();
        editor.Combo2->setCurrentIndex(after);
        editor.Combo2_Click();
        paintNow();
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_SwitchFilter)
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Args({100000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// One drag of the scroll bar's thumb from the top of the list to its end in 270 moves; the time
// is that of one move, and "heap_added_MB" the heap the drag left behind.
void BM_DragThroughList(benchmark::State& state)
{
    constexpr int Moves = 270;
    EditorTable table(static_cast<int>(state.range(0)));
    frmReminderEdit editor(&table.host);
    editor.show();
    paintNow();
    const long long heapBefore = bench::liveHeapBytes();
    const int maximum = editor.VScroll2->maximum();
    for (auto _ : state) {
        editor.VScroll2->setValue(0);
        paintNow();
        const auto start = std::chrono::steady_clock::now();
        for (int move = 1; move <= Moves; ++move) {
            editor.VScroll2->setValue(static_cast<int>(static_cast<long long>(maximum) * move / Moves));
            paintNow();
        }
        state.SetIterationTime(secondsSince(start) / Moves);
    }
    if (bench::counting())
        state.counters["heap_added_MB"] = double(bench::liveHeapBytes() - heapBefore) / (1024.0 * 1024.0);
}
BENCHMARK(BM_DragThroughList)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// A click on the next card: the commit of the one selected before and the load of the next.
void BM_SelectNextCard(benchmark::State& state)
{
    EditorTable table(static_cast<int>(state.range(0)));
    frmReminderEdit editor(&table.host);
    editor.show();
    paintNow();
    editor.SelectReminderRow(0);
    paintNow();
    int row = 0;
    for (auto _ : state) {
        row = (row + 1) % 7;
        const auto start = std::chrono::steady_clock::now();
        editor.SelectReminderRow(row);
        paintNow();
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(BM_SelectNextCard)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The card list's pass over the table for a filter, without a window: the listed slots, which
// the window takes, ...
void BM_CardListSlots(benchmark::State& state)
{
    EditorTable table(static_cast<int>(state.range(0)));
    const QString filter = state.range(1) == 1 ? QStringLiteral("Work") : QStringLiteral("-- (All)");
    for (auto _ : state)
        benchmark::DoNotOptimize(ReminderCardList::listedSlots(filter).size());
}
BENCHMARK(BM_CardListSlots)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// ... and a view of every listed card, which the window makes only for the cards it binds.
void BM_CardListFilter(benchmark::State& state)
{
    EditorTable table(static_cast<int>(state.range(0)));
    const QString filter = state.range(1) == 1 ? QStringLiteral("Work") : QStringLiteral("-- (All)");
    const qint32 today = TimeRoutines::GetTodayDayNumber();
    for (auto _ : state)
        benchmark::DoNotOptimize(ReminderCardList::build(filter, today).size());
}
BENCHMARK(BM_CardListFilter)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
