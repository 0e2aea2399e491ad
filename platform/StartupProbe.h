#pragma once

// The first-show report of bench/startup.sh, shared by the program (TOLVANE_STARTUP_PROBE=1) and
// the bare window it is measured against, so both report the same way. Standard C only: the bare
// window includes it without the rest of the program.

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace platform {

// Writes "shown <realtime ns> rss <resident kB>" to standard error and ends the process at once.
[[noreturn]] inline void reportStartupProbe()
{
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
}

} // namespace platform
