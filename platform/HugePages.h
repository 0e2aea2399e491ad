#pragma once

#include <cstddef>

namespace platform {

// The size of a transparent huge page on x86-64 and most other 64-bit systems.
inline constexpr std::size_t kHugePage = std::size_t(2) << 20;

// Asks the system to back the whole huge pages inside [data, data + bytes) with huge pages when
// they are first touched: one fault then maps and clears 2 MB, where small pages take one fault
// for each 4 KB. A page already touched keeps its small pages. A hint only: the memory works the
// same without it, and nothing of its contents changes.
void adviseHugePages(void* data, std::size_t bytes);

} // namespace platform
