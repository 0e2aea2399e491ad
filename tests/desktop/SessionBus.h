#pragma once

#include <sys/types.h>

namespace desktoptest {

// A session bus of the test process's own (dbus-daemon, which scripts/deps.sh installs), made
// before the application so that Qt's first connection goes to it: no test meets the desktop's
// notification area or another test's. It ends with this object, or with the process.
class PrivateSessionBus
{
public:
    // Starts the bus and points DBUS_SESSION_BUS_ADDRESS at it.
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    bool ok() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

} // namespace desktoptest
