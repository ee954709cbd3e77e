// Values picked from the real value list (its popup clicked) and values typed, in the real designer
// with the control's defaults, on SQLite natively, SQLite through its ODBC driver and PostgreSQL
// through ODBC, each judged by the database's other client (sqlite3's library, psql):
// - edge: texts with a blank before or after them beside the same texts without, a number held as
//   text with a blank, the empty text, Null and Booleans. Each value picked with "=" finds exactly
//   the rows of the stored value; a DELETE built from a pick removes only that row (the table dumped
//   against a twin on which the hand's DELETE ran); each Boolean word typed in a cell, the panel's
//   value box and the keypad finds the rows of that Boolean; the list shows Booleans as True and
//   False, and Null apart from the empty text.
// - moments: dates and times a microsecond apart. Each picked or typed finds only its row, a DELETE
//   built from a pick removes only it; PostgreSQL's now() picked finds its row.
// - spellings: one date and one time each in several of SQLite's text forms. The list holds one
//   entry per value, and each pick and each time typed finds every row the grid shows with it.
// - amounts: exact decimals and doubles picked on a desktop that writes a decimal comma find their
//   rows.
// - ustext: on SQLite a date column holding the text '01/02/2022' beside the days it may spell; the
//   text picked finds its own row only.
// - flags: a Boolean column; on SQLite beside the texts older programs wrote ('t', 'yes', 'True'), a
//   2, a -1 and numbers as texts. Each entry finds the rows holding what it stands for (True every
//   form the grid shows as True), every row one entry's; Yes, No and -1 typed are True and False.
#include "tests/designer/panel/BackendDesigner.h"
#include "tests/designer/panel/DateCriteria.h"
#include "tests/support/CommaLocale.h"

#include "core/SqlNames.h"
#include "core/ValueMeaning.h"
#include "platform/ui/RichTextBox.h"

#include <QAbstractItemView>
#include <QSet>
#include <tuple>

using namespace tvl;
using tvltest::Backend;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Tables and their twins: table0 keeps the rows, table_hand takes the statements written by hand.
// Every value of edge.t and of moments is distinct, so that a value found is one row.
const char* const kEdgeRows = "(1, ' Leeds', TRUE), (2, 'Leeds', FALSE), (3, 'Pending ', TRUE), (4, 'Pending', NULL), "
                              "(5, ' 5', FALSE), (6, '5', TRUE), (7, '', FALSE), (8, NULL, TRUE)";
const char* const kMomentRows =
    "(1, '2022-01-02 10:30:00.123456', '12:34:56.789123'), (2, '2022-01-02 10:30:00.123', '12:34:56.789'), "
    "(3, '2022-01-02 10:30:00', '12:34:56'), (4, '2022-01-02 10:30:00.000001', '12:34:56.000001'), "
    "(5, '2022-01-02 10:30:00.123457', '12:34:57.789123')";

QStringList pickSchema()
{
    QStringList statements;
    for (const char* name : {"edge0", "edge", "edge_hand"}) {
        statements << q("CREATE TABLE %1 (id integer PRIMARY KEY, t varchar(20), b boolean)").arg(q(name));
        statements << q("INSERT INTO %1 VALUES %2").arg(q(name), q(kEdgeRows));
    }
    for (const char* name : {"moments0", "moments", "moments_hand"}) {
        statements << q("CREATE TABLE %1 (id integer PRIMARY KEY, ts timestamp, tm time)").arg(q(name));
        statements << q("INSERT INTO %1 VALUES %2").arg(q(name), q(kMomentRows));
    }
    statements << q("CREATE TABLE spellings (id integer PRIMARY KEY, ts timestamp, tm time)")
               << q("INSERT INTO spellings VALUES (1, '2022-01-02 10:00', '10:30'), (2, '2022-01-02T10:00:00', "
                    "'10:30:00'), (3, '2022-01-02 10:00:00.000', '10:30:00.000'), (4, '2022-01-02 10:00:00.5', "
                    "'10:00'), (5, '2022-01-02 10:00:00.500', '10:00:00')")
               << q("CREATE TABLE amounts (id integer PRIMARY KEY, n numeric(40,20), d double precision)")
               << q("INSERT INTO amounts VALUES (1, 9007199254740993.1234, 0.1), (2, 1.5, 2.5), "
                    "(3, -0.00000000000000000001, 1e300), (4, 0, -0.5)")
               << q("CREATE TABLE ustext (id integer PRIMARY KEY, ts timestamp)")
               << q("INSERT INTO ustext VALUES (1, '01/02/2022'), (2, '2022-01-02 00:00:00'), "
                    "(3, '2022-02-01 00:00:00')")
               << q("CREATE TABLE flags (id integer PRIMARY KEY, b boolean)")
               << q("INSERT INTO flags VALUES (1, TRUE), (2, FALSE), (3, TRUE), (4, NULL)");
    return statements;
}

