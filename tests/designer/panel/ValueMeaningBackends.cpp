// One value rule for every place a value enters: each kind of value (grouped numbers in and out of
// lists, plain numbers with leading zeros, an exponent or a sign, numbers grouped in another
// style or with a decimal comma, other currency signs, dates beside expressions and with
// fractions of a second, dates with a part missing, quoted dates that name no day or are spelt
// other than ISO's way, a time on a DATE column, a date on a numeric column, a calculated field,
// text beginning with the word In, Between or Like or holding operator letters, unbalanced
// parentheses, a WHERE or a comma that would reach out of a SET value) in each position (a cell
// alone, the values of a chain, BETWEEN, IN, the panel's value box, the keypad's text, a SET
// value, a DELETE) on each engine (SQLite natively, SQLite through its ODBC driver, PostgreSQL
// through ODBC). The widget-free rules the grid, the keypad, the panel and the SET grid call make
// the texts, the clause writer the statement, typed by the connection's own catalog; the rows are
// counted, and what a DELETE or an UPDATE changed is read back, by the database's other client
// and compared with SQL written by hand for what the user meant. A value that cannot stand is
// refused with its reason in every position.
//
// To add a kind, add a row to kRows: the value typed, the column, the value written by hand for
// what it means there (nullptr: refused, with part of the reason), and where it is typed.
#include "tests/designer/panel/BackendDesigner.h"

#include "core/SqlNames.h"
#include "designer/panel/rules/CriterionCondition.h"
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/panel/rules/TypedSetValue.h"
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/Connection.h"
#include "tests/support/StringPrinting.h"

#include <QRegularExpression>
#include <map>

using namespace tvl;
using tvltest::Backend;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// ---- the data ----

// Table vm, and its twins: vm0 keeps the rows, vm_hand takes the statements written by hand.
//   t (varchar) codes, numbers as text and grouped numbers; n (integer); m (numeric, adNumeric);
//   d (date) days, one of them today; ts (timestamp) times with milliseconds.
QString tableOf(const char* name)
{
    return q("CREATE TABLE %1 (id integer PRIMARY KEY, t varchar(20), n integer, m numeric(12,2), d date, "
             "ts timestamp)")
        .arg(q(name));
}

const char* const kRowsOfVm = "(1, '007', 7, 7, '2022-01-02', '2022-01-02 10:00:00.200'), "
                              "(2, '7', 1000, 1000.5, '2022-01-03', '2022-01-02 10:00:00.500'), "
                              "(3, '1e5', 2000, 2000, date('now'), '2022-01-02 10:00:00.700'), "
                              "(4, '100000', 1, 100000, '2022-01-01', '2022-01-02 00:00:00'), "
                              "(5, '+5', 0, 5, '2022-01-02', '2022-01-03 00:00:00'), "
                              "(6, '5', 6, 1, NULL, NULL), "
                              "(7, '1,000', 100, 0, '2022-01-04', '2022-01-02 10:00:00'), "
                              "(8, '1000', 2, 1000, '2022-01-02', '2022-01-02 10:00:01'), "
                              "(9, '1.000,50', NULL, NULL, NULL, NULL), "
                              "(10, '1 000', NULL, NULL, NULL, NULL), "
                              "(11, '2023-02-29', NULL, NULL, NULL, NULL), "
                              "(12, NULL, NULL, NULL, NULL, NULL), "
                              "(13, 'In Stock', NULL, NULL, NULL, NULL), "
                              "(14, 'Not In Stock', NULL, NULL, NULL, NULL), "
                              "(15, 'Unlikely', NULL, NULL, NULL, NULL), "
                              "(16, 'E=mc2', NULL, NULL, NULL, NULL), "
                              "(17, 'x<y', NULL, NULL, NULL, NULL), "
                              "(18, '(none)', NULL, NULL, NULL, NULL), "
                              "(19, 'Between Jobs', NULL, NULL, NULL, NULL), "
                              "(20, 'Like New', NULL, NULL, NULL, NULL)";

