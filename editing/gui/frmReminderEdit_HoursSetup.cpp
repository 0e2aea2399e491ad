// The Hours Setup page of the reminder editor.
//
// Not built yet: the page stays empty and the commit leaves the reminder's hour setups exactly
// as they are.

#include "editing/gui/frmReminderEdit.h"

void frmReminderEdit::createHoursSetupPage() {}

void frmReminderEdit::ClearHourChecks() {}

void frmReminderEdit::UpdateHourSetupView(const ReminderClass&) {}

bool frmReminderEdit::SaveHourSetup(ReminderClass&, bool)
{
    return true;
}

void frmReminderEdit::ShowClockPicker(const QString&, qint32) {}

void frmReminderEdit::wbButton1_Click(qint32) {}