// The condition by hand that finds a stored value of a column.
QString byHand(const QString& column, const QVariant& value)
{
    if (value.isNull()) return column + q(" IS NULL");
    if (value.typeId() == QMetaType::Bool) return column + (value.toBool() ? q(" IS TRUE") : q(" IS FALSE"));
    return column + q(" = '") + value.toString().replace(u'\'', q("''")) + u'\'';
}

// A value as the test compares it: Null, or its text.
QString named(const QVariant& value) { return value.isNull() ? q("<null>") : value.toString(); }

class ValuePickBackends : public tvltest::BackendDesignerHost, public ::testing::WithParamInterface<Backend> {
protected:
    static void SetUpTestSuite() { suite.start(q("picks"), pickSchema()); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        BackendDesignerHost::SetUp();
        database = suite.database(GetParam());
        if (!database) return;
        ctl->InitProperties();
    }

    void TearDown() override
    {
        BackendDesignerHost::TearDown();
        database.reset();
    }

    // The designer on `table` with its columns chosen, on Build Query.
    void open(const char* table, const QStringList& columns)
    {
        ASSERT_TRUE(database);
        table_ = q(table);
        ASSERT_NO_FATAL_FAILURE(openOn(*database, GetParam(), table_, columns, f));
    }

    window::DesignerUi& ui() { return f->ui(); }

    // Searches the column's values with "=" chosen: what the list holds, entry by entry.
    QVariantList search(const QString& column)
    {
        EXPECT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
        f->panel().cmdEditWhere_Click();
        tvltest::PanelUser user(ui());
        EXPECT_TRUE(user.field(column));
        EXPECT_TRUE(user.op(q("=")));
        QTest::mouseClick(ui().cmdFieldValues, Qt::LeftButton);
        const ui::ComboBox* box = ui().cmbAvailableValues1;
        QVariantList values;
        for (int row = 0; row < box->ListCount(); ++row) values << box->ItemValue(row);
        return values;
    }

    // What the first value list shows, entry by entry.
    QStringList listShown() const
    {
        const QAbstractItemModel* m = f->ui().cmbAvailableValues1->model();
        QStringList shown;
        for (int row = 0; row < m->rowCount(); ++row) shown << m->index(row, 0).data(Qt::DisplayRole).toString();
        return shown;
    }

    // Opens the first value list, clicks the entry at `row` and commits it; the box's text after
    // the pick (a commit empties the box) in `text`.
    void pickAndCommit(int row, QString* text = nullptr)
    {
        ui::ComboBox* box = ui().cmbAvailableValues1;
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_FALSE(list->isVisible());
        if (text) *text = box->Text();
        ASSERT_TRUE(tvltest::PanelUser(ui()).commit());
    }

    // The ids of the rows of the column's value at `row` of a new search, picked and committed with
    // "=", as the other client reads the designer's SELECT; the box's text after the pick in `text`.
    QStringList pickedIds(const QString& column, int row, QString* text = nullptr)
    {
        search(column);
        [&] { ASSERT_NO_FATAL_FAILURE(pickAndCommit(row, text)); }();
        EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
        return idsOf(ui().txtSQL->text());
    }

