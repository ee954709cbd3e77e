#include "platform/data/Recordset.h"
#include "platform/data/KeptRowMemory.h"
#include "platform/data/RecordsetStore.h"
#include "platform/data/StoreBlocks.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <memory>
#include <iterator>
#include <vector>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Text of row i: lengths vary so the byte store fills unevenly; a few rows carry a long value.
QString textOf(int i, int longEvery)
{
    if (longEvery && i % longEvery == 0) return QString(300000 + i % 7, QChar(u'a' + i % 26));
    return QStringLiteral("row %1 ").arg(i) + QString(i % 37, QLatin1Char('x'));
}

void expectRows(Recordset& rs, int rows, int longEvery)
{
    ASSERT_EQ(rs.RecordCount(), rows);
    int i = 0;
    for (Status s = rs.MoveFirst(); s && !rs.EOF(); s = rs.MoveNext(), ++i) {
        ASSERT_EQ(rs.Value(0).toLongLong(), qint64(i) * 3) << "row " << i;
        ASSERT_EQ(rs.Value(1).toString(), textOf(i, longEvery)) << "row " << i;
        ASSERT_EQ(rs.Value(2).isNull(), i % 5 == 0) << "row " << i;
    }
    EXPECT_EQ(i, rows);
}

}  // namespace

// Cells written while the storage grows from its small first block into full-size blocks (slots
// past 65,536 rows, text past the first megabyte, values longer than a block) read back unchanged,
// in memory and after a save and open.
TEST(RecordsetStorage, ValuesSurviveGrowthFromSmallToFullBlocks)
{
    const struct {
        int rows;
        int longEvery;
    } cases[] = {{1, 0}, {17, 0}, {70000, 0}, {40, 4}, {2000, 1000}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        RecordsetPtr rs = Recordset::create();
        (void)rs->AppendField("N", adBigInt);
        (void)rs->AppendField("T", adLongVarChar);
        (void)rs->AppendField("D", adDouble);
        ASSERT_TRUE(rs->Open().isOk());
        Recordset::RowWriter w(*rs);
        for (int i = 0; i < c.rows; ++i) {
            w.setInt(0, qint64(i) * 3);
            w.setText(1, textOf(i, c.longEvery));
            if (i % 5) w.setDouble(2, i / 2.0);
            ASSERT_TRUE(w.endRow().isOk());
        }
        expectRows(*rs, c.rows, c.longEvery);
        const QString path = dir.filePath(QStringLiteral("grown%1.dat").arg(c.rows));
        ASSERT_TRUE(rs->Save(path).isOk());
        RecordsetPtr opened = Recordset::create();
        ASSERT_TRUE(opened->OpenFile(path).isOk());
        expectRows(*opened, c.rows, c.longEvery);
    }
}

