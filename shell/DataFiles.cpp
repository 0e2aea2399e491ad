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
#include "platform/Timer.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>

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

namespace {

// How long after the first change of a burst its files are written.
constexpr int kAutoSaveDelayMs = 2000;

// What each file held at its last write, as the change counts of its table said then; for the
// notes, whose count moves at every hand-out, and the links, whose count also moves when the
// menus' tree is built at start-up, also a hash of the bytes written.
struct Written
{
    quint64 reminders = 0;
    quint64 queue = 0;
    quint64 categories = 0;
    quint64 links = 0;
    quint64 notes = 0;
    size_t linksBytes = 0;
    size_t notesBytes = 0;
};

size_t linksFileHash()
{
    const LinkArray& list = Module1::Global_LinkArray();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Module1::writeLinksFile(buffer, list, static_cast<qint32>(Module1::linkListEnd(list)) - 1);
    return qHash(buffer.data());
}

size_t notesFileHash()
{
    const NotesModule::NotesArchive& archive = NotesModule::archive();
    // The save moves the notes in use to the front first; the same on a copy.
    std::vector<NoteRecord> notes = archive.Notes;
    const qint32 lastIndex = Module1::compactNotes(notes);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Module1::writeNotesFile(buffer, archive.NoteCategories, notes, lastIndex);
    return qHash(buffer.data());
}

// The files as they are now: what the tables hold is in them.
Written writtenNow()
{
    Written w;
    w.linksBytes = linksFileHash();
    w.notesBytes = notesFileHash();
    w.reminders = RemindersModule::reminderTableChanges().value();
    w.queue = MessageWinRoutines::remindAgainQueueChanges().value();
    w.categories = RemindersModule::categoryTableChanges().value();
    w.links = Module1::linkListChanges().value();
    w.notes = NotesModule::archiveChanges().value();
    return w;
}

struct AutoSave
{
    QString userFolder;
    Written written;
    platform::Timer timer{kAutoSaveDelayMs, false};
};

AutoSave* s_autoSave = nullptr;

// Writes each file whose table changed since its last write, through the exit's writers; a
// file that cannot be written (or that its guard keeps) is tried again after the next change,
// and the exit reports it.
void writeWhatChanged(AutoSave& a)
{
    const QString& folder = a.userFolder;
    Written& w = a.written;
    const quint64 reminders = RemindersModule::reminderTableChanges().value();
    if (reminders != w.reminders &&
        Module1::Save_Reminders(inFolder(folder, Module1::kRemindersFileName), false))
        w.reminders = reminders;
    const quint64 queue = MessageWinRoutines::remindAgainQueueChanges().value();
    if (queue != w.queue &&
        MessageWinRoutines::SaveRemindAgainQueue(inFolder(folder, MessageWinRoutines::kRemindAgainQueueFile)))
        w.queue = queue;
    const quint64 categories = RemindersModule::categoryTableChanges().value();
    if (categories != w.categories && RemindersModule::SaveCategories(folder))
        w.categories = categories;
    if (Module1::linkListChanges().value() != w.links) {
        const size_t bytes = linksFileHash();
        if (bytes == w.linksBytes || Module1::Save_Links(inFolder(folder, "links.dat"), false))
            w.linksBytes = bytes;
        w.links = Module1::linkListChanges().value();
    }
    if (NotesModule::archiveChanges().value() != w.notes) {
        const size_t bytes = notesFileHash();
        if (bytes == w.notesBytes || Module1::Save_Notes(inFolder(folder, "notes.dat"), false))
            w.notesBytes = bytes;
        w.notes = NotesModule::archiveChanges().value();
    }
}

} // namespace

void startAutoSave(const QString& userFolder)
{
    stopAutoSave();
    s_autoSave = new AutoSave;
    s_autoSave->userFolder = userFolder;
    s_autoSave->written = writtenNow();
    s_autoSave->timer.setHandler([] {
        AutoSave& a = *s_autoSave;
        a.timer.setEnabled(false);
        platform::ChangeCount::takeMoved();
        writeWhatChanged(a);
        // What the writes read themselves is no change.
        platform::ChangeCount::takeMoved();
        a.timer.setEnabled(false);
    });
    platform::ChangeCount::setMovedHandler([] {
        if (s_autoSave)
            s_autoSave->timer.setEnabled(true);
    });
    // The looks at the tables above are no change either.
    platform::ChangeCount::takeMoved();
}

void stopAutoSave()
{
    platform::ChangeCount::setMovedHandler({});
    delete std::exchange(s_autoSave, nullptr);
}

platform::Timer* autoSaveTimer()
{
    return s_autoSave ? &s_autoSave->timer : nullptr;
}

void saveDataFiles(const QString& userFolder)
{
    // Everything is written here.
    stopAutoSave();
    // A links or notes file still waiting is read by the first look at its table below: the files
    // are written with what they hold, never with the empty tables of the start-up.
    Module1::Save_Reminders(inFolder(userFolder, Module1::kRemindersFileName));
    MessageWinRoutines::SaveRemindAgainQueue(inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile));
    Module1::Save_Links(inFolder(userFolder, "links.dat"));
    Module1::Save_Notes(inFolder(userFolder, "notes.dat"));
    RemindersModule::SaveCategories(userFolder);
}

} // namespace DataFiles
