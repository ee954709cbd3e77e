// Values given through the Build Query panel and typed into criteria cells of the real designer,
// over every kind of column a date may meet (date, timestamp, text, integer, real), every shape of
// a cell (a bare value, each comparison, an AND chain, an OR chain, BETWEEN, NOT BETWEEN, IN, NOT
// IN) and the date patterns a user meets (the control's default, the demonstration's dd/mm, the
// connection dialog's mm/dd), on SQLite natively, SQLite through its ODBC driver and PostgreSQL
// through ODBC. The rows of the designer's statement are counted by another client and compared
// with the rows of SQL written by hand for what the user meant: dates in the pattern's order of day
// and month on date columns, the text typed on text columns, the number on numeric columns.
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/panel/BackendDesigner.h"
#include "tests/designer/window/GridDriving.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/QueryPanel.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <tuple>

using namespace tvl;
using tvltest::Backend;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The texts of column t, one after another over the rows.
const char* const kTexts[] = {"01/02/2022", "3.5.7", "10:30", "2022-01-07", "02/01/2022", "x"};
constexpr int kRows = 40;

// Table "typed": row k (0..39) holds d = 2022-01-01 plus 3k days, ts = d at midnight (k even) or
// noon (k odd), t = kTexts[k % 6], i = 2000 + k, r = k / 2.
QStringList typedSchema()
{
    QStringList rows;
    for (int k = 0; k < kRows; ++k) {
        const QDate d = QDate(2022, 1, 1).addDays(3 * k);
        rows << q("(%1, '%2', '%2 %3', '%4', %5, %6)")
                    .arg(k)
                    .arg(d.toString(Qt::ISODate), q(k % 2 ? "12:00:00" : "00:00:00"), q(kTexts[k % 6]))
                    .arg(2000 + k)
                    .arg(k / 2.0);
    }
    return {q("CREATE TABLE typed (id integer PRIMARY KEY, d date, ts timestamp, t text, i integer, r real)"),
            q("INSERT INTO typed VALUES ") + rows.join(q(", "))};
}

// ---- the table of cases ----

enum class Pattern { ControlDefault, DayFirst, MonthFirst };

enum class Kind { Date, Text, Number };

struct Column {
    const char* name;
    Kind kind;
    const char* values[2];  // ISO dates on a date column, otherwise the text typed
    const char* timeOfDay;  // what the SQL by hand adds to a date ("" on a date column)
};

const Column kColumns[] = {
    {"d", Kind::Date, {"2022-01-07", "2022-02-06"}, ""},
    {"ts", Kind::Date, {"2022-01-07", "2022-02-06"}, " 00:00:00"},
    {"t", Kind::Text, {"01/02/2022", "3.5.7"}, ""},
    {"i", Kind::Number, {"2005", "2030"}, ""},
    {"r", Kind::Number, {"3.5", "1e1"}, ""},
};

// {1} and {2} are the column's two values, C the column. The panel gives a shape as one or two
// criteria: op1 with value v1 (and {2} as its second value for the BETWEEN forms), then op2 with
// {2} joined by AND or OR. IN and NOT IN are typed only.
enum class Join { None, And, Or };

struct Shape {
    const char* name;
    const char* typed;
    const char* sql;
    const char* op1;  // nullptr: not on the panel
    int v1;           // 0: {1}, 1: {2}
    const char* op2;
    Join join;
};

const Shape kShapes[] = {
    {"Bare", "{1}", "C = {1}", "=", 0, nullptr, Join::None},
    {"Equal", "= {1}", "C = {1}", "=", 0, nullptr, Join::None},
    {"NotEqual", "<> {1}", "C <> {1}", "<>", 0, nullptr, Join::None},
    {"Less", "< {2}", "C < {2}", "<", 1, nullptr, Join::None},
    {"LessOrEqual", "<={1}", "C <= {1}", "<=", 0, nullptr, Join::None},
    {"Greater", ">{1}", "C > {1}", ">", 0, nullptr, Join::None},
    {"GreaterOrEqual", ">= {2}", "C >= {2}", ">=", 1, nullptr, Join::None},
    {"AndChain", "> {1} AND < {2}", "C > {1} AND C < {2}", ">", 0, "<", Join::And},
    {"OrChain", "< {1} or >= {2}", "C < {1} OR C >= {2}", "<", 0, ">=", Join::Or},
    {"Between", "BETWEEN {1} AND {2}", "C BETWEEN {1} AND {2}", "BETWEEN", 0, nullptr, Join::None},
    {"NotBetween", "NOT BETWEEN {1} AND {2}", "C NOT BETWEEN {1} AND {2}", "NOT BETWEEN", 0, nullptr, Join::None},
    {"In", "IN ({1}, {2})", "C IN ({1}, {2})", nullptr, 0, nullptr, Join::None},
    {"NotIn", "NOT IN ({2},{1})", "C NOT IN ({2}, {1})", nullptr, 0, nullptr, Join::None},
};

