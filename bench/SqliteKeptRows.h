#pragma once
// The limit of a fetch that keeps its rows: a loop reading each cell the way the recordset's
// connection reads it (looked up once with sqlite3_column_value, on a connection opened without
// SQLite's per-call locking) and keeping it the way a recordset keeps it, without the recordset:
//  - a column per field, its cells in chunks of 65,536 slots: integers and text places in 4 bytes,
//    Booleans in 1, doubles and dates (microseconds of the date read from its text) in 8, exact
//    numbers (NUMERIC, DECIMAL) in the text chunks as their storage class gave them (a tag and the
//    8 bytes of a whole number or a double, or the text);
//  - a Null bit per cell;
//  - text behind a length byte in chunks of 1 MB;
//  - all of it carved in turn out of one range of memory in 2 MB pages, taken again from its start by
//    the next rows kept once these are let go: memory costs it no more than a page fault per 2 MB
//    the first time, and nothing after.
// A column's kind comes from its declared type, as the provider maps the types of the benchmark's
// table. Values of another kind than their column's (an integer in a REAL column excepted) are only
// counted: the benchmark's table has none. Plain C++ and the SQLite C API, no Qt.
#include <sqlite3.h>

#include <sys/mman.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace tvlbench {

class KeptRows {
public:
    static constexpr int kChunkBits = 16;
    static constexpr int64_t kChunkSize = int64_t(1) << kChunkBits;
    static constexpr size_t kTextChunk = size_t(1) << 20;

    explicit KeptRows(sqlite3_stmt* stmt)
    {
        const int n = sqlite3_column_count(stmt);
        columns_.resize(size_t(n));
        for (int c = 0; c < n; ++c) columns_[size_t(c)].kind = kindOf(sqlite3_column_decltype(stmt, c));
    }
    KeptRows(const KeptRows&) = delete;
    KeptRows& operator=(const KeptRows&) = delete;
    ~KeptRows() { memory().used = 0; }  // the next rows kept take the range again

    // Steps the statement to its end, keeping every cell; answers the rows kept.
    long long fetch(sqlite3_stmt* stmt)
    {
        const int n = int(columns_.size());
        Column* const columns = columns_.data();
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const size_t k = size_t(rows_ & (kChunkSize - 1));
            if (k == 0) addChunks();
            const size_t word = k >> 6;
            const uint64_t bit = uint64_t(1) << (k & 63);
            for (int c = 0; c < n; ++c) {
                Column& col = columns[c];
                sqlite3_value* v = sqlite3_column_value(stmt, c);
                const int type = sqlite3_value_type(v);
                if (type == SQLITE_NULL)
                    col.nulls[word] |= bit;
                else
                    keep(col, k, type, v);
            }
            ++rows_;
        }
        return rows_;
    }
    long long misfits() const { return misfits_; }

