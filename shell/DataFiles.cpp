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

#include <optional>

namespace DataFiles {

namespace {

QString inFolder(const QString& folder, const char* name)
{
    return platform::joinPath(folder, QString::fromLatin1(name));
}

// A "reminders.dat" that failed to load and of which no copy could be kept: the exit must not
// write the emptied table over it until a copy exists.
QString s_unprotectedReminders;

bool copyKept(const QString& path)
{
    std::optional<QByteArray> original = platform::readWholeFile(path);
    return original && platform::readWholeFile(platform::asideName(path)) == original;
}

void saveReminders(const QString& path)
{
    if (!s_unprotectedReminders.isEmpty() && path == s_unprotectedReminders) {
        if (!platform::keepAside(path)) {
            platform::services().dialogs->msgBox(QStringLiteral("Error saving reminders"),
                                                 platform::vbCritical + platform::vbOKOnly);
            return;
        }
        s_unprotectedReminders.clear();
    }
    Module1::Save_Reminders(path);
}

} // namespace

void LoadDataFiles(const QString& userFolder, const QString& programFolder)
{
    // Reminders: a failed read is kept aside, the table emptied to slots 0 to 20 and the user
    // told why; a good one is copied to "reminders.bak".
    s_unprotectedReminders.clear();
    const QString reminders = inFolder(userFolder, Module1::kRemindersFileName);
    if (Module1::loadRemindersAtStartup(userFolder, programFolder) != 0 && !copyKept(reminders))
        s_unprotectedReminders = reminders;

    const QString queue = inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile);
    if (QFileInfo(queue).isFile())
        MessageWinRoutines::LoadRemindAgainQueue(queue);

    Module1::loadLinksAtStartUp(userFolder);
    Module1::loadNotesAtStartUp(userFolder, programFolder);
}

void SaveDataFiles(const QString& userFolder)
{
    saveReminders(inFolder(userFolder, Module1::kRemindersFileName));
    MessageWinRoutines::SaveRemindAgainQueue(inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile));
    Module1::Save_Links(inFolder(userFolder, "links.dat"));
    Module1::Save_Notes(inFolder(userFolder, "notes.dat"));
    RemindersModule::SaveCategories(userFolder);
}

} // namespace DataFiles
