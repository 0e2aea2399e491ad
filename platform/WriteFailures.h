#pragma once

#include "platform/DataFileWrite.h"

#include <QString>

namespace platform {

// How often a file whose write failed is tried again while nothing else asks for a write.
inline constexpr int kFailedWriteRetryMs = 60 * 1000;

// What the user has been told of the writes of one file of theirs (a data file, a settings file):
// the first failure since a write of it last succeeded is said once, with the system's reason;
// the retries are quiet until one succeeds, and a failure after that is said again.
class WriteFailureNotice
{
public:
    // A write of `path`, which holds `holds` ("your notes"), failed for `reason`: the first time,
    // one message says so, from the event loop (never inside a write's own steps): the file, the
    // reason, that the earlier version is kept and that the program keeps trying.
    void failed(const QString& holds, const QString& path, const QString& reason);
    // A write of the file succeeded: its next failure is said again.
    void written() { m_told = false; }
    // The user knows already that the file cannot be written (the start-up named it).
    void told() { m_told = true; }

private:
    bool m_told = false;
};

// Shows now what failed writes have to tell and the event loop has not shown yet (tests,
// measures).
void tellFailedWritesNow();
// Drops what failed writes have to tell: the exit says itself what it could not write.
void forgetFailedWrites();

// What the exit says of a file of the user's that it could not write: `saveError` ("Error saving
// notes") and the system's reason, in one critical message.
void tellExitFailure(const QString& saveError, const QString& reason);

// Both steps of `write`, here (writeNow); with `tellFailure`, a write that fails is said as the
// exit says it (tellExitFailure with `saveError`). True when the file was written.
bool saveNow(const DataFileWrite& write, const QString& saveError, bool tellFailure);

} // namespace platform
