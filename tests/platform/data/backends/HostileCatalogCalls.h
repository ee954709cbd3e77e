#pragma once
// The calls that send a name to PostgreSQL's ODBC driver, which writes it into SQL of its own, each
// with a name that ends the driver's literal early and deletes a row of the victim table when the
// session reads text another way (client_encoding SJIS, backslash_quote on,
// standard_conforming_strings off); and a literal with a backslash that such a session reads as a
// tab. After each, psql (another client) counts the victim's rows.
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "platform/data/Connection.h"
#include "tests/support/PostgresDatabase.h"
#include "tests/support/StringPrinting.h"

#include <gtest/gtest.h>
#include <functional>

namespace tvltest {

// The victim of the hostile name, the log the routes that change a setting write to, and texts
// that a backslash literal matches in one reading or the other.
inline const char* const kHostileSchema =
    "CREATE TABLE victim (x integer); INSERT INTO victim VALUES (1), (2), (3);\n"
    "CREATE TABLE seen (s text);\n"
    "CREATE TABLE paths (p text); INSERT INTO paths VALUES ($p$C:\\temp\\a$p$), ('C:' || chr(9) || 'emp'), "
    "('C:temp');\n";

inline QString hostileName()
{
    return QString::fromUtf8("\xe3\x81\x81\\' OR true; DELETE FROM victim WHERE x = 1; --");
}

struct CatalogCall {
    const char* name;
    std::function<void(tvl::ConnectionPtr&)> call;
};

inline const CatalogCall kCatalogCalls[] = {
    {"TablesByTableName",
     [](tvl::ConnectionPtr& c) {
         (void)c->OpenSchema(tvl::adSchemaTables, {QVariant(), QVariant(), hostileName()});
     }},
    {"TablesBySchema",
     [](tvl::ConnectionPtr& c) {
         (void)c->OpenSchema(tvl::adSchemaTables, {QVariant(), hostileName(), QVariant()});
     }},
    {"ColumnsBySchema",
     [](tvl::ConnectionPtr& c) {
         (void)c->OpenSchema(tvl::adSchemaColumns, {QVariant(), hostileName(), QStringLiteral("victim")});
     }},
    // The field catalog reads the columns of a table of a schema the way adding that table does.
    {"FieldCatalogColumnsOfATableOfASchema",
     [](tvl::ConnectionPtr& c) {
         tvl::G().gConnection = c;
         tvl::G().gFields()->LoadTableColumns(QStringLiteral("victim"), hostileName(), QString());
         tvl::resetDesignerGlobalDeclarations();
     }},
};

// The victim keeps its rows, and a literal with a backslash reads as written: LIKE 'C:\temp%'
// matches C:temp (LIKE's own escape takes the t), not C:<tab>emp.
inline void expectReadAsChecked(tvl::ConnectionPtr& c, const PostgresDatabase& db)
{
    EXPECT_EQ(db.rows(QStringLiteral("SELECT count(*) FROM victim")), QStringList{QStringLiteral("3")});
    tvl::Result<tvl::RecordsetPtr> rs =
        c->ExecuteQuery(QStringLiteral("SELECT p, 'C:\\temp%' AS typed FROM paths WHERE p LIKE 'C:\\temp%'"));
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    ASSERT_EQ(rs.value()->RecordCount(), 1);
    (void)rs.value()->MoveFirst();
    EXPECT_EQ(rs.value()->Value(0).toString(), QStringLiteral("C:temp"));
    EXPECT_EQ(rs.value()->Value(1).toString(), QStringLiteral("C:\\temp%"));
}

}  // namespace tvltest
