// The Reset Query button in the real designer window, from every statement kind: No changes
// nothing; Yes throws away the criteria, ordering, calculated field, aliases, SET values, APPEND
// mapping and the targets, keeps the tables, output fields and the kind, rebuilds every text and
// returns the panel to an empty WHERE mode.
#include "tests/designer/targets/TargetsOnCopy.h"

#include "core/SqlModel.h"
#include "platform/data/RecordsetRows.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/StringPrinting.h"

#include <QGroupBox>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// A missing or non-open recordset gives one "closed" line; otherwise it gives the record count
// followed by the first row's cells. For example, an open rsAppend holding one row ("ArchID", "")
// gives "rsAppend: 1", "ArchID", "".
QStringList dump(const char* name, const RecordsetPtr& rs)
{
    if (!rs || rs->State() != adStateOpen) return {q(name) + q(": closed")};
    QStringList out = {q(name) + q(": ") + QString::number(rs->RecordCount())};
    const tvl::NamedCells cells = tvl::ReadFirstRow(rs).valueOr({});
    for (const QString& c : cells.cells) out << c;
    return out;
}

// Everything a reset may change, as text.
QStringList stateOf(window::frmDesigner& f)
{
    window::DesignerUi& ui = f.ui();
    DesignerGlobalDeclarations& g = G();
    QStringList s;
    for (ui::RichTextBox* box : {ui.txtSQL, ui.txtSQLUpdate, ui.txtSQLDelete, ui.txtSQLAppend, ui.txtSQLInto})
        s << box->text();
    s << dump("rsWhere", g.rsWhere()) << dump("rsOrderBy", g.rsOrderBy()) << dump("rsCalcFields", g.rsCalcFields())
      << dump("rsAlias", g.rsAlias()) << dump("rsUpdate", g.rsUpdate()) << dump("rsAppend", g.rsAppend());
    // The target and option state that a reset touches, including Execute, the SQL tab, the
    // mapping tab and the field list, each as a string so that two snapshots compare element by
    // element.
    s << QString::number(ui.cmbDelTable->ListIndex()) << QString::number(ui.cmbAppendTable->ListIndex())
      << ui.txtMakeTable->Text() << QString::number(ui.chkDistinct->Value())
      << QString::number(ui.cmdAddMakeTable[1]->isHidden()) << QString::number(ui.cmdRunQuery[0]->isEnabled())
      << QString::number(ui.TabSQL->Tab()) << QString::number(ui.TabAppend->TabEnabled(1))
      << tvltest::entries(ui.lstAppendFields).join(q(","));
    return s;
}

class QueryReset : public tvltest::TargetsOnCopy, public ::testing::WithParamInterface<int> {
protected:
    // A query with something in every part a reset empties, then the kind under test chosen.
    void SetUp() override
    {
        TargetsOnCopy::SetUp();
        // Stops if the base set-up failed fatally, since the steps below would act on a window
        // that was not set up.
        if (HasFatalFailure()) return;
        tvltest::PanelUser panel(ui());
        // In mode 2, Freight with DESC is committed as the ordering (checked below by "ORDER BY").
        // Mode 0 is then restored before the calculated field "Twice" is added.
        panel.mode(2);
        ASSERT_TRUE(panel.field(q("Freight")));
        ASSERT_TRUE(panel.op(q("DESC")));
        ASSERT_TRUE(panel.commit());
        panel.mode(0);
        dialogs.answerCalcFields(dialogs::ScriptedDialogLauncher::CalcField{q("Orders.Freight*2"), q("Twice"), true});
        QTest::mouseClick(ui().cmdCalcField, Qt::LeftButton);
        ui().chkDistinct->setValue(ui::vbChecked);

        // Every kind is visited so that each keeps a target: a SET value, the DELETE table, an
        // APPEND mapping and a committed MAKE TABLE name. The kind under test is chosen last.
        tvltest::TargetsUser user(ui());
        user.kind(1);
        ASSERT_TRUE(user.setValue(q("Orders.ShipRegion"), q("'x'")));
        user.kind(2);
        ASSERT_TRUE(tvltest::pick(ui().cmbDelTable, q("Orders")));
        user.kind(3);
        ASSERT_TRUE(tvltest::pick(ui().cmbAppendTable, q("Archive")));
        ASSERT_TRUE(user.mapTo(q("Orders.OrderID"), q("ArchID")));
        ASSERT_TRUE(ui().TabAppend->setTab(0));
        user.kind(4);
        ASSERT_TRUE(user.makeTable(q("Big")));
        user.kind(GetParam());
        // These guard the set-up, so a reset test cannot pass merely because nothing was there to
        // empty.
        ASSERT_TRUE(ui().txtSQL->text().contains(q("ORDER BY"))) << ui().txtSQL->text().toStdString();
        ASSERT_TRUE(ui().txtSQL->text().startsWith(q("SELECT DISTINCT "))) << ui().txtSQL->text().toStdString();
        ASSERT_EQ(G().rsCalcFields()->RecordCount(), 1);
    }

