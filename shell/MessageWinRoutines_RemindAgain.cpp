/*
 * Keeps the list of delays a user can pick for being reminded again, and a queue of reminders
 * waiting to return at a given day and minute. The delays are parsed from a text file or fall back
 * to defaults, and become menu captions. The queue lives in shared globals: adding appends,
 * deleting fills the gap from the end, and the periodic check removes due entries and shows their
 * reminders. Saving writes a snapshot of the queue, and loading rebuilds it from the same binary
 * layout. The options must be loaded before the queue, because loading the options empties the
 * queue.
 */
#include "shell/MessageWinRoutines_RemindAgain.h"

#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/BinaryStream.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "shell/MessageWinRoutines.h"
#include "shell/frmContainer.h"

#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace MessageWinRoutines {

std::vector<qint32> RemindAgainOptions;
std::vector<RemindAgainEntry> RemindAgainQueue(kRemindAgainStartupLastPlace + 1);
// The number of entries is this plus one, so -1 means an empty queue whatever the size of the
// vector.
qint32 RemindAgainLastIndex = -1;

namespace {

const QByteArray kQueueTag = QByteArrayLiteral("RA_Reminders");
// The queue file while it failed to load.
platform::FailedLoadGuard g_failedLoad;
platform::ChangeCount g_queueChanges;
// A queue file larger than this is not read (a million entries).
constexpr qint64 kMostQueueFileBytes = qint64(16) << 20;
// Four 32-bit fields per entry; this must change together with the fields written and read below.
constexpr qint64 kEntryBytes = 16;

const std::vector<qint32>& defaultOptions()
{
    static const std::vector<qint32> defaults{5, 10, 15, 30, 45, 60, 90, 120};
    return defaults;
}

bool isFile(const QString& path)
{
    return QFileInfo(path).isFile();
}

QString dataOptionsPath()
{
    return platform::joinPath(platform::dataDir(), QString::fromLatin1(kRemindAgainOptionsFile));
}

// A choice from one item of "runagain.txt", or 0 when the item is not a usable choice.
qint32 parseChoice(const QString& item)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!number.match(item).hasMatch())
        return 0;
    bool ok = false;
    const double value = item.toDouble(&ok); // C locale: "7.5" everywhere
    if (!ok || !std::isfinite(value))
        return 0;
    // Rounding comes before the range test: 7.5 gives 8 and 2.5 gives 2, while 0.5 gives 0 and is
    // refused.
    const double rounded = std::nearbyint(value); // halves to even
    if (rounded < 1 || rounded > kMaxRemindAgainMinutes)
        return 0;
    return static_cast<qint32>(rounded);
}

// The alert tables start empty with the choices: the toolbar line's queue here, the message
// windows' tables with them.
void resetAlertTables()
{
    resetTickerQueue();
    resetMessageWindows();
}

} // namespace

QByteArray defaultRemindAgainFile()
{
    // Parsing this text gives the defaults back: no heading line contains a comma, so each stays
    // one item and is refused as a number.
    QByteArray text = QByteArrayLiteral("// List of options in the \"Remind me again\" menu\r\n"
                                        "//\r\n"
                                        "// This values are in minutes\r\n"
                                        "\r\n");
    for (qint32 v : defaultOptions())
        text += QByteArray::number(v) + "\r\n";
    return text;
}

std::vector<qint32> parseRemindAgainOptions(const QByteArray& text)
{
    std::vector<qint32> choices;
    static const QRegularExpression separators(QStringLiteral("[\\r\\n,]"));
    const QStringList items = QString::fromUtf8(text).split(separators);
    for (const QString& item : items) {
        // The limit counts accepted choices, not items, so blank lines and headings use up none of
        // it.
        if (static_cast<int>(choices.size()) >= kMaxRemindAgainOptions)
            break;
        const qint32 choice = parseChoice(item.trimmed());
        if (choice != 0)
            choices.push_back(choice);
    }
    return choices;
}

