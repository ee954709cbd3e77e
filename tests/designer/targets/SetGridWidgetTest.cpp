// The UPDATE SET grid in the real designer window on the sample database: values typed into cells
// and built in the value editor (OK, OK with nothing, Cancel), the "=" rule, the criteria grid's
// case table with its refusal of a second statement, dates, header click widths and the hide /
// show-all buttons with the criteria grid that shares their mode.
#include "tests/designer/panel/OrdersDesigner.h"
#include "tests/designer/panel/TypedCellCases.h"
#include "tests/dialogs/DialogDriving.h"
#include "tests/designer/targets/TargetsUser.h"

#include "core/SqlModel.h"
#include "core/widgets/DesignerStatus.h"
#include "dialogs/DialogLauncher.h"
#include "designer/panel/rules/TypedSetValue.h"
#include "dialogs/calcupdate/frmCalcUpdate.h"
#include "platform/runtime/Text.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QHeaderView>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The designer on Orders (four output fields, every Orders field a query field) with UPDATE chosen
// and the SET grid in front.
class SetGrid : public tvltest::OrdersDesigner {
protected:
    void SetUp() override
    {
        OrdersDesigner::SetUp();
        tvltest::TargetsUser(ui()).kind(1);
        ASSERT_TRUE(ui().TabSQLUpdate->setTab(1));
        ASSERT_GE(grid()->ColumnCount(), 5);
    }

    ui::DataGrid* grid() { return ui().dgrEditSetUpdate; }
    int column(const char* field) { return tvltest::TargetsUser::column(grid(), q(field)); }
    QString cell(const char* field) { return G().rsUpdate()->Value(q(field)).toString(); }
    ::testing::AssertionResult type(const char* field, const QString& text)
    {
        return tvltest::TargetsUser(ui()).setValue(q(field), text);
    }
    // The UPDATE head's SET list as the UPDATE text shows it.
    QString setList()
    {
        const QString head = ui().txtSQLUpdate->text().section(q("\r\n"), 0, 0);
        return head.mid(head.indexOf(q(" SET ")) + 5);
    }

    dialogs::ScriptedDialogLauncher dialogs;
    dialogs::DialogLauncherOverride dialogsGuard{dialogs};
};

struct EqualsCase {
    const char* typed;
    const char* stored;
};

// Only a leading "=" typed as an operator goes; an "=" inside a value is part of it.
TEST_F(SetGrid, AValueLosesOnlyALeadingEquals)
{
    const EqualsCase cases[] = {
        {"= 'Closed'", "'Closed'"},
        {"=5", "'5'"},  // a number on a text column is the text typed
        {"'a=b'", "'a=b'"},
        {"Freight=Freight*2", "Freight=Freight*2"},
        {"  = x", "x"},
        {"   ", "   "},  // blanks are a value
    };
    for (const EqualsCase& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(type("Orders.ShipRegion", q(c.typed)));
        EXPECT_EQ(cell("Orders.ShipRegion"), q(c.stored));
        EXPECT_EQ(setList(), q("Orders.ShipRegion=") + q(c.stored));
    }
}

// The criteria grid's typed cases in the SET grid, typed into the cell and built in the value
// editor (which drops leading blanks): a second statement or a text left open is refused with the
// criteria grid's reason, the cell and the statement stay and the host hears nothing; every other
// value is stored.
TEST_F(SetGrid, TheCriteriaGridsCasesTypedOrBuiltInTheEditor)
{
    const int col = column("Orders.ShipCountry");
    for (const tvltest::TypedCase& c : tvltest::kTyped) {
        for (const bool editor : {false, true}) {
            SCOPED_TRACE(std::string(c.typed) + (editor ? " (editor)" : " (typed)"));
            ASSERT_TRUE(type("Orders.ShipCountry", q("'Spain'")));
            const QString before = ui().txtSQLUpdate->text();
            const size_t asked = msg.asked().size();
            modified.clear();
            if (editor) {
                dialogs.answerCalcUpdate(q(c.typed));
                tvltest::pressCellButton(*grid(), 0, col);
            } else {
                ASSERT_TRUE(type("Orders.ShipCountry", q(c.typed)));
            }
            if (!c.set) {
                ASSERT_EQ(msg.asked().size(), asked + 1);
                EXPECT_TRUE(msg.asked().back().prompt.startsWith(q(tvltest::kSeparatorRefusal)))
                    << msg.asked().back().prompt.toStdString();
                EXPECT_EQ(msg.asked().back().style & ui::vbCritical, ui::vbCritical);
                EXPECT_EQ(cell("Orders.ShipCountry"), q("'Spain'"));
                EXPECT_EQ(grid()->model()->data(grid()->model()->index(0, col)).toString(), q("'Spain'"));
                EXPECT_EQ(ui().txtSQLUpdate->text(), before);
                EXPECT_TRUE(modified.isEmpty());
            } else {
                const QString stored = editor ? LTrim(q(c.set)) : q(c.set);
                EXPECT_EQ(msg.asked().size(), asked);
                EXPECT_EQ(cell("Orders.ShipCountry"), stored);
                EXPECT_EQ(setList(), stored.isEmpty() ? QString() : q("Orders.ShipCountry=") + stored);
            }
        }
    }
}

