#pragma once

#include "engine/ReminderClass.h"
#include "platform/BinaryStream.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The file form of one reminder: tag "rObj", a three-character version, then every field. Shared
// by the reminders file and the reminder editor's copy buffer "temp.dat". The writer always
// writes version "003"; the reader takes "001", "002" and "003" and brings older records up to
// date in memory. The engine's per-day state is not stored.
namespace ReminderRecord {

inline const QByteArray kTag = QByteArrayLiteral("rObj");
inline const QByteArray kVersion001 = QByteArrayLiteral("001");
inline const QByteArray kVersion002 = QByteArrayLiteral("002");
inline const QByteArray kVersion003 = QByteArrayLiteral("003");

// Bytes of the smallest record of each version (every text empty, no hour setup).
constexpr qint64 kMinSize001 = 115;
constexpr qint64 kMinSize002 = 123;
constexpr qint64 kMinSize003 = 139;

// Writes the reminder's record at the writer's position. False when any write failed (the
// writer stays failed, so a caller writing many records may also check it once at the end).
bool SaveData_To_File(const ReminderClass& reminder, platform::BinaryWriter& FileN);
// Writes the record alone into the file `FileName`, replacing it whole only when every byte was
// written. False when the file could not be written; the previous file then stays as it was.
bool SaveData_To_File(const ReminderClass& reminder, const QString& FileName);
// The record as the reminders file stores it: what compares two states of a reminder byte for
// byte.
QByteArray recordBytes(const ReminderClass& reminder);

// Reads one record at the reader's position into `reminder`. 0 success; -1 the tag is not
// "rObj" or the record is damaged (cut short, a length or count that does not fit); -2 a
// version other than "001" to "003". On any failure the reminder is left exactly as it was; the
// reader stops after the record, or where reading failed.
qint32 LoadData_From_File(ReminderClass& reminder, platform::BinaryReader& FileN);
// The same into a reminder that was just constructed and is thrown away on failure (the file
// loader): read in place, without the copy that keeps a live reminder unchanged on failure.
qint32 LoadNewRecord_From_File(ReminderClass& fresh, platform::BinaryReader& FileN);
// Steps over one record without reading it, by the lengths and counts it holds (the values
// themselves are checked only by a reading). False when the tag, the version or the layout does
// not fit the bytes left; the reader then stops where that showed.
bool SkipRecord(platform::BinaryReader& FileN);
// The first place at or after `from` in `data` where a record's tag and version stand and the
// whole record can be stepped over; data.size() when there is none. A text can hold the same
// bytes: the place is a record's start only when the records before it are read up to it.
qsizetype FindRecordStart(const QByteArray& data, qsizetype from);
// Reads the record at the start of the file `FileName`; -1 also when it cannot be read.
qint32 LoadData_From_File(ReminderClass& reminder, const QString& FileName);

// A text32: signed 32-bit byte count, then the bytes. False when writing failed.
bool WriteLongString(platform::BinaryWriter& FileN, const QString& text);
// Sets `text` to "" and then reads a text32 into it. False when reading failed.
bool ReadLongString(platform::BinaryReader& FileN, QString& text);

// The readers of each version, after the tag and version; 0 or -1. Each version's reader runs
// the older one first and then reads what its version adds.
qint32 LoadRecord_V001(ReminderClass& reminder, platform::BinaryReader& FileN);
qint32 LoadRecord_V002(ReminderClass& reminder, platform::BinaryReader& FileN);
qint32 LoadRecord_V003(ReminderClass& reminder, platform::BinaryReader& FileN);

} // namespace ReminderRecord
