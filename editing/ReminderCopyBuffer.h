#pragma once

#include "engine/ReminderClass.h"

#include <QString>

// The reminder editor's copy buffer: one reminder record in "temp.dat" in the user's data
// folder (never a folder that other users share), written whole or not at all.
namespace ReminderCopyBuffer {

inline constexpr auto kFileName = "temp.dat";
inline constexpr auto kWriteFailedMessage = "The reminder could not be copied: ";
inline constexpr auto kReadFailedMessage = "The copied reminder could not be read back. Nothing was pasted.";

// Set by the first Copy of the run and never cleared: a buffer left by an earlier run is never
// pasted.
extern bool ReminderCopied;

// The buffer's path.
QString bufferPath();

// Writes `reminder` into the buffer and sets ReminderCopied. False when the file could not be
// written; `error` then says why, the previous buffer stays whole and ReminderCopied is kept.
bool Copy(const ReminderClass& reminder, QString* error = nullptr);

// Whether Paste has anything to read: a Copy of this run and the file present.
bool HasCopy();

// Reads the buffer into `into`. 0 on success; the reader's -1 or -2 when the record cannot be
// read, and `into` is then left exactly as it was.
qint32 Read(ReminderClass& into);

// For tests: the state of a fresh run.
void resetCopyBuffer();

} // namespace ReminderCopyBuffer
