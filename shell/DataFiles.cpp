#include "shell/DataFiles.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "platform/Paths.h"

namespace DataFiles {

namespace {

QString inFolder(const QString& folder, const char* name)
{
    return platform::joinPath(folder, QString::fromLatin1(name));
}

} // namespace

void LoadDataFiles(const QString& userFolder, const QString& programFolder)
{
    // Reminders: the reader keeps the failed file aside, empties the table and tells the user.
    Module1::loadRemindersAtStartup(userFolder, programFolder);

    // Remind-again queue: "rareminders.dat", when present, is read by
    // MessageWinRoutines::LoadRemindAgainQueue (wired when the queue is built).
}

void SaveDataFiles(const QString& userFolder)
{
    Module1::Save_Reminders(inFolder(userFolder, Module1::kRemindersFileName));
    // Remind-again queue: MessageWinRoutines::SaveRemindAgainQueue with "rareminders.dat"
    // (wired when the queue is built).
    RemindersModule::SaveCategories(userFolder);
}

} // namespace DataFiles
