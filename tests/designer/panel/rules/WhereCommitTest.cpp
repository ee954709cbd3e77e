// Where a committed criterion goes in the criteria rows: first criterion, OR as a new row, OR
// copying the rows, AND spreading over the rows; commits that cannot be stored are refused
// before anything is written.
#include "tests/designer/sqlgen/ModelFixture.h"

#include "designer/panel/rules/WhereCommit.h"
#include "platform/data/DataTypes.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::panel;
using sqlgentest::s;

namespace {

using Rows = std::vector<std::vector<const char*>>;  // nullptr: no value

const QStringList kColumns = {s("T.f"), s("T.g"), s("T.h")};

// Replaces G().rsWhere with a new criteria recordset over kColumns, one row per entry, where a
// nullptr entry becomes a null QString, so "no value" stays distinct from an empty text. The
// ASSERT_TRUE inside this void helper ends only the helper, not the calling test.
void loadRows(const Rows& rows)
{
    RecordsetPtr rs = tvl::NewCriteriaRecordset(kColumns);
    for (const auto& row : rows) {
        std::vector<QString> cells;
        for (const char* c : row) cells.push_back(c ? s(c) : QString());
        ASSERT_TRUE(tvl::AppendRow(*rs, cells).isOk());
    }
    G().rsWhere = rs;
}

// Returns the criteria rows as C strings whose pointers point into storage. The caller must keep
// storage alive while it uses the result, and each call clears it, which invalidates the Rows
// returned before.
Rows readRows(std::vector<std::string>& storage)
{
    const Result<tvl::CriteriaGrid> grid = tvl::ReadCriteria(G().rsWhere());
    EXPECT_TRUE(grid.isOk());
    Rows out;
    storage.clear();
    storage.reserve(64);
    for (const auto& row : grid.value().rows) {
        std::vector<const char*> r;
        for (const QString& c : row) {
            if (c.isNull()) {
                r.push_back(nullptr);
            } else {
                storage.push_back(c.toStdString());
                r.push_back(storage.back().c_str());
            }
        }
        out.push_back(r);
    }
    return out;
}

// Renders rows as "(a|b|-|) " so that a mismatch prints readably. A dash stands for a null cell.
std::string show(const Rows& rows)
{
    std::string out;
    for (const auto& row : rows) {
        out += "(";
        for (const char* c : row) out += std::string(c ? c : "-") + "|";
        out += ") ";
    }
    return out;
}

// fieldHeld tells the commit that the field already had criteria. after and where are the expected
// criteria rows and gWhereClause once the commit is done.
struct Case {
    const char* name;
    Rows before;
    const char* field;
    const char* op;
    const char* value;
    bool withAnd;
    bool fieldHeld;
    Rows after;
    const char* where;
};

// Worked example, "OR keeps the other conditions": each existing row is copied with its T.f cell
// set to "= 4", so two rows become four. In the case that drops a duplicate, the copy of row one
// would equal row one and is left out, and only row two's copy is added.
const Case kCases[] = {
    {"first criterion, AND", {}, "T.f", "=", "1", true, false, {{"= 1", nullptr, nullptr}}, "WHERE (T.f = 1)"},
    {"first criterion, OR", {}, "T.f", "=", "1", false, false, {{"= 1", nullptr, nullptr}}, "WHERE (T.f = 1)"},
    {"OR on a field without criteria adds a row",
     {{nullptr, "= 2", nullptr}},
     "T.f",
     "=",
     "1",
     false,
     false,
     {{nullptr, "= 2", nullptr}, {"= 1", nullptr, nullptr}},
     "WHERE (T.g = 2) OR (T.f = 1)"},
    {"OR on a field with a criterion copies the rows",
     {{"= 1", nullptr, nullptr}},
     "T.f",
     "=",
     "4",
     false,
     true,
     {{"= 1", nullptr, nullptr}, {"= 4", nullptr, nullptr}},
     "WHERE (T.f = 1) OR (T.f = 4)"},
    {"OR keeps the other conditions of each alternative",
     {{"= 1", "= 2", nullptr}, {nullptr, nullptr, "= 3"}},
     "T.f",
     "=",
     "4",
     false,
     true,
     {{"= 1", "= 2", nullptr}, {nullptr, nullptr, "= 3"}, {"= 4", "= 2", nullptr}, {"= 4", nullptr, "= 3"}},
     "WHERE (T.f = 1) AND (T.g = 2) OR (T.h = 3) OR (T.f = 4) AND (T.g = 2) OR (T.f = 4) AND (T.h = 3)"},
    {"OR copies drop a row equal to an existing one",
     {{"= 4", nullptr, nullptr}, {nullptr, "= 2", nullptr}},
     "T.f",
     "=",
     "4",
     false,
     true,
     {{"= 4", nullptr, nullptr}, {nullptr, "= 2", nullptr}, {"= 4", "= 2", nullptr}},
     "WHERE (T.f = 4) OR (T.g = 2) OR (T.f = 4) AND (T.g = 2)"},
    {"AND onto the last row's cell",
     {{"> 5", nullptr, nullptr}},
     "T.f",
     "<",
     "10",
     true,
     true,
     {{"> 5 AND < 10", nullptr, nullptr}},
     "WHERE (T.f > 5 AND T.f < 10)"},
    {"AND spreads over rows without a value",
     {{nullptr, "= 2", nullptr}, {nullptr, nullptr, "= 3"}},
     "T.f",
     "=",
     "1",
     true,
     false,
     {{"= 1", "= 2", nullptr}, {"= 1", nullptr, "= 3"}},
     "WHERE (T.f = 1) AND (T.g = 2) OR (T.f = 1) AND (T.h = 3)"},
    {"AND with = leaves an earlier = alone",
     {{"= 1", nullptr, nullptr}, {nullptr, "= 2", nullptr}},
     "T.f",
     "=",
     "5",
     true,
     true,
     {{"= 1", nullptr, nullptr}, {"= 5", "= 2", nullptr}},
     "WHERE (T.f = 1) OR (T.f = 5) AND (T.g = 2)"},
    {"AND with a stacking operator reaches every row",
     {{"= 1", nullptr, nullptr}, {nullptr, "= 2", nullptr}},
     "T.f",
     ">",
     "5",
     true,
     true,
     {{"= 1 AND > 5", nullptr, nullptr}, {"> 5", "= 2", nullptr}},
     "WHERE (T.f = 1 AND T.f > 5) OR (T.f > 5) AND (T.g = 2)"},
    {"AND with IS NULL",
     {{nullptr, "= 2", nullptr}},
     "T.h",
     "IS NULL",
     "",
     true,
     false,
     {{nullptr, "= 2", "IS NULL"}},
     "WHERE (T.g = 2) AND (T.h IS NULL)"},
};

class WhereCommit : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { sqlgentest::freshDesigner(); }
};

