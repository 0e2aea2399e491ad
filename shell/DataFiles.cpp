#include "shell/DataFiles.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "platform/AfterFirstPicture.h"
#include "platform/BackgroundWriter.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/ThreadHeap.h"
#include "platform/Timer.h"
#include "platform/WriteFailures.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>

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

// One data file of the user folder: its name, what it holds (for the messages), what the exit
// says when it cannot write it, the change count of what it holds, what takes the write of its
// state as it is now (on this thread, at next to no cost: the reminders are shared, the other
// tables small or implicitly shared) for the writes after a change and for the exit, and whether
// its load read the file as it stands.
struct DataFile
{
    const char* name;
    const char* holds;
    const char* saveError;
    const platform::ChangeCount& (*changes)();
    platform::DataFileWrite (*take)(const QString& path);
    platform::DataFileWrite (*takeAtExit)(const QString& path);
    bool (*loadedAsStored)();
    // What the table holds is in the file only while this is also true; nullptr: always.
    bool (*asItStands)();
};

// In the order the exit writes them.
enum FileIndex : size_t {
    Reminders,
    RemindAgainQueue,
    Links,
    Notes,
    Categories,
};
constexpr DataFile kFiles[] = {
    {Module1::kRemindersFileName, "your reminders", Module1::kSaveRemindersError,
     &RemindersModule::reminderTableChanges, &Module1::remindersFileWrite, &Module1::remindersFileWrite,
     &Module1::remindersLoadedAsStored, nullptr},
    {MessageWinRoutines::kRemindAgainQueueFile, "the reminders to remind again",
     "Error saving the reminders to remind again (rareminders.dat)",
     &MessageWinRoutines::remindAgainQueueChanges, &MessageWinRoutines::remindAgainQueueWrite,
     &MessageWinRoutines::remindAgainQueueWrite, &MessageWinRoutines::remindAgainQueueLoadedAsStored,
     nullptr},
    // The writes after a change take the list as last saved: an edit the links editor has not
    // saved, or that its "No" undid, is not in the file. The exit takes it as it stands, with
    // what the editor committed for it.
    {Module1::kLinksFileName, "your links", Module1::kSaveLinksError, &Module1::linkListChanges,
     &Module1::savedLinksFileWrite, &Module1::linksFileWriteAsItStands, &Module1::linksLoadedAsStored,
     &Module1::linkListIsAsSaved},
    {Module1::kNotesFileName, "your notes", Module1::kSaveNotesError, &NotesModule::archiveChanges,
     &Module1::notesFileWrite, &Module1::notesFileWrite, &Module1::notesLoadedAsStored, nullptr},
    {RemindersModule::kCategoriesFileName, "the reminder categories",
     "Error saving categories (rcategories.txt)", &RemindersModule::categoryTableChanges,
     &RemindersModule::categoriesFileWrite, &RemindersModule::categoriesFileWrite,
     &RemindersModule::categoriesLoadedAsStored, nullptr},
};
constexpr size_t kFileCount = std::size(kFiles);
static_assert(kFiles[Reminders].name == Module1::kRemindersFileName &&
                  kFiles[RemindAgainQueue].name == MessageWinRoutines::kRemindAgainQueueFile &&
                  kFiles[Links].name == Module1::kLinksFileName &&
                  kFiles[Notes].name == Module1::kNotesFileName &&
                  kFiles[Categories].name == RemindersModule::kCategoriesFileName,
              "FileIndex names the rows of kFiles");

QString pathOf(const QString& folder, FileIndex file)
{
    return platform::joinPath(folder, QString::fromLatin1(kFiles[file].name));
}

// Where each file stands on disk against its table, from its load to the exit: the change count
// of what its table held when the file last held it (after a good load or a write that
// succeeded), whether its last write failed, and what the user has been told of its failures.
struct Standing
{
    std::optional<quint64> onDisk;
    bool failed = false;
    platform::WriteFailureNotice notice;
};
std::array<Standing, kFileCount> s_standing;

// The change counts of what each file held right after its load, or nothing (not loaded since
// the writes last stopped): what the start-up changes after the load is a change.
std::array<std::optional<quint64>, kFileCount> s_asLoaded;

// Called after a file's load: what its table holds now is what the file holds when it read well.
void loaded(FileIndex file)
{
    const quint64 count = kFiles[file].changes().value();
    s_asLoaded[file] = count;
    Standing& standing = s_standing[file];
    standing.onDisk = kFiles[file].loadedAsStored() ? std::optional<quint64>(count) : std::nullopt;
    standing.failed = false;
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
    loaded(Links);
}

