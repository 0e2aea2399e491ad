#pragma once

#include "engine/ReminderClass.h"
#include "engine/ReminderRecord.h"
#include "platform/BinaryStream.h"

#include <QBuffer>
#include <QByteArray>

namespace editingtest {

// The reminder's record as the reminders file stores it, to compare a reminder byte for byte.
inline QByteArray recordBytes(const ReminderClass& reminder)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    platform::BinaryWriter writer(buffer);
    ReminderRecord::SaveData_To_File(reminder, writer);
    return bytes;
}

} // namespace editingtest
