// Reading by position (ValueAt, BookmarkAt) and a column at once (ColumnValues): the records the
// Filter and Sort show, in their order, with the cursor and a pending edit left alone.
#include "platform/data/Recordset.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

// ID 1..8, Name "n1".."n8", Grp ID % 3.
RecordsetPtr numbered()
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("ID", adInteger);
    (void)rs->AppendField("Name", adVarChar, 10);
    (void)rs->AppendField("Grp", adInteger);
    EXPECT_TRUE(rs->Open().isOk());
    for (int i = 1; i <= 8; ++i) {
        (void)rs->AddNew();
        (void)rs->SetValue(0, i);
        (void)rs->SetValue(1, QStringLiteral("n%1").arg(i));
        (void)rs->SetValue(2, i % 3);
        EXPECT_TRUE(rs->Update().isOk());
    }
    (void)rs->MoveFirst();
    return rs;
}

// IDs in view order, read by position without touching the cursor.
std::vector<int> idsAt(const Recordset& rs)
{
    std::vector<int> out;
    for (long p = 1; p <= rs.RecordCount(); ++p) {
        const Result<QVariant> v = rs.ValueAt(p, 0);
        EXPECT_TRUE(v.isOk()) << p;
        out.push_back(v ? v.value().toInt() : -1);
    }
    return out;
}

// IDs in view order, read as one column (at most `most` of them when not negative).
std::vector<int> idsInColumn(const Recordset& rs, long most = -1)
{
    std::vector<int> out;
    const Result<long> read = rs.ColumnValues(
        0,
        [&out](long i, const QVariant& v) {
            EXPECT_EQ(i, long(out.size()));
            out.push_back(v.toInt());
        },
        most);
    EXPECT_TRUE(read.isOk());
    EXPECT_EQ(read ? read.value() : -1, long(out.size()));
    return out;
}

// IDs in view order, by walking the cursor.
std::vector<int> idsWalked(Recordset& rs)
{
    std::vector<int> out;
    for (Status s = rs.MoveFirst(); s && !rs.EOF(); s = rs.MoveNext()) out.push_back(rs.Value(0).toInt());
    return out;
}

}  // namespace

TEST(RecordsetValueAt, ReadsTheFilteredSortedViewByPositionLikeTheCursor)
{
    const struct {
        const char* filter;
        const char* sort;
    } views[] = {{"", ""}, {"", "ID DESC"}, {"Grp = 1", ""}, {"Grp <> 0", "Name DESC"}, {"ID = 99", ""}};
    for (const auto& view : views) {
        SCOPED_TRACE(std::string(view.filter) + " / " + view.sort);
        RecordsetPtr rs = numbered();
        ASSERT_TRUE(rs->SetFilter(view.filter).isOk());
        ASSERT_TRUE(rs->SetSort(view.sort).isOk());
        const std::vector<int> byPosition = idsAt(*rs);
        EXPECT_EQ(byPosition, idsWalked(*rs));
        EXPECT_EQ(idsInColumn(*rs), byPosition);
        EXPECT_EQ(idsInColumn(*rs, 2),
                  std::vector<int>(byPosition.begin(), byPosition.begin() + std::min<size_t>(2, byPosition.size())));
        for (long p = 1; p <= rs->RecordCount(); ++p) {
            const Result<Bookmark> b = rs->BookmarkAt(p);
            ASSERT_TRUE(b.isOk());
            ASSERT_TRUE(rs->SetBookmark(b.value()).isOk());
            EXPECT_EQ(rs->AbsolutePosition(), p);
        }
        for (long outside : {0L, rs->RecordCount() + 1})
            EXPECT_EQ(rs->ValueAt(outside, 0).status().number(), data_errors::kArgumentsWrongType);
    }
}

