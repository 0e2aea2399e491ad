#include "BenchTable.h"

#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"

namespace bench {

BenchServices::BenchServices()
{
    auto services = std::make_unique<platform::Services>();
    auto c = std::make_unique<BenchClock>();
    clock = c.get();
    services->clock = std::move(c);
    m_guard = std::make_unique<platform::ScopedServices>(std::move(services));
    clock->set(QDateTime(QDate(2026, 3, 18), QTime(10, 30)));
    TimeRoutines::InitTimeRoutines();
}

BenchServices::~BenchServices()
{
    TimeRoutines::resetTimeRoutines();
}

void fillTable(int count, int setups)
{
    RemindersModule::resetReminderTable(count + RemindersModule::kSpareSlotsAfterLoad);
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->rs_Enabled = -1;
        r->rs_REveryDay = -1;
        r->rs_ID = i;
        r->rs_ID2 = 100000 + i;
        r->rs_Reminder_Type = 1;
        r->rs_Title = QStringLiteral("Reminder number %1").arg(i);
        r->rs_Text = QStringLiteral("Call the dentist about the appointment\r\non Friday, before 10:00");
        r->rs_PlaySound = -1;
        r->rs_SoundPath = QStringLiteral("/home/user/sounds/ding.wav");
        r->SetFuncion(0, -1, 1, QStringLiteral("https://mail.example.com/"), QStringLiteral("Check E-mail"),
                      0);
        for (int s = 0; s < setups; ++s) {
            if (s == 0)
                r->AddNewHourSetup(-1, 540, 0, 0);
            else
                r->AddNewHourSetup(-1, static_cast<qint16>(600 + s), 1020, 30);
        }
        r->rs_Category = QStringLiteral("Work");
        r->rs_Icon = QStringLiteral("Write");
        r->rs_DayCreated = 8000 + i % 1000;
        RemindersModule::ReminderTable[static_cast<size_t>(i)] = {-1, 0, std::move(r)};
    }
}

} // namespace bench
