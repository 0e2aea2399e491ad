#include "shell/Module1.h"

#include "platform/AfterFirstPicture.h"
#include "platform/Paths.h"
#include "platform/SafeFile.h"
#include "platform/StartupProbe.h"
#include "shell/ExitMessages.h"
#include "shell/ExitSignals.h"
#include "shell/MainForm.h"
#include "shell/SingleInstance.h"
#include "shell/UnaskedExit.h"
#include "widgets/FirstPaint.h"

#include <QApplication>
#include <QFontDatabase>
#include <QSessionManager>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Module1 {

namespace {

// The start-up work left for after the first show runs by then even if the toolbar is not drawn.
constexpr int kStartupWorkFallbackMs = 500;

} // namespace

void activateToolbarWindow()
{
    // Hidden in the notification area or not: the toolbar comes back.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* toolbar = qobject_cast<MainForm*>(w);
        if (toolbar && w->windowTitle() == QLatin1String(MainForm::Caption)) {
            toolbar->bringForward();
            return;
        }
    }
}

int Main()
{
    // First, so that a stop signal from now on waits for the event loop instead of killing the
    // program (until the load has finished, no event loop runs but a message box's).
    ExitSignals exitSignals;
    // Before anything reads or writes a file: a copy already running gets the request, or says
    // that it is still writing its files at its exit, and this one ends.
    SingleInstance instance(platform::dataDir());
    if (!instance.acquire())
        return ExitMessages::tellOfRunningCopy(instance, exitSignals);
    // A later copy is answered from the listening thread once the toolbar is on the screen (or
    // the exit has begun); until then it asks again.
    platform::AfterFirstPicture::leave(std::string(SingleInstance::kListenWaiting),
                                       [&instance] { instance.listen(); });
    // The toolbar's first picture needs the system's font list, which takes some milliseconds
    // to read. A thread reads it while the toolbar is built and the data files load. Every
    // QFontDatabase function is thread-safe: a window that needs a font earlier waits for the
    // list, and the thread is joined when Main returns.
    std::jthread fontList([] { QFontDatabase::families(); });
    // A file size limit makes a write fail with its error instead of ending the program, so the
    // exit still reports the failed save and writes every other file.
    std::signal(SIGXFSZ, SIG_IGN);
    // What a run killed inside a write of a settings file, "temp.dat", "runagain.txt" or the
    // autostart entry left behind: the program's own temporary files, nothing else.
    platform::removeStaleTemporaries(platform::configDir());
    platform::removeStaleTemporaries(platform::dataDir());
    platform::removeStaleTemporaries(
        platform::joinPath(platform::xdgConfigHome(), QStringLiteral("autostart")));

    QApplication::setQuitOnLastWindowClosed(false);
    MainForm form;
    bool loaded = false;

    // Every way the run can be asked to end comes to the toolbar's unload, which saves
    // everything once; after a stop signal nobody is asked anything on the way. A request while
    // a message box of the load is open ends the program without writing anything: nothing has
    // been changed yet, and the tables are only half read.
    auto end = [&](bool stopSignal) {
        if (!loaded) {
            instance.release();
            std::_Exit(0);
        }
        if (stopSignal)
            form.endOnStopSignal();
        else
            form.Form_Unload();
    };
    QObject::connect(&exitSignals, &ExitSignals::received, &form, [&] { end(true); });
    QObject::connect(
        qApp, &QGuiApplication::commitDataRequest, &form, [&](QSessionManager&) { end(false); },
        Qt::DirectConnection);
    QObject::connect(&instance, &SingleInstance::activateRequested, &form, activateToolbarWindow);
    // Before the files are read, what the last run, ended by a stop signal, could not write.
    ExitMessages::tellWhatTheLastExitCouldNotWrite();

    // The copy of "reminders.bak" and the clock face wait until the toolbar has been drawn on
    // the screen; a save before it (the exit) makes the copy first, a clock picker the face.
    form.Form_Load(StartupBackup::AfterShow);
    loaded = true;
    // The display's end (Qt's own exit when the X server's connection breaks) ends the run as a
    // stop signal does, but the files are written without a call to the display, no event loop
    // runs, a further stop signal is ignored, and the process ends before any teardown.
    UnaskedExit displayEnd([&] {
        for (int s : {SIGTERM, SIGHUP, SIGINT})
            std::signal(s, SIG_IGN);
        form.endWithoutDisplay();
        instance.release();
        std::fflush(nullptr);
        std::_Exit(1);
    });
    form.show();
    // For bench/startup.sh: TOLVANE_STARTUP_PROBE=1 writes the moment the toolbar has been drawn
    // and the resident memory, then ends at once (nothing has changed, so nothing is saved).
    const bool probe = qEnvironmentVariableIsSet("TOLVANE_STARTUP_PROBE");
    AfterFirstPaint::schedule(
        &form,
        [probe, &instance] {
            if (probe) {
                instance.release();
                platform::reportStartupProbe();
            }
            MainForm::completeStartup();
        },
        kStartupWorkFallbackMs);
    const int result = QApplication::exec();
    // The event loop may also end without the unload (the application told to quit): save all
    // the same. After a completed unload this does nothing.
    form.Form_Unload();
    instance.release();
    return result;
}

} // namespace Module1
