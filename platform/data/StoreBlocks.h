#pragma once
// The large blocks of one recordset store (full slot chunks, full text chunks), carved out of
// regions of address space that the system may back with 2 MB pages. A million rows fill about a
// hundred megabytes; taken from the heap in 4 KB pages, that is tens of thousands of page faults
// and as many address translations missed while the rows are written and read, which cost more
// than the copying of the values. The regions are reserved in growing sizes (4 MB up to 64 MB), so
// a store that stops growing holds little unused memory: untouched address space costs nothing.
//
// Memory fresh from the system costs its first write (a page fault that has the page zeroed, and on
// a virtual machine the host backing it): a large fetch spends about as long on that as on reading
// its rows. So once a store takes its first region, a helper thread writes the pages in (without
// changing them) a few megabytes ahead of the blocks handed out, while the rows are read and
// copied; the store then holds at most that much more than it uses.
//
// Blocks are returned to the pool (a slot chunk widened from 4 to 8 bytes gives its old block
// back) and reused by a request of the same size; the memory goes back to the system when the pool
// ends, with its store. Not thread-safe, like the store.
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace tvl::detail {

class StoreBlocks {
public:
    StoreBlocks();
    StoreBlocks(const StoreBlocks&) = delete;
    StoreBlocks& operator=(const StoreBlocks&) = delete;
    ~StoreBlocks();

    // A block of `bytes` (a multiple of 64 KB) whose bytes read 0. Throws std::bad_alloc.
    void* take(size_t bytes);
    void give(void* block, size_t bytes);

    // How far ahead of the blocks handed out the pages are written in.
    static constexpr size_t kPrefaultAhead = size_t(8) << 20;

private:
    struct Region {
        char* base = nullptr;
        size_t size = 0;
    };
    class Prefault;
    void prefaultAfter(const Region& region);  // asks for the pages ahead of the blocks handed out
    std::vector<Region> regions_;
    size_t used_ = 0;                                      // bytes handed out of the last region
    std::unordered_map<size_t, std::vector<void*>> free_;  // by size
    std::unique_ptr<Prefault> prefault_;                   // from the first region on
};

// Frees a block of a store's pool, or of the heap when it has none.
struct BlockRelease {
    StoreBlocks* pool = nullptr;
    size_t bytes = 0;
    void operator()(void* block) const;
};

}  // namespace tvl::detail
