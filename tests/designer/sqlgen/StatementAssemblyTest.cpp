// The statement assemblers over explicit parts: when a statement is worth telling the host, with
// no shared state behind them.
#include "designer/sqlgen/StatementAssembly.h"
#include "designer/sqlgen/StatementKindTable.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::sqlgen;

namespace {

QString s(const char* t) { return QString::fromUtf8(t); }

struct WorthCase {
    const char* name;
    StatementKind kind;
    const char* select;
    const char* updateHead;
    bool targetItems;     // the DELETE and APPEND target combos have items
    bool criteriaFailed;  // the WHERE text could not be built
    bool worth;
};

// A bare SELECT, an UPDATE without a table, a statement the failed criteria emptied and a DELETE
// without its targets are not worth a report; any other text is.
const WorthCase kWorthCases[] = {
    {"select list", StatementKind::Select, "SELECT Orders.ID", "", true, false, true},
    {"bare select", StatementKind::Select, "SELECT ", "", true, false, false},
    {"no select", StatementKind::Select, "", "", true, false, false},
    {"update head", StatementKind::Update, "SELECT Orders.ID", "UPDATE Orders SET Orders.ID=1", true, false, true},
    {"update without table", StatementKind::Update, "SELECT Orders.ID", "UPDATE  SET ", true, false, false},
    {"update, criteria failed", StatementKind::Update, "SELECT Orders.ID", "UPDATE Orders SET Orders.ID=1", true, true,
     false},
    {"delete", StatementKind::Delete, "SELECT Orders.ID", "", true, false, true},
    {"delete without targets", StatementKind::Delete, "SELECT Orders.ID", "", false, false, false},
    {"append", StatementKind::Append, "SELECT Orders.ID", "", true, false, true},
    {"make table", StatementKind::MakeTable, "SELECT Orders.ID", "", true, false, true},
};

TEST(StatementAssembly, WorthReportingByKind)
{
    for (const WorthCase& c : kWorthCases) {
        SCOPED_TRACE(c.name);
        StatementParts parts;
        parts.clauses.select = s(c.select);
        parts.clauses.from = s("FROM Orders");
        parts.updateHead = s(c.updateHead);
        SqlViewState v;
        if (c.targetItems) {
            v.cmbDelTableItems = QStringList{QString(), s("Orders")};
            v.cmbAppendTableItems = QStringList{QString(), s("Archive")};
        }
        v.whereBuildFailed = c.criteriaFailed;
        const AssembledStatement a = statementKindRow(c.kind).assemble(parts, GeneratorSettings{}, v);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.text, v.*statementKindRow(c.kind).text);
        EXPECT_EQ(a.worthReporting, c.worth);
    }
}

// Empty heads get their defaults, the bare APPEND head its chosen target, and a restored MAKE
// TABLE name is taken once.
TEST(StatementAssembly, HeadsAndRestoredNameAreWrittenIntoTheParts)
{
    StatementParts parts;
    parts.clauses.select = s("SELECT Orders.ID");
    parts.appendHead = s("INSERT INTO ");
    parts.openedMakeTableName = s("Big");
    SqlViewState v;
    v.cmbDelTableItems = QStringList{QString(), s("Orders")};
    v.cmbAppendTableItems = QStringList{QString(), s("Archive")};
    v.cmbAppendTableListIndex = 1;
    for (const StatementKindRow& row : kStatementKindTable) (void)row.assemble(parts, GeneratorSettings{}, v);
    EXPECT_EQ(parts.deleteHead, s("DELETE "));
    EXPECT_EQ(parts.intoHead, s(" INTO "));
    EXPECT_EQ(parts.appendHead, s("INSERT INTO Archive "));
    EXPECT_TRUE(parts.openedMakeTableName.isEmpty());
    EXPECT_EQ(v.txtMakeTable, s("Big"));
}

}  // namespace
