// What a value search asks of the database: the table part of a chosen field, the catalog or
// alias map row behind it, the statement with every name wrapped, the fields a host may switch
// to, and the text each kind of value shows.
#include "tests/designer/sqlgen/ModelFixture.h"

#include "core/clsField.h"
#include "core/clsMapFieldToDBField.h"
#include "designer/panel/rules/FieldSeparator.h"
#include "designer/panel/rules/ValueSearchRules.h"
#include "platform/data/DataTypes.h"
#include "platform/runtime/CellText.h"
#include "platform/runtime/Moment.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::panel;
using sqlgentest::s;

namespace {

const QuoteChars kBrackets{s("["), s("]")};

TEST(ValueSearchRules, TheTablePartEndsAtTheSeparatingPoint)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Customers.City", "Customers"},
        {"dbo.Customers.City", "dbo.Customers"},
        {"[Order Details].[Unit Price]", "[Order Details]"},
        {"[Orders].[Item No.]", "[Orders]"},
        {"Orders.No.", "Orders"},
        {"[Sales].[Q1.Total]", "[Sales].[Q1"},
        {"Region", ""},
        {"Total.", ""},
        {"*", ""},
        {"", ""},
    };
    for (const auto& [field, table] : cases) EXPECT_EQ(FieldTablePart(s(field), kBrackets), s(table)) << field;
}

// The catalog as the designer fills it: stored table, field and qualified name.
class Catalog : public ::testing::Test {
protected:
    void SetUp() override
    {
        sqlgentest::freshDesigner();
        addField("Customers", "City");
        addField("[Order Details]", "[Unit Price]");
        addField("[Orders]", "[Item No.]");
        addField("[Sales]", "[Q1.Total]");
        addField("main.Customers", "Region");
        addField("[Cust's]", "[Owner's Name]");
        addField("[a]]b]", "[c]]d]");
    }
    static void addField(const char* table, const char* field)
    {
        ASSERT_TRUE(G().gFields()->InsertField(s(field), s(table), s(table) + u'.' + s(field), adVarChar).isOk());
    }
    static QString statement(const char* field, bool ascending = true, const QuoteChars& q = kBrackets)
    {
        const Result<ValueSearchSource> source = ResolveValueSearchField(G(), s(field));
        if (!source) return s("error ") + QString::number(source.status().number());
        const Result<QString> sql = ValueSearchStatement(source.value(), q, ascending);
        return sql ? sql.value() : s("error ") + QString::number(sql.status().number());
    }
};

TEST_F(Catalog, TheStatementNamesTheCatalogsTableAndFieldWrapped)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Customers.City", "SELECT DISTINCT [Customers].[City] FROM [Customers] ORDER BY [Customers].[City] ASC"},
        {"customers.city", "SELECT DISTINCT [Customers].[City] FROM [Customers] ORDER BY [Customers].[City] ASC"},
        {"[Order Details].[Unit Price]",
         "SELECT DISTINCT [Order Details].[Unit Price] FROM [Order Details] ORDER BY [Order Details].[Unit Price] ASC"},
        {"[Orders].[Item No.]", "SELECT DISTINCT [Orders].[Item No.] FROM [Orders] ORDER BY [Orders].[Item No.] ASC"},
        {"[Sales].[Q1.Total]", "SELECT DISTINCT [Sales].[Q1.Total] FROM [Sales] ORDER BY [Sales].[Q1.Total] ASC"},
        {"main.Customers.Region", "SELECT DISTINCT [main].[Customers].[Region] FROM [main].[Customers] ORDER BY "
                                  "[main].[Customers].[Region] ASC"},
        {"[Cust's].[Owner's Name]",
         "SELECT DISTINCT [Cust's].[Owner's Name] FROM [Cust's] ORDER BY [Cust's].[Owner's Name] ASC"},
        {"[a]]b].[c]]d]", "SELECT DISTINCT [a]]b].[c]]d] FROM [a]]b] ORDER BY [a]]b].[c]]d] ASC"},
        // Not in the catalog: no statement at all.
        {"Customers.Country", "error 3021"},
        {"Customers.City FROM Customers; DROP TABLE Customers --", "error 3021"},
        {"Customers.City' OR '1'='1", "error 3021"},
        {"City", "error 3021"},
        {"", "error 3021"},
    };
    for (const auto& [field, sql] : cases) EXPECT_EQ(statement(field), s(sql)) << field;
    EXPECT_EQ(statement("Customers.City", false),
              s("SELECT DISTINCT [Customers].[City] FROM [Customers] ORDER BY [Customers].[City] DESC"));
    // Without quoting characters only plain words can be written.
    EXPECT_EQ(statement("Customers.City", true, {}),
              s("SELECT DISTINCT Customers.City FROM Customers ORDER BY Customers.City ASC"));
    EXPECT_EQ(statement("[Order Details].[Unit Price]", true, {}), s("error 3001"));
}

