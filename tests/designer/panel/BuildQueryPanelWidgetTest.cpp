// The Build Query panel in the real designer window on the sample database, driven with clicks
// and typing: the clause modes, the operators with their value boxes and preview, the AND/OR
// default, and each form of commit with the rows it leaves in the model, the exact SELECT text
// and one QueryModified per changed text.
#include "tests/designer/panel/OrdersDesigner.h"

#include "core/SqlModel.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/panel/CriterionEntry.h"
#include "designer/panel/QueryPanel.h"
#include "platform/data/Connection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordsetModel.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"
#include "tests/support/StringPrinting.h"

#include <QGroupBox>
#include <QTabBar>
#include <functional>

using namespace tvl;

namespace {

// Reads the literal as UTF-8, so values such as "Straße" keep their non-ASCII characters when they
// are turned into QString.
QString q(const char* s) { return QString::fromUtf8(s); }

// The criteria rows as text: one line per row, "column: cell" for each filled cell.
QStringList criteriaRows()
{
    // Each line lists only the filled cells of its row, in the grid's column order, so the
    // expected text is independent of how many columns rsWhere holds.
    QStringList out;
    const Result<tvl::CriteriaGrid> grid = tvl::ReadCriteria(G().rsWhere());
    // An unreadable grid gives one marker line instead of an empty list, so a comparison fails
    // with visible text rather than passing against an expected empty list.
    if (!grid) return {q("<unreadable>")};
    for (const auto& row : grid.value().rows) {
        QStringList cells;
        // The cell index c also indexes grid.columns, so a row whose Orders.Freight cell holds ">
        // 100" becomes "Orders.Freight: > 100".
        for (size_t c = 0; c < row.size(); ++c)
            if (tvl::IsFilled(row[c])) cells << grid.value().columns[qsizetype(c)] + q(": ") + row[c];
        // A row with no filled cells still gives a line, which is an empty string.
        out << cells.join(q("; "));
    }
    return out;
}

// The fixture from OrdersDesigner, which supplies ui(), f, msg and modified, with the status text
// compared from its second character on.
class OrdersPanel : public tvltest::OrdersDesigner {
protected:
    // mid(1) drops the first character of StatusText, so the expectations compare against "Ready
    // .." without that character.
    QString statusText() { return StatusText().mid(1); }
};

// The shared SELECT head that every expected txtSQL text begins with before its WHERE or ORDER BY
// part.
const char* kSelectHead = tvltest::kOrdersSelectHead;

TEST_F(OrdersPanel, ClauseModesFillTheListsAndDropThePendingEntry)
{
    // The panel starts in WHERE mode with all 18 operators listed, and the operator list stays
    // disabled until a field is chosen.
    tvltest::PanelUser user(ui());
    EXPECT_TRUE(ui().optQuery[0]->Value());
    EXPECT_EQ(tvltest::entries(ui().lstOperands).size(), 18);
    EXPECT_FALSE(ui().lstOperands->isEnabled());
    EXPECT_EQ(tvltest::entries(ui().lstSelectedFields).first(), q("OrderID"));

    // Mode 1 is the GROUP clause: six operators are listed, and "*" is added to the Query Fields
    // list.
    user.mode(1);
    EXPECT_EQ(ui().txtClause->Text(), q("GROUP"));
    EXPECT_EQ(tvltest::entries(ui().lstOperands),
              (QStringList{q("GROUP BY"), q("SUM"), q("COUNT"), q("AVG"), q("MIN"), q("MAX")}));
    EXPECT_FALSE(ui().lstOperands->isEnabled());
    EXPECT_TRUE(tvltest::entries(ui().lstSelectedFields).contains(q("*")));
    // Choosing "*" narrows the operators to COUNT alone and records "*" as the current field,
    // shown with the tooltip "All Rows".
    ASSERT_TRUE(user.field(q("*")));
    EXPECT_EQ(tvltest::entries(ui().lstOperands), QStringList{q("COUNT")});
    EXPECT_EQ(f->formState().mCurrentField, q("*"));
    EXPECT_EQ(ui().lstSelectedFields->toolTip(), q("All Rows"));
    EXPECT_TRUE(ui().lstOperands->isEnabled());

    // A real field is stored and shown with its table prefix, and all six GROUP operators are
    // offered again.
    ASSERT_TRUE(user.field(q("Freight")));
    EXPECT_EQ(f->formState().mCurrentField, q("Orders.Freight"));
    EXPECT_EQ(ui().lstSelectedFields->toolTip(), q("Orders.Freight"));
    EXPECT_EQ(tvltest::entries(ui().lstOperands).size(), 6);
    ASSERT_TRUE(user.op(q("SUM")));
    EXPECT_TRUE(ui().cmdCommit->isEnabled());
    // In GROUP mode the preview puts the aggregate in front of the qualified field.
    EXPECT_EQ(ui().txtWhereCriteria->Text(), q("SUM Orders.Freight"));

    // Switching to ORDER mode drops the pending field, the preview and the commit button, and "*"
    // leaves the list.
    user.mode(2);
    EXPECT_EQ(ui().txtClause->Text(), q("ORDER"));
    EXPECT_EQ(tvltest::entries(ui().lstOperands), (QStringList{q("ASC"), q("DESC")}));
    EXPECT_TRUE(f->formState().mCurrentField.isEmpty());
    EXPECT_TRUE(ui().txtWhereCriteria->Text().isEmpty());
    EXPECT_FALSE(ui().cmdCommit->isEnabled());
    EXPECT_FALSE(tvltest::entries(ui().lstSelectedFields).contains(q("*")));
    ASSERT_TRUE(user.field(q("CustomerID")));
    ASSERT_TRUE(user.op(q("DESC")));
    // In ORDER mode the preview puts the direction after the qualified field.
    EXPECT_EQ(ui().txtWhereCriteria->Text(), q("Orders.CustomerID DESC"));
    EXPECT_TRUE(ui().cmdCommit->isEnabled());

    // A new field keeps the operator but needs it chosen again before a commit.
    ASSERT_TRUE(user.field(q("ShipCountry")));
    EXPECT_EQ(ui().lstOperands->Text(), q("DESC"));
    EXPECT_FALSE(ui().cmdCommit->isEnabled());

    // Back in WHERE mode the 18 operators return, and the first value box stays off.
    user.mode(0);
    EXPECT_EQ(ui().txtClause->Text(), q("WHERE"));
    EXPECT_EQ(tvltest::entries(ui().lstOperands).size(), 18);
    EXPECT_FALSE(ui().cmbAvailableValues1->isEnabled());
}

// Each WHERE operator: the value boxes, the commit button, the operator's word and the preview.
struct OperatorCase {
    // The operator's text as it appears in lstOperands.
    const char* entry;
    // Whether cmbAvailableValues1 and cmbAvailableValues2 are expected to be enabled once this
    // operator is chosen.
    bool box1;
    bool box2;
    bool commitAtOnce;  // before any value is typed
    // The expected tooltip of lstOperands; it is empty for operators that have no spelled-out
    // word.
    const char* word;
    // The values typed into the two boxes; an empty string means the box is left untouched.
    const char* v1;
    const char* v2;
    // The expected txtWhereCriteria text. It keeps the operator's own words (CONTAINS, BEGINS
    // WITH) and the raw unquoted value, unlike the SQL that a commit writes.
    const char* preview;
};

// There are 18 cases, one for each entry that WHERE mode lists. The NULL tests expect a trailing
// blank in the preview, and they are the only cases that can commit with no value typed.
const OperatorCase kOperators[] = {
    {"=", true, false, false, "IS EQUAL TO", "10", "", "Orders.Freight IS EQUAL TO 10"},
    {"<>", true, false, false, "IS NOT EQUAL TO", "10", "", "Orders.Freight IS NOT EQUAL TO 10"},
    {">", true, false, false, "IS GREATER THAN", "100", "", "Orders.Freight IS GREATER THAN 100"},
    {">=", true, false, false, "IS GREATER THAN OR EQUAL TO", "1", "", "Orders.Freight IS GREATER THAN OR EQUAL TO 1"},
    {"<", true, false, false, "IS LESS THAN", "1", "", "Orders.Freight IS LESS THAN 1"},
    {"<=", true, false, false, "IS LESS THAN OR EQUAL TO", "1", "", "Orders.Freight IS LESS THAN OR EQUAL TO 1"},
    {"BETWEEN", true, true, false, "", "1", "5", "Orders.Freight BETWEEN 1 AND 5"},
    {"NOT BETWEEN", true, true, false, "", "1", "5", "Orders.Freight NOT BETWEEN 1 AND 5"},
    {"LIKE", true, false, false, "", "Lon", "", "Orders.Freight LIKE Lon"},
    {"NOT LIKE", true, false, false, "", "Lon", "", "Orders.Freight NOT LIKE Lon"},
    {"CONTAINS", true, false, false, "", "5", "", "Orders.Freight CONTAINS 5"},
    {"DOES NOT CONTAIN", true, false, false, "", "5", "", "Orders.Freight DOES NOT CONTAIN 5"},
    {"BEGINS WITH", true, false, false, "", "5", "", "Orders.Freight BEGINS WITH 5"},
    {"DOES NOT BEGIN WITH", true, false, false, "", "5", "", "Orders.Freight DOES NOT BEGIN WITH 5"},
    {"ENDS WITH", true, false, false, "", "5", "", "Orders.Freight ENDS WITH 5"},
    {"DOES NOT END WITH", true, false, false, "", "5", "", "Orders.Freight DOES NOT END WITH 5"},
    {"IS NULL", false, false, true, "", "", "", "Orders.Freight IS NULL "},
    {"IS NOT NULL", false, false, true, "", "", "", "Orders.Freight IS NOT NULL "},
};

TEST_F(OrdersPanel, EachOperatorSetsTheValueBoxesTheCommitButtonAndThePreview)
{
    tvltest::PanelUser user(ui());
    ASSERT_TRUE(user.field(q("Freight")));
    EXPECT_TRUE(ui().lstOperands->isEnabled());
    // The operators are chosen one after another on the same field without choosing it again, so
    // each case also checks that the previous operator's state does not carry over.
    for (const OperatorCase& c : kOperators) {
        SCOPED_TRACE(c.entry);
        ASSERT_TRUE(user.op(q(c.entry)));
        EXPECT_EQ(ui().cmbAvailableValues1->isEnabled(), c.box1);
        EXPECT_EQ(ui().cmbAvailableValues2->isEnabled(), c.box2);
        EXPECT_EQ(ui().cmdCommit->isEnabled(), c.commitAtOnce);
        EXPECT_EQ(ui().lstOperands->toolTip(), q(c.word));
        // The value search is offered for every operator that takes a value.
        EXPECT_EQ(ui().cmdFieldValues->isEnabled(), c.box1);
        // *c.v1 tests for a non-empty C string. Commit turns on after the first value only for
        // one-value operators. For BETWEEN, for example, v2 is "5", so commit stays off until the
        // second box is filled.
        if (*c.v1) {
            user.value1(q(c.v1));
            EXPECT_EQ(ui().cmdCommit->isEnabled(), !*c.v2);
            EXPECT_EQ(ui().cmbAvailableValues1->toolTip(), q(c.v1));
        }
        // Clearing the second value must turn commit off again. The value is then typed once more
        // so the preview check sees both values.
        if (*c.v2) {
            user.value2(q(c.v2));
            EXPECT_TRUE(ui().cmdCommit->isEnabled());
            user.value2(QString());
            EXPECT_FALSE(ui().cmdCommit->isEnabled());
            user.value2(q(c.v2));
        }
        EXPECT_EQ(ui().txtWhereCriteria->Text(), q(c.preview));
        EXPECT_EQ(ui().txtClause->Text(), q("WHERE"));
        // The next operator starts from empty values.
        user.value1(QString());
        user.value2(QString());
    }
    // "=" with an empty value: commit off; a single blank is a value.
    ASSERT_TRUE(user.op(q("=")));
    EXPECT_FALSE(ui().cmdCommit->isEnabled());
    // A single blank is enough to enable commit, so the check is for any non-empty text, not
    // trimmed text.
    user.value1(q(" "));
    EXPECT_TRUE(ui().cmdCommit->isEnabled());
    // IS NULL empties and disables both boxes.
    ASSERT_TRUE(user.op(q("IS NULL")));
    // Choosing IS NULL after a value was typed clears the first box as well as disabling it.
    EXPECT_TRUE(ui().cmbAvailableValues1->Text().isEmpty());
    EXPECT_FALSE(ui().cmbAvailableValues1->isEnabled());
}

TEST_F(OrdersPanel, WhileTheResultsTabIsShownThePreviewStays)
{
    tvltest::PanelUser user(ui());
    ASSERT_TRUE(user.field(q("Freight")));
    ASSERT_TRUE(user.op(q(">")));
    user.value1(q("1"));
    const QString shown = ui().txtWhereCriteria->Text();
    // Tab 4 is made visible and enabled first, because setTab alone is expected to succeed only on
    // a shown, enabled tab.
    ui().TabDesigner->setTabVisible(4, true);
    ui().TabDesigner->setTabEnabled(4, true);
    ASSERT_TRUE(ui().TabDesigner->setTab(4));
    // txtClause is blanked so that the direct ShowCriterionPreview call can only pass by writing
    // "WHERE" again while the results tab is current.
    ui().txtClause->setText(QString());
    f->panel().entry().ShowCriterionPreview();
    EXPECT_EQ(ui().txtClause->Text(), q("WHERE"));
    EXPECT_EQ(ui().txtWhereCriteria->Text(), shown);
}

TEST_F(OrdersPanel, AndOrFollowsTheOperatorOnlyWhileTheFieldHoldsACriterion)
{
    tvltest::PanelUser user(ui());
    // The criterion helper picks the field and the operator, types the value and commits. The
    // later calls pass a second value or {} and an optAndOr index, where 1 is OR as the tests' own
    // comments say.
    ASSERT_TRUE(user.criterion(q("Freight"), q(">"), q("100")));
    // Another field without criteria: AND is chosen, and operators leave it alone.
    ASSERT_TRUE(user.field(q("ShipCountry")));
    EXPECT_TRUE(ui().optAndOr[0]->Value());
    EXPECT_EQ(f->formState().mFieldCriteriaCount, 0);
    // On a field with no criteria, choosing an operator leaves the AND choice alone.
    ASSERT_TRUE(user.op(q("=")));
    EXPECT_TRUE(ui().optAndOr[0]->Value());
    // The field that holds a criterion: the operator's default.
    ASSERT_TRUE(user.field(q("Freight")));
    EXPECT_EQ(f->formState().mFieldCriteriaCount, 1);
    // Each pair is an operator and the optAndOr index it selects on a field that already holds a
    // criterion. For example, "<>" gives 0 (AND) and "=" gives 1 (OR).
    const std::pair<const char*, int> defaults[] = {{"<>", 0},      {"=", 1},  {"NOT LIKE", 0}, {"CONTAINS", 1},
                                                    {"BETWEEN", 1}, {"<=", 0}, {"IS NULL", 1}};
    for (const auto& [entry, option] : defaults) {
        ASSERT_TRUE(user.op(q(entry)));
        EXPECT_TRUE(ui().optAndOr[size_t(option)]->Value()) << entry;
    }
}

// The AND/OR option the user chose stays through what is no new WHERE criterion: a run with its
// results and the return to the Build Query tab, a GROUP entry and an ORDER entry added.
TEST_F(OrdersPanel, AndOrKeepsTheUsersChoiceThroughTheResultsAndGroupAndOrderEntries)
{
    tvltest::PanelUser user(ui());
    ASSERT_TRUE(user.criterion(q("Freight"), q(">"), q("100")));  // the field now holds a criterion
    QTabBar* tabs = ui().TabDesigner->tabBar();
    // The tab is changed by a real mouse click at the centre of its tab rectangle, so the switch
    // goes through the tab bar's own signals rather than through setTab.
    const auto clickTab = [&](int tab) { QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center()); };
    struct Step {
        const char* what;
        // The step receives the AND/OR index being tested, so the second pass of the GROUP step
        // can use a different field and aggregate from the first.
        std::function<void(int)> act;  // given the time it is taken (a GROUP entry is new each time)
    };
    const Step steps[] = {
        {"a run, then back from its results",
         [&](int) {
             QTest::mouseClick(ui().cmdRunQuery[0], Qt::LeftButton);
             ASSERT_EQ(ui().TabDesigner->Tab(), 4);
             ASSERT_TRUE(ui().txtSQLErrors->text().startsWith(q("QUERY SUCCESSFUL - ")));
             clickTab(3);
             ASSERT_EQ(ui().TabDesigner->Tab(), 3);
         }},
        {"a GROUP entry",
         [&](int time) {
             user.mode(1);
             ASSERT_TRUE(user.field(time == 0 ? q("ShipCountry") : q("CustomerID")));
             ASSERT_TRUE(user.op(q("GROUP BY")));
             // The Yes answer is queued before the commit because each GROUP entry asks whether to
             // include it as an output field. The check after the loop confirms that every queued
             // answer was used.
             msg.answer(ui::vbYes);
             ASSERT_TRUE(user.commit());
             ASSERT_TRUE(user.field(q("Freight")));
             ASSERT_TRUE(user.op(time == 0 ? q("SUM") : q("MAX")));
             msg.answer(ui::vbYes);
             ASSERT_TRUE(user.commit());
             user.mode(0);
         }},
        {"an ORDER entry",
         [&](int) {
             user.mode(2);
             ASSERT_TRUE(user.field(q("ShipCountry")));
             ASSERT_TRUE(user.op(q("DESC")));
             ASSERT_TRUE(user.commit());
             user.mode(0);
         }},
    };
    // Each step runs twice, first with AND and then with OR chosen, and the chosen option must be
    // the only one still set once the step is done.
    for (const Step& step : steps)
        for (const int chosen : {0, 1}) {
            SCOPED_TRACE(std::string(step.what) + (chosen == 0 ? ", AND chosen" : ", OR chosen"));
            ASSERT_TRUE(ui().optAndOr[size_t(chosen)]->isEnabled());
            user.andOr(chosen);
            ASSERT_TRUE(ui().optAndOr[size_t(chosen)]->Value());
            step.act(chosen);
            EXPECT_TRUE(ui().optAndOr[size_t(chosen)]->Value());
            EXPECT_FALSE(ui().optAndOr[size_t(1 - chosen)]->Value());
        }
    EXPECT_EQ(msg.pending(), 0);
    // A WHERE criterion still starts from the default: the field's, then its operator's.
    ASSERT_TRUE(user.field(q("Freight")));
    ASSERT_TRUE(user.op(q("<")));
    EXPECT_TRUE(ui().optAndOr[0]->Value());
    ASSERT_TRUE(user.op(q("=")));
    EXPECT_TRUE(ui().optAndOr[1]->Value());
}