    // The ids the other client reads for a statement's rows, in order.
    QStringList idsOf(const QString& select) const
    {
        if (select.isEmpty()) return {q("<no statement>")};
        return database->read(q("SELECT id FROM (") + select + q(") AS x ORDER BY id"));
    }
    QStringList idsWhere(const QString& condition) const
    {
        return database->read(q("SELECT id FROM %1 WHERE %2 ORDER BY id").arg(table_, condition));
    }
    // The table's rows as the other client reads them, and its twin's.
    QStringList dump(const QString& table, const QString& columns) const
    {
        return database->read(q("SELECT %1 FROM %2 ORDER BY id").arg(columns, table));
    }
    // Both twins back to the rows of table0.
    void restoreTwins()
    {
        for (const QString& twin : {table_, table_ + q("_hand")}) {
            ASSERT_TRUE(database->run(q("DELETE FROM %1").arg(twin)));
            ASSERT_TRUE(database->run(q("INSERT INTO %1 SELECT * FROM %2").arg(twin, table_ + u'0')));
        }
    }
    bool sqlite() const { return GetParam() != Backend::Postgres; }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    window::frmDesigner* f = nullptr;
    QString table_;
};

TEST_P(ValuePickBackends, EveryPickedValueFindsItsOwnRows)
{
    ASSERT_NO_FATAL_FAILURE(open("edge", {q("id"), q("t"), q("b")}));
    const std::pair<const char*, QStringList> columns[] = {
        {"t", {q(" Leeds"), q("Leeds"), q("Pending "), q("Pending"), q(" 5"), q("5"), q(""), q("<null>")}},
        {"b", {q("true"), q("false"), q("<null>")}},
    };
    for (const auto& [column, stored] : columns) {
        const QVariantList values = search(q(column));
        QStringList listed;
        for (const QVariant& v : values) listed << named(v);
        EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), QSet<QString>(stored.begin(), stored.end()));
        EXPECT_EQ(listed.size(), stored.size());
        for (int row = 0; row < values.size(); ++row) {
            SCOPED_TRACE(std::string(column) + " = [" + named(values[row]).toStdString() + "]");
            const QStringList found = pickedIds(q(column), row);
            const QStringList meant = idsWhere(byHand(q(column), values[row]));
            EXPECT_FALSE(meant.isEmpty());
            EXPECT_EQ(found, meant) << ui().txtSQL->text().toStdString();
        }
    }
}

// What the list shows of a Boolean: True and False on every engine, Null apart; and Null reads as
// Null in the box as well, apart from the empty text.
TEST_P(ValuePickBackends, TheListShowsBooleansAsTrueAndFalseAndNullApart)
{
    ASSERT_NO_FATAL_FAILURE(open("edge", {q("id"), q("t"), q("b")}));
    search(q("b"));
    QStringList shown = listShown();
    shown.sort();
    EXPECT_EQ(shown, QStringList({q("(Null)"), q("False"), q("True")}));
    const QVariantList texts = search(q("t"));
    const QStringList listed = listShown();
    const qsizetype null = listed.indexOf(q("(Null)"));
    const qsizetype empty = listed.indexOf(QString());
    ASSERT_GE(null, 0);
    ASSERT_GE(empty, 0);
    EXPECT_TRUE(texts[null].isNull());
    for (const auto& [row, text] : {std::pair{null, q("(Null)")}, std::pair{empty, QString()}}) {
        QString inBox;
        pickedIds(q("t"), int(row), &inBox);
        EXPECT_EQ(inBox, text);
    }
}

TEST_P(ValuePickBackends, ADeleteBuiltFromAPickRemovesOnlyThatRow)
{
    ASSERT_NO_FATAL_FAILURE(open("edge", {q("id"), q("t"), q("b")}));
    const QVariantList values = search(q("t"));
    ASSERT_EQ(values.size(), 8);
    for (int row = 0; row < values.size(); ++row) {
        SCOPED_TRACE("t = [" + named(values[row]).toStdString() + "]");
        search(q("t"));
        ASSERT_NO_FATAL_FAILURE(pickAndCommit(row));
        const QString designer = ui().txtSQLDelete->text();
        ASSERT_TRUE(designer.startsWith(q("DELETE"))) << designer.toStdString();
        ASSERT_TRUE(database->run(designer)) << designer.toStdString();
        ASSERT_TRUE(database->run(q("DELETE FROM edge_hand WHERE ") + byHand(q("t"), values[row])));
        const QStringList left = dump(q("edge"), q("id, t, b"));
        EXPECT_EQ(left, dump(q("edge_hand"), q("id, t, b"))) << designer.toStdString();
        EXPECT_EQ(left.size(), 7) << designer.toStdString();
        ASSERT_NO_FATAL_FAILURE(restoreTwins());
    }
}

