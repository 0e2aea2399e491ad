#include "platform/ThreadHeap.h"

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <mutex>

namespace platform {

namespace {

// The size from which the C library maps a block of its own instead of taking it from the heap.
constexpr int kMappedFrom = 128 * 1024;
// The most a reservation takes: the largest size the C library lets a block come from a heap
// (half the 64 MiB a thread's heap holds), less room for its bookkeeping.
constexpr int kMostMappedFrom = 32 * 1024 * 1024;
constexpr std::size_t kMostBytes = kMostMappedFrom - 64 * 1024;

// While a reservation takes its room, blocks up to kMostMappedFrom come from the heap; the
// reservations of several threads at once share the raised size, which the last one lowers again.
std::mutex s_raiseMutex;
int s_raised = 0;

void raiseMappedFrom()
{
    const std::lock_guard lock(s_raiseMutex);
    if (s_raised++ == 0)
        mallopt(M_MMAP_THRESHOLD, kMostMappedFrom);
}

void lowerMappedFrom()
{
    const std::lock_guard lock(s_raiseMutex);
    if (--s_raised == 0)
        mallopt(M_MMAP_THRESHOLD, kMappedFrom);
}

} // namespace

void keepLargeBlocksMapped()
{
    // Setting it also keeps the heap's trim threshold at its default (128 KiB of free room at the
    // top of the heap goes back to the system).
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);
}

void giveBackFreeMemory()
{
    malloc_trim(0);
}

ThreadHeapReserve::ThreadHeapReserve(std::size_t bytes)
{
    bytes = std::min(bytes, kMostBytes);
    // One block of the whole room, so the heap grows in one step. Taken in steps below kMappedFrom
    // (a system call each, all waiting on one another), the room of each of the eight threads that
    // read a file of 100,000 reminders at start-up took 15 to 20 ms; in one step it takes half a
    // millisecond.
    raiseMappedFrom();
    void* room = std::malloc(bytes);
    // Held, it stands between the room and the heap's end, so the room is not given back to the
    // system before it is used.
    m_last = room ? std::malloc(1) : nullptr;
    lowerMappedFrom();
    std::free(room);
}

ThreadHeapReserve::~ThreadHeapReserve()
{
    std::free(m_last);
}

} // namespace platform
