/*
 * Tests TranslateAliasSQL, which rewrites alias table and field names in statement text into
 * database names, using a model of field rows, table rows, the select clause, calculated fields
 * and grouping rows. A parameterized suite runs a table of cases, each giving a model, a statement
 * kind, the input text and the exact text expected back, spacing included. Separate tests cover
 * bracketed alias names, other quote characters and empty texts and rows. The last two tests build
 * the model from the shared designer state instead, and reset that state before and after so no
 * test sees another's maps.
 */
#include "core/TranslateAliasSQL.h"

#include <gtest/gtest.h>

using tvl::AliasTranslationModel;
using tvl::TranslateAliasSQL;
using K = tvl::StatementKind;

namespace {

// The customer example: alias table Customer is dbo.tblCust, alias field Customer.Name is
// dbo.tblCust.CustName.
AliasTranslationModel customerModel(const QString& selectClause = QStringLiteral("SELECT Customer.Name"))
{
    // Each field row holds the bare alias, the table-and-field alias, the bare database name and
    // the qualified database name, in that order. The expected texts use all four: the SELECT list
    // gets "dbo.tblCust.CustName AS Name", and an APPEND column list gets "CustName".
    AliasTranslationModel m;
    m.fieldMap = {{"Name", "Customer.Name", "CustName", "dbo.tblCust.CustName"}};
    m.tableMap = {{"Customer", "dbo.tblCust"}};
    m.selectClause = selectClause;
    return m;
}

// Holds a select clause and no field, table, calculated or grouping rows, so only blanks and line
// breaks can differ between input and result.
AliasTranslationModel noRows(const QString& selectClause)
{
    AliasTranslationModel m;
    m.selectClause = selectClause;
    return m;
}

// One row of the parameter table; what is the description shown for the case.
struct Case {
    const char* what;
    AliasTranslationModel model;
    K kind;
    QString sql;
    QString expected;
};

// gtest calls this to print a parameter, so a failing case is named by its description and not
// dumped as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class TranslateAliasSQLShapes : public ::testing::TestWithParam<Case> {};

TEST_P(TranslateAliasSQLShapes, GivesTheExactText)
{
    const Case& c = GetParam();
    // Compared as std::string so a mismatch prints both texts readably.
    EXPECT_EQ(TranslateAliasSQL(c.sql, c.kind, c.model).toStdString(), c.expected.toStdString());
}

AliasTranslationModel withCalc()
{
    // The calculated expression is also the first item of the select clause; the plain
    // Customer.Name after it is an ordinary field.
    AliasTranslationModel m = customerModel("SELECT Customer.Name & 'x' AS Tag, Customer.Name");
    // Calculated expressions are listed in alias form; the case expects their names rewritten with
    // no AS added inside them.
    m.calcFields = {"Customer.Name & 'x'"};
    return m;
}

AliasTranslationModel withGroupBy(const QString& alias)
{
    AliasTranslationModel m = customerModel("SELECT Count(Customer.Name) AS N");
    // Pairs the grouping expression with its output name. With an empty name the row is passed
    // over, and the expected text then carries "AS Name" inside Count(...).
    m.groupBy = {{"Count(Customer.Name)", alias}};
    return m;
}

AliasTranslationModel twoFields()
{
    // NameSuffix begins with Name, and the Name row comes first, so a prefix match would turn
    // Customer.NameSuffix into dbo.tblCust.CustNameSuffix; the case expects dbo.tblCust.Suffix.
    AliasTranslationModel m = customerModel("SELECT Customer.NameSuffix, Customer.Name");
    m.fieldMap = {{"Name", "Customer.Name", "CustName", "dbo.tblCust.CustName"},
                  {"NameSuffix", "Customer.NameSuffix", "Suffix", "dbo.tblCust.Suffix"}};
    return m;
}

// A bare field name that is also a table name: the longer table-and-field name wins.
AliasTranslationModel fieldNamedLikeTable()
{
    AliasTranslationModel m = customerModel("SELECT Customer.Name");
    // Its bare alias "Customer" equals the table alias. In the APPEND head "(Customer)" becomes
    // "(CustID)", while "Customer.Name" still follows the Customer table row.
    m.fieldMap.push_back({"Customer", "Orders.Customer", "CustID", "dbo.tblOrd.CustID"});
    return m;
}

// Database names that are alias names of other rows: one pass, nothing rewritten twice.
AliasTranslationModel crossedTables()
{
    AliasTranslationModel m = noRows("SELECT *");
    // Customer maps to Orders, which is itself an alias for dbo.Orders. Traced: "FROM Customer,
    // Orders" must give "FROM Orders, dbo.Orders", not "dbo.Orders" twice.
    m.tableMap = {{"Customer", "Orders"}, {"Orders", "dbo.Orders"}, {"Items", "dbo.tblItems"}};
    return m;
}

const QString crlf = QStringLiteral("\r\n");

// Grouped as shapes per statement kind, models with no rows, whole-name matching, and literals or
// quoted names. Spacing is part of each expected text: SELECT leaves one blank after the list,
// MAKETABLE two before INTO, the "SELECT *" form two after the star in upper case, and APPEND
// joins every clause after FROM onto the FROM line with single blanks. DROP TABLE comes back with
// a trailing blank for SELECT and as empty text for APPEND and DELETE.
const Case kCases[] = {
    // ---- the shapes ----
    {"SELECT: aliases in the list, a blank after it, names in the rest", customerModel(), K::Select,
     "SELECT Customer.Name\r\nFROM Customer\r\nORDER BY Customer.Name",
     "SELECT dbo.tblCust.CustName AS Name \r\nFROM dbo.tblCust\r\nORDER BY dbo.tblCust.CustName"},
    {"SELECT: case ignored", customerModel(), K::Select,
     "SELECT Customer.Name\r\nFROM customer\r\nORDER BY customer.NAME",
     "SELECT dbo.tblCust.CustName AS Name \r\nFROM dbo.tblCust\r\nORDER BY dbo.tblCust.CustName"},
    {"MAKETABLE: two blanks before INTO, target at line end rewritten", customerModel(), K::MakeTable,
     "SELECT Customer.Name INTO Customer\r\nFROM Customer",
     "SELECT dbo.tblCust.CustName AS Name  INTO dbo.tblCust\r\nFROM dbo.tblCust"},
    {"UPDATE: the whole text is the rest", customerModel(), K::Update,
     "UPDATE Customer\r\nSET Customer.Name = 'Bob'\r\nWHERE (Customer.Name = 'Al')",
     "UPDATE dbo.tblCust\r\nSET dbo.tblCust.CustName = 'Bob'\r\nWHERE (dbo.tblCust.CustName = 'Al')"},
    {"DELETE: table before a point and at the end", customerModel(), K::Delete, "DELETE Customer.*\r\nFROM Customer",
     "DELETE dbo.tblCust.*\r\nFROM dbo.tblCust"},
    {"APPEND: head, select line, FROM line; clauses keep a blank between them", customerModel(), K::Append,
     "INSERT INTO Archive (Name)\r\nSELECT Customer.Name\r\nFROM Customer\r\nWHERE Customer.Name <> ''",
     "INSERT INTO Archive (CustName)\r\nSELECT dbo.tblCust.CustName AS Name\r\nFROM dbo.tblCust WHERE "
     "dbo.tblCust.CustName <> ''"},
    {"APPEND without FROM: the rest on one line, no select part", customerModel(), K::Append,
     "INSERT INTO Archive (Name)\r\nVALUES (1)\r\nWHERE 1=1", "INSERT INTO Archive (CustName) VALUES (1) WHERE 1=1"},
    {"APPEND: bare field vs table-and-field, the longer name wins", fieldNamedLikeTable(), K::Append,
     "INSERT INTO Orders (Customer)\r\nSELECT Customer.Name\r\nFROM Clients\r\nWHERE Customer.Name <> ''",
     "INSERT INTO Orders (CustID)\r\nSELECT dbo.tblCust.CustName AS Name\r\nFROM Clients WHERE dbo.tblCust.CustName <> "
     "''"},
    {"row count text: two blanks after the star", customerModel(), K::Select,
     "SELECT * FROM Customer WHERE Customer.Name = 'x'", "SELECT *  FROM dbo.tblCust WHERE dbo.tblCust.CustName = 'x'"},
    {"star form in lower case comes back in upper case", customerModel(), K::Select, "select * from Customer",
     "SELECT *  from dbo.tblCust"},
    {"DROP TABLE with SELECT: the text, list rewriting only, one blank", customerModel(), K::Select,
     "DROP TABLE Customer", "DROP TABLE Customer "},
    {"DROP TABLE with APPEND: empty", customerModel(), K::Append, "DROP TABLE Customer", ""},
    {"DROP TABLE with DELETE: empty", customerModel(), K::Delete, "DROP TABLE Customer", ""},
    {"calculated field: database names without AS; the plain field gets AS", withCalc(), K::Select,
     "SELECT Customer.Name & 'x' AS Tag, Customer.Name\r\nFROM Customer",
     "SELECT dbo.tblCust.CustName & 'x' AS Tag, dbo.tblCust.CustName AS Name \r\nFROM dbo.tblCust"},
    {"grouping expression with an output name: no AS inside", withGroupBy("N"), K::Select,
     "SELECT Count(Customer.Name) AS N\r\nFROM Customer",
     "SELECT Count(dbo.tblCust.CustName) AS N \r\nFROM dbo.tblCust"},
    {"grouping row without an output name is passed over", withGroupBy(""), K::Select,
     "SELECT Count(Customer.Name) AS N\r\nFROM Customer",
     "SELECT Count(dbo.tblCust.CustName AS Name) AS N \r\nFROM dbo.tblCust"},

    // ---- no alias rows: only blanks and line breaks change ----
    {"no rows, SELECT: one blank after the list", noRows("SELECT Customer.Name"), K::Select,
     "SELECT Customer.Name\r\nFROM Customer\r\nORDER BY Customer.Name",
     "SELECT Customer.Name \r\nFROM Customer\r\nORDER BY Customer.Name"},
    {"no rows, MAKETABLE: one blank before INTO", noRows("SELECT Customer.Name"), K::MakeTable,
     "SELECT Customer.Name INTO NewT\r\nFROM Customer", "SELECT Customer.Name  INTO NewT\r\nFROM Customer"},
    {"no rows, UPDATE unchanged", noRows(""), K::Update, "UPDATE Customer\r\nSET Customer.Name = 'x'",
     "UPDATE Customer\r\nSET Customer.Name = 'x'"},
    {"no rows, DELETE unchanged", noRows(""), K::Delete, "DELETE Customer.*\r\nFROM Customer",
     "DELETE Customer.*\r\nFROM Customer"},
    {"no rows, APPEND rearranged", noRows("SELECT Customer.Name"), K::Append,
     "INSERT INTO Archive (Name)\r\nSELECT Customer.Name\r\nFROM Customer\r\nWHERE Customer.Name > 'a'\r\nORDER BY "
     "Customer.Name",
     "INSERT INTO Archive (Name)\r\nSELECT Customer.Name\r\nFROM Customer WHERE Customer.Name > 'a' ORDER BY "
     "Customer.Name"},
    {"no select clause at all: a blank in front", noRows(""), K::Select, "SELECT a\r\nFROM t", " SELECT a\r\nFROM t"},

    // ---- whole names only ----
    {"a longer field is not rewritten by a shorter one", twoFields(), K::Select,
     "SELECT Customer.NameSuffix, Customer.Name\r\nFROM Customer\r\nWHERE Customer.NameSuffix = Customer.Name",
     "SELECT dbo.tblCust.Suffix AS NameSuffix, dbo.tblCust.CustName AS Name \r\nFROM dbo.tblCust\r\nWHERE "
     "dbo.tblCust.Suffix = dbo.tblCust.CustName"},
    {"an unmapped field that begins with a mapped one stays", customerModel("SELECT Customer.Names"), K::Select,
     "SELECT Customer.Names\r\nFROM Customer", "SELECT Customer.Names \r\nFROM dbo.tblCust"},
    {"a table name inside a longer name stays", customerModel(), K::Update,
     "UPDATE CustomerArchive SET CustomerArchive.X = MyCustomer.Y",
     "UPDATE CustomerArchive SET CustomerArchive.X = MyCustomer.Y"},
    {"table name at every boundary", customerModel(""), K::Update,
     "Customer,Customer)Customer.Id (Customer\r\nx Customer",
     "dbo.tblCust,dbo.tblCust)dbo.tblCust.Id (dbo.tblCust\r\nx dbo.tblCust"},
    {"a name after a point is part of a qualified name", customerModel(""), K::Update,
     "UPDATE Sales.Customer SET x.Customer.Name = 1", "UPDATE Sales.Customer SET x.Customer.Name = 1"},
    {"database names are never rewritten again", crossedTables(), K::Update,
     "FROM Customer, Orders INNER JOIN Items ON Orders.Id = Items.Id",
     "FROM Orders, dbo.Orders INNER JOIN dbo.tblItems ON dbo.Orders.Id = dbo.tblItems.Id"},

    // ---- literals and quoted names ----
    {"names inside string literals stay", customerModel(), K::Select,
     "SELECT Customer.Name\r\nFROM Customer\r\nWHERE Customer.Name = 'Customer.Name of Customer' OR Customer.Name = "
     "'it''s Customer'",
     "SELECT dbo.tblCust.CustName AS Name \r\nFROM dbo.tblCust\r\nWHERE dbo.tblCust.CustName = 'Customer.Name of "
     "Customer' OR dbo.tblCust.CustName = 'it''s Customer'"},
    {"a star text inside a literal is not the select part", customerModel(), K::Select,
     "SELECT Customer.Name\r\nFROM Customer\r\nWHERE Customer.Name = 'SELECT * '",
     "SELECT dbo.tblCust.CustName AS Name \r\nFROM dbo.tblCust\r\nWHERE dbo.tblCust.CustName = 'SELECT * '"},
    {"DROP TABLE inside a literal does not swallow the statement", customerModel(), K::Update,
     "UPDATE Customer SET Customer.Name = 'DROP TABLE x'",
     "UPDATE dbo.tblCust SET dbo.tblCust.CustName = 'DROP TABLE x'"},
    {"a name inside a quoted name stays; an apostrophe there opens no literal", crossedTables(), K::Update,
     "FROM [Customer Items], [O'Brien] INNER JOIN Items ON Customer.Id = Items.Id",
     "FROM [Customer Items], [O'Brien] INNER JOIN dbo.tblItems ON Orders.Id = dbo.tblItems.Id"},
    {"APPEND: a line break inside a literal is kept, FROM in a literal is not a clause", customerModel(), K::Append,
     "INSERT INTO Archive (Name)\r\nSELECT Customer.Name\r\nFROM Customer\r\nWHERE Customer.Name = 'a\r\nFROM b'",
     "INSERT INTO Archive (CustName)\r\nSELECT dbo.tblCust.CustName AS Name\r\nFROM dbo.tblCust WHERE "
     "dbo.tblCust.CustName = 'a\r\nFROM b'"},
};

// Each row becomes its own test, numbered by position and described through PrintTo.
INSTANTIATE_TEST_SUITE_P(All, TranslateAliasSQLShapes, ::testing::ValuesIn(kCases));

// Alias names in brackets, with a blank inside, must match as one name; the output name after AS
// keeps its brackets.
TEST(TranslateAliasSQL, QuotedAliasNamesMatchAsAWhole)
{
    AliasTranslationModel m;
    m.fieldMap = {{"[Unit Price]", "[Order Items].[Unit Price]", "Price", "dbo.tblItems.Price"}};
    m.tableMap = {{"[Order Items]", "dbo.tblItems"}};
    m.selectClause = "SELECT [Order Items].[Unit Price]";
    EXPECT_EQ(TranslateAliasSQL("SELECT [Order Items].[Unit Price]\r\nFROM [Order Items]", K::Select, m),
              "SELECT dbo.tblItems.Price AS [Unit Price] \r\nFROM dbo.tblItems");
}

TEST(TranslateAliasSQL, OtherQuotingCharacters)
{
    AliasTranslationModel m = customerModel("");
    // Quote characters come from the model. With double quotes, "Customer x" is one quoted name
    // and its Customer stays, while Customer.Name outside the quotes is still rewritten.
    m.leftQuote = m.rightQuote = "\"";
    EXPECT_EQ(TranslateAliasSQL("UPDATE \"Customer x\" SET Customer.Name = 1", K::Update, m),
              "UPDATE \"Customer x\" SET dbo.tblCust.CustName = 1");
}

TEST(TranslateAliasSQL, EmptyTextsAndRowsChangeNothing)
{
    AliasTranslationModel m = customerModel("");
    // Rows whose alias text is empty, and an empty calculated expression, are expected to match
    // nothing in any of the calls below.
    m.fieldMap.push_back({"", "", "X", "Y"});
    m.tableMap.push_back({"", "Z"});
    m.calcFields = {""};
    EXPECT_EQ(TranslateAliasSQL("", K::Update, m), "");
    // A statement the designer could not write stays unwritten: never a SELECT list alone.
    EXPECT_EQ(TranslateAliasSQL("", K::Select, m), "");
    // Even with a select clause set, an empty statement gives empty text back.
    m.selectClause = "SELECT g.cat, SUM(g.amt) AS SUMOFamt ";
    EXPECT_EQ(TranslateAliasSQL("", K::Select, m), "");
    // Text holding none of the mapped names passes through unchanged despite the empty rows.
    EXPECT_EQ(TranslateAliasSQL("UPDATE T SET a = 1", K::Update, m), "UPDATE T SET a = 1");
}

}  // namespace