QStringList vmSchema()
{
    QStringList statements;
    for (const char* name : {"vm0", "vm", "vm_hand"}) {
        statements << tableOf(name);
        statements << q("INSERT INTO %1 VALUES ").arg(q(name)) + q(kRowsOfVm);
    }
    return statements;
}

// ---- the table ----

enum Position : unsigned {
    Cell = 1,           // the value alone in a cell: {v}                          C = {m}
    Chain = 2,          // IS NULL OR = {v} OR = {w}                              C IS NULL OR C = {m} OR C = {mw}
    Between = 4,        // BETWEEN {v} AND {w}                                    C BETWEEN {m} AND {mw}
    In = 8,             // IN ({v}, {w})                                          C IN ({m}, {mw})
    List = 16,          // IN ({v})                                               C IN ({m})
    Panel = 32,         // the panel's value box, operator =                      C = {m}
    Keypad = 64,        // the keypad's text >{v}                                 C > {m}
    Set = 128,          // UPDATE: the SET value {v} on the row of id 6           SET C = {m}
    Delete = 256,       // DELETE: NOT IN ({v}, {w}) (with List: NOT IN ({v}))    C NOT IN ({m}, {mw})
    DeleteAlone = 512,  // DELETE: the value alone in the cell: {v}             C = {m}
    kEveryPosition = Cell | Chain | Between | In | Panel | Keypad | Set | Delete,
    kAlone = Cell | Panel | DeleteAlone,  // a value that stands alone (typed as SQL it is SQL)
    kTyped = kEveryPosition & ~Panel,     // a quoted value in the value box is a text with apostrophes
};

struct Row {
    const char* kind;
    const char* column;       // t n m d ts, or D: the calculated field date(vm.d)
    const char* v;            // what the user types
    const char* m;            // v written by hand for what it means on the column; nullptr: refused
    const char* reason = "";  // refused: part of the message, in every position
    const char* w = nullptr;  // the second value of a chain, BETWEEN and IN (none: v)
    const char* mw = nullptr;
    unsigned positions = kEveryPosition;
};

