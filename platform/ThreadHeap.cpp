#include "platform/ThreadHeap.h"

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace platform {

namespace {

// The size from which the C library maps a block of its own instead of taking it from the heap.
constexpr int kMappedFrom = 128 * 1024;
// Under kMappedFrom, so that every step grows the heap.
constexpr std::size_t kStep = 120 * 1024;
// A thread's heap holds at most 64 MiB; a larger reservation would start a second one.
constexpr std::size_t kMostBytes = 48u * 1024 * 1024;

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
    std::vector<void*> blocks;
    blocks.reserve(bytes / kStep + 1);
    for (std::size_t taken = 0; taken < bytes; taken += kStep) {
        void* block = std::malloc(kStep);
        if (!block)
            break;
        blocks.push_back(block);
    }
    if (blocks.empty())
        return;
    // All but the last become one free room; the last, held, stands between it and the heap's
    // end, so the room is not given back to the system before it is used.
    m_last = blocks.back();
    blocks.pop_back();
    for (void* block : blocks)
        std::free(block);
}

ThreadHeapReserve::~ThreadHeapReserve()
{
    std::free(m_last);
}

} // namespace platform
