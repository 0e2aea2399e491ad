#include "shell/ExitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The self-pipe, made by the first instance and kept open for the rest of the process: a handler
// may be running on another thread while an instance goes, and a descriptor closed under it could
// be handed to a file opened next, which would get its byte. -1 until made.
static_assert(std::atomic<int>::is_always_lock_free, "read inside a signal handler");
std::atomic<int> g_writeEnd{-1}; // written by the handler
int g_readEnd = -1;              // read by the event loop
// Whether an instance holds the handlers (event loop's thread only).
bool g_installed = false;
struct sigaction g_previous[3];

extern "C" void onExitSignal(int number)
{
    int saved = errno;
    unsigned char byte = static_cast<unsigned char>(number);
    // Non-blocking: when the pipe is full the loop has enough to wake up for already.
    [[maybe_unused]] ssize_t written = ::write(g_writeEnd.load(std::memory_order_relaxed), &byte, 1);
    errno = saved;
}

bool makePipe()
{
    if (g_readEnd != -1)
        return true;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    for (int end : ends)
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    g_readEnd = ends[1];
    g_writeEnd.store(ends[0]);
    return true;
}

// Drops what handlers wrote after the last instance stopped reading: those signals were not
// this instance's to deliver.
void drain()
{
    unsigned char buffer[16];
    while (::read(g_readEnd, buffer, sizeof buffer) > 0) {
    }
}

} // namespace

ExitSignals::ExitSignals(QObject* parent) : QObject(parent)
{
    if (g_installed)
        return; // another instance owns the handlers
    if (!makePipe())
        return;
    drain();
    g_installed = true;

    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ExitSignals::onReadable);

    struct sigaction action = {};
    action.sa_handler = onExitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
}

ExitSignals::~ExitSignals()
{
    if (!m_notifier)
        return;
    for (size_t i = 0; i < std::size(kSignals); ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    // The pipe stays open: a handler that began before the earlier handlers came back may still
    // be writing to it.
    g_installed = false;
}

void ExitSignals::onReadable()
{
    unsigned char buffer[16];
    ssize_t n = ::read(g_readEnd, buffer, sizeof buffer);
    for (ssize_t i = 0; i < n; ++i)
        emit received(buffer[i]);
}
