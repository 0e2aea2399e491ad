// The yardstick of bench/startup.sh: a bare window with the toolbar's flags, linking the same Qt
// modules, that reports when it is shown exactly as TOLVANE_STARTUP_PROBE does.
#include "platform/StartupProbe.h"

#include <QApplication>
#include <QAudioOutput>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Referenced so the linker keeps the modules the program links.
    volatile bool keep = false;
    if (keep) {
        QNetworkAccessManager manager;
        QAudioOutput output;
    }
    QWidget w(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    w.setGeometry(0, 0, 800, 22);
    w.show();
    QTimer::singleShot(0, &w, [] { platform::reportStartupProbe(); });
    return app.exec();
}