void takeNotes(const QString& userFolder, const QString& programFolder, Module1::StartupBackup backup,
               std::future<Module1::NotesFileRead> read)
{
    std::optional<Module1::NotesFileRead> got = resultOf(read);
    Module1::loadNotesAtStartUp(userFolder, programFolder, backup, got ? &*got : nullptr);
    loaded(Notes);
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
                 [userFolder, notesRead] { *notesRead = startNotesRead(pathOf(userFolder, Notes)); });
    later::leave(std::string(Module1::kLinksFileWaiting),
                 [userFolder] { takeLinks(userFolder, Module1::StartupBackup::AfterShow, {}); });
    later::leave(std::string(NotesModule::kNotesFileWaiting), [userFolder, programFolder, notesRead] {
        later::forget(kNotesReadAhead);
        takeNotes(userFolder, programFolder, Module1::StartupBackup::AfterShow, std::move(*notesRead));
    });
}

// Says at start-up which data files cannot be replaced as they stand (a folder in a file's place,
// a file or folder the user may not write, a read-only file system): their writes will fail
// until that is put right, so the first failures are not said again.
void tellFilesThatCannotBeWritten(const QString& userFolder)
{
    QStringList lines;
    for (size_t i = 0; i < kFileCount; ++i) {
        const QString path = pathOf(userFolder, FileIndex(i));
        const QString why = platform::whyNotReplaceable(path);
        if (why.isEmpty())
            continue;
        lines << path + QStringLiteral(": ") + why;
        s_standing[i].notice.told();
    }
    if (lines.isEmpty())
        return;
    platform::services().dialogs->noticeBox(
        QStringLiteral("Tolvane cannot save these files:\r\n") + lines.join(QStringLiteral("\r\n")) +
            QStringLiteral("\r\nThey stay as they are, and Tolvane keeps trying to save them."),
        platform::vbExclamation + platform::vbOKOnly);
}

} // namespace

void loadDataFiles(const QString& userFolder, const QString& programFolder, Module1::StartupBackup backup)
{
    // What an earlier load left waiting belongs to tables that are read again now.
    platform::AfterFirstPicture::forget(Module1::kLinksFileWaiting);
    platform::AfterFirstPicture::forget(NotesModule::kNotesFileWaiting);
    platform::AfterFirstPicture::forget(kNotesReadAhead);
    s_standing = {};
    s_asLoaded = {};
    // Nothing on the toolbar's first picture shows the links or the notes, and a file read
    // beside the reminders holds their reading threads up: a start-up that draws the toolbar
    // first reads them afterwards.
    const bool afterShow = backup == Module1::StartupBackup::AfterShow;
    // Otherwise they are read on threads of their own while the reminders load (on several),
    // and taken in the same order as before once the reminders are in.
    std::future<Module1::LinksFileRead> linksRead;
    std::future<Module1::NotesFileRead> notesRead;
    if (!afterShow) {
        linksRead = startLinksRead(pathOf(userFolder, Links));
        notesRead = startNotesRead(pathOf(userFolder, Notes));
    }

    // Reminders: a failed read is kept aside, the table emptied to slots 0 to 20 and the user
    // told why; a good one is copied to "reminders.bak".
    Module1::loadRemindersAtStartup(userFolder, programFolder, backup);
    loaded(Reminders);

    const QString queue = pathOf(userFolder, RemindAgainQueue);
    if (QFileInfo(queue).isFile())
        MessageWinRoutines::LoadRemindAgainQueue(queue, backup);
    loaded(RemindAgainQueue);
    // Read just before these files.
    loaded(Categories);
    tellFilesThatCannotBeWritten(userFolder);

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
// The writes after a change, from startAutoSave to stopAutoSave: for each file the change count
// last written (or as loaded) and that of the write under way (or waiting on the writing side),
// and the two timers.
struct AutoSave
{
    struct Writing
    {
        quint64 written = 0;
        std::optional<quint64> writing;
    };

    QString userFolder;
    std::array<Writing, kFileCount> files;
    platform::Timer timer{kAutoSaveDelayMs, false};
    platform::Timer retry{platform::kFailedWriteRetryMs, false};
    std::unique_ptr<platform::BackgroundWriter> writer;
};

std::unique_ptr<AutoSave> s_autoSave;

// What the writing side finished: each file's count as written, or tried again later. The first
// failure of a file since it was last written is told once (with `tell`); the others are quiet.
void takeResults(AutoSave& a, bool tell = true)
{
    for (const platform::BackgroundWriter::Result& r : a.writer->takeResults()) {
        const auto file = static_cast<FileIndex>(r.file);
        AutoSave::Writing& w = a.files[file];
        Standing& standing = s_standing[file];
        if (w.writing == r.tag)
            w.writing.reset();
        if (r.written) {
            w.written = std::max(w.written, r.tag);
            standing.onDisk = r.tag;
            standing.failed = false;
            standing.notice.written();
            continue;
        }
        standing.failed = true;
        if (tell)
            standing.notice.failed(QLatin1String(kFiles[file].holds), pathOf(a.userFolder, file), r.reason);
    }
    const bool anyFailed =
        std::any_of(s_standing.begin(), s_standing.end(), [](const Standing& f) { return f.failed; });
    // Tried again at the next change of any table, and every minute until it succeeds.
    if (anyFailed && !a.retry.isEnabled())
        a.retry.setEnabled(true);
    else if (!anyFailed)
        a.retry.setEnabled(false);
}

// Hands the writing side the write of each file whose table changed since its last write, and of
// each whose last write failed. A file whose write of the same state is under way is left to it.
// A take may read a file left waiting, which moves its count: that is no change, so the counts
// are taken as moved afterwards and the timer stopped.
void writeNow()
{
    AutoSave& a = *s_autoSave;
    takeResults(a);
    for (size_t i = 0; i < kFileCount; ++i) {
        AutoSave::Writing& w = a.files[i];
        const quint64 count = kFiles[i].changes().value();
        if (w.writing == count || (count == w.written && !s_standing[i].failed))
            continue;
        w.writing = count;
        a.writer->post(static_cast<int>(i), count, kFiles[i].take(pathOf(a.userFolder, FileIndex(i))));
    }
    platform::ChangeCount::takeMoved();
    a.timer.setEnabled(false);
}

} // namespace