const Row kRows[] = {
    // Grouped numbers, in and out of lists: the number by the display settings, a text on a text
    // column; a list whose commas could stand between thousands is refused, never split.
    {"grouped number", "n", "1,000", "1000", "", "2,000", "2000"},
    {"grouped number", "m", "$1,000.50", "1000.50"},
    {"grouped number", "t", "1,000", "'1,000'"},
    {"grouped number in a list without blanks", "n", "1,000", nullptr, "1,000 in a list could be one number", nullptr,
     nullptr, List | Delete},
    {"list without blanks", "n", "7,1000", "7, 1000", "", nullptr, nullptr, List | Delete},
    {"grouped other than in threes", "n", "1,5", nullptr, "1,5 is not a number"},
    // A decimal comma: the advice names the decimal point.
    {"decimal comma", "m", "834,86", nullptr, "If the comma marks the decimals, write 834.86."},
    // Alone on a number column a value is a number or refused: the display settings' currency sign
    // is $, so another sign or a per cent is no number.
    {"other currency sign", "m", "£20", nullptr, "£20 is not a number", nullptr, nullptr, kAlone},
    {"other currency sign", "m", "€15", nullptr, "€15 is not a number", nullptr, nullptr, kAlone},
    {"per cent", "n", "15%", nullptr, "15% is not a number", nullptr, nullptr, kAlone},
    // A list without its '(' is refused for its parenthesis, not taken for a text.
    {"IN without its parenthesis", "n", "IN 1, 2)", nullptr, "the ')' at position 8 closes no '('", nullptr, nullptr,
     Cell | DeleteAlone},
    // Plain numbers: on a text column the text typed, on a numeric column the number.
    {"leading zeros", "t", "007", "'007'"},
    {"exponent", "t", "1e5", "'1e5'"},
    {"sign", "t", "+5", "'+5'"},
    {"number with a blank after it", "t", "5 ", "'5'", "", nullptr, nullptr, kAlone},
    {"leading zeros", "n", "007", "7"},
    {"exponent", "m", "1e5", "100000"},
    {"sign", "n", "+5", "5"},
    // Numbers grouped in another style: refused on a numeric column, the text on a text column.
    {"blank grouping", "n", "1 000", nullptr, "1 000 is not a number as the display settings write one"},
    {"point grouping", "m", "1.000,50", nullptr, "1.000,50 is not a number as the display settings write one"},
    {"blank grouping", "t", "1 000", "'1 000'"},
    {"point grouping", "t", "1.000,50", "'1.000,50'"},
    // Dates beside expressions and with fractions of a second, compared by date value.
    {"date beside an expression", "d", "2022-01-02", "'2022-01-02'", "", "date('now')", "date('now')"},
    {"fraction of a second", "ts", "2022-01-02 10:00:00.5", "'2022-01-02 10:00:00.500'", "", "'2022-01-02 10:00:00.7'",
     "'2022-01-02 10:00:00.700'"},
    // A date with a part missing is no date the engine may compute, alone or after an operator; an
    // expression stays an expression.
    {"partial date", "d", "1/2024", nullptr, "1/2024 is not a whole date"},
    {"partial date", "d", "2023-12", nullptr, "2023-12 is not a whole date"},
    {"partial date", "ts", "12/2021", nullptr, "12/2021 is not a whole date"},
    {"partial date", "d", "Jan 2022", nullptr, "Jan 2022 is not a whole date"},
    {"partial date", "d", "1/2", nullptr, "1/2 is not a whole date"},
    {"number on a date column", "d", "2004", nullptr, "2004 is not a whole date"},
    {"subquery on a date column", "d", "(SELECT MAX(d) FROM vm0)", "(SELECT MAX(d) FROM vm0)", "", nullptr, nullptr,
     Chain | Between | In | Keypad | Set | Delete},
    // Quoted dates that name no day: refused where the column holds dates, text on a text column.
    {"quoted impossible date", "d", "'2023-02-29'", nullptr, "2023-02-29 is not a date", nullptr, nullptr, kTyped},
    {"quoted impossible date", "t", "'2023-02-29'", "'2023-02-29'", "", nullptr, nullptr, kTyped},
    // A quoted date in another spelling on a date column is the day the date pattern reads (the
    // control's pattern puts the month first) on every engine, or refused.
    {"quoted non-ISO date", "d", "'01/02/2022'", "'2022-01-02'", "", nullptr, nullptr, kTyped},
    {"quoted impossible non-ISO date", "d", "'11/31/2022'", nullptr, "11/31/2022 is not a date", nullptr, nullptr,
     kTyped},
    // A time of day on a DATE column, a date on a numeric column: refused on every engine.
    {"time on a date column", "d", "1/2/2022 10:30", nullptr, "holds a time of day"},
    {"time on a date column", "d", "'2022-01-02 10:30'", nullptr, "holds a time of day", nullptr, nullptr, kTyped},
    {"date on a numeric column", "m", "1/2/2022", nullptr, "is a date, but the column holds numbers"},
    // A calculated field: a date is a date in every position, a quoted day that does not exist is
    // refused.
    {"calculated date", "D", "1/2/2022", "'2022-01-02'", "", nullptr, nullptr,
     Cell | Chain | Between | In | Panel | Keypad},
    {"calculated quoted impossible date", "D", "'2023-02-29'", nullptr, "2023-02-29 is not a date", nullptr, nullptr,
     Cell | Chain | Between | In | Keypad},
    // Text that begins with the word In, or holds operator letters, typed alone: a value (an IN
    // needs a list, a condition an operator set apart), as in the panel's value box.
    {"In-words", "t", "In Stock", "'In Stock'", "", nullptr, nullptr, Cell | Panel},
    {"In-words", "t", "Not In Stock", "'Not In Stock'", "", nullptr, nullptr, Cell | Panel},
    {"In-words", "t", "In Between", "'In Between'", "", nullptr, nullptr, Cell | Panel},
    {"operator letters in text", "t", "Unlikely", "'Unlikely'", "", nullptr, nullptr, Cell | Panel},
    {"operator letters in text", "t", "E=mc2", "'E=mc2'", "", nullptr, nullptr, Cell | Panel},
    {"operator letters in text", "t", "x<y", "'x<y'", "", nullptr, nullptr, Cell | Panel},
    {"operator letters in text", "t", "(none)", "'(none)'", "", nullptr, nullptr, Cell | Panel},
    // Text that begins with Between or Like but is no such condition is a text as well.
    {"Between-words", "t", "Between Jobs", "'Between Jobs'", "", nullptr, nullptr, kAlone},
    {"Like-words", "t", "Like New", "'Like New'", "", nullptr, nullptr, kAlone},
    // A condition that reaches past its parentheses, or holds WHERE outside a subquery, would join
    // the conditions around the cell: refused in every position where it is typed as SQL.
    {"unbalanced parentheses", "n", "7)", nullptr, "closes no '('", nullptr, nullptr,
     Chain | Between | In | Keypad | Set | Delete},
    {"unbalanced parentheses", "n", "(7", nullptr, "is never closed", nullptr, nullptr,
     Chain | Between | In | Keypad | Set | Delete},
    {"WHERE outside a subquery", "n", "7 WHERE 1 = 1", nullptr, "stands outside a subquery", nullptr, nullptr,
     Chain | Between | In | Keypad | Set | Delete},
    // A SET value is one closed value: a WHERE, a comma outside parentheses or parentheses that
    // two cells close together would change rows or columns the user did not mean.
    {"SET value with a WHERE", "t", "'x' WHERE id = 1", nullptr, "WHERE at position 5 stands outside a subquery",
     nullptr, nullptr, Set},
    {"SET value with a comma", "t", "'x', n = 0", nullptr, "the ',' at position 4 stands outside parentheses", nullptr,
     nullptr, Set},
    {"SET values closing each other", "n", "(SELECT 9 WHERE 1 IN (1", nullptr, "the '(' at position 1 is never closed",
     nullptr, nullptr, Set},
    {"SET values closing each other", "n", "7))", nullptr, "the ')' at position 2 closes no '('", nullptr, nullptr,
     Set},
};

