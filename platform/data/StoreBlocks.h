#pragma once
// The blocks of the recordset stores (slot chunks, text chunks, Null bitmaps of 4 KB and more),
// shared by every store of the process.
//
// A query's rows are let go when the next query runs; had each store its memory from the system and
// handed it back at its end, every query would pay for its memory again: a page fault and the
// zeroing of every page, and (the process having more than one thread) the flush of the address
// translations of every core when the memory goes back. For small queries that costs more than
// reading their rows. So blocks given back are kept for the next store, up to kKeptBytes: when a
// store ends, the pages of the blocks beyond that go back to the system (the address ranges are
// kept for later blocks of their sizes), in long runs of adjacent blocks, so that the 2 MB pages of
// the blocks kept stay whole and one call hands back many blocks. Blocks are kept only while a
// holder expects more queries (KeptRowMemory.h: the designer, while it is open).
//
// Blocks are powers of two from 4 KB to 1 MB (a request is rounded up), carved out of 64 MB regions
// of address space that the system may back with 2 MB pages: a million rows fill about a hundred
// megabytes, and taken in 4 KB pages that is tens of thousands of page faults and as many address
// translations missed while the rows are written and read. Address space not written costs nothing.
// Larger blocks (a text value longer than a text chunk) come from the heap. Thread-safe: a store
// filled on a worker ends on another thread.
#include <cstddef>

namespace tvl::detail {

class StoreBlocks {
public:
    static constexpr size_t kSmallest = size_t(4) << 10;  // smaller blocks come from the heap
    static constexpr size_t kLargest = size_t(1) << 20;   // larger ones too
    // What the blocks given back may hold in memory, ready for the next stores.
    static constexpr size_t kKeptBytes = size_t(64) << 20;

    // The bytes a block asked for with `bytes` holds: its size class from kSmallest to kLargest,
    // or `bytes` itself outside that range.
    static size_t blockBytes(size_t bytes);
    // A block of blockBytes(bytes), whose bytes read 0 when `zeroed`. Throws std::bad_alloc.
    static void* take(size_t bytes, bool zeroed);
    // Gives back a block of take(bytes, ...).
    static void give(void* block, size_t bytes);
    // Hands back to the system the pages of the blocks given back beyond what may be kept (kKeptBytes,
    // or nothing once the last holder of KeptRowMemory has gone); called when a store has given back
    // its blocks.
    static void trim();
    // The blocks are kept for the next stores while a holder wants them (hold); when the last
    // one lets go (release), those kept go back to the system and no more are kept until the next
    // hold. Before the first hold they are kept.
    static void hold();
    static void release();
    // Bytes of the blocks given back and kept in memory (for tests).
    static size_t keptBytes();
};

// Frees a block of StoreBlocks::take(bytes, ...).
struct BlockRelease {
    size_t bytes = 0;
    void operator()(void* block) const { StoreBlocks::give(block, bytes); }
};

}  // namespace tvl::detail
