// A refused criterion stays in its criteria cell as typed, marked with its reason, and nothing runs
// while it is there, whichever check refuses it (the value rule, a stray operand, an operator short
// of its values, a parenthesis, a comment) and wherever the cell comes from: typed through the real
// criteria grid into a DELETE and an UPDATE, alone, beside another cell of its row and in a row of
// its own joined by OR, saved and opened again by the user and by a host, or written into a saved
// query by hand, on SQLite natively, SQLite through its ODBC driver and PostgreSQL. Each time
// Execute is off, the statement is empty, the status bar names the cell and the reason, and an
// Execute pressed all the same changes no row (the table against its untouched twin, read row by
// row by the database's other client) and tells the host 3219. A cell corrected runs with every
// cell the user typed, and the status bar no longer names it; a cell's size counts what was typed;
// calculated fields over a date, a number and a text column take the value rule's answers for the
// type the engine describes, or on SQLite the type the expression gives.
#include "tests/designer/panel/BackendDesigner.h"
#include "tests/designer/panel/GroupedCalcField.h"
#include "tests/designer/targets/TargetsUser.h"
#include "tests/designer/window/GridDriving.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/ValueMeaning.h"
#include "core/widgets/DesignerStatus.h"
#include "control/Tarvellv3.h"
#include "designer/panel/QueryPanel.h"
#include "designer/run/QueryRun.h"
#include "designer/sqlgen/CalcFieldTypes.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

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