// A date typed as a SET value goes in as a date literal (as typed it would be a subtraction);
// the sample database's SQLite reads ISO 8601 dates in 24-hour form.
TEST_F(SetGrid, ADateBecomesADateLiteral)
{
    ASSERT_TRUE(type("Orders.ShipDate", q("2021-07-03 2:05 pm")));
    EXPECT_EQ(cell("Orders.ShipDate"), q("'2021-07-03 14:05:00'"));
    dialogs.answerCalcUpdate(q("= 3 Jul 2021"));
    tvltest::pressCellButton(*grid(), 0, column("Orders.RequiredDate"));
    EXPECT_EQ(cell("Orders.RequiredDate"), q("'2021-07-03 00:00:00'"));
    EXPECT_EQ(setList(), q("Orders.RequiredDate='2021-07-03 00:00:00', Orders.ShipDate='2021-07-03 14:05:00'"));
}

// A comment in a SET value would take in the assignments after it on the SET list's one line: it is
// refused with its reason, typed or built in the value editor, and the list stays whole.
TEST_F(SetGrid, ACommentIsRefusedWithItsReason)
{
    ASSERT_TRUE(type("Orders.ShipCountry", q("'Atlantis'")));
    for (const bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "editor" : "typed");
        const size_t asked = msg.asked().size();
        if (editor) {
            dialogs.answerCalcUpdate(q("NULL /* cleared */"));
            tvltest::pressCellButton(*grid(), 0, column("Orders.ShipDate"));
        } else {
            ASSERT_TRUE(type("Orders.ShipDate", q("NULL -- cleared")));
        }
        ASSERT_EQ(msg.asked().size(), asked + 1);
        EXPECT_TRUE(msg.asked().back().prompt.startsWith(panel::CommentRefusalPrompt() + q(" Found: ")))
            << msg.asked().back().prompt.toStdString();
        EXPECT_EQ(msg.asked().back().style & ui::vbCritical, ui::vbCritical);
        EXPECT_TRUE(cell("Orders.ShipDate").isEmpty());
        EXPECT_EQ(setList(), q("Orders.ShipCountry='Atlantis'"));
    }
    ASSERT_TRUE(type("Orders.ShipDate", q("NULL")));
    EXPECT_EQ(setList(), q("Orders.ShipDate=NULL, Orders.ShipCountry='Atlantis'"));
}

