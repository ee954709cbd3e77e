// A criteria cell is one closed condition, typed into the real criteria grid on the sample
// database with a new control's settings: a cell whose parentheses do not balance or that holds
// WHERE outside a subquery is refused with what was found and where, and stays in its cell with no
// statement written and Execute off until it is mended; text that only looks like SQL (In Stock, Between Jobs, Like New, Unlikely, E=mc2, x<y,
// (none)) is a value and finds the rows a statement written by hand finds; a stored cell that is
// not one closed condition clears the statements, the status bar says why and the host reads no
// statement.
#include "tests/designer/panel/GroupedCalcField.h"
#include "tests/designer/window/DesignerFixture.h"

#include "core/widgets/DesignerStatus.h"
#include "designer/panel/QueryPanel.h"
#include "platform/data/Connection.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

using namespace tvl;
using tvltest::DesignerHost;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class ClosedCondition : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(f->ui(), {q("Orders")});
        tvltest::chooseFields(f->ui(), {q("Orders.OrderID"), q("Orders.ShipCity"), q("Orders.ShipVia")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        f->panel().cmdEditWhere_Click();
    }

    QString sql() { return f->ui().txtSQL->text(); }

    // The rows a statement gives on the sample database, read by another connection.
    long rowsOf(const QString& statement)
    {
        ConnectionPtr db = Connection::create();
        if (!db->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk()) return -1;
        const Result<RecordsetPtr> rs = db->ExecuteQuery(q("SELECT COUNT(*) FROM (") + statement + q(")"));
        if (!rs) return -1;
        return long(rs.value()->Value(0).toLongLong());
    }

    window::frmDesigner* f = nullptr;
};

TEST_F(ClosedCondition, ACellThatReachesPastItsParenthesesIsRefusedWithWhatAndWhere)
{
    window::DesignerUi& ui = f->ui();
    ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("Orders.ShipVia"), q("= 1")));
    const QString before = sql();
    ASSERT_TRUE(before.contains(q("WHERE (Orders.ShipVia = 1)"))) << before.toStdString();
    const struct {
        const char* column;
        const char* typed;
        const char* found;
    } cases[] = {
        {"Orders.ShipVia", "= 1 OR (= 2", "the '(' at position 8 is never closed"},
        {"Orders.ShipCity", "= 'x')", "the ')' at position 6 closes no '('"},
        {"Orders.ShipCity", "= 5) UNION SELECT name, type FROM sqlite_master WHERE (1 = 1",
         "the ')' at position 4 closes no '('"},
        {"Orders.ShipCity", "= 'Madrid' WHERE 1 = 1", "WHERE at position 12 stands outside a subquery"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const size_t asked = msg.asked().size();
        ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q(c.column), q(c.typed)));
        ASSERT_EQ(msg.asked().size(), asked + 1);
        EXPECT_TRUE(msg.asked().back().prompt.contains(q(c.found))) << msg.asked().back().prompt.toStdString();
        // The text stays in its cell, and no statement is written without it until it is mended.
        const int col = G().rsWhere()->FieldIndex(q(c.column));
        EXPECT_EQ(ReadCriteria(G().rsWhere()).value().rows.at(0).at(size_t(col)), q(c.typed));
        EXPECT_TRUE(sql().isEmpty()) << sql().toStdString();
        EXPECT_FALSE(ui.cmdRunQuery[0]->isEnabled());
        ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("Orders.ShipVia"), q("= 1")));
        ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("Orders.ShipCity"), QString()));
        EXPECT_EQ(sql(), before);
        EXPECT_TRUE(ui.cmdRunQuery[0]->isEnabled());
    }
    // A subquery keeps its WHERE and its parentheses.
    ASSERT_TRUE(
        tvltest::typeCriterion(ui, 0, q("Orders.ShipCity"), q("IN (SELECT ShipCity FROM Orders WHERE (ShipVia = 2))")));
    EXPECT_TRUE(sql().contains(q("(Orders.ShipCity IN (SELECT ShipCity FROM Orders WHERE (ShipVia = 2)))")))
        << sql().toStdString();
}

TEST_F(ClosedCondition, TextThatOnlyLooksLikeSqlIsAValueAndFindsItsRows)
{
    window::DesignerUi& ui = f->ui();
    for (const char* typed : {"In Stock", "Not In Stock", "In Between", "Between Jobs", "Like New", "Unlikely",
                              "Likewise", "E=mc2", "x<y", "(none)", "Leeds"}) {
        SCOPED_TRACE(typed);
        const size_t asked = msg.asked().size();
        ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("Orders.ShipCity"), q(typed)));
        EXPECT_EQ(msg.asked().size(), asked) << msg.asked().back().prompt.toStdString();
        const QString literal = u'\'' + q(typed) + u'\'';
        EXPECT_TRUE(sql().contains(q("WHERE (Orders.ShipCity = ") + literal + u')')) << sql().toStdString();
        const long byHand = rowsOf(q("SELECT OrderID FROM Orders WHERE ShipCity = ") + literal);
        EXPECT_EQ(rowsOf(sql()), byHand) << sql().toStdString();
    }
    EXPECT_GT(rowsOf(q("SELECT OrderID FROM Orders WHERE ShipCity = 'Leeds'")), 0);
    // Read as a condition or a function call: refused, naming it.
    for (const auto& [typed, found] : {std::pair{"ShipVia = 2", "Found a condition: = at position 9."},
                                       std::pair{"upper(ShipCity)", "Found a function call: upper( at position 1."}}) {
        const size_t asked = msg.asked().size();
        ASSERT_TRUE(tvltest::typeCriterion(ui, 0, q("Orders.ShipCity"), q(typed)));
        ASSERT_EQ(msg.asked().size(), asked + 1) << typed;
        EXPECT_TRUE(msg.asked().back().prompt.contains(q(found))) << msg.asked().back().prompt.toStdString();
    }
}

// A saved query or a host may hold any text in a cell: one that is not one closed condition is
// never written; the statements are cleared and the status bar names the cell and the fault.
TEST_F(ClosedCondition, AStoredCellThatIsNotOneClosedConditionClearsTheStatements)
{
    const RecordsetPtr where = G().rsWhere();
    ASSERT_TRUE(rows::addRow(*where, {{where->FieldIndex(q("Orders.ShipVia")), q("= 1 OR (= 2")},
                                      {where->FieldIndex(q("Orders.ShipCity")), q("= 'x')")}})
                    .isOk());
    f->panel().cmdEditWhere_Click();
    EXPECT_TRUE(sql().isEmpty()) << sql().toStdString();
    EXPECT_TRUE(StatusText().contains(q("\"= 1 OR (= 2\" under Orders.ShipVia is not one closed condition: the '(' "
                                        "at position 8 is never closed")))
        << StatusText().toStdString();
    QObject* host = ctl.get();
    QString hostSql = q("not read");
    ASSERT_TRUE(QMetaObject::invokeMethod(host, "TVLGetQuerySQL", Q_RETURN_ARG(QString, hostSql)));
    EXPECT_TRUE(hostSql.isEmpty()) << hostSql.toStdString();
}

}  // namespace
