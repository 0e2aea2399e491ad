#pragma once

#include "engine/ReminderClass.h"
#include "platform/AfterFirstPicture.h"
#include "platform/ChangeCount.h"
#include "platform/DataFileWrite.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The user's reminders and their categories: the global tables and the routines that keep them.
namespace RemindersModule {

// One place of ReminderTable. A free slot (InUse 0) holds no reminder that anyone uses.
struct ReminderSlot
{
    qint16 InUse = 0;   // -1 holds a reminder, 0 free
    qint16 Pending = 0; // non-zero while a creating form still fills the reminder in
    // Shared, so that code holding a reminder across a nested event loop keeps a live object
    // (it still has to re-find it by its id pair before trusting its slot index), and so that a
    // write reading the table keeps what it reads. Read only: a reminder of the table is changed
    // through the table's write paths below, which count the change.
    std::shared_ptr<const ReminderClass> Reminder;
};

// Every index is a slot; there is no separate count. Used slots may have free ones between them.
// Slots are placed and freed through placeReminder, setSlotState and DeleteReminderSlot.
extern std::vector<ReminderSlot> ReminderTable;

// The table's change count, moved by each of its write paths below: a reminder handed out for a
// change, a slot placed, changed or freed, a category removed, a load or a reset, and the
// reminder check or the missed list when a delivery or a question wrote a stored field of the
// engine's. Any change that can touch a stored field or a category moves it.
const platform::ChangeCount& reminderTableChanges();

// The reminder of slot SlotIndex for a change (nullptr as reminderAt); moves the change count.
// Taken where the change is made, never kept across events: while a write reads the reminders
// (SavedReminders) the slot gets a copy first, and a pointer kept from before sees the old one.
std::shared_ptr<ReminderClass> reminderForChange(qint32 SlotIndex);

// Puts `reminder` into slot SlotIndex with the given InUse and Pending (a creator's slot); moves
// the change count. An index outside the table does nothing.
void placeReminder(qint32 SlotIndex, std::shared_ptr<const ReminderClass> reminder, qint16 InUse,
                   qint16 Pending);
// Sets the slot's InUse and Pending (a pending reminder committed); moves the change count.
void setSlotState(qint32 SlotIndex, qint16 InUse, qint16 Pending);

// What the reminders file holds at one moment (every slot in use and not pending, in slot order),
// for a write on another thread: the reminders themselves, shared with the table, so that what
// the table replaces or drops meanwhile lives on with the state. Taken on the table's thread.
// From then until it is given back (release, or its end, on any thread) the state is being read:
// the table changes no reminder in place, each of its write paths gives the slot a copy first,
// and the reminder check waits. A write reads it into the file's bytes in memory at once and
// gives it back before it touches the file: 46 ms at 100,000 reminders, 5 ms at 10,000, on a
// thread of its own (bench/AutoSaveBench.cpp), whatever the disk does. Serialising on the table's
// thread instead would cost it 26 ms at 100,000 and 2.2 ms at 10,000 for every write.
class SavedReminders
{
public:
    SavedReminders() = default;
    ~SavedReminders() { release(); }
    SavedReminders(SavedReminders&& other) noexcept
        : m_reminders(std::move(other.m_reminders)), m_reading(std::exchange(other.m_reading, false))
    {}
    SavedReminders& operator=(SavedReminders&&) = delete;
    SavedReminders(const SavedReminders&) = delete;