TEST(RecordsetValueAt, LeavesTheCursorAndAPendingEditAlone)
{
    RecordsetPtr rs = numbered();
    ASSERT_TRUE(rs->SetAbsolutePosition(3).isOk());
    ASSERT_TRUE(rs->SetValue(1, "edited").isOk());
    EXPECT_EQ(rs->ValueAt(3, 1).value().toString(), "n3");  // the stored value, not the edit
    EXPECT_EQ(rs->ValueAt(8, 1).value().toString(), "n8");
    EXPECT_EQ(rs->EditMode(), adEditInProgress);
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    ASSERT_TRUE(rs->Update().isOk());
    EXPECT_EQ(rs->ValueAt(3, 1).value().toString(), "edited");
    EXPECT_EQ(rs->ValueAt(3, 7).status().number(), data_errors::kItemNotFound);
    EXPECT_EQ(rs->ColumnValues(7, [](long, const QVariant&) {}).status().number(), data_errors::kItemNotFound);

    ASSERT_TRUE(rs->AddNew().isOk());
    ASSERT_TRUE(rs->SetValue(0, 9).isOk());
    EXPECT_EQ(rs->RecordCount(), 8);  // not added until Update
    EXPECT_EQ(idsInColumn(*rs), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(rs->EditMode(), adEditAdd);
    EXPECT_EQ(rs->ValueAt(8, 0).value().toInt(), 8);
    ASSERT_TRUE(rs->Update().isOk());
    EXPECT_EQ(rs->ValueAt(9, 0).value().toInt(), 9);
}

// A column read visits only the cells with a value and still counts every record.
TEST(RecordsetValueAt, AColumnReadVisitsTheCellsWithAValue)
{
    RecordsetPtr rs = numbered();
    ASSERT_TRUE(rs->SetAbsolutePosition(3).isOk());
    ASSERT_TRUE(rs->SetValue(1, QVariant()).isOk());
    ASSERT_TRUE(rs->Update().isOk());
    ASSERT_TRUE(rs->SetSort("ID DESC").isOk());
    std::vector<std::pair<long, QString>> seen;
    const Result<long> read =
        rs->ColumnValues(1, [&seen](long i, const QVariant& v) { seen.emplace_back(i, v.toString()); });
    ASSERT_TRUE(read.isOk());
    EXPECT_EQ(read.value(), 8);
    const std::vector<std::pair<long, QString>> expected{{0, "n8"}, {1, "n7"}, {2, "n6"}, {3, "n5"},
                                                         {4, "n4"}, {6, "n2"}, {7, "n1"}};
    EXPECT_EQ(seen, expected);
}

// A deleted record is skipped, also while the cursor still stands on it and when a clone deleted it.
TEST(RecordsetValueAt, SkipsDeletedRecords)
{
    RecordsetPtr rs = numbered();
    ASSERT_TRUE(rs->SetSort("ID DESC").isOk());
    RecordsetPtr clone = rs->Clone().value();
    ASSERT_TRUE(rs->SetAbsolutePosition(3).isOk());  // ID 6
    ASSERT_TRUE(rs->Delete().isOk());
    ASSERT_TRUE(clone->Find("ID = 2").isOk());
    ASSERT_TRUE(clone->Delete().isOk());
    EXPECT_EQ(idsAt(*rs), (std::vector<int>{8, 7, 5, 4, 3, 1}));
    EXPECT_EQ(idsInColumn(*rs), idsAt(*rs));
    EXPECT_EQ(rs->ValueAt(7, 0).status().number(), data_errors::kArgumentsWrongType);
    EXPECT_EQ(rs->AbsolutePosition(), adPosUnknown);  // still on the deleted record
    ASSERT_TRUE(rs->MoveNext().isOk());
    EXPECT_EQ(rs->Value(0).toInt(), 5);
    EXPECT_EQ(idsAt(*rs), (std::vector<int>{8, 7, 5, 4, 3, 1}));
    ASSERT_TRUE(rs->SetBookmark(rs->BookmarkAt(5).value()).isOk());
    EXPECT_EQ(rs->Value(0).toInt(), 3);

    ASSERT_TRUE(rs->Close().isOk());
    EXPECT_EQ(rs->ValueAt(1, 0).status().number(), data_errors::kNotAllowedClosed);
    EXPECT_EQ(rs->ColumnValues(0, [](long, const QVariant&) {}).status().number(), data_errors::kNotAllowedClosed);
}