    void reset(int answer)
    {
        // The answer is scripted before the click because the question is asked while the click is
        // being handled.
        msg.answer(answer);
        QTest::mouseClick(ui().cmdResetSQL, Qt::LeftButton);
    }
};

TEST_P(QueryReset, NoChangesNothing)
{
    const QStringList before = stateOf(*f);
    const size_t asked = msg.asked().size();
    reset(ui::vbNo);
    ASSERT_EQ(msg.asked().size(), asked + 1);
    const ui::MessageBoxRequest& question = msg.asked().back();
    // The question is string resource 203, asked with Yes/No buttons, the question icon and the
    // first button as the default.
    EXPECT_EQ(question.prompt, LoadResString(203));
    EXPECT_EQ(question.title, q("Designer"));
    EXPECT_EQ(question.buttons(), ui::vbYesNo);
    EXPECT_EQ(question.icon(), ui::vbQuestion);
    EXPECT_EQ(question.defaultButton(), 0);
    EXPECT_EQ(stateOf(*f), before);
}

TEST_P(QueryReset, YesEmptiesTheQueryAndKeepsTablesFieldsAndKind)
{
    const int kind = GetParam();
    reset(ui::vbYes);
    DesignerGlobalDeclarations& g = G();
    // rsGroupBy is checked as well, even though the set-up added no grouping.
    for (const RecordsetPtr& rs : {g.rsWhere(), g.rsGroupBy(), g.rsOrderBy(), g.rsCalcFields(), g.rsAlias()})
        EXPECT_EQ(rs->RecordCount(), 0);
    // The SET row stays open with one empty-string cell per field, whereas the APPEND mapping is
    // closed and unbound from its grid.
    EXPECT_EQ(tvl::ReadFirstRow(g.rsUpdate()).valueOr({}).cells,
              std::vector<QString>(size_t(g.rsUpdate()->FieldCount()), q("")));
    EXPECT_NE(g.rsAppend()->State(), adStateOpen);
    EXPECT_EQ(ui().dgrAppend->DataSource(), nullptr);

    const QString select = q("SELECT Orders.OrderID, Orders.Freight\r\nFROM Orders\r\n");
    EXPECT_EQ(ui().txtSQL->text(), select);
    EXPECT_EQ(ui().txtSQLUpdate->text(), q("UPDATE Orders SET \r\n"));
    EXPECT_EQ(ui().txtSQLDelete->text(), q("DELETE \r\nFROM Orders\r\n"));
    // With no target, "INSERT INTO " is followed by an empty name and a space, which gives two
    // blanks before the CRLF.
    EXPECT_EQ(ui().txtSQLAppend->text(), q("INSERT INTO  \r\n") + select);
    EXPECT_EQ(ui().txtSQLInto->text(), q("SELECT Orders.OrderID, Orders.Freight INTO \r\nFROM Orders\r\n"));

    // The targets: none chosen, the MAKE TABLE name withdrawn.
    EXPECT_EQ(ui().cmbDelTable->ListIndex(), -1);
    EXPECT_EQ(tvltest::entries(ui().cmbDelTable), (QStringList{QString(), q("Orders")}));
    // The APPEND combo goes back to its empty first entry, index 0, while the DELETE combo is left
    // with no entry at all.
    EXPECT_EQ(ui().cmbAppendTable->ListIndex(), 0);
    EXPECT_EQ(ui().lstAppendFields->ListCount(), 0);
    EXPECT_FALSE(ui().TabAppend->TabEnabled(1));
    EXPECT_TRUE(ui().txtMakeTable->Text().isEmpty());
    EXPECT_FALSE(ui().txtMakeTable->Locked());
    EXPECT_FALSE(ui().cmdAddMakeTable[0]->isHidden());
    EXPECT_FALSE(ui().cmdAddMakeTable[0]->isEnabled());
    EXPECT_EQ(ui().chkDistinct->Value(), ui::vbUnchecked);
    for (ui::CommandButton* b : {ui().cmdEditGroup, ui().cmdEditOrder, ui().cmdEditCalcField})
        EXPECT_FALSE(b->isEnabled());

    // The kind stays, and Execute follows its page: only SELECT may run without a target.
    EXPECT_TRUE(ui().optSQLCom[size_t(kind)]->Value());
    EXPECT_EQ(ui().TabSQL->Tab(), kind);
    // Execute stays on only for kind 0.
    EXPECT_EQ(ui().cmdRunQuery[0]->isEnabled(), kind == 0);

    // The panel: WHERE mode, nothing chosen.
    EXPECT_TRUE(ui().optQuery[0]->Value());
    EXPECT_EQ(ui().lstOperands->ListIndex(), -1);
    EXPECT_FALSE(ui().lstOperands->isEnabled());
    EXPECT_FALSE(ui().cmdCommit->isEnabled());
    for (ui::ComboBox* c : {ui().cmbAvailableValues1, ui().cmbAvailableValues2}) {
        EXPECT_TRUE(c->Text().isEmpty());
        EXPECT_FALSE(c->isEnabled());
    }
    EXPECT_FALSE(ui().fraAndOr->isEnabled());
    EXPECT_TRUE(ui().txtWhereCriteria->Text().isEmpty());
    // The criteria grid is bound to rsWhere again, and its Hide button is shown.
    EXPECT_EQ(ui().dgrSQL->DataSource(), g.rsWhere());
    EXPECT_FALSE(ui().cmdHideFields[0]->isHidden());

    // The next showing of the mapping tab makes a new, empty mapping.
    if (kind == 3) {
        ASSERT_TRUE(tvltest::pick(ui().cmbAppendTable, q("Archive")));
        ASSERT_TRUE(ui().TabAppend->setTab(1));
        // After the reset only OrderID and Freight are output fields, so the new mapping has two
        // empty cells.
        EXPECT_EQ(tvl::ReadFirstRow(g.rsAppend()).valueOr({}).cells, std::vector<QString>(2));
        EXPECT_EQ(ui().dgrAppend->DataSource(), g.rsAppend());
    }
}

// A second reset finds everything empty already (the mapping closed) and still answers the same.
TEST_P(QueryReset, ASecondResetFindsNothingToEmpty)
{
    reset(ui::vbYes);
    // A snapshot after the first Yes must match one taken after a second Yes.
    const QStringList once = stateOf(*f);
    reset(ui::vbYes);
    EXPECT_EQ(stateOf(*f), once);
}

// Each test runs once per kind, from 0 (SELECT) to 4 (MAKE TABLE).
INSTANTIATE_TEST_SUITE_P(EveryKind, QueryReset, ::testing::Values(0, 1, 2, 3, 4));

}  // namespace