void SetDefaultRemindAgainOptions(bool WriteToFile)
{
    // The choices in memory are set before the file is touched, so they hold whether or not the
    // write succeeds.
    RemindAgainOptions = defaultOptions();
    if (!WriteToFile)
        return;
    const QString path = dataOptionsPath();
    // A file of the user's that held nothing usable is replaced, but not lost.
    if (isFile(path) && QFileInfo(path).size() > 0)
        platform::keepAside(path);
    platform::writeFileSafely(path, defaultRemindAgainFile());
}

QString remindAgainCaption(qint32 Minutes)
{
    QString caption = TimeRoutines::MinutesToHourMinuteText(Minutes);
    // For 90 minutes the "h" becomes " hour and ", for 120 it becomes " hours ". Neither this text
    // nor the minute text contains the letter the other replacement looks for, so the two cannot
    // disturb each other.
    QString hours = Minutes / 60 < 2 ? QStringLiteral(" hour ") : QStringLiteral(" hours ");
    if (Minutes >= 60 && Minutes % 60 != 0)
        hours += QStringLiteral("and ");
    caption.replace(u'h', hours);
    caption.replace(u'm', Minutes % 60 == 1 ? QStringLiteral(" minute") : QStringLiteral(" minutes"));
    return caption;
}

QStringList remindAgainCaptions()
{
    QStringList captions;
    for (qint32 v : RemindAgainOptions)
        captions.append(remindAgainCaption(v));
    return captions;
}

const platform::ChangeCount& remindAgainQueueChanges()
{
    return g_queueChanges;
}

void resetRemindAgain()
{
    // The record of a failed load goes with the queue, since it concerns a file whose entries are
    // no longer held.
    g_failedLoad.clear();
    RemindAgainOptions.clear();
    RemindAgainQueue.assign(kRemindAgainStartupLastPlace + 1, RemindAgainEntry{});
    RemindAgainLastIndex = -1;
}

void LoadRemindAgainOptions()
{
    // This also deletes alert windows that are still open, not just their table entries.
    resetAlertTables();

    QString path = dataOptionsPath();
    if (!isFile(path))
        path = platform::joinPath(platform::resourceDir(), QString::fromLatin1(kRemindAgainOptionsFile));
    std::vector<qint32> choices;
    if (isFile(path)) {
        if (std::optional<QByteArray> text = platform::readWholeFile(path))
            choices = parseRemindAgainOptions(*text);
    }
    if (choices.empty())
        SetDefaultRemindAgainOptions(true);
    else
        RemindAgainOptions = std::move(choices);

    RemindAgainQueue.assign(kRemindAgainStartupLastPlace + 1, RemindAgainEntry{});
    RemindAgainLastIndex = -1;

    // Built last, from the final choices, so the menu items stand in the same order as
    // RemindAgainOptions.
    frmContainer::instance().buildRemindAgainMenu(remindAgainCaptions());
}

void AddRemindAgainEntry(qint32 rs_ID, qint32 rs_ID2, qint32 DueDay, qint32 DueMinute)
{
    const qint32 index = RemindAgainLastIndex + 1;
    // With places 0 to 100 full, index 101 resizes the vector to 112. After a load the vector has
    // no spare room unless the file was empty, so the first addition then grows it: 3 loaded
    // entries lead to 14 places.
    if (index >= static_cast<qint64>(RemindAgainQueue.size()))
        RemindAgainQueue.resize(static_cast<size_t>(index) + 10 + 1);
    // The entry starts with the due fields while the parameters start with the ids, so the order
    // here differs on purpose from the signature.
    RemindAgainQueue[static_cast<size_t>(index)] = RemindAgainEntry{DueDay, DueMinute, rs_ID, rs_ID2};
    RemindAgainLastIndex = index;
    g_queueChanges.move();
}

