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

#include "platform/BackgroundWriter.h"
#include "platform/Dialogs.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>

#include <algorithm>
#include <array>
#include <future>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// One data file of the user folder: the change count of what it holds, and what takes the write of
// its state as it is now (on this thread, at next to no cost: the reminders are shared, the other
// tables small or implicitly shared) for the writing thread.
struct DataFile
{
    const char* name;
    const platform::ChangeCount& (*changes)();
    platform::DataFileWrite (*take)(const QString& path);
};

// In the order the exit writes them.
const DataFile kFiles[] = {
    {Module1::kRemindersFileName, &RemindersModule::reminderTableChanges, &Module1::remindersFileWrite},
    {MessageWinRoutines::kRemindAgainQueueFile, &MessageWinRoutines::remindAgainQueueChanges,
     &MessageWinRoutines::remindAgainQueueWrite},
    // The list as last saved: an edit the links editor has not saved, or that its "No" undid, is
    // not in the file.
    {"links.dat", &Module1::linkListChanges, &Module1::savedLinksFileWrite},
    {"notes.dat", &NotesModule::archiveChanges, &Module1::notesFileWrite},
    {RemindersModule::kCategoriesFileName, &RemindersModule::categoryTableChanges,
     &RemindersModule::categoriesFileWrite},
};
constexpr size_t kFileCount = std::size(kFiles);

// Where each file stands: the change count of what it holds, the count of the write under way (or
// waiting on the writing thread), and whether its last write failed.
struct FileState
{
    quint64 written = 0;
    std::optional<quint64> writing;
    bool failed = false;
};

// The change counts of what each file held right after its load, or nothing (not loaded since
// the writes last stopped): what the start-up changes after the load is a change.
std::array<std::optional<quint64>, kFileCount> s_asLoaded;

size_t fileIndex(const char* name)
{
    for (size_t i = 0; i < kFileCount; ++i) {
        if (std::string_view(kFiles[i].name) == name)
            return i;
    }
    return kFileCount;
}

// Called after a file's load: what its table holds now is what the file holds.
void loaded(const char* name)
{
    const size_t i = fileIndex(name);
    if (i < kFileCount)
        s_asLoaded[i] = kFiles[i].changes().value();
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
    loaded("links.dat");
}

void takeNotes(const QString& userFolder, const QString& programFolder, Module1::StartupBackup backup,
               std::future<Module1::NotesFileRead> read)
{
    std::optional<Module1::NotesFileRead> got = resultOf(read);
    Module1::loadNotesAtStartUp(userFolder, programFolder, backup, got ? &*got : nullptr);
    loaded("notes.dat");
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
    s_asLoaded = {};
    loaded(Module1::kRemindersFileName);
    loaded(MessageWinRoutines::kRemindAgainQueueFile);
    // Read just before these files.
    loaded(RemindersModule::kCategoriesFileName);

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
// How often a file whose write failed is tried again while nothing changes.
constexpr int kRetryMs = 60 * 1000;

struct AutoSave
{
    QString userFolder;
    std::array<FileState, kFileCount> files;
    platform::Timer timer{kAutoSaveDelayMs, false};
    platform::Timer retry{kRetryMs, false};
    // Receives the writing thread's word that a write finished; goes before the writer.
    std::unique_ptr<QObject> told = std::make_unique<QObject>();
    std::unique_ptr<platform::BackgroundWriter> writer;
};

AutoSave* s_autoSave = nullptr;

// What the writing thread finished: each file's count as written, or tried again later.
void takeResults(AutoSave& a)
{
    for (const platform::BackgroundWriter::Result& r : a.writer->takeResults()) {
        FileState& f = a.files[static_cast<size_t>(r.file)];
        if (f.writing == r.tag)
            f.writing.reset();
        if (r.written) {
            f.written = std::max(f.written, r.tag);
            f.failed = false;
        } else {
            f.failed = true;
        }
    }
    const bool anyFailed =
        std::any_of(a.files.begin(), a.files.end(), [](const FileState& f) { return f.failed; });
    // Tried again at the next change of any table, and every minute until it succeeds.
    if (anyFailed && !a.retry.isEnabled())
        a.retry.setEnabled(true);
    else if (!anyFailed)
        a.retry.setEnabled(false);
}

// Hands the writing thread the write of each file whose table changed since its last write, and of
// each whose last write failed (quietly: the exit reports what it could not write). A file whose
// write of the same state is under way is left to it.
void writeWhatChanged(AutoSave& a)
{
    takeResults(a);
    for (size_t i = 0; i < kFileCount; ++i) {
        FileState& f = a.files[i];
        const quint64 count = kFiles[i].changes().value();
        if (f.writing == count || (count == f.written && !f.failed))
            continue;
        f.writing = count;
        a.writer->post(static_cast<int>(i), count, kFiles[i].take(inFolder(a.userFolder, kFiles[i].name)));
    }
}

void writeNow()
{
    AutoSave& a = *s_autoSave;
    a.timer.setEnabled(false);
    platform::ChangeCount::takeMoved();
    writeWhatChanged(a);
    // What the writes read themselves is no change.
    platform::ChangeCount::takeMoved();
    a.timer.setEnabled(false);
}

} // namespace