struct Template {
    Position position;
    const char* name;
    const char* typed;   // {v}, {w}
    const char* byHand;  // {m}, {mw}
};

const Template kTemplates[] = {
    {Cell, "cell", "{v}", "C = {m}"},
    {Chain, "chain", "IS NULL OR = {v} OR = {w}", "C IS NULL OR C = {m} OR C = {mw}"},
    {Between, "between", "BETWEEN {v} AND {w}", "C BETWEEN {m} AND {mw}"},
    {In, "in", "IN ({v}, {w})", "C IN ({m}, {mw})"},
    {List, "list", "IN ({v})", "C IN ({m})"},
    {Panel, "panel", "{v}", "C = {m}"},
    {Keypad, "keypad", ">{v}", "C > {m}"},
};

QString filled(const char* pattern, const Row& r)
{
    QString out = q(pattern);
    out.replace(q("{v}"), q(r.v)).replace(q("{w}"), q(r.w ? r.w : r.v));
    if (r.m) out.replace(q("{mw}"), q(r.mw ? r.mw : r.m)).replace(q("{m}"), q(r.m));
    return out;
}

// The column as the hand writes it.
QString byHandColumn(const Row& r) { return q(r.column) == q("D") ? q("date(d)") : q(r.column); }

QString withColumn(const QString& text, const Row& r)
{
    static const QRegularExpression c(QStringLiteral("\\bC\\b"));
    QString out = text;
    return out.replace(c, byHandColumn(r));
}

