#pragma once

#include "platform/DataFileWrite.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace platform {

class ExitWrites;
class Timer;

// The writes of the settings files (the registry's hive files, the autostart entry), which the
// setup dialog's OK, the setup wizard's Finish and the exit ask for. Nothing that asks for one
// waits for the disk: the content is taken where it is asked for (a settings file is small) and
// handed to a writer with threads of its own (platform::BackgroundWriter, as the data files'
// writes), one write at a time, the newest content of a file replacing one not begun. A content
// is written as one safe replace, so a kill leaves the old file or the new one. A write that
// fails keeps the content asked for, says so once (platform::WriteFailureNotice) and is tried
// again quietly at the next write asked for and every minute, until it succeeds; a file another
// program changed meanwhile is kept as a numbered copy first; the exit writes each file whose
// content is not on disk yet, after the write of it under way (platform::SavePolicy holds these
// rules for the data files too).
namespace SettingsFiles {

// What a settings file is to hold: its bytes, or nothing when there is to be no file.
using Content = std::optional<QByteArray>;

// One settings file: where it is, what the messages call what it holds ("your settings"), what
// the exit says when it cannot write it, and how it is made to hold a content. `replace` runs on
// a writing thread and may wait for the disk as long as the disk takes; it shows nothing; it
// writes and removes the file through writeFileSafely and removeFileSafely. With `restoredAtExit`,
// the exit also writes the file when its bytes on disk are no longer those last read or written
// (removed, replaced, cut), and another program's version is kept before a write replaces it;
// without, it trusts what it knows (a file the desktop's own settings may edit or remove on
// purpose).
struct File
{
    QString path;
    QString holds;
    QString saveError;
    std::function<WriteResult(const Content&)> replace;
    bool restoredAtExit = true;
};

// Says what `path` holds as it was just read (`read`: its bytes; nothing: not there), so that
// asking for the same content writes nothing; nothing is said while a content asked for it is not
// on disk yet.
void known(const QString& path, const Content& content, const Content& read);
// Says that `path` was just read as it stands (`read`: its bytes; nothing: not there), what it
// holds not understood (a damaged file kept aside): a write over it keeps no other copy of these
// bytes. Nothing is said while a content asked for it is not on disk yet.
void readAsItStands(const QString& path, const Content& read);

// Asks for `file` to hold `content`, and returns at once. A content that the file holds already,
// or that is already asked for it, is not written again. Files whose write failed are tried
// again now.
void write(const File& file, const Content& content);

// The content last asked for `path` while it is not known to be on disk (waiting, being
// written, or failed and to be tried again); nothing when there is none.
std::optional<Content> waiting(const QString& path);

// The exit: drops the writes not begun, takes the last contents that `lastChanges` asks for
// (none of them written yet), then adds to `exit`, to be written beside the exit's other writes,
// once, each file whose content is not on disk (after its write under way, if any) or whose
// bytes moved, saying with tellExitFailure those it cannot write. From then on every write is
// made where it is asked for. Safe to call twice: a second call does nothing.
void finish(const std::function<void()>& lastChanges, ExitWrites& exit);
// The same, written here.
void finish(const std::function<void()>& lastChanges = {});

// For tests: waits for the writes handed to the writer, takes what they gave and shows what
// they have to tell. The timer that tries a failed write again (nullptr before the first write).
void finishWrites();
Timer* retryTimer();
// For tests: the writes under way ended, the others dropped, nothing known of any file.
void reset();

} // namespace SettingsFiles

} // namespace platform
