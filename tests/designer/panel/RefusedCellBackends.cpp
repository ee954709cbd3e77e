// A value the value rule refuses stays in its criteria cell as typed, marked with its reason, and
// nothing runs while it is there: typed through the real criteria grid into a DELETE and an UPDATE,
// alone, beside another cell of its row and in a row of its own joined by OR, on SQLite natively,
// SQLite through its ODBC driver and PostgreSQL. Each time Execute is off, the statement is empty,
// the status bar names the cell and the reason, and an Execute pressed all the same changes no row
// (the table against its untouched twin, read row by row by the database's other client). A cell
// corrected runs with every cell the user typed; calculated fields over a date, a number and a text
// column take the value rule's answers for the type the engine describes.
#include "tests/designer/panel/BackendDesigner.h"
#include "tests/designer/panel/GroupedCalcField.h"
#include "tests/designer/targets/TargetsUser.h"
#include "tests/designer/window/GridDriving.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/ValueMeaning.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/panel/QueryPanel.h"
#include "designer/run/QueryRun.h"
#include "designer/sqlgen/CalcFieldTypes.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QRegularExpression>

using namespace tvl;
using tvltest::Backend;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Table rf and its twins: rf0 is never touched, rf_hand takes the statements written by hand.
QStringList rfSchema()
{
    const char* const rows = "(1, 'Smith', 7, 20, '2021-12-30', '2021-12-30 10:00:00'), "
                             "(2, 'Smith', 1000, 15.5, '2022-01-03', '2022-01-03 00:00:00'), "
                             "(3, 'Jones', 2, 1000, '2022-03-01', '2022-03-01 12:30:00'), "
                             "(4, 'abc', 5, 0, '2024-02-01', '2024-02-01 00:00:00'), "
                             "(5, 'Brown', NULL, NULL, NULL, NULL)";
    QStringList statements;
    for (const char* name : {"rf0", "rf", "rf_hand"}) {
        statements << q("CREATE TABLE %1 (id integer PRIMARY KEY, t varchar(20), n integer, m numeric(12,2), "
                        "d date, ts timestamp)")
                          .arg(q(name));
        statements << q("INSERT INTO %1 VALUES ").arg(q(name)) + q(rows);
    }
    return statements;
}

// The refused values of the value rule, each typed as it stands into a cell of its column.
struct Refused {
    const char* column;  // a field of rf, or a calculated field: OD (rf.d)
    const char* typed;
    const char* reason;  // part of the message, the tool tip and the status bar
};

const Refused kRefused[] = {
    {"d", "1/2024", "1/2024 is not a whole date"},
    {"d", "> 1/2024", "1/2024 is not a whole date"},
    {"d", ">= 2023-12", "2023-12 is not a whole date"},
    {"ts", "< 12/2021", "12/2021 is not a whole date"},
    {"d", "Jan 2022", "Jan 2022 is not a whole date"},
    {"d", "1/2", "1/2 is not a whole date"},
    {"m", "£20", "£20 is not a number"},
    {"n", "15%", "15% is not a number"},
    {"n", "IN 1, 2)", "closes no '('"},
    {"d", "'11/31/2022'", "11/31/2022 is not a date"},
    {"d", "= '11/31/2022'", "11/31/2022 is not a date"},
    {"ts", "> 2022-01-02 24:00", "is not a time of day"},
    {"ts", "10:60", "10:60 is not a time of day"},
    {"ts", "> 2022-01-02 10:00+01:00", "offset from UTC"},
    {"ts", "+01:00", "offset from UTC"},
    {"OD", "> 1/2024", "1/2024 is"},
};

enum class Where { Alone, Beside, OrRow };
const char* const kWhereNames[] = {"alone", "beside", "or row"};

