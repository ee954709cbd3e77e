// The generator over the shared state: the rebuild, the reports to the host, the action
// statements with their targets, and the criteria model procedures.
#include "ModelFixture.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/sqlgen/StatementKindTable.h"
#include "platform/data/RecordsetRows.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::sqlgen;
using namespace sqlgentest;

namespace {

class Generator : public ::testing::Test {
protected:
    void SetUp() override
    {
        freshDesigner();
        v.QueryModified = [this](const QString& sql) { reports << sql; };
        chooseTables(v, {"Orders"}, {"Orders.OrderID", "Orders.Amount", "Orders.Status"},
                     {"Orders.OrderID", "Orders.Amount"});
        RebuildCriteriaColumns(G(), v);
    }
    SqlViewState v;
    QStringList reports;
};

TEST_F(Generator, FirstColumnsFollowTheModel)
{
    ASSERT_EQ(G().rsWhere()->FieldCount(), 3);
    EXPECT_EQ(G().rsWhere()->FieldAt(1).name, s("Orders.Amount"));
    EXPECT_EQ(G().rsUpdate()->FieldCount(), 3);
    EXPECT_EQ(G().rsUpdate()->RecordCount(), 1);
    EXPECT_EQ(v.lstSelectedFields, (QStringList{s("OrderID"), s("Amount"), s("Status")}));
    EXPECT_TRUE(v.selectWhereMode);
}

TEST_F(Generator, SelectStatementIsReportedOncePerChange)
{
    setCriterion(0, "Orders.Amount", "> 100");
    RebuildAllSQL(G(), v);
    EXPECT_EQ(v.txtSQL, s("SELECT Orders.OrderID, Orders.Amount\r\nFROM Orders\r\nWHERE (Orders.Amount > 100)\r\n"));
    EXPECT_EQ(reports,  // The translation writes the select list, a blank, then the rest (its line break a blank too).
              QStringList{s("SELECT Orders.OrderID, Orders.Amount  FROM Orders WHERE (Orders.Amount > 100) ")});
    RebuildAllSQL(G(), v);
    EXPECT_EQ(reports.size(), 1);  // nothing changed
    setCriterion(1, "Orders.Status", "= 'a=b'");
    RebuildAllSQL(G(), v);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_EQ(G().gWhereClause, s("WHERE (Orders.Amount > 100) OR (Orders.Status = 'a=b')"));
}

TEST_F(Generator, BareSelectAndOtherKindsAreNotReported)
{
    setItems(G().gSelectedFields, {});
    RebuildAllSQL(G(), v);
    EXPECT_EQ(v.txtSQL, s("SELECT \r\nFROM Orders\r\n"));
    EXPECT_TRUE(reports.isEmpty());

    SelectStatementKind(G(), v, indexOf(StatementKind::Update));
    reports.clear();
    setItems(G().gSelectedFields, {"Orders.OrderID"});
    RebuildAllSQL(G(), v);  // the SELECT text changes while UPDATE is chosen
    EXPECT_EQ(v.txtSQL, s("SELECT Orders.OrderID\r\nFROM Orders\r\n"));
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_FALSE(v.enabled.optQuery1);
    EXPECT_FALSE(v.enabled.optQuery2);
}

TEST_F(Generator, GroupedQueryWithHaving)
{
    groupStatusWithAmountSum();
    RebuildAllSQL(G(), v);  // the alias column appears
    ASSERT_GE(G().rsWhere()->FieldIndex(s("SUMOFAmount")), 0);
    setCriterion(0, "SUMOFAmount", "> 1000");
    setCriterion(0, "Orders.OrderID", "> 5");
    RebuildAllSQL(G(), v);
    EXPECT_EQ(v.txtSQL, s("SELECT Orders.Status, SUM(Orders.Amount) AS SUMOFAmount\r\nFROM Orders\r\n"
                          "WHERE (Orders.OrderID > 5)\r\nGROUP BY Orders.Status\r\n"
                          "HAVING (SUM(Orders.Amount) > 1000)\r\nORDER BY SUM(Orders.Amount) DESC"));
}

// Criteria rows joined by OR keep their meaning in a grouped query: one row's conditions split
// between WHERE and HAVING (its AND holds across them), rows holding both sides go whole into
// HAVING where every field they name is grouped on, and are refused, naming the field, otherwise.
TEST_F(Generator, CriteriaRowsJoinedByOrKeepTheirMeaningAcrossWhereAndHaving)
{
    struct Case {
        const char* name;
        std::vector<std::vector<const char*>> rows;  // per row: column, cell, column, cell ...
        const char* where;                           // the clauses written; nullptr: refused
        const char* having;
    };
    const Case cases[] = {
        {"one row splits",
         {{"SUMOFAmount", "> 1000", "Orders.OrderID", "> 5"}},
         "WHERE (Orders.OrderID > 5)",
         "HAVING (SUM(Orders.Amount) > 1000)"},
        {"rows on the WHERE side alone",
         {{"Orders.OrderID", "> 5"}, {"Orders.OrderID", "< 2"}},
         "WHERE (Orders.OrderID > 5) OR (Orders.OrderID < 2)",
         ""},
        {"grouped fields and totals",
         {{"SUMOFAmount", "> 1000", "Orders.Status", "= 'a'"}, {"Orders.Status", "= 'b'"}},
         "",
         "HAVING (Orders.Status = 'a') AND (SUM(Orders.Amount) > 1000) OR (Orders.Status = 'b')"},
        {"a grouped calculated field",
         {{"SUMOFAmount", "> 1000", "Twice", "> 10"}, {"Twice", "< 4"}},
         "",
         "HAVING (SUM(Orders.Amount) > 1000) AND (Orders.Amount*2 > 10) OR (Orders.Amount*2 < 4)"},
        {"a mixed row and a WHERE row",
         {{"SUMOFAmount", "> 1000", "Orders.OrderID", "> 5"}, {"Orders.OrderID", "< 2"}},
         nullptr,
         nullptr},
        {"a total in one row, a field in another",
         {{"SUMOFAmount", "> 1000"}, {"Orders.OrderID", "< 2"}},
         nullptr,
         nullptr},
    };
    groupStatusWithAmountSum();
    G().rsCalcFields = table({"CalcField", "Alias", "OutputYes/No"}, {{"Orders.Amount*2", "Twice", "YES"}});
    (void)G().rsAlias()->AddNew();
    (void)G().rsAlias()->SetValue(s("FieldName"), s("Orders.Amount*2"));
    (void)G().rsAlias()->SetValue(s("Alias"), s("Twice"));
    (void)G().rsAlias()->SetValue(s("RecordsetType"), s("rsCalcFields"));
    (void)G().rsAlias()->Update();
    RebuildAllSQL(G(), v);  // the alias columns appear
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        v.statusText.clear();
        ASSERT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
        for (size_t r = 0; r < c.rows.size(); ++r)
            for (size_t i = 0; i + 1 < c.rows[r].size(); i += 2) setCriterion(int(r), c.rows[r][i], c.rows[r][i + 1]);
        RebuildAllSQL(G(), v);
        if (!c.where) {
            EXPECT_TRUE(v.criteriaFailed());
            EXPECT_TRUE(v.txtSQL.isEmpty()) << v.txtSQL.toStdString();
            EXPECT_TRUE(v.statusText.contains(s("Orders.OrderID, which the query neither groups on nor totals")))
                << v.statusText.toStdString();
            continue;
        }
        EXPECT_FALSE(v.criteriaFailed()) << v.statusText.toStdString();
        EXPECT_EQ(G().gWhereClause, s(c.where));
        EXPECT_EQ(G().gHavingClause, s(c.having));
    }
}

