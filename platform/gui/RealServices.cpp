/*
 * Puts together the set of services that the rest of the program reaches through one Services
 * object. Most of them are made elsewhere; the account and the event pump are small enough to
 * stand here, over the POSIX user database and Qt's event loop. The caller owns the result, and
 * with it every service in it.
 */
#include "platform/gui/RealServices.h"

#include "platform/FileRegistryStore.h"
#include "platform/Paths.h"
#include "platform/SystemClock.h"
#include "platform/XdgAutostart.h"
#include "platform/gui/QtDesktop.h"
#include "platform/gui/QtDialogs.h"
#include "platform/gui/QtFileDialogs.h"
#include "platform/gui/QtMenus.h"
#include "platform/gui/QtPointer.h"
#include "platform/gui/QtScreens.h"
#include "platform/gui/QtShell.h"
#include "platform/gui/QtSound.h"
#include "platform/gui/QtTray.h"
#include "platform/gui/X11Requests.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QThread>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

class PosixAccount : public Account
{
public:
    QString userName() const override
    {
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf gives -1 when the system names no size; the buffer then has 16384 bytes.
        std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
        passwd pwd{};
        passwd* result = nullptr;
        // A user without an entry is no error to getpwuid_r: it returns 0 and leaves result null,
        // so both are checked before USER is used instead. pw_name points into buffer, so it is
        // copied into the QString before buffer goes.
        if (getpwuid_r(geteuid(), &pwd, buffer.data(), buffer.size(), &result) == 0 && result)
            return QString::fromLocal8Bit(result->pw_name);
        return QString::fromLocal8Bit(qgetenv("USER"));
    }

    QString shortDatePattern() const override { return QLocale::system().dateFormat(QLocale::ShortFormat); }
};

class QtEventPump : public EventPump
{
public:
    void sleep(int ms) override
    {
        // A negative ms would become a huge unsigned wait, so it returns at once, like 0.
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
    void processEvents() override { QCoreApplication::processEvents(); }
    void exitLoops(int code) override { QCoreApplication::exit(code); }
};

} // namespace

std::unique_ptr<Services> makeRealServices()
{
    // Their answer comes while the program loads: no window waits for an atom.
    x11::askForAtoms();
    auto s = std::make_unique<Services>();
    s->clock = std::make_unique<SystemClock>();
    s->dialogs = makeQtDialogs();
    s->account = std::make_unique<PosixAccount>();
    s->eventPump = std::make_unique<QtEventPump>();
    s->sound = std::make_unique<QtSound>();
    s->shell = std::make_unique<QtShell>();
    s->desktop = std::make_unique<QtDesktop>();
    s->menus = std::make_unique<QtMenus>();
    s->pointer = makeQtPointer();
    s->screens = makeQtScreens();
    s->registry = std::make_unique<LazyFileRegistryStore>([] { return configDir(); });
    s->autostart = std::make_unique<XdgAutostart>();
    s->fileDialogs = makeQtFileDialogs();
    s->tray = std::make_unique<QtTray>();
    return s;
}

} // namespace platform