TEST_F(Catalog, TheHostIsToldTheCatalogsTablePart)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[Orders].[Item No.]", "[Orders]"},
        {"[Sales].[Q1.Total]", "[Sales]"},
        {"main.Customers.Region", "main.Customers"},
        {"Unknown.Field", "Unknown"},
        {"SUMOFFreight", ""},
    };
    for (const auto& [field, table] : cases) EXPECT_EQ(ValueSearchTablePart(G(), s(field)), s(table)) << field;
}

TEST_F(Catalog, AliasModeReadsTheDatabaseNamesFromTheMap)
{
    DesignerGlobalDeclarations& g = G();
    g.gUseAliasTablesAndFields = true;
    // An empty map: the catalog's names are used.
    EXPECT_EQ(statement("Customers.City"),
              s("SELECT DISTINCT [Customers].[City] FROM [Customers] ORDER BY [Customers].[City] ASC"));
    ASSERT_TRUE(g.gFieldMap()->tryAdd(s("Town"), s("Clients"), s("City"), s("Customers")).isOk());
    ASSERT_TRUE(g.gFieldMap()->tryAdd(s("Unit Cost"), s("Lines"), s("Unit Price"), s("Order Details")).isOk());
    EXPECT_EQ(statement("Clients.Town"),
              s("SELECT DISTINCT [Customers].[City] FROM [Customers] ORDER BY [Customers].[City] ASC"));
    EXPECT_EQ(statement("Lines.[Unit Cost]"), s("SELECT DISTINCT [Order Details].[Unit Price] FROM [Order Details] "
                                                "ORDER BY [Order Details].[Unit Price] ASC"));
    // A map with rows names every field the search may read.
    EXPECT_EQ(statement("Customers.City"), s("error 3021"));
    EXPECT_EQ(statement("Clients.Town' OR 'a'='a"), s("error 3021"));
    // Outside alias mode the map is not read.
    g.gUseAliasTablesAndFields = false;
    EXPECT_EQ(statement("Clients.Town"), s("error 3021"));
}

TEST(ValueSearchRules, AHostMaySwitchToAQueryFieldOrAKnownAlias)
{
    sqlgentest::freshDesigner();
    DesignerGlobalDeclarations& g = G();
    sqlgentest::setItems(g.gQueryFields, {"Orders.Freight", "[Orders].[Item No.]"});
    g.rsAlias = sqlgentest::table({"FieldName", "Alias", "RecordsetType"},
                                  {{"SUM(Orders.Freight)", "SUMOFFreight", "rsGroupBy"}});
    const std::pair<const char*, bool> cases[] = {
        {"Orders.Freight", true},       {"[Orders].[Item No.]", true}, {"SUMOFFreight", true},
        {"orders.freight", false},      {"Orders.Unknown", false},     {"", false},
        {"SUM(Orders.Freight)", false},
    };
    for (const auto& [name, known] : cases) EXPECT_EQ(IsKnownPanelField(g, s(name)), known) << name;
}

ValueSettings on(SqlEngine engine)
{
    ValueSettings settings;
    settings.engine = engine;
    return settings;
}

// A value as a pick puts it into the value box: the value itself, every digit and every fraction of
// a second kept, a text with its blanks, written so the value rule reads it back as that value; the
// list shows what the grids show, a Null apart from the empty text.
TEST(ValueSearchRules, APickedValueIsTheValueItself)
{
    struct Case {
        QVariant value;
        std::optional<QString> text;
        QString shown;
    };
    const Case cases[] = {
        {QVariant(), s("(Null)"), s("(Null)")},
        {QVariant(s("")), s(""), s("")},
        {QVariant(s(" Leeds")), s(" Leeds"), s(" Leeds")},
        {QVariant(s("Pending ")), s("Pending "), s("Pending ")},
        {QVariant(s("Zürich ✓")), s("Zürich ✓"), s("Zürich ✓")},
        {QVariant(42), s("42"), s("42")},
        {QVariant(qint64(-7000000000)), s("-7000000000"), s("-7000000000")},
        {QVariant(12.5), s("12.5"), s("12.5")},
        {QVariant(true), s("True"), s("True")},
        {QVariant(QDateTime(QDate(2021, 7, 1), QTime(0, 0))), s("2021-07-01"), s("2021-07-01")},
        {QVariant(QDateTime(QDate(2021, 7, 1), QTime(13, 5, 9))), s("2021-07-01 13:05:09"), s("2021-07-01 13:05:09")},
        {QVariant(QDateTime(QDate(2022, 1, 2), QTime(10, 0, 0, 500))), s("2022-01-02 10:00:00.500"),
         s("2022-01-02 10:00:00.500")},
        {QVariant(QDateTime(QDate(2022, 1, 2), QTime(0, 0, 0, 5))), s("2022-01-02 00:00:00.005"),
         s("2022-01-02 00:00:00.005")},
        {QVariant(1e6), s("1000000"), s("1000000")},
        {QVariant(1e-5), s("0.00001"), s("0.00001")},
        {QVariant(0.10000000149011612), s("0.10000000149011612"), s("0.100000001490116")},
        {QVariant(QVariantList{1, 2}), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HasListText(c.value), c.text.has_value()) << c.value.typeName();
        if (!c.text) continue;
        const std::optional<ValueListEntry> entry = ValueListEntryOf(c.value, 0, on(SqlEngine::SQLite));
        ASSERT_TRUE(entry.has_value()) << c.value.typeName();
        EXPECT_EQ(entry->text, *c.text) << c.value.typeName();
        EXPECT_EQ(entry->shown, c.shown) << c.value.typeName();
        EXPECT_EQ(entry->value, c.value) << c.value.typeName();
    }
    // A time alone: the text a cell's editor starts from, the one exact text of a value.
    const QVariant time(QTime(7, 30, 0, 250));
    EXPECT_EQ(ValueListEntryOf(time, 0, on(SqlEngine::SQLite))->text, CellEdited(time).toString());
}

