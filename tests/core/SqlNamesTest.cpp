// The one identifier-quoting rule, the literal rule and table qualification.
#include "core/SqlNames.h"
#include "platform/data/Connection.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

// One QuoteName case holds the raw name, the left and right quote characters and the exact text
// expected, all as UTF-8 so that tabs, line breaks and \x01 pass unchanged.
struct QuoteCase {
    const char* name;
    const char* left;
    const char* right;
    const char* expected;
};

class QuoteNameCases : public ::testing::TestWithParam<QuoteCase> {};

}  // namespace

// QuoteChars is built from only the left and right strings, so no engine is given; the
// engine-aware rule is checked in the last test.
TEST_P(QuoteNameCases, WritesTheNameAsOneIdentifier)
{
    const QuoteCase& c = GetParam();
    EXPECT_EQ(QuoteName(QString::fromUtf8(c.name), {QString::fromUtf8(c.left), QString::fromUtf8(c.right)}),
              QString::fromUtf8(c.expected));
}

// A name holding a space, hyphen, slash, asterisk, plus or colon is wrapped, while one without
// them (dotted or empty too) is returned as is. A name wrapped on both sides is kept; otherwise
// each closing character inside is doubled, so "Order Details]" gives "[Order Details]]]". "[x];
// DROP TABLE t; --]" begins and ends with brackets, but its inner ] is not doubled, so it is
// wrapped again, while "[a]]b]" is kept.
INSTANTIATE_TEST_SUITE_P(
    Rule, QuoteNameCases,
    ::testing::Values(
        // the six characters of the classic rule
        QuoteCase{"Order Details", "[", "]", "[Order Details]"}, QuoteCase{"Unit-Price", "[", "]", "[Unit-Price]"},
        QuoteCase{"a/b", "[", "]", "[a/b]"}, QuoteCase{"a*b", "[", "]", "[a*b]"}, QuoteCase{"a+b", "[", "]", "[a+b]"},
        QuoteCase{"a:b", "[", "]", "[a:b]"}, QuoteCase{"Order Details", "\"", "\"", "\"Order Details\""},
        // names without such characters keep their form
        QuoteCase{"Orders", "[", "]", "Orders"}, QuoteCase{"dbo.Orders", "[", "]", "dbo.Orders"},
        QuoteCase{"", "[", "]", ""},
        // already wrapped on both sides
        QuoteCase{"[Order Details]", "[", "]", "[Order Details]"}, QuoteCase{"[Orders]", "[", "]", "[Orders]"},
        QuoteCase{"\"Order Details\"", "\"", "\"", "\"Order Details\""},
        // wrapped on one side only: wrapped again, a closing character inside doubled
        QuoteCase{"[Order Details", "[", "]", "[[Order Details]"},
        QuoteCase{"Order Details]", "[", "]", "[Order Details]]]"},
        // characters no identifier holds unwrapped
        QuoteCase{"O'Brien", "[", "]", "[O'Brien]"}, QuoteCase{"a;b", "[", "]", "[a;b]"},
        QuoteCase{"f(x)", "[", "]", "[f(x)]"}, QuoteCase{"a,b", "[", "]", "[a,b]"},
        QuoteCase{"say\"hi\"", "\"", "\"", "\"say\"\"hi\"\"\""},
        QuoteCase{"x]; DROP TABLE t; --", "[", "]", "[x]]; DROP TABLE t; --]"},
        // begins and ends like a wrapped name but is not one
        QuoteCase{"[x]; DROP TABLE t; --]", "[", "]", "[[x]]; DROP TABLE t; --]]]"},
        QuoteCase{"[a]]b]", "[", "]", "[a]]b]"},
        // characters that break a statement on SQLite when left unwrapped
        QuoteCase{"a`b", "[", "]", "[a`b]"}, QuoteCase{"a\tb", "[", "]", "[a\tb]"},
        QuoteCase{"a\nb", "[", "]", "[a\nb]"}, QuoteCase{"a\r\nb", "[", "]", "[a\r\nb]"},
        QuoteCase{"a=b", "[", "]", "[a=b]"}, QuoteCase{"50%", "[", "]", "[50%]"},
        QuoteCase{"a\x01"
                  "b",
                  "[", "]",
                  "[a\x01"
                  "b]"},
        QuoteCase{"a b%2", "[", "]", "[a b%2]"}));

// The round trip covers a space, an inner closing bracket, a plain name and a lone opening
// bracket; the last check shows that a name QuoteName left unwrapped comes back unchanged.
TEST(SqlNames, UnquoteUndoesQuote)
{
    const QuoteChars q{QStringLiteral("["), QStringLiteral("]")};
    for (const char* name : {"Order Details", "x]; y", "Orders", "[half"}) {
        const QString n = QString::fromUtf8(name);
        EXPECT_EQ(UnquoteName(QuoteName(n, q), q), n) << name;
    }
    EXPECT_EQ(UnquoteName(QStringLiteral("Orders"), q), QStringLiteral("Orders"));
}

