#include "StoreBlocks.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TVL_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define TVL_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define TVL_POISON(block, bytes) ((void)(block), (void)(bytes))
#define TVL_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace tvl::detail {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kRegionBytes = size_t(64) << 20;
constexpr int kClasses = std::bit_width(StoreBlocks::kLargest / StoreBlocks::kSmallest);

bool pooled(size_t bytes) { return bytes >= StoreBlocks::kSmallest && bytes <= StoreBlocks::kLargest; }

int classOf(size_t bytes) { return std::bit_width(std::bit_ceil(bytes) / StoreBlocks::kSmallest) - 1; }

struct Pool {
    std::mutex mutex;
    std::vector<void*> kept[kClasses];      // given back, pages in memory, bytes as their store left them
    std::vector<void*> released[kClasses];  // given back beyond kKeptBytes, pages handed back: read 0
    size_t keptBytes = 0;
    size_t bound = StoreBlocks::kKeptBytes;  // what may stay kept: 0 once the last holder let go
    int holders = 0;
    char* next = nullptr;  // the current region is carved up to here
    char* end = nullptr;
};

// Never destroyed: a store that a static object ends after this file's statics still gives back.
Pool& pool()
{
    static Pool* const p = new Pool;
    return *p;
}

bool append(std::vector<void*>& list, void* block) noexcept
{
    try {
        list.push_back(block);
        return true;
    } catch (const std::bad_alloc&) {
        return false;  // the range is left unused
    }
}

// A region starting on a 2 MB boundary, so that whole 2 MB pages fit.
char* newRegion()
{
    const size_t reserve = kRegionBytes + kHugePage;
    void* at = mmap(nullptr, reserve, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (at == MAP_FAILED) throw std::bad_alloc();
    char* raw = static_cast<char*>(at);
    char* base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + kHugePage - 1) & ~(kHugePage - 1));
    if (base > raw) munmap(raw, size_t(base - raw));
    if (raw + reserve > base + kRegionBytes) munmap(base + kRegionBytes, size_t(raw + reserve - (base + kRegionBytes)));
#ifdef MADV_HUGEPAGE
    madvise(base, kRegionBytes, MADV_HUGEPAGE);  // a hint: without 2 MB pages the blocks work the same
#endif
    return base;
}

}  // namespace

size_t StoreBlocks::blockBytes(size_t bytes) { return pooled(bytes) ? std::bit_ceil(bytes) : bytes; }

void* StoreBlocks::take(size_t bytes, bool zeroed)
{
    if (!pooled(bytes)) {
        void* block = zeroed ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
        if (!block) throw std::bad_alloc();
        return block;
    }
    const int c = classOf(bytes);
    const size_t size = kSmallest << c;
    Pool& p = pool();
    void* block = nullptr;
    bool written = false;
    {
        std::lock_guard lock(p.mutex);
        if (!p.kept[c].empty()) {
            block = p.kept[c].back();
            p.kept[c].pop_back();
            p.keptBytes -= size;
            written = true;
        } else if (!p.released[c].empty()) {
            block = p.released[c].back();
            p.released[c].pop_back();
        } else {
            // The rest of a region too short for this block stays unused: address space only.
            if (size_t(p.end - p.next) < size) {
                p.next = newRegion();
                p.end = p.next + kRegionBytes;
            }
            block = p.next;
            p.next += size;
        }
    }
    TVL_UNPOISON(block, size);
    if (written && zeroed) std::memset(block, 0, size);
    return block;
}

void StoreBlocks::give(void* block, size_t bytes)
{
    if (!block) return;
    if (!pooled(bytes)) {
        std::free(block);
        return;
    }
    const int c = classOf(bytes);
    const size_t size = kSmallest << c;
    TVL_POISON(block, size);  // a use after its store ended is caught in the sanitizer build
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (append(p.kept[c], block)) p.keptBytes += size;
}

void StoreBlocks::hold()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    ++p.holders;
    p.bound = kKeptBytes;
}

void StoreBlocks::release()
{
    {
        Pool& p = pool();
        std::lock_guard lock(p.mutex);
        if (--p.holders > 0) return;
        p.bound = 0;
    }
    trim();
}

void StoreBlocks::trim()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    if (p.keptBytes <= p.bound) return;
    struct Kept {
        char* at;
        int c;
        bool release;
    };
    std::vector<Kept> blocks;
    try {
        blocks.reserve(p.keptBytes / kSmallest);
    } catch (const std::bad_alloc&) {
        return;  // kept as they are
    }
    for (int c = 0; c < kClasses; ++c)
        for (void* block : p.kept[c]) blocks.push_back({static_cast<char*>(block), c, false});
    // From the highest address down, run by run of adjacent blocks (a store's blocks lie side by
    // side): each run's pages go back in one call, until what is kept fits its bound.
    std::sort(blocks.begin(), blocks.end(), [](const Kept& a, const Kept& b) { return a.at > b.at; });
    for (size_t i = 0; i < blocks.size() && p.keptBytes > p.bound;) {
        char* const end = blocks[i].at + (kSmallest << blocks[i].c);
        char* from = end;
        for (; i < blocks.size() && blocks[i].at + (kSmallest << blocks[i].c) == from && p.keptBytes > p.bound; ++i) {
            blocks[i].release = true;
            p.keptBytes -= kSmallest << blocks[i].c;
            from = blocks[i].at;
        }
        madvise(from, size_t(end - from), MADV_DONTNEED);  // the ranges read 0 from here on
    }
    for (std::vector<void*>& list : p.kept) list.clear();
    for (const Kept& k : blocks)
        (void)append(k.release ? p.released[k.c] : p.kept[k.c], k.at);  // cannot fail for kept: room is there
}

size_t StoreBlocks::keptBytes()
{
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    return p.keptBytes;
}

}  // namespace tvl::detail
