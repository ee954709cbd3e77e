// What a user types as a criterion or a SET value, in every place the designer takes one (a grid
// cell, a later comparison of a chain, a BETWEEN bound, an IN item, the panel's value box, the
// keypad, the SET grid), for every kind of value the designer once read under rules of its own
// (operators inside quoted texts and names, currency values, grouped numbers, dates that name no
// day, dates as SQLite stores them in each of its forms, a calculated field of a date, comments),
// on SQLite natively, SQLite through its ODBC driver and PostgreSQL through ODBC. The rows of the
// designer's statement are counted by another client and compared with SQL written by hand for
// what the user meant on the same engine; a value that cannot stand is refused with its reason.
#include "tests/designer/panel/BackendDesigner.h"
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/targets/TargetsUser.h"
#include "tests/designer/window/GridDriving.h"
#include "tests/dialogs/DialogDriving.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/QueryPanel.h"
#include "dialogs/calcfields/frmCalcFields.h"
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QRegularExpression>
#include <optional>

using namespace tvl;
using tvltest::Backend;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// ---- the table ----

constexpr int kRows = 20;
const char* const kTexts[] = {"a<b", "x>y", "Madrid", "$5", "1,000", "29/02/2023", "a=b", "%=%", "abc", "5"};
const double kNumbers[] = {5,    100, 1000, 1000.5, 709, 55,     99.5, 100.01, 4, 1000,
                           2500, 5,   0,    101,    1,   999.99, 1001, 100,    3, 7};

// Table "crit": row k (id k + 1, k = 0..19) holds the text kTexts[k % 10], the number kNumbers[k], in
// "a>b" its text on even rows, and the day 2022-01-01 plus k days in four date columns, each
// holding one of the forms SQLite stores a date in: da (date) year-month-day and time, db
// (timestamp) year-month-day alone, dc (timestamp) with a T before the time, dd (date)
// year-month-day alone. Row 21 holds nothing but its id.
QStringList critSchema()
{
    QStringList rows;
    for (int k = 0; k < kRows; ++k) {
        const QString day = QDate(2022, 1, 1).addDays(k).toString(Qt::ISODate);
        const QString text = q(kTexts[k % 10]);
        rows << q("(%1, '%2', %3, '%4', '%5 00:00:00', '%5', '%5T00:00:00', '%5')")
                    .arg(k + 1)
                    .arg(text)
                    .arg(kNumbers[k])
                    .arg(k % 2 == 0 ? text : q("zzz"), day);
    }
    rows << q("(21, NULL, NULL, NULL, NULL, NULL, NULL, NULL)");
    return {q("CREATE TABLE crit (id integer PRIMARY KEY, t varchar(40), n double precision, \"a>b\" varchar(40), "
              "da date, db timestamp, dc timestamp, dd date)"),
            q("INSERT INTO crit VALUES ") + rows.join(q(", "))};
}

// ---- the cases ----

enum class Position { Cell, Chain, Between, In, Panel, Keypad, Set, Delete };

// Which engines a case runs on: names in brackets and backticks are SQLite's, and so is a text in
// double quotes that names no column (SQLite takes it for a literal).
enum Engines : unsigned { kSqlite = 1, kPostgres = 2, kAll = 3 };

struct Case {
    const char* kind;
    Position position;
    const char* column;       // the query field (crit.x), or the calculated field D
    const char* typed;        // what the user types (Panel: the value, op the operator)
    const char* byHand;       // the condition over crit, written for what was meant; C is the column;
                              // Set: the condition the row of id 1 meets afterwards; nullptr: refused
    const char* reason = "";  // refused: part of the message
    const char* op = "";      // Panel: the operator chosen
    unsigned engines = kAll;
};

using P = Position;

