#pragma once
// The values of a Variant column by row id, in chunks made when a row in them is first written:
// the first chunks small (most such columns hold a row or two), then of 4,096 values each. Growing
// never moves the values already held, so a fetch of millions of rows never stops for a copy of
// all of them (which took a tenth of a second, unable to see a Stop, as one vector). Not
// thread-safe, like the store.
#include <QVariant>
#include <bit>
#include <memory>
#include <vector>

namespace tvl::detail {

class VariantCells {
public:
    // Null for a row not written.
    const QVariant& operator[](qint64 r) const
    {
        static const QVariant null;
        const Place p = place(r);
        return p.chunk < chunks_.size() ? chunks_[p.chunk][p.offset] : null;
    }
    void set(qint64 r, const QVariant& v)
    {
        const Place p = place(r);
        while (chunks_.size() <= p.chunk) chunks_.push_back(std::make_unique<QVariant[]>(chunkSize(chunks_.size())));
        chunks_[p.chunk][p.offset] = v;
    }
    void clear(qint64 r)
    {
        const Place p = place(r);
        if (p.chunk < chunks_.size()) chunks_[p.chunk][p.offset] = QVariant();
    }
    qint64 memoryBytes() const
    {
        qint64 values = 0;
        for (size_t c = 0; c < chunks_.size(); ++c) values += qint64(chunkSize(c));
        return values * qint64(sizeof(QVariant)) + qint64(chunks_.capacity() * sizeof(void*));
    }

private:
    // Chunk c holds 16 << c values up to chunk 8 (4,096), then 4,096 each.
    static constexpr size_t kGrowingChunks = 8;
    static constexpr qint64 kFirst = 16;
    static constexpr qint64 kFull = kFirst << kGrowingChunks;
    static constexpr qint64 kInGrowing = kFirst * ((qint64(1) << kGrowingChunks) - 1);  // rows before the first full

    struct Place {
        size_t chunk;
        size_t offset;
    };
    static size_t chunkSize(size_t chunk) { return size_t(chunk < kGrowingChunks ? kFirst << chunk : kFull); }
    static Place place(qint64 r)
    {
        if (r < kInGrowing) {
            const auto c = size_t(std::bit_width(quint64(r / kFirst + 1)) - 1);
            return {c, size_t(r - kFirst * ((qint64(1) << c) - 1))};
        }
        return {kGrowingChunks + size_t((r - kInGrowing) / kFull), size_t((r - kInGrowing) % kFull)};
    }

    std::vector<std::unique_ptr<QVariant[]>> chunks_;
};

}  // namespace tvl::detail