// A value as the user types it: a date's first value in the pattern's numeric order (the
// control's default pattern is month first), its second as year-month-day; others as they are.
QString typedValue(const Column& c, int which, Pattern p)
{
    const QString v = q(c.values[which]);
    if (c.kind != Kind::Date || which == 1) return v;
    const QDate d = QDate::fromString(v, Qt::ISODate);
    return d.toString(p == Pattern::DayFirst ? q("dd/MM/yyyy") : q("MM/dd/yyyy"));
}

// A value as SQL by hand: a date or text column's value as a literal, a number bare.
QString sqlValue(const Column& c, int which)
{
    if (c.kind == Kind::Number) return q(c.values[which]);
    return u'\'' + q(c.values[which]) + q(c.timeOfDay) + u'\'';
}

QString fill(const char* pattern, const QString& column, const QString& v1, const QString& v2)
{
    return q(pattern).replace(u'C', column).replace(q("{1}"), v1).replace(q("{2}"), v2);
}

// ---- the designer on each backend ----

enum class Entry { Panel, TypedCell };

using Param = std::tuple<Backend, Pattern, Entry>;

class ValueTypesBackends : public tvltest::BackendDesignerHost, public ::testing::WithParamInterface<Param> {
protected:
    static void SetUpTestSuite() { suite.start(q("typed"), typedSchema()); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        BackendDesignerHost::SetUp();
        const Backend backend = std::get<0>(GetParam());
        database = suite.database(backend);
        if (!database) return;
        ctl->InitProperties();
        if (std::get<1>(GetParam()) == Pattern::DayFirst) set("TVLDateFormat", q("dd/mm/yyyy h:mm:ss am/pm"));
        if (std::get<1>(GetParam()) == Pattern::MonthFirst) set("TVLDateFormat", q("mm/dd/yyyy h:mm:ss am/pm"));
        set("TVLLeftFieldorTableSpaceChr", q("\""));
        set("TVLRightFieldorTableSpaceChr", q("\""));
        QStringList columns{q("id")};
        for (const Column& c : kColumns) columns << q(c.name);
        ASSERT_NO_FATAL_FAILURE(openOn(*database, backend, q("typed"), columns, f));
    }

    void TearDown() override
    {
        BackendDesignerHost::TearDown();
        database.reset();
    }

    // The shape on the column as the only criterion; false when the entry has no such shape.
    bool enter(const Column& c, const Shape& s)
    {
        window::DesignerUi& ui = f->ui();
        EXPECT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
        f->panel().cmdEditWhere_Click();
        const Pattern pattern = std::get<1>(GetParam());
        const QString v1 = typedValue(c, 0, pattern);
        const QString v2 = typedValue(c, 1, pattern);
        if (std::get<2>(GetParam()) == Entry::TypedCell) {
            EXPECT_TRUE(ui.TabSQL->setTab(5));
            const int col = G().rsWhere()->FieldIndex(q("typed.") + q(c.name));
            EXPECT_GE(col, 0);
            EXPECT_TRUE(tvltest::typeIntoCell(*ui.dgrSQL, 0, col, fill(s.typed, QString(), v1, v2)));
            return true;
        }
        if (!s.op1) return false;
        EXPECT_TRUE(ui.TabDesigner->setTab(3));
        tvltest::PanelUser panel(ui);
        const bool between = q(s.op1).endsWith(q("BETWEEN"));
        EXPECT_TRUE(panel.criterion(q(c.name), q(s.op1), s.v1 ? v2 : v1, between ? v2 : QString()));
        if (s.op2) {
            EXPECT_TRUE(panel.criterion(q(c.name), q(s.op2), v2, QString(), s.join == Join::And ? 0 : 1));
        }
        return true;
    }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    window::frmDesigner* f = nullptr;
};

TEST_P(ValueTypesBackends, GiveTheRowsMeant)
{
    std::vector<tvltest::GivenStatement> given;
    for (const Column& c : kColumns) {
        for (const Shape& s : kShapes) {
            const std::string name = std::string(c.name) + " " + s.name;
            SCOPED_TRACE(name);
            const size_t asked = msg.asked().size();
            if (!enter(c, s)) continue;
            EXPECT_EQ(msg.asked().size(), asked) << msg.asked().back().prompt.toStdString();
            given.push_back({name, f->ui().txtSQL->text(), fill(s.sql, q(c.name), sqlValue(c, 0), sqlValue(c, 1))});
        }
    }
    tvltest::expectSameRowCounts(*database, q("typed"), given);
}

std::string caseName(const ::testing::TestParamInfo<Param>& info)
{
    const char* patterns[] = {"ControlDefault", "DayFirst", "MonthFirst"};
    return tvltest::backendName(std::get<0>(info.param)) + patterns[int(std::get<1>(info.param))] +
           (std::get<2>(info.param) == Entry::Panel ? "Panel" : "TypedCell");
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ValueTypesBackends,
    ::testing::Combine(::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                       ::testing::Values(Pattern::ControlDefault, Pattern::DayFirst, Pattern::MonthFirst),
                       ::testing::Values(Entry::Panel, Entry::TypedCell)),
    caseName);

}  // namespace
