// The Sound page of the reminder editor.
//
// Not built yet: the page stays empty and the commit leaves the reminder's sound exactly as it
// is.

#include "editing/gui/frmReminderEdit.h"

void frmReminderEdit::createSoundPage() {}

void frmReminderEdit::ClearSoundChecks() {}

void frmReminderEdit::SoundCheck_Changed(qint32) {}

void frmReminderEdit::wbButton4_Click() {}

void frmReminderEdit::wbButton7_Click() {}

void frmReminderEdit::LoadSoundPage(const ReminderClass&) {}

void frmReminderEdit::SaveSoundPage(ReminderClass&) {}