TEST(SqlNames, ANameHoldingNulOrALoneSurrogateCannotGoIntoSql)
{
    EXPECT_TRUE(NameIsUsable(QStringLiteral("Orders")));
    EXPECT_FALSE(NameIsUsable(QStringLiteral("Ord") + QChar(0) + QStringLiteral("ers")));
    EXPECT_EQ(NameForMessage(QStringLiteral("a") + QChar(0) + QStringLiteral("b")), QStringLiteral("a\\0b"));
    // A pair of surrogates is one character; either half alone is none.
    const QChar high(0xD83D), low(0xDE00);
    EXPECT_TRUE(NameIsUsable(QStringLiteral("Smile") + high + low));
    EXPECT_FALSE(NameIsUsable(QStringLiteral("a") + high + QStringLiteral("]")));
    EXPECT_FALSE(NameIsUsable(low + QStringLiteral("b")));
    EXPECT_EQ(NameForMessage(QStringLiteral("a") + high + QStringLiteral("]") + high + low + low),
              QStringLiteral("a\\uD83D]") + high + low + QStringLiteral("\\uDE00"));
}

// Every name written by the quoting rule runs as one identifier on SQLite, natively: tables and
// columns with hostile names are made, filled and read through the names QuoteName writes.
TEST(SqlNames, HostileNamesRunOnSqlite)
{
    // The database file lives in a temporary directory removed with dir; Mode=ReadWriteCreate lets
    // SQLite create it.
    QTemporaryDir dir;
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(c->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate")
                            .arg(dir.filePath(QStringLiteral("names.db"))))
                    .isOk());
    const QuoteChars q{QStringLiteral("["), QStringLiteral("]")};
    const char* names[] = {"Order Details",
                           "a`b",
                           "a\tb",
                           "a\nb",
                           "a\r\nb",
                           "a=b",
                           "50%",
                           "a b%2",
                           "brack]et",
                           "]]",
                           "x]; DROP TABLE t; --",
                           "O'Brien",
                           "say\"hi\"",
                           "a\x01"
                           "b",
                           "[half",
                           "f(x)",
                           "a,b",
                           "a;b",
                           "-- c",
                           "/* c */"};
    // n counts the tables made and also serves as the value stored, so each table's single row
    // holds its own number.
    int n = 0;
    for (const char* raw : names) {
        const QString name = QString::fromUtf8(raw);
        SCOPED_TRACE(raw);
        const QString table = QuoteName(name, q);
        // The column name differs from the table name by " col", so the field name read back can
        // only come from the column.
        const QString column = QuoteName(name + QStringLiteral(" col"), q);
        ASSERT_TRUE(c->Execute(QStringLiteral("CREATE TABLE ") + table + QStringLiteral(" (") + column +
                               QStringLiteral(" integer)"))
                        .isOk());
        ASSERT_TRUE(c->Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + column +
                               QStringLiteral(") VALUES (") + QString::number(++n) + QStringLiteral(")"))
                        .isOk());
        // The column is qualified by the wrapped table name, so both wrapped forms must parse
        // inside one dotted reference.
        Result<RecordsetPtr> rs =
            c->ExecuteQuery(QStringLiteral("SELECT ") + table + u'.' + column + QStringLiteral(" FROM ") + table);
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        ASSERT_EQ(rs.value()->RecordCount(), 1);
        (void)rs.value()->MoveFirst();
        EXPECT_EQ(rs.value()->Value(0).toInt(), n);
        // SQLite reports the bare column name, which shows the brackets were read as quoting and
        // not kept as part of the name.
        EXPECT_EQ(rs.value()->FieldAt(0).name, name + QStringLiteral(" col"));
    }
    // A count equal to n shows each CREATE made exactly one table and no name's content ran as a
    // further statement that added or removed one.
    Result<RecordsetPtr> tables = c->ExecuteQuery(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    ASSERT_TRUE(tables.isOk());
    (void)tables.value()->MoveFirst();
    EXPECT_EQ(tables.value()->Value(0).toInt(), n);
}

