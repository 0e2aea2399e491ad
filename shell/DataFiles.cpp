#include "shell/DataFiles.h"

#include "engine/ReminderFile.h"
#include "engine/RemindersModule.h"
#include "links/Module1_Links.h"
#include "notes/Module1_Notes.h"
#include "platform/AfterFirstPicture.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/SavePolicy.h"
#include "platform/Services.h"
#include "platform/ThreadHeap.h"
#include "platform/Timer.h"
#include "platform/WriteFailures.h"
#include "shell/MessageWinRoutines_RemindAgain.h"

#include <QFileInfo>
#include <QStringList>

#include <array>
#include <functional>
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
     "Error saving the reminders to remind again", &MessageWinRoutines::remindAgainQueueChanges,
     &MessageWinRoutines::remindAgainQueueWrite, &MessageWinRoutines::remindAgainQueueWrite,
     &MessageWinRoutines::remindAgainQueueLoadedAsStored, nullptr},
    // The writes after a change take the list as last saved: an edit the links editor has not
    // saved, or that its "No" undid, is not in the file. The exit takes it as it stands, with
    // what the editor committed for it.
    {Module1::kLinksFileName, "your links", Module1::kSaveLinksError, &Module1::linkListChanges,
     &Module1::savedLinksFileWrite, &Module1::linksFileWriteAsItStands, &Module1::linksLoadedAsStored,
     &Module1::linkListIsAsSaved},
    {Module1::kNotesFileName, "your notes", Module1::kSaveNotesError, &NotesModule::archiveChanges,
     &Module1::notesFileWrite, &Module1::notesFileWrite, &Module1::notesLoadedAsStored, nullptr},
    {RemindersModule::kCategoriesFileName, "the reminder categories", "Error saving categories",
     &RemindersModule::categoryTableChanges, &RemindersModule::categoriesFileWrite,
     &RemindersModule::categoriesFileWrite, &RemindersModule::categoriesLoadedAsStored, nullptr},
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

// Where each file stands on disk against its table, from its load to the exit (the change count of
// what its table held when the file last held it, its failures and what the user was told of
// them), and the writes after a change: one save policy for the five files, in kFiles' order.
void writeNow();
std::unique_ptr<platform::SavePolicy> s_policy;

platform::SavePolicy& policyFor(const QString& folder)
{
    if (!s_policy) {
        // Each write leaves free pages between blocks that live on, in the toolbar's heap (the
        // copy of the table it took there) and in the writing threads' (the file they made); the
        // C library keeps them. Given back once a burst of writes is done, they stop adding up
        // over a day of use: 0.3 MB after a write at 10,000 reminders and 1 MB at 100,000, for 0.1
        // and 0.2 ms of the writing thread (bench/AutoSaveBench.cpp).
        s_policy = std::make_unique<platform::SavePolicy>(&writeNow, platform::giveBackFreeMemory);
        for (size_t i = 0; i < kFileCount; ++i)
            s_policy->add({});
    }
    for (size_t i = 0; i < kFileCount; ++i)
        s_policy->setFile(i, {pathOf(folder, FileIndex(i)), QLatin1String(kFiles[i].holds),
                              QLatin1String(kFiles[i].saveError)});
    return *s_policy;
}

// The change counts of what each file held right after its load, or nothing (not loaded since
// the writes last stopped): what the start-up changes after the load is a change.
std::array<std::optional<quint64>, kFileCount> s_asLoaded;
QString s_loadFolder;

// Called after a file's load: what its table holds now is what the file holds when it read well,
// and the bytes the load read are the program's own.
void loaded(FileIndex file)
{
    const quint64 count = kFiles[file].changes().value();
    s_asLoaded[file] = count;
    platform::SavePolicy& policy = policyFor(s_loadFolder);
    const std::optional<platform::BytesRead> read = platform::takeLoadedBytes(pathOf(s_loadFolder, file));
    if (kFiles[file].loadedAsStored())
        policy.known(file, count, read);
    else
        policy.unknown(file, count, read);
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
        policyFor(userFolder).told(i);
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
    s_policy.reset();
    s_asLoaded = {};
    s_loadFolder = userFolder;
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
// The writes after a change, from startAutoSave to stopAutoSave: the folder and the timer.
struct AutoSave
{
    QString userFolder;
    platform::Timer timer{kAutoSaveDelayMs, false};
    std::function<void()> writeAlso;
};

std::unique_ptr<AutoSave> s_autoSave;

// Hands the writing side the write of each file whose table changed since its last write, and of
// each whose last write failed. A file whose write of the same state is under way is left to it.
// A take may read a file left waiting, which moves its count: that is no change, so the counts
// are taken as moved afterwards and the timer stopped.
void writeNow()
{
    if (!s_autoSave)
        return;
    AutoSave& a = *s_autoSave;
    platform::SavePolicy& policy = *s_policy;
    policy.takeResults();
    for (size_t i = 0; i < kFileCount; ++i) {
        const QString path = pathOf(a.userFolder, FileIndex(i));
        policy.write(i, kFiles[i].changes().value(), [&] { return kFiles[i].take(path); });
    }
    if (a.writeAlso)
        a.writeAlso();
    platform::ChangeCount::takeMoved();
    a.timer.setEnabled(false);
}

} // namespace

