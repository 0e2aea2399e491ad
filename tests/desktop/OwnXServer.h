#pragma once

#include <QByteArray>
#include <QProcess>

namespace desktoptest {

// An X server of the test's own, of the screen size ./test.sh starts, with openbox on it: a
// session of a window manager alone, which the test can end as such a session ends, by ending its
// X server. The programs a test starts on it see no other test's windows. Ends with the object.
class OwnXServer
{
public:
    OwnXServer();
    ~OwnXServer();
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    // Whether the server runs and the window manager has taken its screen.
    bool ok() const { return m_ok; }
    // Its display (":N"), for DISPLAY.
    const QByteArray& display() const { return m_display; }
    // Ends the window manager at once, as a crash does (SIGKILL), and waits until it has gone; the
    // X server destroys its windows and gives back the ones it framed.
    void killWindowManager();
    // Starts the window manager again, and waits until it has taken the screen.
    bool startWindowManager();
    // Ends the X server as a session's end does (SIGTERM) and waits until it has gone; every
    // client's connection breaks, the window manager's too.
    void end();

private:
    QProcess m_server;
    QProcess m_windowManager;
    QByteArray m_display;
    bool m_ok = false;
};

} // namespace desktoptest
