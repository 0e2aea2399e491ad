#include "SessionBus.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace desktoptest {

namespace {

// Ends the bus `pid` and waits for it.
void endBus(pid_t pid)
{
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace

PrivateSessionBus::PrivateSessionBus()
{
    int out[2];
    if (pipe(out) != 0)
        return;
    const pid_t pid = fork();
    if (pid == 0) {
        // A bus left behind by a test that crashed would run on: it ends with the test.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        dup2(out[1], STDOUT_FILENO);
        // What it says about its own limits is no test's business; a bus that fails to start
        // is told by the test.
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        close(out[0]);
        close(out[1]);
        char* const argv[] = {const_cast<char*>("dbus-daemon"),       const_cast<char*>("--session"),
                              const_cast<char*>("--nofork"),          const_cast<char*>("--nopidfile"),
                              const_cast<char*>("--print-address=1"), nullptr};
        execvp(argv[0], argv);
        _exit(127);
    }
    close(out[1]);
    std::string address;
    char c = 0;
    while (pid > 0 && read(out[0], &c, 1) == 1 && c != '\n')
        address += c;
    close(out[0]);
    if (pid <= 0)
        return;
    if (address.empty()) {
        endBus(pid);
        return;
    }
    m_pid = pid;
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
}

PrivateSessionBus::~PrivateSessionBus()
{
    if (m_pid > 0)
        endBus(m_pid);
}

} // namespace desktoptest