// A SET value is one closed value: a WHERE, a comma outside parentheses, or parentheses two cells
// would close together (they would reach into the assignments around the cell or the WHERE
// clause) are refused with what was found and where; the cell, the SET list and the UPDATE stay as
// they were, so nothing is updated. A value stored so (a saved query's) writes no UPDATE at all:
// the status bar says why, Execute waits and the host reads no statement.
TEST_F(SetGrid, AValueThatIsNotOneClosedValueIsRefusedAndNeverWritten)
{
    ASSERT_TRUE(type("Orders.ShipCountry", q("'Atlantis'")));
    const QString before = ui().txtSQLUpdate->text();
    const struct {
        const char* field;
        const char* typed;
        const char* found;
    } cases[] = {
        {"Orders.ShipRegion", "'x' WHERE OrderID = 10001", "WHERE at position 5 stands outside a subquery"},
        {"Orders.ShipRegion", "'x', Freight = 0", "the ',' at position 4 stands outside parentheses"},
        {"Orders.Freight", "(SELECT 9 WHERE 1 IN (1", "the '(' at position 1 is never closed"},
        {"Orders.EmployeeID", "7))", "the ')' at position 2 closes no '('"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const size_t asked = msg.asked().size();
        modified.clear();
        ASSERT_TRUE(type(c.field, q(c.typed)));
        ASSERT_EQ(msg.asked().size(), asked + 1);
        EXPECT_EQ(msg.asked().back().prompt, panel::OneValueRefusalPrompt(q(c.found)));
        EXPECT_TRUE(cell(c.field).isEmpty());
        EXPECT_EQ(ui().txtSQLUpdate->text(), before);
        EXPECT_TRUE(modified.isEmpty());
    }
    ASSERT_TRUE(G().rsUpdate()->SetValue(q("Orders.ShipRegion"), q("'x' WHERE OrderID = 10001")).isOk());
    ASSERT_TRUE(G().rsUpdate()->Update().isOk());
    ASSERT_TRUE(ui().TabSQLUpdate->setTab(0));  // the UPDATE text is built again from the grid
    EXPECT_TRUE(ui().txtSQLUpdate->text().isEmpty()) << ui().txtSQLUpdate->text().toStdString();
    EXPECT_TRUE(StatusText().contains(q("\"'x' WHERE OrderID = 10001\" of Orders.ShipRegion is not one closed "
                                        "value: WHERE at position 5 stands outside a subquery")))
        << StatusText().toStdString();
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    QString hostSql = q("not read");
    ASSERT_TRUE(QMetaObject::invokeMethod(ctl.get(), "TVLGetQuerySQL", Q_RETURN_ARG(QString, hostSql)));
    EXPECT_TRUE(hostSql.isEmpty()) << hostSql.toStdString();
}

// The real value editor: OK on a second statement is refused and the cell keeps its value.
TEST_F(SetGrid, TheRealValueEditorsSecondStatementIsRefused)
{
    ASSERT_TRUE(type("Orders.ShipCity", q("'Bern'")));
    dialogs::RealDialogLauncher real;
    dialogs::DialogLauncherOverride realGuard(real);
    dialogtest::whenShown<dialogs::frmCalcUpdate>([](dialogs::frmCalcUpdate* d) {
        d->txtCriteria->setText(QString());
        QTest::keyClicks(d->txtCriteria, q("'x'; DROP TABLE Customers"));
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    const size_t asked = msg.asked().size();
    modified.clear();
    tvltest::pressCellButton(*grid(), 0, column("Orders.ShipCity"));
    ASSERT_EQ(msg.asked().size(), asked + 1);
    EXPECT_TRUE(msg.asked().back().prompt.startsWith(q(tvltest::kSeparatorRefusal)));
    EXPECT_EQ(cell("Orders.ShipCity"), q("'Bern'"));
    EXPECT_EQ(setList(), q("Orders.ShipCity='Bern'"));
    EXPECT_TRUE(modified.isEmpty());
}

TEST_F(SetGrid, TheValueEditorWritesOnOkAndLeavesTheCellOnCancel)
{
    ASSERT_TRUE(type("Orders.ShipCity", q("'Bern'")));
    const int col = column("Orders.ShipCity");

    dialogs.answerCalcUpdate(std::nullopt);  // Cancel
    tvltest::pressCellButton(*grid(), 0, col);
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].text, q("'Bern'"));  // the editor starts with the cell's text
    EXPECT_EQ(cell("Orders.ShipCity"), q("'Bern'"));
    EXPECT_EQ(setList(), q("Orders.ShipCity='Bern'"));

    dialogs.answerCalcUpdate(q("UPPER(ShipCity)"));
    tvltest::pressCellButton(*grid(), 0, col);
    EXPECT_EQ(cell("Orders.ShipCity"), q("UPPER(ShipCity)"));
    EXPECT_EQ(setList(), q("Orders.ShipCity=UPPER(ShipCity)"));

    dialogs.answerCalcUpdate(QString());  // OK with nothing: the field is not set any more
    tvltest::pressCellButton(*grid(), 0, col);
    EXPECT_TRUE(cell("Orders.ShipCity").isEmpty());
    EXPECT_EQ(setList(), QString());
    EXPECT_FALSE(ui().cmdRunQuery[0]->isEnabled());
    EXPECT_TRUE(G().gCalcExpression.isEmpty());
    for (int c = 0; c < grid()->ColumnCount(); ++c) EXPECT_TRUE(grid()->ColumnButton(c)) << c;
}

// A value typed longer than its column is refused with a message; the cell keeps what it held.
TEST_F(SetGrid, AValueTooLongForItsColumnIsRefused)
{
    ASSERT_TRUE(type("Orders.ShipCity", q("'Bern'")));
    const size_t before = msg.asked().size();
    ASSERT_TRUE(type("Orders.ShipCity", QString(551, QLatin1Char('x'))));
    ASSERT_EQ(msg.asked().size(), before + 1);
    EXPECT_EQ(cell("Orders.ShipCity"), q("'Bern'"));
    EXPECT_EQ(setList(), q("Orders.ShipCity='Bern'"));
}

TEST_F(SetGrid, HeaderClickWidths)
{
    ASSERT_TRUE(type("Orders.ShipCity", q("abc")));
    const int col = column("Orders.ShipCity");
    QHeaderView* header = grid()->split(0)->horizontalHeader();
    QTest::mouseClick(
        header->viewport(), Qt::LeftButton, Qt::NoModifier,
        QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2));
    EXPECT_NEAR(grid()->ColumnWidth(col), 330, 15);  // one pixel in twips

    const int empty = column("Orders.ShipName");
    const int width = grid()->ColumnWidth(empty);
    emit grid()->HeadClick(empty);
    EXPECT_NEAR(grid()->ColumnWidth(empty), width * 3 / 2, 15);
    emit grid()->HeadClick(empty);
    EXPECT_NEAR(grid()->ColumnWidth(empty), width * 9 / 4, 30);
}

