#include "StoreBlocks.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <system_error>
#include <thread>

namespace tvl::detail {
namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kFirstRegion = size_t(4) << 20;
constexpr size_t kLargestRegion = size_t(64) << 20;
constexpr size_t kAlign = size_t(64) << 10;
#ifdef MADV_POPULATE_WRITE
constexpr int kPopulateWrite = MADV_POPULATE_WRITE;
#else
constexpr int kPopulateWrite = 23;  // refused (EINVAL) by a system that lacks it
#endif

}  // namespace

// Writes in the pages of the last region up to the point asked, 2 MB at a time, on a thread of its
// own; the thread ends when nothing was asked for a while and starts again when asked. Pages the
// store has written already are left as they are (the system only fills in the missing ones).
class StoreBlocks::Prefault {
public:
    ~Prefault()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

    // The pages of the region at `region` are wanted written in up to `to`.
    void want(char* region, char* to)
    {
        std::unique_lock lock(mutex_);
        if (failed_) return;
        if (region != region_) {  // a new region: what is left of the last one is left to the store
            region_ = region;
            next_ = wanted_ = region;
        }
        if (to <= wanted_) return;
        wanted_ = to;
        if (running_) {
            lock.unlock();
            wake_.notify_one();
            return;
        }
        if (thread_.joinable()) thread_.join();  // it ended idle
        try {
            thread_ = std::thread([this] { run(); });
            running_ = true;
        } catch (const std::system_error&) {
            failed_ = true;  // the store's own writes fault the pages in, as they would without it
        }
    }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (!wake_.wait_for(lock, std::chrono::milliseconds(200), [this] { return stop_ || next_ < wanted_; })) {
                running_ = false;
                return;
            }
            if (stop_) return;
            char* from = next_;
            next_ = std::min(from + kHugePage, wanted_);
            const size_t bytes = size_t(next_ - from);
            lock.unlock();
            const bool written = madvise(from, bytes, kPopulateWrite) == 0;
            lock.lock();
            if (!written) {  // an older system, or short of memory: left to the store's own writes
                failed_ = true;
                running_ = false;
                return;
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread thread_;
    char* region_ = nullptr;
    char* next_ = nullptr;    // written in (or being written in) from region_ up to here
    char* wanted_ = nullptr;  // asked for up to here
    bool running_ = false;
    bool stop_ = false;
    bool failed_ = false;
};

StoreBlocks::StoreBlocks() = default;

StoreBlocks::~StoreBlocks()
{
    prefault_.reset();  // before the regions go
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
        try {
            regions_.push_back({base, size});
        } catch (...) {
            munmap(base, size);
            throw;
        }
        used_ = 0;
    }
    const Region& region = regions_.back();
    void* block = region.base + used_;
    used_ += bytes;
    prefaultAfter(region);
    return block;
}

void StoreBlocks::prefaultAfter(const Region& region)
{
    // As much again as the store holds in blocks, up to kPrefaultAhead, in whole 2 MB pages.
    size_t held = used_;
    for (size_t i = 0; i + 1 < regions_.size(); ++i) held += regions_[i].size;
    const size_t ahead = std::min(held, kPrefaultAhead);
    const size_t to = std::min(region.size, (used_ + ahead + kHugePage - 1) & ~(kHugePage - 1));
    if (!prefault_) {
        try {
            prefault_ = std::make_unique<Prefault>();
        } catch (const std::bad_alloc&) {
            return;  // the block is handed out all the same; the store's own writes fault its pages in
        }
    }
    prefault_->want(region.base, region.base + to);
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
