/*
 * Builds the benchmarks' large model in two places that stay shared: the designer's global
 * declarations from G() and the view state v. It starts with freshDesigner() so no earlier model
 * leaks in. It then sets the tables, fields, joins, calculated fields, aliases and ordering.
 * RebuildCriteriaColumns has to run after the fields are set and before the criteria rows, whose
 * width it fixes. RebuildAllSQL runs last, once every input is in place.
 */
#pragma once
// The large query model of the benchmarks: 30 joined tables of 10 fields, 300 output fields,
// 100 criteria rows over 50 columns, calculated fields, ordering, an UPDATE SET row, an APPEND
// mapping and every action statement with its head and target, all texts built once.
#include "tests/designer/sqlgen/ModelFixture.h"
#include "designer/sqlgen/SqlGenerator.h"

#include <benchmark/benchmark.h>

namespace benchmodel {

using namespace tvl;
using namespace tvl::sqlgen;
using namespace sqlgentest;

inline void buildLargeModel(SqlViewState& v)
{
    freshDesigner();
    DesignerGlobalDeclarations& g = G();
    auto tables = std::make_shared<TextCollection>();
    auto fields = std::make_shared<TextCollection>();
    QString chain;
    RecordsetPtr used = table({"TableName"});
    for (int t = 0; t < 30; ++t) {
        // Names are padded to two digits, so t = 5 gives "Table05".
        const QString name = QStringLiteral("Table%1").arg(t, 2, 10, QLatin1Char('0'));
        (void)tables->Add(name);
        v.lstPMWTableTo << name;
        (void)AppendRow(*used, {name});
        for (int f = 0; f < 10; ++f) (void)fields->Add(name + QStringLiteral(".Field%1").arg(f));
        if (t == 0) {
            chain = name;
        } else {
            // Each new table wraps the chain built so far. After t = 2 the chain is "((Table00
            // INNER JOIN Table01 ON …) INNER JOIN Table02 ON Table00.Field0 = Table02.Field0)".
            chain = QStringLiteral("(%1 INNER JOIN %2 ON Table00.Field0 = %2.Field0)").arg(chain, name);
        }
    }
    g.gSelectedTables = tables;
    g.gQueryFields = fields;
    // The selected fields start as a separate copy of the query fields.
    g.gSelectedFields = std::make_shared<TextCollection>(*fields);
    for (const QString& f : *fields) v.lstPMWFieldTo << f;
    v.mJoinChain = chain;
    g.rsJoinTablesUsed = used;
    g.rsJoins = table({"LeftTable", "RightTable"}, {{"Table00", "Table01"}});
    g.rsCalcFields = table({"CalcField", "Alias", "OutputYes/No"},
                           {{"Table00.Field1 * 2", "Twice", "YES"}, {"Table01.Field2 + 1", "Plus", "YES"}});
    g.rsAlias = table({"FieldName", "Alias", "RecordsetType"}, {{"Table00.Field1 * 2", "Twice", "rsCalcFields"},
                                                                {"Table01.Field2 + 1", "Plus", "rsCalcFields"}});
    g.rsOrderBy = table({"FieldName", "OrderBy", "Field"}, {{"Table00.Field0", "Table00.Field0 ASC", "x"},
                                                            {"Table05.Field3", "Table05.Field3 DESC", "x"}});
    RebuildCriteriaColumns(G(), v);

    // 100 criteria rows over 50 columns, none repeated.
    RecordsetPtr where = g.rsWhere();
    const int columns = where->FieldCount();
    for (int r = 0; r < 100; ++r) {
        std::vector<QString> cells(static_cast<size_t>(columns));
        // The range goes in column 7r mod 50 and the LIKE in column 3r+1 mod 50; for r = 1 these
        // are columns 7 and 4. The two never fall in the same cell, because 4r ≡ 1 (mod 50) has no
        // solution.
        cells[size_t((r * 7) % 50)] = QStringLiteral(">= %1 AND <= %2").arg(r).arg(r + 10);
        cells[size_t((r * 3 + 1) % 50)] = QStringLiteral("LIKE 'A%1%'").arg(r);
        (void)AppendRow(*where, cells);
    }
    RecordsetPtr update = g.rsUpdate();
    // Fills every third column, 0 to 27.
    for (int c = 0; c < 10; ++c) (void)update->SetValue(c * 3, QStringLiteral("'v%1'").arg(c));
    (void)update->Update();
    BuildAppendMap(G().rsAppend, v.lstPMWFieldTo);
    for (int c = 0; c < 10; ++c) (void)g.rsAppend()->SetValue(c, QStringLiteral("Target%1").arg(c));
    (void)g.rsAppend()->Update();
    // The leading empty item stands for no choice, so index 1 picks Table00.
    v.cmbDelTableItems = QStringList{QString()} + v.lstPMWTableTo;
    v.cmbDelTableListIndex = 1;
    v.cmbAppendTableItems = {QString(), QStringLiteral("Archive")};
    v.cmbAppendTableListIndex = 1;
    v.txtMakeTable = QStringLiteral("Big Orders");
    // Uses each generated statement's size so the compiler cannot drop the generation.
    v.QueryModified = [](const QString& sql) { benchmark::DoNotOptimize(sql.size()); };
    RebuildAllSQL(G(), v);
}

}  // namespace benchmodel
