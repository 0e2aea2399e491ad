// The Date Setup page of the reminder editor.
//
// Not built yet: the page stays empty, its rules do nothing, and the commit leaves the
// reminder's date rule and start date exactly as they are.

#include "editing/gui/frmReminderEdit.h"

void frmReminderEdit::createDateSetupPage() {}

void frmReminderEdit::ClearDateChecks() {}

void frmReminderEdit::DateCheck_Changed(qint32)
{
    UpdateNextRunView();
}

void frmReminderEdit::DateCheck_Unticked(qint32)
{
    UpdateNextRunView();
}

void frmReminderEdit::Option1_Click(qint32) {}

qint32 frmReminderEdit::SetExactDate_EveryYear(bool)
{
    return 0;
}

void frmReminderEdit::Text4_SetDate_FromCalendar(qint32, const QString&) {}

void frmReminderEdit::wbButton2_Click(qint32) {}

void frmReminderEdit::LoadDateSetupPage(const ReminderClass&) {}

bool frmReminderEdit::SaveDateSetup(ReminderClass&, bool)
{
    return true;
}

void frmReminderEdit::UpdateNextRunView()
{
    if (State.SelectedRow == -1 || State.LoadingReminder)
        return;
    if (const auto r = State.SelectedReminder())
        setSelectedCardNextRun(*r);
}
