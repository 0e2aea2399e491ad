#pragma once

// Counts the heap allocations of the whole benchmark process and the bytes they hold. Every heap
// allocation goes through malloc (operator new and Qt's containers alike), so counting there
// sees both. The sanitizers bring their own malloc: a sanitizer build counts nothing and
// counting() says so.
namespace bench {

// Allocations (malloc, calloc, realloc) since the start of the process.
long long allocationCount();
// Bytes held by live heap blocks (as the allocator sized them), now.
long long liveHeapBytes();
// False when the build cannot count (sanitizers).
bool counting();

} // namespace bench
