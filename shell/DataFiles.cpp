#include "shell/DataFiles.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QFileInfo>

namespace DataFiles {

namespace {

QString inFolder(const QString& folder, const char* name)
{
    return platform::joinPath(folder, QString::fromLatin1(name));
}

} // namespace

void loadDataFiles(const QString& userFolder, const QString& programFolder, Module1::StartupBackup backup)
{
    // Reminders: a failed read is kept aside, the table emptied to slots 0 to 20 and the user
    // told why; a good one is copied to "reminders.bak".
    Module1::loadRemindersAtStartup(userFolder, programFolder, backup);

    const QString queue = inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile);
    if (QFileInfo(queue).isFile())
        MessageWinRoutines::LoadRemindAgainQueue(queue);

    Module1::loadLinksAtStartup(userFolder);
    Module1::loadNotesAtStartUp(userFolder, programFolder);
}

void saveDataFiles(const QString& userFolder)
{
    Module1::Save_Reminders(inFolder(userFolder, Module1::kRemindersFileName));
    MessageWinRoutines::SaveRemindAgainQueue(inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile));
    Module1::Save_Links(inFolder(userFolder, "links.dat"));
    Module1::Save_Notes(inFolder(userFolder, "notes.dat"));
    RemindersModule::SaveCategories(userFolder);
}

} // namespace DataFiles