// The designer keeps many recordsets of a few rows and hundreds of fields.
TEST(RecordsetStorage, AFewRowsOfManyFieldsTakeLittleMemory)
{
    RecordsetPtr rs = Recordset::create();
    for (int c = 0; c < 300; ++c)
        ASSERT_TRUE(rs->AppendField(QStringLiteral("F%1").arg(c), c % 2 ? adVarChar : adInteger, 255).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    for (int r = 0; r < 5; ++r) {
        ASSERT_TRUE(rs->AddNew().isOk());
        for (int c = 0; c < 300; ++c) ASSERT_TRUE(rs->SetValue(c, c % 2 ? QVariant("value") : QVariant(r)).isOk());
        ASSERT_TRUE(rs->Update().isOk());
    }
    EXPECT_LT(rs->StorageBytes(), 1 << 20);
    ASSERT_TRUE(rs->SetAbsolutePosition(5).isOk());
    EXPECT_EQ(rs->Value(298).toInt(), 4);
    EXPECT_EQ(rs->Value(299).toString(), "value");
}

// Integers and Booleans take the bytes their values need: 32-bit integers four bytes, Booleans
// one; a 64-bit value widens only its own block of 65,536 rows, and every value reads back.
TEST(RecordsetStorage, NarrowCellsWidenOnlyWhereAValueNeedsIt)
{
    constexpr int kRows = 140000;  // three blocks
    constexpr qint64 kSlots = 3 * 65536;
    auto valueOf = [](int i) -> qint64 {
        if (i == 5 || i == 70001) return (qint64(1) << 40) + i;  // in the first and the second block
        if (i % 1000 == 999) return -qint64(i) * 1000000;        // negative, beyond 32 bits too
        return i % 2 ? -i : i;
    };
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("N", adBigInt).isOk());
    ASSERT_TRUE(rs->AppendField("B", adBoolean).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    Recordset::RowWriter w(*rs);
    for (int i = 0; i < kRows; ++i) {
        w.setInt(0, valueOf(i));
        if (i % 3) w.setBool(1, i % 2 == 0);
        ASSERT_TRUE(w.endRow().isOk());
    }
    for (int i = 0; i < kRows; i += (i < 200 ? 1 : 997)) {
        ASSERT_EQ(rs->ValueAt(i + 1, 0).value().toLongLong(), valueOf(i)) << "row " << i;
        const QVariant b = rs->ValueAt(i + 1, 1).value();
        ASSERT_EQ(b.isNull(), i % 3 == 0) << "row " << i;
        if (i % 3) ASSERT_EQ(b.toBool(), i % 2 == 0) << "row " << i;
    }
    ASSERT_EQ(rs->ValueAt(6, 0).value().toLongLong(), (qint64(1) << 40) + 5);
    ASSERT_EQ(rs->ValueAt(70002, 0).value().toLongLong(), (qint64(1) << 40) + 70001);
    // Every block holds a value beyond 32 bits (i % 1000 == 999), so all of N is 8 bytes a row.
    EXPECT_LT(rs->StorageBytes(), kSlots * (8 + 1) + 100000);

    // A column of small integers alone takes four bytes a row.
    RecordsetPtr small = Recordset::create();
    ASSERT_TRUE(small->AppendField("N", adBigInt).isOk());
    ASSERT_TRUE(small->Open().isOk());
    Recordset::RowWriter s(*small);
    for (int i = 0; i < kRows; ++i) {
        s.setInt(0, i);
        ASSERT_TRUE(s.endRow().isOk());
    }
    EXPECT_LT(small->StorageBytes(), kSlots * 4 + 100000);  // eight-byte cells would take 1.5 MB
    EXPECT_EQ(small->ValueAt(kRows, 0).value().toLongLong(), kRows - 1);
}

// The blocks of the stores: apart from each other, zero when handed out, also when a block given
// back is handed out again (a widened slot chunk's old block, or the blocks of a store that ended,
// become the next blocks of that size).
TEST(RecordsetStorage, StoreBlocksAreSeparateAndReadZero)
{
    using detail::StoreBlocks;
    const size_t sizes[] = {size_t(4) << 10, size_t(256) << 10, size_t(512) << 10, size_t(1) << 20, size_t(3) << 20};
    std::vector<std::pair<unsigned char*, size_t>> taken;
    for (int round = 0; round < 3; ++round)
        for (const size_t bytes : sizes) {
            auto* block = static_cast<unsigned char*>(StoreBlocks::take(bytes, true));
            for (size_t i = 0; i < bytes; i += 4096) ASSERT_EQ(block[i], 0) << bytes << " at " << i;
            std::memset(block, 0xab, bytes);
            taken.emplace_back(block, bytes);
        }
    for (size_t a = 0; a < taken.size(); ++a)
        for (size_t b = a + 1; b < taken.size(); ++b)
            EXPECT_TRUE(taken[a].first + taken[a].second <= taken[b].first ||
                        taken[b].first + taken[b].second <= taken[a].first)
                << a << " and " << b << " overlap";
    for (const size_t k : {size_t(0), size_t(2)}) {
        StoreBlocks::give(taken[k].first, taken[k].second);
        auto* again = static_cast<unsigned char*>(StoreBlocks::take(taken[k].second, true));
        EXPECT_EQ(again, taken[k].first);
        for (size_t i = 0; i < taken[k].second; ++i) ASSERT_EQ(again[i], 0) << i;
    }
    for (const auto& [block, bytes] : taken) StoreBlocks::give(block, bytes);
}

// Blocks written over several regions keep what was written; given back and trimmed, at most
// kKeptBytes of them stay in memory, and every one reads zero when handed out again, whether it was
// kept or its pages went back to the system.
TEST(RecordsetStorage, StoreBlocksGivenBackAreKeptUpToTheirBoundAndReadZeroAgain)
{
    using detail::StoreBlocks;
    constexpr size_t kBlock = size_t(1) << 20;
    constexpr int kBlocks = 160;  // beyond a 64 MB region and beyond what is kept
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < kBlocks; ++i) {
        blocks.push_back(static_cast<unsigned char*>(StoreBlocks::take(kBlock, true)));
        std::memset(blocks.back(), i + 1, kBlock);
    }
    for (int i = 0; i < kBlocks; ++i)
        for (size_t k = 0; k < kBlock; k += 509) ASSERT_EQ(blocks[size_t(i)][k], i + 1) << "block " << i << " at " << k;
    for (unsigned char* block : blocks) StoreBlocks::give(block, kBlock);
    StoreBlocks::trim();  // as a store does when it ends
    EXPECT_LE(StoreBlocks::keptBytes(), StoreBlocks::kKeptBytes);
    EXPECT_GE(StoreBlocks::keptBytes(), StoreBlocks::kKeptBytes / 2);
    for (int i = 0; i < kBlocks; ++i) {
        auto* block = static_cast<unsigned char*>(StoreBlocks::take(kBlock, true));
        for (size_t k = 0; k < kBlock; k += 509) ASSERT_EQ(block[k], 0) << "block " << i << " at " << k;
        blocks[size_t(i)] = block;
    }
    for (unsigned char* block : blocks) StoreBlocks::give(block, kBlock);
}

