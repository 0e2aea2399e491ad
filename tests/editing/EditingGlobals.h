#pragma once

#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"

namespace editingtest {

// The globals an editing test starts from, put back when it ends: the date routines on the
// installed (fake) clock with the date format "dd/mm/yyyy", an empty reminder table with slots 0
// to `lastSlot`, and the categories "Work" (icon "Write") and "Home" (no icon). Declare it after
// the test services.
struct EditingGlobals
{
    explicit EditingGlobals(int lastSlot = RemindersModule::kStartupLastSlot)
    {
        TimeRoutines::resetTimeRoutines();
        TimeRoutines::InitTimeRoutines();
        TimeRoutines::DateFormat = QStringLiteral("dd/mm/yyyy");
        RemindersModule::resetReminderTable(lastSlot);
        RemindersModule::resetCategoryTable();
        RemindersModule::CategoryTable[0] = {QStringLiteral("Work"), QStringLiteral("Write")};
        RemindersModule::CategoryTable[1] = {QStringLiteral("Home"), QString()};
    }
    ~EditingGlobals()
    {
        RemindersModule::resetReminderTable();
        RemindersModule::resetCategoryTable();
        TimeRoutines::resetTimeRoutines();
    }
    EditingGlobals(const EditingGlobals&) = delete;
    EditingGlobals& operator=(const EditingGlobals&) = delete;
};

} // namespace editingtest
