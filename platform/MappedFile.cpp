#include "platform/MappedFile.h"

#include "platform/SafeFile.h"

#include <QFile>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// The one mapping guarded at a time, for the bus-error handler: a read past the end of a file
// cut shorter raises SIGBUS on the reading thread.
std::mutex s_guardTaken;
std::atomic<char*> s_begin{nullptr};
std::atomic<std::size_t> s_length{0};
std::atomic<bool> s_cut{false};
std::size_t s_pageSize = 4096;
struct sigaction s_previous;

void onBusError(int, siginfo_t* info, void*)
{
    char* const begin = s_begin.load();
    const std::size_t length = s_length.load();
    const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const auto from = reinterpret_cast<std::uintptr_t>(begin);
    if (begin && at >= from && at < from + length) {
        // Zero pages in place of the file's, from the faulting page to the end of the mapping;
        // the read is then done again and finds them.
        const std::uintptr_t page = at & ~(static_cast<std::uintptr_t>(s_pageSize) - 1);
        void* const zeros = ::mmap(reinterpret_cast<void*>(page), from + length - page, PROT_READ,
                                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            s_cut.store(true);
            return;
        }
    }
    // Not a read of the guarded file: the fault happens again under the action that was there
    // before.
    ::sigaction(SIGBUS, &s_previous, nullptr);
}

} // namespace

MappedFile::MappedFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    struct stat info
    {};
    if (::fstat(file.handle(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        map(file.handle(), static_cast<std::size_t>(info.st_size))) {
        m_ok = true;
        return;
    }
    file.close();
    if (std::optional<QByteArray> data = readWholeFile(path)) {
        m_bytes = std::move(*data);
        m_ok = true;
    }
}

bool MappedFile::map(int fd, std::size_t size)
{
    if (!s_guardTaken.try_lock())
        return false;
    // Every page at once: one call instead of a fault for each.
    void* const map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (map == MAP_FAILED) {
        s_guardTaken.unlock();
        return false;
    }
    s_pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t length = (size + s_pageSize - 1) / s_pageSize * s_pageSize;
    s_cut.store(false);
    s_length.store(length);
    s_begin.store(static_cast<char*>(map));
    struct sigaction action
    {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, &s_previous) != 0) {
        s_begin.store(nullptr);
        ::munmap(map, size);
        s_guardTaken.unlock();
        return false;
    }
    m_map = map;
    m_mapLength = length;
    m_bytes = QByteArray::fromRawData(static_cast<const char*>(map), static_cast<qsizetype>(size));
    return true;
}

MappedFile::~MappedFile()
{
    if (!m_map)
        return;
    m_bytes = QByteArray();
    ::munmap(m_map, m_mapLength);
    ::sigaction(SIGBUS, &s_previous, nullptr);
    s_begin.store(nullptr);
    s_length.store(0);
    s_guardTaken.unlock();
}

bool MappedFile::changedWhileRead() const
{
    return m_map && s_cut.load();
}

} // namespace platform
