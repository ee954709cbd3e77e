#pragma once
// A small query model in the thread's shared state: the model recordsets with their columns,
// the field and table collections and the settings the generator reads.
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlModel.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/SqlViewState.h"
#include "platform/data/DataTypes.h"
#include "tests/support/StringPrinting.h"

#include <initializer_list>
#include <ostream>

namespace sqlgentest {

inline QString s(const char* t) { return QString::fromUtf8(t); }

inline tvl::RecordsetPtr table(std::initializer_list<const char*> columns,
                               std::initializer_list<std::initializer_list<const char*>> rows = {})
{
    tvl::RecordsetPtr rs = tvl::Recordset::create();
    for (const char* c : columns)
        (void)rs->AppendField(s(c), tvl::adVarChar, 8000, tvl::adFldUpdatable | tvl::adFldMayBeNull);
    (void)rs->Open();
    for (const auto& row : rows) {
        std::vector<QString> cells;
        for (const char* v : row) cells.push_back(v ? s(v) : QString());
        (void)tvl::AppendRow(*rs, cells);
    }
    if (rs->RecordCount() > 0) (void)rs->MoveFirst();
    return rs;
}

inline void setItems(tvl::OnFirstUse<tvl::TextCollection>& c, std::initializer_list<const char*> items)
{
    c = std::make_shared<tvl::TextCollection>();
    for (const char* i : items) (void)c()->Add(s(i));
}

// Settings as a new designer has them; the model recordsets empty but with their columns.
inline void freshDesigner(const char* left = "[", const char* right = "]")
{
    tvl::resetDesignerGlobalDeclarations();
    tvl::DesignerGlobalDeclarations& g = tvl::G();
    g.gLeftFieldorTableSpaceChr = s(left);
    g.gRightFieldorTableSpaceChr = s(right);
    g.gDateDelimeter = s("'");
    g.gAllowTableSelection = true;
    g.gAllowFieldSelection = true;
    g.gAllowGroupByOption = true;
    g.gAllowOrderByOption = true;
    g.gRebuildUpdateGrid = true;
    g.rsGroupBy = table({"FieldName", "GroupBy", "FieldAlias", "OutputYes/No"});
    g.rsOrderBy = table({"FieldName", "OrderBy", "Field"});
    g.rsCalcFields = table({"CalcField", "Alias", "OutputYes/No"});
    g.rsAlias = table({"FieldName", "Alias", "RecordsetType"});
    g.rsJoins = table({"LeftTable", "RightTable"});
    g.rsJoinTablesUsed = table({"TableName"});
}

// Tables chosen, their fields known, some of them output.
inline void chooseTables(tvl::sqlgen::SqlViewState& v, std::initializer_list<const char*> tables,
                         std::initializer_list<const char*> fields, std::initializer_list<const char*> output)
{
    tvl::DesignerGlobalDeclarations& g = tvl::G();
    setItems(g.gSelectedTables, tables);
    setItems(g.gQueryFields, fields);
    setItems(g.gSelectedFields, output);
    v.lstPMWTableTo.clear();
    for (const char* t : tables) v.lstPMWTableTo << s(t);
    v.lstPMWFieldTo.clear();
    for (const char* f : output) v.lstPMWFieldTo << s(f);
}

// Orders grouped by Status, SUM(Orders.Amount) output as SUMOFAmount and sorted on, largest first.
inline void groupStatusWithAmountSum()
{
    tvl::DesignerGlobalDeclarations& g = tvl::G();
    g.rsGroupBy = table(
        {"FieldName", "GroupBy", "FieldAlias", "OutputYes/No"},
        {{"Orders.Status", "Orders.Status", "", "YES"}, {"Orders.Amount", "SUM(Orders.Amount)", "SUMOFAmount", "YES"}});
    g.rsAlias = table({"FieldName", "Alias", "RecordsetType"}, {{"SUM(Orders.Amount)", "SUMOFAmount", "rsGroupBy"}});
    g.rsOrderBy = table({"FieldName", "OrderBy", "Field"}, {{"SUM(Orders.Amount)", "SUM(Orders.Amount) DESC", "x"}});
}

// APPEND into Archive chosen, Orders.OrderID mapped to ArchID and Orders.Amount to ArchAmount.
inline void appendToArchive(tvl::sqlgen::SqlViewState& v)
{
    v.cmbAppendTableItems = {QString(), s("Archive")};
    v.cmbAppendTableListIndex = 1;
    tvl::sqlgen::BuildAppendMap(tvl::G().rsAppend, v.lstPMWFieldTo);
    tvl::RecordsetPtr map = tvl::G().rsAppend();
    (void)map->SetValue(s("Orders.OrderID"), s("ArchID"));
    (void)map->SetValue(s("Orders.Amount"), s("ArchAmount"));
    (void)map->Update();
}

// Sets one cell of the criteria recordset, adding rows as needed.
inline void setCriterion(int row, const char* column, const char* text)
{
    tvl::RecordsetPtr rs = tvl::G().rsWhere();
    while (rs->RecordCount() <= row) (void)tvl::AppendRow(*rs, {});
    (void)rs->SetAbsolutePosition(row + 1);
    (void)rs->SetValue(s(column), s(text));
    (void)rs->Update();
}

}  // namespace sqlgentest
