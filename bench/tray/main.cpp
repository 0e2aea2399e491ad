// A stand-in StatusNotifier notification area for bench/tray_idle.sh, on the session bus that
// DBUS_SESSION_BUS_ADDRESS names.
//
//   tolvane_trayarea watch        runs the area until ended: prints "ready" once it holds the
//                                 watcher's name, then "questions Q icons I" whenever the number of
//                                 questions to it or of icons registered with it changes
//   tolvane_trayarea connections  prints how many connections the bus has taken so far
#include "desktop/StatusNotifierStandIn.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "connections") == 0) {
        std::printf("%d\n", desktoptest::sessionBusConnectionsSoFar());
        return 0;
    }
    if (argc != 2 || std::strcmp(argv[1], "watch") != 0) {
        std::fprintf(stderr, "usage: tolvane_trayarea watch | connections\n");
        return 2;
    }
    desktoptest::StatusNotifierWatcherStandIn watcher;
    if (!watcher.start(QStringLiteral("bench area"))) {
        std::fprintf(stderr, "tolvane_trayarea: no session bus, or the watcher's name is taken\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // The counts are the area's own; looking at them costs the measured program nothing.
    int questions = 0;
    int icons = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &app, [&] {
        if (watcher.hostQuestions == questions && watcher.itemsRegistered == icons)
            return;
        questions = watcher.hostQuestions;
        icons = watcher.itemsRegistered;
        std::printf("questions %d icons %d\n", questions, icons);
        std::fflush(stdout);
    });
    look.start(100);
    return app.exec();
}
