#include "shell/LinksEditorHost_Shell.h"

#include "links/gui/LinksEditorHost.h"
#include "links/gui/frmLinksEdit.h"
#include "shell/Module1_Help.h"

namespace {

class ShellLinksEditorHost : public LinksEditorHost
{
public:
    void updateHelpTopic(const QString& pageName) override { Module1::Update_HelpTopic(pageName); }
    // The menus are built from Links_Root each time the "My Links" button opens them, so the
    // new tree shows from the next opening on; nothing is open while the editor has the focus.
    void linksSaved() override {}
};

} // namespace

LinksEditorHost& shellLinksEditorHost()
{
    static ShellLinksEditorHost host;
    return host;
}

void commitOpenLinksEditor()
{
    if (frmLinksEdit* editor = frmLinksEdit::loaded())
        editor->CommitProperties();
}
