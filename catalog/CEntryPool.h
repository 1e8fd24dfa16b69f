#pragma once

#include <cstddef>

// Fixed-size blocks for catalog entries. A catalog of many thousand entries is loaded, and
// freed again, without a trip to the general allocator for each entry: blocks are carved from
// large chunks and reused through a free list. Chunks are kept for the life of the process.
// Safe to use from several threads; sanitizer builds bypass the pool so that every entry is
// checked on its own.
class CEntryPool {
public:
    static void* Allocate(std::size_t size);
    // size is the one the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
};
