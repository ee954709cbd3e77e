// While an asynchronous open fills a recordset, its owner gets 3711 from every accessor: the
// worker may replace the fields, rows and view any moment, so nothing of them may be read.
#include "platform/data/Recordset.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

// What a call answers: its own Status, or LastError() for accessors that return a value.
struct AccessorCase {
    const char* name;
    std::function<Status(Recordset&)> call;
};

Status lastErrorAfter(Recordset& rs, bool emptyAnswer) { return emptyAnswer ? rs.LastError() : Status(); }

const AccessorCase kAccessors[] = {
    {"FieldCount", [](Recordset& rs) { return lastErrorAfter(rs, rs.FieldCount() == 0); }},
    {"FieldAt", [](Recordset& rs) { return lastErrorAfter(rs, rs.FieldAt(0).name.isEmpty()); }},
    {"FieldIndex", [](Recordset& rs) { return lastErrorAfter(rs, rs.FieldIndex("Name") == -1); }},
    {"FieldsByName", [](Recordset& rs) { return rs.Fields("Name").status(); }},
    {"FieldName", [](Recordset& rs) { return lastErrorAfter(rs, rs.Fields(0).Name().isEmpty()); }},
    {"FieldValue", [](Recordset& rs) { return lastErrorAfter(rs, rs.Fields(0).Value().isNull()); }},
    {"Value", [](Recordset& rs) { return lastErrorAfter(rs, rs.Value(0).isNull()); }},
    {"ValueByName", [](Recordset& rs) { return lastErrorAfter(rs, rs.Value("Name").isNull()); }},
    {"TryValue", [](Recordset& rs) { return rs.TryValue(0).status(); }},
    {"ValueAt", [](Recordset& rs) { return rs.ValueAt(1, 0).status(); }},
    {"ColumnValues", [](Recordset& rs) { return rs.ColumnValues(0, [](long, const QVariant&) {}).status(); }},
    {"BookmarkAt", [](Recordset& rs) { return rs.BookmarkAt(1).status(); }},
    {"BOF", [](Recordset& rs) { return lastErrorAfter(rs, rs.BOF()); }},
    {"EOF", [](Recordset& rs) { return lastErrorAfter(rs, rs.EOF()); }},
    {"RecordCount", [](Recordset& rs) { return lastErrorAfter(rs, rs.RecordCount() == -1); }},
    {"AbsolutePosition", [](Recordset& rs) { return lastErrorAfter(rs, rs.AbsolutePosition() == adPosUnknown); }},
    {"EditMode", [](Recordset& rs) { return lastErrorAfter(rs, rs.EditMode() == adEditNone); }},
    {"Filter", [](Recordset& rs) { return lastErrorAfter(rs, rs.Filter().isEmpty()); }},
    {"Sort", [](Recordset& rs) { return lastErrorAfter(rs, rs.Sort().isEmpty()); }},
    {"StorageBytes", [](Recordset& rs) { return lastErrorAfter(rs, rs.StorageBytes() == 0); }},
    {"GetBookmark", [](Recordset& rs) { return rs.GetBookmark().status(); }},
    {"Clone", [](Recordset& rs) { return rs.Clone().status(); }},
    {"Save", [](Recordset& rs) { return rs.Save(QStringLiteral("/nonexistent/never-written.json")); }},
    {"AppendField", [](Recordset& rs) { return rs.AppendField("Other", adInteger); }},
    {"Open", [](Recordset& rs) { return rs.Open(); }},
    {"OpenFile", [](Recordset& rs) { return rs.OpenFile(QStringLiteral("/nonexistent/never-read.json")); }},
    {"OpenSql", [](Recordset& rs) { return rs.Open(QStringLiteral("SELECT 1"), nullptr); }},
    {"Close", [](Recordset& rs) { return rs.Close(); }},
    {"SetValue", [](Recordset& rs) { return rs.SetValue(0, "x"); }},
    {"AddNew", [](Recordset& rs) { return rs.AddNew(); }},
    {"Update", [](Recordset& rs) { return rs.Update(); }},
    {"CancelUpdate", [](Recordset& rs) { return rs.CancelUpdate(); }},
    {"Delete", [](Recordset& rs) { return rs.Delete(); }},
    {"MoveNext", [](Recordset& rs) { return rs.MoveNext(); }},
    {"SetAbsolutePosition", [](Recordset& rs) { return rs.SetAbsolutePosition(1); }},
    {"SetBookmark", [](Recordset& rs) { return rs.SetBookmark(1); }},
    {"SetFilter", [](Recordset& rs) { return rs.SetFilter("Qty = 1"); }},
    {"SetSort", [](Recordset& rs) { return rs.SetSort("Qty"); }},
    {"Find", [](Recordset& rs) { return rs.Find("Qty = 1"); }},
};

class WhileExecuting : public ::testing::TestWithParam<AccessorCase> {};

// Two rows written the way a provider's worker writes them, the recordset left executing.
RecordsetPtr executingWithRows()
{
    RecordsetPtr rs = Recordset::create();
    EXPECT_TRUE(rs->AppendField("Name", adVarChar, 10).isOk());
    EXPECT_TRUE(rs->AppendField("Qty", adInteger).isOk());
    EXPECT_TRUE(rs->OpenEmpty().isOk());
    rs->SetState(adStateExecuting);
    Recordset::RowWriter w(*rs);
    for (int i = 1; i <= 2; ++i) {
        w.setText(0, QStringLiteral("n%1").arg(i));
        w.setInt(1, i);
        EXPECT_TRUE(w.endRow().isOk());
    }
    return rs;
}

}  // namespace

TEST_P(WhileExecuting, EveryAccessorAnswersStillExecuting)
{
    RecordsetPtr rs = executingWithRows();
    EXPECT_EQ(GetParam().call(*rs).number(), data_errors::kStillExecuting);
    EXPECT_EQ(rs->State(), adStateExecuting);
    // Once the worker is done, the same call is served again.
    rs->MarkOpen(true);
    EXPECT_NE(GetParam().call(*rs).number(), data_errors::kStillExecuting);
}

INSTANTIATE_TEST_SUITE_P(Accessors, WhileExecuting, ::testing::ValuesIn(kAccessors),
                         [](const auto& info) { return std::string(info.param.name); });
