// The Message page of the reminder editor.
//
// Not built yet: the page stays empty and the commit leaves the reminder's title, text, display
// mode and action buttons exactly as they are (the card's text box still edits the text).

#include "editing/gui/frmReminderEdit.h"

void frmReminderEdit::createMessagePage() {}

void frmReminderEdit::ClearMessageChecks() {}

void frmReminderEdit::UpdateFunctions(const ReminderClass&, bool) {}

void frmReminderEdit::FunctionCheck_Changed(qint32) {}

void frmReminderEdit::Option2_Click(qint32) {}

void frmReminderEdit::wbButton3_Click(qint32) {}

void frmReminderEdit::LoadMessagePage(const ReminderClass&) {}

void frmReminderEdit::SaveMessagePage(ReminderClass&) {}

void frmReminderEdit::UnloadActionDialog() {}
