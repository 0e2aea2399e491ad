// A write of the reminders file on threads of its own while the table's thread changes the table
// by every one of its write paths. Built with -fsanitize=thread this shows whether any reminder
// is read by one thread while another writes it.
#include "TempEnv.h"
#include "TestServices.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "platform/BackgroundWriter.h"
#include "platform/SafeFile.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <memory>

namespace {

using RemindersModule::ReminderTable;

void noDelivery(qint32) {}

// `count` reminders due every minute of the day, each with its own texts.
void fillTable(int count)
{
    RemindersModule::resetReminderTable(count + 20);
    for (int i = 0; i < count; ++i) {
        auto r = std::make_shared<ReminderClass>();
        r->SetDefaultValues();
        r->rs_Enabled = -1;
        r->rs_REveryDay = -1;
        r->rs_ID = i + 1;
        r->rs_Title = QStringLiteral("Reminder %1").arg(i);
        r->rs_Text = QString(200, QLatin1Char('a' + i % 26));
        r->rs_Category = QStringLiteral("Category %1").arg(i % 7);
        r->AddNewHourSetup(-1, -1, 1439, 1); // from start-up, every minute
        ReminderTable[static_cast<size_t>(i)] = {-1, 0, r};
    }
}

TEST(WriteWhileTheTableChanges, TheFileHoldsTheTableAsItWasTaken)
{
    testsupport::TempEnv env;
    testsupport::TestServices services;
    fillTable(10000);
    QByteArray expected;
    {
        QBuffer buffer(&expected);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(Module1::writeRemindersFile(buffer));
    }
    const QString path = env.root() + "/reminders.dat";
    platform::BackgroundWriter writer;
    writer.post(0, 1, Module1::remindersFileWrite(path));
    // Every write path of the table, over and over, until the write is done.
    int round = 0;
    bool checked = false;
    bool written = false;
    while (!written || round < 3) {
        const qint32 slot = round % 9000;
        RemindersModule::commitReminder(slot,
                                        [round](ReminderClass& r) { r.rs_Title = QString::number(round); });
        RemindersModule::reminderForChange(slot + 1)->rs_Text = QStringLiteral("changed");
        RemindersModule::lookWithEngine(slot + 2, [](ReminderClass& r) { r.rs_LastExecutedDate = 12345; });
        if (round % 50 == 0) {
            RemindersModule::DeleteCategory(QStringLiteral("Category 3"));
            RemindersModule::DeleteReminderSlot(slot + 3);
            auto added = std::make_shared<ReminderClass>();
            added->rs_Title = QStringLiteral("Added");
            RemindersModule::placeReminder(RemindersModule::takeFreeSlot(), added, -1, 0);
        }
        services.clock.advanceMs(60 * 1000);
        checked = RemindersModule::CheckReminderTable(EngineMoment::now(), &noDelivery) || checked;
        ++round;
        written = written || !writer.takeResults().empty();
    }
    writer.waitIdle();
    EXPECT_EQ(platform::readWholeFile(path), expected);
    EXPECT_TRUE(checked) << "the check runs once the reminders have been read";
    EXPECT_TRUE(RemindersModule::CheckReminderTable(EngineMoment::now(), &noDelivery));
    RemindersModule::resetReminderTable();
}

} // namespace
