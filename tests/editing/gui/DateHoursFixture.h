#pragma once

#include "../RecordingEditorHost.h"
#include "../ReminderBytes.h"

#include "editing/gui/frmReminderEdit.h"
#include "engine/ReminderClass.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "widgets/frmClock.h"

#include "QtPrinters.h"
#include "TestServices.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace editingtest {

// An open reminder editor over a table with one reminder in slot 0, selected, on Wednesday
// 15 May 2024 at 09:00 with the date format "dd/mm/yyyy".
class DateHoursFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        services.clock.set(2024, 5, 15, 9, 0);
        TimeRoutines::resetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        reminder = std::make_shared<ReminderClass>();
        reminder->SetDefaultValues();
        reminder->rs_Title = QStringLiteral("Water the plants");
        configure(*reminder);
        RemindersModule::ReminderTable[0].Reminder = reminder;
        RemindersModule::ReminderTable[0].InUse = -1;
        editor = std::make_unique<frmReminderEdit>(&host);
        editor->move(40, 30);
        editor->show();
        editor->SelectReminderRow(0);
        services.dialogs.clear();
    }

    void TearDown() override
    {
        editor.reset();
        frmClock::resetInstance();
        RemindersModule::resetReminderTable();
        TimeRoutines::resetTimeRoutines();
    }

    // Gives the reminder its rule and hour setups before the editor opens.
    virtual void configure(ReminderClass&) {}

    testsupport::TestServices services;
    RecordingEditorHost host;
    std::shared_ptr<ReminderClass> reminder;
    std::unique_ptr<frmReminderEdit> editor;
};

} // namespace editingtest