TEST_F(Generator, AFailedCriteriaBuildClearsEveryStatement)
{
    setCriterion(0, "Orders.Amount", "> 100");
    v.cmbDelTableItems = {QString(), s("Orders")};
    v.cmbDelTableListIndex = 1;
    RebuildAllSQL(G(), v);
    ASSERT_FALSE(v.txtSQLDelete.isEmpty());
    G().rsAlias = table({"Unexpected"}, {{"x"}});  // an alias list that cannot be read
    RebuildAllSQL(G(), v);
    EXPECT_TRUE(v.criteriaFailed());
    EXPECT_TRUE(G().gWhereClause.isEmpty());
    for (const QString* box : {&v.txtSQL, &v.txtSQLUpdate, &v.txtSQLDelete, &v.txtSQLAppend, &v.txtSQLInto})
        EXPECT_TRUE(box->isEmpty()) << box->toStdString();
    EXPECT_FALSE(v.statusText.isEmpty());
    G().rsAlias = table({"FieldName", "Alias", "RecordsetType"});
    RebuildAllSQL(G(), v);
    EXPECT_FALSE(v.criteriaFailed());
    EXPECT_EQ(v.txtSQLDelete, s("DELETE Orders\r\nFROM Orders\r\nWHERE (Orders.Amount > 100)"));
}

