#pragma once

#include "engine/ReminderFile.h"
#include "platform/SafeFile.h"

#include <QString>

#include <functional>

namespace platform {
class ExitWrites;
class Timer;
} // namespace platform

// The user's data files as start-up reads them, the writes after a change and the exit write
// them: the reminders, the remind-again queue, the links, the notes and the categories, each with
// its fallback when it is missing or cannot be read. A file that fails to load is kept as
// "NAME.unreadable" before the fallback takes its place, so no save can destroy the user's only
// copy. Every write only reads the tables.
namespace DataFiles {

// The data-file step of start-up, in order: reminders (with "reminders.bak" after a good read,
// or the example reminders of `programFolder` for a new user), the remind-again queue, the links
// (or the built-in example links), the notes (or the example notes of `programFolder`, or the
// built-in ones). A failed read of the user's reminders, links or notes shows the one message
// box of that file; so do a damaged remind-again queue and categories file. The files that cannot
// be written as they stand (a folder in a file's place, no permission, a read-only file system)
// are named in one message.
// With Module1::StartupBackup::AfterShow the copies to "reminders.bak", "links.bak" and
// "notes.bak" and the reads of the links and notes files are left with
// platform::AfterFirstPicture: the link list and the notes are read by the first look at them
// (Module1::Global_LinkArray, NotesModule::archive) or once the toolbar is on the screen, and each
// save makes its copy first.
void loadDataFiles(const QString& userFolder, const QString& programFolder,
                   Module1::StartupBackup backup = Module1::StartupBackup::Now);

// From now on each data file is also written about two seconds after the first change of a burst
// to what it holds (one write for the burst): its state is taken here at next to no cost, read
// into the file's bytes on one thread of its own as soon as it is taken and written on another,
// one write at a time, the newest state of a file replacing one not yet begun. A change is what
// moves its table's change count (the reminders, the remind-again queue, the links when the list
// is saved, the notes, the categories); what the start-up changed after a file's load counts.
// Nothing changed, nothing written, no timer running. The first failed write of a file says so
// once, with the system's reason, from the event loop; it is tried again quietly after the next
// change of any table and at least every minute until it succeeds. `writeAlso`, when given, runs
// with each of these writes, for what changes beside the tables (the settings, which write only
// what differs from their files; a count it moves starts the timer as a table's does), and once
// about two seconds after this call, for what the start-up changed of it.
void startAutoSave(const QString& userFolder, std::function<void()> writeAlso = {});
// Ends the writes of startAutoSave after the write under way (the exit writes everything itself).
void stopAutoSave();
// The timer of the writes, and the one that tries a failed write again (tests fire them); nullptr
// when the writes are not running.
platform::Timer* autoSaveTimer();
platform::Timer* autoSaveRetryTimer();
// Waits for the writes handed to their threads, takes what they gave and shows what they have to
// tell (tests, measures).
void finishWrites();

// The five data saves of the exit, added to `exit` to be written side by side with its other
// writes: reminders, remind-again queue, links, notes and categories (a links or notes file still
// waiting is read first), each replacing its file after its write under way. A file that holds
// its table as it stands (read well at start-up or written since, and unchanged) and whose bytes
// are still those the program read or wrote (not removed, replaced or cut since) is not written
// again; what another program put there is kept beside it first. A save that fails says so, in
// that order, with a message that names the file and gives the system's reason; it does not stop
// the others.
void saveDataFiles(const QString& userFolder, platform::ExitWrites& exit);
// The same, written here.
void saveDataFiles(const QString& userFolder);

// For tests: the writes stopped and nothing known of the files, as before the first load.
void resetDataFiles();

} // namespace DataFiles
