#include "engine/ReminderFile.h"

#include "engine/ReminderBlock.h"
#include "engine/ReminderRecord.h"
#include "engine/RemindersModule.h"
#include "platform/BinaryStream.h"
#include "platform/BytesInParts.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/ThreadHeap.h"
#include "platform/WriteFailures.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <latch>
#include <limits>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

using RemindersModule::ReminderSlot;
using RemindersModule::ReminderTable;

namespace Module1 {

namespace {

// The user's "reminders.dat" while it failed to load, or while its backup copy waits.
platform::FailedLoadGuard s_failedLoad;

// A file of fewer reminders is read on one thread: below this the threads cost more than they
// save. A larger one is read in up to kMostLoadThreads parts at once. The parse of 10,000
// reminders (bench/RemindersFileBench.cpp, heaps ready) took 36.6 ms on one thread, 20.6 on two,
// 12.0 on four, 9.2 on six, 10.6 on eight and 8.2 on twelve; of 100,000: 338, 184, 101, 68, 64
// and 50 ms. At start-up with 100,000 (alternated, eleven rounds on a machine shared with two
// other builds) four threads gave 2.9 times a bare window, eight 2.4, twelve and fifteen 2.2 to
// 2.8 from round to round: more than eight gained nothing that held.
constexpr qint32 kParallelLoadFrom = 4096;
constexpr unsigned kMostLoadThreads = 8;
// The heap a part of the file needs: about this much for each reminder with short texts, and
// longer texts about their bytes in the file once more.
constexpr size_t kHeapPerReminder = 640;

// A run of records read from the file: those from `start` on, in order.
struct Part
{
    qsizetype start = 0;
    qsizetype end = 0; // where the reading stopped
    qint32 result = 0; // of the record that failed, or 0
    std::vector<std::shared_ptr<ReminderClass>> reminders;
};

// Reads records from part.start until `most` are read, the reading stands at or after `stopAt`
// or a record fails. Categories, icons, sounds and action buttons repeat across reminders: the
// part keeps one copy of each and lets its reminders share it.
// `expected` is about how many records the part holds.
void loadPart(const QByteArray& data, size_t most, qsizetype stopAt, size_t expected, Part& part)
{
    platform::TextPool shared;
    platform::BinaryReader in(data, part.start);
    in.shareTexts(&shared);
    ReminderBlocks blocks(expected);
    // Filled here and handed over at the end: the parts lie side by side, and the end of their
    // lists, written at every record, would share a cache line with the next part's.
    std::vector<std::shared_ptr<ReminderClass>> reminders = std::move(part.reminders);
    qint32 result = 0;
    while (reminders.size() < most && in.pos() < stopAt) {
        std::shared_ptr<ReminderClass> reminder = blocks.next();
        result = ReminderRecord::LoadNewRecord_From_File(*reminder, in);
        if (result != 0)
            break;
        reminders.push_back(std::move(reminder));
    }
    in.shareTexts(nullptr);
    part.reminders = std::move(reminders);
    part.result = result;
    part.end = in.pos();
}

// Reads the `count` records at the reader's position in parts on several threads. The bytes are
// cut into equal parts; each thread finds the first record at or after its cut and reads on
// until it passes the next cut. A text can hold what looks like the start of a record, so the
// parts are kept only when they join up: each ends exactly where the next one began, the last at
// the end of the file, and together they hold `count` records. Nothing otherwise, or when the
// file is too small for it or a thread could not be started: the caller then reads the file on
// one thread, which gives the same table or the same failure as always (and reads a file with
// bytes after its last record).
std::optional<std::vector<Part>> loadRecordsInParallel(const platform::BinaryReader& in, qint32 count)
{
    const unsigned partCount = std::min({std::thread::hardware_concurrency(), kMostLoadThreads,
                                         static_cast<unsigned>(count / (kParallelLoadFrom / 4))});
    if (count < kParallelLoadFrom || partCount < 2)
        return std::nullopt;
    const QByteArray& data = in.data();
    const qsizetype begin = in.pos();
    const qsizetype bytes = data.size() - begin;
    std::vector<qsizetype> cuts(partCount + 1);
    for (unsigned k = 0; k <= partCount; ++k)
        cuts[k] = begin + static_cast<qsizetype>(static_cast<qint64>(bytes) * k / partCount);
    std::vector<Part> parts(partCount);
    const size_t recordsPerPart = static_cast<size_t>(count) / partCount + 1;
    // While a thread makes its heap ready, large blocks come from the heaps instead of mappings of
    // their own (platform::ThreadHeapReserve): each part takes its large blocks (its block of
    // reminders, its list) only once every thread has its room, so they lie in mappings that go
    // back to the system whole when they are freed, as every other large block does.
    std::latch heapsReady(static_cast<std::ptrdiff_t>(partCount));
    auto readPart = [&](size_t k) {
        // Only a thread of its own needs its heap made ready; this one's grows in large steps.
        std::optional<platform::ThreadHeapReserve> heap;
        if (k != 0)
            heap.emplace(recordsPerPart * kHeapPerReminder + static_cast<size_t>(cuts[k + 1] - cuts[k]));
        heapsReady.arrive_and_wait();
        parts[k].start = k == 0 ? begin : ReminderRecord::FindRecordStart(data, cuts[k]);
        parts[k].reminders.reserve(recordsPerPart);
        loadPart(data, static_cast<size_t>(count), cuts[k + 1], recordsPerPart, parts[k]);
    };
    bool good = true;
    {
        std::vector<std::jthread> threads;
        threads.reserve(partCount - 1);
        try {
            for (size_t k = 1; k < partCount; ++k)
                threads.emplace_back(readPart, k);
        } catch (const std::system_error&) {
            good = false; // no thread could be started
            // Those that were started go on without the others, and their parts are not used.
            heapsReady.count_down(static_cast<std::ptrdiff_t>(partCount - threads.size()));
        }
        if (good)
            readPart(0);
    }
    size_t total = 0;
    for (size_t k = 0; good && k < partCount; ++k) {
        const qsizetype joinsAt = k + 1 < partCount ? parts[k + 1].start : data.size();
        good = parts[k].result == 0 && parts[k].end == joinsAt;
        total += parts[k].reminders.size();
    }
    if (!good || total != static_cast<size_t>(count))
        return std::nullopt;
    return parts;
}

} // namespace

bool writeRemindersFile(QIODevice& device, RemindersModule::SavedReminders& state)
{
    const std::vector<std::shared_ptr<const ReminderClass>>& reminders = state.reminders();
    platform::BinaryWriter out(device, platform::BinaryWriter::Gather::Parts);
    out.raw(kRemindersFileTag);
    out.raw(kRemindersFileVersion);
    out.i32(static_cast<qint32>(reminders.size()));
    for (const std::shared_ptr<const ReminderClass>& reminder : reminders) {
        if (!ReminderRecord::SaveData_To_File(*reminder, out))
            break;
    }
    const bool written = out.flush();
    // Read: the table's paths may change them in place again.
    state.release();
    return written;
}

bool writeRemindersFile(QIODevice& device)
{
    RemindersModule::SavedReminders state = RemindersModule::savedReminders();
    return writeRemindersFile(device, state);
}

platform::DataFileWrite remindersFileWrite(const QString& FileName)
{
    s_failedLoad.takeWaitingCopy(FileName);
    auto state = std::make_shared<RemindersModule::SavedReminders>(RemindersModule::savedReminders());
    // The reminders are read into the file's bytes at once and given back before the file is
    // touched: the reminder check, which waits while they are read, never waits for the disk.
    return [FileName, state]() -> platform::DataFileReplace {
        auto bytes = std::make_shared<platform::BytesInParts>();
        const bool read = writeRemindersFile(*bytes, *state);
        return [FileName, bytes, read] {
            if (!read)
                return platform::WriteResult{false, QStringLiteral("The reminders could not be read.")};
            return s_failedLoad.writeOver(FileName,
                                          [&bytes](QIODevice& device) { return bytes->writeTo(device); });
        };
    };
}

bool Save_Reminders(const QString& FileName, bool tellFailure)
{
    return platform::saveNow(remindersFileWrite(FileName), FileName, QLatin1String(kSaveRemindersError),
                             tellFailure);
}

bool remindersLoadedAsStored()
{
    return s_failedLoad.lastLoadWasGood();
}

qint32 Load_Reminders_Data(platform::BinaryReader& in)
{
    qint32 count = 0;
    if (!in.i32(count) || !in.canHold(count, ReminderRecord::kMinSize001))
        return -1;
    std::vector<ReminderSlot> table(static_cast<size_t>(count) + RemindersModule::kSpareSlotsAfterLoad + 1);
    std::optional<std::vector<Part>> parts = loadRecordsInParallel(in, count);
    if (!parts) {
        Part all;
        all.start = in.pos();
        all.reminders.reserve(static_cast<size_t>(count));
        // No end but the counted records: a record missing at the end fails as a damaged one.
        loadPart(in.data(), static_cast<size_t>(count), std::numeric_limits<qsizetype>::max(),
                 static_cast<size_t>(count), all);
        if (all.result != 0)
            return all.result;
        parts.emplace().push_back(std::move(all));
    }
    size_t i = 0;
    for (Part& part : *parts) {
        for (std::shared_ptr<ReminderClass>& reminder : part.reminders) {
            ReminderSlot& slot = table[i++];
            slot.Reminder = std::move(reminder);
            slot.InUse = -1;
            slot.Pending = 0;
        }
    }
    in.skip(parts->back().end - in.pos());
    RemindersModule::replaceReminderTable(std::move(table));
    return 0;
}

namespace {

qint32 loadRemindersFrom(const QByteArray& data, bool& bytesAfterRecords)
{
    platform::BinaryReader in(data);
    if (!in.expect(kRemindersFileTag))
        return -1;
    QByteArray version;
    if (!in.raw(3, version))
        return -1;
    if (version != kRemindersFileVersion)
        return -2;
    const qint32 result = Load_Reminders_Data(in);
    bytesAfterRecords = result == 0 && !in.atEnd();
    return result;
}

} // namespace

qint32 Load_Reminders(const QString& FileName, platform::LoadFindings* findings)
{
    qint32 result = -1;
    platform::LoadFindings found;
    platform::loadSettled(FileName, kMostRemindersFileBytes, [&](const platform::DataFileBytes& read) {
        found = {read.tooLarge, false};
        result = read.bytes ? loadRemindersFrom(*read.bytes, found.bytesAfterRecords) : -1;
        return result == 0;
    });
    if (findings)
        *findings = found;
    return result;
}

qint32 loadRemindersAtStartup(const QString& userFolder, const QString& exampleFolder, StartupBackup backup)
{
    const QString path = platform::joinPath(userFolder, QString::fromLatin1(kRemindersFileName));
    s_failedLoad.clear();
    if (!QFileInfo(path).isFile()) {
        const QString example =
            platform::joinPath(exampleFolder, QString::fromLatin1(kExampleRemindersFileName));
        if (QFileInfo(example).isFile())
            Load_Reminders(example);
        return 0;
    }
    platform::LoadFindings found;
    const qint32 result = Load_Reminders(path, &found);
    if (result == 0 && !found.bytesAfterRecords) {
        s_failedLoad.loadedWell(path, backup); // "reminders.bak"
        return 0;
    }
    // Kept before anything can be saved over it: the exit writes the table back, empty or with
    // the counted reminders only.
    const QString kept = s_failedLoad.failedToLoad(path, found);
    QString reason;
    if (result == 0) {
        reason = platform::bytesAfterRecordsReason(kept);
    } else {
        RemindersModule::resetReminderTable(RemindersModule::kSpareSlotsAfterLoad);
        reason = (result == -2 ? QStringLiteral("Version not supported") : QStringLiteral("Invalid file")) +
                 QStringLiteral("\r\n") + platform::keptCopyReason(kept);
    }
    platform::services().dialogs->noticeBox(QStringLiteral("Error loading reminders configuration:\r\n") +
                                                reason,
                                            platform::vbCritical + platform::vbOKOnly);
    return result;
}

} // namespace Module1
