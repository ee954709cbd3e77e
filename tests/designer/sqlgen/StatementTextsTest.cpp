// The UPDATE and APPEND heads and the five statement texts, CR LF included.
#include "core/DesignerGlobalDeclarations.h"
#include "designer/sqlgen/StatementTexts.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::sqlgen;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

const tvl::QuoteChars kBrackets{QStringLiteral("["), QStringLiteral("]")};

class StatementTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        tvl::resetDesignerGlobalDeclarations();
        tvl::G().gLeftFieldorTableSpaceChr = s("[");
        tvl::G().gRightFieldorTableSpaceChr = s("]");
    }
    Clauses model() const
    {
        // The two empty slots sit between WHERE and ORDER BY.
        return {s("SELECT Orders.ID, Orders.Amount"),
                s("FROM Orders"),
                s("WHERE Orders.Amount > 100"),
                QString(),
                QString(),
                s("ORDER BY Orders.ID")};
    }
};

TEST_F(StatementTexts, UpdateHead)
{
    // Columns and values pair by position; the empty value for Orders.Amount drops that pair, so
    // only two assignments are joined by a comma and blank.
    NamedCells cells{{s("Orders.Status"), s("Orders.Amount"), s("Customers.Note")},
                     {s("'Closed'"), QString(), s("'a=b'")}};
    EXPECT_EQ(UpdateHeadText(s("FROM Orders, Customers"), cells),
              s("UPDATE Orders, Customers SET Orders.Status='Closed', Customers.Note='a=b'"));
    // With no values the head still ends in SET and a blank; with no FROM text the table slot
    // stays empty, leaving two blanks.
    EXPECT_EQ(UpdateHeadText(s("FROM Orders, Customers"), NamedCells{cells.columns, {}}),
              s("UPDATE Orders, Customers SET "));
    EXPECT_EQ(UpdateHeadText(QString(), NamedCells{}), s("UPDATE  SET "));
    // The FROM word is matched whatever its case, and a value of blanks only counts as present and
    // is written as it stands.
    EXPECT_EQ(UpdateHeadText(s("from Orders"), NamedCells{{s("Orders.Qty")}, {s("  ")}}),
              s("UPDATE Orders SET Orders.Qty=  "));
    // Only the FROM word of the clause goes: a table whose name holds "From " keeps it.
    EXPECT_EQ(UpdateHeadText(s("FROM [Imports From Vendors]"), NamedCells{}), s("UPDATE [Imports From Vendors] SET "));
}

TEST_F(StatementTexts, SetValueLosesOnlyALeadingEquals)
{
    // Only a leading equals sign and the blank after it go; an equals sign further in, as in
    // price=price*2, stays, and a lone equals sign leaves an empty text.
    EXPECT_EQ(SetValueText(s("= 'Closed'")), s("'Closed'"));
    EXPECT_EQ(SetValueText(s("'a=b'")), s("'a=b'"));
    EXPECT_EQ(SetValueText(s("price=price*2")), s("price=price*2"));
    EXPECT_EQ(SetValueText(s("=")), QString());
}

TEST_F(StatementTexts, AppendHead)
{
    NamedCells map{{s("Orders.ID"), s("Orders.Date"), s("Orders.Amount")}, {s("ArchID"), QString(), s("ArchAmount")}};
    // Target names come from the value cells; empty ones are skipped, so three columns with two
    // named targets give a list of two.
    EXPECT_EQ(AppendHeadText(s("Archive"), map, kBrackets), s("INSERT INTO Archive ( ArchID, ArchAmount )"));
    EXPECT_EQ(AppendHeadText(s("Archive"), NamedCells{map.columns, {QString(), QString(), s("ArchAmount")}}, kBrackets),
              s("INSERT INTO Archive ( ArchAmount )"));
    // No value cells give the head with no list and no trailing blank, while no cells at all leave
    // a trailing blank.
    EXPECT_EQ(AppendHeadText(s("Archive"), NamedCells{map.columns, {}}, kBrackets), s("INSERT INTO Archive"));
    EXPECT_EQ(AppendHeadText(s("Archive"), NamedCells{}, kBrackets), s("INSERT INTO Archive "));
    EXPECT_EQ(AppendHeadText(s("Archive"), NamedCells{{s("a")}, {s("Arch Amount")}}, kBrackets),
              s("INSERT INTO Archive ( [Arch Amount] )"));
}

TEST_F(StatementTexts, SelectLines)
{
    Clauses c{s("SELECT a"), s("FROM t"), QString(), QString(), QString(), QString()};
    // Present clauses are joined by CR LF and empty ones skipped; a trailing CR LF follows unless
    // ORDER BY ends the text.
    EXPECT_EQ(SelectStatementText(c), s("SELECT a\r\nFROM t\r\n"));
    c.where = s("WHERE w");
    c.having = s("HAVING h");
    c.orderBy = s("ORDER BY o");
    EXPECT_EQ(SelectStatementText(c), s("SELECT a\r\nFROM t\r\nWHERE w\r\nHAVING h\r\nORDER BY o"));
    c.groupBy = s("GROUP BY g");
    // GROUP BY is placed between WHERE and HAVING, whatever order the members were filled in.
    EXPECT_EQ(SelectStatementText(c), s("SELECT a\r\nFROM t\r\nWHERE w\r\nGROUP BY g\r\nHAVING h\r\nORDER BY o"));
}