const Case kCases[] = {
    // Operators inside quoted texts and names.
    {"quoted text", P::Cell, "t", "= 'a<b'", "C = 'a<b'"},
    {"quoted text", P::Cell, "t", "= \"a<b\"", "C = 'a<b'", "", "", kSqlite},
    {"quoted text", P::Cell, "t", "<> \"x>y\" AND <> 'Madrid'", "C <> 'x>y' AND C <> 'Madrid'", "", "", kSqlite},
    {"quoted text", P::Cell, "t", "LIKE \"%=%\"", "C LIKE '%=%'", "", "", kSqlite},
    {"quoted text", P::Cell, "t", "like '%=%' OR = 'a<b'", "C LIKE '%=%' OR C = 'a<b'"},
    {"quoted text", P::Chain, "t", "IS NULL OR = 'x>y'", "C IS NULL OR C = 'x>y'"},
    {"quoted text", P::Chain, "t", "LIKE 'a%' OR = 'x>y'", "C LIKE 'a%' OR C = 'x>y'"},
    {"chain", P::Chain, "n", "BETWEEN 1 AND 5 OR = 1000", "C BETWEEN 1 AND 5 OR C = 1000"},
    {"chain", P::Chain, "t", "IS NOT NULL AND <> 'abc' AND < 'x>y'", "C IS NOT NULL AND C <> 'abc' AND C < 'x>y'"},
    {"quoted text", P::Between, "t", "BETWEEN 'a<b' AND 'x>y'", "C BETWEEN 'a<b' AND 'x>y'"},
    {"quoted text", P::In, "t", "IN ('a<b', 'x>y', 'a=b')", "C IN ('a<b', 'x>y', 'a=b')"},
    {"quoted text", P::Panel, "t", "a<b", "C = 'a<b'", "", "="},
    {"quoted text", P::Keypad, "t", "<>'a=b'", "C <> 'a=b'"},
    {"quoted text", P::Set, "t", "'a<b' ", "C = 'a<b'"},
    {"quoted name", P::Cell, "t", "= [a>b]", "C = \"a>b\"", "", "", kSqlite},
    {"quoted name", P::Cell, "t", "= `a>b` OR = 'x>y'", "C = \"a>b\" OR C = 'x>y'", "", "", kSqlite},
    {"quoted name", P::Cell, "t", "= \"a>b\"", "C = \"a>b\""},
    {"quoted name", P::Chain, "t", "IS NULL OR = \"a>b\"", "C IS NULL OR C = \"a>b\""},
    {"quoted name", P::In, "t", "IN ([a>b], 'x>y')", "C IN (\"a>b\", 'x>y')", "", "", kSqlite},
    {"quoted name", P::Keypad, "t", "<> \"a>b\"", "C <> \"a>b\""},
    {"quoted name", P::Set, "t", "\"a>b\"", "C = \"a>b\""},
    // Currency values and grouped numbers: the number meant on a numeric column, the text typed on
    // a text column; grouped other than in threes, refused on a numeric column.
    {"currency", P::Cell, "n", "> $100", "C > 100"},
    {"currency", P::Cell, "n", "$5", "C = 5"},
    {"currency", P::Cell, "t", "$5", "C = '$5'"},
    {"currency", P::Chain, "n", "IS NULL OR < $100", "C IS NULL OR C < 100"},
    {"currency", P::Between, "n", "BETWEEN $5 AND $1,000", "C BETWEEN 5 AND 1000"},
    {"currency", P::In, "n", "IN ($5, $100)", "C IN (5, 100)"},
    {"currency", P::Panel, "n", "$100", "C > 100", "", ">"},
    {"currency", P::Panel, "t", "$5", "C = '$5'", "", "="},
    {"currency", P::Keypad, "t", "= $5", "C = '$5'"},
    {"currency", P::Set, "n", "$5", "C = 5"},
    {"currency", P::Cell, "n", "= $abc", nullptr, "$abc would reach the database as a parameter"},
    {"grouped number", P::Cell, "n", "< 1,000", "C < 1000"},
    {"grouped number", P::Cell, "n", "1,000.5", "C = 1000.5"},
    {"grouped number", P::Cell, "t", "1,000", "C = '1,000'"},
    {"grouped number", P::Chain, "n", "IS NULL OR >= 1,000", "C IS NULL OR C >= 1000"},
    {"grouped number", P::Between, "n", "BETWEEN 100 AND 1,000.5", "C BETWEEN 100 AND 1000.5"},
    {"grouped number", P::Panel, "n", "1,000", "C = 1000", "", "="},
    {"grouped number", P::Panel, "t", "1,000", "C = '1,000'", "", "="},
    {"grouped number", P::Keypad, "n", "<=1,000.5", "C <= 1000.5"},
    {"grouped number", P::Set, "n", "1,000.5", "C = 1000.5"},
    {"grouped number", P::Set, "t", "1,000", "C = '1,000'"},
    {"grouped number", P::Cell, "n", "= 1,00", nullptr, "1,00 is not a number"},
    {"grouped number", P::Panel, "n", "1,00", nullptr, "1,00 is not a number", "="},
    // Dates that name no day, in every place; on a text column the text typed.
    {"impossible date", P::Cell, "da", "> 02/29/2023", nullptr, "02/29/2023 is not a date"},
    {"impossible date", P::Cell, "t", "29/02/2023", "C = '29/02/2023'"},
    {"impossible date", P::Chain, "db", "IS NULL OR = 31/04/2022", nullptr, "31/04/2022 is not a date"},
    {"impossible date", P::Between, "dc", "BETWEEN 2022-01-01 AND 2023-02-29", nullptr, "2023-02-29 is not a date"},
    {"impossible date", P::In, "dd", "IN (2022-01-01, 2023-02-29)", nullptr, "2023-02-29 is not a date"},
    {"impossible date", P::Panel, "da", "04/31/2022", nullptr, "04/31/2022 is not a date", ">"},
    {"impossible date", P::Keypad, "db", "29/02/2023", nullptr, "29/02/2023 is not a date"},
    {"impossible date", P::Set, "dc", "29/02/2023", nullptr, "29/02/2023 is not a date"},
    {"impossible date", P::Set, "da", "31/04/2022", nullptr, "31/04/2022 is not a date"},
    {"impossible date", P::Set, "dd", "2023-02-29", nullptr, "2023-02-29 is not a date"},
    {"impossible date", P::Delete, "da", "> 29/02/2023", nullptr, "29/02/2023 is not a date"},
    {"impossible date", P::Delete, "dd", "IN (31/04/2022)", nullptr, "31/04/2022 is not a date"},
    {"impossible date", P::Delete, "db", "BETWEEN 2022-01-01 AND 2023-02-29", nullptr, "2023-02-29 is not a date"},
    {"impossible date", P::Cell, "n", "> 02/29/2023", nullptr, "02/29/2023 is not a date"},
    // A date set, as a date column holds it afterwards.
    {"date", P::Set, "da", "2022-02-01", "C >= '2022-02-01' AND C < '2022-02-02'"},
    {"date", P::Set, "db", "2/1/2022", "C >= '2022-02-01' AND C < '2022-02-02'"},
    // Comments: each criterion stands on one line in parentheses.
    {"comment", P::Cell, "t", "= 'Madrid' -- the capital", nullptr, "may hold no comment"},
    {"comment", P::Chain, "t", "IS NULL OR = 'abc' /* x */", nullptr, "may hold no comment"},
    {"comment", P::Keypad, "n", "= 5 -- five", nullptr, "may hold no comment"},
    {"comment", P::Panel, "t", "Madrid -- the capital", "C = 'Madrid -- the capital'", "", "="},
    {"comment", P::Set, "t", "'x' -- set", nullptr, "may hold no comment"},
};