void startAutoSave(const QString& userFolder)
{
    stopAutoSave();
    s_autoSave = std::make_unique<AutoSave>();
    AutoSave& a = *s_autoSave;
    a.userFolder = userFolder;
    // Each write leaves free pages between blocks that live on, in the toolbar's heap (the copy
    // of the table it took there) and in the writing threads' (the file they made); the C library
    // keeps them. Given back once a burst of writes is done, they stop adding up over a day of
    // use: 0.3 MB after a write at 10,000 reminders and 1 MB at 100,000, for 0.1 and 0.2 ms of
    // the writing thread (bench/AutoSaveBench.cpp). The results are taken on the toolbar's
    // thread by whichever writes run then, so nothing posted outlives what it reaches.
    a.writer = std::make_unique<platform::BackgroundWriter>(
        [] {
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app,
                    [] {
                        if (s_autoSave)
                            takeResults(*s_autoSave);
                    },
                    Qt::QueuedConnection);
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
    if (!s_autoSave)
        return;
    // The writes under way end first, and what they gave is known; those not begun are dropped.
    s_autoSave->writer->cancelAndWait();
    takeResults(*s_autoSave, false);
    s_autoSave.reset();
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
    platform::tellFailedWritesNow();
}

void saveDataFiles(const QString& userFolder)
{
    // Everything is written here, after the writes under way; the exit says what it could not
    // write itself.
    stopAutoSave();
    platform::forgetFailedWrites();
    // A links or notes file still waiting is read first: the files are written with what they
    // hold, never with the empty tables of the start-up.
    platform::AfterFirstPicture::take(Module1::kLinksFileWaiting);
    platform::AfterFirstPicture::take(NotesModule::kNotesFileWaiting);
    for (size_t i = 0; i < kFileCount; ++i) {
        const DataFile& file = kFiles[i];
        const QString path = pathOf(userFolder, FileIndex(i));
        Standing& standing = s_standing[i];
        // A file on disk as its table stands is not written again, also not to fail; the copy of
        // it that loaded well is made all the same.
        if (!standing.failed && standing.onDisk == file.changes().value() &&
            (!file.asItStands || file.asItStands())) {
            platform::FailedLoadGuard::makeWaitingCopy(path);
            continue;
        }
        if (!platform::saveNow(file.takeAtExit(path), QLatin1String(file.saveError), true))
            standing.failed = true;
    }
    platform::FailedLoadGuard::finishLastGoodCopies();
}

void resetDataFiles()
{
    stopAutoSave();
    s_standing = {};
    s_asLoaded = {};
    platform::forgetFailedWrites();
}

} // namespace DataFiles
