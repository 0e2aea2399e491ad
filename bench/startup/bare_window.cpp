// The yardstick of bench/startup.sh and bench/idle_cpu.sh: a bare window with the toolbar's
// flags, linking the same Qt modules. It reports when it has been drawn exactly as
// TOLVANE_STARTUP_PROBE does (on the event loop's first turn after its first paint) and ends;
// with --stay it just stays on the screen.
#include "platform/StartupProbe.h"

#include <QApplication>
#include <QAudioOutput>
#include <QEvent>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintProbe : public QObject
{
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            QTimer::singleShot(0, [] { platform::reportStartupProbe(); });
        return false;
    }
};

} // namespace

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
    FirstPaintProbe probe;
    if (!(argc > 1 && QByteArray(argv[1]) == "--stay"))
        w.installEventFilter(&probe);
    w.setWindowTitle(QStringLiteral("Bare Window"));
    w.setGeometry(0, 0, 800, 22);
    w.show();
    return app.exec();
}
