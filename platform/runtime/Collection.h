#pragma once
// The keyed collection the designer keeps its working lists in (selected tables, query fields...).
//
// Rules (callers rely on every one of them):
//  - positions are 1-based;
//  - an item may carry a text key; keys compare without regard to letter case;
//  - Add under a key already present fails (457) and changes nothing;
//  - Item/Remove of an absent position fail with 9, of an absent key with 5;
//  - iteration follows the collection order.
//
// The lists can hold the fields of thousands of tables, so every keyed operation is O(1): items
// sit in one vector, keys in a FoldedIndex of positions (no copy of the key, no folded string),
// and Remove by key only marks its entry until the next change by position closes the gaps
// (reads by position meanwhile go through a table of the live slots, made once).
// Appending, looking up and removing many keys in turn stay linear overall. A copy shares the
// entries with its original until either changes (two lists of the same hundred thousand
// fields cost one). A text keyed by itself (a list of names) keeps no second text for its key,
// and a list whose keys its maker knows to be distinct (AppendDistinct) is indexed only when a
// key is first looked up.
//
// Threads: the const members (look-ups by key or position, Count, iteration, copying) may be
// called on one collection from several threads at once; the key index a first look-up builds
// and the positions a read by position needs after a Remove by key are made once, under a lock,
// and nothing const moves an entry. A change needs the collection to itself: no other thread
// reads it meanwhile. Copies are separate values, each usable on its own thread: a change to one
// copies the shared entries first unless no other copy holds them any more (SharedData.h).
#include "Errors.h"
#include "FoldedIndex.h"
#include "SharedData.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <atomic>
#include <iterator>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace tvl {

namespace collection_errors {
inline Status invalidArgument()  // absent key, bad before/after
{
    return errors::invalidCall(QStringLiteral("Collection"), QStringLiteral("Invalid procedure call or argument"));
}
inline Status outOfRange() { return errors::subscriptOutOfRange(QStringLiteral("Collection")); }  // absent position
inline Status duplicateKey() { return errors::duplicateKey(QStringLiteral("Collection")); }
}  // namespace collection_errors

// Where Add puts a new item relative to an existing one: by position or by key.
struct CollectionPos {
    int index = 0;
    QString key;
    bool byKey = false;
    static CollectionPos at(int index) { return {index, {}, false}; }
    static CollectionPos keyed(QString key) { return {0, std::move(key), true}; }
};

template <class T>
class Collection {
    static constexpr bool kTextItems = std::is_same_v<T, QString>;
    struct Data {
        QList<T> items;  // a QList, so values() hands them out shared
        // The keys, one of two ways. While every key is none or (for texts) its own item, `byItem`
        // tells which entries are keyed and `keys` stays empty; the first other key moves them all
        // into `keys` (ownKeys), one for each entry, empty when none.
        std::vector<bool> byItem;
        std::vector<QString> keys;
        bool ownKeys = false;
        std::vector<bool> gaps;  // slots removed by key, until closed; empty when none
        int live = 0;            // slots not removed
        // key -> slot position; while indexPending, the keys are not indexed yet (AppendDistinct)
        // and the first look-up indexes them all.
        mutable FoldedIndex index;
        mutable std::atomic<bool> indexPending{false};
        // While there are gaps: the slot of each position, made by the first read by position.
        mutable std::vector<int> slotAt;
        mutable std::atomic<bool> slotAtMade{false};
        // What const reads make (the index, the slots) is made under this lock, once.
        mutable std::mutex making;