private:
    enum class Kind { Int, Double, Bool, Date, Text, Exact };
    struct Column {
        Kind kind = Kind::Text;
        char* cells = nullptr;      // the current chunk's slots
        uint64_t* nulls = nullptr;  // and its Null bits
    };

    static Kind kindOf(const char* declared)
    {
        std::string t;
        for (const char* p = declared ? declared : ""; *p; ++p) t += char(std::toupper(static_cast<unsigned char>(*p)));
        const auto has = [&t](const char* word) { return t.find(word) != std::string::npos; };
        if (has("BOOL")) return Kind::Bool;
        if (has("INT")) return Kind::Int;
        if (has("DATE") || has("TIME")) return Kind::Date;
        if (has("CHAR") || has("TEXT") || has("CLOB")) return Kind::Text;
        if (has("NUMERIC") || has("DECIMAL") || has("MONEY") || has("CURRENCY")) return Kind::Exact;
        return Kind::Double;  // REAL, DOUBLE
    }
    static size_t width(Kind kind)
    {
        switch (kind) {
        case Kind::Bool: return 1;
        case Kind::Int:
        case Kind::Text:
        case Kind::Exact: return 4;
        default: return 8;
        }
    }

    // The range the rows are kept in: address space reserved once, its pages written as needed.
    struct Memory {
        static constexpr size_t kBytes = size_t(4) << 30;
        char* base = nullptr;
        size_t used = 0;
        Memory()
        {
            void* at =
                mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
            if (at == MAP_FAILED) std::abort();
            base = static_cast<char*>(at);
            madvise(base, kBytes, MADV_HUGEPAGE);
        }
    };
    static Memory& memory()
    {
        static Memory m;
        return m;
    }
    static void* take(size_t bytes)
    {
        Memory& m = memory();
        if (m.used + bytes > Memory::kBytes) std::abort();
        void* at = m.base + m.used;
        m.used += (bytes + 63) & ~size_t(63);
        return at;
    }

    // The next chunk of every column (the previous ones stay in the range).
    void addChunks()
    {
        for (Column& col : columns_) {
            col.cells = static_cast<char*>(take(size_t(kChunkSize) * width(col.kind)));
            col.nulls = static_cast<uint64_t*>(std::memset(take(size_t(kChunkSize) / 8), 0, kChunkSize / 8));
        }
    }

    template <class T>
    static void put(const Column& col, size_t k, T v)
    {
        std::memcpy(col.cells + k * sizeof(T), &v, sizeof(T));
    }

    // A cell that is not Null.
    inline void keep(Column& col, size_t k, int type, sqlite3_value* v)
    {
        switch (col.kind) {
        case Kind::Int: {
            const int64_t i = sqlite3_value_int64(v);
            if (type == SQLITE_INTEGER && i == int64_t(int32_t(i)))
                put(col, k, int32_t(i));
            else
                ++misfits_;
            return;
        }
        case Kind::Double:
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
                put(col, k, sqlite3_value_double(v));
            else
                ++misfits_;
            return;
        case Kind::Bool:
            if (type == SQLITE_INTEGER)
                put(col, k, uint8_t(sqlite3_value_int64(v) != 0));
            else
                ++misfits_;
            return;
        case Kind::Date: {
            int64_t ms = 0;
            if (type == SQLITE_TEXT &&
                dateMs(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), &ms))
                put(col, k, ms);
            else
                ++misfits_;
            return;
        }
        case Kind::Exact: {
            char tagged[9];
            if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
                tagged[0] = type == SQLITE_INTEGER ? 'i' : 'r';
                if (type == SQLITE_INTEGER) {
                    const sqlite3_int64 i = sqlite3_value_int64(v);
                    std::memcpy(tagged + 1, &i, 8);
                } else {
                    const double d = sqlite3_value_double(v);
                    std::memcpy(tagged + 1, &d, 8);
                }
                put(col, k, addText(tagged, sizeof tagged));
            } else {
                ++misfits_;
            }
            return;
        }
        case Kind::Text:
            if (type == SQLITE_TEXT) {
                const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                put(col, k, addText(text, size_t(sqlite3_value_bytes(v))));
            } else {
                ++misfits_;
            }
            return;
        }
    }

    // A place in the text chunks: chunk << 20 | offset.
    uint32_t addText(const char* text, size_t length)
    {
        if (length >= 0x80) {
            ++misfits_;  // a longer length takes more bytes; the benchmark's texts are short
            return 0;
        }
        if (text_.empty() || textUsed_ + 1 + length > kTextChunk) {
            text_.push_back(static_cast<char*>(take(kTextChunk)));
            textUsed_ = 0;
        }
        char* at = text_.back() + textUsed_;
        at[0] = char(length);
        std::memcpy(at + 1, text, length);
        const auto place = uint32_t((text_.size() - 1) << 20 | textUsed_);
        textUsed_ += 1 + length;
        return place;
    }

    // "yyyy-MM-dd" with an optional " HH:mm:ss[.ffffff]" or "THH:mm:ss[.ffffff]", as microseconds
    // since 1970.
    static bool dateMs(const char* s, int n, int64_t* ms)
    {
        const auto num = [s](int at, int count) {
            int v = 0;
            for (int i = at; i < at + count; ++i) {
                if (s[i] < '0' || s[i] > '9') return -1;
                v = v * 10 + (s[i] - '0');
            }
            return v;
        };
        if (n < 10 || s[4] != '-' || s[7] != '-') return false;
        const int y = num(0, 4), m = num(5, 2), d = num(8, 2);
        if (y < 0 || m < 1 || m > 12 || d < 1 || d > 31) return false;
        int seconds = 0, micro = 0;
        if (n >= 19 && (s[10] == ' ' || s[10] == 'T') && s[13] == ':' && s[16] == ':') {
            const int h = num(11, 2), mi = num(14, 2), sec = num(17, 2);
            if (h < 0 || mi < 0 || sec < 0) return false;
            seconds = (h * 60 + mi) * 60 + sec;
            if (n > 19) {
                if (s[19] != '.' || n > 26) return false;
                for (int i = 20, scale = 100000; i < n; ++i, scale /= 10) {
                    if (s[i] < '0' || s[i] > '9') return false;
                    micro += (s[i] - '0') * scale;
                }
            }
        } else if (n != 10) {
            return false;
        }
        // Days from 1970-01-01 in the proleptic Gregorian calendar.
        const int yy = y - (m <= 2);
        const int era = yy / 400;
        const int yoe = yy - era * 400;
        const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
        const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        const int64_t days = int64_t(era) * 146097 + doe - 719468;
        *ms = (days * 86400 + seconds) * 1000000 + micro;
        return true;
    }

    std::vector<Column> columns_;
    std::vector<char*> text_;
    size_t textUsed_ = 0;
    int64_t rows_ = 0;
    long long misfits_ = 0;
};

}  // namespace tvlbench