// Dates as each column stores them: the same day and boundaries on every column (the day typed
// in the control's default order, month first, or year first). By hand the literal is written
// in the column's own form (F), so that the text SQLite compares is the one it holds.
struct DateShape {
    const char* name;
    Position position;
    const char* typed;
    const char* byHand;
    const char* op = "";
};

const DateShape kDateShapes[] = {
    {"Equal", P::Cell, "= 2022-01-03", "C = F(2022-01-03)"},
    {"NotEqual", P::Cell, "<> 01/03/2022", "C <> F(2022-01-03)"},
    {"Bare", P::Cell, "2022-01-03", "C = F(2022-01-03)"},
    {"Range", P::Chain, "IS NULL OR >= 2022-01-03 AND <= 01/05/2022",
     "C IS NULL OR C >= F(2022-01-03) AND C <= F(2022-01-05)"},
    {"IsNullOrEqual", P::Chain, "IS NULL OR = 1/3/2022", "C IS NULL OR C = F(2022-01-03)"},
    {"Between", P::Between, "BETWEEN 2022-01-03 AND 2022-01-05", "C BETWEEN F(2022-01-03) AND F(2022-01-05)"},
    {"NotBetween", P::Between, "NOT BETWEEN 2022-01-03 AND 2022-01-05",
     "C NOT BETWEEN F(2022-01-03) AND F(2022-01-05)"},
    {"In", P::In, "IN (2022-01-03, 01/07/2022)", "C IN (F(2022-01-03), F(2022-01-07))"},
    {"NotIn", P::In, "NOT IN (2022-01-03, 2022-01-07)", "C NOT IN (F(2022-01-03), F(2022-01-07))"},
    {"PanelEqual", P::Panel, "2022-01-03", "C = F(2022-01-03)", "="},
    {"PanelAfter", P::Panel, "01/03/2022", "C > F(2022-01-03)", ">"},
    {"PanelOnOrBefore", P::Panel, "2022-01-03", "C <= F(2022-01-03)", "<="},
    {"KeypadBefore", P::Keypad, "<2022-01-04", "C < F(2022-01-04)"},
};