// ---- the model as the shared state holds it ----
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"

namespace {

// Builds an open recordset whose fields are all adVarChar of width 8000, with one record per row
// and values set by position. Every call is checked, so a failing step shows in the test that
// builds the set.
tvl::RecordsetPtr textRecordset(const QStringList& fields, const QList<QStringList>& rows)
{
    tvl::RecordsetPtr rs = tvl::Recordset::create();
    for (const QString& f : fields) EXPECT_TRUE(rs->AppendField(f, tvl::adVarChar, 8000).isOk());
    EXPECT_TRUE(rs->Open().isOk());
    for (const QStringList& row : rows) {
        EXPECT_TRUE(rs->AddNew().isOk());
        for (int i = 0; i < row.size(); ++i) EXPECT_TRUE(rs->SetValue(i, row[i]).isOk());
        EXPECT_TRUE(rs->Update().isOk());
    }
    return rs;
}

// The state overload reads the quote characters, the field and table maps, the select clause and
// the calculated and grouping recordsets from the shared declarations.
TEST(TranslateAliasSQLState, ReadsMapsAndModelFromTheSharedState)
{
    // Starts from default state so maps or recordsets left by an earlier test do not change the
    // result.
    tvl::resetDesignerGlobalDeclarations();
    tvl::DesignerGlobalDeclarations& g = tvl::G();
    g.gLeftFieldorTableSpaceChr = "[";
    g.gRightFieldorTableSpaceChr = "]";
    g.gTableQualifier = 1;
    // Map entries give the owner "dbo" separately from the table; the expected text shows the
    // owner joined in front, as dbo.tblCust.CustName.
    ASSERT_TRUE(g.gFieldMap->tryAdd("Name", "Customer", "CustName", "tblCust", "dbo", "").isOk());
    ASSERT_TRUE(g.gTableMap->tryAdd("Customer", "tblCust", "dbo", "").isOk());
    g.gSelectClause = "SELECT Customer.Name & 'x' AS Tag, Customer.Name";
    // The second calculated row, "1+1", is marked NO and appears nowhere in the statement.
    g.rsCalcFields = textRecordset({"CalcField", "Alias", "OutputYes/No"},
                                   {{"Customer.Name & 'x'", "Tag", "YES"}, {"1+1", "Two", "NO"}});
    g.rsGroupBy = textRecordset({"FieldName", "GroupBy", "FieldAlias", "OutputYes/No"}, {});
    // Moves the cursor off the first row so the position check after the call shows the
    // translation leaves it on the first row.
    ASSERT_TRUE(g.rsCalcFields()->MoveLast().isOk());

    EXPECT_EQ(TranslateAliasSQL(g, "SELECT Customer.Name & 'x' AS Tag, Customer.Name\r\nFROM Customer", K::Select),
              "SELECT dbo.tblCust.CustName & 'x' AS Tag, dbo.tblCust.CustName AS Name \r\nFROM dbo.tblCust");
    EXPECT_EQ(g.rsCalcFields()->AbsolutePosition(), 1);  // left on its first row
    EXPECT_EQ(g.gFieldMap->Count(), 1);                  // the maps are read, not changed
    // Resets again so the maps and recordsets set here do not reach later tests.
    tvl::resetDesignerGlobalDeclarations();
}

// With only a select clause in otherwise default state, the single change is the blank after the
// list.
TEST(TranslateAliasSQLState, NothingSetUpChangesOnlyBlanks)
{
    tvl::resetDesignerGlobalDeclarations();
    tvl::G().gSelectClause = "SELECT a";
    EXPECT_EQ(TranslateAliasSQL(tvl::G(), "SELECT a\r\nFROM t", K::Select), "SELECT a \r\nFROM t");
    tvl::resetDesignerGlobalDeclarations();
}

}  // namespace
