#pragma once
// The large blocks of one recordset store (full slot chunks, full text chunks), carved out of
// regions of address space that the system may back with 2 MB pages. A million rows fill about a
// hundred megabytes; taken from the heap in 4 KB pages, that is tens of thousands of page faults
// and as many address translations missed while the rows are written and read, which cost more
// than the copying of the values. The regions are reserved in growing sizes (4 MB up to 64 MB), so
// a store that stops growing holds little unused memory: untouched address space costs nothing.
//
// Blocks are returned to the pool (a slot chunk widened from 4 to 8 bytes gives its old block
// back) and reused by a request of the same size; the memory goes back to the system when the pool
// ends, with its store. Not thread-safe, like the store.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace tvl::detail {

class StoreBlocks {
public:
    StoreBlocks() = default;
    StoreBlocks(const StoreBlocks&) = delete;
    StoreBlocks& operator=(const StoreBlocks&) = delete;
    ~StoreBlocks();

    // A block of `bytes` (a multiple of 64 KB) whose bytes read 0. Throws std::bad_alloc.
    void* take(size_t bytes);
    void give(void* block, size_t bytes);

private:
    struct Region {
        char* base = nullptr;
        size_t size = 0;
    };
    std::vector<Region> regions_;
    size_t used_ = 0;                                      // bytes handed out of the last region
    std::unordered_map<size_t, std::vector<void*>> free_;  // by size
};

// Frees a block of a store's pool, or of the heap when it has none.
struct BlockRelease {
    StoreBlocks* pool = nullptr;
    size_t bytes = 0;
    void operator()(void* block) const;
};

}  // namespace tvl::detail
