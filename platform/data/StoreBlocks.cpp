#include "StoreBlocks.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace tvl::detail {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kFirstRegion = size_t(4) << 20;
constexpr size_t kLargestRegion = size_t(64) << 20;
constexpr size_t kAlign = size_t(64) << 10;

}  // namespace

StoreBlocks::~StoreBlocks()
{
    for (const Region& r : regions_) munmap(r.base, r.size);
}

void* StoreBlocks::take(size_t bytes)
{
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    if (auto it = free_.find(bytes); it != free_.end() && !it->second.empty()) {
        void* block = it->second.back();
        it->second.pop_back();
        std::memset(block, 0, bytes);
        return block;
    }
    if (regions_.empty() || regions_.back().size - used_ < bytes) {
        const size_t size =
            std::max(bytes, regions_.empty() ? kFirstRegion : std::min(regions_.back().size * 2, kLargestRegion));
        // Reserved with room to start on a 2 MB boundary, so that whole 2 MB pages fit.
        const size_t reserve = size + kHugePage;
        void* at = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) throw std::bad_alloc();
        char* raw = static_cast<char*>(at);
        char* base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1));
        if (base > raw) munmap(raw, size_t(base - raw));
        if (raw + reserve > base + size) munmap(base + size, size_t(raw + reserve - (base + size)));
#ifdef MADV_HUGEPAGE
        madvise(base, size, MADV_HUGEPAGE);  // a hint: without 2 MB pages the blocks work the same
#endif
        regions_.push_back({base, size});
        used_ = 0;
    }
    void* block = regions_.back().base + used_;
    used_ += bytes;
    return block;
}

void StoreBlocks::give(void* block, size_t bytes)
{
    bytes = (bytes + kAlign - 1) & ~(kAlign - 1);
    try {
        free_[bytes].push_back(block);
    } catch (const std::bad_alloc&) {
        // Not reused then; the memory still goes back with the pool.
    }
}

void BlockRelease::operator()(void* block) const
{
    if (pool)
        pool->give(block, bytes);
    else
        std::free(block);
}

}  // namespace tvl::detail
