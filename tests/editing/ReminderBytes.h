#pragma once

#include "engine/ReminderClass.h"
#include "engine/ReminderRecord.h"

#include <QByteArray>

#include <vector>

namespace editingtest {

// The reminder's record as the reminders file stores it, to compare a reminder byte for byte.
using ReminderRecord::recordBytes;

// The reminder's hour setups, 0 to HourSetupList_Size.
inline std::vector<HourSetupEntry> hourEntries(const ReminderClass& reminder)
{
    std::vector<HourSetupEntry> out;
    for (qint32 i = 0; i <= reminder.HourSetupList_Size; ++i) {
        HourSetupEntry e;
        reminder.GetHourSetup(i, e.Enabled, e.StartMinute, e.EndMinute, e.EveryXMinutes);
        out.push_back(e);
    }
    return out;
}

} // namespace editingtest
