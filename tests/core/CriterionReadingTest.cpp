// A criterion read once: its comparisons, where the field goes before each, and the values each
// compares, under each engine's reading; never inside a literal, a quoted name, a comment or a
// subquery. Also the parameter markers, the flags the typed-cell check reads, and ISO dates.
#include "core/CriterionReading.h"
#include "platform/data/DataTypes.h"
#include "tests/support/StringPrinting.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

CriterionSyntax syntaxOf(SqlEngine engine, const char* dateDelimiter = "'") { return {engine, q(dateDelimiter)}; }

// The values of the comparisons that begin conditions, LIKE patterns aside, joined by " | ".
QString valuesOf(const CriterionReading& r)
{
    QStringList values;
    for (const Comparison& c : r.comparisons) {
        if (!c.condition || c.kind == Comparison::Kind::Like) continue;
        for (const CriterionValue& v : c.values) values << r.at(v.span).toString();
    }
    return values.join(q(" | "));
}

// The cell with a ^ where the field goes before each comparison.
QString fieldPlaces(const CriterionReading& r)
{
    QString out = r.text;
    for (auto c = r.comparisons.rbegin(); c != r.comparisons.rend(); ++c) out.insert(c->fieldAt, u'^');
    return out;
}

struct ValueCase {
    const char* condition;
    const char* values;
};

const ValueCase kValues[] = {
    {"= 5", "5"},
    {"<>5", "5"},
    {">=2022-01-01", "2022-01-01"},
    {"<= 2021-07-03 2:05 pm ", "2021-07-03 2:05 pm"},
    {"< 1 AND > 2 OR = 3", "1 | 2 | 3"},
    {"> 2022-01-01 and < 2023-01-01", "2022-01-01 | 2023-01-01"},
    {"BETWEEN 01/02/2022 AND 3 Jul 2021", "01/02/2022 | 3 Jul 2021"},
    {"NOT BETWEEN 1 AND 2 OR < 0", "1 | 2 | 0"},
    {"IN (2021-07-03, 2021-07-04)", "2021-07-03 | 2021-07-04"},
    {"not in(1,'a, b', f(2, 3))", "1 | 'a, b' | f(2, 3)"},
    {"(> 1 AND < 5) OR (= 9)", "1 | 5 | 9"},
    {"= 'a = b' AND <> [c<d]", "'a = b' | [c<d]"},
    {"= (SELECT MAX(x) FROM t WHERE y > 2) OR < 4", "(SELECT MAX(x) FROM t WHERE y > 2) | 4"},
    {"IN (SELECT x FROM t WHERE y = 1)", ""},
    {"EXISTS (SELECT 1 FROM t WHERE y = 1) AND > 3", "3"},
    {"CASE WHEN x > 1 THEN 1 END = 1", ""},
    {"LIKE 'a%' AND NOT LIKE 'b%'", ""},
    {"IS NULL OR = 2", "NULL | 2"},
    {"= ", ""},
    {"> 1 -- = 2", "1"},
    // A grouped number or a currency value is one value; a comma ends a value only in a list.
    {"< 1,000.5 OR > $1,000", "1,000.5 | $1,000"},
    {"IN (1,000, 2)", "1 | 000 | 2"},
    {"= CASE WHEN x > 1 AND y < 2 THEN 1 END OR = 3", "CASE WHEN x > 1 AND y < 2 THEN 1 END | 3"},
};

void PrintTo(const ValueCase& c, std::ostream* os) { *os << '"' << c.condition << '"'; }

class CriterionValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(CriterionValues, AreEachValueOfTheCell)
{
    const CriterionReading r = ReadCriterion(q(GetParam().condition), CriterionSyntax{});
    EXPECT_EQ(valuesOf(r), q(GetParam().values));
}

INSTANTIATE_TEST_SUITE_P(Cases, CriterionValues, ::testing::ValuesIn(kValues));

// Where the field goes, by each engine's reading of literals, names and comments.
struct PlaceCase {
    SqlEngine engine;
    const char* cell;
    const char* places;  // the cell with ^ where the field goes
    bool conforms = true;
};

constexpr auto kOther = SqlEngine::Other;
constexpr auto kSqlite = SqlEngine::SQLite;
constexpr auto kPostgres = SqlEngine::PostgreSQL;
constexpr auto kMySql = SqlEngine::MySQL;

