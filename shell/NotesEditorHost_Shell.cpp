/*
 * Lets the notes editor reach Module1's help functions through an adapter that forwards each call.
 */
#include "shell/NotesEditorHost_Shell.h"

#include "notes/gui/NotesEditorHost.h"
#include "notes/gui/frmNotesEditor.h"
#include "shell/Module1_Help.h"

namespace {

class ShellNotesEditorHost final : public NotesEditorHost
{
public:
    void updateHelpTopic(const QString& pageName) override { Module1::Update_HelpTopic(pageName); }
    // keepPlaceWhenVisible stays false here, so a visible viewer is positioned again.
    void showHelpPage(const QString& pageName) override { Module1::showHelpPage(pageName); }
};

ShellNotesEditorHost& host()
{
    // Static, so the reference given to the editor outlives the call that opens it.
    static ShellNotesEditorHost h;
    return h;
}

} // namespace

namespace NotesEditorShell {

void showNotesEditor()
{
    frmNotesEditor::Show(host());
}

void storeOpenNote()
{
    if (frmNotesEditor* editor = frmNotesEditor::loaded())
        editor->storeOpenNote();
}

} // namespace NotesEditorShell
