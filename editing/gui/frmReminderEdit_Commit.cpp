// Loading a reminder into the pages of the reminder editor and committing the pages back.
//
// The commit writes every page into a scratch copy of the selected reminder and checks it; only
// when every check passed does the copy replace the reminder in the table, so a refused commit
// leaves the reminder exactly as it was.

#include "editing/EditorHost.h"
#include "editing/ReminderCommit.h"
#include "editing/gui/frmReminderEdit.h"
#include "engine/RemindersModule.h"
#include "platform/Services.h"

void frmReminderEdit::ResetEditorFields()
{
    ClearDateChecks();
    ClearHourChecks();
    ClearMessageChecks();
    ClearSoundChecks();
    ResetMessagePage();
    ResetSoundPage();
}

void frmReminderEdit::LoadReminder_IntoForm(qint32 Row)
{
    const qint32 slot = State.slotOfRow(Row);
    if (slot < 0 || slot >= static_cast<qint32>(RemindersModule::ReminderTable.size()))
        return;
    const auto reminder = RemindersModule::ReminderTable[static_cast<size_t>(slot)].Reminder;
    if (!reminder)
        return;
    State.setWork(slot);
    ResetEditorFields();
    State.LoadingReminder = true;
    LoadDateSetupPage(*reminder);
    if (reminder->rs_ReMonths != 0)
        platform::services().dialogs->msgBox(ReminderCommit::everyXMonthsWarning(), platform::vbExclamation);
    UpdateHourSetupView(*reminder);
    LoadMessagePage(*reminder);
    LoadSoundPage(*reminder);
    LoadMiscPage(*reminder);
    State.LoadingReminder = false;
    State.CategoryComboLock = false;
    UpdateNextRunView();
}

qint32 frmReminderEdit::SaveReminder_FromForm(bool KeepCategory, bool ShowMessages)
{
    State.CategoryChanged = false;
    if (State.SelectedRow == -1)
        return -1;
    const auto reminder = State.SelectedReminder();
    if (!reminder)
        return -1;
    UpdateNextRunView();
    State.Scratch = *reminder;
    if (!SaveDateSetup(State.Scratch, ShowMessages))
        return -1;
    if (!SaveHourSetup(State.Scratch, ShowMessages))
        return -1;
    SaveMessagePage(State.Scratch);
    SaveSoundPage(State.Scratch);
    if (!SaveMiscPage(State.Scratch, KeepCategory, ShowMessages))
        return -1;
    // Every check passed: the fields the pages own go into the reminder of the table; its
    // enabled state, ids and the engine's state for today stay as they are.
    RemindersModule::commitReminder(State.SelectedSlot(), [this, KeepCategory](ReminderClass& r) {
        ReminderCommit::copyPageOwnedFields(State.Scratch, r, KeepCategory);
    });
    return 0;
}

void frmReminderEdit::CommitOnExit()
{
    if (frmReminderEdit* editor = instance())
        editor->SaveReminder_FromForm(false, false);
}

void frmReminderEdit::wbButton10_Click()
{
    if (State.SelectedRow == -1)
        return;
    if (SaveReminder_FromForm(true) == -1)
        return;
    const qint32 slot = State.SelectedSlot();
    if (slot >= 0 && m_host)
        m_host->ShowReminder(slot);
}