class RefusedCellBackends : public tvltest::BackendDesignerHost, public ::testing::WithParamInterface<Backend> {
protected:
    static void SetUpTestSuite() { suite.start(q("rf"), rfSchema()); }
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
            openOn(*database, GetParam(), q("rf"), {q("id"), q("t"), q("n"), q("m"), q("d"), q("ts")}, f));
        for (const auto& [expression, alias] : {std::pair{"rf.d", "OD"}, {"rf.n * 2", "N2"}, {"upper(rf.t)", "UT"}}) {
            tvltest::addCalcField(f->ui(), q(expression), q(alias));
            ASSERT_GE(G().rsWhere()->FieldIndex(q(alias)), 0) << alias;
        }
    }

    void TearDown() override
    {
        BackendDesignerHost::TearDown();
        database.reset();
    }

    static QString field(const char* column)
    {
        const QString c = q(column);
        return c.size() == 2 && c.at(0).isUpper() ? c : q("rf.") + c;
    }

    window::DesignerUi& ui() { return f->ui(); }

    void clearCriteria()
    {
        ASSERT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
        f->panel().cmdEditWhere_Click();
    }

    void type(int row, const char* column, const QString& text)
    {
        ASSERT_TRUE(tvltest::typeCriterion(ui(), row, field(column), text)) << column;
    }

    // Rows of rf that differ from rf0, counted on the designer's own connection.
    long changedRows()
    {
        const Result<RecordsetPtr> rs =
            G().gConnection->ExecuteQuery(q("SELECT COUNT(*) FROM (SELECT * FROM rf EXCEPT SELECT * FROM rf0) a"));
        const Result<RecordsetPtr> back =
            G().gConnection->ExecuteQuery(q("SELECT COUNT(*) FROM (SELECT * FROM rf0 EXCEPT SELECT * FROM rf) a"));
        if (!rs || !back) return -1;
        return long(rs.value()->Value(0).toLongLong() + back.value()->Value(0).toLongLong());
    }

    QString dump(const char* table) const
    {
        return database->read(q("SELECT id, t, n, m, d, ts FROM %1 ORDER BY id").arg(q(table))).join(u'\n');
    }

    // The statement of the chosen kind: DELETE from rf, or UPDATE setting t.
    QString statement(int kind) { return (kind == 2 ? ui().txtSQLDelete : ui().txtSQLUpdate)->text(); }

    void chooseKind(int kind)
    {
        tvltest::TargetsUser targets(ui());
        targets.kind(kind);
        if (kind == 2) {
            ASSERT_TRUE(tvltest::pick(ui().cmbDelTable, q("rf")));
        } else {
            ASSERT_TRUE(targets.setValue(q("rf.t"), q("'changed'")));
        }
        ASSERT_TRUE(ui().TabSQL->setTab(5));
    }

    // A refused cell typed where `where` says: the box says why, the cell keeps the text as typed
    // and is marked, nothing is written, Execute is off, the status bar names the cell, and an
    // Execute all the same changes no row.
    void expectRefusedAndNothingRuns(int kind, const Refused& r, Where where)
    {
        SCOPED_TRACE(std::string(kind == 2 ? "DELETE " : "UPDATE ") + kWhereNames[int(where)] + " " + r.column + " " +
                     r.typed);
        ASSERT_NO_FATAL_FAILURE(clearCriteria());
        int row = 0;
        if (where == Where::Beside) ASSERT_NO_FATAL_FAILURE(type(0, "t", q("= 'Smith'")));
        if (where == Where::OrRow) {
            ASSERT_NO_FATAL_FAILURE(type(0, "id", q("= 1")));
            row = 1;
        }
        ASSERT_FALSE(statement(kind).isEmpty());
        const size_t asked = msg.asked().size();
        ASSERT_NO_FATAL_FAILURE(type(row, r.column, q(r.typed)));
        ASSERT_EQ(msg.asked().size(), asked + 1);
        EXPECT_TRUE(msg.asked().back().prompt.contains(q(r.reason))) << msg.asked().back().prompt.toStdString();

        const int col = G().rsWhere()->FieldIndex(field(r.column));
        const QString kept = ReadCriteria(G().rsWhere()).value().rows.at(size_t(row)).at(size_t(col));
        EXPECT_EQ(kept, q(r.typed));
        const QString tip =
            ui().dgrSQL->model()->data(ui().dgrSQL->model()->index(row, col), Qt::ToolTipRole).toString();
        EXPECT_TRUE(tip.contains(q(r.reason))) << tip.toStdString();
        EXPECT_TRUE(ui().dgrSQL->model()->data(ui().dgrSQL->model()->index(row, col), Qt::BackgroundRole).isValid());
        EXPECT_TRUE(statement(kind).isEmpty()) << statement(kind).toStdString();
        EXPECT_TRUE(ui().txtSQL->text().isEmpty()) << ui().txtSQL->text().toStdString();
        EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
        EXPECT_TRUE(StatusText().contains(q("under ") + field(r.column))) << StatusText().toStdString();
        EXPECT_TRUE(StatusText().contains(q(r.reason))) << StatusText().toStdString();

        msg.answer(ui::vbYes);
        f->queryRun().cmdRunQuery_Click(0);
        EXPECT_EQ(msg.asked().size(), asked + 1) << msg.asked().back().prompt.toStdString();
        EXPECT_EQ(changedRows(), 0);
    }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    window::frmDesigner* f = nullptr;
};