const PlaceCase kPlaces[] = {
    {kSqlite, "= \"a<b\"", "^= \"a<b\""},
    {kSqlite, "<> \"x>y\" AND <> 'Madrid'", "^<> \"x>y\" AND ^<> 'Madrid'"},
    {kSqlite, "= [a<b] OR = `c>=d`", "^= [a<b] OR ^= `c>=d`"},
    {kPostgres, "= \"a<b\" OR = E'x\\'<y'", "^= \"a<b\" OR ^= E'x\\'<y'"},
    {kPostgres, "= $$a<b$$ OR > $t$=$t$", "^= $$a<b$$ OR ^> $t$=$t$"},
    {kMySql, "= \"a<b\" OR = 'x\\'>'", "^= \"a<b\" OR ^= 'x\\'>'"},
    {kOther, "= 5 /* < 4 */ OR > 6 -- = 7", "^= 5 /* < 4 */ OR ^> 6 -- = 7"},
    {kSqlite, "LIKE \"%=%\"", "^LIKE \"%=%\""},
    {kSqlite, "BETWEEN 1 AND 5 OR = 1000", "^BETWEEN 1 AND 5 OR ^= 1000"},
    {kSqlite, "IS NULL OR = 1/2/2022", "^IS NULL OR ^= 1/2/2022"},
    {kSqlite, "LIKE 'a%' OR = 'abc'", "^LIKE 'a%' OR ^= 'abc'"},
    {kSqlite, "IS NOT NULL AND NOT LIKE 'a%' OR NOT IN (1) OR NOT BETWEEN 1 AND 2",
     "^IS NOT NULL AND ^NOT LIKE 'a%' OR ^NOT IN (1) OR NOT ^BETWEEN 1 AND 2"},
    {kSqlite, "NOT (= 1 OR = 2)", "NOT (^= 1 OR ^= 2)"},
    {kSqlite, "= (SELECT 1 FROM t AS a JOIN b ON a.x = b.y)", "^= (SELECT 1 FROM t AS a JOIN b ON a.x = b.y)"},
    {kSqlite, "EXISTS (SELECT 1 FROM t JOIN u ON t.a = u.a)", "EXISTS (SELECT 1 FROM t JOIN u ON t.a = u.a)"},
    {kSqlite, "= 1 WHERE x = 2", "^= 1 WHERE x = 2"},
    {kSqlite, "#= 1", "#^= 1", false},
    {kMySql, "#2022-01-01# = 1", "#2022-01-01# ^= 1", false},
    // Not the shape of a criterion: an operand before an operator.
    {kSqlite, "x = 5", "x ^= 5", false},
    {kSqlite, "= 5 AND x = 3", "^= 5 AND x ^= 3", false},
    {kSqlite, "= 5 AND", "^= 5 AND", false},
    {kSqlite, "NOT", "NOT", false},
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << '"' << c.cell << '"'; }

class CriterionPlaces : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(CriterionPlaces, AreBeforeEachComparisonOfTheEnginesReading)
{
    const PlaceCase& c = GetParam();
    const CriterionReading r = ReadCriterion(q(c.cell), syntaxOf(c.engine, c.engine == kMySql ? "#" : "'"));
    EXPECT_EQ(fieldPlaces(r), q(c.places));
    EXPECT_EQ(r.conforms, c.conforms);
}

INSTANTIATE_TEST_SUITE_P(Cases, CriterionPlaces, ::testing::ValuesIn(kPlaces));

// Each comparison from its operator to its end, "(subquery)" after an IN whose list is one, and
// "!" after each value that is not one closed expression; comparisons joined by " | ".
QString extentsOf(const CriterionReading& r)
{
    QStringList out;
    for (const Comparison& c : r.comparisons) {
        QString one = r.text.mid(c.op.begin, c.end - c.op.begin);
        if (c.subquery) one += q(" (subquery)");
        for (const CriterionValue& v : c.values)
            if (!v.closed) one += q(" !") + r.at(v.span).toString();
        out << one;
    }
    return out.join(q(" | "));
}

