/*
 * Puts the state that outlives a single test back to its start, so that one test's windows, caches
 * and counters do not reach the next. The core state goes first, then the widgets, then the
 * windows of the areas below the shell, and the shell's own windows, settings and message state
 * come last. It only calls the reset or unload function that each part offers, and sets a value
 * directly in one place.
 */
#include "ProgramState.h"

#include "editing/gui/frmAddReminderWizard.h"
#include "editing/gui/frmQuickAddReminder.h"
#include "editing/gui/frmReminderEdit.h"
#include "links/gui/TestForm.h"
#include "links/gui/frmLinksEdit.h"
#include "notes/gui/frmNotesEditor.h"
#include "shell/DataFiles.h"
#include "shell/ExitMessages.h"
#include "shell/MCIClass.h"
#include "shell/MessageWinRoutines.h"
#include "shell/MessageWinRoutines_RemindAgain.h"
#include "shell/Module1.h"
#include "shell/Module1_Help.h"
#include "shell/Settings.h"
#include "shell/frmContainer.h"
#include "shell/frmMissedReminders.h"
#include "shell/frmProgramSetup.h"
#include "shell/frmTextbox.h"
#include "shell/frmWizard.h"
#include "widgets/FileOpenDialog.h"
#include "widgets/Module1_ClockFace.h"
#include "widgets/Module1_Tooltips.h"
#include "widgets/TransparencyClass.h"
#include "widgets/frmClock.h"

namespace testsupport {

void resetProgramState()
{
    resetCoreProgramState();
    // widgets
    Module1::resetClockFaceCache();
    Module1::resetTooltips();
    FileOpenDialog::resetFileOpenDialog();
    frmClock::resetInstance();
    resetGlobalTransparency();
    // windows of the areas below the shell
    frmQuickAddReminder::Unload();
    frmAddReminderWizard::Unload();
    frmReminderEdit::Unload(); // its function editor is its child and goes with it
    frmLinksEdit::Unload();
    TestForm::Unload();
    frmNotesEditor::Unload();
    // shell
    DataFiles::resetDataFiles();
    ExitMessages::reset();
    frmWizard::Unload();
    frmProgramSetup::Unload();
    frmMissedReminders::Unload();
    frmTextbox::Unload();
    Settings::resetSettings();
    Module1::resetHelp();
    Module1::resetWindowRoutines();
    MessageWinRoutines::resetMessageWindows();
    MessageWinRoutines::resetTickerQueue();
    MessageWinRoutines::resetRemindAgain();
    // Set by assignment, so counting starts from zero again in every test.
    MessageWinRoutines::MCIAliasCounter = 0;
    // Null drops the reference to a toolbar that belonged to an earlier test.
    MessageWinRoutines::setToolbar(nullptr);
    // The menu is built again from an empty list, so entries made from an earlier test's reminders
    // are gone.
    frmContainer::instance().buildRemindAgainMenu({});
}

} // namespace testsupport