void DeleteRemindAgainEntry(qint32 Index)
{
    if (Index > RemindAgainLastIndex || Index < 0)
        return;
    // Deleting index 1 of A, B, C, D leaves A, D, C. Indexes held by a caller may therefore name
    // another entry afterwards.
    if (Index != RemindAgainLastIndex)
        RemindAgainQueue[static_cast<size_t>(Index)] =
            RemindAgainQueue[static_cast<size_t>(RemindAgainLastIndex)];
    --RemindAgainLastIndex;
    g_queueChanges.move();
}

void CheckRemindAgainQueue()
{
    if (RemindAgainLastIndex < 0)
        return;
    // The bound is read again on each pass, because a deletion shrinks the queue and a delivery
    // may let other code change it.
    for (qint32 i = 0; i <= RemindAgainLastIndex; ++i) {
        const qint32 today = TimeRoutines::GetTodayDayNumber();
        const qint32 now = TimeRoutines::GetCurrentMinute();
        // A copy, not a reference: the deletion below overwrites this place, and an addition
        // during delivery may reallocate the vector.
        const RemindAgainEntry entry = RemindAgainQueue[static_cast<size_t>(i)];
        // Using "from this minute on" lets a late check still deliver: an entry due at 600 is
        // shown by a check at 603. Entries for a later day match neither branch and stay.
        if (entry.DueDay == today && now >= entry.DueMinute) {
            // Delivery may run a nested event loop; the entry goes first so that nothing during
            // it can see the entry again.
            DeleteRemindAgainEntry(i);
            const qint32 slot = RemindersModule::FindReminderById(entry.rs_ID, entry.rs_ID2);
            if (slot != -1)
                ShowReminder(slot);
        } else if (entry.DueDay < today) {
            // An entry whose day has passed is dropped without being shown, so no reminder lookup
            // is needed.
            DeleteRemindAgainEntry(i);
        }
    }
}

platform::DataFileWrite remindAgainQueueWrite(const QString& FileName)
{
    g_failedLoad.takeWaitingCopy(FileName);
    // The last index is widened before adding one, and the result is held within the vector, so
    // the copy below cannot run past its end. An index of -1 gives no entries.
    const qsizetype used =
        std::clamp<qsizetype>(qsizetype(RemindAgainLastIndex) + 1, 0, qsizetype(RemindAgainQueue.size()));
    // The snapshot is taken now and shared read-only by the callables below, so the queue may
    // change while the write runs on another thread.
    auto entries = std::make_shared<const std::vector<RemindAgainEntry>>(RemindAgainQueue.begin(),
                                                                         RemindAgainQueue.begin() + used);
    const qint32 lastIndex = static_cast<qint32>(used) - 1;
    return [FileName, entries, lastIndex] {
        return platform::DataFileReplace([FileName, entries, lastIndex] {
            return g_failedLoad.writeOver(FileName, [&entries, lastIndex](QIODevice& device) {
                platform::BinaryWriter w(device, platform::BinaryWriter::Gather::Parts);
                // The order of tag, last index and entries must match readQueue. An empty queue is
                // stored as the tag followed by -1.
                w.raw(kQueueTag);
                w.i32(lastIndex);
                for (const RemindAgainEntry& e : *entries) {
                    w.i32(e.DueDay);
                    w.i32(e.DueMinute);
                    w.i32(e.rs_ID);
                    w.i32(e.rs_ID2);
                }
                return w.flush();
            });
        });
    };
}

bool SaveRemindAgainQueue(const QString& FileName)
{
    return platform::writeNow(remindAgainQueueWrite(FileName)).written;
}

bool remindAgainQueueLoadedAsStored()
{
    return g_failedLoad.lastLoadWasGood();
}