TEST_P(WhereCommit, GivesTheRowsAndTheWhereText)
{
    const Case& c = GetParam();
    SCOPED_TRACE(c.name);
    loadRows(c.before);
    WhereCommitRequest r;
    r.field = s(c.field);
    // Type 0 with default settings. The dereference relies on the builder succeeding for these
    // plain operators and values.
    r.condition = *BuildCriterionCondition(s(c.op), s(c.value), QString(), 0, {});
    r.joinWithAnd = c.withAnd;
    r.fieldHeldCriteria = c.fieldHeld;
    sqlgen::SqlViewState v;
    // One commit both rewrites the rows and regenerates gWhereClause, and it leaves mCommitField
    // empty on success.
    ASSERT_TRUE(CommitWhereCriterion(G(), v, r).isOk());
    std::vector<std::string> storage;
    const Rows got = readRows(storage);
    EXPECT_EQ(show(got), show(c.after));
    EXPECT_EQ(G().gWhereClause, s(c.where));
    EXPECT_TRUE(v.mCommitField.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(All, WhereCommit, ::testing::ValuesIn(kCases));

// The cell the criterion went into, as the refresh copies it into new rows.
TEST(WhereCommitPlan, CommittedTextIsTheWholeCell)
{
    tvl::CriteriaGrid grid{kColumns, {{s("> 5"), QString(), QString()}}};
    // Field T.f with condition text "< 10", joined with AND onto a field that already holds
    // criteria.
    WhereCommitRequest r{s("T.f"), {s("< 10"), true, {}}, true, true};
    // A column size of 550 is passed. The plan reports the whole resulting cell, the old text plus
    // the new one, not only the appended part.
    const Result<WhereCommitPlan> plan = PlanWhereCommit(grid, r, 550);
    ASSERT_TRUE(plan.isOk());
    EXPECT_EQ(plan.value().committed, s("> 5 AND < 10"));
}

struct Refusal {
    const char* name;
    const char* field;
    int valueLength;     // of the value typed
    int existingLength;  // of the text already in the earlier row's cell (0: none)
    bool withAnd;
    long number;
};

// The lengths are chosen against the 550-character column. A 560-character value alone is too
// long, and 300 existing characters plus " AND " plus a 300-character value also exceed it.
const Refusal kRefusals[] = {
    {"no column for the field", "T.x", 3, 0, false, data_errors::kItemNotFound},
    {"no field chosen", "", 3, 0, false, data_errors::kItemNotFound},
    {"column names match exactly", "t.f", 3, 0, false, data_errors::kItemNotFound},
    {"condition longer than the column", "T.f", 560, 0, false, data_errors::kDataTooLong},
    {"AND onto the last cell would grow past it", "T.f", 300, 300, true, data_errors::kDataTooLong},
};

TEST(WhereCommitRefused, NothingIsWrittenAndTheTextsStay)
{
    for (const Refusal& c : kRefusals) {
        SCOPED_TRACE(c.name);
        sqlgentest::freshDesigner();
        // Builds a cell of exactly existingLength characters: "> '" (3), existingLength - 4
        // letters and a closing quote (1). For 300 that means 296 letters.
        const std::string existing = "> '" + std::string(size_t(std::max(c.existingLength - 4, 0)), 'a') + "'";
        // The field's cell sits in the last row, which is where an AND commit appends.
        loadRows({{nullptr, "= 2", nullptr}, {c.existingLength ? existing.c_str() : nullptr, "= 3", nullptr}});
        sqlgen::SqlViewState v;
        // The WHERE text is generated from the loaded rows first, so that the check below proves a
        // refused commit did not regenerate or clear it.
        sqlgen::RefreshWhereSQL(G(), v);
        const QString whereBefore = G().gWhereClause;
        std::vector<std::string> storage;
        const std::string rowsBefore = show(readRows(storage));

        WhereCommitRequest r;
        r.field = s(c.field);
        r.condition = *BuildCriterionCondition(s(">"), QString(c.valueLength, QLatin1Char('b')), QString(), 0, {});
        r.joinWithAnd = c.withAnd;
        const Status st = CommitWhereCriterion(G(), v, r);
        EXPECT_TRUE(st.failed());
        EXPECT_EQ(st.number(), c.number);
        EXPECT_FALSE(st.description().isEmpty());
        // Refusal happens before any write, so rows, WHERE text and commit field all match their
        // earlier state.
        EXPECT_EQ(show(readRows(storage)), rowsBefore);
        EXPECT_EQ(G().gWhereClause, whereBefore);
        EXPECT_TRUE(v.mCommitField.isEmpty());
    }
}

// Exactly the column size fits; nothing is cut to make a longer text fit.
TEST(WhereCommitRefused, ACellOfExactlyTheColumnSizeIsStored)
{
    sqlgentest::freshDesigner();
    loadRows({});
    WhereCommitRequest r;
    r.field = s("T.g");
    // Worked numbers: "= '" plus 548 letters plus "'" is 552 characters, two over the column, so
    // the commit is refused rather than cut.
    r.condition = *BuildCriterionCondition(s("="), QString(548, QLatin1Char('c')), QString(), adVarChar, {});
    ASSERT_EQ(r.condition.text.size(), 552);  // "= '" + 548 + "'"
    sqlgen::SqlViewState v;
    EXPECT_TRUE(CommitWhereCriterion(G(), v, r).failed());
    // With 546 letters the cell is exactly 550 characters long, and it is stored.
    r.condition = *BuildCriterionCondition(s("="), QString(546, QLatin1Char('c')), QString(), adVarChar, {});
    ASSERT_EQ(r.condition.text.size(), 550);
    ASSERT_TRUE(CommitWhereCriterion(G(), v, r).isOk());
    std::vector<std::string> storage;
    // loadRows({}) left no rows, so the commit created row 0, and T.g is column index 1.
    EXPECT_EQ(readRows(storage)[0][1], r.condition.text.toStdString());
}

}  // namespace
