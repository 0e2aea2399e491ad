// What the user does with the reminder editor's card list: selecting a card (which commits the
// reminder selected before), New, Delete, Copy, Paste, the refresh after a category change, and
// the help button.

#include "editing/gui/frmReminderEdit.h"

#include "editing/CategoryFilter.h"
#include "editing/EditorHost.h"
#include "editing/ReminderCardList.h"
#include "editing/ReminderCopyBuffer.h"
#include "editing/ReminderIcons.h"
#include "editing/gui/EditorControls.h"
#include "engine/RemindersModule.h"
#include "engine/TimeRoutines.h"
#include "platform/Services.h"

#include <QComboBox>
#include <QPlainTextEdit>

using RemindersModule::ReminderTable;

// Moves the editor between reminders and changes the reminder table on the user's command.
// Selecting a row first commits the form through SaveReminder_FromForm, then marks the new card
// and loads its reminder; a failed commit leaves the old row selected. New and Paste both go
// through CreateNewReminder and then UpdateReminderView, while Delete clears the selection before
// the lists are refreshed. State.SelectedRow, -1 for none, decides which reminder the form's
// handlers write to, so its order against saves and loads matters.
void frmReminderEdit::SelectReminderRow(qint32 Row)
{
    if (Row == State.SelectedRow)
        return;
    if (Row < 0 || Row >= static_cast<qint32>(State.cards.size()))
        return;
    if (State.SelectedRow != -1) {
        UnloadCalendar();
        UnloadClock();
        UnloadActionDialog();
        if (SaveReminder_FromForm(false) == -1)
            return;
        if (State.CategoryChanged) {
            UpdateCategoryLists(true);
            UpdateRList_ByCategory(filterText());
        }
    }
    // Highlight and selection are separate: after a delete SelectedRow is -1 while HighlightedRow
    // is 0, so the old look is undone by HighlightedRow.
    if (Row != State.HighlightedRow)
        NormalLook(State.HighlightedRow);
    HighlightRow(Row);
    State.HighlightedRow = Row;
    // Set before the load: filling Text9 fires text9Changed, which writes the title into the
    // selected reminder. With the old row still set, the new title would land in the previous
    // reminder.
    State.SelectedRow = Row;
    HideErrorShapes();
    LoadReminder_IntoForm(Row);
    CoolTab1_TabSelected(State.CurrentTabIndex);
}

// Index is a slot of the reminder table, not a row. Hidden cards are passed over, so a slot
// filtered out of the list leaves the selection as it is.
void frmReminderEdit::SelectReminder_Using_RListIndex(qint32 Index)
{
    for (qint32 row = 0; row < static_cast<qint32>(State.cards.size()); ++row) {
        const ReminderEditState::Card& c = State.cards[static_cast<size_t>(row)];
        if (c.visible && c.slot == Index) {
            SelectReminderRow(row);
            return;
        }
    }
}

qint32 frmReminderEdit::CreateNewReminder()
{
    const int slot = RemindersModule::takeFreeSlot();
    auto reminder = std::make_shared<ReminderClass>();
    reminder->SetDefaultValues();
    qint32 id2 = 0;
    reminder->rs_ID = RemindersModule::NewReminderId(id2);
    reminder->rs_ID2 = id2;
    reminder->rs_Category = CategoryFilter::categoryForNew(filterText());
    RemindersModule::placeReminder(slot, reminder, -1, 0);
    return slot;
}

// The picked icon exists just as a panel colour until it is written here, so New and Paste call
// this before they add a reminder. No picked panel stores an empty name.
void frmReminderEdit::StoreChosenIcon()
{
    const auto reminder = State.SelectedReminderForChange();
    if (!reminder)
        return;
    const qint32 k = GetSelectedIconIndex();
    reminder->rs_Icon =
        k == -1 ? QString()
                : ReminderIcons::key(QLatin1String(ReminderIcons::icons()[static_cast<size_t>(k)].name));
}

void frmReminderEdit::wbButton5_Click()
{
    StoreChosenIcon();
    CreateNewReminder();
    UpdateReminderView();
}