// Blocks are kept for the next stores only while a holder expects them: once the last KeptRowMemory
// has gone, those kept go back to the system, and so do those given back later; a new holder keeps
// them again.
TEST(RecordsetStorage, StoreBlocksAreKeptOnlyWhileAHolderExpectsMoreQueries)
{
    using detail::StoreBlocks;
    constexpr size_t kBlock = size_t(1) << 20;
    const auto giveBack = [](int count) {
        std::vector<void*> taken;
        for (int i = 0; i < count; ++i) taken.push_back(StoreBlocks::take(kBlock, true));
        for (void* block : taken) StoreBlocks::give(block, kBlock);
        StoreBlocks::trim();  // as a store does when it ends
    };
    auto first = std::make_unique<KeptRowMemory>();
    {
        KeptRowMemory second;
        giveBack(16);
        EXPECT_EQ(StoreBlocks::keptBytes(), 16 * kBlock);
    }
    EXPECT_EQ(StoreBlocks::keptBytes(), 16 * kBlock) << "another holder still expects queries";
    first.reset();
    EXPECT_EQ(StoreBlocks::keptBytes(), 0U);
    giveBack(8);
    EXPECT_EQ(StoreBlocks::keptBytes(), 0U) << "results let go after the last holder keep nothing";
    KeptRowMemory again;
    giveBack(8);
    EXPECT_EQ(StoreBlocks::keptBytes(), 8 * kBlock);
}

