#pragma once

#include "platform/BinaryStream.h"
#include "platform/DataFileWrite.h"
#include "platform/SafeFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class QIODevice;

// The reminders file: tag "RSaveFile", file version "001", a signed 32-bit count, then that many
// reminder records one after the other. Read once at start-up into ReminderTable; written about two
// seconds after a change (off the table's thread, from a state taken of the table) and at exit.
namespace RemindersModule {
class SavedReminders;
}

namespace Module1 {

inline const QByteArray kRemindersFileTag = QByteArrayLiteral("RSaveFile");
inline const QByteArray kRemindersFileVersion = QByteArrayLiteral("001");

inline constexpr char kRemindersFileName[] = "reminders.dat";
inline constexpr char kRemindersBackupName[] = "reminders.bak";
inline constexpr char kExampleRemindersFileName[] = "examplereminders.dat";
// What Save_Reminders says when the file could not be written, before the reason.
inline constexpr char kSaveRemindersError[] = "Error saving reminders";
// A reminders file larger than this is not read (a hundred thousand reminders take about a
// twentieth of it).
inline constexpr qint64 kMostRemindersFileBytes = qint64(512) << 20;

// Writes the whole file to `device`: every reminder whose slot is in use and not pending, in
// slot order. False when any write failed.
bool writeRemindersFile(QIODevice& device);
// The same from a state taken of the table, on any thread; gives the state back once it is read.
bool writeRemindersFile(QIODevice& device, RemindersModule::SavedReminders& state);

// The write of ReminderTable as it is now to `FileName`, taken at the cost of a copy of shared
// pointers. Its first step reads the reminders into the file's bytes in memory and gives them
// back; its second replaces the file only when every byte was written, and one that failed to
// load only once a copy of it is kept. Shows nothing.
platform::DataFileWrite remindersFileWrite(const QString& FileName);

// Writes ReminderTable to `FileName` (remindersFileWrite, run here). The file is replaced only
// when every byte was written, so a failed save leaves the previous file whole; with
// `tellFailure` the failure is reported to the user ("Error saving reminders" and the system's
// reason). Returns true when the file was written.
bool Save_Reminders(const QString& FileName, bool tellFailure = true);

// True when the last loadRemindersAtStartup read the user's file as it stands, whole.
bool remindersLoadedAsStored();

// Reads `FileName` into ReminderTable. 0 success; -1 the file cannot be read, is larger than
// kMostRemindersFileBytes, its tag is not "RSaveFile", or it is damaged; -2 its version is not
// "001" or a record has a version that is not read. The table is replaced only on success: on any
// failure it is left as it was. A file that fails while another program changes it is read again
// once it has settled (platform::loadSettled). Shows no message; `findings`, when given, tells
// what else the read found.
qint32 Load_Reminders(const QString& FileName, platform::LoadFindings* findings = nullptr);

// Reads the count and the records from the reader's position and, when all of them read well,
// replaces ReminderTable by slots 0 to count + 20 holding them in slots 0 to count - 1. Returns 0,
// the first failing record's result, or -1 for a count that is negative or larger than the bytes
// left can hold.
qint32 Load_Reminders_Data(platform::BinaryReader& FileN);

// The reminders step of start-up. When `userFolder` holds "reminders.dat" it is read; on success
// it is copied to "reminders.bak" (replacing the older copy) unless the backup is held; on
// failure the file is kept aside as "reminders.dat.unreadable" (or a numbered copy beside an
// older one), "reminders.bak" is held, the table is emptied to slots 0 to 20 and the user is
// told why and where the bytes were kept. A file larger than kMostRemindersFileBytes is moved aside unread
// instead. A file with bytes after its counted reminders keeps them loaded, is kept aside whole the same way,
// never becomes "reminders.bak", and the user is told. Without "reminders.dat", "examplereminders.dat" in
// `exampleFolder` is read when present (its result is not reported). Returns the result of the read of
// "reminders.dat", or 0 when there was none. With StartupBackup::AfterShow the copy to "reminders.bak" is
// left with platform::AfterFirstPicture (the toolbar makes it once it is on the screen); any save of the
// reminders makes it first, so it is always taken before the file can be written.
using StartupBackup = platform::StartupBackup;
qint32 loadRemindersAtStartup(const QString& userFolder, const QString& exampleFolder,
                              StartupBackup backup = StartupBackup::Now);

} // namespace Module1
