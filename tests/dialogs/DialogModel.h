#pragma once
// A small query model in the thread's shared state for the dialogs' tests: rsGroupBy,
// rsOrderBy, rsCalcFields and rsAlias with the designer's columns and sizes, the query fields
// and the function list.
#include "core/DesignerGlobalDeclarations.h"
#include "core/LanguageFile.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/data/DataTypes.h"
#include "platform/data/Recordset.h"
#include "tests/support/StringPrinting.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ostream>
#include <vector>

namespace dialogtest {

using Rows = std::vector<QStringList>;

// A row of cells; nullptr is a cell without a value.
inline QStringList row(std::initializer_list<const char*> cells)
{
    QStringList out;
    for (const char* c : cells) out << (c ? QString::fromUtf8(c) : QString());
    return out;
}

struct Column {
    const char* name;
    long size;
};

inline tvl::RecordsetPtr table(std::initializer_list<Column> columns, const Rows& rows = {})
{
    tvl::RecordsetPtr rs = tvl::Recordset::create();
    for (const Column& c : columns)
        EXPECT_TRUE(rs->AppendField(QString::fromLatin1(c.name), tvl::adVarChar, c.size,
                                    tvl::adFldUpdatable | tvl::adFldMayBeNull)
                        .isOk());
    EXPECT_TRUE(rs->Open().isOk());
    for (const QStringList& row : rows) {
        EXPECT_TRUE(rs->AddNew().isOk());
        for (int i = 0; i < row.size(); ++i)
            if (!row[i].isNull()) {
                EXPECT_TRUE(rs->SetValue(i, row[i]).isOk());
            }
        EXPECT_TRUE(rs->Update().isOk());
    }
    if (rs->RecordCount() > 0) (void)rs->MoveFirst();
    return rs;
}

inline tvl::RecordsetPtr groupBy(const Rows& rows = {})
{
    return table({{"FieldName", 8000}, {"GroupBy", 8000}, {"FieldAlias", 8000}, {"OutputYes/No", 3}}, rows);
}
inline tvl::RecordsetPtr orderBy(const Rows& rows = {})
{
    return table({{"FieldName", 8000}, {"OrderBy", 8000}, {"Field", 8000}}, rows);
}
inline tvl::RecordsetPtr calcFields(const Rows& rows = {})
{
    return table({{"CalcField", 8000}, {"Alias", 8000}, {"OutputYes/No", 3}}, rows);
}
inline tvl::RecordsetPtr aliases(const Rows& rows = {})
{
    return table({{"FieldName", 8000}, {"Alias", 8000}, {"RecordsetType", 8000}}, rows);
}

// Every row of a recordset, cells as text (Null as a null QString), read through a clone.
inline Rows rowsOf(const tvl::RecordsetPtr& rs)
{
    Rows out;
    if (!rs || rs->RecordCount() <= 0) return out;
    auto copy = rs->Clone();
    EXPECT_TRUE(copy.isOk());
    tvl::Recordset& r = *copy.value();
    EXPECT_TRUE(r.MoveFirst().isOk());
    for (; !r.EOF(); (void)r.MoveNext()) {
        QStringList row;
        for (int i = 0; i < r.FieldCount(); ++i) {
            const QVariant v = r.Value(i);
            row << (v.isNull() ? QString() : v.toString());
        }
        out.push_back(row);
    }
    return out;
}

inline void setItems(tvl::OnFirstUse<tvl::TextCollection>& c, const QStringList& items)
{
    c = std::make_shared<tvl::TextCollection>();
    for (const QString& i : items) (void)c()->Add(i);
}

// A fresh state with the four model recordsets (rows given), two tables' fields and functions.
struct Model {
    Rows group, order, calc, alias;
    QStringList queryFields = {QStringLiteral("Orders.Amount"), QStringLiteral("Orders.Freight"),
                               QStringLiteral("[Order Details].[Unit Price]")};
    QStringList functions = {QStringLiteral("ROUND()"), QStringLiteral("UPPER"), QStringLiteral("IIF( , , )")};

    void install() const
    {
        tvl::resetDesignerGlobalDeclarations();
        tvl::DesignerGlobalDeclarations& g = tvl::G();
        g.rsGroupBy = groupBy(group);
        g.rsOrderBy = orderBy(order);
        g.rsCalcFields = calcFields(calc);
        g.rsAlias = aliases(alias);
        setItems(g.gQueryFields, queryFields);
        setItems(g.gFunctionList, functions);
        g.gRunTimeControlCaption = QStringLiteral("Query Designer");
        g.gAllowCalcFieldOption = true;
    }
};

// The select list, GROUP BY and ORDER BY texts the generator writes from the state's model, for
// one table (Orders) whose output field is Orders.OrderID.
struct ClauseTexts {
    QString select, groupBy, orderBy;
};
inline ClauseTexts clauseTexts()
{
    tvl::DesignerGlobalDeclarations& g = tvl::G();
    setItems(g.gSelectedFields, {QStringLiteral("Orders.OrderID")});
    tvl::sqlgen::SqlViewState v;
    v.lstPMWTableTo = {QStringLiteral("Orders")};
    tvl::sqlgen::BuildSelectSQL(g, v);
    tvl::sqlgen::BuildOrderBySQL(g);
    return {g.gSelectClause, g.gGroupByClause, g.gOrderByClause};
}

// A language file with these rows in dir, in use from now on (as once a designer has loaded).
inline void useLanguageFile(const QTemporaryDir& dir, const std::vector<tvl::LanguageRow>& rows)
{
    const QString path = dir.filePath(QStringLiteral("TVLv3_UI.dat"));
    ASSERT_TRUE(tvl::WriteLanguageFile(path, rows).isOk());
    tvl::G().gUseUILanguage = true;
    tvl::G().gLanguageDatFileLocation = path;
}

// A Control row giving a control (or "Form", the window) a local caption.
inline tvl::LanguageRow localCaption(const char* form, const char* control, const char* caption)
{
    tvl::LanguageRow r;
    r.Type = QStringLiteral("Control");
    r.Form = QString::fromUtf8(form);
    r.Control_Name = QString::fromUtf8(control);
    r.Caption_Local = QString::fromUtf8(caption);
    return r;
}

}  // namespace dialogtest