void startAutoSave(const QString& userFolder)
{
    stopAutoSave();
    s_autoSave = new AutoSave;
    AutoSave& a = *s_autoSave;
    a.userFolder = userFolder;
    QObject* told = a.told.get();
    // Each write leaves free pages between blocks that live on, in the toolbar's heap (the copy
    // of the table it took there) and in the writing thread's (the file it made); the C library
    // keeps them. Given back once a burst of writes is done, they stop adding up over a day of
    // use: 0.3 MB after a write at 10,000 reminders and 1 MB at 100,000, for 0.1 and 0.2 ms of
    // the writing thread (bench/AutoSaveBench.cpp).
    a.writer = std::make_unique<platform::BackgroundWriter>(
        [told] {
            QMetaObject::invokeMethod(
                told, [] { takeResults(*s_autoSave); }, Qt::QueuedConnection);
        },
        platform::giveBackFreeMemory);
    // A file not loaded since the writes last started holds what its table holds now.
    for (size_t i = 0; i < kFileCount; ++i)
        a.files[i].written = s_asLoaded[i].value_or(kFiles[i].changes().value());
    s_asLoaded = {};
    a.timer.setHandler(writeNow);
    a.retry.setHandler(writeNow);
    platform::ChangeCount::setMovedHandler([] {
        if (s_autoSave)
            s_autoSave->timer.setEnabled(true);
    });
    platform::ChangeCount::takeMoved();
    // What the start-up changed after the loads is written as any change.
    for (size_t i = 0; i < kFileCount; ++i) {
        if (a.files[i].written != kFiles[i].changes().value())
            a.timer.setEnabled(true);
    }
}

void stopAutoSave()
{
    platform::ChangeCount::setMovedHandler({});
    // The write under way ends first; those not begun are dropped.
    delete std::exchange(s_autoSave, nullptr);
}

platform::Timer* autoSaveTimer()
{
    return s_autoSave ? &s_autoSave->timer : nullptr;
}

platform::Timer* autoSaveRetryTimer()
{
    return s_autoSave ? &s_autoSave->retry : nullptr;
}

void finishWrites()
{
    if (!s_autoSave)
        return;
    s_autoSave->writer->waitIdle();
    takeResults(*s_autoSave);
}

void saveDataFiles(const QString& userFolder)
{
    // Everything is written here, after the write under way.
    stopAutoSave();
    // A links or notes file still waiting is read by the first look at its table below: the files
    // are written with what they hold, never with the empty tables of the start-up.
    platform::Dialogs& dialogs = *platform::services().dialogs;
    const auto tell = [&dialogs](const char* text) {
        dialogs.msgBox(QString::fromLatin1(text), platform::vbCritical + platform::vbOKOnly);
    };
    Module1::Save_Reminders(inFolder(userFolder, Module1::kRemindersFileName));
    if (!MessageWinRoutines::SaveRemindAgainQueue(
            inFolder(userFolder, MessageWinRoutines::kRemindAgainQueueFile)))
        tell("Error saving the reminders to remind again (rareminders.dat)");
    Module1::Save_Links(inFolder(userFolder, "links.dat"));
    Module1::Save_Notes(inFolder(userFolder, "notes.dat"));
    if (!RemindersModule::SaveCategories(userFolder))
        tell("Error saving categories (rcategories.txt)");
}

} // namespace DataFiles
