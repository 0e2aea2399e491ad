// The toolbar's popup menus: the close button's hide options and the notification-area icon's
// menu. The item ids are the items' indexes.
#include "shell/MainForm.h"

#include "editing/gui/frmReminderEdit.h"
#include "platform/EventPump.h"
#include "platform/Services.h"
#include "shell/EditorHost_Shell.h"
#include "shell/NotesEditorHost_Shell.h"
#include "shell/WizardHost_Shell.h"
#include "shell/frmProgramSetup.h"

#include <optional>

namespace {

platform::MenuItem item(const QString& text, int id)
{
    return platform::MenuItem{text, id, true, false, {}};
}

// The first index of the icon's menu that does not bring the toolbar back first ("Exit Tolvane").
constexpr int kTrayExit = 9;

} // namespace

QList<platform::MenuItem> MainForm::mnuHideOptionsTop() const
{
    return {
        item(QStringLiteral("Minimize (Left click)"), 0),
        item(QStringLiteral("Hide (Shift + Left click)"), 1),
        platform::MenuItem::separator(),
        item(QStringLiteral("Unload Toolbar (Ctrl + Left Click)"), 3),
    };
}

QList<platform::MenuItem> MainForm::PopmnuTrayIcon() const
{
    return {
        item(QStringLiteral("Show Toolbar"), 0),
        platform::MenuItem::separator(),
        item(QStringLiteral("Add new reminder..."), 2),
        platform::MenuItem::separator(),
        item(QStringLiteral("View Reminders"), 4),
        item(QStringLiteral("View Notes"), 5),
        platform::MenuItem::separator(),
        item(QStringLiteral("Setup..."), 7),
        platform::MenuItem::separator(),
        item(QStringLiteral("Exit Tolvane"), kTrayExit),
    };
}

void MainForm::mnuHideOptions_Click(int Index)
{
    HideMenu_Choice = Index;
}

// The close button's right click: the hide options at the pointer; the choice acts once the
// menu has closed.
void MainForm::closeButtonMenu()
{
    HideMenu_Choice = -1;
    const std::optional<QPoint> at = platform::services().pointer->position();
    QPointer<MainForm> self(this);
    const int id = platform::services().menus->popup(mnuHideOptionsTop(), at.value_or(QPoint()));
    if (!self)
        return;
    if (id >= 0)
        mnuHideOptions_Click(id);
    switch (HideMenu_Choice) {
    case 0:
        closeButtonShrink();
        break;
    case 1:
        closeButtonTrayHide();
        break;
    case 3:
        Unload();
        break;
    default:
        break;
    }
}

void MainForm::mnuTrayIcon_Click(int Index)
{
    if (Index < kTrayExit) {
        // Back at once, without a fade, before a window opens beside it.
        AutoHide_ShowProc(true);
        platform::services().eventPump->processEvents();
    }
    switch (Index) {
    case 2:
        WizardHost_Shell::showAddReminderWizard(this);
        break;
    case 4:
        frmReminderEdit::Show(&shellEditorHost());
        break;
    case 5:
        NotesEditorShell::showNotesEditor();
        break;
    case 7:
        frmProgramSetup::Show();
        break;
    case kTrayExit:
        Unload();
        break;
    default:
        break;
    }
}