        Data() = default;
        // A copy to change: what const reads made of the original is copied under its lock, since
        // other threads may be reading (and indexing) the original meanwhile.
        Data(const Data& o)
            : items(o.items), byItem(o.byItem), keys(o.keys), ownKeys(o.ownKeys), gaps(o.gaps), live(o.live)
        {
            const std::lock_guard lock(o.making);
            index = o.index;
            indexPending.store(o.indexPending.load(std::memory_order_relaxed), std::memory_order_relaxed);
        }
        Data& operator=(const Data&) = delete;
    };

public:
    Status Add(T item, const QString& key = QString())
    {
        if (!key.isEmpty() && d_.alone()) {
            // One hash for the check and the indexing (lists of a hundred thousand names).
            Data& d = *d_;
            indexed(d);
            if (d.index.addIfAbsent(int(d.items.size()), key, keyAt(d)) >= 0) return collection_errors::duplicateKey();
            push(d, std::move(item), key);
            return {};
        }
        // Shared entries are copied only for an Add that succeeds.
        if (!key.isEmpty() && find(key) >= 0) return collection_errors::duplicateKey();
        append(own(), std::move(item), key);
        return {};
    }
    // Adds at the end an item whose key the caller knows is in no other entry, ignoring case (a
    // list made of names that are distinct already). Nothing is hashed now: the keys are indexed
    // all at once on the first look-up by key, and never when none comes.
    void AppendDistinct(T item, const QString& key)
    {
        Data& d = own();
        if (!key.isEmpty()) {
            if (d.index.size() == 0)
                d.indexPending.store(true, std::memory_order_relaxed);
            else if (!d.indexPending.load(std::memory_order_relaxed))
                d.index.add(int(d.items.size()), key, keyAt(d));
        }
        push(d, std::move(item), key);
    }
    // Texts each keyed by itself, which the caller knows to be distinct ignoring case (the names of
    // a catalog): they are shared with the list given and indexed at the first look-up by key.
    static Collection keyedByThemselves(QList<T> items)
    {
        static_assert(kTextItems, "keyed by themselves: texts only");
        Collection c;
        if (items.isEmpty()) return c;
        Data& d = c.own();
        d.byItem.reserve(size_t(items.size()));
        for (const T& item : std::as_const(items)) d.byItem.push_back(!item.isEmpty());
        d.live = int(items.size());
        d.items = std::move(items);
        d.indexPending.store(true, std::memory_order_relaxed);
        return c;
    }
    Status AddBefore(T item, const QString& key, const CollectionPos& before)
    {
        int at = locate(before);
        if (at < 0) return before.byKey ? collection_errors::invalidArgument() : collection_errors::outOfRange();
        return insert(std::move(item), key, at);
    }
    Status AddAfter(T item, const QString& key, const CollectionPos& after)
    {
        int at = locate(after);
        if (at < 0) return after.byKey ? collection_errors::invalidArgument() : collection_errors::outOfRange();
        return insert(std::move(item), key, at + 1);
    }

    Status Remove(int index)
    {
        if (index < 1 || index > count()) return collection_errors::outOfRange();
        Data& d = own();
        compact(d);
        const int at = index - 1;
        d.items.removeAt(at);
        if (d.ownKeys)
            d.keys.erase(d.keys.begin() + at);
        else
            d.byItem.erase(d.byItem.begin() + at);
        --d.live;
        reindex(d);  // the later entries moved up
        return {};
    }
    Status Remove(const QString& key)
    {
        const int at = find(key);
        if (at < 0) return collection_errors::invalidArgument();
        Data& d = own();  // a copy keeps the positions
        d.index.remove(at, keyOf(d, at), keyAt(d));
        d.items[at] = T();
        if (d.ownKeys)
            d.keys[size_t(at)] = QString();
        else
            d.byItem[size_t(at)] = false;
        if (d.gaps.empty()) d.gaps.assign(size_t(d.items.size()), false);
        d.gaps[size_t(at)] = true;
        d.slotAtMade.store(false, std::memory_order_relaxed);
        --d.live;
        // Gaps are closed once they outnumber the entries, which keeps removal O(1) on average.
        const int gaps = int(d.items.size()) - d.live;
        if (d.live == 0)
            Clear();
        else if (gaps > 64 && gaps > d.live)
            compact(d);
        return {};
    }

    Result<T> Item(int index) const
    {
        if (index < 1 || index > count()) return collection_errors::outOfRange();
        return at(index);
    }
    Result<T> Item(const QString& key) const
    {
        const int at = find(key);
        if (at < 0) return collection_errors::invalidArgument();
        return data().items.at(at);
    }
    // Direct access for callers that checked the position; 1-based.
    const T& at(int index) const
    {
        const Data& d = data();
        return d.items.at(slotOf(d, index - 1));
    }
    T& at(int index)
    {
        Data& d = own();
        compact(d);
        // A text keyed by itself keeps its key when it is changed in place.
        if constexpr (kTextItems)
            if (!d.ownKeys && d.byItem[size_t(index - 1)]) ownAllKeys(d);
        return d.items[index - 1];
    }

    // The items in order, shared with the collection until either changes: a list of a hundred
    // thousand names is handed on without a copy (after a Remove by key, until the next change by
    // position closes the gaps, they are copied).
    QList<T> values() const
    {
        const Data& d = data();
        if (d.gaps.empty()) return d.items;
        QList<T> out;
        out.reserve(d.live);
        for (int i = 0; i < int(d.items.size()); ++i)
            if (live(d, i)) out.push_back(d.items.at(i));
        return out;
    }