// The other checks that refuse a cell: an operand where a condition begins, an operator short of
// its values, a value after an operator the value rule refuses, a comment, a second statement.
const Refused kRefusedShapes[] = {
    {"n", "> 5 AND n < 10", "Found n at position 9, where a condition must begin with its operator."},
    {"n", "= 5 OR 1 = 1", "Found 1 at position 8, where a condition must begin with its operator."},
    {"n", "BETWEEN 1 AND 5 AND", "Found the end of the condition at position 20"},
    {"t", "> 'a' AND rf.t = 'Smith'", "at position 11, where a condition must begin with its operator."},
    {"n", "x = 5", "Found a condition: = at position 3."},
    {"n", "BETWEEN 1 AND", "BETWEEN at position 1 needs two values joined by AND"},
    {"n", "BETWEEN AND 5", "BETWEEN at position 1 needs two values joined by AND"},
    {"n", ">", "> at position 1 has no value"},
    {"n", "IN ()", "IN at position 1 has a list with an empty item"},
    {"m", "> \u00a320", "\u00a320 is not a number"},
    {"t", "= 'a' -- b", "-- at position 7 opens a comment"},
    {"t", "= 'a'; DELETE FROM rf", "the ';' at position 6 stands outside a quoted text"},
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
        for (const auto& [expression, alias] :
             {std::pair{"rf.d", "OD"}, {"rf.n * 2", "N2"}, {"upper(rf.t)", "UT"}, {"date(rf.d)", "DD"}}) {
            tvltest::addCalcField(f->ui(), q(expression), q(alias));
            ASSERT_GE(G().rsWhere()->FieldIndex(q(alias)), 0) << alias;
        }
        // What the host hears of each Execute.
        QObject::connect(
            ctl.get(), &control::Tarvellv3::QueryExecuted, ctl.get(),
            [this](qint32* number, QString*, QString*, QSharedPointer<QObject>) { heard << *number; },
            Qt::DirectConnection);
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

    // The statement of the kind: SELECT (0), DELETE from rf (2), or UPDATE setting t (1).
    QString statement(int kind)
    {
        return (kind == 0 ? ui().txtSQL : kind == 2 ? ui().txtSQLDelete : ui().txtSQLUpdate)->text();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // The designer closed without a question and the query saved as `name` opened again: by the
    // host (OpenQuery and TVLShowTarvell), or with no name by the user in the open dialog, who
    // chooses `chosen`.
    void reopen(const QString& name, const QString& chosen = QString())
    {
        if (!chosen.isEmpty()) files.answer(chosen);
        f = reopenAsHost(name);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(ui().TabDesigner->setTab(3) || ui().TabDesigner->Tab() == 3);
    }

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

    // The cell at `row` of `column` holds `typed` and is shown refused: marked, its reason in its
    // tool tip and the status bar, no statement written, Execute off.
    void expectShownRefused(int kind, int row, const char* column, const QString& typed, const char* reason)
    {
        const int col = G().rsWhere()->FieldIndex(field(column));
        ASSERT_GE(col, 0) << column;
        const QString kept = ReadCriteria(G().rsWhere()).value().rows.at(size_t(row)).at(size_t(col));
        EXPECT_EQ(kept, typed);
        const QString tip =
            ui().dgrSQL->model()->data(ui().dgrSQL->model()->index(row, col), Qt::ToolTipRole).toString();
        EXPECT_TRUE(tip.contains(q(reason))) << tip.toStdString();
        EXPECT_TRUE(ui().dgrSQL->model()->data(ui().dgrSQL->model()->index(row, col), Qt::BackgroundRole).isValid());
        EXPECT_TRUE(statement(kind).isEmpty()) << statement(kind).toStdString();
        EXPECT_TRUE(ui().txtSQL->text().isEmpty()) << ui().txtSQL->text().toStdString();
        EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
        EXPECT_TRUE(StatusText().contains(q("under ") + field(column))) << StatusText().toStdString();
        EXPECT_TRUE(StatusText().contains(q(reason))) << StatusText().toStdString();
    }

    // An Execute pressed all the same (a host's, or one the window let through) asks nothing,
    // changes no row and tells the host 3219.
    void expectNothingRuns()
    {
        const size_t asked = msg.asked().size();
        const qsizetype before = heard.size();
        f->queryRun().cmdRunQuery_Click(0);
        EXPECT_EQ(msg.asked().size(), asked) << msg.asked().back().prompt.toStdString();
        ASSERT_EQ(heard.size(), before + 1);
        EXPECT_EQ(heard.back(), 3219);
        EXPECT_EQ(changedRows(), 0);
    }

    // A refused cell typed where `where` says: the box says why, the cell keeps the text as typed
    // and is marked, nothing is written, Execute is off, the status bar names the cell and an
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

        ASSERT_NO_FATAL_FAILURE(expectShownRefused(kind, row, r.column, q(r.typed), r.reason));
        ASSERT_NO_FATAL_FAILURE(expectNothingRuns());
    }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    window::frmDesigner* f = nullptr;
    QList<qint32> heard;  // the error number of each QueryExecuted
    QTemporaryDir dir;    // the saved queries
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

TEST_P(RefusedCellBackends, EveryCheckThatRefusesACellStopsTheStatement)
{
    const QString before = dump("rf0");
    for (int kind : {2, 1}) {
        ASSERT_NO_FATAL_FAILURE(chooseKind(kind));
        for (const Refused& r : kRefusedShapes)
            for (Where where : {Where::Alone, Where::Beside})
                ASSERT_NO_FATAL_FAILURE(expectRefusedAndNothingRuns(kind, r, where));
    }
    EXPECT_EQ(dump("rf"), before);
}

// Smith after January 2022 (no such row): refused as typed, then corrected in its cell; the DELETE
// runs with both cells and removes what the same statement by hand removes. The status bar follows
// the cells: once the refused cells are corrected or cleared it no longer names them.
TEST_P(RefusedCellBackends, ACorrectedCellRunsWithEveryCellOfItsRow)
{
    ASSERT_NO_FATAL_FAILURE(chooseKind(2));
    ASSERT_NO_FATAL_FAILURE(clearCriteria());
    ASSERT_NO_FATAL_FAILURE(type(0, "t", q("= 'Smith'")));
    ASSERT_NO_FATAL_FAILURE(type(0, "d", q("> 1/2022")));
    ASSERT_NO_FATAL_FAILURE(type(0, "n", q("BETWEEN 1 AND")));
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_TRUE(StatusText().contains(q("needs two values"))) << StatusText().toStdString();
    // One cleared: the status bar names the other.
    ASSERT_NO_FATAL_FAILURE(type(0, "n", QString()));
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_TRUE(StatusText().contains(q("1/2022 is not a whole date"))) << StatusText().toStdString();
    EXPECT_FALSE(StatusText().contains(q("needs two values"))) << StatusText().toStdString();
    // The other corrected: nothing refused is named any more.
    ASSERT_NO_FATAL_FAILURE(type(0, "d", q("> 1/2/2022")));
    EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_FALSE(StatusText().contains(q("1/2022"))) << StatusText().toStdString();
    EXPECT_FALSE(StatusText().contains(q("cannot run"))) << StatusText().toStdString();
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

// A cell's size counts what the user typed. A list longer than a cell holds is refused, and nothing
// runs until a criteria cell is written again; a list of dates that fits as typed is taken as
// typed, though written out as the engine's dates it would not fit, and runs as the same list by
// hand.
TEST_P(RefusedCellBackends, ACellsSizeCountsWhatWasTyped)
{
    ASSERT_NO_FATAL_FAILURE(chooseKind(1));
    ASSERT_NO_FATAL_FAILURE(clearCriteria());
    QStringList numbers;
    while (numbers.join(q(", ")).size() < 610) numbers << QString::number(7 * (numbers.size() + 1));
    size_t asked = msg.asked().size();
    ASSERT_NO_FATAL_FAILURE(type(0, "n", q("IN (") + numbers.join(q(", ")) + u')'));
    ASSERT_EQ(msg.asked().size(), asked + 1);
    EXPECT_TRUE(msg.asked().back().prompt.contains(q("longer than the 550 characters a criteria cell holds")))
        << msg.asked().back().prompt.toStdString();
    EXPECT_TRUE(statement(1).isEmpty()) << statement(1).toStdString();
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_TRUE(StatusText().contains(q("under rf.n is longer than the 550"))) << StatusText().toStdString();
    ASSERT_NO_FATAL_FAILURE(expectNothingRuns());

    ASSERT_NO_FATAL_FAILURE(chooseKind(2));
    QStringList typed, iso;
    for (QDate day(2022, 1, 1); day <= QDate(2022, 2, 9); day = day.addDays(1)) {
        typed << QStringLiteral("%1/%2/%3").arg(day.month()).arg(day.day()).arg(day.year());
        iso << u'\'' + day.toString(Qt::ISODate) + u'\'';
    }
    typed << q("3/1/2022");
    iso << q("'2022-03-01'");
    const QString list = q("IN (") + typed.join(q(", ")) + u')';
    ASSERT_LT(list.size(), 550);
    ASSERT_GT(iso.join(q(", ")).size(), 550);
    asked = msg.asked().size();
    ASSERT_NO_FATAL_FAILURE(type(0, "d", list));
    EXPECT_EQ(msg.asked().size(), asked) << msg.asked().back().prompt.toStdString();
    EXPECT_EQ(ReadCriteria(G().rsWhere()).value().rows.at(0).at(size_t(G().rsWhere()->FieldIndex(q("rf.d")))), list);
    EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_FALSE(StatusText().contains(q("550"))) << StatusText().toStdString();
    msg.answer(ui::vbYes);
    f->queryRun().cmdRunQuery_Click(0);
    ASSERT_TRUE(database->run(q("DELETE FROM rf_hand WHERE d IN (") + iso.join(q(", ")) + u')'));
    EXPECT_EQ(dump("rf"), dump("rf_hand")) << statement(2).toStdString();
    EXPECT_NE(dump("rf"), dump("rf0"));
}

// A refused cell saved and opened again, by the user (the Save Query button, the open dialog) and
// by a host (TVLSaveQuery, OpenQuery and TVLShowTarvell), is shown refused and runs nothing.
TEST_P(RefusedCellBackends, ARefusedCellSavedAndOpenedAgainStaysRefused)
{
    ASSERT_NO_FATAL_FAILURE(chooseKind(2));
    ASSERT_NO_FATAL_FAILURE(clearCriteria());
    ASSERT_NO_FATAL_FAILURE(type(0, "t", q("= 'Smith'")));
    ASSERT_NO_FATAL_FAILURE(type(0, "d", q("> 1/2022")));
    const char* const reason = "1/2022 is not a whole date";
    ASSERT_NO_FATAL_FAILURE(expectShownRefused(2, 0, "d", q("> 1/2022"), reason));

    files.answer(path(q("ByTheUser")));
    ui().cmdSaveQuery->click();
    ASSERT_TRUE(QFileInfo::exists(path(q("ByTheUser.tvl"))));
    ASSERT_NO_FATAL_FAILURE(reopen(QString(), path(q("ByTheUser.tvl"))));
    ASSERT_NO_FATAL_FAILURE(expectShownRefused(2, 0, "d", q("> 1/2022"), reason));
    ASSERT_NO_FATAL_FAILURE(expectNothingRuns());

    QMetaObject::invokeMethod(ctl.get(), "TVLSaveQuery", Q_ARG(bool, false), Q_ARG(QString, path(q("ByTheHost"))));
    ASSERT_TRUE(QFileInfo::exists(path(q("ByTheHost.tvl"))));
    ASSERT_NO_FATAL_FAILURE(reopen(path(q("ByTheHost"))));
    ASSERT_NO_FATAL_FAILURE(expectShownRefused(2, 0, "d", q("> 1/2022"), reason));
    ASSERT_NO_FATAL_FAILURE(expectNothingRuns());
}

// A saved query may hold any text in a cell (written by hand, by an older version): opened by a
// host it means what the same text typed means, read by its column's type, or it is refused.
struct Stored {
    const char* column;
    const char* cell;
    const char* meant;  // the condition over rf by hand; nullptr: refused
    const char* reason = "";
};

const Stored kStored[] = {
    {"d", "> 1/2022", nullptr, "1/2022 is not a whole date"},
    {"m", "> \u00a320", nullptr, "\u00a320 is not a number"},
    {"ts", "> 1/2/2022", "ts > '2022-01-02 00:00:00'"},
    {"n", "IN (1,000, 2,000)", "n IN (1000, 2000)"},
    {"d", "= '01/03/2022'", "d = '2022-01-03'"},
    {"t", "Smith", "t = 'Smith'"},
};

TEST_P(RefusedCellBackends, AStoredCellMeansWhatTheSameTextTypedMeans)
{
    std::vector<tvltest::GivenStatement> given;
    int saved = 0;
    for (const Stored& c : kStored) {
        SCOPED_TRACE(std::string(c.column) + " " + c.cell);
        const RecordsetPtr where = G().rsWhere();
        ASSERT_TRUE(rows::deleteAllRows(where).isOk());
        ASSERT_TRUE(rows::addRow(*where, {{where->FieldIndex(field(c.column)), q(c.cell)}}).isOk());
        const QString name = path(QStringLiteral("Stored%1").arg(++saved));
        QMetaObject::invokeMethod(ctl.get(), "TVLSaveQuery", Q_ARG(bool, false), Q_ARG(QString, name));
        ASSERT_NO_FATAL_FAILURE(reopen(name));
        if (!c.meant) {
            ASSERT_NO_FATAL_FAILURE(expectShownRefused(0, 0, c.column, q(c.cell), c.reason));
            ASSERT_NO_FATAL_FAILURE(expectNothingRuns());
            continue;
        }
        EXPECT_TRUE(ui().cmdRunQuery[0]->isEnabled());
        given.push_back({std::string(c.column) + " " + c.cell, ui().txtSQL->text(), q(c.meant)});
    }
    tvltest::expectSameRowCounts(*database, q("rf"), given);
}

// Calculated fields over a date, a number and a text column: the value rule reads their values by
// the type the engine describes (a column alone always has one), and where it says none (an
// expression on SQLite) by the type the expression gives (date() a date, arithmetic a number,
// upper() a text): a bare number or a partial date after a comparison on a date is refused, and
// so is an amount with another currency sign on a number.
struct Calculated {
    const char* column;
    const char* typed;
    const char* meant;  // the condition over rf; nullptr: refused
    const char* reason = "";
    bool runsOnPostgres = true;  // PostgreSQL refuses a number compared with a text
};

const Calculated kCalculated[] = {
    {"OD", "> 1/2024", nullptr, "1/2024 is"},
    {"OD", ">= 2023-12", nullptr, "2023-12 is"},
    {"OD", ">= 1/3/2022", "d >= '2022-01-03'"},
    {"OD", "2022-01-03", "d = '2022-01-03'"},
    {"DD", "> 2024", nullptr, "2024 is not a whole date"},
    {"DD", "2023-12", nullptr, "2023-12 is not a whole date"},
    {"DD", "> 1/2/2022", "date(d) > '2022-01-02'"},
    {"N2", "> 10", "n * 2 > 10"},
    {"N2", "$1,000", "n * 2 = 1000"},
    {"N2", ">= 2023-12", "n * 2 >= 2023-12"},
    {"N2", "\u00a320", nullptr, "\u00a320 is not a number"},
    {"N2", "> \u00a320", nullptr, "\u00a320 is not a number"},
    {"UT", "SMITH", "upper(t) = 'SMITH'"},
    {"UT", "> 1/2024", "upper(t) > 1/2024", "", false},
};

TEST_P(RefusedCellBackends, CalculatedFieldsTakeTheValueRulesAnswers)
{
    // A column alone has its type on every engine; PostgreSQL gives every expression one, on SQLite
    // the expression gives it.
    const std::pair<const char*, ValueFamily> families[] = {
        {"OD", ValueFamily::Date}, {"DD", ValueFamily::Date}, {"N2", ValueFamily::Number}, {"UT", ValueFamily::Text}};
    for (const auto& [column, family] : families)
        EXPECT_EQ(FamilyOf(sqlgen::CriteriaColumnType(G(), q(column))), family) << column;
    std::vector<tvltest::GivenStatement> given;
    for (const Calculated& c : kCalculated) {
        SCOPED_TRACE(std::string(c.column) + " " + c.typed);
        if (GetParam() == Backend::Postgres && !c.runsOnPostgres) continue;
        ASSERT_NO_FATAL_FAILURE(clearCriteria());
        const size_t asked = msg.asked().size();
        ASSERT_NO_FATAL_FAILURE(type(0, c.column, q(c.typed)));
        if (!c.meant) {
            ASSERT_EQ(msg.asked().size(), asked + 1) << ui().txtSQL->text().toStdString();
            EXPECT_TRUE(msg.asked().back().prompt.contains(q(c.reason))) << msg.asked().back().prompt.toStdString();
            EXPECT_TRUE(ui().txtSQL->text().isEmpty()) << ui().txtSQL->text().toStdString();
            continue;
        }
        ASSERT_EQ(msg.asked().size(), asked) << msg.asked().back().prompt.toStdString();
        given.push_back({std::string(c.column) + " " + c.typed, ui().txtSQL->text(), q(c.meant)});
    }
    tvltest::expectSameRowCounts(*database, q("rf"), given);
}

INSTANTIATE_TEST_SUITE_P(Engines, RefusedCellBackends,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return tvltest::backendName(info.param);
                         });

}  // namespace
