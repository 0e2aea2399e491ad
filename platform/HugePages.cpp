/*
 * Rounds a memory range inward to the whole 2 MB pages it contains and passes those to madvise.
 */
#include "platform/HugePages.h"

#include <cstdint>

#include <sys/mman.h>

namespace platform {

void adviseHugePages(void* data, std::size_t bytes)
{
    const auto at = reinterpret_cast<std::uintptr_t>(data);
    // Start goes up, end goes down: 1 MB to 5 MB becomes 2 MB to 4 MB.
    const std::uintptr_t begin = (at + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    const std::uintptr_t end = (at + bytes) & ~std::uintptr_t(kHugePage - 1);
    // A range holding no whole huge page is skipped, as is one that is empty or wraps round.
    if (begin < end && at + bytes > at)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace platform
