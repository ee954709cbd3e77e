#pragma once
// The keyed collection the designer keeps its working lists in (selected tables, query fields...).
//
// Rules (callers rely on every one of them):
//  - positions are 1-based;
//  - an item may carry a text key; keys compare without regard to letter case;
//  - Add under a key already present fails (457) and changes nothing;
//  - Item/Remove of an absent position fail with 9, of an absent key with 5;
//  - iteration follows the collection order.
#include "Errors.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <iterator>
#include <memory>
#include <optional>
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
    struct Entry_ {
        T item;
        QString key;  // empty: no key
    };

public:
    Status Add(T item, const QString& key = QString()) { return insert(std::move(item), key, count()); }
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
        eraseAt(index - 1);
        return {};
    }
    Status Remove(const QString& key)
    {
        auto it = keys_.find(fold(key));
        if (it == keys_.end()) return collection_errors::invalidArgument();
        eraseAt(positionOf(it.value()));
        return {};
    }

    Result<T> Item(int index) const
    {
        if (index < 1 || index > count()) return collection_errors::outOfRange();
        return entries_[index - 1]->item;
    }
    Result<T> Item(const QString& key) const
    {
        auto it = keys_.find(fold(key));
        if (it == keys_.end()) return collection_errors::invalidArgument();
        return it.value()->item;
    }
    // Direct access for callers that checked the position; 1-based.
    const T& at(int index) const { return entries_[index - 1]->item; }
    T& at(int index) { return entries_[index - 1]->item; }

    bool Exists(const QString& key) const { return keys_.contains(fold(key)); }
    QString KeyAt(int index) const { return entries_[index - 1]->key; }
    int Count() const { return count(); }
    int count() const { return static_cast<int>(entries_.size()); }
    bool isEmpty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); keys_.clear(); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        using Inner = typename std::vector<std::unique_ptr<Entry_>>::const_iterator;
        explicit const_iterator(Inner it) : it_(it) {}
        const T& operator*() const { return (*it_)->item; }
        const T* operator->() const { return &(*it_)->item; }
        const_iterator& operator++() { ++it_; return *this; }
        bool operator!=(const const_iterator& o) const { return it_ != o.it_; }
        bool operator==(const const_iterator& o) const { return it_ == o.it_; }
    private:
        Inner it_;
    };
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

    Collection() = default;
    Collection(const Collection& other) { copyFrom(other); }
    Collection& operator=(const Collection& other) { if (this != &other) { Clear(); copyFrom(other); } return *this; }
    Collection(Collection&&) noexcept = default;
    Collection& operator=(Collection&&) noexcept = default;

private:
    using Entry = Entry_;

    static QString fold(const QString& key) { return key.toCaseFolded(); }

    int locate(const CollectionPos& pos) const
    {
        if (pos.byKey) {
            auto it = keys_.find(fold(pos.key));
            return it == keys_.end() ? -1 : positionOf(it.value());
        }
        return (pos.index >= 1 && pos.index <= count()) ? pos.index - 1 : -1;
    }
    int positionOf(const Entry* e) const
    {
        for (int i = 0; i < count(); ++i)
            if (entries_[i].get() == e) return i;
        return -1;
    }
    Status insert(T item, const QString& key, int at)
    {
        if (!key.isEmpty() && keys_.contains(fold(key))) return collection_errors::duplicateKey();
        auto e = std::make_unique<Entry>(Entry{std::move(item), key});
        if (!key.isEmpty()) keys_.insert(fold(key), e.get());
        entries_.insert(entries_.begin() + at, std::move(e));
        return {};
    }
    void eraseAt(int pos)
    {
        const Entry* e = entries_[pos].get();
        if (!e->key.isEmpty()) keys_.remove(fold(e->key));
        entries_.erase(entries_.begin() + pos);
    }
    void copyFrom(const Collection& other)
    {
        for (const auto& e : other.entries_) (void)insert(e->item, e->key, count());
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    QHash<QString, Entry*> keys_;
};

}  // namespace tvl
