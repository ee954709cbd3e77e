// Date criteria on the sample database as a new user gives them (the Build Query panel, a typed
// criteria cell, the keypad) under the date patterns a user meets: the control's default, the
// demonstration's design value and the one its connection dialog sets. The sample's SQLite
// compares dates by value (the column read through julianday()), so every pattern gives the
// same ISO literal and the rows that sqlite3 gives for it: for single comparisons, AND and OR chains in one cell (or two commits of
// the panel) and IN lists. A date that is one only with day and month the other way round than the
// pattern shows is refused, and the message names the order.
#include "tests/designer/panel/DateCriteria.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/support/DatabaseChecks.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlModel.h"
#include "platform/data/Connection.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/StringPrinting.h"

#include <tuple>

using namespace tvl;
using tvltest::DateEntry;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// nullptr: the control's default, as a new control has it.
const char* const kPatterns[] = {nullptr, "dd/mm/yyyy h:mm:ss am/pm", "mm/dd/yyyy h:mm:ss am/pm"};

using Param = std::tuple<int, DateEntry>;

class DateCriteria : public tvltest::DesignerHost, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();
        if (const char* pattern = kPatterns[std::get<0>(GetParam())]) set("TVLDateFormat", q(pattern));
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {q("Orders")});
        tvltest::chooseFields(f->ui(), {q("Orders.OrderID"), q("Orders.OrderDate")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        db = Connection::create();
        ASSERT_TRUE(db->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    }

    window::frmDesigner* f = nullptr;
    ConnectionPtr db;
};

TEST_P(DateCriteria, GiveTheRowsOfTheIsoLiteral)
{
    for (const tvltest::DateCriterion& c : tvltest::kDateCriteria) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            tvltest::enterDateCriterion(*f, std::get<1>(GetParam()), c, q("OrderDate"), q("Orders.OrderDate")));
        const QString sql = f->ui().txtSQL->text();
        // SQLite's date columns may hold a date in several text forms: the column and the values
        // are read through julianday(), which gives each of them as one date value.
        EXPECT_TRUE(sql.contains(q("WHERE (") + tvltest::byDateValue(q("Orders.OrderDate"), c.dateTime) + q(")")))
            << sql.toStdString();
        EXPECT_EQ(tvltest::countOf(db, q("SELECT COUNT(*) FROM (") + sql + q(")")), c.rows) << sql.toStdString();
    }
}

// A chain or a list in one cell; on the panel two criteria joined by AND or OR (a list is typed only).
struct Chain {
    const char* typed;
    const char* op1;
    const char* v1;
    const char* op2;
    const char* v2;
    int join;            // 0 AND, 1 OR
    const char* byHand;  // the condition on OrderDate as sqlite3 is given it
    long rows;
};

const Chain kChains[] = {
    {"> 2022-01-01 AND < 2023-01-01", ">", "2022-01-01", "<", "2023-01-01", 0,
     "OrderDate > '2022-01-01 00:00:00' AND OrderDate < '2023-01-01 00:00:00'", 309},
    {"< 2021-08-01 OR > 2024-06-01", "<", "2021-08-01", ">", "2024-06-01", 1,
     "OrderDate < '2021-08-01 00:00:00' OR OrderDate > '2024-06-01 00:00:00'", 27},
    {"IN (2021-07-03, 2021-07-04)", nullptr, nullptr, nullptr, nullptr, 0,
     "OrderDate IN ('2021-07-03 00:00:00', '2021-07-04 00:00:00')", 2},
};