// A store made after another one ended reads as new: its cells not written are Null, with slots of
// 0, and the values of the store before it show nowhere, in a Variant column neither.
TEST(RecordsetStorage, AStoreAfterAnotherReadsAsNew)
{
    constexpr qint64 kRows = 100000;
    const auto fields = [](RecordsetStore& s) {
        ASSERT_TRUE(s.appendField(FieldInfo{QStringLiteral("N"), adBigInt, 0, 0}).isOk());
        ASSERT_TRUE(s.appendField(FieldInfo{QStringLiteral("T"), adVarChar, 0, 0}).isOk());
        ASSERT_TRUE(s.appendField(FieldInfo{QStringLiteral("V"), adVariant, 0, 0}).isOk());
    };
    {
        RecordsetStore before;
        fields(before);
        for (qint64 r = 0; r < kRows; ++r) {
            before.prepareRow();
            before.setInt(0, r, -1);
            before.setBytes(1, r, "written before", 14);
            before.setVariant(2, r, QVariant(r));
            before.commitRow();
        }
    }
    RecordsetStore after;
    fields(after);
    for (qint64 r = 0; r < kRows; ++r) {
        after.prepareRow();
        if (r % 3 == 0) after.setInt(0, r, r);
        after.commitRow();
    }
    for (qint64 r = 0; r < kRows; ++r) {
        if (r % 3 == 0) {
            ASSERT_EQ(after.intAt(0, r), r) << r;
        } else {
            ASSERT_TRUE(after.isNull(0, r)) << r;
            ASSERT_EQ(after.slot(0, r), 0u) << r;
        }
        ASSERT_TRUE(after.isNull(1, r)) << r;
        ASSERT_FALSE(after.value(2, r).isValid()) << r;
    }
}

// A field added to a store that holds rows is Null in each of them; rows added after it, past the
// growth of the Null bitmaps, keep their values and their Nulls in both fields.
TEST(RecordsetStorage, AFieldAddedToAStoreWithRowsIsNullInThemAndRowsAfterItKeepTheirNulls)
{
    for (const qint64 before : {qint64(1), qint64(100), qint64(70000)}) {
        SCOPED_TRACE(before);
        RecordsetStore s;
        ASSERT_TRUE(s.appendField(FieldInfo{QStringLiteral("A"), adInteger, 0, 0}).isOk());
        const qint64 rows = before + 140000;
        const auto add = [&s](qint64 r) {
            s.prepareRow();
            if (r % 3) s.setInt(0, r, r);
            if (s.fieldCount() > 1 && r % 5) s.setInt(1, r, -r);
            s.commitRow();
        };
        for (qint64 r = 0; r < before; ++r) add(r);
        ASSERT_TRUE(s.appendField(FieldInfo{QStringLiteral("B"), adInteger, 0, 0}).isOk());
        for (qint64 r = before; r < rows; ++r) add(r);
        for (qint64 r = 0; r < rows; ++r) {
            ASSERT_EQ(s.isNull(0, r), r % 3 == 0) << r;
            if (r % 3) {
                ASSERT_EQ(s.intAt(0, r), r) << r;
            }
            ASSERT_EQ(s.isNull(1, r), r < before || r % 5 == 0) << r;
            if (r >= before && r % 5) {
                ASSERT_EQ(s.intAt(1, r), -r) << r;
            }
        }
    }
}

// A row the writer refuses (a value that does not convert) is not added, and the next row, written
// in its place, holds only its own values: the cells written into the refused one are gone.
TEST(RecordsetStorage, TheRowAfterARefusedOneHoldsOnlyItsOwnValues)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("A", adInteger).isOk());
    ASSERT_TRUE(rs->AppendField("B", adInteger).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    Recordset::RowWriter w(*rs);
    for (int i = 0; i < 3; ++i) {
        w.setInt(0, 7);
        w.setText(1, QStringLiteral("not a number"));
        ASSERT_TRUE(w.endRow().failed());
        w.setInt(1, i);
        ASSERT_TRUE(w.endRow().isOk());
    }
    ASSERT_EQ(rs->RecordCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(rs->ValueAt(i + 1, 0).value().isNull()) << i;
        EXPECT_EQ(rs->ValueAt(i + 1, 1).value().toInt(), i) << i;
    }
}

// Every change gives a store a value of its version it never had, and no two stores share one,
// also past the first million changes of each.
TEST(RecordsetStorage, EveryChangeGivesAVersionNoStoreHadBefore)
{
    RecordsetStore a, b;
    std::vector<quint64> seen{a.version(), b.version()};
    for (int i = 0; i < (1 << 20) + 10; ++i) {
        const quint64 beforeA = a.version();
        a.touch();
        b.touch();
        ASSERT_NE(a.version(), beforeA) << i;
        seen.push_back(a.version());
        seen.push_back(b.version());
    }
    RecordsetStore c;
    seen.push_back(c.version());
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
    EXPECT_NE(seen.front(), 0u);
}