struct DateColumn {
    const char* name;
    const char* form;  // the form of 2022-01-03 it holds on SQLite
};
const DateColumn kDateColumns[] = {
    {"da", "2022-01-03 00:00:00"}, {"db", "2022-01-03"}, {"dc", "2022-01-03T00:00:00"}, {"dd", "2022-01-03"}};

// The calculated field D, date(crit.dc), holds the day as year-month-day on either engine.
const DateShape kCalculatedShapes[] = {
    {"CalculatedEqual", P::Cell, "= 2022-01-03", "date(dc) = '2022-01-03'"},
    {"CalculatedRange", P::Chain, "IS NULL OR >= 2022-01-03 AND <= 2022-01-05",
     "date(dc) IS NULL OR date(dc) >= '2022-01-03' AND date(dc) <= '2022-01-05'"},
    {"CalculatedPanel", P::Panel, "2022-01-03", "date(dc) <> '2022-01-03'", "<>"},
};

// The literal of a day in a date column's form on SQLite; PostgreSQL compares typed dates.
QString inForm(const QString& text, const DateColumn& column, Backend backend)
{
    static const QRegularExpression day(QStringLiteral("F\\((\\d{4}-\\d{2}-\\d{2})\\)"));
    QString out = text;
    for (QRegularExpressionMatch m = day.match(out); m.hasMatch(); m = day.match(out)) {
        QString form = m.captured(1);
        if (backend != Backend::Postgres) form = QString::fromUtf8(column.form).replace(q("2022-01-03"), form);
        out.replace(m.capturedStart(), m.capturedLength(), u'\'' + form + u'\'');
    }
    return out;
}

QString withColumn(const QString& text, const QString& column)
{
    QString out = text;
    static const QRegularExpression c(QStringLiteral("\\bC\\b"));
    return out.replace(c, column);
}

// ---- the designer on each backend ----

using Param = Backend;