std::string nameOf(const Row& r, const char* position)
{
    return std::string(r.kind) + " / " + r.column + " / " + position + " / " + r.v;
}

// ---- the designer's rules on each backend ----

class ValueMeaningBackends : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite() { suite.start(q("vm"), vmSchema()); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        database = suite.database(GetParam());
        if (!database) return;
        connection = Connection::create();
        const Status st = connection->Open(database->connectionString(), database->user(), database->password());
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        settings.engine = ConnectedEngine(connection);
        // The types as the connection's catalog gives them.
        Result<RecordsetPtr> rs = connection->ExecuteQuery(q("SELECT * FROM vm WHERE 1 = 0"));
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        for (int i = 0; i < rs.value()->FieldCount(); ++i)
            types[rs.value()->FieldAt(i).name.toLower()] = rs.value()->FieldAt(i).type;
        types[q("D")] = 0;  // a calculated field: the catalog does not know it
    }

    long typeOf(const Row& r) const { return types.at(q(r.column)); }
    static QString gridColumn(const Row& r) { return q(r.column) == q("D") ? q("D") : q("vm.") + q(r.column); }

    // The WHERE clause the generator writes for the cell under the row's column.
    QString whereOf(const Row& r, const QString& cell) const
    {
        CriteriaGrid grid;
        grid.columns << gridColumn(r);
        grid.rows.push_back({cell});
        const std::vector<AliasRow> aliases{{q("date(vm.d)"), q("D")}};
        const long type = typeOf(r);
        return sqlgen::CriteriaClauseText(grid, aliases, q("WHERE "), settings.syntax(),
                                          [type](const QString&) { return type; });
    }

    // The condition text of a position, or the refusal's message.
    struct Entered {
        QString cell;
        QString refusal;
    };
    Entered enter(const Template& t, const Row& r) const
    {
        if (t.position == Panel) {
            const std::optional<panel::CriterionCondition> c =
                panel::BuildCriterionCondition(q("="), q(r.v), QString(), typeOf(r), settings);
            return {c->text, c->refusal};
        }
        const panel::TypedCriterion typed = panel::NormaliseTypedCriterion(filled(t.typed, r), settings, typeOf(r));
        return {typed.text, typed.refused() ? typed.prompt : QString()};
    }

    // The designer's statement on vm and the hand's on vm_hand leave the same rows.
    void expectSameChange(const std::string& name, const QString& designer, const QString& byHand)
    {
        SCOPED_TRACE(name);
        const Status ran = connection->Execute(designer);
        ASSERT_TRUE(ran.isOk()) << ran.description().toStdString() << "\n" << designer.toStdString();
        ASSERT_TRUE(database->run(byHand)) << byHand.toStdString();
        const QString dump = q("SELECT id, t, n, m, d, ts FROM %1 ORDER BY id");
        EXPECT_EQ(database->read(dump.arg(q("vm"))), database->read(dump.arg(q("vm_hand"))))
            << designer.toStdString() << "\n"
            << byHand.toStdString();
        // Something changed: not two statements that did nothing.
        EXPECT_NE(database->read(dump.arg(q("vm"))), database->read(dump.arg(q("vm0")))) << designer.toStdString();
        for (const char* table : {"vm", "vm_hand"}) {
            ASSERT_TRUE(database->run(q("DELETE FROM %1").arg(q(table))));
            ASSERT_TRUE(database->run(q("INSERT INTO %1 SELECT * FROM vm0").arg(q(table))));
        }
    }

    void expectRefused(const std::string& name, const QString& refusal, const Row& r)
    {
        EXPECT_TRUE(refusal.contains(q(r.reason))) << name << ": " << refusal.toStdString();
    }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    ConnectionPtr connection;
    panel::ConditionSettings settings;  // the control's defaults, the engine connected
    std::map<QString, long> types;
};