TEST_F(StatementTexts, ActionStatements)
{
    const Clauses c = model();
    // UPDATE is its head with the WHERE clause on a second line; OneLine turns that CR LF into one
    // blank.
    EXPECT_EQ(UpdateStatementText(s("UPDATE Orders SET Orders.Status='Closed'"), c.where),
              s("UPDATE Orders SET Orders.Status='Closed'\r\nWHERE Orders.Amount > 100"));
    EXPECT_EQ(OneLine(UpdateStatementText(s("UPDATE Orders SET Orders.Status='Closed'"), c.where)),
              s("UPDATE Orders SET Orders.Status='Closed' WHERE Orders.Amount > 100"));
    // DELETE writes head and target together on the first line, then FROM and WHERE; an empty
    // target leaves the head's blank before the CR LF.
    EXPECT_EQ(DeleteStatementText(s("DELETE "), s("Orders.*"), c),
              s("DELETE Orders.*\r\nFROM Orders\r\nWHERE Orders.Amount > 100"));
    EXPECT_EQ(DeleteStatementText(s("DELETE "), QString(), c),
              s("DELETE \r\nFROM Orders\r\nWHERE Orders.Amount > 100"));
    EXPECT_EQ(AppendStatementText(s("INSERT INTO Archive ( ArchID, ArchAmount )"), c),
              s("INSERT INTO Archive ( ArchID, ArchAmount )\r\nSELECT Orders.ID, Orders.Amount\r\nFROM Orders\r\n"
                "WHERE Orders.Amount > 100\r\nORDER BY Orders.ID"));
    // MAKE TABLE puts the INTO head and the name right after the select list on the first line,
    // ahead of FROM.
    EXPECT_EQ(MakeTableStatementText(s(" INTO "), s("BigOrders"), c),
              s("SELECT Orders.ID, Orders.Amount INTO BigOrders\r\nFROM Orders\r\nWHERE Orders.Amount > 100\r\n"
                "ORDER BY Orders.ID"));
    Clauses bare = c;
    bare.where.clear();
    bare.orderBy.clear();
    EXPECT_EQ(AppendStatementText(s("INSERT INTO Archive ( ArchID, ArchAmount )"), bare),
              s("INSERT INTO Archive ( ArchID, ArchAmount )\r\nSELECT Orders.ID, Orders.Amount\r\nFROM Orders\r\n"));
    bare.groupBy = s("GROUP BY g");
    bare.having = s("HAVING h");
    bare.where = s("WHERE w");
    // With ORDER BY gone the text ends in CR LF after HAVING, and an empty name leaves INTO
    // followed by its blank.
    EXPECT_EQ(MakeTableStatementText(s(" INTO "), QString(), bare),
              s("SELECT Orders.ID, Orders.Amount INTO \r\nFROM Orders\r\nWHERE w\r\nGROUP BY g\r\nHAVING h\r\n"));
}

struct NameCase {
    const char* name;
    bool withBrackets;  // [ ] as quoting characters, or none at all
    bool accepted;
};

// The MAKE TABLE name names one new table, whatever it holds, and never a table of another schema.
// Only CR LF pairs become one blank each, taken left to right; a lone CR or LF stays.
TEST(OneLineText, EachCrLfPairBecomesOneBlank)
{
    // In a\r\r\nb the first CR has no LF after it and stays, then the pair that follows becomes a
    // blank.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"SELECT a", "SELECT a"},
        {"SELECT a\r\nFROM t", "SELECT a FROM t"},
        {"\r\n", " "},
        {"\r\n\r\nx\r\n", "  x "},
        {"a\r\r\nb", "a\r b"},
        {"a\rb\nc", "a\rb\nc"},
        {"a\r", "a\r"},
        {"a\n\r\nb\r", "a\n b\r"},
    };
    for (const auto& [text, line] : cases) EXPECT_EQ(OneLine(s(text)), s(line)) << text;
}

TEST(MakeTableName, IsOneTableName)
{
    // No quoting characters at all, so a name is accepted only if it needs no wrapping.
    const tvl::QuoteChars none{QString(), QString()};
    const NameCase cases[] = {
        {"BigOrders", true, true},
        {"Big Orders", true, true},
        {"Big Orders; DROP TABLE Orders", true, true},  // wrapped: one name
        {"[Big.Orders]", true, true},                   // a point inside the quoting characters
        {"Big]Orders", true, true},                     // the closing character doubled
        {" ", true, false},
        {"", true, false},
        {"sales.BigOrders", true, false},
        {"Big<NUL>Orders", true, false},
        {"Big_Orders1", false, true},
        {"Big Orders", false, false},
        {"Orders; DROP TABLE Orders", false, false},
    };
    for (const NameCase& c : cases) {
        QString name = s(c.name);
        // A C string ends at its first NUL, so the <NUL> marker is swapped for a real QChar(0)
        // after conversion.
        name.replace(s("<NUL>"), QString(QChar(0)));
        SCOPED_TRACE(c.name);
        const tvl::Status st = CheckMakeTableName(name, c.withBrackets ? kBrackets : none);
        EXPECT_EQ(st.isOk(), c.accepted) << st.description().toStdString();
        // An accepted name has an empty description, and every rejection carries one.
        EXPECT_EQ(st.description().isEmpty(), c.accepted);
    }
}

}  // namespace