class CriterionRowsBackends : public tvltest::BackendDesignerHost, public ::testing::WithParamInterface<Param> {
protected:
    static void SetUpTestSuite() { suite.start(q("crit"), critSchema()); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        BackendDesignerHost::SetUp();
        database = suite.database(GetParam());
        if (!database) return;
        ctl->InitProperties();
        if (GetParam() == Backend::Postgres) {
            set("TVLLeftFieldorTableSpaceChr", q("\""));
            set("TVLRightFieldorTableSpaceChr", q("\""));
        }
        ASSERT_NO_FATAL_FAILURE(
            openOn(*database, GetParam(), q("crit"), {q("id"), q("t"), q("n"), q("da"), q("db"), q("dc"), q("dd")}, f));
        ASSERT_NO_FATAL_FAILURE(addCalculatedField());
    }

    void TearDown() override
    {
        BackendDesignerHost::TearDown();
        database.reset();
    }

    // D: date(crit.dc), made in the calculated-field dialog.
    void addCalculatedField()
    {
        dialogtest::whenShown<dialogs::frmCalcFields>([](dialogs::frmCalcFields* d) {
            QTest::keyClicks(d->txtCriteria, q("date(crit.dc)"));
            QTest::keyClicks(d->txtAlias, q("D"));
            d->cmdOK->click();
        });
        QTest::mouseClick(f->ui().cmdCalcField, Qt::LeftButton);
        ASSERT_GE(G().rsWhere()->FieldIndex(q("D")), 0);
    }

    static QString field(const QString& column) { return column == q("D") ? column : q("crit.") + column; }

    // A criterion as the only one, typed or given where the case says.
    void enter(Position position, const QString& column, const QString& typed, const QString& op)
    {
        window::DesignerUi& ui = f->ui();
        ASSERT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
        f->panel().cmdEditWhere_Click();
        if (position == Position::Panel) {
            ASSERT_TRUE(ui.TabDesigner->setTab(3));
            ASSERT_TRUE(tvltest::PanelUser(ui).criterion(column, op, typed));
            return;
        }
        ASSERT_TRUE(ui.TabSQL->setTab(5));
        const int col = G().rsWhere()->FieldIndex(field(column));
        ASSERT_GE(col, 0) << column.toStdString();
        if (position == Position::Keypad) {
            dialogtest::whenShown<dialogs::frmCriteriaBuilder>([typed](dialogs::frmCriteriaBuilder* d) {
                QTest::keyClicks(d->txtCriteria, typed);
                d->cmdCriteriaOK->click();
            });
            tvltest::pressCellButton(*ui.dgrSQL, 0, col);
            return;
        }
        ASSERT_TRUE(tvltest::typeIntoCell(*ui.dgrSQL, 0, col, typed));
    }

    using Given = tvltest::GivenStatement;

    // Enters a case; a refusal is checked at once (with DELETE chosen for the Delete position, in
    // the DELETE statement), a statement kept in `given`.
    void run(const std::string& name, Position position, const QString& column, const QString& typed, const QString& op,
             const std::optional<QString>& byHand, const char* reason, std::vector<Given>& given)
    {
        SCOPED_TRACE(name + ": " + typed.toStdString());
        const size_t asked = msg.asked().size();
        const bool deleting = position == Position::Delete;
        tvltest::TargetsUser(f->ui()).kind(deleting ? 2 : 0);
        if (deleting) ASSERT_TRUE(tvltest::pick(f->ui().cmbDelTable, q("crit")));
        ASSERT_NO_FATAL_FAILURE(enter(position, column, typed, op));
        const QString sql = (deleting ? f->ui().txtSQLDelete : f->ui().txtSQL)->text();
        if (!byHand) {
            ASSERT_EQ(msg.asked().size(), asked + 1) << sql.toStdString();
            EXPECT_TRUE(msg.asked().back().prompt.contains(q(reason))) << msg.asked().back().prompt.toStdString();
            EXPECT_FALSE(sql.contains(q("WHERE"))) << sql.toStdString();
            return;
        }
        ASSERT_EQ(msg.asked().size(), asked) << msg.asked().back().prompt.toStdString();
        given.push_back({name, sql, *byHand});
    }

