#include "platform/gui/RealServices.h"
#include "shell/Module1.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvane"));
    platform::ScopedServices services(platform::makeRealServices());
    return Module1::Main();
}