// A date and time given by their parts (as an engine's driver gives them) is stored as the same
// QDate and QTime give it, in a date field and in a text field; parts that are no valid date and
// time write nothing and say so.
TEST(RecordsetStorage, DatesByTheirPartsAreTheDatesOfQDateAndQTime)
{
    const struct {
        int y, mo, d, h, mi, s, ms;
    } cases[] = {
        {1970, 1, 1, 0, 0, 0, 0},      {2024, 2, 29, 23, 59, 59, 999},  {2023, 2, 29, 0, 0, 0, 0},
        {1900, 2, 29, 0, 0, 0, 0},     {2000, 2, 29, 12, 0, 0, 0},      {1, 1, 1, 0, 0, 0, 0},
        {9999, 12, 31, 23, 59, 59, 1}, {1969, 12, 31, 23, 59, 59, 999}, {1600, 3, 1, 1, 2, 3, 4},
        {2024, 4, 31, 0, 0, 0, 0},     {2024, 13, 1, 0, 0, 0, 0},       {2024, 0, 1, 0, 0, 0, 0},
        {2024, 1, 0, 0, 0, 0, 0},      {2024, 1, 1, 24, 0, 0, 0},       {2024, 1, 1, 0, 60, 0, 0},
        {2024, 1, 1, 0, 0, 60, 0},     {2024, 1, 1, 0, 0, 0, 1000},     {0, 1, 1, 0, 0, 0, 0},
        {-44, 3, 15, 12, 0, 0, 0},     {10000, 1, 1, 0, 0, 0, 0},       {2024, 1, 1, -1, 0, 0, 0},
    };
    RecordsetPtr byParts = Recordset::create(), byQt = Recordset::create();
    for (const RecordsetPtr& rs : {byParts, byQt}) {
        ASSERT_TRUE(rs->AppendField("D", adDBTimeStamp).isOk());
        ASSERT_TRUE(rs->AppendField("T", adVarWChar).isOk());
        ASSERT_TRUE(rs->Open().isOk());
    }
    Recordset::RowWriter parts(*byParts), qt(*byQt);
    for (const auto& c : cases) {
        const QDate date(c.y, c.mo, c.d);
        const QTime time(c.h, c.mi, c.s, c.ms);
        const bool valid = date.isValid() && time.isValid();
        EXPECT_EQ(parts.setDateTime(0, c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), valid)
            << c.y << "-" << c.mo << "-" << c.d;
        EXPECT_EQ(parts.setDateTime(1, c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms), valid);
        if (valid) {
            qt.setDateTime(0, date, time);
            qt.setDateTime(1, date, time);
        }
        ASSERT_TRUE(parts.endRow().isOk());
        ASSERT_TRUE(qt.endRow().isOk());
    }
    for (long r = 1; r <= long(std::size(cases)); ++r)
        for (int f = 0; f < 2; ++f)
            EXPECT_EQ(byParts->ValueAt(r, f).value(), byQt->ValueAt(r, f).value()) << "case " << r << " field " << f;
    EXPECT_EQ(byParts->ValueAt(2, 0).value().toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)));
}

// Text written as UTF-16 reads back as written, whatever its length and wherever a character
// beyond ASCII stands in it (short ASCII text is copied four characters at a time).
TEST(RecordsetStorage, TextReadsBackAsWrittenWhereverItsNonAsciiCharacterStands)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("T", adVarWChar).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    Recordset::RowWriter w(*rs);
    std::vector<QString> written;
    const char16_t others[] = {0x7f, 0x80, 0xe9, 0xff, 0x100, 0x7ff, 0x20ac, 0xd83d};
    for (int length = 0; length <= 13; ++length)
        for (int at = -1; at < length; ++at)
            for (const char16_t other : others) {
                QString text;
                for (int i = 0; i < length; ++i) text += QChar(u'a' + (i * 7 + length) % 26);
                if (at >= 0) text[at] = QChar(other);
                if (other == 0xd83d && at >= 0) text.insert(at + 1, QChar(0xde00));  // a whole surrogate pair
                w.setText(0, QStringView(text));
                ASSERT_TRUE(w.endRow().isOk());
                written.push_back(text);
                if (at < 0) break;
            }
    for (size_t i = 0; i < written.size(); ++i)
        ASSERT_EQ(rs->ValueAt(long(i) + 1, 0).value().toString(), written[i]) << "row " << i;
}