namespace {

// What the bytes of a queue file hold.
struct QueueRead
{
    // The tag and a last index of -1 or more are there: the entries are taken.
    bool usable = false;
    // Every entry the last index counts is there.
    bool whole = false;
    bool bytesAfterEntries = false;
    std::vector<RemindAgainEntry> entries;
};

QueueRead readQueue(const QByteArray& data)
{
    QueueRead read;
    platform::BinaryReader r(data);
    qint32 last = -1;
    // A last index of -1 is a valid empty queue; anything lower makes the whole file unusable.
    if (!r.expect(kQueueTag) || !r.i32(last) || last < -1)
        return read;
    read.usable = true;
    // Only the whole entries that are really there: a damaged last index allocates nothing.
    const qint64 announced = static_cast<qint64>(last) + 1;
    // A last index of 9 announces 10 entries; if 100 bytes follow, only 6 fit, so 6 are taken, the
    // result is not whole, and 4 bytes are left over. The sum above is done in 64 bits because the
    // largest index plus one would overflow 32.
    const qint64 present = std::min<qint64>(announced, r.remaining() / kEntryBytes);
    read.entries.resize(static_cast<size_t>(present));
    // The results of these reads need no check, as the count was already limited to the bytes
    // present.
    for (RemindAgainEntry& e : read.entries) {
        r.i32(e.DueDay);
        r.i32(e.DueMinute);
        r.i32(e.rs_ID);
        r.i32(e.rs_ID2);
    }
    read.whole = present == announced;
    read.bytesAfterEntries = !r.atEnd();
    return read;
}

} // namespace

bool LoadRemindAgainQueue(const QString& FileName, platform::StartupBackup backup)
{
    QueueRead read;
    bool readable = false;
    platform::LoadFindings found;
    // The callback may run more than once for a file that is still changing, so it assigns every
    // result afresh instead of adding to an earlier one. Returning false marks the attempt as
    // failed.
    platform::loadSettled(FileName, kMostQueueFileBytes, [&](const platform::DataFileBytes& bytes) {
        found.tooLarge = bytes.tooLarge;
        readable = bytes.bytes.has_value();
        read = readable ? readQueue(*bytes.bytes) : QueueRead{};
        return read.whole;
    });
    // Said once, at the load, with where the bytes were kept: the reminders to remind again it
    // held that could not be read do not come again.
    const auto tell = [&FileName](const QString& reason) {
        platform::services().dialogs->noticeBox(
            QStringLiteral("Error loading the reminders to remind again (") + QFileInfo(FileName).fileName() +
                QStringLiteral(")\r\n") + reason,
            platform::vbCritical + platform::vbOKOnly);
    };
    // Nothing has touched the live queue yet, so leaving here keeps its current entries. The file
    // is set aside before the message appears, because the message text needs the outcome.
    if (!read.usable) {
        // A file that cannot be read is left as it is; one too large to read is moved aside.
        if (readable || found.tooLarge)
            tell(QStringLiteral("Invalid file: none of them will come again.\r\n") +
                 platform::keptCopyReason(g_failedLoad.failedToLoad(FileName, found)));
        return false;
    }
    // Counted before the padding below, which adds blank places: an empty file gives 101 places
    // but a last index of -1.
    const qint64 present = static_cast<qint64>(read.entries.size());
    if (present == 0)
        read.entries.resize(kRemindAgainStartupLastPlace + 1);
    // The loaded entries replace the queue rather than join it, so anything added earlier is gone.
    RemindAgainQueue = std::move(read.entries);
    RemindAgainLastIndex = static_cast<qint32>(present - 1);
    g_queueChanges.move();
    // The entries are already in place at this point. A file announcing 5 but holding 3 returns
    // false with 3 entries queued, so false does not mean an unchanged queue. Extra bytes after a
    // full set still return true, but skip the backup step.
    if (!read.whole || read.bytesAfterEntries) {
        const QString kept = g_failedLoad.failedToLoad(FileName);
        tell(read.whole
                 ? platform::bytesAfterRecordsReason(kept)
                 : QStringLiteral("The file is damaged: only those that could be read will come again.\r\n") +
                       platform::keptCopyReason(kept));
        return read.whole;
    }
    g_failedLoad.loadedWell(FileName, backup); // "rareminders.bak"
    return true;
}

} // namespace MessageWinRoutines
