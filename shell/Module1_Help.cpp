#include "shell/Module1_Help.h"

#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "shell/frmHTMLview.h"

namespace Module1 {

bool HelpViewerLoaded = false;
qint32 HelpAutoUpdateTopic = 0;

QString HelpPagePath(const QString& PageName)
{
    return platform::joinPath(platform::joinPath(platform::resourceDir(), QStringLiteral("help")), PageName);
}

void Update_HelpTopic(const QString& PageName)
{
    if (!HelpViewerLoaded || HelpAutoUpdateTopic == 0)
        return;
    if (frmHTMLview* viewer = frmHTMLview::loaded())
        viewer->SetHTMLFile(HelpPagePath(PageName));
}

void Show_HelpPage(const QString& PageName, bool keepPlaceWhenVisible)
{
    frmHTMLview& viewer = frmHTMLview::instance();
    viewer.ShowFormWhenCompleted = true;
    if (!(keepPlaceWhenVisible && viewer.isVisible()))
        viewer.SetHelpPos();
    viewer.SetHTMLFile(HelpPagePath(PageName));
}

QString AboutText()
{
    return QStringLiteral("Tolvane\nVersion %1\n\n"
                          "A desktop reminder toolbar with link menus, a notes archive and a text box.\n\n"
                          "https://www.example.com")
        .arg(QLatin1String(kProgramVersion));
}

void Show_AboutBox()
{
    platform::services().dialogs->msgBox(AboutText(), platform::vbOKOnly + platform::vbInformation,
                                         QLatin1String(kAboutTitle));
}

void resetHelp()
{
    frmHTMLview::Unload();
    HelpViewerLoaded = false;
    HelpAutoUpdateTopic = 0;
}

} // namespace Module1
