/*
 * Forwards requests from the link menus: timers and activity go to the toolbar, the fade and
 * system questions to Settings, and window commands straight to the editors and dialogs, which
 * open without using the toolbar pointer.
 */
#include "shell/LinksHost_Shell.h"

#include "editing/gui/frmReminderEdit.h"
#include "links/gui/frmLinksEdit.h"
#include "shell/EditorHost_Shell.h"
#include "shell/LinksEditorHost_Shell.h"
#include "shell/MainForm.h"
#include "shell/Module1_Help.h"
#include "shell/NotesEditorHost_Shell.h"
#include "shell/Settings.h"
#include "shell/frmProgramSetup.h"
#include "shell/frmWizard.h"

LinksHost_Shell::LinksHost_Shell(MainForm& toolbar) : m_toolbar(&toolbar) {}

void LinksHost_Shell::setWin98HideFormsEnabled(bool on)
{
    // A QPointer turns null when the toolbar is destroyed, so a late call is skipped instead of
    // reaching a dead window.
    if (m_toolbar)
        m_toolbar->Win98HideForms.setEnabled(on);
}

void LinksHost_Shell::enableUnloadFormsTimer()
{
    if (m_toolbar)
        m_toolbar->UnloadFormsTimer.setEnabled(true);
}

void LinksHost_Shell::MouseOver()
{
    if (m_toolbar)
        m_toolbar->MouseOver();
}

bool LinksHost_Shell::globalUseTransparency() const
{
    return Settings::Global_UseTransparency;
}

bool LinksHost_Shell::isWindowsXP() const
{
    return Settings::IsWindowsXP;
}

void LinksHost_Shell::showReminderEditor()
{
    frmReminderEdit::Show(&shellEditorHost());
}

void LinksHost_Shell::showLinksEditor()
{
    // Has to come before the editor opens, the same order wbButton2_Click keeps before it reads
    // Links_Root for the menu.
    MainForm::buildWaitingLinksTree();
    frmLinksEdit::showEditor(shellLinksEditorHost());
}

void LinksHost_Shell::showProgramSetup()
{
    frmProgramSetup::Show();
}

void LinksHost_Shell::showNotesEditor()
{
    NotesEditorShell::showNotesEditor();
}

void LinksHost_Shell::showSetupWizard()
{
    frmWizard::showWizard();
}

void LinksHost_Shell::showHelpContents()
{
    Module1::showHelpPage(QStringLiteral("contents.html"), true);
}

void LinksHost_Shell::showAboutBox()
{
    Module1::Show_AboutBox();
}
