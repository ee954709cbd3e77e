/*
 * Builds the shared designer state that a saved query of the large model carries, for the save and
 * open benchmarks. formValues turns the model's view state into the form's values, fillCatalog
 * fills the field catalog and connection settings from the model's query fields, and designerJoins
 * builds the three join recordsets. fillCatalog reads G().gQueryFields(), so the model must be
 * built first for its 300 rows to appear.
 */
#pragma once
// The large query model (bench/LargeModel.h) as a saved query holds it: its catalog of 300
// fields, the form's values, the connection settings, and the join recordsets in the layouts
// the designer keeps (29 joins from Table00, every table joined).
#include "bench/LargeModel.h"
#include "designer/join/JoinChain.h"
#include "savedquery/format/QuerySnapshot.h"

namespace benchmodel {

inline tvl::savedquery::QueryValues formValues(const SqlViewState& v)
{
    tvl::savedquery::QueryValues f;
    f.Distinct = 1;
    f.DeleteTable = v.cmbDelTableListIndex;
    f.AppendTable = v.cmbAppendTableListIndex;
    f.MakeTable = v.txtMakeTable;
    f.SQLCom = indexOf(v.optSQLCom);
    // Adds ten unselected tables, Other30 to Other39, beyond the 30 joined ones.
    for (int t = 30; t < 40; ++t) f.UnselTables << QStringLiteral("Other%1").arg(t);
    return f;
}

// rsFieldList with the model's 300 fields, and the connection's settings.
inline void fillCatalog()
{
    RecordsetPtr list = table({"FieldName", "FieldType", "TableName", "TableandFieldNames"});
    for (const QString& f : *G().gQueryFields()) {
        // Splits at the last dot, so "Table05.Field3" gives the field name "Field3" and the table
        // name "Table05".
        const int dot = f.lastIndexOf(QLatin1Char('.'));
        (void)AppendRow(*list, {f.mid(dot + 1), QStringLiteral("200"), f.left(dot), f});
    }
    G().rsFieldList = list;
    G().gConnectionTimeout = 15;
    G().gCommandTimeout = 30;
    G().gUserId = QStringLiteral("admin");
    G().gPassword = QStringLiteral("secret");
}

// The join recordsets of the model in the designer's layouts.
inline void designerJoins()
{
    DesignerGlobalDeclarations& g = G();
    const auto make = [](std::initializer_list<std::pair<const char*, int>> fields) {
        RecordsetPtr rs = Recordset::create();
        for (const auto& [name, type] : fields)
            (void)rs->AppendField(QLatin1String(name), type, type == adBoolean ? 0 : 8000);
        (void)rs->Open();
        return rs;
    };
    RecordsetPtr joins = make({{"TableFrom", adVarChar},
                               {"Join", adVarChar},
                               {"TableTo", adVarChar},
                               {"FieldFrom", adVarChar},
                               {"Compare", adVarChar},
                               {"FieldTo", adVarChar}});
    RecordsetPtr joinTable = make({{"TableName", adVarChar}, {"Visable", adBoolean}});
    RecordsetPtr used = make({{"TableName", adVarChar}, {"Visable", adBoolean}});
    for (int t = 0; t < 30; ++t) {
        // A width of 2 with '0' fill gives the names Table00 to Table29.
        const QString name = QStringLiteral("Table%1").arg(t, 2, 10, QLatin1Char('0'));
        (void)rows::appendRow(*joinTable, {name, false});
        (void)rows::appendRow(*used, {name, true});
        // Table00 appears in both table lists but gets no join to itself, which leaves 29 joins,
        // each from Table00.Field0 to Field0 of the other table.
        if (t == 0) continue;
        tvl::join::NewJoinCondition c{QStringLiteral("Table00"),
                                      name,
                                      QStringLiteral("Table00.Field0"),
                                      name + QStringLiteral(".Field0"),
                                      QStringLiteral("="),
                                      t == 1,
                                      false,
                                      false};
        QVariantList row;
        for (const QString& cell : tvl::join::MakeJoinRow(c)) row << cell;
        (void)rows::appendRow(*joins, row);
    }
    g.rsJoins = joins;
    g.rsJoinTable = joinTable;
    g.rsJoinTablesUsed = used;
}

}  // namespace benchmodel
