#pragma once

#include "platform/DataFileWrite.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// How often a file whose write failed is tried again while nothing else asks for a write.
inline constexpr int kFailedWriteRetryMs = 60 * 1000;

// One write of a file of the user's that failed, as its messages say it: the file, the system's
// reason, and whether an earlier version of the file is still in its place (none when the file
// did not exist, or something that is not a file stands there).
struct FailedWrite
{
    QString path;
    QString reason;
    bool earlierKept = true;
};

// Whether an earlier version stands at `path` after a write of it failed (the safe write leaves
// the old file whole): a file is there.
bool earlierVersionKept(const QString& path);

// The message of a failed write while the program runs: what the file holds ("your notes"), its
// path, the reason, that the earlier version is kept (when there is one) and that the program
// keeps trying.
QString runningFailureText(const QString& holds, const FailedWrite& failure);
// The message of a failed write at the exit: `saveError` ("Error saving notes"), then the path,
// the reason and that the earlier version is kept (when there is one).
QString exitFailureText(const QString& saveError, const FailedWrite& failure);

// What the user has been told of the writes of one file of theirs (a data file, a settings file):
// the first failure since a write of it last succeeded is said once, with the system's reason;
// the retries are quiet until one succeeds, and a failure after that is said again.
class WriteFailureNotice
{
public:
    // A write of a file that holds `holds` failed: the first time, one message says so
    // (runningFailureText), from the event loop (never inside a write's own steps).
    void failed(const QString& holds, const FailedWrite& failure);
    // A write of the file succeeded: its next failure is said again.
    void written() { m_told = false; }
    // The user knows already that the file cannot be written (the start-up named it).
    void told() { m_told = true; }

private:
    bool m_told = false;
};

// Another program's version of a file of the user's, kept before a write of ours replaced it: the
// file, where the version was kept (keepOthersVersion), and whether the write went through.
struct KeptVersion
{
    QString path;
    QString keptAs;
    bool written = true;
};

// What is said of a kept version of a file that holds `holds` ("your notes"): the file, the copy,
// both with their folders, and that the file now holds what the program holds.
QString keptVersionText(const QString& holds, const KeptVersion& kept);
// Says keptVersionText once, from the event loop (or with the exit's messages, at its end).
void tellKeptVersion(const QString& holds, const KeptVersion& kept);

// Shows now what the writes have to tell and the event loop has not shown yet (tests, measures,
// the exit's end).
void tellFailedWritesNow();
// Drops what failed writes have to tell: the exit says itself what it could not write. What
// kept versions have to tell stays.
void forgetFailedWrites();
// Drops everything the writes have to tell (tests).
void forgetWhatWritesTell();

// What the exit says of a file of the user's that it could not write (exitFailureText), in one
// critical message: shown by the next tellFailedWritesNow (ExitWrites::run, once every write has
// ended), before anything else it shows.
void tellExitFailure(const QString& saveError, const FailedWrite& failure);
// `listener` hears, at each tellFailedWritesNow and before its first box, every text the exit says
// of the user's files (empty: none): tellExitFailure's (`failures`) and each kept version's
// (keptVersionText). An exit whose messages reach nobody, or whose display ends while they are
// shown, keeps them for the next start.
void setExitMessageListener(
    std::function<void(const QStringList& failures, const QStringList& kept)> listener);

// Both steps of `write` of `path`, here (writeNow); with `tellFailure`, a write that fails is said
// as the exit says it (tellExitFailure with `saveError`). True when the file was written.
bool saveNow(const DataFileWrite& write, const QString& path, const QString& saveError, bool tellFailure);

} // namespace platform
