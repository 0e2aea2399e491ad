#include "engine/RemindersModule.h"

#include "engine/ReminderRecord.h"
#include "engine/TimeRoutines.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/Services.h"
#include "platform/TextCodec.h"
#include "platform/TrimSpaces.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <atomic>

namespace RemindersModule {

std::vector<ReminderSlot> ReminderTable(kStartupLastSlot + 1);
std::vector<CategoryEntry> CategoryTable(11);

namespace {

// How many slots ahead of the one checked the reminder check starts fetching a reminder's date
// fields, then the state of its hour setups, then its stored setups (found through that state,
// so fetched last).
constexpr qint64 FrontFetchAhead = 16;
constexpr qint64 TimeStateFetchAhead = 8;
constexpr qint64 SetupFetchAhead = 4;

// The yearly dates that fall on one day, and what they were worked out from.
struct YearlyDates
{
    CheckDay::YearlyTable table{};
    qint32 day = 0;
    qint32 year = 0;
    std::array<qint32, 13> monthLengths{};
    bool filled = false;
};

platform::ChangeCount s_tableChanges;

// Set by SyncCategoriesFromReminders: every category that a slot in use named then was in
// CategoryTable. Cleared when the category list is replaced.
bool s_categoriesSynced = false;

// Where the changes that can bring in a category went since the list was last synced: to no
// slot, to the one slot named, or to more than one (or to the table as a whole). The engine's
// own fields written by the check touch no category and leave it as it is.
constexpr qint32 kNoSlotChanged = -1;
constexpr qint32 kSlotsChanged = -2;
qint32 s_changedSinceSync = kNoSlotChanged;

// A change to the reminder or the state of one slot.
void slotChanged(qint32 SlotIndex)
{
    s_tableChanges.move();
    if (s_changedSinceSync != SlotIndex)
        s_changedSinceSync = s_changedSinceSync == kNoSlotChanged ? SlotIndex : kSlotsChanged;
}

// A change to more than one slot: the table replaced, slots moved, a category cleared.
void slotsChanged()
{
    s_tableChanges.move();
    s_changedSinceSync = kSlotsChanged;
}

// How many SavedReminders are being read, on whatever thread. Moved down with release order by
// the thread that read the state, and read with acquire order here: once it says none, every read
// of a reminder by that thread has happened, and the table may change its reminders in place.
std::atomic<int> s_statesBeingRead{0};

bool stateBeingRead()
{
    return s_statesBeingRead.load(std::memory_order_acquire) > 0;
}

// The one road to a reminder of the table that can be written: in place while no state is being
// read, otherwise a copy put into the slot first (the state keeps the one it reads).
ReminderClass& changeable(ReminderSlot& slot)
{
    if (stateBeingRead())
        slot.Reminder = std::make_shared<ReminderClass>(*slot.Reminder);
    return const_cast<ReminderClass&>(*slot.Reminder);
}

bool isSaved(const ReminderSlot& slot)
{
    return slot.InUse == -1 && slot.Pending == 0 && slot.Reminder;
}

} // namespace

void SavedReminders::release()
{
    if (!m_reading)
        return;
    m_reading = false;
    // Read: the table's paths may change them in place again once no state is being read. The
    // shared pointers go after the count; what only they still held goes with them.
    const std::vector<std::shared_ptr<const ReminderClass>> reminders = std::exchange(m_reminders, {});
    s_statesBeingRead.fetch_sub(1, std::memory_order_release);
}

SavedReminders savedReminders()
{
    SavedReminders state;
    state.m_reminders.reserve(ReminderTable.size());
    for (const ReminderSlot& slot : ReminderTable) {
        if (isSaved(slot))
            state.m_reminders.push_back(slot.Reminder);
    }
    state.m_reading = true;
    s_statesBeingRead.fetch_add(1, std::memory_order_relaxed);
    return state;
}

const platform::ChangeCount& reminderTableChanges()
{
    return s_tableChanges;
}

std::shared_ptr<ReminderClass> reminderForChange(qint32 SlotIndex)
{
    if (SlotIndex < 0 || static_cast<size_t>(SlotIndex) >= ReminderTable.size())
        return nullptr;
    ReminderSlot& slot = ReminderTable[static_cast<size_t>(SlotIndex)];
    if (!slot.Reminder)
        return nullptr;
    slotChanged(SlotIndex);
    changeable(slot);
    return std::const_pointer_cast<ReminderClass>(slot.Reminder);
}

void placeReminder(qint32 SlotIndex, std::shared_ptr<const ReminderClass> reminder, qint16 InUse,
                   qint16 Pending)
{
    if (SlotIndex < 0 || static_cast<size_t>(SlotIndex) >= ReminderTable.size())
        return;
    ReminderTable[static_cast<size_t>(SlotIndex)] = {InUse, Pending, std::move(reminder)};
    slotChanged(SlotIndex);
}

void setSlotState(qint32 SlotIndex, qint16 InUse, qint16 Pending)
{
    if (SlotIndex < 0 || static_cast<size_t>(SlotIndex) >= ReminderTable.size())
        return;
    ReminderSlot& slot = ReminderTable[static_cast<size_t>(SlotIndex)];
    slot.InUse = InUse;
    slot.Pending = Pending;
    slotChanged(SlotIndex);
}

void replaceReminderTable(std::vector<ReminderSlot> table)
{
    ReminderTable = std::move(table);
    slotsChanged();
}

bool CheckReminderTable(const EngineMoment& now, void (*deliver)(qint32 Index))
{
    // The calendar of the day, once for the pass; which yearly dates fall on it, once a day
    // (again whenever the day, the year or the month lengths it was worked out from differ).
    static YearlyDates yearly;
    if (!yearly.filled || yearly.day != now.day || yearly.year != now.year ||
        yearly.monthLengths != TimeRoutines::MonthLengths) {
        CheckDay::fillYearlyTable(now, yearly.table);
        yearly.day = now.day;
        yearly.year = now.year;
        yearly.monthLengths = TimeRoutines::MonthLengths;
        yearly.filled = true;
    }
    // A write on another thread reads the reminders it took: the check, which writes their fields
    // in place, comes back when it is done (a few tens of milliseconds).
    if (stateBeingRead())
        return false;
    const CheckDay day(now, &yearly.table);
    // A pass over a large table waits mostly for memory, one reminder after the other. The checks
    // of different slots do not depend on each other, so the reads of the slots ahead are started
    // early and overlap. The table is looked at afresh for them too: a delivery may have changed it.
    const qint64 last = static_cast<qint64>(ReminderTable.size()) - 1;
    for (qint64 i = 0; i <= last; ++i) {
        const qint64 size = static_cast<qint64>(ReminderTable.size());
        if (i >= size)
            break;
        if (i + FrontFetchAhead < size) {
            if (const ReminderClass* ahead =
                    ReminderTable[static_cast<size_t>(i + FrontFetchAhead)].Reminder.get())
                ahead->prefetchForCheck();
        }
        if (i + TimeStateFetchAhead < size) {
            if (const ReminderClass* ahead =
                    ReminderTable[static_cast<size_t>(i + TimeStateFetchAhead)].Reminder.get())
                ahead->prefetchTimeStateForCheck();
        }
        if (i + SetupFetchAhead < size) {
            if (const ReminderClass* ahead =
                    ReminderTable[static_cast<size_t>(i + SetupFetchAhead)].Reminder.get())
                ahead->prefetchHourSetupsForCheck();
        }
        ReminderSlot& slot = ReminderTable[static_cast<size_t>(i)];
        if (slot.InUse != -1 || slot.Pending != 0 || !slot.Reminder)
            continue;
        // No state is being read (a delivery that let one be taken ends the pass below), so the
        // reminder is changed in place.
        ReminderClass& reminder = changeable(slot);
        const std::array<qint32, 5> stored = reminder.engineWrittenFields();
        const bool due = reminder.Engine_CheckRunReminder(day);
        // A delivery writes the reminder's last run; the first pass of a day may write the day's
        // fields. A pass that writes nothing is no change.
        if (due || reminder.engineWrittenFields() != stored)
            s_tableChanges.move();
        if (due) {
            deliver(static_cast<qint32>(i));
            if (stateBeingRead())
                return false;
        }
    }
    return true;
}

void lookWithEngine(qint32 SlotIndex, const std::function<void(ReminderClass&)>& look)
{
    if (SlotIndex < 0 || static_cast<size_t>(SlotIndex) >= ReminderTable.size())
        return;
    ReminderSlot& slot = ReminderTable[static_cast<size_t>(SlotIndex)];
    if (!slot.Reminder)
        return;
    ReminderClass& reminder = changeable(slot);
    const std::array<qint32, 5> stored = reminder.engineWrittenFields();
    look(reminder);
    if (reminder.engineWrittenFields() != stored)
        slotChanged(SlotIndex);
}

void resetReminderTable(int lastIndex)
{
    replaceReminderTable(std::vector<ReminderSlot>(static_cast<size_t>(std::max(lastIndex + 1, 0))));
}

int takeFreeSlot()
{
    for (size_t i = 0; i < ReminderTable.size(); ++i) {
        if (ReminderTable[i].InUse == 0)
            return static_cast<int>(i);
    }
    const size_t first = ReminderTable.size();
    ReminderTable.resize(first + kSlotGrowth);
    return static_cast<int>(first);
}

qint32 NewReminderId(qint32& rs_ID2)
{
    // The ids in use, sorted; the answer is the first gap from 0 upward. No array is sized by
    // the largest id, so a stored id of 2^31 - 1 costs nothing.
    std::vector<qint32> used;
    used.reserve(ReminderTable.size());
    for (const ReminderSlot& slot : ReminderTable) {
        if (slot.InUse == -1 && slot.Reminder && slot.Reminder->rs_ID >= 0)
            used.push_back(slot.Reminder->rs_ID);
    }
    std::sort(used.begin(), used.end());
    qint32 candidate = 0;
    for (qint32 id : used) {
        if (id > candidate)
            break;
        if (id == candidate)
            ++candidate; // cannot overflow: that would need 2^31 reminders in the table
    }
    rs_ID2 = static_cast<qint32>(platform::services().clock->tickMs());
    return candidate;
}

qint32 FindReminderById(qint32 rs_ID, qint32 rs_ID2)
{
    for (size_t i = 0; i < ReminderTable.size(); ++i) {
        const ReminderSlot& slot = ReminderTable[i];
        if (slot.InUse == -1 && slot.Reminder && slot.Reminder->rs_ID == rs_ID &&
            slot.Reminder->rs_ID2 == rs_ID2)
            return static_cast<qint32>(i);
    }
    return -1;
}

std::shared_ptr<const ReminderClass> reminderAt(qint32 SlotIndex)
{
    if (SlotIndex < 0 || static_cast<size_t>(SlotIndex) >= ReminderTable.size())
        return nullptr;
    return ReminderTable[static_cast<size_t>(SlotIndex)].Reminder;
}

void DeleteReminderSlot(qint32 SlotIndex)
{
    if (SlotIndex < 0 || static_cast<size_t>(SlotIndex) >= ReminderTable.size())
        return;
    // The slots after it move up one.
    slotsChanged();
    ReminderTable[SlotIndex].InUse = 0;
    ReminderTable[SlotIndex].Reminder.reset();
    size_t j = static_cast<size_t>(SlotIndex);
    for (size_t i = j + 1; i < ReminderTable.size(); ++i) {
        if (ReminderTable[i].InUse != -1)
            continue;
        ReminderSlot& to = ReminderTable[j];
        ReminderSlot& from = ReminderTable[i];
        to.InUse = from.InUse;
        to.Pending = from.Pending;
        to.Reminder = std::move(from.Reminder);
        from.InUse = 0;
        from.Reminder.reset();
        ++j;
    }
}

// ---- Categories ----

namespace {

// The user's "rcategories.txt" while it could not be read whole.
platform::FailedLoadGuard s_categoriesGuard;
// The last load took the list from the file as it stands (not the built-in defaults).
bool s_categoriesAsStored = false;

platform::ChangeCount s_categoryChanges;

const CategoryEntry kDefaultCategories[] = {
    {QStringLiteral("Work"), QStringLiteral("Write")},
    {QStringLiteral("Hobbies"), QStringLiteral("Laptop")},
    {QStringLiteral("Birthdays"), QStringLiteral("Gift")},
    {QStringLiteral("Family"), QStringLiteral("Home")},
    {QStringLiteral("TV"), QStringLiteral("TV")},
    {QStringLiteral("Appointments"), QStringLiteral("Planner")},
    {QStringLiteral("Phone Calls"), QStringLiteral("Mobile")},
    {QStringLiteral("Misc"), QString()},
};

// Says once, at the load, that the user's categories file was damaged: `what` was used, and where
// its bytes were kept (`keptAs`, empty when they could not be).
void tellDamagedCategories(const QString& what, const QString& keptAs)
{
    platform::services().dialogs->noticeBox(
        QStringLiteral("Error loading categories (") + QLatin1String(kCategoriesFileName) +
            QStringLiteral(")\r\n") + what + QStringLiteral("\r\n") + platform::keptCopyReason(keptAs),
        platform::vbCritical + platform::vbOKOnly);
}

void putDefaults()
{
    size_t i = 0;
    for (const CategoryEntry& e : kDefaultCategories)
        CategoryTable[i++] = e;
}

// Makes entry `i` exist, growing the array to the last index i + 10 when it is beyond the end.
void makeRoomFor(size_t i)
{
    if (i >= CategoryTable.size())
        CategoryTable.resize(i + 11);
}

} // namespace

const platform::ChangeCount& categoryTableChanges()
{
    return s_categoryChanges;
}

void resetCategoryTable()
{
    s_categoriesSynced = false;
    CategoryTable = std::vector<CategoryEntry>(11);
    s_categoryChanges.move();
}

void setCategoryIcon(qint32 index, const QString& icon)
{
    if (index < 0 || static_cast<size_t>(index) >= CategoryTable.size())
        return;
    CategoryTable[static_cast<size_t>(index)].Icon = icon;
    s_categoryChanges.move();
}

namespace {

// The categories of a file's lines, and whether a line that held something was not understood.
struct CategoriesRead
{
    std::vector<CategoryEntry> entries;
    bool skipped = false;
};

CategoriesRead readCategories(const QByteArray& data)
{
    CategoriesRead read;
    const QStringList lines = platform::decodeText(data).split(u'\n');
    for (QString line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList parts = line.split(u';');
        // An empty name would end the list here and hide every later line, so such a line is
        // skipped like any other unusable one.
        if (parts.size() != 2 || parts[0].isEmpty()) {
            read.skipped = read.skipped || !line.trimmed().isEmpty();
            continue;
        }
        read.entries.push_back({parts[0], parts[1]});
    }
    return read;
}

} // namespace

void LoadCategories(const QString& userFolder, platform::StartupBackup backup)
{
    resetCategoryTable();
    const QString path = platform::joinPath(userFolder, QString::fromLatin1(kCategoriesFileName));
    s_categoriesGuard.clear();
    s_categoriesAsStored = false;
    std::optional<CategoriesRead> read;
    platform::LoadFindings found;
    platform::loadSettled(path, kMostCategoriesFileBytes, [&](const platform::DataFileBytes& bytes) {
        found.tooLarge = bytes.tooLarge;
        read.reset();
        if (bytes.bytes)
            read = readCategories(*bytes.bytes);
        return read && !read->skipped;
    });
    if (!read) {
        putDefaults();
        // A file that is there but cannot be read is kept before the exit writes the defaults
        // (something else in its place is no file of the user's: the start-up says it cannot be
        // written).
        if (QFileInfo(path).isFile())
            tellDamagedCategories(QStringLiteral("Invalid file: the built-in categories are used."),
                                  s_categoriesGuard.failedToLoad(path, found));
        return;
    }
    size_t i = 0;
    for (CategoryEntry& entry : read->entries) {
        CategoryTable[i] = std::move(entry);
        ++i;
        makeRoomFor(i);
    }
    if (i == 0)
        putDefaults();
    // The exit writes only the lines that were understood: the whole file is kept first.
    if (read->skipped)
        tellDamagedCategories(QStringLiteral("Some of its lines could not be read; the others are used."),
                              s_categoriesGuard.failedToLoad(path));
    else
        s_categoriesGuard.loadedWell(path, backup); // "rcategories.bak"
    s_categoriesAsStored = i > 0 && !read->skipped;
}

bool categoriesLoadedAsStored()
{
    return s_categoriesAsStored;
}

platform::DataFileWrite categoriesFileWrite(const QString& path)
{
    QByteArray out;
    for (const CategoryEntry& e : CategoryTable) {
        if (e.Name.isEmpty())
            break;
        out += platform::encodeText(e.Name + u';' + e.Icon);
        out += "\r\n";
    }
    s_categoriesGuard.takeWaitingCopy(path);
    return [path, out] {
        return platform::DataFileReplace([path, out] {
            return s_categoriesGuard.writeOver(
                path, [&out](QIODevice& device) { return device.write(out) == out.size(); });
        });
    };
}

bool SaveCategories(const QString& userFolder)
{
    return platform::writeNow(
               categoriesFileWrite(platform::joinPath(userFolder, QString::fromLatin1(kCategoriesFileName))))
        .written;
}

qint32 FindCategory(const QString& Name)
{
    for (size_t i = 0; i < CategoryTable.size(); ++i) {
        if (CategoryTable[i].Name.compare(Name, Qt::CaseInsensitive) == 0)
            return static_cast<qint32>(i);
    }
    return -1;
}

void SyncCategoriesFromReminders()
{
    size_t i = 0;
    while (i < CategoryTable.size() && !CategoryTable[i].Name.isEmpty())
        ++i;
    // Names found in the list, spelt exactly as reminders spelt them: the list only grows during
    // the pass, so a reminder that spells its category the same way needs no search.
    constexpr size_t KnownNames = 16;
    std::array<QString, KnownNames> known;
    size_t nextKnown = 0;
    const auto isKnown = [&](const QString& c) {
        for (const QString& k : known)
            if (k.size() == c.size() && k == c)
                return true;
        return false;
    };
    constexpr size_t Ahead = 8;
    for (size_t a = 0; a < ReminderTable.size(); ++a) {
        if (a + Ahead < ReminderTable.size())
            if (const ReminderClass* ahead = ReminderTable[a + Ahead].Reminder.get())
                __builtin_prefetch(&ahead->rs_Category);
        const ReminderSlot& slot = ReminderTable[a];
        if (slot.InUse == 0 || !slot.Reminder)
            continue;
        const QString& c = slot.Reminder->rs_Category;
        // A reminder without category adds nothing, also when the list has no spare entry:
        // an empty name there would end the list and hide what is added after it.
        if (c.isEmpty() || isKnown(c))
            continue;
        known[nextKnown] = c;
        nextKnown = (nextKnown + 1) % KnownNames;
        if (FindCategory(c) != -1)
            continue;
        makeRoomFor(i);
        CategoryTable[i] = {c, slot.Reminder->rs_Icon};
        s_categoryChanges.move();
        ++i;
    }
    s_categoriesSynced = true;
    s_changedSinceSync = kNoSlotChanged;
}

void commitReminder(qint32 SlotIndex, const std::function<void(ReminderClass&)>& write)
{
    if (SlotIndex < 0 || static_cast<size_t>(SlotIndex) >= ReminderTable.size() ||
        !ReminderTable[static_cast<size_t>(SlotIndex)].Reminder)
        return;
    ReminderClass& changed = changeable(ReminderTable[static_cast<size_t>(SlotIndex)]);
    // A commit that leaves what the file holds of the reminder as it was (a card only looked at)
    // is no change.
    const QByteArray was = ReminderRecord::recordBytes(changed);
    write(changed);
    if (ReminderRecord::recordBytes(changed) != was)
        slotChanged(SlotIndex);
    // Nothing changed since the list was synced: every category is in it.
    if (s_categoriesSynced && s_changedSinceSync == kNoSlotChanged)
        return;
    // When every change since the list was synced went to this slot, every other reminder's
    // category is in the list already, so the whole pass would add this one's at most.
    if (!s_categoriesSynced || s_changedSinceSync != SlotIndex) {
        SyncCategoriesFromReminders();
        return;
    }
    s_changedSinceSync = kNoSlotChanged;
    const QString& c = changed.rs_Category;
    if (c.isEmpty() || FindCategory(c) != -1)
        return;
    size_t i = 0;
    while (i < CategoryTable.size() && !CategoryTable[i].Name.isEmpty())
        ++i;
    makeRoomFor(i);
    CategoryTable[i] = {c, changed.rs_Icon};
    s_categoryChanges.move();
}

void DeleteCategory(const QString& Name)
{
    slotsChanged();
    const QString key = platform::trimSpaces(Name).toLower();
    for (ReminderSlot& slot : ReminderTable) {
        if (slot.InUse == 0 || !slot.Reminder)
            continue;
        if (platform::trimSpaces(slot.Reminder->rs_Category).toLower() == key)
            changeable(slot).rs_Category.clear();
    }
    const qint32 found = FindCategory(key);
    if (found < 0)
        return;
    for (size_t j = static_cast<size_t>(found); j + 1 < CategoryTable.size(); ++j)
        CategoryTable[j] = CategoryTable[j + 1];
    CategoryTable.back().Name.clear();
    s_categoryChanges.move();
}

QString NormalizeCategoryName(const QString& Text)
{
    QString out;
    out.reserve(Text.size());
    for (QChar ch : platform::trimSpaces(Text)) {
        if (ch == u' ' && out.endsWith(u' '))
            continue;
        out.append(ch);
    }
    return out;
}

} // namespace RemindersModule
