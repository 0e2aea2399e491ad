#pragma once

#include "platform/AfterFirstPicture.h"
#include "platform/ChangeCount.h"
#include "platform/DataFileWrite.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <vector>

// "Remind me again in": the choices offered (from "runagain.txt"), the queue of pending
// remind-again deliveries with its file "rareminders.dat", and the check that delivers them.
namespace MessageWinRoutines {

// One pending remind-again delivery; four 32-bit fields, in the order of the queue file.
struct RemindAgainEntry
{
    qint32 DueDay = 0;    // DayNumber on which it is due
    qint32 DueMinute = 0; // MinuteOfDay from which it is due
    qint32 rs_ID = 0;
    qint32 rs_ID2 = 0;

    friend bool operator==(const RemindAgainEntry&, const RemindAgainEntry&) = default;
};

// The choices in minutes, one per submenu item, in file order.
extern std::vector<qint32> RemindAgainOptions;
// Entries 0 to RemindAgainLastIndex are in use (in no meaningful order); the places after them
// are spare room.
extern std::vector<RemindAgainEntry> RemindAgainQueue;
extern qint32 RemindAgainLastIndex;

constexpr const char* kRemindAgainOptionsFile = "runagain.txt";
constexpr const char* kRemindAgainQueueFile = "rareminders.dat";
// At most this many choices are taken from "runagain.txt"; later ones are ignored.
constexpr int kMaxRemindAgainOptions = 101;
// The largest choice taken: the current minute of the day plus it still fits 32 bits.
constexpr qint32 kMaxRemindAgainMinutes = 2147483647 - 1439;
// The queue's places at start-up (0 to 100).
constexpr int kRemindAgainStartupLastPlace = 100;

// Start-up: empties the alert tables and the queue, reads the choices from "runagain.txt" and
// builds the "Remind me again in" submenu. The file is read from the data folder when it is
// there, else from the resource folder; when it is missing or holds no usable value, the eight
// defaults are taken and the default file is written into the data folder.
void LoadRemindAgainOptions();
// Takes the eight default choices 5, 10, 15, 30, 45, 60, 90, 120; with WriteToFile also writes
// the default "runagain.txt" into the data folder (a failed write is ignored; a non-empty file it
// replaces is kept aside first).
void SetDefaultRemindAgainOptions(bool WriteToFile);
// The bytes of the default "runagain.txt".
QByteArray defaultRemindAgainFile();
// The choices held in the text of a "runagain.txt": items separated by line ends or commas, each
// trimmed; a plain decimal number (optional sign and fraction) rounded half to even counts when
// it is from 1 to kMaxRemindAgainMinutes; at most kMaxRemindAgainOptions of them.
std::vector<qint32> parseRemindAgainOptions(const QByteArray& text);
// The submenu caption of a choice of Minutes, e.g. "1 hour and 30 minutes", "2 hours ".
QString remindAgainCaption(qint32 Minutes);
// The captions of RemindAgainOptions, in order (the submenu items).
QStringList remindAgainCaptions();

// Appends an entry; the array grows to the new last index + 10 places when full.
void AddRemindAgainEntry(qint32 rs_ID, qint32 rs_ID2, qint32 DueDay, qint32 DueMinute);
// Removes entry Index by moving the last entry into its place; an index past the last does
// nothing.
void DeleteRemindAgainEntry(qint32 Index);
// The 5000 ms check: delivers the entries due now (today, from their minute on) through
// ShowReminder when their reminder still exists, and drops them; drops entries of earlier days.
// An entry moved into a freed place waits for the next check.
void CheckRemindAgainQueue();

// The write of the queue as it is now to FileName through the safe-file writer, to run on any
// thread (once).
platform::DataFileWrite remindAgainQueueWrite(const QString& FileName);
// Writes the queue to FileName (remindAgainQueueWrite, run here); true when the file is in place.
bool SaveRemindAgainQueue(const QString& FileName);
// The queue's change count, moved by each of its write paths here (an entry added or removed,
// a load).
const platform::ChangeCount& remindAgainQueueChanges();
// Reads the queue from FileName. Takes the whole entries the file holds, up to its last index.
// True when every entry it announces was read. A file with another tag, a bad last index, fewer
// entries than it announces or bytes after them is kept aside (NAME.unreadable) first, and never
// becomes "rareminders.bak"; with a bad tag or last index the queue is left as it was. A file
// larger than any queue is moved aside unread. Each of these says so in one message, with where
// the bytes were kept. One that fails while another program changes it is read again once it has
// settled.
// After a good read the copy to "rareminders.bak" is made as `backup` says.
bool LoadRemindAgainQueue(const QString& FileName,
                          platform::StartupBackup backup = platform::StartupBackup::Now);
// True when the last LoadRemindAgainQueue read the file as it stands, whole.
bool remindAgainQueueLoadedAsStored();

// Empties the queue to places 0 to 100 and takes no choices (start-up, tests).
void resetRemindAgain();

} // namespace MessageWinRoutines
