#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// A table of `count` reminders as a user makes them: texts, a sound, an action button, two hour
// setups and a category.
void fillTable(int count)
{
    RemindersModule::resetReminderTable(count + RemindersModule::kSpareSlotsAfterLoad);
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->rs_Enabled = -1;
        r->rs_ID = i;
        r->rs_ID2 = 100000 + i;
        r->rs_Reminder_Type = 1;
        r->rs_Title = QStringLiteral("Reminder number %1").arg(i);
        r->rs_Text = QStringLiteral("Call the dentist about the appointment\r\non Friday, before 10:00");
        r->rs_PlaySound = -1;
        r->rs_SoundPath = QStringLiteral("/home/user/sounds/ding.wav");
        r->SetFuncion(0, -1, 1, QStringLiteral("https://mail.example.com/"), QStringLiteral("Check E-mail"),
                      0);
        r->AddNewHourSetup(-1, 540, 0, 0);
        r->AddNewHourSetup(-1, 600, 1020, 30);
        r->rs_Category = QStringLiteral("Work");
        r->rs_Icon = QStringLiteral("Write");
        r->rs_DayCreated = 8000 + i % 1000;
        RemindersModule::ReminderTable[static_cast<size_t>(i)] = {-1, 0, std::move(r)};
    }
}

void BM_SaveReminders(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reminders.dat"));
    fillTable(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!Module1::Save_Reminders(path))
            state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    RemindersModule::resetReminderTable();
}
BENCHMARK(BM_SaveReminders)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_LoadReminders(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("reminders.dat"));
    fillTable(static_cast<int>(state.range(0)));
    if (!Module1::Save_Reminders(path))
        state.SkipWithError("save failed");
    for (auto _ : state) {
        if (Module1::Load_Reminders(path) != 0)
            state.SkipWithError("load failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    RemindersModule::resetReminderTable();
}
BENCHMARK(BM_LoadReminders)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