// On a Boolean column the value is the Boolean, however the engine hands it over, and shows as
// True or False; on SQLite a text stays the text it is (the engine compares it so); elsewhere the
// same values stay as they are.
TEST(ValueSearchRules, ABooleanColumnListsBooleans)
{
    struct Case {
        QVariant stored;
        QVariant onPostgres;
        QVariant onSqlite;
    };
    const QVariant t(true), f(false);
    const Case cases[] = {
        {QVariant(1), t, t},
        {QVariant(qint64(0)), f, f},
        {QVariant(s("1")), t, QVariant(s("1"))},
        {QVariant(s("0")), f, QVariant(s("0"))},
        {QVariant(s("t")), t, QVariant(s("t"))},
        {QVariant(s("f")), f, QVariant(s("f"))},
        {QVariant(s("True")), t, QVariant(s("True"))},
        {t, t, t},
        {QVariant(), QVariant(), QVariant()},
        {QVariant(2), QVariant(2), QVariant(2)},
        {QVariant(s("maybe")), QVariant(s("maybe")), QVariant(s("maybe"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        for (const auto& [engine, meant] :
             {std::pair{SqlEngine::PostgreSQL, c.onPostgres}, std::pair{SqlEngine::SQLite, c.onSqlite}}) {
            const std::optional<ValueListEntry> entry = ValueListEntryOf(c.stored, adBoolean, on(engine));
            ASSERT_TRUE(entry.has_value());
            EXPECT_EQ(entry->value, meant);
            if (meant.typeId() == QMetaType::Bool) EXPECT_EQ(entry->shown, meant.toBool() ? s("True") : s("False"));
        }
        EXPECT_EQ(ValueListEntryOf(c.stored, adInteger, on(SqlEngine::PostgreSQL))->value, c.stored);
    }
}

// A value no pick can write is not offered; the values of a date, time or Boolean column that
// read alike hold one literal, which makes them one entry, and a text or a number holds none.
TEST(ValueSearchRules, WhatAPickCannotWriteIsNotOfferedAndSpellingsShareALiteral)
{
    Moment microseconds;
    microseconds.wall = QDateTime(QDate(2022, 1, 2), QTime(10, 30));
    microseconds.microseconds = 1;
    const QVariant moment = MomentValue(microseconds);
    EXPECT_TRUE(ValueListEntryOf(moment, adDBTimeStamp, on(SqlEngine::PostgreSQL)).has_value());
    EXPECT_FALSE(ValueListEntryOf(moment, adDBTimeStamp, on(SqlEngine::Other)).has_value());
    EXPECT_FALSE(ValueListEntryOf(QVariant(QDate(-44, 3, 15)), adDBDate, on(SqlEngine::PostgreSQL)).has_value());
    EXPECT_FALSE(ValueListEntryOf(QVariant(qQNaN()), adDouble, on(SqlEngine::SQLite)).has_value());

    const auto literal = [](const QVariant& v, long type) {
        return ValueListEntryOf(v, type, on(SqlEngine::SQLite)).value_or(ValueListEntry{}).literal;
    };
    EXPECT_EQ(literal(QVariant(QTime(10, 30)), adDBTime), s("'10:30:00'"));
    EXPECT_EQ(literal(QVariant(QDateTime(QDate(2022, 1, 2), QTime(10, 0, 0, 500))), adDBTimeStamp),
              s("'2022-01-02 10:00:00.500'"));
    EXPECT_EQ(literal(moment, adDBTimeStamp), s("'2022-01-02 10:30:00.000001'"));
    EXPECT_EQ(literal(QVariant(1), adBoolean), literal(QVariant(true), adBoolean));
    EXPECT_EQ(literal(QVariant(s("10:30")), adVarWChar), QString());
    EXPECT_EQ(literal(QVariant(2.5), adDouble), QString());
}

}  // namespace