TEST_P(ValuePickBackends, BooleanWordsFindTheRowsOfTheirBoolean)
{
    ASSERT_NO_FATAL_FAILURE(open("edge", {q("id"), q("t"), q("b")}));
    struct Word {
        const char* word;
        bool meant;
    };
    const Word words[] = {{"True", true}, {"false", false}, {"TRUE", true}, {"fAlSe", false},
                          {"Yes", true},  {"no", false},    {"-1", true},   {"0", false}};
    for (const tvltest::DateEntry entry :
         {tvltest::DateEntry::Panel, tvltest::DateEntry::TypedCell, tvltest::DateEntry::Keypad}) {
        for (const Word& w : words) {
            SCOPED_TRACE(tvltest::dateEntryName(entry) + " " + w.word);
            // Alone in the panel's box and a cell, after an operator in the keypad.
            const std::string typed = entry == tvltest::DateEntry::Keypad ? std::string("= ") + w.word : w.word;
            const tvltest::DateCriterion c{"word", "=", w.word, "", typed.c_str(), "", "", 0};
            ASSERT_NO_FATAL_FAILURE(tvltest::enterDateCriterion(*f, entry, c, q("b"), q("edge.b")));
            EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
            const QString sql = ui().txtSQL->text();
            EXPECT_EQ(idsOf(sql), idsWhere(byHand(q("b"), w.meant))) << sql.toStdString();
        }
    }
}

// SQLite keeps any text in a date column: the text '01/02/2022' picked finds its own row, never the
// day it spells, in the statement written from the cell the pick commits, a DELETE included.
TEST_P(ValuePickBackends, ATextPickedFromADateColumnFindsItsOwnRow)
{
    if (!sqlite()) GTEST_SKIP() << "PostgreSQL's timestamp column holds no text";
    ASSERT_NO_FATAL_FAILURE(open("ustext", {q("id"), q("ts")}));
    search(q("ts"));
    const int row = int(listShown().indexOf(q("01/02/2022")));
    ASSERT_GE(row, 0) << listShown().join(u'|').toStdString();
    QString text;
    EXPECT_EQ(pickedIds(q("ts"), row, &text), QStringList{q("1")}) << ui().txtSQL->text().toStdString();
    EXPECT_EQ(text, q("01/02/2022"));
    const QString designer = ui().txtSQLDelete->text();
    ASSERT_TRUE(designer.startsWith(q("DELETE"))) << designer.toStdString();
    ASSERT_TRUE(database->run(designer)) << designer.toStdString();
    EXPECT_EQ(dump(q("ustext"), q("id")), QStringList({q("2"), q("3")})) << designer.toStdString();
}

// Dates and times a microsecond apart: each picked finds only its row, the box holding its every
// digit; a DELETE built from a pick removes only that row.
TEST_P(ValuePickBackends, AMomentPickedToTheMicrosecondFindsOnlyItsRow)
{
    ASSERT_NO_FATAL_FAILURE(open("moments", {q("id"), q("ts"), q("tm")}));
    for (const char* column : {"tm", "ts"}) {
        const QVariantList values = search(q(column));
        const QStringList shown = listShown();
        ASSERT_EQ(values.size(), 5) << shown.join(u'|').toStdString();
        QStringList everyRow;
        for (int row = 0; row < values.size(); ++row) {
            QString text;
            const QStringList found = pickedIds(q(column), row, &text);
            SCOPED_TRACE(std::string(column) + " = " + text.toStdString());
            EXPECT_EQ(text, shown[row]);
            const QStringList meant = idsWhere(q("%1 = '%2'").arg(q(column), text));
            ASSERT_EQ(meant.size(), 1);
            EXPECT_EQ(found, meant) << ui().txtSQL->text().toStdString();
            everyRow << found;
        }
        everyRow.sort();
        EXPECT_EQ(everyRow, QStringList({q("1"), q("2"), q("3"), q("4"), q("5")}));
    }
}

