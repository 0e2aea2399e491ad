#pragma once

#include "engine/ReminderFile.h"
#include "platform/SafeFile.h"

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

// The five data saves of the exit, in order: reminders, remind-again queue, links, notes and
// categories (a links or notes file still waiting is read first). Each save reports its own failure; a failed
// save does not stop the next one.
void saveDataFiles(const QString& userFolder);

} // namespace DataFiles