TEST(SqlNames, LiteralsDoubleApostrophes)
{
    // Each apostrophe is doubled and the whole is wrapped in apostrophes; a null QString gives ''.
    // In "x' OR '1'='1" all four apostrophes are doubled.
    EXPECT_EQ(QuoteLiteral(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
    EXPECT_EQ(QuoteLiteral(QString()), QStringLiteral("''"));
    EXPECT_EQ(QuoteLiteral(QStringLiteral("x' OR '1'='1")), QStringLiteral("'x'' OR ''1''=''1'"));
}

// On PostgreSQL a literal holding a backslash takes the escape-string form, which no session
// setting reads otherwise; elsewhere, and without a backslash, the plain form stays.
TEST(SqlNames, LiteralsWithABackslashAreEscapeStringsOnPostgres)
{
    const struct {
        const char* value;
        SqlEngine engine;
        const char* literal;
    } cases[] = {
        {"\\' OR 1=1 --", SqlEngine::PostgreSQL, "E'\\\\'' OR 1=1 --'"},
        {"C:\\temp\\", SqlEngine::PostgreSQL, "E'C:\\\\temp\\\\'"},
        {"it's", SqlEngine::PostgreSQL, "'it''s'"},
        {"C:\\temp\\", SqlEngine::SQLite, "'C:\\temp\\'"},
        {"C:\\temp\\", SqlEngine::Other, "'C:\\temp\\'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuoteLiteral(QString::fromUtf8(c.value), c.engine), QString::fromUtf8(c.literal)) << c.value;
}

// The tables of a FROM text: its leading FROM word goes, in any letter case, and nothing else.
TEST(SqlNames, FromClauseTablesDropsOnlyTheLeadingFromWord)
{
    // FROM is dropped in upper or lower case. A bracketed name or join containing "from" is kept
    // whole, and the empty text and a text with no FROM word come back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"FROM Orders, Customers", "Orders, Customers"},
        {"from Orders", "Orders"},
        {"FROM [Imports From Vendors]", "[Imports From Vendors]"},
        {"FROM (a INNER JOIN [from x] ON a.id = [from x].id)", "(a INNER JOIN [from x] ON a.id = [from x].id)"},
        {"", ""},
        {"Orders", "Orders"},
    };
    for (const auto& [from, tables] : cases)
        EXPECT_EQ(FromClauseTables(QString::fromUtf8(from)), QString::fromUtf8(tables)) << from;
}

namespace {

// qualifier is a plain int. In the cases, 0 writes catalog.schema.table, 1 writes schema.table,
// and 2 or 7 write the table alone.
struct QualifyCase {
    int qualifier;
    const char* schema;
    const char* catalog;
    const char* expected;
};

class QualifyCases : public ::testing::TestWithParam<QualifyCase> {};

}  // namespace

TEST_P(QualifyCases, FollowsTheQualifier)
{
    const QualifyCase& c = GetParam();
    EXPECT_EQ(QualifyTableName(QStringLiteral("[Order Details]"), QString::fromUtf8(c.schema),
                               QString::fromUtf8(c.catalog), c.qualifier),
              QString::fromUtf8(c.expected));
}

// With qualifier 0 an empty schema still leaves both dots, "Sales..[Order Details]", while an
// empty catalog drops its part. The table name, passed already bracketed, is not wrapped again.
INSTANTIATE_TEST_SUITE_P(
    Table, QualifyCases,
    ::testing::Values(QualifyCase{0, "dbo", "Sales", "Sales.dbo.[Order Details]"},
                      QualifyCase{0, "", "Sales", "Sales..[Order Details]"},
                      QualifyCase{0, "dbo", "", "dbo.[Order Details]"}, QualifyCase{0, "", "", "[Order Details]"},
                      QualifyCase{1, "dbo", "Sales", "dbo.[Order Details]"},
                      QualifyCase{1, "", "Sales", "[Order Details]"}, QualifyCase{1, "dbo", "", "dbo.[Order Details]"},
                      QualifyCase{1, "", "", "[Order Details]"}, QualifyCase{2, "dbo", "Sales", "[Order Details]"},
                      QualifyCase{2, "dbo", "", "[Order Details]"}, QualifyCase{7, "dbo", "Sales", "[Order Details]"}));

// Names written as one identifier whatever they hold, every part of a qualified name on its own.
TEST(SqlNames, WrapWritesEveryPartWrapped)
{
    const QuoteChars brackets{QStringLiteral("["), QStringLiteral("]")};
    const QuoteChars doubleQuotes{QStringLiteral("\""), QStringLiteral("\"")};
    const QuoteChars none;
    // q points at one of the three shared QuoteChars. none has no quote characters, so a name that
    // needs wrapping cannot be written and the result holds no value.
    struct Case {
        const char* name;
        const QuoteChars* q;
        bool parts;            // WrapNameParts, else WrapName
        const char* expected;  // nullptr: cannot be written
    };
    // Unlike QuoteName, WrapName wraps even plain "Orders" and the empty name, and keeps a name
    // already correctly wrapped. WrapNameParts splits at dots outside wraps: "dbo.[Q1.Sales]"
    // keeps its inner dot, "[a]].b]" counts as one wrapped part, "[open.end" has no closing
    // bracket and is wrapped whole, and an empty part between two dots stays empty.
    const Case cases[] = {
        {"Orders", &brackets, false, "[Orders]"},
        {"[Order Details]", &brackets, false, "[Order Details]"},
        {"Item No.", &brackets, false, "[Item No.]"},
        {"a]b", &brackets, false, "[a]]b]"},
        {"[a]]b]", &brackets, false, "[a]]b]"},
        {"x]; DROP TABLE t; --", &brackets, false, "[x]]; DROP TABLE t; --]"},
        {"O'Brien", &doubleQuotes, false, "\"O'Brien\""},
        {"say\"hi\"", &doubleQuotes, false, "\"say\"\"hi\"\"\""},
        {"Orders", &none, false, "Orders"},
        {"Straße_2", &none, false, "Straße_2"},
        {"Order Details", &none, false, nullptr},
        {"a;b", &none, false, nullptr},
        {"", &brackets, false, "[]"},
        {"Orders", &brackets, true, "[Orders]"},
        {"dbo.Orders", &brackets, true, "[dbo].[Orders]"},
        {"Sales.dbo.Orders", &brackets, true, "[Sales].[dbo].[Orders]"},
        {"Sales..Orders", &brackets, true, "[Sales]..[Orders]"},
        {"[Order Details]", &brackets, true, "[Order Details]"},
        {"dbo.[Q1.Sales]", &brackets, true, "[dbo].[Q1.Sales]"},
        {"[a]].b].c", &brackets, true, "[a]].b].[c]"},
        {"[open.end", &brackets, true, "[[open.end]"},
        {"\"my schema\".\"t.1\"", &doubleQuotes, true, "\"my schema\".\"t.1\""},
        {"public.orders", &doubleQuotes, true, "\"public\".\"orders\""},
        {"dbo.Orders", &none, true, "dbo.Orders"},
        {"dbo.Order Details", &none, true, nullptr},
    };
    // A nullptr expectation requires an empty optional, as for none with a name holding a space or
    // semicolon.
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const std::optional<QString> got = c.parts ? WrapNameParts(name, *c.q) : WrapName(name, *c.q);
        if (!c.expected) {
            EXPECT_FALSE(got.has_value()) << c.name;
            continue;
        }
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(*got, QString::fromUtf8(c.expected)) << c.name;
    }
}

// Names as the connected engine reads them back: for PostgreSQL a name it would fold or read as
// SQL is wrapped; a name it reads back unchanged, and every name on other engines, keeps the
// classic form.
TEST(SqlNames, NamesThePostgreSQLEngineWouldNotReadBackAreWrapped)
{
    // The third QuoteChars field names the engine. For PostgreSQL a name is wrapped where
    // lower-case folding or key-word reading would change it: mixed case, a leading digit or $,
    // "order", "user", "values".
    const QuoteChars pg{QStringLiteral("\""), QStringLiteral("\""), SqlEngine::PostgreSQL};
    const QuoteChars sqlite{QStringLiteral("\""), QStringLiteral("\""), SqlEngine::SQLite};
    const std::pair<const char*, const char*> cases[] = {
        {"productinfo", "productinfo"},
        {"ProductInfo", "\"ProductInfo\""},
        {"2024sales", "\"2024sales\""},
        {"order", "\"order\""},
        {"user", "\"user\""},
        {"values", "\"values\""},
        {"name", "name"},  // a key word PostgreSQL reads as a name
        {"_x$1", "_x$1"},
        {"$x", "\"$x\""},
        {"über", "über"},
        {"a#b", "\"a#b\""},
        {"Order Details", "\"Order Details\""},
        {"\"ProductInfo\"", "\"ProductInfo\""},
        {"say\"Hi", "\"say\"\"Hi\""},
        {"public.Orders", "public.Orders"},  // a qualified name stands as given
        {"", ""},
    };
    for (const auto& [name, written] : cases) {
        const QString n = QString::fromUtf8(name);
        EXPECT_EQ(QuoteName(n, pg), QString::fromUtf8(written)) << name;
        // With SQLite given, the result must equal the one with no engine given, so only
        // PostgreSQL changes the rule.
        EXPECT_EQ(QuoteName(n, sqlite), QuoteName(n, QuoteChars{pg.left, pg.right})) << name;
    }
    // A schema or catalog is wrapped only where the engine would not read it back.
    EXPECT_EQ(QualifyTableName(QStringLiteral("\"ProductInfo\""), QStringLiteral("Sales"), QStringLiteral("shop"),
                               TableQualifier::tqCatalogAndSchema, pg),
              QStringLiteral("shop.\"Sales\".\"ProductInfo\""));
    // On SQLite the schema "my schema" is joined unwrapped despite its space, while the PostgreSQL
    // call above wraps only "Sales" and leaves "shop" bare.
    EXPECT_EQ(QualifyTableName(QStringLiteral("orders"), QStringLiteral("my schema"), QString(),
                               TableQualifier::tqSchemaOnly, sqlite),
              QStringLiteral("my schema.orders"));
}