// The SET grid's first row read for its filled cells only: the same columns and cells as the
// whole row's filled ones, in column order; a grid without a row has fields and sets nothing.
TEST_F(Generator, FilledFirstRowIsTheWholeRowsFilledCells)
{
    const RecordsetPtr rs = G().rsUpdate();
    (void)rs->SetValue(s("Orders.OrderID"), s(""));
    (void)rs->SetValue(s("Orders.Status"), s("= 'Closed'"));
    (void)rs->Update();
    const NamedCells whole = ReadFirstRow(rs).valueOr({});
    NamedCells expected;
    for (size_t c = 0; c < whole.cells.size(); ++c)
        if (IsFilled(whole.cells[c])) {
            expected.columns << whole.columns[qsizetype(c)];
            expected.cells.push_back(whole.cells[c]);
        }
    const FilledCells filled = ReadFilledFirstRow(rs).valueOr({});
    EXPECT_TRUE(filled.hasFields);
    EXPECT_EQ(filled.filled.columns, QStringList{s("Orders.Status")});
    EXPECT_EQ(filled.filled.columns, expected.columns);
    EXPECT_EQ(filled.filled.cells, expected.cells);

    const FilledCells none = ReadFilledFirstRow(NewCriteriaRecordset({s("a"), s("b")})).valueOr({});
    EXPECT_TRUE(none.hasFields);
    EXPECT_TRUE(none.filled.columns.isEmpty());
    EXPECT_FALSE(ReadFilledFirstRow(nullptr).valueOr({}).hasFields);
}

TEST_F(Generator, ActionStatementsWithTheirHeads)
{
    setCriterion(0, "Orders.Amount", "> 100");
    (void)G().rsUpdate()->SetValue(s("Orders.Status"), s("= 'Closed'"));
    (void)G().rsUpdate()->Update();
    G().gDateDelimeter = s("#");
    FillDeleteTableCombo(G(), v);
    EXPECT_EQ(v.cmbDelTableItems, (QStringList{QString(), s("Orders.*")}));
    EXPECT_EQ(v.cmbDelTableListIndex, -1);  // a new designer preselects nothing
    v.cmbDelTableListIndex = 1;
    appendToArchive(v);
    v.txtMakeTable = s("Big Orders; DROP TABLE Orders");
    RebuildAllSQL(G(), v);

    EXPECT_EQ(v.txtSQLUpdate, s("UPDATE Orders SET Orders.Status='Closed'\r\nWHERE (Orders.Amount > 100)"));
    EXPECT_EQ(v.txtSQLDelete, s("DELETE Orders.*\r\nFROM Orders\r\nWHERE (Orders.Amount > 100)"));
    EXPECT_EQ(v.txtSQLAppend, s("INSERT INTO Archive ( ArchID, ArchAmount )\r\nSELECT Orders.OrderID, Orders.Amount\r\n"
                                "FROM Orders\r\nWHERE (Orders.Amount > 100)\r\n"));
    EXPECT_EQ(v.txtSQLInto, s("SELECT Orders.OrderID, Orders.Amount INTO [Big Orders; DROP TABLE Orders]\r\n"
                              "FROM Orders\r\nWHERE (Orders.Amount > 100)\r\n"));
}

