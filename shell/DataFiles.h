#pragma once

#include "engine/ReminderFile.h"
#include "platform/SafeFile.h"

namespace platform {
class Timer;
}

#include <QString>

// The user's data files as start-up reads them and the exit writes them: the reminders, the
// remind-again queue, the links and the notes, each with its fallback when it is missing or
// cannot be read. A file that fails to load is kept as "NAME.unreadable" before the fallback
// takes its place, so the save at exit cannot destroy the user's only copy.
namespace DataFiles {

// The data-file step of start-up, in order: reminders (with "reminders.bak" after a good read,
// or the example reminders of `programFolder` for a new user), the remind-again queue, the links
// (or the built-in example links), the notes (or the example notes of `programFolder`, or the
// built-in ones). A failed read of the user's reminders, links or notes shows the one message
// box of that file.
// With Module1::StartupBackup::AfterShow the copies to "reminders.bak", "links.bak" and
// "notes.bak" and the reads of the links and notes files are left with
// platform::AfterFirstPicture: the link list and the notes are read by the first look at them
// (Module1::Global_LinkArray, NotesModule::archive) or once the toolbar is on the screen, and each
// save makes its copy first.
void loadDataFiles(const QString& userFolder, const QString& programFolder,
                   Module1::StartupBackup backup = Module1::StartupBackup::Now);

// From now on each data file is also written, by the writer of the exit, about two seconds after
// the first change of a burst to what it holds (one write for the burst): whatever the tables hold
// now is taken as written. A change is what moves its table's change count (the reminders, the
// remind-again queue, the categories), or, for the links and the notes, whose counts move at each
// hand-out of the list, bytes that differ from those last written. Nothing changed, nothing
// written, no timer running. A failed write says nothing and is tried again after the next
// change; the exit reports it.
void startAutoSave(const QString& userFolder);
// Ends the writes of startAutoSave (the exit writes everything itself).
void stopAutoSave();
// The timer of the writes (tests fire it); nullptr when they are not running.
platform::Timer* autoSaveTimer();

// The five data saves of the exit, in order: reminders, remind-again queue, links, notes and
// categories (a links or notes file still waiting is read first). Each save reports its own failure; a failed
// save does not stop the next one.
void saveDataFiles(const QString& userFolder);

} // namespace DataFiles
