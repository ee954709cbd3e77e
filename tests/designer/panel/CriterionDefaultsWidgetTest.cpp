// Criteria a new user types into the criteria grid and the Build Query panel of the real designer,
// with the control's default settings, on the sample database: operators inside quoted values,
// chains that begin with LIKE, BETWEEN or IS NULL, currency values, grouped numbers and dates give
// the rows SQL written by hand gives; a comment, a date that names no day, an operand where a
// condition begins and an operator without its values are refused with their reason, the refused
// text staying in its cell with nothing run without it, also once saved and opened again by a host.
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/window/GridDriving.h"
#include "tests/dialogs/DialogDriving.h"

#include "control/Tarvellv3.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/panel/QueryPanel.h"
#include "designer/run/QueryRun.h"
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "platform/data/Connection.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/DatabaseChecks.h"
#include "tests/support/Screenshots.h"
#include "tests/support/StringPrinting.h"

#include <QTemporaryDir>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

class CriterionDefaults : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();  // the control's defaults, [ ] quoting and its date pattern among them
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {q("Orders")});
        tvltest::chooseFields(f->ui(), {q("Orders.OrderID"), q("Orders.ShipCity"), q("Orders.Freight"),
                                        q("Orders.OrderDate"), q("Orders.ShipPostalCode"), q("Orders.Amount")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        db = Connection::create();
        ASSERT_TRUE(db->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    }

    void clearCriteria()
    {
        ASSERT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
        f->panel().cmdEditWhere_Click();
    }

    // The text typed into the column's cell of the first row, the only criterion.
    void typeCell(const char* column, const char* typed)
    {
        ASSERT_NO_FATAL_FAILURE(clearCriteria());
        ASSERT_TRUE(f->ui().TabSQL->setTab(5));
        const int col = G().rsWhere()->FieldIndex(q("Orders.") + q(column));
        ASSERT_GE(col, 0);
        ASSERT_TRUE(tvltest::typeIntoCell(*f->ui().dgrSQL, 0, col, q(typed)));
    }

    // The text typed into the keypad of the column's cell of the first row, the only criterion.
    void typeKeypad(const char* column, const char* typed)
    {
        ASSERT_NO_FATAL_FAILURE(clearCriteria());
        ASSERT_TRUE(f->ui().TabSQL->setTab(5));
        const int col = G().rsWhere()->FieldIndex(q("Orders.") + q(column));
        ASSERT_GE(col, 0);
        const QString text = q(typed);
        dialogtest::whenShown<dialogs::frmCriteriaBuilder>([text](dialogs::frmCriteriaBuilder* d) {
            QTest::keyClicks(d->txtCriteria, text);
            d->cmdCriteriaOK->click();
        });
        tvltest::pressCellButton(*f->ui().dgrSQL, 0, col);
    }

    void panelCriterion(const char* field, const char* op, const char* value)
    {
        ASSERT_NO_FATAL_FAILURE(clearCriteria());
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        ASSERT_TRUE(tvltest::PanelUser(f->ui()).criterion(q(field), q(op), q(value)));
    }

    long designerRows()
    {
        const QString sql = f->ui().txtSQL->text();
        return tvltest::countOf(db, q("SELECT COUNT(*) FROM (") + sql + q(") AS x"));
    }
    long rowsByHand(const char* condition)
    {
        return tvltest::countOf(db, q("SELECT COUNT(*) FROM Orders WHERE ") + q(condition));
    }

    window::frmDesigner* f = nullptr;
    ConnectionPtr db;
};

TEST_F(CriterionDefaults, TypedCellsGiveTheRowsMeant)
{
    struct Case {
        const char* column;
        const char* typed;
        const char* byHand;
    };
    const Case cases[] = {
        {"ShipCity", "= \"a<b\"", "ShipCity = 'a<b'"},
        {"ShipCity", "<> \"x>y\" AND <> 'Madrid'", "ShipCity <> 'x>y' AND ShipCity <> 'Madrid'"},
        {"ShipCity", "LIKE \"%=%\" OR = 'Madrid'", "ShipCity LIKE '%=%' OR ShipCity = 'Madrid'"},
        {"ShipCity", "IS NULL OR = 'Madrid'", "ShipCity IS NULL OR ShipCity = 'Madrid'"},
        {"ShipCity", "LIKE 'M%' OR = 'Lyon'", "ShipCity LIKE 'M%' OR ShipCity = 'Lyon'"},
        {"Freight", "> $100", "Freight > 100"},
        {"Freight", "< 1,000", "Freight < 1000"},
        {"Freight", "BETWEEN 1 AND 5 OR >= 1,000.5", "Freight BETWEEN 1 AND 5 OR Freight >= 1000.5"},
        {"Freight", "$5", "Freight = 5"},
        {"OrderDate", "= 7/3/2021", "date(OrderDate) = '2021-07-03'"},
        {"OrderDate", ">= 7/1/2021 AND <= 2021-07-05", "date(OrderDate) BETWEEN '2021-07-01' AND '2021-07-05'"},
        {"OrderDate", "IS NULL OR IN (7/3/2021, 2021-07-05)",
         "OrderDate IS NULL OR date(OrderDate) IN ('2021-07-03', '2021-07-05')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(typeCell(c.column, c.typed));
        EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
        const long meant = rowsByHand(c.byHand);
        EXPECT_EQ(designerRows(), meant) << f->ui().txtSQL->text().toStdString();
    }
    // Rows to find, not an empty result taken for a right one.
    EXPECT_GT(rowsByHand("Freight > 100"), 0);
    EXPECT_GT(rowsByHand("date(OrderDate) = '2021-07-03'"), 0);
}

TEST_F(CriterionDefaults, PanelValuesGiveTheRowsMeant)
{
    ASSERT_NO_FATAL_FAILURE(panelCriterion("Freight", ">", "$100"));
    EXPECT_EQ(designerRows(), rowsByHand("Freight > 100"));
    ASSERT_NO_FATAL_FAILURE(panelCriterion("Freight", "<", "1,000"));
    EXPECT_EQ(designerRows(), rowsByHand("Freight < 1000"));
    ASSERT_NO_FATAL_FAILURE(panelCriterion("OrderDate", "=", "7/3/2021"));
    EXPECT_EQ(designerRows(), rowsByHand("date(OrderDate) = '2021-07-03'"));
    EXPECT_TRUE(msg.asked().empty());
}

// A comment, a day that does not exist, a date with a part missing (alone or after an operator,
// where the engine would compute it as numbers), a sign other than the display settings' currency
// sign (after an operator too), a decimal comma, a time of day or an offset that names no moment, an
// operand where a condition must begin and an operator without its values are refused with their
// reason. The refused text stays in its cell as typed, its reason the cell's tool tip, the status
// bar naming the cell, no statement written and Execute off.
TEST_F(CriterionDefaults, ValuesThatCannotStandAreRefusedWithTheirReason)
{
    const struct {
        const char* column;
        const char* typed;
        const char* reason;
    } cases[] = {
        {"ShipCity", "= 'Madrid' -- the capital", "-- at position 12 opens a comment"},
        {"OrderDate", "> 02/29/2023", "02/29/2023 is not a date"},
        {"Freight", "= $abc", "$abc would reach the database as a parameter"},
        {"OrderDate", "> 1/2024", "1/2024 is not a whole date"},
        {"OrderDate", ">= 2023-12", "2023-12 is not a whole date"},
        {"OrderDate", "Jan 2022", "Jan 2022 is not a whole date"},
        {"Freight", "£20", "£20 is not a number"},
        {"Freight", "834,86", "If the comma marks the decimals, write 834.86."},
        {"Freight", "> \u00a320", "\u00a320 is not a number"},
        {"Freight", "> 5 AND Freight < 10", "Found Freight at position 9, where a condition must begin"},
        {"Freight", "BETWEEN 1 AND", "BETWEEN at position 1 needs two values joined by AND"},
        {"Freight", "IN ()", "IN at position 1 has a list with an empty item"},
        {"OrderDate", "> 2022-01-02 24:00", "2022-01-02 24:00 is not a time of day"},
        {"OrderDate", "< 10:60", "10:60 is not a time of day"},
        {"OrderDate", "+01:00", "+01:00 holds an offset from UTC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const size_t asked = msg.asked().size();
        ASSERT_NO_FATAL_FAILURE(typeCell(c.column, c.typed));
        ASSERT_EQ(msg.asked().size(), asked + 1);
        EXPECT_TRUE(msg.asked().back().prompt.contains(q(c.reason))) << msg.asked().back().prompt.toStdString();
        if (QByteArray(c.reason).contains("time") || QByteArray(c.reason).contains("offset"))
            EXPECT_FALSE(msg.asked().back().prompt.contains(q("no such day")))
                << msg.asked().back().prompt.toStdString();
        EXPECT_FALSE(f->ui().txtSQL->text().contains(q("WHERE"))) << f->ui().txtSQL->text().toStdString();
        const int col = G().rsWhere()->FieldIndex(q("Orders.") + q(c.column));
        const QModelIndex cell = f->ui().dgrSQL->model()->index(0, col);
        EXPECT_EQ(f->ui().dgrSQL->model()->data(cell, Qt::DisplayRole).toString(), q(c.typed));
        EXPECT_TRUE(f->ui().dgrSQL->model()->data(cell, Qt::ToolTipRole).toString().contains(q(c.reason)));
        EXPECT_TRUE(f->ui().txtSQL->text().isEmpty()) << f->ui().txtSQL->text().toStdString();
        EXPECT_FALSE(f->ui().cmdRunQuery[0]->isEnabled());
        EXPECT_TRUE(StatusText().contains(q("under Orders.") + q(c.column))) << StatusText().toStdString();
    }
    // Cleared, the cell takes the statement and Execute back.
    ASSERT_TRUE(tvltest::typeIntoCell(*f->ui().dgrSQL, 0, G().rsWhere()->FieldIndex(q("Orders.OrderDate")), QString()));
    EXPECT_FALSE(f->ui().txtSQL->text().isEmpty());
    EXPECT_TRUE(f->ui().cmdRunQuery[0]->isEnabled());
    const size_t asked = msg.asked().size();
    ASSERT_NO_FATAL_FAILURE(panelCriterion("OrderDate", ">", "04/31/2022"));
    ASSERT_EQ(msg.asked().size(), asked + 1);
    EXPECT_TRUE(msg.asked().back().prompt.contains(q("04/31/2022 is not a date")));
}

// One value rule in the grid, the keypad and the panel: a grouped number in a list is the number
// meant (or refused where its commas could stand either way), a code with a leading zero on a
// text column is that text, and a number grouped in another style, a date on a numeric column or
// a date with a part missing on a date column is refused with its reason.
TEST_F(CriterionDefaults, ValuesMeanTheSameInTheGridTheKeypadAndThePanel)
{
    ASSERT_NO_FATAL_FAILURE(typeCell("OrderID", "IN (10,001, 10,002)"));
    EXPECT_EQ(designerRows(), rowsByHand("OrderID IN (10001, 10002)"));
    ASSERT_NO_FATAL_FAILURE(typeCell("ShipPostalCode", "0273"));
    EXPECT_EQ(designerRows(), rowsByHand("ShipPostalCode = '0273'"));
    ASSERT_NO_FATAL_FAILURE(typeKeypad("ShipPostalCode", "=0273"));
    EXPECT_EQ(designerRows(), rowsByHand("ShipPostalCode = '0273'"));
    ASSERT_NO_FATAL_FAILURE(panelCriterion("ShipPostalCode", "=", "0273"));
    EXPECT_EQ(designerRows(), rowsByHand("ShipPostalCode = '0273'"));
    EXPECT_TRUE(msg.asked().empty()) << msg.asked().back().prompt.toStdString();
    EXPECT_EQ(rowsByHand("OrderID IN (10001, 10002)"), 2);
    EXPECT_GT(rowsByHand("ShipPostalCode = '0273'"), 0);

    const struct {
        const char* column;
        const char* typed;
        const char* reason;
    } refused[] = {
        {"OrderID", "NOT IN (10,001)", "10,001 in a list could be one number or several items"},
        {"Amount", "1 000", "1 000 is not a number as the display settings write one"},
        {"Amount", "= 1/2/2022", "1/2/2022 is a date, but the column holds numbers"},
        {"OrderDate", "> 1/2024", "1/2024 is not a whole date"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.typed);
        const size_t asked = msg.asked().size();
        ASSERT_NO_FATAL_FAILURE(typeKeypad(c.column, c.typed));
        ASSERT_EQ(msg.asked().size(), asked + 1);
        EXPECT_TRUE(msg.asked().back().prompt.contains(q(c.reason))) << msg.asked().back().prompt.toStdString();
        EXPECT_FALSE(f->ui().txtSQL->text().contains(q("WHERE"))) << f->ui().txtSQL->text().toStdString();
    }
    const size_t asked = msg.asked().size();
    ASSERT_NO_FATAL_FAILURE(panelCriterion("Amount", "<", "1 000"));
    ASSERT_EQ(msg.asked().size(), asked + 1);
    EXPECT_TRUE(msg.asked().back().prompt.contains(q("1 000 is not a number")))
        << msg.asked().back().prompt.toStdString();
    ASSERT_NO_FATAL_FAILURE(panelCriterion("OrderDate", ">", "Jan 2022"));
    ASSERT_EQ(msg.asked().size(), asked + 2);
    EXPECT_TRUE(msg.asked().back().prompt.contains(q("Jan 2022 is not a whole date")))
        << msg.asked().back().prompt.toStdString();
    EXPECT_FALSE(f->ui().txtSQL->text().contains(q("WHERE"))) << f->ui().txtSQL->text().toStdString();
}

// The user types a date with a part missing beside a city and the host saves the query and opens
// it again: the cell is shown refused, nothing runs, and the host's Execute hears 3219.
TEST_F(CriterionDefaults, ARefusedCellOpenedAgainByTheHostRunsNothing)
{
    QList<qint32> heard;
    QObject::connect(
        ctl.get(), &control::Tarvellv3::QueryExecuted, ctl.get(),
        [&heard](qint32* number, QString*, QString*, QSharedPointer<QObject>) { heard << *number; },
        Qt::DirectConnection);
    ASSERT_NO_FATAL_FAILURE(typeCell("ShipCity", "= 'Lyon'"));
    const int date = G().rsWhere()->FieldIndex(q("Orders.OrderDate"));
    ASSERT_TRUE(tvltest::typeIntoCell(*f->ui().dgrSQL, 0, date, q("> 1/2022")));
    QTemporaryDir dir;
    const QString name = dir.filePath(q("Lyon"));
    QMetaObject::invokeMethod(ctl.get(), "TVLSaveQuery", Q_ARG(bool, false), Q_ARG(QString, name));
    f = reopenAsHost(name);
    ASSERT_NE(f, nullptr);

    const QModelIndex cell = f->ui().dgrSQL->model()->index(0, G().rsWhere()->FieldIndex(q("Orders.OrderDate")));
    EXPECT_EQ(f->ui().dgrSQL->model()->data(cell, Qt::DisplayRole).toString(), q("> 1/2022"));
    EXPECT_TRUE(
        f->ui().dgrSQL->model()->data(cell, Qt::ToolTipRole).toString().contains(q("1/2022 is not a whole date")));
    EXPECT_TRUE(f->ui().txtSQL->text().isEmpty()) << f->ui().txtSQL->text().toStdString();
    EXPECT_FALSE(f->ui().cmdRunQuery[0]->isEnabled());
    EXPECT_TRUE(StatusText().contains(q("under Orders.OrderDate"))) << StatusText().toStdString();
    f->queryRun().cmdRunQuery_Click(0);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard[0], 3219);
}

// A chain of conditions typed into cells of the grid and the statement built from them, into
// TVL_SCREENSHOT_DIR (skipped without it).
TEST_F(CriterionDefaults, ScreenshotOfTypedChains)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(typeCell("Freight", "BETWEEN 1 AND 5 OR >= $1,000.50"));
    const int city = G().rsWhere()->FieldIndex(q("Orders.ShipCity"));
    ASSERT_TRUE(tvltest::typeIntoCell(*f->ui().dgrSQL, 0, city, q("<> \"x>y\" AND <> 'Madrid'")));
    tvltest::saveScreenshot(f, dir, q("criteria-typed-chains"));
    ASSERT_TRUE(f->ui().TabSQL->setTab(0));
    tvltest::saveScreenshot(f, dir, q("criteria-typed-chains-statement"));
}

TEST_F(CriterionDefaults, ScreenshotOfARefusedCell)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(typeCell("ShipCity", "= 'Madrid'"));
    const int date = G().rsWhere()->FieldIndex(q("Orders.OrderDate"));
    ASSERT_TRUE(tvltest::typeIntoCell(*f->ui().dgrSQL, 0, date, q("> 1/2024")));
    tvltest::saveScreenshot(f, dir, q("criteria-refused-cell"));
    // An operand where a condition must begin stays as typed too, and the status bar names the
    // first refused cell.
    const int freight = G().rsWhere()->FieldIndex(q("Orders.Freight"));
    ASSERT_TRUE(tvltest::typeIntoCell(*f->ui().dgrSQL, 0, freight, q("> 5 AND Freight < 10")));
    tvltest::saveScreenshot(f, dir, q("criteria-refused-operand"));
}

}  // namespace