    bool Exists(const QString& key) const { return find(key) >= 0; }
    QString KeyAt(int index) const
    {
        const Data& d = data();
        return keyOf(d, slotOf(d, index - 1));
    }
    int Count() const { return count(); }
    int count() const { return data().live; }
    bool isEmpty() const { return data().live == 0; }
    void Clear() { d_.reset(); }
    // Room for n entries without growing (a caller that knows how many it adds), with their keys'
    // index or (reserveEntries) without it, for entries added by AppendDistinct.
    void reserve(int n)
    {
        reserveEntries(n);
        Data& d = *d_;
        if (!d.indexPending.load(std::memory_order_relaxed)) d.index.reserve(n, keyAt(d));
    }
    void reserveEntries(int n)
    {
        Data& d = own();
        d.items.reserve(n);
        if (d.ownKeys)
            d.keys.reserve(size_t(n));
        else
            d.byItem.reserve(size_t(n));
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        using Inner = typename QList<T>::const_iterator;
        const_iterator(Inner it, Inner begin, Inner end, const std::vector<bool>* gaps)
            : it_(it), begin_(begin), end_(end), gaps_(gaps)
        {
            skipGaps();
        }
        const T& operator*() const { return *it_; }
        const T* operator->() const { return &*it_; }
        const_iterator& operator++()
        {
            ++it_;
            skipGaps();
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }

    private:
        void skipGaps()
        {
            if (gaps_->empty()) return;
            while (it_ != end_ && (*gaps_)[size_t(it_ - begin_)]) ++it_;
        }
        Inner it_, begin_, end_;
        const std::vector<bool>* gaps_;
    };
    const_iterator begin() const
    {
        const Data& d = data();
        return const_iterator(d.items.begin(), d.items.begin(), d.items.end(), &d.gaps);
    }
    const_iterator end() const
    {
        const Data& d = data();
        return const_iterator(d.items.end(), d.items.begin(), d.items.end(), &d.gaps);
    }

    Collection() = default;
    // Shares the entries; a collection with gaps is copied closed up, so shared entries never
    // have gaps and reading them by position never moves them under another sharer.
    Collection(const Collection& other) { copyFrom(other); }
    Collection& operator=(const Collection& other)
    {
        if (this != &other) {
            Clear();
            copyFrom(other);
        }
        return *this;
    }
    Collection(Collection&& other) noexcept : d_(std::move(other.d_)) {}
    Collection& operator=(Collection&& other) noexcept
    {
        if (this != &other) d_ = std::move(other.d_);
        return *this;
    }

private:
    static const Data& emptyData()
    {
        static const Data empty;
        return empty;
    }
    static const QString& noKey()
    {
        static const QString none;
        return none;
    }
    const Data& data() const { return d_ ? *d_ : emptyData(); }
    // The entries for a change: made when there are none, copied when shared.
    Data& own()
    {
        if (!d_)
            d_ = SharedData<Data>::make();
        else if (!d_.alone())
            d_ = SharedData<Data>::make(*d_);
        return *d_;
    }
    static const QString& keyOf(const Data& d, int pos)
    {
        if (d.ownKeys) return d.keys[size_t(pos)];
        if constexpr (kTextItems)
            if (d.byItem[size_t(pos)]) return d.items.at(pos);
        return noKey();
    }
    static auto keyAt(const Data& d)
    {
        return [&d](int pos) -> const QString& { return keyOf(d, pos); };
    }
    static bool isItsItem(const T& item, const QString& key)
    {
        if constexpr (kTextItems)
            return (key.constData() == item.constData() && key.size() == item.size()) || key == item;
        else
            return false;
    }
    static bool live(const Data& d, int pos) { return d.gaps.empty() || !d.gaps[size_t(pos)]; }

    // Every entry's key in `keys` from now on (a key that is not its item came).
    static void ownAllKeys(Data& d)
    {
        d.keys.reserve(size_t(d.items.capacity()));
        d.keys.resize(size_t(d.items.size()));
        if constexpr (kTextItems)
            for (size_t i = 0; i < d.keys.size(); ++i)
                if (d.byItem[i]) d.keys[i] = d.items.at(qsizetype(i));
        std::vector<bool>().swap(d.byItem);
        d.ownKeys = true;
    }
    // The key index, built now when the keys were appended unindexed (once, whichever thread
    // looks up first).
    static void indexed(const Data& d)
    {
        if (!d.indexPending.load(std::memory_order_acquire)) return;
        const std::lock_guard lock(d.making);
        if (!d.indexPending.load(std::memory_order_relaxed)) return;  // another thread indexed them
        d.index.rebuild(int(d.items.size()), keyAt(d),
                        [&d](int pos) { return live(d, pos) && !keyOf(d, pos).isEmpty(); });
        d.indexPending.store(false, std::memory_order_release);
    }
    // The slot of 0-based position pos: itself, or past the gaps of removals by key (their
    // table made once, whichever thread reads first; nothing moves).
    static int slotOf(const Data& d, int pos)
    {
        if (d.gaps.empty()) return pos;
        if (!d.slotAtMade.load(std::memory_order_acquire)) {
            const std::lock_guard lock(d.making);
            if (!d.slotAtMade.load(std::memory_order_relaxed)) {
                d.slotAt.clear();
                d.slotAt.reserve(size_t(d.live));
                for (int i = 0; i < int(d.items.size()); ++i)
                    if (live(d, i)) d.slotAt.push_back(i);
                d.slotAtMade.store(true, std::memory_order_release);
            }
        }
        return d.slotAt[size_t(pos)];
    }