    // A SET value for the row of id 1, the UPDATE run on the designer's connection, the row read back.
    void runSet(const Case& c)
    {
        SCOPED_TRACE(std::string(c.kind) + " SET " + c.typed);
        window::DesignerUi& ui = f->ui();
        ASSERT_NO_FATAL_FAILURE(enter(Position::Cell, q("id"), q("= 1"), QString()));
        tvltest::TargetsUser targets(ui);
        targets.kind(1);
        const size_t asked = msg.asked().size();
        ASSERT_TRUE(targets.setValue(field(q(c.column)), q(c.typed)));
        if (!c.byHand) {
            ASSERT_EQ(msg.asked().size(), asked + 1);
            EXPECT_TRUE(msg.asked().back().prompt.contains(q(c.reason))) << msg.asked().back().prompt.toStdString();
            EXPECT_FALSE(ui.txtSQLUpdate->text().contains(q("crit.") + q(c.column) + u'='))
                << ui.txtSQLUpdate->text().toStdString();
        } else {
            ASSERT_EQ(msg.asked().size(), asked) << msg.asked().back().prompt.toStdString();
            const QString update = ui.txtSQLUpdate->text();
            const Status ran = G().gConnection->Execute(update);
            ASSERT_TRUE(ran.isOk()) << ran.description().toStdString() << "\n" << update.toStdString();
            EXPECT_EQ(
                database->read(q("SELECT COUNT(*) FROM crit WHERE id = 1 AND ") + withColumn(q(c.byHand), q(c.column))),
                QStringList{q("1")})
                << update.toStdString();
        }
        ASSERT_TRUE(targets.setValue(field(q(c.column)), QString()));  // the next case sets its own
        targets.kind(0);
    }

    unsigned engine() const { return GetParam() == Backend::Postgres ? kPostgres : kSqlite; }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    window::frmDesigner* f = nullptr;
};

const char* const kPositionNames[] = {"cell", "chain", "between", "in", "panel", "keypad", "set", "delete"};

TEST_P(CriterionRowsBackends, EveryValueKindInEveryPlaceGivesTheRowsMeant)
{
    std::vector<Given> given;
    for (const Case& c : kCases) {
        if (!(c.engines & engine()) || c.position == Position::Set) continue;
        const std::string name = std::string(c.kind) + " " + kPositionNames[int(c.position)] + " " + c.column;
        const std::optional<QString> byHand =
            c.byHand ? std::optional<QString>(withColumn(q(c.byHand), q(c.column))) : std::nullopt;
        run(name, c.position, q(c.column), q(c.typed), q(c.op), byHand, c.reason, given);
        if (HasFatalFailure()) return;
    }
    for (const DateColumn& column : kDateColumns) {
        for (const DateShape& s : kDateShapes) {
            run(std::string("date ") + column.name + " " + s.name, s.position, q(column.name), q(s.typed), q(s.op),
                withColumn(inForm(q(s.byHand), column, GetParam()), q(column.name)), "", given);
            if (HasFatalFailure()) return;
        }
    }
    for (const DateShape& s : kCalculatedShapes) {
        run(std::string("date ") + s.name, s.position, q("D"), q(s.typed), q(s.op), q(s.byHand), "", given);
        if (HasFatalFailure()) return;
    }
    tvltest::expectSameRowCounts(*database, q("crit"), given);
}

TEST_P(CriterionRowsBackends, SetValuesAreWhatTheUserMeant)
{
    for (const Case& c : kCases) {
        if (!(c.engines & engine()) || c.position != Position::Set) continue;
        ASSERT_NO_FATAL_FAILURE(runSet(c));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CriterionRowsBackends,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Param>& info) { return tvltest::backendName(info.param); });

}  // namespace