void frmReminderEdit::wbButton6_Click()
{
    if (State.SelectedRow == -1)
        return;
    const auto reminder = State.SelectedReminder();
    if (!reminder)
        return;
    const int answer = platform::services().dialogs->msgBox(
        QStringLiteral("Delete: ") + reminder->rs_Title + QStringLiteral(" ?"),
        platform::vbYesNo + platform::vbQuestion, QStringLiteral("Confirm"));
    if (answer != platform::vbYes)
        return;
    // The pickers and the action dialog serve the reminder that goes: they close first.
    UnloadCalendar();
    UnloadClock();
    UnloadActionDialog();
    // Found again by its id pair: the table may have changed while the question was open.
    const qint32 slot = RemindersModule::FindReminderById(reminder->rs_ID, reminder->rs_ID2);
    if (slot != -1)
        RemindersModule::DeleteReminderSlot(slot);
    // With no row selected, the next SelectReminderRow skips its commit, so the form of the
    // deleted reminder is not saved into anything.
    State.SelectedRow = -1;
    State.HighlightedRow = 0;
    State.clearWork();
    HideTabPages();
    UpdateCategoryLists(true);
    UpdateReminderView();
}

void frmReminderEdit::wbButton8_Click()
{
    // Commits first, so the buffer receives what the form shows now; a refused commit copies
    // nothing.
    if (SaveReminder_FromForm(false) == -1)
        return;
    const auto reminder = State.SelectedReminder();
    if (!reminder)
        return;
    ReminderCopyBuffer::Copy(*reminder);
}

void frmReminderEdit::wbButton9_Click()
{
    StoreChosenIcon();
    if (!ReminderCopyBuffer::HasCopy())
        return;
    // Read first: a buffer that cannot be read adds no reminder.
    ReminderClass copy;
    copy.SetDefaultValues();
    if (ReminderCopyBuffer::Read(copy) != 0) {
        platform::services().dialogs->msgBox(QLatin1String(ReminderCopyBuffer::kReadFailedMessage),
                                             platform::vbExclamation);
        return;
    }
    const qint32 slot = CreateNewReminder();
    ReminderClass& pasted = *RemindersModule::reminderForChange(slot);
    // The assignment below replaces the whole object, ids included, so the pair is kept aside
    // first.
    const qint32 id = pasted.rs_ID;
    const qint32 id2 = pasted.rs_ID2;
    pasted = copy;
    pasted.rs_DayCreated = TimeRoutines::GetTodayDayNumber();
    // The new reminder keeps the id pair it was given while its slot was free.
    pasted.rs_ID = id;
    pasted.rs_ID2 = id2;
    pasted.rs_Category = CategoryFilter::categoryForNew(filterText());
    UpdateReminderView();
}

void frmReminderEdit::wbButton14_Click()
{
    if (m_host)
        m_host->showHelpPage(QLatin1String(kHelpPage));
}

void frmReminderEdit::UpdateRList_ByCategory(const QString& wCategory)
{
    if (CategoryFilter::isAll(wCategory.trimmed()))
        return;
    // Grows by kCardStep for each card dropped, and later cards move up by it: with rows 0 to 3
    // visible and 1 and 2 dropped, row 0 stays and row 3 rises by two steps.
    int offset = 0;
    int kept = 0;
    for (int row = 0; row < static_cast<int>(State.cards.size()); ++row) {
        ReminderEditState::Card& card = State.cards[static_cast<size_t>(row)];
        if (!card.visible)
            continue;
        // Stays empty when the slot is out of range or holds no reminder; keptByRefresh then
        // judges the card by an empty category.
        QString category;
        if (card.slot >= 0 && card.slot < static_cast<qint32>(ReminderTable.size()) &&
            ReminderTable[static_cast<size_t>(card.slot)].Reminder)
            category = ReminderTable[static_cast<size_t>(card.slot)].Reminder->rs_Category;
        if (!CategoryFilter::keptByRefresh(wCategory, category)) {
            showCard(row, false);
            offset += ReminderCardList::kCardStep;
        } else {
            placeCard(row, card.top - offset);
            ++kept;
        }
    }
    showRowsInView();
    Label12->setVisible(kept == 0);
    Label15->setVisible(kept == 0);
    if (kept == 0) {
        Label12->raise();
        Label15->raise();
    }
}
