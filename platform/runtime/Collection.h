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
// The lists can hold the fields of thousands of tables, so every keyed operation is O(1): entries
// sit in one vector, keys in a FoldedIndex of positions (no copy of the key, no folded string),
// and Remove by key only marks its entry until the next operation by position closes the gaps.
// Appending, looking up and removing many keys in turn stay linear overall. A copy shares the
// entries with its original until either changes (two lists of the same hundred thousand
// fields cost one).
#include "Errors.h"
#include "FoldedIndex.h"

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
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
    struct Slot {
        T item;
        QString key;  // empty: no key
    };
    struct Data {
        std::vector<Slot> entries;
        std::vector<bool> gaps;  // slots removed by key, until closed; empty when none
        FoldedIndex index;       // key -> slot position
        int live = 0;            // slots not removed
    };

public:
    Status Add(T item, const QString& key = QString())
    {
        if (!key.isEmpty() && d_ && d_.use_count() == 1) {
            // One hash for the check and the indexing (lists of a hundred thousand names).
            Data& d = *d_;
            if (d.index.addIfAbsent(int(d.entries.size()), key, keyAt(d)) >= 0)
                return collection_errors::duplicateKey();
            push(d, std::move(item), key);
            return {};
        }
        // Shared entries are copied only for an Add that succeeds.
        if (!key.isEmpty() && find(key) >= 0) return collection_errors::duplicateKey();
        append(own(), std::move(item), key);
        return {};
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
        d.entries.erase(d.entries.begin() + (index - 1));
        --d.live;
        reindex(d);  // the later entries moved up
        return {};
    }
    Status Remove(const QString& key)
    {
        const int at = find(key);
        if (at < 0) return collection_errors::invalidArgument();
        Data& d = own();  // a copy keeps the positions
        d.index.remove(at, d.entries[size_t(at)].key, keyAt(d));
        Slot& s = d.entries[size_t(at)];
        s.item = T();
        s.key = QString();
        if (d.gaps.empty()) d.gaps.assign(d.entries.size(), false);
        d.gaps[size_t(at)] = true;
        --d.live;
        // Gaps are closed once they outnumber the entries, which keeps removal O(1) on average.
        const int gaps = int(d.entries.size()) - d.live;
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
        return data().entries[size_t(at)].item;
    }
    // Direct access for callers that checked the position; 1-based.
    const T& at(int index) const { return positional().entries[size_t(index - 1)].item; }
    T& at(int index)
    {
        Data& d = own();
        compact(d);
        return d.entries[size_t(index - 1)].item;
    }

    bool Exists(const QString& key) const { return find(key) >= 0; }
    QString KeyAt(int index) const { return positional().entries[size_t(index - 1)].key; }
    int Count() const { return count(); }
    int count() const { return data().live; }
    bool isEmpty() const { return data().live == 0; }
    void Clear() { d_.reset(); }
    // Room for n entries without growing (a caller that knows how many it adds).
    void reserve(int n)
    {
        Data& d = own();
        d.entries.reserve(size_t(n));
        d.index.reserve(n, keyAt(d));
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        using Inner = typename std::vector<Slot>::const_iterator;
        const_iterator(Inner it, Inner begin, Inner end, const std::vector<bool>* gaps)
            : it_(it), begin_(begin), end_(end), gaps_(gaps)
        {
            skipGaps();
        }
        const T& operator*() const { return it_->item; }
        const T* operator->() const { return &it_->item; }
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
        return const_iterator(d.entries.begin(), d.entries.begin(), d.entries.end(), &d.gaps);
    }
    const_iterator end() const
    {
        const Data& d = data();
        return const_iterator(d.entries.end(), d.entries.begin(), d.entries.end(), &d.gaps);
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
    const Data& data() const { return d_ ? *d_ : emptyData(); }
    // The entries for a change: made when there are none, copied when shared.
    Data& own()
    {
        if (!d_)
            d_ = std::make_shared<Data>();
        else if (d_.use_count() > 1)
            d_ = std::make_shared<Data>(*d_);
        return *d_;
    }
    // The entries with positions direct (gaps closed; shared entries never have any).
    const Data& positional() const
    {
        if (d_ && d_.use_count() == 1) compact(*d_);
        return data();
    }
    static auto keyAt(const Data& d)
    {
        return [&d](int pos) -> const QString& { return d.entries[size_t(pos)].key; };
    }
    static bool live(const Data& d, int pos) { return d.gaps.empty() || !d.gaps[size_t(pos)]; }

    int locate(const CollectionPos& pos) const
    {
        if (pos.byKey) {
            if (find(pos.key) < 0) return -1;
            (void)positional();
            return find(pos.key);
        }
        if (pos.index < 1 || pos.index > count()) return -1;
        (void)positional();
        return pos.index - 1;
    }

    // The slot position of a key, -1 when absent (or the key is empty).
    int find(const QString& key) const
    {
        const Data& d = data();
        return key.isEmpty() ? -1 : d.index.find(key, keyAt(d));
    }

    // Adds the entry at the end; its key, if any, is indexed by the caller.
    static void push(Data& d, T item, const QString& key)
    {
        d.entries.push_back(Slot{std::move(item), key});
        if (!d.gaps.empty()) d.gaps.push_back(false);
        ++d.live;
    }
    static void append(Data& d, T item, const QString& key)
    {
        push(d, std::move(item), key);
        if (!key.isEmpty()) d.index.add(int(d.entries.size()) - 1, key, keyAt(d));
    }

    Status insert(T item, const QString& key, int at)
    {
        if (!key.isEmpty() && find(key) >= 0) return collection_errors::duplicateKey();
        Data& d = own();
        compact(d);
        if (at == int(d.entries.size())) {
            append(d, std::move(item), key);
            return {};
        }
        d.entries.insert(d.entries.begin() + at, Slot{std::move(item), key});
        ++d.live;
        reindex(d);  // the later entries moved down
        return {};
    }

    // Indexes every live keyed slot anew (after entries moved; such edits are rare next to
    // appends and key look-ups).
    static void reindex(Data& d)
    {
        d.index.rebuild(int(d.entries.size()), keyAt(d),
                        [&d](int pos) { return live(d, pos) && !d.entries[size_t(pos)].key.isEmpty(); });
    }

    // Closes the gaps Remove by key left, so positions are direct again.
    static void compact(Data& d)
    {
        if (d.live == int(d.entries.size())) return;
        size_t out = 0;
        for (size_t i = 0; i < d.entries.size(); ++i)
            if (live(d, int(i))) {
                if (out != i) d.entries[out] = std::move(d.entries[i]);
                ++out;
            }
        d.entries.resize(out);
        std::vector<bool>().swap(d.gaps);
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
        d.entries.reserve(size_t(o.live));
        d.index.reserve(o.index.size(), keyAt(d));
        for (size_t i = 0; i < o.entries.size(); ++i)
            if (live(o, int(i))) append(d, o.entries[i].item, o.entries[i].key);
    }

    // Mutable: positional reads close the gaps left by removals (only in entries not shared),
    // which changes no content.
    mutable std::shared_ptr<Data> d_;
};

}  // namespace tvl
