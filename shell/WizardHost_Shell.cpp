#include "shell/WizardHost_Shell.h"

#include "editing/gui/frmAddReminderWizard.h"
#include "editing/gui/frmReminderEdit.h"
#include "shell/EditorHost_Shell.h"
#include "shell/MainForm.h"
#include "shell/MessageWinRoutines.h"
#include "shell/Module1_Help.h"

namespace {

// One of the toolbar's counted hide locks; it goes back when this goes away.
class ShellHideLock : public WizardHost::HideLock
{
public:
    explicit ShellHideLock(MainForm::HideLock lock) : m_lock(std::move(lock)) {}

private:
    MainForm::HideLock m_lock;
};

// A lock that holds nothing, for a wizard that outlives the toolbar.
class NoHideLock : public WizardHost::HideLock
{};

} // namespace

WizardHost_Shell::WizardHost_Shell(MainForm* form) : m_form(form) {}

std::unique_ptr<WizardHost::HideLock> WizardHost_Shell::lockHiding(const QString& refusal)
{
    if (!m_form)
        return std::make_unique<NoHideLock>();
    return std::make_unique<ShellHideLock>(m_form->lockAutoHide(refusal));
}

void WizardHost_Shell::showToolbar()
{
    if (m_form)
        m_form->AutoHide_ShowProc(false);
}

void WizardHost_Shell::updateHelpTopic(const QString& page)
{
    Module1::Update_HelpTopic(page);
}

void WizardHost_Shell::deliverNow(qint32 slot)
{
    MessageWinRoutines::ShowReminder(slot);
}

void WizardHost_Shell::editReminder(qint32 slot)
{
    // The editor shows every card again and selects the new reminder's.
    if (frmReminderEdit* editor = frmReminderEdit::Show(&shellEditorHost())) {
        editor->UpdateReminderView();
        editor->SelectReminder_Using_RListIndex(slot);
    }
}

void WizardHost_Shell::showAddReminderWizard(MainForm* form)
{
    frmAddReminderWizard::Show(std::make_shared<WizardHost_Shell>(form));
}
