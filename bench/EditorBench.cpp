// The reminder editor on a large table: opening it (which builds every card of "-- (All)") and
// switching the filter to a category and back, against the same on a small table.

#include "BenchApplication.h"
#include "TestServices.h"

#include "editing/EditorHost.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>

#include <memory>

namespace {

class QuietHost : public EditorHost
{
public:
    void ShowReminder(qint32) override {}
    void showHelpPage(const QString&) override {}
    void Update_HelpTopic(const QString&) override {}
    bool SessionEnding() const override { return false; }
    bool PlayTestSound(const QString&) override { return true; }
    void StopTestSound() override {}
};

// `count` reminders spread over three categories and none.
void fillTable(int count)
{
    static const QString categories[] = {QStringLiteral("Work"), QStringLiteral("Home"),
                                         QStringLiteral("Birthdays"), QString()};
    RemindersModule::resetReminderTable(count + 20);
    RemindersModule::resetCategoryTable();
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_Title = QStringLiteral("Reminder %1").arg(i);
        r->rs_Category = categories[i % 4];
        r->rs_Icon = QStringLiteral("Gift");
        r->rs_ID = i + 1;
        auto& slot = RemindersModule::ReminderTable[static_cast<size_t>(i)];
        slot.Reminder = r;
        slot.InUse = -1;
    }
    RemindersModule::SyncCategoriesFromReminders();
}

void BM_OpenEditor(benchmark::State& state)
{
    bench::ensureApplication();
    testsupport::TestServices services;
    TimeRoutines::InitTimeRoutines();
    fillTable(static_cast<int>(state.range(0)));
    QuietHost host;
    for (auto _ : state) {
        auto editor = std::make_unique<frmReminderEdit>(&host);
        benchmark::DoNotOptimize(editor->CardRows.size());
        state.PauseTiming();
        editor.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OpenEditor)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_SwitchFilter(benchmark::State& state)
{
    bench::ensureApplication();
    testsupport::TestServices services;
    TimeRoutines::InitTimeRoutines();
    fillTable(static_cast<int>(state.range(0)));
    QuietHost host;
    frmReminderEdit editor(&host);
    const int work = editor.Combo2->findText(QStringLiteral("Work"));
    const int all = editor.Combo2->findText(QStringLiteral("-- (All)"));
    for (auto _ : state) {
        editor.Combo2->setCurrentIndex(work);
        editor.Combo2_Click();
        editor.Combo2->setCurrentIndex(all);
        editor.Combo2_Click();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SwitchFilter)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

} // namespace
