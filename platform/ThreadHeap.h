#pragma once

#include <cstddef>

namespace platform {

// Keeps every heap block of 128 KiB or more in a mapping of its own, which goes back to the system
// when the block is freed. The C library otherwise raises that size to the largest block freed so
// far (up to 32 MiB), after which the file buffers of the writes every two seconds and of the
// start-up's copies come from the heap between small blocks that live on, and their pages are
// never given back: five minutes of bench/day_of_use.sh (10,000 reminders, 5,011 links, 10,000
// notes) grew the heap by 12.2 MB, and by 6.1 MB with this. Called first thing in main.
void keepLargeBlocksMapped();

// Gives the free pages of every heap back to the system, those of the heaps that threads grew
// and left (the start-up's reading threads) included; the C library otherwise gives back only
// free room at the end of the main heap.
void giveBackFreeMemory();

// Makes the calling thread's heap ready for about `bytes` of small allocations while it lives.
// The C library grows the heap of a thread other than the main one a page at a time, each step a
// system call that waits for every other thread changing the address space: threads that all
// allocate at once (the parallel load of a large file) spend most of their time waiting on each
// other. This grows the heap in one step first (up to 32 MB) and leaves the room free for the
// allocations to come; what they leave unused goes back when it ends. While it takes the room,
// large blocks of other threads may come from their heaps too. A hint only: without the room the
// allocations work as before.
class ThreadHeapReserve
{
public:
    explicit ThreadHeapReserve(std::size_t bytes);
    ~ThreadHeapReserve();
    ThreadHeapReserve(const ThreadHeapReserve&) = delete;
    ThreadHeapReserve& operator=(const ThreadHeapReserve&) = delete;

private:
    // The last step taken, held so that the free room before it stays in the heap.
    void* m_last = nullptr;
};

} // namespace platform
