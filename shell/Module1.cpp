#include "shell/Module1.h"

#include "platform/Geometry.h"
#include "platform/Services.h"
#include "shell/MainForm.h"

#include <QApplication>

namespace Module1 {

int Main()
{
    QApplication::setQuitOnLastWindowClosed(false);
    MainForm form;
    const int screenWidth = platform::services().screens->primaryGeometry().width();
    form.ApplyStartupGeometry(0, MainForm::DefaultLeftTwips(screenWidth),
                              MainForm::DesignWidth * platform::kTwipsPerPixel);
    Set_TopMost(&form);
    form.show();
    return QApplication::exec();
}

} // namespace Module1