TEST(CriterionReading, ComparisonsKnowTheirEndTheirSubqueryAndTheirOpenValues)
{
    const struct {
        const char* cell;
        const char* extents;
    } cases[] = {
        {"IN (1, f(2)) OR = 3", "IN (1, f(2)) | = 3"},
        {"NOT IN ( 1 ) AND > 2", "NOT IN ( 1 ) | > 2"},
        {"BETWEEN 1 AND 2 OR IS NULL", "BETWEEN 1 AND 2 | IS NULL"},
        {"= ", "="},
        {"IN (1, 2", "IN (1, 2"},
        {"IN ()", "IN ()"},
        {"IN (SELECT x FROM t WHERE y IN (1)) AND > 1", "IN (SELECT x FROM t WHERE y IN (1)) (subquery) | > 1"},
        {"not in ( values (1), (2))", "not in ( values (1), (2)) (subquery)"},
        {"IN ((SELECT 1))", "IN ((SELECT 1))"},
        {"= 'a(' OR = [b)] OR = (1 + f(2))", "= 'a(' | = [b)] | = (1 + f(2))"},
        {"= CASE WHEN x > 1 THEN 1 END OR = 3", "= CASE WHEN x > 1 THEN 1 END | = 3"},
        // A CASE without its END runs to the end of the cell, past the ')' of its list (which still
        // ends the IN) and over the comparisons after it.
        {"= CASE WHEN x > 1 THEN 1 OR = 3", "= CASE WHEN x > 1 THEN 1 OR = 3 !CASE WHEN x > 1 THEN 1 OR = 3"},
        {"IN (1, CASE WHEN x THEN 2) OR = 3", "IN (1, CASE WHEN x THEN 2) !CASE WHEN x THEN 2) OR = 3 | = 3"},
        {"= f(1) END", "= f(1) END !f(1) END"},
        {"= (1", "= (1 !(1"},
        {"= (", "= ( !("},
        {"= CASE", "= CASE !CASE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(extentsOf(ReadCriterion(q(c.cell), syntaxOf(kSqlite))), q(c.extents));
    }
}

TEST(CriterionReading, FindsParameterMarkersOutsideLiteralsOnly)
{
    struct Case {
        SqlEngine engine;
        const char* text;
        const char* markers;
    };
    const Case cases[] = {
        {kSqlite, "= $5", "$5"},
        {kSqlite, "> $100 AND < ? OR = :a OR = @b1", "$100 | ? | :a | @b1"},
        {kSqlite, "= '$5' OR = \"?\" OR = [:a]", ""},
        {kPostgres, "= '5'::integer OR = $1", "$1"},
        {kPostgres, "= $$?$$", ""},
        {kSqlite, "= a$b", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const CriterionReading r = ReadEnteredCriterion(q(c.text), syntaxOf(c.engine));
        QStringList markers;
        for (const ParameterMarker& m : r.parameters) markers << r.at(m.span).toString();
        EXPECT_EQ(markers.join(q(" | ")), q(c.markers));
    }
}

// A text begins a condition with an operator or EXISTS, after any NOT and groups; IN takes a list
// or a subquery, BETWEEN two values joined by AND and LIKE a pattern other than plain words, so
// these words before anything else are text.
TEST(CriterionReading, BeginsAsConditionOnlyWithAnOperator)
{
    const struct {
        const char* text;
        bool begins;
    } cases[] = {
        {"BETWEEN 1 AND 5 OR = 1000", true},
        {"(> 5 OR < 2)", true},
        {"NOT (= 1)", true},
        {"NOT IN (1)", true},
        {"in ('a')", true},
        {"EXISTS (SELECT 1)", true},
        {"(SELECT 1)", false},
        {"(none)", false},
        {"NOT abc", false},
        {"In Stock", false},
        {"Not In Stock", false},
        {"In Between", false},
        {"Between Jobs", false},
        {"Between 1 AND", false},
        {"Like New", false},
        {"Not Like New York", false},
        {"LIKE 'New%'", true},
        {"LIKE 5", true},
        {"Unlikely", false},
        {"x = 5", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadCriterion(q(c.text), {}).beginsAsCondition, c.begins) << c.text;
    EXPECT_TRUE(ReadCriterion(q("In Stock"), {}).comparisons.empty());
}

// One closed condition: the first ')' that closes nothing, the first WHERE outside a subquery, or
// the '(' left open, with where it stands.
TEST(CriterionReading, FindsWhatKeepsACellFromBeingOneClosedCondition)
{
    using K = CriterionFault::Kind;
    const struct {
        const char* text;
        K kind;
        qsizetype at;
    } cases[] = {
        {"= 1 OR (= 2", K::OpenGroup, 7},
        {"= 'x')", K::StrayClose, 5},
        {"= 5) UNION SELECT name, type FROM sqlite_master WHERE (1 = 1", K::StrayClose, 3},
        {"= 1 WHERE x = 2", K::OuterWhere, 4},
        {"IN (1 where 2)", K::OuterWhere, 6},
        {"= ')' OR = \"(\" OR = [)]", K::None, 0},
        {"= (SELECT MAX(x) FROM t WHERE (y = 1))", K::None, 0},
        {"EXISTS (SELECT 1 FROM t WHERE a IN (SELECT b FROM u WHERE c = 1))", K::None, 0},
        {"= 5 -- )", K::None, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CriterionReading r = ReadCriterion(q(c.text), syntaxOf(kSqlite));
        EXPECT_EQ(r.shapeFault.kind, c.kind);
        if (c.kind != K::None) EXPECT_EQ(r.shapeFault.at, c.at);
    }
    EXPECT_EQ(DescribeCriterionFault(ReadCriterion(q("= 1 OR (= 2"), {}).shapeFault),
              q("the '(' at position 8 is never closed"));
    EXPECT_EQ(DescribeCriterionFault(ReadCriterion(q("= 'x')"), {}).shapeFault, 2),
              q("the ')' at position 8 closes no '('"));
    EXPECT_EQ(DescribeCriterionFault(ReadCriterion(q("= 1 where 2"), {}).shapeFault),
              q("where at position 5 stands outside a subquery"));
}

// A known engine's text is checked under its own reading; a text for an engine of unknown rules
// under every engine's, and the fault says so.
TEST(CriterionReading, EnteredTextsAreCheckedUnderTheReadingTheyRunUnder)
{
    const CriterionSyntax sqlite = syntaxOf(kSqlite);
    const CriterionSyntax postgres = syntaxOf(kPostgres);
    const CriterionSyntax other = syntaxOf(kOther);
    EXPECT_TRUE(ReadEnteredCriterion(q("= 'Madrid' -- the capital"), sqlite).holdsComment);
    EXPECT_FALSE(ReadEnteredCriterion(q("= 5 # five"), sqlite).holdsComment);
    EXPECT_TRUE(ReadEnteredCriterion(q("= 5 # five"), other).holdsComment);
    EXPECT_FALSE(ReadEnteredCriterion(q("= '-- x'"), sqlite).holdsComment);
    EXPECT_FALSE(ReadEnteredCriterion(q("= #2021-07-03#"), syntaxOf(kSqlite, "#")).holdsComment);
    // Closed literals: a backslash escapes nothing in SQLite's, nor in PostgreSQL's ordinary ones.
    const CriterionReading closed = ReadEnteredCriterion(q("= 'a\\' OR = '#1'"), sqlite);
    EXPECT_FALSE(closed.holdsComment || closed.holdsSeparator);
    const CriterionReading elsewhere = ReadEnteredCriterion(q("= 'a\\' OR = '#1'"), other);
    ASSERT_TRUE(elsewhere.holdsComment);
    EXPECT_EQ(DescribeCriterionFault(elsewhere.commentFault),
              q("# at position 14 opens a comment as some of the engines the statement may run on read it"));
    for (const char* text : {"= E'a\\'b'", "= $q$--$q$", "= $$a;b$$"}) {
        const CriterionReading r = ReadEnteredCriterion(q(text), postgres);
        EXPECT_FALSE(r.holdsComment || r.holdsSeparator) << text;
    }
    EXPECT_TRUE(ReadEnteredCriterion(q("= 5; DROP TABLE t"), sqlite).holdsSeparator);
    EXPECT_EQ(DescribeCriterionFault(ReadEnteredCriterion(q("= 5; DROP TABLE t"), sqlite).separatorFault),
              q("the ';' at position 4 stands outside a quoted text"));
    EXPECT_EQ(DescribeCriterionFault(ReadEnteredCriterion(q("= 'abc"), sqlite).separatorFault),
              q("the ' at position 3 is never closed"));
    EXPECT_EQ(DescribeCriterionFault(ReadEnteredCriterion(q("= $$abc"), postgres).separatorFault),
              q("the $$ at position 3 is never closed"));
    EXPECT_FALSE(ReadEnteredCriterion(q("= 'a;b'"), sqlite).holdsSeparator);
}

TEST(CriterionReading, ValuesKnowTheirFormAndColumn)
{
    const CriterionReading r =
        ReadCriterion(q("= '2022-01-02' OR = #2022# OR = [x] OR = 5"), syntaxOf(kSqlite, "#"), adDBTimeStamp);
    EXPECT_EQ(r.family, ValueFamily::Date);
    ASSERT_EQ(r.comparisons.size(), 4U);
    using F = CriterionValue::Form;
    const F forms[] = {F::Literal, F::Delimited, F::Name, F::Bare};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_EQ(r.comparisons[i].values.size(), 1U);
        EXPECT_EQ(r.comparisons[i].values[0].form, forms[i]) << i;
    }
    EXPECT_EQ(r.at(r.comparisons[0].values[0].inside), q("2022-01-02"));
}

TEST(CriterionReading, IsoDatesAreThoseThatExist)
{
    EXPECT_TRUE(IsoDateOf(u"2022-01-02"));
    EXPECT_EQ(*IsoDateOf(u"2022-01-02T10:30:05.250"), QDateTime(QDate(2022, 1, 2), QTime(10, 30, 5)));
    EXPECT_EQ(*IsoDateOf(u"2022-01-02 10:30"), QDateTime(QDate(2022, 1, 2), QTime(10, 30)));
    EXPECT_FALSE(IsoDateOf(u"2023-02-29"));
    EXPECT_TRUE(IsIsoDateShaped(u"2023-02-29"));
    EXPECT_FALSE(IsoDateOf(u"2022-01-02 25:00"));
    EXPECT_FALSE(IsIsoDateShaped(u"02/01/2022"));
    EXPECT_FALSE(IsIsoDateShaped(u"2022-1-2"));
}

}  // namespace
