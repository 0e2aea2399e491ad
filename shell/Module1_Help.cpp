/*
 * Steers the single help viewer and builds the About box. Update_HelpTopic turns the page only in
 * a viewer that is already loaded, while showHelpPage fetches the instance and has it appear; both
 * get the file's path from helpPagePath.
 */
#include "shell/Module1_Help.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "shell/frmHTMLview.h"
#include "widgets/WindowHelpers.h"

namespace Module1 {

bool HelpViewerLoaded = false;
qint32 HelpAutoUpdateTopic = 0;

QString helpPagePath(const QString& PageName)
{
    return platform::joinPath(platform::joinPath(platform::resourceDir(), QStringLiteral("help")), PageName);
}

void Update_HelpTopic(const QString& PageName)
{
    if (!HelpViewerLoaded || HelpAutoUpdateTopic == 0)
        return;
    if (frmHTMLview* viewer = frmHTMLview::loaded())
        viewer->SetHTMLFile(helpPagePath(PageName));
}

void showHelpPage(const QString& PageName, bool keepPlaceWhenVisible)
{
    frmHTMLview& viewer = frmHTMLview::instance();
    // Set before SetHTMLFile, so that the flag is already there when the page's load completes.
    viewer.ShowFormWhenCompleted = true;
    // With keepPlaceWhenVisible set, a viewer that is not visible is still positioned.
    if (!(keepPlaceWhenVisible && viewer.isVisible()))
        viewer.SetHelpPos();
    // A viewer the user minimised comes back, also when the page is the one it shows.
    if (viewer.isMinimized())
        widgets::showOnTop(&viewer);
    viewer.SetHTMLFile(helpPagePath(PageName));
}

QString aboutText()
{
    return QStringLiteral("Tolvane\nVersion %1\n\n"
                          "A desktop reminder toolbar with link menus, a notes archive and a text box.")
        .arg(QLatin1String(kProgramVersion));
}

void Show_AboutBox()
{
    platform::services().dialogs->msgBox(aboutText(), platform::vbOKOnly + platform::vbInformation,
                                         QLatin1String(kAboutTitle));
}

void resetHelp()
{
    // Unloading comes first, so the two assignments below decide the final state.
    frmHTMLview::Unload();
    HelpViewerLoaded = false;
    HelpAutoUpdateTopic = 0;
}

} // namespace Module1
