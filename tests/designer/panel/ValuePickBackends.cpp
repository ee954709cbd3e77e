// Values picked from the real value list (its popup clicked) and Boolean words typed, in the real
// designer with the control's defaults, on SQLite natively, SQLite through its ODBC driver and
// PostgreSQL through ODBC, over a table of edge values: texts with a blank before or after them
// beside the same texts without, a number held as text with a blank, the empty text, Null and
// Booleans. Each value picked with "=" finds exactly the rows the database's other client finds for
// the stored value; a DELETE built from a pick removes only that row (the table dumped against a
// twin on which the hand's DELETE ran); each Boolean word typed in a cell, the panel's value box
// and the keypad finds the rows of that Boolean; the value list shows Booleans as True and False.
#include "tests/designer/panel/BackendDesigner.h"
#include "tests/designer/panel/DateCriteria.h"

#include "platform/ui/RichTextBox.h"

#include <QAbstractItemView>
#include <tuple>

using namespace tvl;
using tvltest::Backend;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Table edge and its twins: edge0 keeps the rows, edge_hand takes the statements written by hand.
// Every value of t is distinct, so that a value found is one row.
const char* const kEdgeRows = "(1, ' Leeds', TRUE), (2, 'Leeds', FALSE), (3, 'Pending ', TRUE), (4, 'Pending', NULL), "
                              "(5, ' 5', FALSE), (6, '5', TRUE), (7, '', FALSE), (8, NULL, TRUE)";

QStringList edgeSchema()
{
    QStringList statements;
    for (const char* name : {"edge0", "edge", "edge_hand"}) {
        statements << q("CREATE TABLE %1 (id integer PRIMARY KEY, t varchar(20), b boolean)").arg(q(name));
        statements << q("INSERT INTO %1 VALUES %2").arg(q(name), q(kEdgeRows));
    }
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
    static void SetUpTestSuite() { suite.start(q("edge"), edgeSchema()); }
    static void TearDownTestSuite() { suite.stop(); }

    void SetUp() override
    {
        BackendDesignerHost::SetUp();
        database = suite.database(GetParam());
        if (!database) return;
        ctl->InitProperties();
        ASSERT_NO_FATAL_FAILURE(openOn(*database, GetParam(), q("edge"), {q("id"), q("t"), q("b")}, f));
    }

    void TearDown() override
    {
        BackendDesignerHost::TearDown();
        database.reset();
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

    // Opens the first value list, clicks the entry at `row` and commits it.
    void pickAndCommit(int row)
    {
        ui::ComboBox* box = ui().cmbAvailableValues1;
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(list->isVisible());
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        ASSERT_FALSE(list->isVisible());
        ASSERT_TRUE(tvltest::PanelUser(ui()).commit());
    }

    // The ids the other client reads for a statement's rows, in order.
    QStringList idsOf(const QString& select) const
    {
        return database->read(q("SELECT id FROM (") + select + q(") AS x ORDER BY id"));
    }
    QStringList idsWhere(const QString& condition) const
    {
        return database->read(q("SELECT id FROM edge WHERE ") + condition + q(" ORDER BY id"));
    }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    window::frmDesigner* f = nullptr;
};

TEST_P(ValuePickBackends, EveryPickedValueFindsItsOwnRows)
{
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
            search(q(column));
            ASSERT_NO_FATAL_FAILURE(pickAndCommit(row));
            EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
            const QString sql = ui().txtSQL->text();
            const QStringList meant = idsWhere(byHand(q(column), values[row]));
            EXPECT_FALSE(meant.isEmpty());
            EXPECT_EQ(idsOf(sql), meant) << sql.toStdString();
        }
    }
}

// What the list shows of a Boolean: True and False on every engine, Null apart.
TEST_P(ValuePickBackends, TheListShowsBooleansAsTrueAndFalse)
{
    search(q("b"));
    QStringList shown;
    const QAbstractItemModel* m = ui().cmbAvailableValues1->model();
    for (int row = 0; row < m->rowCount(); ++row) shown << m->index(row, 0).data(Qt::DisplayRole).toString();
    shown.sort();
    EXPECT_EQ(shown, QStringList({q("(Null)"), q("False"), q("True")}));
}

TEST_P(ValuePickBackends, ADeleteBuiltFromAPickRemovesOnlyThatRow)
{
    const QVariantList values = search(q("t"));
    ASSERT_EQ(values.size(), 8);
    const QString dump = q("SELECT id, t, b FROM %1 ORDER BY id");
    for (int row = 0; row < values.size(); ++row) {
        SCOPED_TRACE("t = [" + named(values[row]).toStdString() + "]");
        search(q("t"));
        ASSERT_NO_FATAL_FAILURE(pickAndCommit(row));
        const QString designer = ui().txtSQLDelete->text();
        ASSERT_TRUE(designer.startsWith(q("DELETE"))) << designer.toStdString();
        ASSERT_TRUE(database->run(designer)) << designer.toStdString();
        ASSERT_TRUE(database->run(q("DELETE FROM edge_hand WHERE ") + byHand(q("t"), values[row])));
        const QStringList left = database->read(dump.arg(q("edge")));
        EXPECT_EQ(left, database->read(dump.arg(q("edge_hand")))) << designer.toStdString();
        EXPECT_EQ(left.size(), 7) << designer.toStdString();
        for (const char* table : {"edge", "edge_hand"}) {
            ASSERT_TRUE(database->run(q("DELETE FROM %1").arg(q(table))));
            ASSERT_TRUE(database->run(q("INSERT INTO %1 SELECT * FROM edge0").arg(q(table))));
        }
    }
}

TEST_P(ValuePickBackends, BooleanWordsFindTheRowsOfTheirBoolean)
{
    struct Word {
        const char* word;
        bool meant;
    };
    const Word words[] = {{"True", true}, {"false", false}, {"TRUE", true}, {"fAlSe", false}};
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

INSTANTIATE_TEST_SUITE_P(Engines, ValuePickBackends,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return tvltest::backendName(info.param);
                         });

}  // namespace