TEST_P(ValuePickBackends, ADeleteBuiltFromAMomentPickRemovesOnlyThatRow)
{
    ASSERT_NO_FATAL_FAILURE(open("moments", {q("id"), q("ts"), q("tm")}));
    for (const char* column : {"tm", "ts"}) {
        const int entries = int(search(q(column)).size());
        ASSERT_EQ(entries, 5);
        for (int row = 0; row < entries; ++row) {
            search(q(column));
            QString text;
            ASSERT_NO_FATAL_FAILURE(pickAndCommit(row, &text));
            SCOPED_TRACE(std::string(column) + " = " + text.toStdString());
            const QString designer = ui().txtSQLDelete->text();
            ASSERT_TRUE(designer.startsWith(q("DELETE"))) << designer.toStdString();
            ASSERT_TRUE(database->run(designer)) << designer.toStdString();
            ASSERT_TRUE(database->run(q("DELETE FROM moments_hand WHERE %1 = '%2'").arg(q(column), text)));
            const QStringList left = dump(q("moments"), q("id, ts, tm"));
            EXPECT_EQ(left, dump(q("moments_hand"), q("id, ts, tm"))) << designer.toStdString();
            EXPECT_EQ(left.size(), 4) << designer.toStdString();
            ASSERT_NO_FATAL_FAILURE(restoreTwins());
        }
    }
}

// A moment typed to the microsecond, in the panel's box, a cell and the keypad, finds only its row.
TEST_P(ValuePickBackends, AMomentTypedToTheMicrosecondFindsOnlyItsRow)
{
    ASSERT_NO_FATAL_FAILURE(open("moments", {q("id"), q("ts"), q("tm")}));
    struct Typed {
        const char* column;
        const char* value;
        const char* id;
    };
    const Typed typed[] = {
        {"tm", "12:34:56.789123", "1"},
        {"tm", "12:34:56.000001", "4"},
        {"ts", "1/2/2022 10:30:00.123456", "1"},
        {"ts", "2022-01-02 10:30:00.000001", "4"},
    };
    for (const tvltest::DateEntry entry :
         {tvltest::DateEntry::Panel, tvltest::DateEntry::TypedCell, tvltest::DateEntry::Keypad}) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(tvltest::dateEntryName(entry) + " " + t.value);
            const std::string cell = std::string("= ") + t.value;
            const tvltest::DateCriterion c{"moment", "=", t.value, "", cell.c_str(), "", "", 0};
            ASSERT_NO_FATAL_FAILURE(
                tvltest::enterDateCriterion(*f, entry, c, q(t.column), q("moments.") + q(t.column)));
            EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
            const QStringList found = idsOf(ui().txtSQL->text());
            EXPECT_EQ(found, QStringList{q(t.id)}) << ui().txtSQL->text().toStdString();
        }
    }
}

// PostgreSQL's now() keeps microseconds: picked, it finds its row.
TEST_P(ValuePickBackends, APostgresNowPickedFindsItsRow)
{
    if (sqlite()) GTEST_SKIP() << "PostgreSQL's clock";
    ASSERT_NO_FATAL_FAILURE(open("moments", {q("id"), q("ts"), q("tm")}));
    ASSERT_TRUE(database->run(q("INSERT INTO moments VALUES (6, now() + interval '1 year', now()::time)")));
    const int entries = int(search(q("ts")).size());
    ASSERT_EQ(entries, 6);
    EXPECT_EQ(pickedIds(q("ts"), entries - 1), QStringList{q("6")}) << ui().txtSQL->text().toStdString();
}

