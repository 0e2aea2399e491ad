/*
 * Tracks what the editor has selected and which reminder it is working on, in two different ways.
 * The selection is a card row, resolved through the cards to a slot and then to the table's
 * reminder at each call. The work reminder is remembered by its id pair, so it can be found again
 * after its slot has changed.
 */
#include "editing/ReminderEditState.h"

#include "engine/RemindersModule.h"

using RemindersModule::ReminderTable;

namespace {

// The range test comes first, as it guards the indexing after it. Pending is not looked at, so a
// pending reminder counts as in use.
bool slotInUse(qint32 slot)
{
    return slot >= 0 && slot < static_cast<qint32>(ReminderTable.size()) &&
           ReminderTable[static_cast<size_t>(slot)].InUse != 0 &&
           ReminderTable[static_cast<size_t>(slot)].Reminder != nullptr;
}

} // namespace

qint32 ReminderEditState::slotOfRow(qint32 row) const
{
    if (row < 0 || row >= static_cast<qint32>(cards.size()))
        return -1;
    return cards[static_cast<size_t>(row)].slot;
}

qint32 ReminderEditState::rowOfSlot(qint32 slot) const
{
    // Hidden cards are passed over here, while slotOfRow answers for them too.
    for (size_t i = 0; i < cards.size(); ++i)
        if (cards[i].visible && cards[i].slot == slot)
            return static_cast<qint32>(i);
    return -1;
}

qint32 ReminderEditState::SelectedSlot() const
{
    return SelectedRow == -1 ? -1 : slotOfRow(SelectedRow);
}

std::shared_ptr<const ReminderClass> ReminderEditState::SelectedReminder() const
{
    const qint32 slot = SelectedSlot();
    if (!slotInUse(slot))
        return nullptr;
    return ReminderTable[static_cast<size_t>(slot)].Reminder;
}

std::shared_ptr<ReminderClass> ReminderEditState::SelectedReminderForChange() const
{
    const qint32 slot = SelectedSlot();
    if (!slotInUse(slot))
        return nullptr;
    return RemindersModule::reminderForChange(slot);
}

void ReminderEditState::storeIntoSelected(QString ReminderClass::*field, const QString& text) const
{
    const std::shared_ptr<const ReminderClass> shown = SelectedReminder();
    // Compared through the read-only pointer first, so unchanged text never asks for a reminder to
    // change.
    if (!shown || (*shown).*field == text)
        return;
    if (const std::shared_ptr<ReminderClass> reminder = SelectedReminderForChange())
        (*reminder).*field = text;
}

void ReminderEditState::setWork(qint32 slot)
{
    if (!slotInUse(slot)) {
        clearWork();
        return;
    }
    const ReminderClass& r = *ReminderTable[static_cast<size_t>(slot)].Reminder;
    WorkI = slot;
    WorkID = r.rs_ID;
    WorkID2 = r.rs_ID2;
}

qint32 ReminderEditState::workSlot() const
{
    if (WorkI < 0)
        return -1;
    // WorkI only tells whether there is work at all; the slot returned comes from the ids and may
    // differ from it.
    return RemindersModule::FindReminderById(WorkID, WorkID2);
}

void ReminderEditState::clearWork()
{
    WorkI = -1;
    WorkID = 0;
    WorkID2 = 0;
}

void ReminderEditState::resetForLoad()
{
    // Reset together with the cards, since a row means nothing without them; SelectedSlot gives -1
    // until a row is chosen again.
    SelectedRow = -1;
    HighlightedRow = 0;
    CurrentTabIndex = 0;
    CategoryChanged = false;
    LoadingReminder = false;
    CategoryComboLock = false;
    FilterComboLock = false;
    cards.clear();
    clearWork();
}