    const std::vector<std::shared_ptr<const ReminderClass>>& reminders() const { return m_reminders; }
    // Gives the reminders back (on any thread); once no state is being read, the table changes
    // its reminders in place again.
    void release();

private:
    friend SavedReminders savedReminders();
    std::vector<std::shared_ptr<const ReminderClass>> m_reminders;
    bool m_reading = false;
};
// The table as its file holds it, now. Copying the shared pointers of 100,000 reminders read from
// a file takes about 0.7 ms on a cold cache (bare pointers 0.2 ms, but the table would then have
// to keep alive whatever it drops), so the state owns what it reads and nothing has to remember
// it: the whole write after a change costs the toolbar 1.5 ms at 100,000 (3.3 ms when every
// reminder was made in memory one by one, their shared counts scattered).
SavedReminders savedReminders();

// Last slot index at start-up, slots beyond the count after a load, growth when no slot is free.
constexpr int kStartupLastSlot = 50;
constexpr int kSpareSlotsAfterLoad = 20;
constexpr int kSlotGrowth = 20;

// Replaces the table by slots 0 to `lastIndex`, all free (start-up, tests, a failed load).
void resetReminderTable(int lastIndex = kStartupLastSlot);
// Replaces the table by `table` (a load); moves the change count.
void replaceReminderTable(std::vector<ReminderSlot> table);

// The once-a-second reminder check: asks every saved reminder of the table whether it is due at
// `now` and hands the slot of each due one to `deliver`. Reminders added while the due ones are
// delivered wait for the next check; a delivery may change the table, so each slot is looked up
// afresh. The change count moves for a delivery and for a reminder whose stored fields the check
// wrote (a "disabled for today" that has passed, the week and month a rule was last looked at).
// Allocates nothing itself. The check writes the engine's fields in place, so it does not run
// while a write reads the reminders (SavedReminders): false, having checked nothing or only the
// slots up to a delivery during which a write took them; the caller checks again shortly, and a
// reminder delivered already is not delivered again.
bool CheckReminderTable(const EngineMoment& now, void (*deliver)(qint32 Index));

// Lets `look` run the engine's own questions on the reminder of slot SlotIndex (the missed list's
// date and time checks), which may write the fields the reminder check writes; moves the change
// count only when one of them changed. An index without a reminder does nothing.
void lookWithEngine(qint32 SlotIndex, const std::function<void(ReminderClass&)>& look);

// For a creator: the first free slot, after growing the table by kSlotGrowth when none is free.
// The slot stays free until the creator marks it in use.
int takeFreeSlot();

// A new id pair: returns the lowest rs_ID that no slot in use (pending ones included) holds and
// sets `rs_ID2` to the millisecond tick. Negative ids in the table are ignored. Call it after
// placing the new reminder and before marking its slot in use.
qint32 NewReminderId(qint32& rs_ID2);

// The first slot in use (pending ones included) whose reminder has this id pair; -1 when none.
qint32 FindReminderById(qint32 rs_ID, qint32 rs_ID2);

// The reminder of slot SlotIndex; nullptr for an index outside the table or a slot without one.
// Shared, so a caller may keep it across events that change the table.
std::shared_ptr<const ReminderClass> reminderAt(qint32 SlotIndex);

// Frees the slot and closes the used slots after it up behind it, keeping their order and the
// table's size. Slot indexes held elsewhere for those reminders are stale afterwards. An index
// outside the table does nothing.
void DeleteReminderSlot(qint32 SlotIndex);

// ---- Categories ----

struct CategoryEntry
{
    QString Name;
    QString Icon; // may be ""
};

// The list ends at the first entry whose Name is ""; the entries after it are spare room.
extern std::vector<CategoryEntry> CategoryTable;

// The file in the user folder.
inline constexpr char kCategoriesFileName[] = "rcategories.txt";
// A categories file larger than this is not read.
inline constexpr qint64 kMostCategoriesFileBytes = qint64(16) << 20;

// The category list's change count, moved by each of its write paths here (a load or reset, a
// category added by a sync or removed, an icon set).
const platform::ChangeCount& categoryTableChanges();

// Replaces the table by 11 empty entries (indexes 0 to 10).
void resetCategoryTable();
// Sets the icon of entry `index`; an index outside the table does nothing.
void setCategoryIcon(qint32 index, const QString& icon);

// Fills CategoryTable from `userFolder`'s "rcategories.txt", or with the eight built-in
// defaults when the file is missing, unreadable or holds no usable line. A file with a line that
// holds something not understood is kept aside whole (and never becomes "rcategories.bak"); one
// larger than kMostCategoriesFileBytes is moved aside unread; either way one message says so and
// where the bytes were kept. One that fails while another program changes it is read again once
// it has settled. After a good read the copy to "rcategories.bak" is made as `backup` says.
void LoadCategories(const QString& userFolder, platform::StartupBackup backup = platform::StartupBackup::Now);
// True when the last LoadCategories read the file as it stands, every line understood.
bool categoriesLoadedAsStored();

// The write of the list as it is now to `path` (one "Name;Icon" line each, CR LF), to run on any
// thread (once); the previous file stays whole when it fails. Reports nothing.
platform::DataFileWrite categoriesFileWrite(const QString& path);
// Writes the list to `userFolder`'s "rcategories.txt" (categoriesFileWrite, run here). Returns
// false when the write failed; the previous file then stays whole. Reports nothing.
bool SaveCategories(const QString& userFolder);

// The index of the first entry (spare ones included) whose Name equals `Name` without regard to
// case; -1 when none. FindCategory("") finds the end of the list.
qint32 FindCategory(const QString& Name);

// Appends every category that a reminder uses and the list lacks, with that reminder's icon,
// in slot order, each once. Called before a category choice is filled.
void SyncCategoriesFromReminders();

// A commit of the reminder in slot SlotIndex: `write` changes it, which moves the table's change
// count when what the file holds of the reminder differs afterwards (a commit of a card only
// looked at is no change); then the list gets what SyncCategoriesFromReminders would add. While every change
// the table's write paths made since the list was last synced went to this slot, only this reminder's
// category is looked up (appended with its icon when missing); otherwise the whole pass runs. An
// index without a reminder does nothing.
void commitReminder(qint32 SlotIndex, const std::function<void(ReminderClass&)>& write);

// Clears the category of every reminder filed under `Name` (compared trimmed and without regard
// to case; the reminders keep their icons) and removes the category from the list. A name that
// is not in the list leaves the list as it is.
void DeleteCategory(const QString& Name);

// `Text` without leading and trailing blanks and with every run of blanks inside it cut to one.
QString NormalizeCategoryName(const QString& Text);

} // namespace RemindersModule
