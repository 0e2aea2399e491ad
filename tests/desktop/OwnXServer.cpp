/*
 * Runs Xvfb and openbox as child processes and makes starting and stopping them blocking, with
 * waits of up to ten seconds each. The display number the server reports goes into the window
 * manager's environment and the checks on it, so the server comes first.
 */
#include "OwnXServer.h"

#include "XServer.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace desktoptest {

OwnXServer::OwnXServer()
{
    // The server writes the display number it took to standard output.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1600x900x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
    QByteArray number;
    // The number may come in pieces, so only the newline shows it whole: "7\n" gives ":7". Without
    // it m_ok stays false and no window manager starts.
    while (!number.contains('\n') && m_server.waitForReadyRead(10000))
        number += m_server.readAllStandardOutput();
    if (!number.contains('\n'))
        return;
    m_display = ':' + number.trimmed();
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(m_display));
    m_windowManager.setProcessEnvironment(e);
    m_ok = startWindowManager();
}

bool OwnXServer::startWindowManager()
{
    m_windowManager.start(QStringLiteral("openbox"), {});
    XServer xs(m_display);
    return xs.ok() && waitFor([&] { return xs.hasWindowManager(); }, 10000);
}

void OwnXServer::killWindowManager()
{
    m_windowManager.kill();
    m_windowManager.waitForFinished(10000);
    XServer xs(m_display);
    waitFor([&] { return !xs.hasWindowManager(); }, 10000);
}

OwnXServer::~OwnXServer()
{
    end();
}

void OwnXServer::end()
{
    for (QProcess* p : {&m_server, &m_windowManager}) {
        // Lets the destructor call this again after a test has, or after a failed start.
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(10000)) {
            p->kill();
            p->waitForFinished(10000);
        }
    }
}

} // namespace desktoptest
