// Preloaded into the real program by its tests (LD_PRELOAD), it stands for a disk that does not
// answer: while the file named by STALL_SYNCS_GATE exists, every sync of a file or a file system
// waits, and each one that comes to wait adds a line to the file named by STALL_SYNCS_LOG. Once the
// gate has gone, the sync is the system's own.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

namespace {

void waitWhileTheGateStands()
{
    const char* gate = std::getenv("STALL_SYNCS_GATE");
    if (!gate || ::access(gate, F_OK) != 0)
        return;
    if (const char* log = std::getenv("STALL_SYNCS_LOG")) {
        const int fd = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const bool written = ::write(fd, "held\n", 5) == 5;
            static_cast<void>(written);
            ::close(fd);
        }
    }
    const timespec pause{0, 5 * 1000 * 1000};
    while (::access(gate, F_OK) == 0)
        ::nanosleep(&pause, nullptr);
}

template <typename Function>
Function systems(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int fsync(int fd)
{
    waitWhileTheGateStands();
    static const auto next = systems<int (*)(int)>("fsync");
    return next(fd);
}

int fdatasync(int fd)
{
    waitWhileTheGateStands();
    static const auto next = systems<int (*)(int)>("fdatasync");
    return next(fd);
}

int syncfs(int fd) noexcept
{
    waitWhileTheGateStands();
    static const auto next = systems<int (*)(int)>("syncfs");
    return next(fd);
}

int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags)
{
    waitWhileTheGateStands();
    static const auto next = systems<int (*)(int, off64_t, off64_t, unsigned int)>("sync_file_range");
    return next(fd, offset, count, flags);
}

} // extern "C"
