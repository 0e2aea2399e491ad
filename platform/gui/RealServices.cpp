#include "platform/gui/RealServices.h"

#include "platform/FileRegistryStore.h"
#include "platform/Paths.h"
#include "platform/SystemClock.h"
#include "platform/XdgAutostart.h"
#include "platform/gui/QtDesktop.h"
#include "platform/gui/QtFileDialogs.h"
#include "platform/gui/QtMenus.h"
#include "platform/gui/QtPointer.h"
#include "platform/gui/QtScreens.h"
#include "platform/gui/QtShell.h"
#include "platform/gui/QtSound.h"
#include "platform/gui/QtTray.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QLocale>
#include <QMessageBox>
#include <QThread>

#include <cstdio>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace platform {

namespace {

class QtDialogs : public Dialogs
{
public:
    int msgBox(const QString& prompt, int style, const QString& title) override
    {
        const std::vector<Choice> offered = choicesOf(style);
        // Unattended runs (TOLVANE_UNATTENDED=1, as the program tests start it) write the text to
        // standard error and take the first button, since nobody is there to answer.
        if (m_unattended) {
            std::fprintf(stderr, "Tolvane message: %s\n", prompt.toUtf8().constData());
            return offered.front().result;
        }
        QMessageBox box(QApplication::activeWindow());
        box.setWindowTitle(title.isEmpty() ? QStringLiteral("Tolvane") : title);
        box.setTextFormat(Qt::PlainText);
        box.setText(prompt);
        switch (msgBoxIcon(style)) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        const std::vector<Choice>& choices = offered;
        QMessageBox::StandardButtons buttons;
        for (const Choice& c : choices)
            buttons |= c.button;
        box.setStandardButtons(buttons);
        auto clicked = static_cast<QMessageBox::StandardButton>(box.exec());
        for (const Choice& c : choices) {
            if (c.button == clicked)
                return c.result;
        }
        // Closed without a button: Cancel where offered, else the only (or first) button.
        for (const Choice& c : choices) {
            if (c.result == vbCancel)
                return vbCancel;
        }
        return choices.front().result;
    }

    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText,
                     bool* cancelled) override
    {
        if (m_unattended) {
            std::fprintf(stderr, "Tolvane question: %s\n", prompt.toUtf8().constData());
            if (cancelled)
                *cancelled = false;
            return defaultText;
        }
        bool ok = false;
        QString text = QInputDialog::getText(QApplication::activeWindow(),
                                             title.isEmpty() ? QStringLiteral("Tolvane") : title, prompt,
                                             QLineEdit::Normal, defaultText, &ok);
        if (cancelled)
            *cancelled = !ok;
        return ok ? text : QString();
    }

private:
    struct Choice
    {
        QMessageBox::StandardButton button;
        int result;
    };

    static std::vector<Choice> choicesOf(int style)
    {
        std::vector<Choice> choices;
        switch (msgBoxButtons(style)) {
        case vbOKCancel:
            choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            choices = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            choices = {{QMessageBox::Ok, vbOK}};
            break;
        }
        return choices;
    }

    const bool m_unattended = qEnvironmentVariableIntValue("TOLVANE_UNATTENDED") == 1;
};

class PosixAccount : public Account
{
public:
    QString userName() const override
    {
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
        passwd pwd{};
        passwd* result = nullptr;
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
        if (ms > 0)
            QThread::msleep(static_cast<unsigned long>(ms));
    }
    void processEvents() override { QCoreApplication::processEvents(); }
    void exitLoops(int code) override { QCoreApplication::exit(code); }
};

} // namespace

std::unique_ptr<Services> makeRealServices()
{
    auto s = std::make_unique<Services>();
    s->clock = std::make_unique<SystemClock>();
    s->dialogs = std::make_unique<QtDialogs>();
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
