// The shape of the pass table each statement box runs.
#include "designer/colour/rules/SQLKeywordColours.h"

#include <gtest/gtest.h>

using namespace tvl::colour;

namespace {

TEST(SQLKeywordColours, PassCountsPerBox)
{
    // Select has 86 passes. Update and Delete each add E9 " SET ", giving 87. Append adds F2
    // INSERT, E5 and E9, and MakeTable adds F2 DROP TABLE, E7 and E9, giving 89 each.
    EXPECT_EQ(passesFor(StatementKind::Select).size(), 86u);
    EXPECT_EQ(passesFor(StatementKind::Update).size(), 87u);
    EXPECT_EQ(passesFor(StatementKind::Delete).size(), 87u);
    EXPECT_EQ(passesFor(StatementKind::Append).size(), 89u);
    EXPECT_EQ(passesFor(StatementKind::MakeTable).size(), 89u);
}

// Gives "id:literal" for each pass of one kind in table order, so the joined strings check both
// membership and order.
QStringList ids(StatementKind kind, PassKind which)
{
    QStringList out;
    for (const KeywordPass& p : passesFor(kind))
        if (p.kind == which) out << p.id + QLatin1Char(':') + p.literal;
    return out;
}

TEST(SQLKeywordColours, EachBoxRunsItsOwnHeadsAndPasses)
{
    EXPECT_EQ(ids(StatementKind::Append, PassKind::FirstOccurrence).join(QLatin1Char(',')),
              QStringLiteral("F1:SELECT,F2:INSERT,F3:FROM,F4:WHERE,F5:GROUP BY,F6:ORDER BY,F7:HAVING"));
    // Only the first two heads are checked: DROP TABLE directly follows SELECT in the MAKE TABLE
    // box.
    EXPECT_EQ(ids(StatementKind::MakeTable, PassKind::FirstOccurrence).mid(0, 2).join(QLatin1Char(',')),
              QStringLiteral("F1:SELECT,F2:DROP TABLE"));
    EXPECT_EQ(ids(StatementKind::Update, PassKind::FirstOccurrence).first(), QStringLiteral("F1:UPDATE"));
    EXPECT_EQ(ids(StatementKind::Delete, PassKind::FirstOccurrence).first(), QStringLiteral("F1:DELETE"));

    // Finds a pass by id alone, whatever its kind or literal.
    const auto has = [](StatementKind k, const char* id) {
        for (const KeywordPass& p : passesFor(k))
            if (p.id == QLatin1String(id)) return true;
        return false;
    };
    // E5 " INTO " (APPEND), E7 "INTO" (MAKE TABLE), E9 " SET " (all but SELECT).
    const struct {
        // Each bool tells whether that box's table holds the pass named in the comment above.
        StatementKind k;
        bool e5, e7, e9;
    } rows[] = {
        {StatementKind::Select, false, false, false},  {StatementKind::Update, false, false, true},
        {StatementKind::Delete, false, false, true},   {StatementKind::Append, true, false, true},
        {StatementKind::MakeTable, false, true, true},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(has(r.k, "E5"), r.e5);
        EXPECT_EQ(has(r.k, "E7"), r.e7);
        EXPECT_EQ(has(r.k, "E9"), r.e9);
    }
}

TEST(SQLKeywordColours, OperatorPassesColourTheNameAlone)
{
    // The operator passes are built separately from the box tables and are numbered O1 to O49.
    const std::vector<KeywordPass> ops = buildOperatorPasses();
    ASSERT_EQ(ops.size(), 49u);
    // runBegins 1 skips the leading operator character, and runLength covers just the name without
    // its bracket. For example, "+COUNT(" colours offsets 1–5 of the match, the letters COUNT.
    const struct {
        std::size_t index;
        const char* literal;
        int length;
    } rows[] = {
        {0, "+SUM(", 3},  {4, "+COUNT(", 5}, {5, "+STDEV(", 5}, {7, "-SUM(", 3},
        {27, "*VAR(", 3}, {28, "&SUM(", 3},  {48, "<VAR(", 3},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(ops[r.index].literal, QLatin1String(r.literal));
        EXPECT_EQ(ops[r.index].runBegins, 1);
        EXPECT_EQ(ops[r.index].runLength, r.length);
        EXPECT_EQ(ops[r.index].colour, palette::brown);
    }
    EXPECT_EQ(ops.front().id, QStringLiteral("O1"));
    EXPECT_EQ(ops.back().id, QStringLiteral("O49"));
}

}  // namespace
