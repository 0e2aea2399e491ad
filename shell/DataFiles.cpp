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

// The links and notes files of a start-up that draws the toolbar first, left to be read after the
// first picture or by the first road that needs them (takeWaitingLinks, takeWaitingFiles).
struct WaitingFiles
{
    bool links = false;
    bool notes = false;
    QString userFolder;
    QString programFolder;
};

WaitingFiles s_waiting;

std::future<Module1::LinksFileRead> startLinksRead(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    return readOnThread(file.size() * kHeapPerFileByte, Module1::readLinksFile, path,
                        Module1::Global_LinkArray);
}

std::future<Module1::NotesFileRead> startNotesRead(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    return readOnThread(file.size() * kHeapPerFileByte, Module1::readNotesFile, path, NotesModule::Notes);
}

// What the read on its thread gave, or nothing (the file is then read where it is taken).
template <typename Read>
std::optional<Read> resultOf(std::future<Read>& read)
{
    if (!read.valid())
        return std::nullopt;
    return read.get();
}

void takeLinks(const QString& userFolder, Module1::StartupBackup backup,
               std::future<Module1::LinksFileRead> read)
{
    std::optional<Module1::LinksFileRead> got = resultOf(read);
    Module1::loadLinksAtStartup(userFolder, backup, got ? &*got : nullptr);
}

void takeNotes(const QString& userFolder, const QString& programFolder, Module1::StartupBackup backup,
               std::future<Module1::NotesFileRead> read)
{
    std::optional<Module1::NotesFileRead> got = resultOf(read);
    Module1::loadNotesAtStartUp(userFolder, programFolder, backup, got ? &*got : nullptr);
}

} // namespace

void loadDataFiles(const QString& userFolder, const QString& programFolder, Module1::StartupBackup backup)
{
    // What an earlier load left waiting belongs to tables that are read again now.
    s_waiting = {};
    // Nothing on the toolbar's first picture shows the links or the notes, and a file read
    // beside the reminders holds their reading threads up: a start-up that draws the toolbar
    // first reads them afterwards.
    const bool afterShow = backup == Module1::StartupBackup::AfterShow;
    // Otherwise they are read on threads of their own while the reminders load (on several),
    // and taken in the same order as before once the reminders are in.
    std::future<Module1::LinksFileRead> linksRead;
    std::future<Module1::NotesFileRead> notesRead;
    if (!afterShow) {
        linksRead = startLinksRead(inFolder(userFolder, "links.dat"));
        notesRead = startNotesRead(inFolder(userFolder, "notes.dat"));
    }

    // Reminders: a failed read is kept aside, the table emptied to slots 0 to 20 and the user
    // told why; a good one is copied to "reminders.bak".
    Module1::loadRemindersAtStartup(userFolder, programFolder, backup);

    const QString queue = inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile);
    if (QFileInfo(queue).isFile())
        MessageWinRoutines::LoadRemindAgainQueue(queue);

    if (afterShow) {
        s_waiting = {true, true, userFolder, programFolder};
        return;
    }
    takeLinks(userFolder, backup, std::move(linksRead));
    takeNotes(userFolder, programFolder, backup, std::move(notesRead));
}

void takeWaitingLinks()
{
    if (!s_waiting.links)
        return;
    // Marked taken first: a message box of the take runs the event loop, and whatever asks for
    // the links meanwhile finds them taken.
    s_waiting.links = false;
    const QString userFolder = s_waiting.userFolder;
    takeLinks(userFolder, Module1::StartupBackup::AfterShow, {});
}

void takeWaitingFiles()
{
    // Both at once: the notes on a thread of their own while the links are read here.
    std::future<Module1::NotesFileRead> notesRead;
    if (s_waiting.links && s_waiting.notes)
        notesRead = startNotesRead(inFolder(s_waiting.userFolder, "notes.dat"));
    takeWaitingLinks();
    if (!s_waiting.notes)
        return; // taken meanwhile, while a message box of the links was open
    s_waiting.notes = false;
    const WaitingFiles taken = s_waiting;
    takeNotes(taken.userFolder, taken.programFolder, Module1::StartupBackup::AfterShow, std::move(notesRead));
}

void forgetWaitingFiles()
{
    s_waiting = {};
}

void saveDataFiles(const QString& userFolder)
{
    // Links and notes still being read are taken first: the files are written with what they
    // hold, never with the empty tables of the start-up.
    takeWaitingFiles();
    Module1::Save_Reminders(inFolder(userFolder, Module1::kRemindersFileName));
    MessageWinRoutines::SaveRemindAgainQueue(inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile));
    Module1::Save_Links(inFolder(userFolder, "links.dat"));
    Module1::Save_Notes(inFolder(userFolder, "notes.dat"));
    RemindersModule::SaveCategories(userFolder);
}

} // namespace DataFiles