TEST_F(OrdersPanel, WhereCommitsGiveTheRowsTheSelectTextAndOneReportEach)
{
    tvltest::PanelUser user(ui());
    // modified collects the text of each QueryModified the host heard, so its size counts the
    // reports.
    const QString head = q(kSelectHead);

    // First criterion.
    ASSERT_TRUE(user.criterion(q("Freight"), q(">"), q("100")));
    EXPECT_EQ(criteriaRows(), QStringList{q("Orders.Freight: > 100")});
    EXPECT_EQ(ui().txtSQL->text(), head + q("WHERE (Orders.Freight > 100)\r\n"));
    ASSERT_EQ(modified.size(), 1);
    // The reported text is one line with a double blank before FROM and a trailing blank, while
    // txtSQL is built from lines that end in \r\n.
    EXPECT_EQ(modified.last(),
              q("SELECT Orders.OrderID, Orders.CustomerID, Orders.Freight, Orders.ShipCountry  FROM Orders "
                "WHERE (Orders.Freight > 100) "));
    EXPECT_EQ(statusText(), q("Ready .."));
    EXPECT_TRUE(ui().cmbAvailableValues1->Text().isEmpty());
    EXPECT_EQ(ui().lstOperands->Text(), q(">"));
    EXPECT_EQ(f->formState().mCurrentField, q("Orders.Freight"));
    EXPECT_TRUE(ui().optAndOr[0]->isEnabled() && ui().optAndOr[1]->isEnabled());
    EXPECT_FALSE(G().gQueryExecuted);
    // One criterion means one row in the criteria grid model.
    EXPECT_EQ(ui().dgrSQL->model()->recordCount(), 1);

    // AND onto the same field (the stacking operator proposes AND).
    ASSERT_TRUE(user.op(q("<")));
    EXPECT_TRUE(ui().optAndOr[0]->Value());
    user.value1(q("500"));
    ASSERT_TRUE(user.commit());
    EXPECT_EQ(criteriaRows(), QStringList{q("Orders.Freight: > 100 AND < 500")});
    EXPECT_EQ(ui().txtSQL->text(), head + q("WHERE (Orders.Freight > 100 AND Orders.Freight < 500)\r\n"));
    EXPECT_EQ(modified.size(), 2);

    // OR on a field without criteria: a new row.
    ASSERT_TRUE(user.criterion(q("ShipCountry"), q("="), q("UK"), {}, 1));
    // OR on a new field adds a second row, and its text value is quoted as 'UK'.
    EXPECT_EQ(criteriaRows(), (QStringList{q("Orders.Freight: > 100 AND < 500"), q("Orders.ShipCountry: = 'UK'")}));
    EXPECT_EQ(ui().txtSQL->text(),
              head + q("WHERE (Orders.Freight > 100 AND Orders.Freight < 500) OR (Orders.ShipCountry = 'UK')\r\n"));
    EXPECT_EQ(modified.size(), 3);

    // OR on the same field again: every row copied with the new value (its default is OR).
    user.value1(q("Spain"));
    EXPECT_TRUE(ui().optAndOr[1]->Value());
    ASSERT_TRUE(user.commit());
    // OR on the field that already holds 'UK' goes from 2 rows to 4: the first row is copied with
    // ShipCountry = 'Spain' added, and one more row holds 'Spain' alone.
    EXPECT_EQ(criteriaRows(), (QStringList{q("Orders.Freight: > 100 AND < 500"), q("Orders.ShipCountry: = 'UK'"),
                                           q("Orders.Freight: > 100 AND < 500; Orders.ShipCountry: = 'Spain'"),
                                           q("Orders.ShipCountry: = 'Spain'")}));
    EXPECT_EQ(modified.size(), 4);

    // AND on another field spreads over every row.
    ASSERT_TRUE(user.criterion(q("CustomerID"), q("BEGINS WITH"), q("A"), {}, 0));
    EXPECT_EQ(
        criteriaRows(),
        (QStringList{q("Orders.CustomerID: LIKE 'A%'; Orders.Freight: > 100 AND < 500"),
                     q("Orders.CustomerID: LIKE 'A%'; Orders.ShipCountry: = 'UK'"),
                     q("Orders.CustomerID: LIKE 'A%'; Orders.Freight: > 100 AND < 500; Orders.ShipCountry: = 'Spain'"),
                     q("Orders.CustomerID: LIKE 'A%'; Orders.ShipCountry: = 'Spain'")}));
    EXPECT_EQ(modified.size(), 5);
    EXPECT_EQ(ui().dgrSQL->model()->recordCount(), 4);

    // The text the host heard runs on the sample database.
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(c->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    const Result<RecordsetPtr> rs = c->ExecuteQuery(modified.last());
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
}

// While the grid hides the columns without criteria, a column that gets its first criterion
// comes back; the others stay hidden.
TEST_F(OrdersPanel, ACommitShowsItsColumnWhileTheGridHidesEmptyColumns)
{
    tvltest::PanelUser user(ui());
    ASSERT_TRUE(user.criterion(q("Freight"), q(">"), q("100")));
    // The panel's handler is called directly with index 0, and cmdHideFields[1] is then expected
    // to be shown.
    f->panel().cmdHideFields_Click(0);  // the grid's own button is wired with the criteria grid
    ASSERT_FALSE(ui().cmdHideFields[1]->isHidden());
    // Field indices in rsWhere are used as column indices of dgrSQL, so the grid columns follow
    // the recordset's fields.
    const int freight = G().rsWhere()->FieldIndex(q("Orders.Freight"));
    const int country = G().rsWhere()->FieldIndex(q("Orders.ShipCountry"));
    const int customer = G().rsWhere()->FieldIndex(q("Orders.CustomerID"));
    EXPECT_TRUE(ui().dgrSQL->ColumnVisible(freight));
    EXPECT_FALSE(ui().dgrSQL->ColumnVisible(country));
    ASSERT_TRUE(user.criterion(q("ShipCountry"), q("="), q("UK"), {}, 1));
    EXPECT_TRUE(ui().dgrSQL->ColumnVisible(freight));
    EXPECT_TRUE(ui().dgrSQL->ColumnVisible(country));
    EXPECT_FALSE(ui().dgrSQL->ColumnVisible(customer));
    // The OR commit added a second row, and only its column was shown again, while CustomerID
    // stays hidden.
    EXPECT_EQ(ui().dgrSQL->model()->recordCount(), 2);
}

// On a text column a value that looks like SQL stays a literal; on a number column it is no number
// and is refused with its reason.
TEST_F(OrdersPanel, ValuesThatLookLikeSqlStayLiterals)
{
    tvltest::PanelUser user(ui());
    ASSERT_TRUE(user.criterion(q("ShipCountry"), q("="), q("1 OR 1=1")));
    ASSERT_TRUE(user.criterion(q("CustomerID"), q("="), q("x' OR 'a'='a"), {}, 1));
    ASSERT_TRUE(user.criterion(q("OrderID"), q("CONTAINS"), q("5"), {}, 1));
    // Quotes inside a text value are doubled, so x' OR 'a'='a stays one literal. CONTAINS on the
    // numeric OrderID is still written as LIKE '%5%'.
    const QString sql = q(kSelectHead) + q("WHERE (Orders.ShipCountry = '1 OR 1=1') OR (Orders.CustomerID = "
                                           "'x'' OR ''a''=''a') OR (Orders.OrderID LIKE '%5%')\r\n");
    EXPECT_EQ(ui().txtSQL->text(), sql);
    // The number of questions is recorded first, so the test can check that exactly one new
    // message, the not-a-number refusal, follows the Freight commit.
    const size_t asked = msg.asked().size();
    ASSERT_TRUE(user.criterion(q("Freight"), q("="), q("1 OR 1=1"), {}, 1));
    ASSERT_EQ(msg.asked().size(), asked + 1);
    EXPECT_TRUE(msg.asked().back().prompt.contains(q("1 OR 1=1 is not a number")))
        << msg.asked().back().prompt.toStdString();
    // The refused commit leaves the SQL text exactly as it was before.
    EXPECT_EQ(ui().txtSQL->text(), sql);
}

// A value whose upper case is longer (ß) keeps the field name in front of each operator; the
// statement runs on the sample database.
TEST_F(OrdersPanel, ACharacterThatGrowsWhenUpperCasedKeepsTheOperatorsInPlace)
{
    tvltest::PanelUser user(ui());
    // DOES NOT CONTAIN is written as NOT LIKE '%Straße%', and the following <> criterion must
    // still be preceded by its own field name.
    ASSERT_TRUE(user.criterion(q("ShipCountry"), q("DOES NOT CONTAIN"), q("Straße")));
    ASSERT_TRUE(user.criterion(q("ShipCountry"), q("<>"), q("Spain"), {}, 0));
    const QString sql = ui().txtSQL->text();
    EXPECT_EQ(sql, q(kSelectHead) +
                       q("WHERE (Orders.ShipCountry NOT LIKE '%Straße%' AND Orders.ShipCountry <> 'Spain')\r\n"));
    ConnectionPtr db = Connection::create();
    ASSERT_TRUE(db->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    // The statement runs on a fresh connection to the sample database, which shows that the
    // non-ASCII literal is accepted there.
    const Result<RecordsetPtr> rs = db->ExecuteQuery(sql);
    EXPECT_TRUE(rs.isOk()) << rs.status().description().toStdString();
}

TEST_F(OrdersPanel, DatesAreWrittenInTheDatePattern)
{
    tvltest::PanelUser user(ui());
    // Both value forms are written in the same pattern. For example, "7/1/2021" becomes
    // '2021-07-01 00:00:00' and "2021-07-03" becomes '2021-07-03 00:00:00'.
    ASSERT_TRUE(user.criterion(q("OrderDate"), q("BETWEEN"), q("7/1/2021"), q("2021-07-03")));
    EXPECT_EQ(criteriaRows(),
              QStringList{q("Orders.OrderDate: BETWEEN '2021-07-01 00:00:00' AND '2021-07-03 00:00:00'")});
}

TEST_F(OrdersPanel, ACommitThatCannotBeStoredIsRefusedAndKeepsTheValues)
{
    tvltest::PanelUser user(ui());
    ASSERT_TRUE(user.criterion(q("Freight"), q(">"), q("100")));
    const QString sql = ui().txtSQL->text();
    const qsizetype reports = modified.size();
    ASSERT_TRUE(user.field(q("ShipCountry")));
    ASSERT_TRUE(user.op(q("=")));
    // The 600-character value is put into the box with setText rather than typed through the user
    // helper.
    const QString longValue(600, QLatin1Char('x'));
    ASSERT_TRUE(ui().cmbAvailableValues1->setText(longValue).isOk());
    ASSERT_TRUE(user.commit());
    ASSERT_EQ(msg.asked().size(), 1u);
    // The refusal keeps the criteria rows, the SQL text and the report count unchanged, leaves the
    // long value in its box and resets the field's criteria count to 0.
    EXPECT_TRUE(msg.asked().back().prompt.contains(q("550"))) << msg.asked().back().prompt.toStdString();
    EXPECT_EQ(criteriaRows(), QStringList{q("Orders.Freight: > 100")});
    EXPECT_EQ(ui().txtSQL->text(), sql);
    EXPECT_EQ(modified.size(), reports);
    EXPECT_EQ(ui().cmbAvailableValues1->Text(), longValue);
    EXPECT_NE(statusText(), q("Ready .."));
    EXPECT_EQ(f->formState().mFieldCriteriaCount, 0);
}

TEST_F(OrdersPanel, GroupCommitsAddRowsAliasesAndAskAboutOutput)
{
    tvltest::PanelUser user(ui());
    user.mode(1);
    ASSERT_TRUE(user.field(q("ShipCountry")));
    ASSERT_TRUE(user.op(q("GROUP BY")));
    // Answering No stores the GROUP BY row with OutputYesNo "NO", and this column is then left out
    // of the SELECT list.
    msg.answer(ui::vbNo);
    ASSERT_TRUE(user.commit());
    // After a commit the field stays chosen, so COUNT can be picked without choosing ShipCountry
    // again.
    ASSERT_TRUE(user.op(q("COUNT")));  // the field is chosen again, its operators offered again
    msg.answer(ui::vbYes);
    ASSERT_TRUE(user.commit());
    ASSERT_TRUE(user.field(q("*")));
    ASSERT_TRUE(user.op(q("COUNT")));
    msg.answer(ui::vbYes);
    ASSERT_TRUE(user.commit());

    ASSERT_EQ(msg.asked().size(), 3u);
    EXPECT_EQ(msg.asked()[0].prompt, q("Do you want to include GROUP BY(ShipCountry) as an Output Field ?"));
    EXPECT_EQ(msg.asked()[0].title, q("Designer"));
    EXPECT_EQ(msg.asked()[0].style, ui::vbQuestion | ui::vbYesNo);
    const auto groups = tvl::ReadGroupBy(G().rsGroupBy());
    ASSERT_TRUE(groups.isOk());
    ASSERT_EQ(groups.value().size(), 3u);
    EXPECT_EQ(groups.value()[0].GroupBy, q("Orders.ShipCountry"));
    EXPECT_EQ(groups.value()[0].OutputYesNo, q("NO"));
    EXPECT_EQ(groups.value()[1].GroupBy, q("COUNT(Orders.ShipCountry)"));
    // Aliases are built from the aggregate and the field's short name, for example
    // COUNTOFShipCountry. For "*" the alias is COUNTOFAllRows, which is also added as a column of
    // rsWhere.
    EXPECT_EQ(groups.value()[1].FieldAlias, q("COUNTOFShipCountry"));
    EXPECT_EQ(groups.value()[2].FieldAlias, q("COUNTOFAllRows"));
    EXPECT_TRUE(G().rsWhere()->FieldIndex(q("COUNTOFAllRows")) >= 0);
    EXPECT_TRUE(ui().cmdEditGroup->isEnabled());
    EXPECT_FALSE(ui().cmdCommit->isEnabled());
    EXPECT_EQ(ui().lstSelectedFields->Text(), q("*"));
    EXPECT_EQ(statusText(), q("Ready .."));

    // A second COUNT of all rows adds nothing and asks nothing.
    ASSERT_TRUE(user.op(q("COUNT")));
    ASSERT_TRUE(user.commit());
    EXPECT_EQ(msg.asked().size(), 3u);

    // A HAVING criterion on an aggregate alias, chosen in WHERE mode.
    user.mode(0);
    // The alias column takes a WHERE-mode criterion, which is written as HAVING on COUNT(*) rather
    // than on the alias.
    ASSERT_TRUE(user.criterion(q("COUNTOFAllRows"), q(">"), q("5")));
    EXPECT_EQ(ui().lstSelectedFields->toolTip(), q("COUNT(*)"));
    EXPECT_EQ(ui().txtSQL->text(),
              q("SELECT COUNT(Orders.ShipCountry) AS COUNTOFShipCountry, COUNT(*) AS COUNTOFAllRows\r\nFROM Orders\r\n"
                "GROUP BY Orders.ShipCountry\r\nHAVING (COUNT(*) > 5)\r\n"));
}

TEST_F(OrdersPanel, OrderCommitsAddOrderingRows)
{
    tvltest::PanelUser user(ui());
    user.mode(2);
    ASSERT_TRUE(user.field(q("Freight")));
    ASSERT_TRUE(user.op(q("DESC")));
    ASSERT_TRUE(user.commit());
    // After an ORDER commit the field list shows the short field name.
    EXPECT_EQ(ui().lstSelectedFields->Text(), q("Freight"));
    ASSERT_TRUE(user.field(q("CustomerID")));
    ASSERT_TRUE(user.op(q("ASC")));
    ASSERT_TRUE(user.commit());
    // ORDER BY lists the entries in commit order, and here the expected text has no trailing \r\n.
    EXPECT_EQ(ui().txtSQL->text(), q(kSelectHead) + q("ORDER BY Orders.Freight DESC, Orders.CustomerID ASC"));
    EXPECT_EQ(modified.size(), 2);
    EXPECT_TRUE(ui().cmdEditOrder->isEnabled());
}

}  // namespace

namespace {

// The panel in each mode with a pending entry, into TVL_SCREENSHOT_DIR (skipped without it).
using TwoTables = tvltest::DesignerHost;

// On the sample database with the control's defaults: Customers and Orders both have a
// CustomerID. The Query Fields list names the table of each, in every mode, and each line stands
// for its own table's field.
TEST_F(TwoTables, AFieldNameTwoTablesShareShowsItsTableInTheQueryFields)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    // Customers and Orders both have CustomerID, and the join between them is made before the
    // fields are chosen.
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {q("Customers"), q("Orders")}));
    ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, q("Customers"), q("Orders"), q("=")));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(ui, {q("Customers.CompanyName"), q("Orders.OrderID")}));
    ASSERT_TRUE(ui.TabDesigner->setTab(3));

    // In every mode, a shared field name is listed once per table with its table in brackets,
    // while unique names stay plain. Freight appears even though it was not chosen as a field.
    for (int mode : {0, 1, 2}) {
        tvltest::PanelUser(ui).mode(mode);
        const QStringList lines = tvltest::entries(ui.lstSelectedFields);
        for (const char* shown : {"CustomerID (Customers)", "CustomerID (Orders)", "CompanyName", "OrderID", "Freight"})
            EXPECT_TRUE(lines.contains(q(shown)))
                << mode << ": " << shown << " not in " << lines.join(',').toStdString();
        for (const char* hidden : {"CustomerID", "CompanyName (Customers)", "OrderID (Orders)"})
            EXPECT_FALSE(lines.contains(q(hidden))) << mode << ": " << hidden;
    }

    tvltest::PanelUser user(ui);
    user.mode(0);
    // The screenshot is taken only when a folder is configured; otherwise the step is skipped.
    if (const QString dir = tvltest::screenshotFolder(); !dir.isEmpty())
        tvltest::saveScreenshot(f, dir, q("query-fields-of-two-tables"));
    // The "(Orders)" line resolves to Orders.CustomerID, and the WHERE clause uses that table.
    ASSERT_TRUE(user.criterion(q("CustomerID (Orders)"), q("="), q("ALFKI")));
    EXPECT_EQ(f->formState().mCurrentField, q("Orders.CustomerID"));
    EXPECT_TRUE(ui.txtSQL->text().contains(q("WHERE (Orders.CustomerID = 'ALFKI')")))
        << ui.txtSQL->text().toStdString();
    ASSERT_TRUE(user.field(q("CustomerID (Customers)")));
    EXPECT_EQ(f->formState().mCurrentField, q("Customers.CustomerID"));
    EXPECT_EQ(ui.lstSelectedFields->toolTip(), q("Customers.CustomerID"));

    // Grouped, the aggregate's alias is made of the field's own name.
    msg.answer(ui::vbYes);
    user.mode(1);
    ASSERT_TRUE(user.field(q("CustomerID (Orders)")));
    ASSERT_TRUE(user.op(q("COUNT")));
    ASSERT_TRUE(user.commit());
    EXPECT_TRUE(ui.txtSQL->text().contains(q("COUNT(Orders.CustomerID) AS COUNTOFCustomerID")))
        << ui.txtSQL->text().toStdString();
}