TEST_P(RefusedCellBackends, ARefusedValueStaysInItsCellAndNothingRunsWithoutIt)
{
    const QString before = dump("rf0");
    for (int kind : {2, 1}) {
        ASSERT_NO_FATAL_FAILURE(chooseKind(kind));
        for (const Refused& r : kRefused)
            for (Where where : {Where::Alone, Where::Beside, Where::OrRow})
                ASSERT_NO_FATAL_FAILURE(expectRefusedAndNothingRuns(kind, r, where));
    }
    EXPECT_EQ(dump("rf"), before);
}

// Smith after January 2022 (no such row): refused as typed, then corrected in its cell; the DELETE
// runs with both cells and removes what the same statement by hand removes.
TEST_P(RefusedCellBackends, ACorrectedCellRunsWithEveryCellOfItsRow)
{
    ASSERT_NO_FATAL_FAILURE(chooseKind(2));
    ASSERT_NO_FATAL_FAILURE(clearCriteria());
    ASSERT_NO_FATAL_FAILURE(type(0, "t", q("= 'Smith'")));
    ASSERT_NO_FATAL_FAILURE(type(0, "d", q("> 1/2022")));
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    ASSERT_NO_FATAL_FAILURE(type(0, "d", q("> 1/2/2022")));
    EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());
    const QString sql = statement(2);
    EXPECT_TRUE(sql.contains(q("Smith"))) << sql.toStdString();
    const int col = G().rsWhere()->FieldIndex(q("rf.d"));
    EXPECT_FALSE(ui().dgrSQL->model()->data(ui().dgrSQL->model()->index(0, col), Qt::ToolTipRole).isValid());
    msg.answer(ui::vbYes);
    f->queryRun().cmdRunQuery_Click(0);
    ASSERT_TRUE(database->run(q("DELETE FROM rf_hand WHERE t = 'Smith' AND d > '2022-01-02'")));
    EXPECT_EQ(dump("rf"), dump("rf_hand")) << sql.toStdString();
    EXPECT_NE(dump("rf"), dump("rf0"));
}

// A saved query or a host may put a refused value into a cell: the statement writer refuses it as
// the grid does.
TEST_P(RefusedCellBackends, AStoredRefusedValueWritesNoStatement)
{
    ASSERT_NO_FATAL_FAILURE(chooseKind(2));
    const RecordsetPtr where = G().rsWhere();
    ASSERT_TRUE(rows::deleteAllRows(where).isOk());
    ASSERT_TRUE(rows::addRow(*where, {{where->FieldIndex(q("rf.t")), q("= 'Smith'")},
                                      {where->FieldIndex(q("rf.d")), q("> 1/2022")}})
                    .isOk());
    f->panel().cmdEditWhere_Click();
    EXPECT_TRUE(statement(2).isEmpty()) << statement(2).toStdString();
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_TRUE(StatusText().contains(q("1/2022 is not a whole date"))) << StatusText().toStdString();
    f->queryRun().cmdRunQuery_Click(0);
    EXPECT_EQ(changedRows(), 0);
}