void startAutoSave(const QString& userFolder, std::function<void()> writeAlso)
{
    stopAutoSave();
    s_autoSave = std::make_unique<AutoSave>();
    AutoSave& a = *s_autoSave;
    a.userFolder = userFolder;
    a.writeAlso = std::move(writeAlso);
    platform::SavePolicy& policy = policyFor(userFolder);
    // A file not loaded since the writes last started holds what its table holds now.
    for (size_t i = 0; i < kFileCount; ++i)
        policy.settled(i, s_asLoaded[i].value_or(kFiles[i].changes().value()));
    s_asLoaded = {};
    a.timer.setHandler(writeNow);
    platform::ChangeCount::setMovedHandler([] {
        if (s_autoSave)
            s_autoSave->timer.setEnabled(true);
    });
    platform::ChangeCount::takeMoved();
    // What the start-up changed after the loads is written as any change; what `writeAlso` looks
    // at, it looks at once.
    for (size_t i = 0; i < kFileCount; ++i) {
        if (policy.needsWrite(i, kFiles[i].changes().value()))
            a.timer.setEnabled(true);
    }
    if (a.writeAlso)
        a.timer.setEnabled(true);
}

void stopAutoSave()
{
    platform::ChangeCount::setMovedHandler({});
    // The writes under way end first, and what they gave is known; those not begun are dropped.
    if (s_policy)
        s_policy->stop();
    s_autoSave.reset();
}

platform::Timer* autoSaveTimer()
{
    return s_autoSave ? &s_autoSave->timer : nullptr;
}

platform::Timer* autoSaveRetryTimer()
{
    return s_autoSave ? &s_policy->retryTimer() : nullptr;
}

void finishWrites()
{
    if (s_autoSave)
        s_policy->finishWrites();
}

void saveDataFiles(const QString& userFolder, platform::ExitWrites& exit)
{
    // Everything is written here, beside the exit's other writes; a write under way is waited
    // for by the exit's write of its file. The exit says what it could not write itself.
    platform::ChangeCount::setMovedHandler({});
    s_autoSave.reset();
    platform::SavePolicy& policy = policyFor(userFolder);
    policy.beginExit();
    platform::forgetFailedWrites();
    // A links or notes file still waiting is read first: the files are written with what they
    // hold, never with the empty tables of the start-up.
    platform::AfterFirstPicture::take(Module1::kLinksFileWaiting);
    platform::AfterFirstPicture::take(NotesModule::kNotesFileWaiting);
    for (size_t i = 0; i < kFileCount; ++i) {
        const DataFile& file = kFiles[i];
        const QString path = pathOf(userFolder, FileIndex(i));
        // A file on disk as its table stands, and as the program last read or wrote it, is not
        // written again, also not to fail; the copy of it that loaded well is made all the same
        // (the take begins it).
        const bool asItStands = !file.asItStands || file.asItStands();
        policy.writeAtExit(
            i, file.changes().value(), [&] { return file.takeAtExit(path); }, exit,
            asItStands ? platform::SavePolicy::ExitCheck::StateAndFile
                       : platform::SavePolicy::ExitCheck::Always);
    }
    exit.add({}, [](const platform::WriteResult&) { platform::FailedLoadGuard::finishLastGoodCopies(); });
}

void saveDataFiles(const QString& userFolder)
{
    platform::ExitWrites::runHere([&](platform::ExitWrites& exit) { saveDataFiles(userFolder, exit); });
}

void resetDataFiles()
{
    stopAutoSave();
    s_policy.reset();
    s_asLoaded = {};
    platform::forgetWhatWritesTell();
}

} // namespace DataFiles