TEST_P(ValueMeaningBackends, EveryValueKindInEveryPositionGivesTheRowsMeant)
{
    std::vector<tvltest::GivenStatement> given;
    for (const Row& r : kRows) {
        for (const Template& t : kTemplates) {
            if (!(r.positions & t.position)) continue;
            const std::string name = nameOf(r, t.name);
            const Entered e = enter(t, r);
            if (!r.m) {
                EXPECT_TRUE(e.cell.isEmpty()) << name << ": " << e.cell.toStdString();
                expectRefused(name, e.refusal, r);
                continue;
            }
            EXPECT_TRUE(e.refusal.isEmpty()) << name << ": " << e.refusal.toStdString();
            if (!e.refusal.isEmpty()) continue;
            given.push_back(
                {name, q("SELECT vm.id FROM vm ") + whereOf(r, e.cell), withColumn(filled(t.byHand, r), r)});
        }
    }
    tvltest::expectSameRowCounts(*database, q("vm"), given);
}

TEST_P(ValueMeaningBackends, ADeleteAndAnUpdatePerKindChangeOnlyTheRowsMeant)
{
    for (const Row& r : kRows) {
        if (r.positions & Delete) {
            const char* notIn = (r.positions & List) ? "NOT IN ({v})" : "NOT IN ({v}, {w})";
            const std::string name = nameOf(r, "delete");
            const panel::TypedCriterion typed = panel::NormaliseTypedCriterion(filled(notIn, r), settings, typeOf(r));
            if (!r.m) {
                EXPECT_FALSE(typed.changesCell()) << name << ": " << typed.text.toStdString();
                expectRefused(name, typed.prompt, r);
            } else {
                ASSERT_TRUE(typed.changesCell()) << name << ": " << typed.prompt.toStdString();
                const QString byHand =
                    withColumn(filled((r.positions & List) ? "C NOT IN ({m})" : "C NOT IN ({m}, {mw})", r), r);
                ASSERT_NO_FATAL_FAILURE(expectSameChange(name, q("DELETE FROM vm ") + whereOf(r, typed.text),
                                                         q("DELETE FROM vm_hand WHERE ") + byHand));
            }
        }
        if (r.positions & DeleteAlone) {
            const std::string name = nameOf(r, "delete alone");
            const panel::TypedCriterion typed = panel::NormaliseTypedCriterion(q(r.v), settings, typeOf(r));
            if (!r.m) {
                EXPECT_FALSE(typed.changesCell()) << name << ": " << typed.text.toStdString();
                expectRefused(name, typed.prompt, r);
            } else {
                ASSERT_TRUE(typed.changesCell()) << name << ": " << typed.prompt.toStdString();
                ASSERT_NO_FATAL_FAILURE(
                    expectSameChange(name, q("DELETE FROM vm ") + whereOf(r, typed.text),
                                     q("DELETE FROM vm_hand WHERE ") + withColumn(filled("C = {m}", r), r)));
            }
        }
        if (r.positions & Set) {
            const std::string name = nameOf(r, "set");
            const panel::TypedSetValue set = panel::NormaliseTypedSetValue(q(r.v), settings, typeOf(r));
            if (!r.m) {
                EXPECT_TRUE(set.refused) << name << ": " << set.text.toStdString();
                expectRefused(name, set.prompt, r);
            } else {
                ASSERT_FALSE(set.refused) << name << ": " << set.prompt.toStdString();
                const QString column = q(r.column);
                ASSERT_NO_FATAL_FAILURE(
                    expectSameChange(name, q("UPDATE vm SET %1 = %2 WHERE id = 6").arg(column, set.text),
                                     q("UPDATE vm_hand SET %1 = %2 WHERE id = 6").arg(column, q(r.m))));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, ValueMeaningBackends,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return tvltest::backendName(info.param);
                         });

}  // namespace