// Calculated fields over a date, a number and a text column: the value rule reads their values by
// the type the engine describes (a column alone always has one); where it says none (an expression
// on SQLite), a value of numbers and signs only after a comparison is refused.
struct Calculated {
    const char* column;
    const char* typed;
    const char* said;     // the condition over rf where the engine gives the type; nullptr: refused
    const char* notSaid;  // ... where it gives none; nullptr: refused
    const char* reason = "";
};

const char* const kNotRun = "";  // a value the engine would refuse at run (a number against a text)

const Calculated kCalculated[] = {
    {"OD", "> 1/2024", nullptr, nullptr, "1/2024 is"},
    {"OD", ">= 2023-12", nullptr, nullptr, "2023-12 is"},
    {"OD", ">= 1/3/2022", "d >= '2022-01-03'", "d >= '2022-01-03'"},
    {"OD", "2022-01-03", "d = '2022-01-03'", "d = '2022-01-03'"},
    {"N2", "> 10", "n * 2 > 10", "n * 2 > 10"},
    {"N2", "$1,000", "n * 2 = 1000", "n * 2 = 1000"},
    {"N2", ">= 2023-12", "n * 2 >= 2023-12", nullptr, "2023-12 is numbers and signs only"},
    {"UT", "SMITH", "upper(t) = 'SMITH'", "upper(t) = 'SMITH'"},
    {"UT", "> 1/2024", kNotRun, nullptr, "1/2024 is numbers and signs only"},
};

TEST_P(RefusedCellBackends, CalculatedFieldsTakeTheValueRulesAnswers)
{
    // A column alone has its type on every engine; PostgreSQL gives every expression one, SQLite
    // none (through its ODBC driver, text, which says nothing).
    EXPECT_NE(sqlgen::CriteriaColumnType(G(), q("OD")), kTypeNotSaid);
    for (const char* expression : {"N2", "UT"}) {
        const long type = sqlgen::CriteriaColumnType(G(), q(expression));
        if (GetParam() == Backend::Postgres) EXPECT_NE(type, kTypeNotSaid) << expression;
        if (GetParam() != Backend::Postgres) EXPECT_EQ(type, kTypeNotSaid) << expression;
    }
    std::vector<tvltest::GivenStatement> given;
    for (const Calculated& c : kCalculated) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed);
        const bool said = sqlgen::CriteriaColumnType(G(), q(c.column)) != kTypeNotSaid;
        const char* byHand = said ? c.said : c.notSaid;
        if (byHand == kNotRun) continue;
        ASSERT_NO_FATAL_FAILURE(clearCriteria());
        const size_t asked = msg.asked().size();
        ASSERT_NO_FATAL_FAILURE(type(0, c.column, q(c.typed)));
        if (!byHand) {
            ASSERT_EQ(msg.asked().size(), asked + 1) << ui().txtSQL->text().toStdString();
            EXPECT_TRUE(msg.asked().back().prompt.contains(q(c.reason))) << msg.asked().back().prompt.toStdString();
            EXPECT_TRUE(ui().txtSQL->text().isEmpty()) << ui().txtSQL->text().toStdString();
            continue;
        }
        ASSERT_EQ(msg.asked().size(), asked) << msg.asked().back().prompt.toStdString();
        given.push_back({std::string(c.column) + " " + c.typed, ui().txtSQL->text(), q(byHand)});
    }
    tvltest::expectSameRowCounts(*database, q("rf"), given);
}

INSTANTIATE_TEST_SUITE_P(Engines, RefusedCellBackends,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return tvltest::backendName(info.param);
                         });

}  // namespace
