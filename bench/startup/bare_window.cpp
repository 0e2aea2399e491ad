// The yardstick of bench/startup.sh: a bare window with the toolbar's flags, linking the same Qt
// modules, that reports when it is shown exactly as TOLVANE_STARTUP_PROBE does.
#include <QApplication>
#include <QAudioOutput>
#include <QNetworkAccessManager>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>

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
    QTimer::singleShot(0, &w, [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        long rssKb = 0;
        if (FILE* status = std::fopen("/proc/self/status", "r")) {
            char line[256];
            while (std::fgets(line, sizeof line, status)) {
                if (std::sscanf(line, "VmRSS: %ld", &rssKb) == 1)
                    break;
            }
            std::fclose(status);
        }
        std::fprintf(stderr, "shown %lld rss %ld\n",
                     static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, rssKb);
        std::fflush(stderr);
        std::_Exit(0);
    });
    return app.exec();
}