TEST_F(OrdersPanel, ScreenshotOfEachMode)
{
    const QString dir = tvltest::screenshotFolder();
    // The test is skipped when no screenshot folder is set, so it never fails for lack of one.
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    // The window is shown so that the screenshots capture a visible widget. Each save records a
    // pending, uncommitted entry in one mode.
    f->show();
    auto save = [&](const char* name) { tvltest::saveScreenshot(f, dir, q(name)); };
    tvltest::PanelUser user(ui());
    ASSERT_TRUE(user.criterion(q("Freight"), q(">="), q("100")));
    ASSERT_TRUE(user.field(q("ShipCountry")));
    ASSERT_TRUE(user.op(q("DOES NOT BEGIN WITH")));
    user.value1(q("United"));
    save("panel-where");
    ASSERT_TRUE(user.field(q("OrderDate")));
    ASSERT_TRUE(user.op(q("NOT BETWEEN")));
    user.value1(q("2021-07-01"));
    user.value2(q("2021-07-31 23:59:59"));
    save("panel-where-between");
    user.mode(1);
    ASSERT_TRUE(user.field(q("*")));
    ASSERT_TRUE(user.op(q("COUNT")));
    save("panel-group");
    user.mode(2);
    ASSERT_TRUE(user.field(q("ShipCountry")));
    ASSERT_TRUE(user.op(q("DESC")));
    save("panel-order");
}

}  // namespace