// A saved query or a host may hold any text in a SET cell: one that is not one closed value (the
// SET grid's check) is never written; the UPDATE is empty, the host hears none, the status bar
// names the cell, its column and what was found where, and Execute waits.
TEST_F(Generator, AStoredSetValueThatIsNotOneClosedValueWritesNoUpdate)
{
    setCriterion(0, "Orders.Amount", "> 100");
    v.optSQLCom = StatementKind::Update;
    v.TabSQLTab = tabOf(StatementKind::Update);
    RebuildAllSQL(G(), v);
    const struct {
        const char* status;
        const char* amount;
        const char* found;  // nullptr: written
    } cases[] = {
        {"'x' WHERE Orders.OrderID = 1", "",
         "\"'x' WHERE Orders.OrderID = 1\" of Orders.Status is not one closed "
         "value: WHERE at position 5 stands outside a subquery"},
        {"'x', Amount = 0", "", "the ',' at position 4 stands outside parentheses"},
        {"7))", "(SELECT 9 WHERE 1 IN (1",
         "of Orders.Amount is not one closed value: the '(' at position 1 is never "
         "closed"},
        {"7))", "", "the ')' at position 2 closes no '('"},
        {"'x'", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        (void)G().rsUpdate()->SetValue(s("Orders.Status"), s(c.status));
        (void)G().rsUpdate()->SetValue(s("Orders.Amount"), s(c.amount));
        (void)G().rsUpdate()->Update();
        reports.clear();
        v.statusText.clear();
        RebuildAllSQL(G(), v);
        EXPECT_FALSE(v.txtSQL.isEmpty());  // the other statements stand
        if (c.found) {
            EXPECT_TRUE(v.txtSQLUpdate.isEmpty()) << v.txtSQLUpdate.toStdString();
            EXPECT_TRUE(reports.isEmpty()) << reports.join(s("\n")).toStdString();
            EXPECT_TRUE(v.statusText.contains(s(c.found))) << v.statusText.toStdString();
            EXPECT_FALSE(v.enabled.cmdRunQuery0);
        } else {
            EXPECT_EQ(v.txtSQLUpdate, s("UPDATE Orders SET Orders.Status='x'\r\nWHERE (Orders.Amount > 100)"));
            EXPECT_TRUE(v.enabled.cmdRunQuery0);
        }
    }
}

TEST_F(Generator, ChosenKindReportsItsOwnText)
{
    v.txtMakeTable = s("BigOrders");
    RebuildAllSQL(G(), v);
    reports.clear();
    SelectStatementKind(G(), v, indexOf(StatementKind::MakeTable));
    EXPECT_EQ(v.focusControl, s("txtMakeTable"));
    EXPECT_EQ(reports, QStringList{s("SELECT Orders.OrderID, Orders.Amount  INTO BigOrders FROM Orders ")});
    EXPECT_FALSE(v.enabled.cmdRunQuery0);  // the name is not committed yet
    SelectStatementKind(G(), v, indexOf(StatementKind::Select));
    EXPECT_EQ(reports.size(), 2);
    SelectStatementKind(G(), v, 7);  // no such kind
    EXPECT_EQ(v.optSQLCom, StatementKind::Select);
}

// The statements are assembled before the heads: with UPDATE chosen, a new SET value reaches the
// host in the same rebuild, after the text with the old head.
TEST_F(Generator, HeadsFollowTheStatementsInOneRebuild)
{
    SelectStatementKind(G(), v, indexOf(StatementKind::Update));
    RebuildAllSQL(G(), v);
    (void)G().rsUpdate()->SetValue(s("Orders.Status"), s("= 'Closed'"));
    (void)G().rsUpdate()->Update();
    setCriterion(0, "Orders.Amount", "> 100");
    reports.clear();
    RebuildAllSQL(G(), v);
    EXPECT_EQ(reports, (QStringList{s("UPDATE Orders SET  WHERE (Orders.Amount > 100)"),
                                    s("UPDATE Orders SET Orders.Status='Closed' WHERE (Orders.Amount > 100)")}));
    reports.clear();
    AssembleAllStatements(G(), v);  // nothing changed: nothing reported
    EXPECT_TRUE(reports.isEmpty());
}

// Each kind has one row, and the row's assembler writes the row's box: the text it names and the
// box it marks for colouring.
TEST_F(Generator, EachKindsRowAssemblesItsOwnBox)
{
    RebuildAllSQL(G(), v);
    FillDeleteTableCombo(G(), v);
    v.cmbAppendTableItems = QStringList{QString(), s("Orders")};
    StatementParts parts;
    parts.clauses = {G().gSelectClause,  G().gFromClause,   G().gWhereClause,
                     G().gGroupByClause, G().gHavingClause, G().gOrderByClause};
    unsigned seen = 0;
    for (const StatementKindRow& row : kStatementKindTable) {
        SCOPED_TRACE(indexOf(row.kind));
        EXPECT_EQ(seen & kindBit(row.kind), 0u);
        seen |= kindBit(row.kind);
        EXPECT_EQ(&statementKindRow(row.kind), &row);
        SqlViewState w = v;
        w.boxesToColour = 0;
        w.*row.text = s("stale");
        StatementParts p = parts;
        EXPECT_EQ(row.assemble(p, GeneratorSettings::fromGlobals(G()), w).kind, row.kind);
        EXPECT_EQ(w.boxesToColour, kindBit(row.kind));
        EXPECT_NE(w.*row.text, s("stale"));
    }
    EXPECT_EQ(seen, kAllStatementKinds);
}

TEST(AppendTarget, NeedsATableAndASelectList)
{
    EXPECT_TRUE(AppendTargetReady(s("Archive"), s("SELECT Orders.OrderID")));
    EXPECT_FALSE(AppendTargetReady(QString(), s("SELECT Orders.OrderID")));
    EXPECT_FALSE(AppendTargetReady(s("Archive"), s("SELECT ")));
}

TEST_F(Generator, RestoredTargetsAreAppliedOnce)
{
    G().gOpenedDeleteTableIndex = 1;
    G().gOpenedAppendTableIndex = 1;
    G().gOpenedMakeTableName = s("Kept");
    v.cmbAppendTableItems = {QString(), s("Archive")};
    BuildAppendMap(G().rsAppend, v.lstPMWFieldTo);
    (void)G().rsAppend()->SetValue(s("Orders.Amount"), s("ArchAmount"));
    (void)G().rsAppend()->Update();
    FillDeleteTableCombo(G(), v);
    EXPECT_EQ(v.cmbDelTableListIndex, 1);
    EXPECT_EQ(G().gOpenedDeleteTableIndex, -1);
    RebuildAllSQL(G(), v);
    EXPECT_EQ(v.cmbAppendTableListIndex, 1);
    EXPECT_EQ(G().gOpenedAppendTableIndex, -1);
    EXPECT_EQ(v.txtMakeTable, s("Kept"));
    EXPECT_TRUE(v.enabled.cmdAddMakeTable0);
    // The saved name was the query's table: committed again.
    EXPECT_TRUE(v.cmdAddMakeTable1Visible);
    EXPECT_TRUE(v.txtMakeTableLocked);
    EXPECT_EQ(G().gAppendHead, s("INSERT INTO Archive ( ArchAmount )"));  // the restored mapping survived
}

TEST_F(Generator, ARestoredNameThatIsNoTableNameStaysUncommitted)
{
    G().gOpenedMakeTableName = s("other.Kept");
    RebuildAllSQL(G(), v);
    EXPECT_EQ(v.txtMakeTable, s("other.Kept"));
    EXPECT_FALSE(v.cmdAddMakeTable1Visible);
    EXPECT_FALSE(v.txtMakeTableLocked);
}

// Commit and withdraw move the name box, the button pair and (on the MAKE TABLE page) Execute
// together; a refused name and any other index change nothing.
TEST_F(Generator, MakeTableNameCommittedAndWithdrawn)
{
    RebuildAllSQL(G(), v);
    SelectStatementKind(G(), v, indexOf(StatementKind::MakeTable));
    v.txtMakeTable = s("other.Big");
    v.enabled.cmdAddMakeTable0 = true;
    const Status refused = CommitMakeTableName(G(), v, 0);
    EXPECT_TRUE(refused.failed());
    EXPECT_FALSE(v.cmdAddMakeTable1Visible);
    EXPECT_FALSE(v.txtMakeTableLocked);
    EXPECT_FALSE(v.enabled.cmdRunQuery0);

    v.txtMakeTable = s("Big Orders");
    reports.clear();
    ASSERT_TRUE(CommitMakeTableName(G(), v, 0).isOk());
    EXPECT_TRUE(v.cmdAddMakeTable1Visible);
    EXPECT_TRUE(v.txtMakeTableLocked);
    EXPECT_TRUE(v.enabled.cmdRunQuery0);
    EXPECT_EQ(v.txtSQLInto, s("SELECT Orders.OrderID, Orders.Amount INTO [Big Orders]\r\nFROM Orders\r\n"));
    EXPECT_EQ(reports, QStringList{s("SELECT Orders.OrderID, Orders.Amount  INTO [Big Orders] FROM Orders ")});

    ASSERT_TRUE(CommitMakeTableName(G(), v, 2).isOk());
    EXPECT_TRUE(v.cmdAddMakeTable1Visible);

    ASSERT_TRUE(CommitMakeTableName(G(), v, 1).isOk());
    EXPECT_TRUE(v.txtMakeTable.isEmpty());
    EXPECT_FALSE(v.txtMakeTableLocked);
    EXPECT_FALSE(v.cmdAddMakeTable1Visible);
    EXPECT_FALSE(v.enabled.cmdAddMakeTable0);
    EXPECT_FALSE(v.enabled.cmdRunQuery0);
    EXPECT_EQ(v.txtSQLInto, s("SELECT Orders.OrderID, Orders.Amount INTO \r\nFROM Orders\r\n"));
    v.enabled.cmdRunQuery0 = true;  // as the return to the SQL window leaves it
    RebuildAllSQL(G(), v);
    EXPECT_FALSE(v.enabled.cmdRunQuery0);

    // Away from the MAKE TABLE page, Execute is that page's business.
    SelectStatementKind(G(), v, indexOf(StatementKind::Select));
    v.txtMakeTable = s("Big");
    ASSERT_TRUE(CommitMakeTableName(G(), v, 0).isOk());
    ASSERT_TRUE(v.enabled.cmdRunQuery0);
    ASSERT_TRUE(CommitMakeTableName(G(), v, 1).isOk());
    EXPECT_TRUE(v.enabled.cmdRunQuery0);
}

// The mapping follows the output fields by name: a field that stays keeps its target, a new one
// starts empty; the same output fields keep the mapping recordset itself.
TEST_F(Generator, AppendMapFollowsTheOutputFields)
{
    chooseTables(v, {"Orders"}, {"Orders.OrderID", "Orders.Amount", "Orders.Status"},
                 {"Orders.OrderID", "Orders.Amount", "Orders.Status"});
    BuildAppendMap(G().rsAppend, v.lstPMWFieldTo);
    const RecordsetPtr first = G().rsAppend();
    ASSERT_EQ(first->FieldCount(), 3);
    ASSERT_EQ(first->RecordCount(), 1);
    (void)first->SetValue(0, s("x"));
    (void)first->SetValue(2, s("z"));
    (void)first->Update();
    BuildAppendMap(G().rsAppend, v.lstPMWFieldTo);
    EXPECT_EQ(G().rsAppend(), first);

    v.lstPMWFieldTo = {s("Orders.OrderID"), s("Orders.Status"), s("Orders.ShipName")};
    RebuildAppendMap(G().rsAppend, v.lstPMWFieldTo);
    NamedCells cells = ReadFirstRow(G().rsAppend()).valueOr({});
    EXPECT_EQ(cells.columns, v.lstPMWFieldTo);
    EXPECT_EQ(cells.cells, (std::vector<QString>{s("x"), s("z"), QString()}));
    v.lstPMWFieldTo = {s("Orders.OrderID"), s("orders.status")};  // renamed, if only in case: no target
    RebuildAppendMap(G().rsAppend, v.lstPMWFieldTo);
    cells = ReadFirstRow(G().rsAppend()).valueOr({});
    EXPECT_EQ(cells.cells, (std::vector<QString>{s("x"), QString()}));
}

TEST_F(Generator, RemovingATableKeepsRowsOfOtherTables)
{
    G().rsGroupBy = table({"FieldName", "GroupBy", "FieldAlias", "OutputYes/No"},
                          {{"Orders.Amount", "SUM(Orders.Amount)", "SUMOFAmount", "YES"},
                           {"OrdersArchive.ID", "OrdersArchive.ID", "", "YES"}});
    G().rsCalcFields = table({"CalcField", "Alias", "OutputYes/No"}, {{"Orders.Amount*2", "Double", "YES"}});
    v.enabled.cmdEditCalcField = true;
    setItems(G().gRemovedTables, {"Orders"});
    RebuildCriteriaColumns(G(), v);
    EXPECT_EQ(G().rsGroupBy()->RecordCount(), 1);
    EXPECT_EQ(G().rsGroupBy()->Value(s("FieldName")).toString(), s("OrdersArchive.ID"));
    EXPECT_EQ(G().rsCalcFields()->RecordCount(), 0);
    EXPECT_FALSE(v.enabled.cmdEditCalcField);
}

TEST_F(Generator, SyncKeepsRowsAndDropsGoneColumns)
{
    setCriterion(0, "Orders.Amount", "> 1");
    setCriterion(1, "Orders.Status", "= 'x'");
    setCriterion(2, "Orders.OrderID", "");
    setItems(G().gQueryFields, {"Orders.OrderID", "Orders.Amount"});
    SyncWhereColumns(G().rsWhere, QueryFieldsInput::fromGlobals(G()));
    RecordsetPtr rs = G().rsWhere();
    ASSERT_EQ(rs->FieldCount(), 2);
    ASSERT_EQ(rs->RecordCount(), 3);
    (void)rs->MoveFirst();
    EXPECT_EQ(rs->Value(1).toString(), s("> 1"));
    (void)rs->MoveNext();
    EXPECT_TRUE(rs->Value(1).isNull());
    (void)rs->MoveNext();
    EXPECT_TRUE(rs->Value(0).isNull());  // an empty text comes back as no value
    PurgeEmptyCriteriaRows(G().rsWhere(), G().rsHaving());
    EXPECT_EQ(G().rsWhere()->RecordCount(), 1);
}

TEST_F(Generator, PendingCommitAndRepeatedRows)
{
    setCriterion(0, "Orders.Amount", "> 1");
    setCriterion(1, "Orders.Status", "= 'x'");
    setCriterion(2, "Orders.Amount", "> 1");
    v.mCommitField = s("Orders.OrderID");
    v.mCommitCriterion = s("= 7");
    RemoveDuplicateCriteria(G().rsWhere(), v);
    EXPECT_TRUE(v.mCommitField.isEmpty());
    // R1, R2, (R3 = R1 gone), R1', R2', (R3' = R1' gone)
    EXPECT_EQ(G().rsWhere()->RecordCount(), 4);
}

TEST_F(Generator, SqlWindowTabs)
{
    BuildFromSQL(G(), v);
    G().gUpdateHead.clear();
    v.TabSQLTab = tabOf(StatementKind::Update);
    EnterSqlTab(G(), v, tabOf(StatementKind::Select));
    EXPECT_EQ(G().gUpdateHead, s("UPDATE Orders SET "));
    EXPECT_FALSE(v.enabled.cmdRunQuery0);  // no SET value
    v.TabSQLTab = tabOf(StatementKind::Delete);
    EnterSqlTab(G(), v, tabOf(StatementKind::Update));
    EXPECT_EQ(G().gDeleteHead, s("DELETE "));
    v.txtSQLScratchPad = s(" ");
    v.TabSQLTab = 6;
    EnterSqlTab(G(), v, tabOf(StatementKind::Delete));
    EXPECT_FALSE(v.enabled.cmdRunQuery0);
    EXPECT_EQ(v.focusControl, s("txtSQLScratchPad"));
    v.txtSQLScratchPad = s("  \r\n\t");  // blanks only: nothing to run
    v.TabSQLTab = 6;
    EnterSqlTab(G(), v, tabOf(StatementKind::Select));
    EXPECT_FALSE(v.enabled.cmdRunQuery0);
    v.TabSQLTab = tabOf(StatementKind::Select);
    EnterSqlTab(G(), v, 6);
    v.txtSQLScratchPad = s("\r\nSELECT 1");  // a statement after a line break
    v.TabSQLTab = 6;
    EnterSqlTab(G(), v, tabOf(StatementKind::Select));
    EXPECT_TRUE(v.enabled.cmdRunQuery0);
    EXPECT_EQ(G().gScratchSQL, s("\r\nSELECT 1"));
    v.TabSQLTab = tabOf(StatementKind::MakeTable);
    EnterSqlTab(G(), v, 6);
    EXPECT_TRUE(G().gScratchSQL.isEmpty());
    EXPECT_FALSE(v.enabled.cmdRunQuery0);
}

TEST_F(Generator, EveryTableRemovedLeavesNoFromText)
{
    RebuildAllSQL(G(), v);
    EXPECT_EQ(G().gFromClause, s("FROM Orders"));
    chooseTables(v, {}, {}, {});
    RebuildAllSQL(G(), v);
    EXPECT_TRUE(G().gFromClause.isEmpty());
    EXPECT_TRUE(G().gSelectClause.isEmpty());
}

TEST(NewDesigner, RestoredIndexesStartAtNone)
{
    resetDesignerGlobalDeclarations();
    EXPECT_EQ(G().gOpenedDeleteTableIndex, -1);
    EXPECT_EQ(G().gOpenedAppendTableIndex, -1);
}

}  // namespace