// One date and one time in several of SQLite's text forms: one entry per value, in the list that
// shows them as the grid does, and each pick and each value typed finds every row the grid shows
// with that value (sqlite3 reads them through julianday and time).
TEST_P(ValuePickBackends, TheSpellingsOfOneValueAreOneEntryThatFindsThemAll)
{
    ASSERT_NO_FATAL_FAILURE(open("spellings", {q("id"), q("ts"), q("tm")}));
    struct Column {
        const char* name;
        QStringList shown;
        const char* byValue;  // the condition by hand on SQLite, by value
    };
    const Column columns[] = {
        {"ts", {q("2022-01-02 10:00:00"), q("2022-01-02 10:00:00.500")}, "julianday(ts) = julianday('%1')"},
        {"tm", {q("10:00:00"), q("10:30:00")}, "time(tm) = time('%1')"},
    };
    QList<std::pair<QString, QStringList>> found;  // the condition by hand, the rows the pick found
    for (const Column& c : columns) {
        search(q(c.name));
        ASSERT_EQ(listShown(), c.shown);
        for (int row = 0; row < c.shown.size(); ++row) {
            QString text;
            const QStringList ids = pickedIds(q(c.name), row, &text);
            EXPECT_EQ(text, c.shown[row]);
            found.append({sqlite() ? q(c.byValue).arg(text) : q("%1 = '%2'").arg(q(c.name), text), ids});
        }
    }
    for (const tvltest::DateEntry entry : {tvltest::DateEntry::Panel, tvltest::DateEntry::TypedCell}) {
        for (const auto& [column, value] : {std::pair{"tm", "10:30"}, std::pair{"ts", "2022-01-02 10:00"}}) {
            const std::string cell = std::string("= ") + value;
            const tvltest::DateCriterion c{"spelling", "=", value, "", cell.c_str(), "", "", 0};
            ASSERT_NO_FATAL_FAILURE(tvltest::enterDateCriterion(*f, entry, c, q(column), q("spellings.") + q(column)));
            const QString meant = q(column) == q("tm") ? q("10:30:00") : q("2022-01-02 10:00:00");
            const Column& of = q(column) == q("tm") ? columns[1] : columns[0];
            found.append({sqlite() ? q(of.byValue).arg(meant) : q("%1 = '%2'").arg(q(column), meant),
                          idsOf(ui().txtSQL->text())});
        }
    }
    EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
    for (const auto& [condition, ids] : found) {
        const QStringList meant = idsWhere(condition);
        ASSERT_FALSE(meant.isEmpty()) << condition.toStdString();
        EXPECT_EQ(ids, meant) << condition.toStdString();
    }
}

// On a desktop whose language writes a decimal comma, an exact decimal and a double picked find
// their rows: the box holds the number in the engine's notation.
TEST_P(ValuePickBackends, NumbersPickedUnderADecimalCommaFindTheirRows)
{
    const tvltest::CommaLocale comma;
    ASSERT_TRUE(comma.set()) << comma.error().toStdString();
    ASSERT_NO_FATAL_FAILURE(open("amounts", {q("id"), q("n"), q("d")}));
    for (const char* column : {"n", "d"}) {
        const int entries = int(search(q(column)).size());
        ASSERT_EQ(entries, 4) << listShown().join(u'|').toStdString();
        QStringList everyRow;
        for (int row = 0; row < entries; ++row) {
            QString text;
            const QStringList found = pickedIds(q(column), row, &text);
            SCOPED_TRACE(std::string(column) + " = " + text.toStdString());
            EXPECT_FALSE(text.contains(u',')) << text.toStdString();
            EXPECT_EQ(found.size(), 1) << ui().txtSQL->text().toStdString();
            everyRow << found;
        }
        everyRow.sort();
        EXPECT_EQ(everyRow, QStringList({q("1"), q("2"), q("3"), q("4")}));
    }
}