TEST_P(DateCriteria, ChainsAndListsGiveTheRowsOfTheirDates)
{
    window::DesignerUi& ui = f->ui();
    const DateEntry entry = std::get<1>(GetParam());
    for (const Chain& c : kChains) {
        SCOPED_TRACE(c.typed);
        if (entry == DateEntry::Panel && !c.op1) continue;
        const tvltest::DateCriterion typed{"", "", "", "", c.typed, "", "", 0};
        if (entry == DateEntry::Panel) {
            ASSERT_TRUE(rows::deleteAllRows(G().rsWhere()).isOk());
            f->panel().cmdEditWhere_Click();
            ASSERT_TRUE(ui.TabDesigner->setTab(3));
            tvltest::PanelUser panel(ui);
            ASSERT_TRUE(panel.criterion(q("OrderDate"), q(c.op1), q(c.v1)));
            ASSERT_TRUE(panel.criterion(q("OrderDate"), q(c.op2), q(c.v2), QString(), c.join));
        } else {
            ASSERT_NO_FATAL_FAILURE(
                tvltest::enterDateCriterion(*f, entry, typed, q("OrderDate"), q("Orders.OrderDate")));
        }
        const QString sql = ui.txtSQL->text();
        EXPECT_EQ(tvltest::countOf(db, q("SELECT COUNT(*) FROM Orders WHERE ") + q(c.byHand)), c.rows);
        EXPECT_EQ(tvltest::countOf(db, q("SELECT COUNT(*) FROM (") + sql + q(")")), c.rows) << sql.toStdString();
    }
}

// A date the pattern's order does not allow: refused in a typed cell, the keypad and the panel,
// with the order named; the criteria and the statement stay as they were.
TEST_P(DateCriteria, ADateOnlyTheOtherWayRoundIsRefused)
{
    const bool dayFirst = std::get<0>(GetParam()) == 1;
    const tvltest::DateCriterion earlier = tvltest::kDateCriteria[2];
    ASSERT_NO_FATAL_FAILURE(
        tvltest::enterDateCriterion(*f, DateEntry::TypedCell, earlier, q("OrderDate"), q("Orders.OrderDate")));
    const QString before = f->ui().txtSQL->text();
    const char* wrong = dayFirst ? "01/13/2022" : "13/01/2022";
    const std::string typedText = std::string("> ") + wrong;
    const tvltest::DateCriterion c{"", ">", wrong, "", typedText.c_str(), "", "", 0};
    const size_t asked = msg.asked().size();
    const DateEntry entry = std::get<1>(GetParam());
    if (entry == DateEntry::Panel) {
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        ASSERT_TRUE(tvltest::PanelUser(f->ui()).criterion(q("OrderDate"), q(">"), q(wrong), QString(), 0));
    } else {
        ASSERT_TRUE(f->ui().TabSQL->setTab(5));
        const int col = G().rsWhere()->FieldIndex(q("Orders.OrderDate"));
        if (entry == DateEntry::TypedCell) {
            ASSERT_TRUE(tvltest::typeIntoCell(*f->ui().dgrSQL, 0, col, q(c.typed)));
        } else {
            dialogtest::whenShown<tvl::dialogs::frmCriteriaBuilder>([&c](tvl::dialogs::frmCriteriaBuilder* d) {
                d->cmdDelete->click();
                QTest::keyClicks(d->txtCriteria, q(c.typed));
                d->cmdCriteriaOK->click();
            });
            tvltest::pressCellButton(*f->ui().dgrSQL, 0, col);
        }
    }
    ASSERT_EQ(msg.asked().size(), asked + 1);
    const QString prompt = msg.asked().back().prompt;
    EXPECT_TRUE(
        prompt.contains(q(wrong) + q(" is not a date when read ") + q(dayFirst ? "day/month/year" : "month/day/year")))
        << prompt.toStdString();
    if (entry == DateEntry::Panel) {
        EXPECT_EQ(f->ui().txtSQL->text(), before);
        return;
    }
    // Typed into the cell, the date stays there as typed, and nothing is written or run without it.
    const int col = G().rsWhere()->FieldIndex(q("Orders.OrderDate"));
    EXPECT_EQ(ReadCriteria(G().rsWhere()).value().rows.at(0).at(size_t(col)), q(c.typed));
    EXPECT_TRUE(f->ui().txtSQL->text().isEmpty()) << f->ui().txtSQL->text().toStdString();
    EXPECT_FALSE(f->ui().cmdRunQuery[0]->isEnabled());
}

std::string caseName(const ::testing::TestParamInfo<Param>& info)
{
    const char* patterns[] = {"ControlDefault", "DemoDesign", "DemoDialog"};
    return std::string(patterns[std::get<0>(info.param)]) + tvltest::dateEntryName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Patterns, DateCriteria,
                         ::testing::Combine(::testing::Range(0, 3),
                                            ::testing::Values(DateEntry::Panel, DateEntry::TypedCell,
                                                              DateEntry::Keypad)),
                         caseName);

}  // namespace