// A Variant field keeps each value by its row while the rows grow from its small first chunks into
// full ones, Null where none was written, also in a field added to a store that holds rows already;
// a few rows of many such fields take little memory.
TEST(RecordsetStorage, VariantValuesSurviveGrowthAndAFewRowsOfManyTakeLittleMemory)
{
    const auto valueOf = [](qint64 r) {
        return r % 2 ? QVariant(QStringLiteral("row %1").arg(r)) : QVariant(QDate(2000, 1, 1).addDays(r));
    };
    RecordsetStore s;
    ASSERT_TRUE(s.appendField(FieldInfo{QStringLiteral("V"), adVariant}).isOk());
    const qint64 rows = 20000, before = 5000;
    for (qint64 r = 0; r < rows; ++r) {
        if (r == before) {
            ASSERT_TRUE(s.appendField(FieldInfo{QStringLiteral("W"), adVariant}).isOk());
        }
        s.prepareRow();
        if (r % 7) s.setVariant(0, r, valueOf(r));
        if (s.fieldCount() > 1 && r % 11) s.setVariant(1, r, valueOf(-r));
        s.commitRow();
    }
    for (qint64 r = 0; r < rows; ++r) {
        ASSERT_EQ(s.value(0, r), r % 7 ? valueOf(r) : QVariant()) << r;
        ASSERT_EQ(s.value(1, r), r >= before && r % 11 ? valueOf(-r) : QVariant()) << r;
    }

    RecordsetStore many;
    for (int c = 0; c < 1000; ++c)
        ASSERT_TRUE(many.appendField(FieldInfo{QStringLiteral("F%1").arg(c), adVariant}).isOk());
    for (qint64 r = 0; r < 2; ++r) {
        many.prepareRow();
        for (int c = 0; c < 1000; ++c) many.setVariant(c, r, valueOf(r));
        many.commitRow();
    }
    EXPECT_LT(many.memoryBytes(), 1 << 20);
}

// A field gets its column of cells only once a value is written into it or a field after it: a
// row of Nulls over a hundred thousand fields holds no cells, and a value written later, after
// more rows, reads back with Null all around it.
TEST(RecordsetStorage, FieldsWithoutValuesHoldNoCells)
{
    RecordsetStore s;
    QStringList names;
    for (int c = 0; c < 100000; ++c) names << QStringLiteral("F%1").arg(c);
    s.appendDistinctFields(names, adInteger, 0, 0);
    s.prepareRow();
    s.commitRow();
    EXPECT_EQ(s.memoryBytes(), 0);
    for (int r = 1; r < 40; ++r) {
        s.prepareRow();
        if (r == 30) s.setInt(5, r, 55);
        if (r == 35) s.setNull(99999, r);
        s.commitRow();
    }
    for (qint64 r = 0; r < 40; ++r) {
        ASSERT_EQ(s.isNull(5, r), r != 30) << r;
        ASSERT_TRUE(s.isNull(4, r)) << r;
        ASSERT_TRUE(s.isNull(6, r)) << r;
        ASSERT_TRUE(s.isNull(99999, r)) << r;
    }
    EXPECT_EQ(s.intAt(5, 30), 55);
    EXPECT_EQ(s.value(5, 30).toInt(), 55);
    EXPECT_FALSE(s.value(6, 30).isValid());
    EXPECT_LT(s.memoryBytes(), 64 * 1024);
    EXPECT_EQ(s.fieldIndex("f99999"), 99999);
}
