#include "shell/DataFiles.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "platform/AfterFirstPicture.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/ThreadHeap.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QFileInfo>

#include <future>
#include <memory>
#include <optional>
#include <string>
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

std::future<Module1::LinksFileRead> startLinksRead(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    return readOnThread(file.size() * kHeapPerFileByte, Module1::readLinksFile, path);
}

std::future<Module1::NotesFileRead> startNotesRead(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return {};
    return readOnThread(file.size() * kHeapPerFileByte, Module1::readNotesFile, path);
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

// The name the start of the notes' read on a thread of its own waits under: left before the
// links, so that taking everything after the first picture reads the notes while the links are
// read.
constexpr std::string_view kNotesReadAhead = "notes file read ahead";

// Leaves the links and notes files of `userFolder` for after the first picture.
void leaveLinksAndNotes(const QString& userFolder, const QString& programFolder)
{
    namespace later = platform::AfterFirstPicture;
    auto notesRead = std::make_shared<std::future<Module1::NotesFileRead>>();
    later::leave(std::string(kNotesReadAhead),
                 [userFolder, notesRead] { *notesRead = startNotesRead(inFolder(userFolder, "notes.dat")); });
    later::leave(std::string(Module1::kLinksFileWaiting),
                 [userFolder] { takeLinks(userFolder, Module1::StartupBackup::AfterShow, {}); });
    later::leave(std::string(NotesModule::kNotesFileWaiting), [userFolder, programFolder, notesRead] {
        later::forget(kNotesReadAhead);
        takeNotes(userFolder, programFolder, Module1::StartupBackup::AfterShow, std::move(*notesRead));
    });
}

} // namespace

void loadDataFiles(const QString& userFolder, const QString& programFolder, Module1::StartupBackup backup)
{
    // What an earlier load left waiting belongs to tables that are read again now.
    platform::AfterFirstPicture::forget(Module1::kLinksFileWaiting);
    platform::AfterFirstPicture::forget(NotesModule::kNotesFileWaiting);
    platform::AfterFirstPicture::forget(kNotesReadAhead);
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
        leaveLinksAndNotes(userFolder, programFolder);
        return;
    }
    takeLinks(userFolder, backup, std::move(linksRead));
    takeNotes(userFolder, programFolder, backup, std::move(notesRead));
}

void saveDataFiles(const QString& userFolder)
{
    // A links or notes file still waiting is read by the first look at its table below: the files
    // are written with what they hold, never with the empty tables of the start-up.
    Module1::Save_Reminders(inFolder(userFolder, Module1::kRemindersFileName));
    MessageWinRoutines::SaveRemindAgainQueue(inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile));
    Module1::Save_Links(inFolder(userFolder, "links.dat"));
    Module1::Save_Notes(inFolder(userFolder, "notes.dat"));
    RemindersModule::SaveCategories(userFolder);
}

} // namespace DataFiles
