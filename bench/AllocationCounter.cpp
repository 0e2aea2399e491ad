/*
 * Replaces the malloc family for the whole process with wrappers that pass each call to glibc's
 * own entry points and keep two running totals. Blocks are counted after they are obtained and
 * discounted before they are released. The totals are relaxed atomics: no update is lost between
 * threads, but the two are not a matched snapshot.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>

#include <malloc.h>

#if !defined(__SANITIZE_ADDRESS__)
#define TOLVANE_COUNT_ALLOCATIONS 1
namespace {
std::atomic<long long> g_allocations{0};
std::atomic<long long> g_liveBytes{0};

void* counted(void* p)
{
    if (p) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        g_liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
    }
    return p;
}

void released(void* p)
{
    if (p)
        g_liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}
} // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void __libc_free(void* p);

void* malloc(size_t size)
{
    return counted(__libc_malloc(size));
}
void* calloc(size_t count, size_t size)
{
    return counted(__libc_calloc(count, size));
}
void* realloc(void* p, size_t size)
{
    // The size has to be read now, as the old block may be gone after the call.
    released(p);
    void* q = __libc_realloc(p, size);
    // A null result for size 0 is not a failure, so nothing is added back then.
    if (!q && p && size != 0) {
        // The old block stays.
        g_liveBytes.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
        return q;
    }
    return counted(q);
}
void free(void* p)
{
    released(p);
    __libc_free(p);
}
}
#endif

namespace bench {

long long allocationCount()
{
#ifdef TOLVANE_COUNT_ALLOCATIONS
    return g_allocations.load(std::memory_order_relaxed);
#else
    return 0;
#endif
}

long long liveHeapBytes()
{
#ifdef TOLVANE_COUNT_ALLOCATIONS
    return g_liveBytes.load(std::memory_order_relaxed);
#else
    return 0;
#endif
}

bool counting()
{
#ifdef TOLVANE_COUNT_ALLOCATIONS
    return true;
#else
    return false;
#endif
}

} // namespace bench
