#include "shell/DataFiles.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/ThreadHeap.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QFileInfo>

#include <future>
#include <optional>
#include <system_error>
#include <type_traits>
#include <utility>

namespace DataFiles {

namespace {

// The heap a links or notes file needs while it is read, for each byte of the file: its texts
// in UTF-16 and the records around them.
constexpr qint64 kHeapPerFileByte = 4;

QString inFolder(const QString& folder, const char* name)
{
    return platform::joinPath(folder, QString::fromLatin1(name));
}

// Starts `read` on a thread of its own, its heap made ready for about `heapBytes` first (else the
// thread grows it in small steps that hold up the reminders' reading threads); an invalid future
// when no thread could be started (the file is then read where its result is taken).
template <typename Read, typename... Args>
auto readOnThread(qint64 heapBytes, Read read, Args&&... args)
    -> std::future<std::invoke_result_t<Read, std::decay_t<Args>...>>
{
    try {
        return std::async(
            std::launch::async,
            [heapBytes, read](std::decay_t<Args>... taken) {
                const platform::ThreadHeapReserve heap(static_cast<size_t>(heapBytes));
                return read(std::move(taken)...);
            },
            std::forward<Args>(args)...);
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace

void loadDataFiles(const QString& userFolder, const QString& programFolder, Module1::StartupBackup backup)
{
    // The links and notes files are read on threads of their own while the reminders load (on
    // several), and taken in the same order as before once the reminders are in.
    const QString links = inFolder(userFolder, "links.dat");
    const QString notes = inFolder(userFolder, "notes.dat");
    std::future<Module1::LinksFileRead> linksRead;
    if (const QFileInfo file(links); file.isFile())
        linksRead = readOnThread(file.size() * kHeapPerFileByte, Module1::readLinksFile, links,
                                 Module1::Global_LinkArray);
    std::future<Module1::NotesFileRead> notesRead;
    if (const QFileInfo file(notes); file.isFile())
        notesRead =
            readOnThread(file.size() * kHeapPerFileByte, Module1::readNotesFile, notes, NotesModule::Notes);

    // Reminders: a failed read is kept aside, the table emptied to slots 0 to 20 and the user
    // told why; a good one is copied to "reminders.bak".
    Module1::loadRemindersAtStartup(userFolder, programFolder, backup);

    const QString queue = inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile);
    if (QFileInfo(queue).isFile())
        MessageWinRoutines::LoadRemindAgainQueue(queue);

    std::optional<Module1::LinksFileRead> linksGot;
    if (linksRead.valid())
        linksGot = linksRead.get();
    Module1::loadLinksAtStartup(userFolder, backup, linksGot ? &*linksGot : nullptr);
    std::optional<Module1::NotesFileRead> notesGot;
    if (notesRead.valid())
        notesGot = notesRead.get();
    Module1::loadNotesAtStartUp(userFolder, programFolder, backup, notesGot ? &*notesGot : nullptr);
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
