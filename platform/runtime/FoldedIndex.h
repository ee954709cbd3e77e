#pragma once
// An index of positions by text key, where keys compare without regard to letter case (code
// points case-folded one by one, as QString::toCaseFolded and the case-insensitive compare
// fold them). It keeps no copy of the keys: the owner stores them and hands a function that
// gives the key of a position. Open addressing with linear probing, at most four fifths full; a
// bucket keeps the upper half of its key's hash, which also picks its home bucket, so a look-up
// costs one hash and usually one compare of texts, and growing moves the buckets without reading
// a key again (a list filled name by name doubles its buckets many times). Lists of a hundred
// thousand names (the fields of thousands of tables) are indexed in about ten bytes a name.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tvl {

class FoldedIndex {
public:
    // Keys compare ignoring case by default; an exact index (Qt::CaseSensitive) hashes the same
    // way and tells apart keys that differ in case.
    explicit FoldedIndex(Qt::CaseSensitivity cs = Qt::CaseInsensitive) : exact_(cs == Qt::CaseSensitive) {}

    // A function of the case-folded code points only: they are packed four to a 64-bit word (16
    // bits each, one past 0xFFFF taking two) and each word is mixed in. Four ASCII units that
    // start a word are folded at once (a name is mostly ASCII), giving the word the one-by-one
    // folding gives.
    static quint64 hashOf(const QString& key)
    {
        constexpr quint64 kPrime = 1099511628211ull;
        quint64 h = 1469598103934665603ull;
        quint64 word = 0;
        int lanes = 0;
        const auto push = [&](quint64 unit) {
            word |= unit << (16 * lanes);
            if (++lanes == 4) {
                h = (h ^ word) * kPrime;
                word = 0;
                lanes = 0;
            }
        };
        const char16_t* p = reinterpret_cast<const char16_t*>(key.constData());
        const char16_t* const end = p + key.size();
        while (p < end) {
            if (quint64 w = 0; lanes == 0 && end - p >= 4 && foldAsciiQuad(p, w)) {
                h = (h ^ w) * kPrime;
                p += 4;
                continue;
            }
            char32_t c = *p++;
            if (c < 0x80) {
                if (c >= u'A' && c <= u'Z') c += 32;
            } else {
                if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p))
                    c = QChar::surrogateToUcs4(char16_t(c), *p++);
                c = QChar::toCaseFolded(c);
            }
            push(c & 0xFFFF);
            if (c > 0xFFFF) push(c >> 16);
        }
        if (lanes > 0) h = (h ^ word) * kPrime;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        return h;
    }
    // The four units at p folded to lower case as one word, when they are all ASCII (false otherwise).
    static bool foldAsciiQuad(const char16_t* p, quint64& word)
    {
        if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) return false;
        quint64 w;
        std::memcpy(&w, p, sizeof w);
        if ((w & 0xFF80FF80FF80FF80ull) != 0) return false;
        // Bit 7 of a lane is set from 'A' up, and from past 'Z' up: A-Z gain 0x20.
        const quint64 fromA = w + 0x003F003F003F003Full;
        const quint64 pastZ = w + 0x0025002500250025ull;
        word = w | (((fromA & ~pastZ) & 0x0080008000800080ull) >> 2);
        return true;
    }
    static bool sameKey(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
    // Names are mostly asked for as they were stored: the plain compare answers those first.
    bool matches(const QString& a, const QString& b) const { return a == b || (!exact_ && sameKey(a, b)); }

    int size() const { return keys_; }
    void clear()
    {
        std::vector<Bucket>().swap(buckets_);
        keys_ = 0;
    }

    // The position whose key equals `key` (ignoring case), -1 when none.
    template <class KeyAt>
    int find(const QString& key, const KeyAt& keyAt) const
    {
        if (keys_ == 0) return -1;
        const quint32 tag = tagOf(hashOf(key));
        const size_t mask = buckets_.size() - 1;
        for (size_t b = tag & mask;; b = (b + 1) & mask) {
            const Bucket& k = buckets_[b];
            if (k.pos < 0) return -1;
            if (k.tag == tag && matches(keyAt(k.pos), key)) return k.pos;
        }
    }

    // Adds a position whose key is not in the index yet.
    template <class KeyAt>
    void add(int pos, const QString& key, const KeyAt&)
    {
        if (!roomFor(keys_ + 1, buckets_.size())) grow(std::max<size_t>(16, buckets_.size() * 2));
        place(pos, tagOf(hashOf(key)));
        ++keys_;
    }

    // Adds a position unless its key is in the index already: -1 when added, else the position
    // that has the key. One hash either way.
    template <class KeyAt>
    int addIfAbsent(int pos, const QString& key, const KeyAt& keyAt)
    {
        if (!roomFor(keys_ + 1, buckets_.size())) grow(std::max<size_t>(16, buckets_.size() * 2));
        const quint32 tag = tagOf(hashOf(key));
        const size_t mask = buckets_.size() - 1;
        size_t b = tag & mask;
        for (; buckets_[b].pos >= 0; b = (b + 1) & mask)
            if (buckets_[b].tag == tag && matches(keyAt(buckets_[b].pos), key)) return buckets_[b].pos;
        buckets_[b] = Bucket{pos, tag};
        ++keys_;
        return -1;
    }

    // Takes out a position with its key; the buckets after it in its run move back, so every
    // key stays reachable from its home bucket.
    template <class KeyAt>
    void remove(int pos, const QString& key, const KeyAt&)
    {
        const size_t mask = buckets_.size() - 1;
        size_t b = tagOf(hashOf(key)) & mask;
        while (buckets_[b].pos != pos) b = (b + 1) & mask;
        buckets_[b].pos = -1;
        --keys_;
        for (size_t next = (b + 1) & mask; buckets_[next].pos >= 0; next = (next + 1) & mask) {
            const Bucket moving = buckets_[next];
            buckets_[next].pos = -1;
            place(moving.pos, moving.tag);
        }
    }

    // Indexes positions 0..count-1 anew, those for which indexed(pos) answers true, with room
    // for at least `room` keys.
    template <class KeyAt, class Indexed>
    void rebuild(int count, const KeyAt& keyAt, const Indexed& indexed, int room = 0)
    {
        int keys = 0;
        for (int i = 0; i < count; ++i) keys += indexed(i) ? 1 : 0;
        size_t size = 16;
        while (!roomFor(std::max(keys, room), size)) size *= 2;
        buckets_.assign(size, Bucket{});
        for (int i = 0; i < count; ++i)
            if (indexed(i)) place(i, tagOf(hashOf(keyAt(i))));
        keys_ = keys;
    }

    // Room for `keys` keys without growing.
    template <class KeyAt>
    void reserve(int keys, const KeyAt&)
    {
        if (!roomFor(keys, buckets_.size())) {
            size_t size = 16;
            while (!roomFor(keys, size)) size *= 2;
            grow(size);
        }
    }

private:
    // The position (-1: empty) and the upper half of its key's hash: its low bits pick the home
    // bucket, all of it tells most mismatches apart without comparing texts.
    struct Bucket {
        qint32 pos = -1;
        quint32 tag = 0;
    };
    static quint32 tagOf(quint64 h) { return quint32(h >> 32); }
    // Whether `keys` keys fit `buckets` buckets: at most four fifths full, one always empty.
    static bool roomFor(int keys, size_t buckets) { return size_t(keys) * 5 < buckets * 4; }

    void place(int pos, quint32 tag)
    {
        const size_t mask = buckets_.size() - 1;
        size_t b = tag & mask;
        while (buckets_[b].pos >= 0) b = (b + 1) & mask;
        buckets_[b] = Bucket{pos, tag};
    }

    // The buckets move by their tags: no key is read or hashed again.
    void grow(size_t size)
    {
        std::vector<Bucket> old;
        old.swap(buckets_);
        buckets_.assign(size, Bucket{});
        for (const Bucket& b : old)
            if (b.pos >= 0) place(b.pos, b.tag);
    }

    std::vector<Bucket> buckets_;  // a power of two of them, at most four fifths full
    int keys_ = 0;
    bool exact_ = false;
};

}  // namespace tvl