    // The slot before which (or after which) an Add goes, with the gaps closed first; -1 when
    // there is no such entry.
    int locate(const CollectionPos& pos)
    {
        if (pos.byKey ? find(pos.key) < 0 : pos.index < 1 || pos.index > count()) return -1;
        if (!data().gaps.empty()) compact(own());  // entries with gaps are never shared
        return pos.byKey ? find(pos.key) : pos.index - 1;
    }

    // The slot position of a key, -1 when absent (or the key is empty).
    int find(const QString& key) const
    {
        const Data& d = data();
        if (key.isEmpty()) return -1;
        indexed(d);
        return d.index.find(key, keyAt(d));
    }

    // Stores the key of an entry about to go in at `at`.
    static void storeKey(Data& d, size_t at, const T& item, const QString& key)
    {
        if (!d.ownKeys && !key.isEmpty() && !isItsItem(item, key)) ownAllKeys(d);
        if (d.ownKeys)
            d.keys.insert(d.keys.begin() + std::ptrdiff_t(at), key);
        else
            d.byItem.insert(d.byItem.begin() + std::ptrdiff_t(at), !key.isEmpty());
    }
    // Adds the entry at the end; its key, if any, is indexed by the caller.
    static void push(Data& d, T item, const QString& key)
    {
        if (!d.ownKeys && !key.isEmpty() && !isItsItem(item, key)) ownAllKeys(d);
        if (d.ownKeys)
            d.keys.push_back(key);
        else
            d.byItem.push_back(!key.isEmpty());
        d.items.push_back(std::move(item));
        if (!d.gaps.empty()) {
            d.gaps.push_back(false);
            d.slotAtMade.store(false, std::memory_order_relaxed);
        }
        ++d.live;
    }
    static void append(Data& d, T item, const QString& key)
    {
        push(d, std::move(item), key);
        // Pending keys are all indexed at the first look-up, this one with them.
        if (!key.isEmpty() && !d.indexPending.load(std::memory_order_relaxed))
            d.index.add(int(d.items.size()) - 1, key, keyAt(d));
    }

    Status insert(T item, const QString& key, int at)
    {
        if (!key.isEmpty() && find(key) >= 0) return collection_errors::duplicateKey();
        Data& d = own();
        compact(d);
        if (at == int(d.items.size())) {
            append(d, std::move(item), key);
            return {};
        }
        storeKey(d, size_t(at), item, key);
        d.items.insert(at, std::move(item));
        ++d.live;
        reindex(d);  // the later entries moved down
        return {};
    }

    // Indexes every live keyed slot anew (after entries moved; such edits are rare next to
    // appends and key look-ups). Keys not indexed yet stay so until a look-up.
    static void reindex(Data& d)
    {
        if (d.indexPending.load(std::memory_order_relaxed)) return;
        d.index.rebuild(int(d.items.size()), keyAt(d),
                        [&d](int pos) { return live(d, pos) && !keyOf(d, pos).isEmpty(); });
    }

    // Closes the gaps Remove by key left, so positions are direct again.
    static void compact(Data& d)
    {
        if (d.live == int(d.items.size())) return;
        size_t out = 0;
        for (size_t i = 0; i < size_t(d.items.size()); ++i)
            if (live(d, int(i))) {
                if (out != i) {
                    d.items[qsizetype(out)] = std::move(d.items[qsizetype(i)]);
                    if (d.ownKeys)
                        d.keys[out] = std::move(d.keys[i]);
                    else
                        d.byItem[out] = d.byItem[i];
                }
                ++out;
            }
        d.items.resize(qsizetype(out));
        if (d.ownKeys)
            d.keys.resize(out);
        else
            d.byItem.resize(out);
        std::vector<bool>().swap(d.gaps);
        d.slotAtMade.store(false, std::memory_order_relaxed);
        if (d.index.size() > 0) reindex(d);
    }

    void copyFrom(const Collection& other)
    {
        const Data& o = other.data();
        if (o.gaps.empty()) {
            d_ = other.d_;  // shared until either changes
            return;
        }
        Data& d = own();
        d.items.reserve(o.live);
        indexed(o);
        d.index.reserve(o.index.size(), keyAt(d));
        for (int i = 0; i < int(o.items.size()); ++i)
            if (live(o, i)) append(d, o.items.at(i), keyOf(o, i));
    }

    SharedData<Data> d_;
};

}  // namespace tvl
