#include "platform/gui/QtShell.h"

#include "platform/Services.h"
#include "platform/ShellOpen.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace platform {

namespace {

// How long after its start an opener's status is its own. On a desktop that xdg-open does not
// know, it runs the opened program in the foreground and ends, with that program's status, only
// when the user closes it, perhaps hours later. The opener's own failures (no program for the
// address, a missing file, a program that cannot start) come within a tenth of a second
// (xdg-open without a program for web pages ends with 3 after 0.04 s); 5 seconds leave room on a
// busy machine. A status that comes later is the opened program's, which has taken over: it
// counts as opened.
constexpr quint32 kOpenerOwnStatusMs = 5000;

// The address the opener gets for `target`: a web address as written, a path as its file://
// address. Empty when it is not one.
QString addressOf(const QString& target)
{
    const QUrl url = ShellOpen::hasScheme(target) ? QUrl(target, QUrl::TolerantMode)
                                                  : QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
    return url.isValid() ? url.toString(QUrl::FullyEncoded) : QString();
}

} // namespace

QtShell::QtShell(QString opener) : m_opener(std::move(opener)) {}

bool QtShell::open(const QString& target, OpenEnded ended)
{
    if (target.trimmed().isEmpty())
        return false;
    const QString address = addressOf(target);
    const QString opener =
        m_opener.contains(QLatin1Char('/')) ? m_opener : QStandardPaths::findExecutable(m_opener);
    if (address.isEmpty() || opener.isEmpty() || !QFileInfo(opener).isExecutable())
        return false;

    // Without a parent and never deleted while it runs: an opener may stay as long as the program
    // it opened (a browser), and deleting a running QProcess would end both, also at exit. It
    // reads nothing from us and writes into no pipe of ours that could fill up; the event loop
    // collects its end, however late, so it never lingers as a zombie.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({address});
    process->setWorkingDirectory(QDir::homePath());
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const quint32 started = services().clock->tickMs();
    // Told once, from the event loop rather than from inside the process's own signal, since
    // the caller may show a message box.
    auto tell = [ended = std::move(ended), told = std::make_shared<bool>(false), started](bool opened) {
        if (*told || !ended)
            return;
        *told = true;
        opened = opened || quint32(services().clock->tickMs() - started) > kOpenerOwnStatusMs;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [ended, opened] { ended(opened); }, Qt::QueuedConnection);
    };
    QObject::connect(process, &QProcess::finished, process,
                     [process, tell](int exitCode, QProcess::ExitStatus status) {
                         tell(status == QProcess::NormalExit && exitCode == 0);
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, tell](QProcess::ProcessError error) {
                         if (error != QProcess::FailedToStart)
                             return;
                         tell(false);
                         process->deleteLater();
                     });
    process->start();
    return true;
}

bool QtShell::startProgram(const QString& program, const QStringList& arguments, WindowMode)
{
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(program, arguments, QDir::homePath());
}

} // namespace platform