// A Boolean column as SQLite may hold it, 1 and 0 beside texts older programs wrote, a 2, a -1 and
// the words and numbers as texts with blanks around them (Unicode spaces too, which SQLite keeps as
// text): each entry finds the rows holding the value it stands for (a text as that text, True and
// False every value the grid shows so), and every row is found by exactly one entry. A word typed
// means what the pick means, and a DELETE built from the pick of True removes those rows only.
TEST_P(ValuePickBackends, EveryFormABooleanColumnHoldsIsFoundByItsEntry)
{
    ASSERT_NO_FATAL_FAILURE(open("flags", {q("id"), q("b")}));
    if (sqlite())
        ASSERT_TRUE(database->run(
            q("INSERT INTO flags VALUES (5, 't'), (6, 'f'), (7, 'yes'), (8, 'no'), (9, 2), (10, 'True'), (11, -1), "
              "(12, ' TRUE '), (13, char(160) || '1'), (14, 'fAlSe'), (15, char(9) || '0' || char(12288)), "
              "(16, char(160) || '1e-400'), (17, 0.5), (18, char(8195) || '2'), (19, -0.0)")));
    // Equal to a Boolean, by hand: on PostgreSQL the column's own comparison; on SQLite the numbers
    // 1 and -1 (0), and a text whose words or whole number, without the blanks around it, read as
    // True (False) - the fixture's texts written out.
    const QString blanks = q("' ' || char(9, 160, 8195, 12288)");
    const auto boolHand = [&](bool value) {
        if (!sqlite()) return value ? q("b = TRUE") : q("b = FALSE");
        return value ? q("b IN (1, -1) OR typeof(b) = 'text' AND lower(trim(b, %1)) IN ('true', '1', '2')").arg(blanks)
                     : q("b = 0 OR typeof(b) = 'text' AND lower(trim(b, %1)) IN ('false', '0')").arg(blanks);
    };
    const QVariantList values = search(q("b"));
    QStringList everyRow;
    int trueRow = -1;
    for (int row = 0; row < values.size(); ++row) {
        const QVariant& v = values[row];
        SCOPED_TRACE(named(v).toStdString());
        const QStringList found = pickedIds(q("b"), row);
        if (v.typeId() == QMetaType::Bool && v.toBool()) trueRow = row;
        const QString byHand = v.isNull()                         ? q("b IS NULL")
                               : v.typeId() == QMetaType::Bool    ? boolHand(v.toBool())
                               : v.typeId() == QMetaType::QString ? q("b = '%1'").arg(v.toString())
                                                                  : q("b = %1").arg(v.toString());
        const QStringList meant = idsWhere(byHand);
        EXPECT_FALSE(meant.isEmpty()) << byHand.toStdString();
        EXPECT_EQ(found, meant) << ui().txtSQL->text().toStdString();
        everyRow << found;
    }
    everyRow.sort();
    QStringList all = database->read(q("SELECT id FROM flags"));
    all.sort();
    EXPECT_EQ(everyRow, all) << listShown().join(u'|').toStdString();
    // Typed in a cell, a Boolean word finds what its pick finds.
    for (const auto& [word, value] : {std::pair{"True", true}, std::pair{"no", false}, std::pair{"-1", true}}) {
        SCOPED_TRACE(word);
        const tvltest::DateCriterion c{"word", "=", word, "", word, "", "", 0};
        ASSERT_NO_FATAL_FAILURE(
            tvltest::enterDateCriterion(*f, tvltest::DateEntry::TypedCell, c, q("b"), q("flags.b")));
        EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
        EXPECT_EQ(idsOf(ui().txtSQL->text()), idsWhere(boolHand(value))) << ui().txtSQL->text().toStdString();
    }
    // A DELETE built from the pick of True leaves every other row.
    ASSERT_GE(trueRow, 0);
    const QStringList left =
        database->read(q("SELECT id FROM flags WHERE NOT (%1) OR b IS NULL ORDER BY id").arg(boolHand(true)));
    search(q("b"));
    ASSERT_NO_FATAL_FAILURE(pickAndCommit(trueRow));
    const QString designer = ui().txtSQLDelete->text();
    ASSERT_TRUE(designer.startsWith(q("DELETE"))) << designer.toStdString();
    ASSERT_TRUE(database->run(designer)) << designer.toStdString();
    EXPECT_EQ(dump(q("flags"), q("id")), left) << designer.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, ValuePickBackends,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return tvltest::backendName(info.param);
                         });

}  // namespace
