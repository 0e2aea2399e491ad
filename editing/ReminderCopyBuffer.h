#pragma once

#include "engine/ReminderClass.h"

#include <QString>

namespace platform {
class ExitWrites;
class Timer;
} // namespace platform

// The reminder editor's copy buffer. Copy keeps the reminder's record in memory, which Paste
// reads at once, and hands it to be written into "temp.dat" in the user's data folder (never a
// folder that other users share) off the caller's thread, by the save policy every file of the
// user's goes through (platform::SavePolicy), so no click waits for the disk. The file is written
// whole or not at all, the newest copy winning over one whose write has not begun. A write that
// fails is said once, with the system's reason, and tried again quietly with the next Copy and
// every minute until one succeeds. No later start reads the file (a copy of an earlier run is
// never pasted), so the exit neither writes it nor waits for its write under way.
namespace ReminderCopyBuffer {

inline constexpr auto kFileName = "temp.dat";
// What the message of a failed write calls what the file holds.
inline constexpr auto kHolds = "the copied reminder";
inline constexpr auto kReadFailedMessage = "The copied reminder could not be read back. Nothing was pasted.";

// Set by the first Copy of the run and never cleared: a buffer left by an earlier run is never
// pasted.
extern bool ReminderCopied;

// The buffer's path.
QString bufferPath();

// Keeps `reminder` as the copy, sets ReminderCopied and hands its record to be written into the
// buffer; returns at once.
void Copy(const ReminderClass& reminder);

// Whether Paste has anything to read: a Copy of this run.
bool HasCopy();

// Reads the copy into `into`. 0 on success; the reader's -1 or -2 when the record cannot be read
// (also when there is no copy), and `into` is then left exactly as it was.
qint32 Read(ReminderClass& into);

// The exit: the buffer's writes not begun are dropped, and nothing is added to `exit` (the
// reminder itself is in the reminders file); a write under way is left to the disk. A copy made
// later is kept in memory only. Safe to call twice; without `exit`, the same.
void finish(platform::ExitWrites& exit);
void finish();

// For tests: waits for the writes handed to the writer, takes what they gave and shows what they
// have to tell. The timer that tries a failed write again (nullptr before the first Copy).
void finishWrites();
platform::Timer* retryTimer();
// For tests: the state of a fresh run (a write under way is waited for first).
void resetCopyBuffer();

} // namespace ReminderCopyBuffer