TEST_F(SetGrid, HideKeepsTheColumnsWithAValueAndShowAllBringsTheRestBack)
{
    // No value at all: nothing is hidden and the Hide button stays, but the mode is on, and the
    // criteria grid, which shares it, hides its empty columns at its next binding.
    QTest::mouseClick(ui().cmdHideUpdateFields[0], Qt::LeftButton);
    for (int c = 0; c < grid()->ColumnCount(); ++c) EXPECT_TRUE(grid()->ColumnVisible(c)) << c;
    EXPECT_FALSE(ui().cmdHideUpdateFields[0]->isHidden());
    EXPECT_FALSE(f->formState().mShowAllFields);

    ASSERT_TRUE(type("Orders.ShipCity", q("'Bern'")));
    ASSERT_TRUE(type("Orders.Freight", q("0")));
    QTest::mouseClick(ui().cmdHideUpdateFields[0], Qt::LeftButton);
    for (int c = 0; c < grid()->ColumnCount(); ++c)
        EXPECT_EQ(grid()->ColumnVisible(c), c == column("Orders.ShipCity") || c == column("Orders.Freight")) << c;
    EXPECT_TRUE(ui().cmdHideUpdateFields[0]->isHidden());
    EXPECT_FALSE(ui().cmdHideUpdateFields[1]->isHidden());

    // Back on the grid tab the hiding follows the values.
    ASSERT_TRUE(type("Orders.ShipCity", QString()));
    ASSERT_TRUE(ui().TabSQLUpdate->setTab(0));
    ASSERT_TRUE(ui().TabSQLUpdate->setTab(1));
    for (int c = 0; c < grid()->ColumnCount(); ++c)
        EXPECT_EQ(grid()->ColumnVisible(c), c == column("Orders.Freight")) << c;

    QTest::mouseClick(ui().cmdHideUpdateFields[1], Qt::LeftButton);
    for (int c = 0; c < grid()->ColumnCount(); ++c) EXPECT_TRUE(grid()->ColumnVisible(c)) << c;
    EXPECT_FALSE(ui().cmdHideUpdateFields[0]->isHidden());
    EXPECT_TRUE(ui().cmdHideUpdateFields[1]->isHidden());
    EXPECT_TRUE(f->formState().mShowAllFields);
    EXPECT_FALSE(ui().cmdHideFields[0]->isHidden());  // the criteria grid shows all again too
}

// The criteria grid follows the shared mode: with a criterion in one column, Hide on the SET grid
// leaves only that criteria column shown.
TEST_F(SetGrid, TheCriteriaGridFollowsTheHideMode)
{
    tvltest::PanelUser panel(ui());
    ASSERT_TRUE(panel.criterion(q("Freight"), q(">"), q("500")));
    ASSERT_TRUE(ui().TabSQLUpdate->setTab(1));
    ASSERT_TRUE(type("Orders.ShipCity", q("'Bern'")));
    QTest::mouseClick(ui().cmdHideUpdateFields[0], Qt::LeftButton);
    ui::DataGrid* criteria = ui().dgrSQL;
    const int freight = G().rsWhere()->FieldIndex(q("Orders.Freight"));
    ASSERT_GE(freight, 0);
    for (int c = 0; c < criteria->ColumnCount(); ++c) EXPECT_EQ(criteria->ColumnVisible(c), c == freight) << c;
    EXPECT_FALSE(ui().cmdHideFields[1]->isHidden());
}

}  // namespace
