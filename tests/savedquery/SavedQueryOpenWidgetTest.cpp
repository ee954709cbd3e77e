// Opening saved queries through the control and the real designer window: each query built on the
// tabs, saved and opened into a new designer, gives the same statement texts, lists and model; the
// older loose-file layout opens and is converted once; a file that is no saved query is refused
// with its reason, told to the user and to the host; parts that cannot be read and a database that does
// not answer are told to the user while the query opens; the Open Query button leads to the host's
// next open.
#include "GridAssertions.h"
#include "MessageBoxShots.h"
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/targets/TargetsUser.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/savedquery/format/LooseQueryWriter.h"

#include "core/SqlModel.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"
#include "designer/colour/rules/KeywordRuns.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "designer/window/RestoredFormView.h"
#include "platform/archive/Archive.h"
#include "platform/protect/Protect.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TextBox.h"
#include "savedquery/clsQuery.h"
#include "savedquery/format/QueryArchive.h"
#include "tests/support/StringPrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QTimer>
#include <functional>

#include <zip.h>

using namespace tvl;
using namespace tvl::savedquery;

namespace {

// Drives saved queries through the control and the real designer window, and checks what the user
// and the host are told. The SavedQueryOpen fixture points sealing at a key file of its own and
// records each QueryModified text. Queries reach disk in three ways: built on the designer's tabs
// and saved with TVLSaveQuery, written directly with WriteQueryArchive, or written in the loose
// layout by writeLooseQuery. openSaved always calls tryOpenQuery before show(), then runs pending
// events, because a modeless show reports its problems only once the event loop turns. Messages
// pile up in msg.asked(), so tests compare counts taken before each open.
QString q(const char* s) { return QString::fromUtf8(s); }

// Empty when peek() yields no collection. Items are read with 1-based indexes, and a keyed item
// gets its key appended, so a reopened list whose keys differ does not compare equal.
QStringList itemsOf(const OnFirstUse<TextCollection>& list)
{
    QStringList out;
    if (const TextCollectionPtr c = list.peek())
        for (int i = 1; i <= c->Count(); ++i)
            out << (c->KeyAt(i).isEmpty() ? c->at(i) : c->at(i) + q(" [key ") + c->KeyAt(i) + q("]"));
    return out;
}

// A recordset as lines of text: its columns, then one line per row ("<null>" for Null).
QStringList dump(const char* name, const RecordsetPtr& rs)
{
    // A missing or closed recordset becomes one line naming it, so a model part that opens on only
    // one side still shows as a difference.
    if (!rs || rs->State() != adStateOpen) return {q(name) + q(": not open")};
    QStringList columns;
    // The header line lists the column names, so a changed column set shows even when there are no
    // rows.
    for (int c = 0; c < rs->FieldCount(); ++c) columns << rs->FieldAt(c).name;
    QStringList out = {q(name) + q(": ") + columns.join(q(" | "))};
    for (long r = 1; r <= rs->RecordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < rs->FieldCount(); ++c) {
            // A cell that cannot be read also falls back to an empty QVariant, so it prints as
            // "<null>", just like a Null value.
            const QVariant v = rs->ValueAt(r, c).valueOr(QVariant());
            cells << (v.isNull() ? q("<null>") : v.toString());
        }
        out << q("  ") + cells.join(q(" | "));
    }
    return out;
}

// What a user sees of a query and what the designer keeps of it.
struct QueryView {
    // Filled in the order viewOf visits the boxes, with SELECT first; expectSameAfterReopening
    // relies on texts[0] being the SELECT text.
    QStringList texts;  // the five statement boxes
    // Also holds the chosen statement kind, the global table and field collections, the alias mode
    // and the join state.
    QStringList lists;  // the lists, choices and collections
    // One dump per recordset: a header line and then the rows.
    QStringList model;  // the model recordsets and maps
};

// A list's entries; a combo's also with the entry chosen.
QString line(const char* name, const ui::ListBox* list)
{
    // The entries in display order, joined by " | ".
    return q(name) + q(": ") + tvltest::entries(list).join(q(" | "));
}
QString line(const char* name, const ui::ComboBox* combo)
{
    // The " @" index records which entry is chosen, so a reopen that restores the entries but not
    // the choice still differs.
    return q(name) + q(": ") + tvltest::entries(combo).join(q(" | ")) + q(" @") + QString::number(combo->ListIndex());
}

// Reads the window's controls and the globals G() returns, without clicking anything, so taking a
// view changes nothing that a later view would see.
QueryView viewOf(window::frmDesigner& f)
{
    window::DesignerUi& ui = f.ui();
    DesignerGlobalDeclarations& g = G();
    QueryView v;
    // Fixed order: SELECT, UPDATE, DELETE, append and make-table boxes.
    for (ui::RichTextBox* box : {ui.txtSQL, ui.txtSQLUpdate, ui.txtSQLDelete, ui.txtSQLAppend, ui.txtSQLInto})
        v.texts << box->text();
    v.lists << line("lstPMWTableTo", ui.lstPMWTableTo) << line("lstPMWTableSelection", ui.lstPMWTableSelection)
            << line("lstPMWFieldTo", ui.lstPMWFieldTo) << line("lstPMWFieldFrom", ui.lstPMWFieldFrom)
            << line("lstSelectedFields", ui.lstSelectedFields) << line("cmbDelTable", ui.cmbDelTable)
            << line("cmbAppendTable", ui.cmbAppendTable);
    v.lists << q("txtMakeTable: ") + ui.txtMakeTable->Text()
            << q("chkDistinct: ") + QString::number(ui.chkDistinct->Value());
    // Only the index of each checked option button is recorded, so a reopen that selects a
    // different statement kind changes the list.
    for (int k = 0; k < kStatementKindCount; ++k)
        if (ui.optSQLCom[size_t(k)]->Value()) v.lists << q("optSQLCom: ") + QString::number(k);
    // The global collections, read through itemsOf, also catch state the designer keeps but does
    // not show.
    v.lists << q("gSelectedTables: ") + itemsOf(g.gSelectedTables).join(q(" | "))
            << q("gRemovedTables: ") + itemsOf(g.gRemovedTables).join(q(" | "))
            << q("gSelectedFields: ") + itemsOf(g.gSelectedFields).join(q(" | "))
            << q("gQueryFields: ") + itemsOf(g.gQueryFields).join(q(" | "))
            << q("alias mode: ") + (g.gUseAliasTablesAndFields ? q("on") : q("off"))
            << q("cmdResetJoins: ") + (ui.cmdResetJoins->isEnabled() ? q("on") : q("off"))
            << q("mJoinChain: ") + f.formState().mJoinChain
            << q("dgrJoins rows: ") +
                   QString::number(ui.dgrJoins->DataSource() ? ui.dgrJoins->DataSource()->RecordCount() : -1);
    // The alias maps are dumped from the global table and field maps, so alias mode is compared
    // too.
    v.model << dump("rsWhere", g.rsWhere()) << dump("rsGroupBy", g.rsGroupBy()) << dump("rsOrderBy", g.rsOrderBy())
            << dump("rsCalcFields", g.rsCalcFields()) << dump("rsAlias", g.rsAlias()) << dump("rsJoins", g.rsJoins())
            << dump("rsJoinTable", g.rsJoinTable()) << dump("rsJoinTablesUsed", g.rsJoinTablesUsed())
            << dump("rsUpdate", g.rsUpdate()) << dump("rsAppend", g.rsAppend())
            << dump("rsAliasTables", g.gTableMap()->MapRecordset())
            << dump("rsAliasFields", g.gFieldMap()->MapRecordset());
    return v;
}

// Around a save and the next open.
struct Steps {
    // A building step that asks questions adds to msg.asked(); after the reopen the count must
    // still equal this, so the open itself asks nothing.
    size_t questionsBefore = 0;        // messages the building of the query asked
    // It runs before the "before" view is taken, so the view already includes the step's effects.
    std::function<void()> afterSave;   // before the look at the designer: a user's step the
                                       // opened query takes again by itself
    std::function<void()> beforeOpen;  // between the close and the open
};

// Each test gets a fresh temporary query folder and key folder. Queries are saved to the stem
// "Sales", which TVLSaveQuery turns into Sales.tvl.
class SavedQueryOpen : public tvltest::DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        // Runs before anything is built, so the quoting characters are those of a newly placed
        // control.
        ctl->InitProperties();  // the quoting characters of a control a host placed
        // Sealed connections are read with this key only. A test that points elsewhere later can
        // no longer unseal what was saved here.
        protect::SetKeyFileLocation(keys.path() + q("/protect.key"));
        // Without extension: both saving and opening take the stem and use the ".tvl" file.
        stem = dir.path() + q("/Sales");
        // DirectConnection records the text during the emit itself, before the call that caused it
        // returns.
        QObject::connect(
            ctl.get(), &control::Tarvellv3::QueryModified, ctl.get(), [this](QString* sql) { modified << *sql; },
            Qt::DirectConnection);
    }
    void TearDown() override
    {
        DesignerHost::TearDown();
        // Cleared so that no later test in the process seals with this fixture's key file.
        protect::SetKeyFileLocation(QString());
    }

    // A query of Shippers' name, written without a designer.
    static QuerySnapshot shippersOnly()
    {
        // Enough model for a query to open without any designer building it: one table, two known
        // fields, one selected.
        QuerySnapshot s;
        s.values.Tables = {q("Shippers")};
        s.values.Fields = {q("Shippers.ShipperID"), q("Shippers.CompanyName")};
        s.values.SelFields = {q("Shippers.CompanyName")};
        s.values.UnselFields = {q("Shippers.ShipperID")};
        return s;
    }

    // EXPECT rather than ASSERT, so a failed open still goes on to show(), and the caller checks
    // the returned window, which is null when the open was refused.
    window::frmDesigner* openSaved(const QString& name, const QString& altConnection = QString())
    {
        EXPECT_TRUE(G().gMakeConnection->tryOpenQuery(name, altConnection).isOk());
        window::frmDesigner* f = show();
        // The modeless show returned to the host first; what the open tells the user comes once
        // the host's event loop runs.
        QCoreApplication::processEvents();
        return f;
    }

    // Saves the query of the open designer, closes it, opens the query into a new designer and
    // compares what both show and keep; the folder holds the archive alone afterwards.
    void expectSameAfterReopening(window::frmDesigner* f, const Steps& steps = {})
    {
        // Steps unpacked by name; an empty function is skipped.
        const auto& [questionsBefore, afterSave, beforeOpen] = steps;
        // The archive is checked for on disk before anything else, because the whole comparison
        // rests on it.
        ctl->TVLSaveQuery(false, stem);
        ASSERT_TRUE(QFileInfo::exists(stem + q(".tvl")));
        if (afterSave) afterSave();
        QueryView before = viewOf(*f);
        // The host's SQL is compared along with the five boxes.
        before.texts << ctl->TVLGetQuerySQL();  // what the host reads: database names, one line
        set("TVLPromptUserSave", false);        // a step after the save may have changed the text
        // Prompting was turned off just above, so the exit does not stop on a save question; the
        // ASSERT then proves the designer unloaded.
        f->ui().cmdExit->click();
        ASSERT_FALSE(IsDesignerLoaded()) << prompts() << " / " << events.join('|').toStdString();
        // Deferred deletions run, and events and modified texts are cleared, so whatever follows
        // belongs to the reopen only.
        flushDeletes();
        events.clear();
        modified.clear();
        if (beforeOpen) beforeOpen();

        window::frmDesigner* reopened = openSaved(stem);
        ASSERT_NE(reopened, nullptr) << events.join('|').toStdString();
        // Messages only add up: any count above questionsBefore means the reopen told the user
        // something.
        ASSERT_EQ(msg.asked().size(), questionsBefore) << prompts();
        QueryView after = viewOf(*reopened);
        after.texts << ctl->TVLGetQuerySQL();
        EXPECT_EQ(after.texts, before.texts);
        EXPECT_EQ(after.lists, before.lists);
        EXPECT_EQ(after.model, before.model);
        // The saved SQL after the open equals the SELECT box text shown before closing.
        EXPECT_EQ(G().gSavedSQL, before.texts[0]);
        EXPECT_TRUE(G().gQueryPath.isEmpty());
        // Hidden files are listed too, so any leftover temporary or loose file next to the archive
        // fails the check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Sales.tvl"});
    }

    // Reads one member of the archive on disk. If unpacking, opening or reading fails, it returns
    // a default StoredQueryValues. The member's name is the stem's name followed by the part's
    // name.
    StoredQueryValues savedValues()
    {
        Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(stem + q(".tvl"));
        if (!unpacked) return {};
        RecordsetPtr values =
            OpenMemberRecordset(unpacked.value()->memberPath(q("SalesrsQueryValues.dat"))).valueOr(nullptr);
        return values ? ReadQueryValuesRecord(*values).valueOr({}) : StoredQueryValues{};
    }

    // Every message shown so far, for failure texts.
    std::string prompts() const
    {
        // All prompts since the test began, joined, to show in a failure message.
        QStringList out;
        for (const ui::MessageBoxRequest& r : msg.asked()) out << r.prompt;
        return out.join(q(" || ")).toStdString();
    }

    // Both folders are removed when the fixture is destroyed.
    QTemporaryDir dir, keys;
    QString stem;
    // Filled by the QueryModified connection made in SetUp.
    QStringList modified;
};

// A SELECT over four tables with three joins, one on a named field pair and one with ">=". Saved
// and reopened, it must match in every text, list and model dump.
TEST_F(SavedQueryOpen, SelectWithJoinsReopensAlike)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    // The bracketed name checks that a table name needing quotes survives the round trip.
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {"Customers", "Orders", "[Order Details]", "Shippers"}));
    ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, "Customers", "Orders", "="));
    ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, "Orders", "[Order Details]", ">="));
    ASSERT_NO_FATAL_FAILURE(
        tvltest::join(ui, "Orders", "Shippers", "=", {{q("Orders.ShipVia"), q("Shippers.ShipperID")}}));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(
        ui, {"Customers.CompanyName", "Orders.OrderDate", "[Order Details].Quantity", "Shippers.CompanyName"}));
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    // The fields tab would only rebuild from the text, so the designer visits tab 2 and comes back
    // to tab 3 before the texts are read.
    ui.chkDistinct->setValue(ui::vbChecked);  // rebuilds the SELECT text; the fields tab left rebuilds the rest
    ASSERT_TRUE(ui.TabDesigner->setTab(2));
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    ASSERT_TRUE(ui.txtSQL->text().startsWith(q("SELECT DISTINCT Customers.CompanyName")))
        << ui.txtSQL->text().toStdString();
    ASSERT_TRUE(ui.txtSQL->text().contains(q("INNER JOIN Shippers ON Orders.ShipVia = Shippers.ShipperID")))
        << ui.txtSQL->text().toStdString();
    expectSameAfterReopening(f);
    window::frmDesigner* reopened = designer();
    ASSERT_NE(reopened, nullptr);
    // After the reopen the fields tab is reachable and the statement tab shown, just as when the
    // query was saved.
    EXPECT_TRUE(reopened->ui().TabDesigner->TabEnabled(1));
    EXPECT_EQ(reopened->ui().TabDesigner->Tab(), 3);
    EXPECT_TRUE(reopened->ui().cmdResetJoins->isEnabled());
}

// Builds a grouped query with a calculated field, a criterion, a GROUP BY, a SUM and a descending
// order, then checks the reopened query's model and how its statement is shown.
TEST_F(SavedQueryOpen, CriteriaGroupingOrderingAndCalculatedFieldsReopenAlike)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {"Orders"}));
    ASSERT_NO_FATAL_FAILURE(
        tvltest::chooseFields(ui, {"Orders.OrderID", "Orders.CustomerID", "Orders.Freight", "Orders.ShipCountry"}));
    // A calculated field, as its editor leaves it in the model.
    ASSERT_TRUE(rows::appendRow(*G().rsCalcFields(), {q("Orders.Freight * 2"), q("Twice"), q("YES")}).isOk());
    ASSERT_TRUE(rows::appendRow(*G().rsAlias(), {q("Orders.Freight * 2"), q("Twice"), q("rsCalcFields")}).isOk());
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    ASSERT_TRUE(ui.txtSQL->text().contains(q("Orders.Freight * 2 AS Twice"))) << ui.txtSQL->text().toStdString();

    tvltest::PanelUser user(ui);
    // The first criterion goes on Freight; the second is placed in row 0 and makes the question
    // answered below.
    ASSERT_TRUE(user.criterion(q("Freight"), q(">"), q("500")));
    // In one row: rows joined by OR that mix a total's side with a field neither grouped on nor
    // totalled cannot be written once the query is grouped.
    ASSERT_TRUE(user.criterion(q("ShipCountry"), q("="), q("O'Brien Land"), {}, 0));
    // Grouping panel; each commit that changes grouping asks a question, answered by the queued
    // vbYes.
    user.mode(1);
    ASSERT_TRUE(user.field(q("ShipCountry")));
    ASSERT_TRUE(user.op(q("GROUP BY")));
    // Queued before the commit so the question it asks is answered Yes at once.
    msg.answer(ui::vbYes);
    ASSERT_TRUE(user.commit());
    ASSERT_TRUE(user.field(q("Freight")));
    ASSERT_TRUE(user.op(q("SUM")));
    msg.answer(ui::vbYes);
    ASSERT_TRUE(user.commit());
    // Ordering panel; committing a DESC on ShipCountry asks nothing.
    user.mode(2);
    ASSERT_TRUE(user.field(q("ShipCountry")));
    ASSERT_TRUE(user.op(q("DESC")));
    ASSERT_TRUE(user.commit());
    ASSERT_TRUE(ui.txtSQL->text().contains(q("GROUP BY"))) << ui.txtSQL->text().toStdString();
    ASSERT_TRUE(ui.txtSQL->text().contains(q("ORDER BY"))) << ui.txtSQL->text().toStdString();
    ASSERT_TRUE(ui.txtSQL->text().contains(q("HAVING"))) << ui.txtSQL->text().toStdString();
    ASSERT_TRUE(ui.cmdEditGroup->isEnabled());
    // 2: the two Yes answers above are the only questions building asked, and the reopen may add
    // none.
    expectSameAfterReopening(f, {2, {}, {}});
    window::frmDesigner* reopened = designer();
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(reopened->ui().cmdEditGroup->isEnabled());
    EXPECT_TRUE(reopened->ui().cmdEditOrder->isEnabled());

    // The opened query as a user sees it: the criteria grid's columns fitted to the values and the
    // SELECT box showing its text in the statement's colours.
    EXPECT_TRUE(tvltest::showsWhole(*reopened->ui().dgrSQL));
    ui::RichTextBox* box = reopened->ui().txtSQL;
    ASSERT_TRUE(box->isVisible());
    const QString text = box->text();
    // Stored text uses "\r\n", which the rich text box turns into "\n" in its plain text.
    EXPECT_EQ(box->toPlainText(), QString(text).replace(q("\r\n"), q("\n")));
    // The colours the box shows must be the ones colourStatement gives for a SELECT over the same
    // text.
    const colour::Colouring colouring = colour::colourStatement(text, StatementKind::Select);
    // The runs are flattened over the text's whole length, so together they cover every offset
    // that gets compared.
    const std::vector<colour::ColourRun> runs = colour::flattenRuns(int(text.size()), colouring.runs);
    ASSERT_FALSE(runs.empty());
    for (const colour::ColourRun& run : runs)
        for (int i = run.offset; i < run.offset + run.length; ++i)
            if (text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n')) {
                EXPECT_EQ(box->colourAt(i), run.colour) << i;
            }
}

// kind picks the statement kind: 1 update, 2 delete, 3 append, 4 make table.
struct ActionCase {
    int kind;
    const char* what;
    const char* head;  // the statement's first line
};

// Runs the same build, save and reopen once for each ActionCase.
class ActionKinds : public SavedQueryOpen, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(ActionKinds, ReopenWithTheirTargets)
{
    const ActionCase c = GetParam();
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {"Shippers"}));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(ui, {"Shippers.ShipperID", "Shippers.CompanyName"}));
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    tvltest::PanelUser user(ui);
    // A WHERE on ShipperID = 2 gives each action statement the same criterion.
    ASSERT_TRUE(user.criterion(q("ShipperID"), q("="), q("2")));
    tvltest::TargetsUser targets(ui);
    // Switches the designer to the case's statement kind before its target is filled.
    targets.kind(c.kind);
    switch (c.kind) {
    case 1:
        // The target grid value is written with its operator; the statement head below shows it as
        // "CompanyName='Speedy'".
        ASSERT_TRUE(targets.setValue(q("Shippers.CompanyName"), q("= 'Speedy'")));
        ASSERT_TRUE(ui.TabSQLUpdate->setTab(0));
        break;
    case 2: ASSERT_TRUE(tvltest::pick(ui.cmbDelTable, q("Shippers"))); break;
    case 3:
        ASSERT_TRUE(tvltest::pick(ui.cmbAppendTable, q("Archive")));
        // Maps the source field to the Archive column ArchID before the statement is read.
        ASSERT_TRUE(targets.mapTo(q("Shippers.ShipperID"), q("ArchID")));
        ASSERT_TRUE(ui.TabAppend->setTab(0));
        break;
    case 4: ASSERT_TRUE(targets.makeTable(q("Big Shippers"))); break;
    }
    // Running must already be possible before the save, so that the same check after the reopen
    // means something.
    ASSERT_TRUE(ui.cmdRunQuery[0]->isEnabled());
    // statementKindAt turns the case number into the box's kind; only the first line of the text
    // is compared with head.
    EXPECT_EQ(statementBox(ui, statementKindAt(c.kind).value())->text().section(q("\r\n"), 0, 0), q(c.head));
    expectSameAfterReopening(f);

    // The opened query's targets come back in their controls, ready to run.
    window::frmDesigner* reopened = designer();
    ASSERT_NE(reopened, nullptr);
    window::DesignerUi& back = reopened->ui();
    EXPECT_TRUE(back.cmdRunQuery[0]->isEnabled());
    switch (c.kind) {
    case 1: {
        // The update grid sits on the second sub-tab.
        ASSERT_TRUE(back.TabSQLUpdate->setTab(1));
        ui::DataGrid* grid = back.dgrEditSetUpdate;
        EXPECT_EQ(grid->DataSource(), G().rsUpdate());
        const int col = tvltest::TargetsUser::column(grid, q("Shippers.CompanyName"));
        // The grid holds the value without the "= " the user typed.
        EXPECT_EQ(grid->model()->data(grid->model()->index(0, col)).toString(), q("'Speedy'"));
        break;
    }
    // The delete target shows in the combo's tooltip.
    case 2: EXPECT_EQ(back.cmbDelTable->toolTip(), q("Shippers")); break;
    case 3:
        EXPECT_EQ(back.cmbAppendTable->Text(), q("Archive"));
        // The append table's columns are listed again from the database, in the table's column
        // order.
        EXPECT_EQ(tvltest::entries(back.lstAppendFields), (QStringList{q("ArchID"), q("ArchAmount")}));
        ASSERT_TRUE(back.TabAppend->TabEnabled(1));
        ASSERT_TRUE(back.TabAppend->setTab(1));
        EXPECT_EQ(back.dgrAppend->DataSource(), G().rsAppend());
        EXPECT_EQ(back.dgrAppend->model()->data(back.dgrAppend->model()->index(0, 0)).toString(), q("ArchID"));
        break;
    case 4:
        // The saved name was committed: it comes back committed.
        EXPECT_TRUE(back.txtMakeTable->Locked());
        EXPECT_FALSE(back.cmdAddMakeTable[1]->isHidden());
        break;
    }
}

// The generator gives test names; "make table" becomes "MakeTable" because a parameter name may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , ActionKinds,
    ::testing::Values(ActionCase{1, "update", "UPDATE Shippers SET Shippers.CompanyName='Speedy'"},
                      ActionCase{2, "delete", "DELETE Shippers"},
                      ActionCase{3, "append", "INSERT INTO Archive ( ArchID )"},
                      ActionCase{4, "make table",
                                 "SELECT Shippers.ShipperID, Shippers.CompanyName INTO [Big Shippers]"}),
    [](const ::testing::TestParamInfo<ActionCase>& info) {
        return std::string(info.param.what == std::string("make table") ? "MakeTable" : info.param.what);
    });

// Alias names over the sample tables: Clients for Customers and Sales for Orders, with fields
// mapped column by column. The designer shows only the alias names, and the saved query must bring
// back both maps and the mode.
TEST_F(SavedQueryOpen, AliasModeReopensWithItsMapsAndMode)
{
    set("TVLUseAliasTablesAndFields", true);
    const QSharedPointer<clsTableAndField> root = ctl->TVLTablesAndFields();
    ASSERT_NE(root, nullptr);
    for (const auto& [alias, db] : {std::pair{"Clients", "Customers"}, std::pair{"Sales", "Orders"}}) {
        ASSERT_TRUE(root->Table()->tryAdd(q(alias)).isOk());
        ASSERT_TRUE(root->MapTableToDBTable()->tryAdd(q(alias), q(db)).isOk());
    }
    // ClientNo appears in both alias tables, each time mapped to that table's CustomerID.
    const std::vector<std::array<const char*, 4>> fields = {{"ClientNo", "Clients", "CustomerID", "Customers"},
                                                            {"Firm", "Clients", "CompanyName", "Customers"},
                                                            {"ClientNo", "Sales", "CustomerID", "Orders"},
                                                            {"Sold", "Sales", "OrderDate", "Orders"}};
    for (const auto& [field, table, dbField, dbTable] : fields) {
        ASSERT_TRUE(root->Field()->tryAdd(q(field), q(table)).isOk());
        ASSERT_TRUE(root->MapFieldToDBField()->tryAdd(q(field), q(table), q(dbField), q(dbTable)).isOk());
    }
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {"Clients", "Sales"}));
    ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, "Clients", "Sales", "="));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(ui, {"Clients.Firm", "Sales.Sold"}));
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    ASSERT_TRUE(ui.txtSQL->text().startsWith(q("SELECT Clients.Firm, Sales.Sold"))) << ui.txtSQL->text().toStdString();
    // The saved mode comes back whatever the host says by then.
    expectSameAfterReopening(f, {0, {}, [this] { set("TVLUseAliasTablesAndFields", false); }});
    EXPECT_TRUE(G().gUseAliasTablesAndFields);
}

// A query in the loose layout opens, tells the user once that it was converted, leaves only the
// archive, and is not converted again on the next open.
TEST_F(SavedQueryOpen, LooseLayoutOpensAndIsConvertedOnce)
{
    loosetest::LooseQuery loose;
    loose.connectionString = q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath();
    // A 1 here comes back as the checked DISTINCT box and "SELECT DISTINCT".
    loose.distinct = 1;
    loose.lists = {{"Tables", {"Shippers"}},
                   {"Fields", {"Shippers.ShipperID", "Shippers.CompanyName", "Shippers.Phone"}},
                   {"SelFields", {"Shippers.ShipperID", "Shippers.CompanyName"}},
                   {"UnSelFields", {"Shippers.Phone"}},
                   {"UnSelTables", {"Orders", "Customers"}}};
    loose.parts = {{"rsWhere", loosetest::textTable({"Shippers.ShipperID", "Shippers.CompanyName", "Shippers.Phone"},
                                                    {{"> 1", QVariant(), QVariant()}}, 550)}};
    // The returned path is the master file's; after conversion the archive sits at that same path.
    const QString path = loosetest::writeLooseQuery(dir.path(), "Shippers", loose);

    // Opened by stem, as a host would name it.
    window::frmDesigner* f = openSaved(dir.path() + q("/Shippers"));
    ASSERT_NE(f, nullptr) << events.join('|').toStdString();
    window::DesignerUi& ui = f->ui();
    // Exactly one message, the conversion notice; the open itself asks nothing.
    ASSERT_EQ(msg.asked().size(), 1u) << prompts();  // the user is told of the conversion
    EXPECT_EQ(msg.asked()[0].prompt,
              q("The Query %1 was stored in the older layout of loose files; it was converted into one file, "
                "which holds every part, and the loose files were removed.")
                  .arg(path));
    EXPECT_EQ(msg.asked()[0].style, ui::vbInformation);
    EXPECT_EQ(ui.txtSQL->text(), q("SELECT DISTINCT Shippers.ShipperID, Shippers.CompanyName\r\nFROM Shippers\r\nWHERE "
                                   "(Shippers.ShipperID > 1)\r\n"));
    EXPECT_EQ(ui.chkDistinct->Value(), ui::vbChecked);
    EXPECT_EQ(tvltest::entries(ui.lstPMWTableSelection), (QStringList{"Customers", "Orders"}));
    EXPECT_EQ(ui.TabSQL->Tab(), 0);  // no statement kind recorded: SELECT
    EXPECT_EQ(G().gConnection()->State(), adStateOpen);
    // The loose parts are gone and only the archive is left.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Shippers.tvl"});
    EXPECT_TRUE(archive::ListMembers(path).isOk());
    // The bytes are kept so the next open can prove the archive was not rewritten.
    const QByteArray converted = tvltest::readFile(path);
    f->ui().cmdExit->click();
    flushDeletes();

    // Opening the archive again adds no message, so the count stays 1, and the bytes on disk stay
    // the same.
    ASSERT_NE(openSaved(path), nullptr);  // again: the archive, nothing converted
    EXPECT_EQ(tvltest::readFile(path), converted);
    EXPECT_EQ(msg.asked().size(), 1u) << prompts();
}

// A loose query whose master names a part file that is missing still opens, with the part left
// out. It is not converted, its files are left as they were, and the user reads which part and
// why.
TEST_F(SavedQueryOpen, LooseLayoutWithoutAPartItNamesOpensUnconvertedAndSaysWhy)
{
    loosetest::LooseQuery loose;
    loose.connectionString = q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath();
    loose.lists = {{"Tables", {"Shippers"}}, {"Fields", {"Shippers.ShipperID"}}, {"SelFields", {"Shippers.ShipperID"}}};
    loose.parts = {
        {"rsWhere", loosetest::textTable({"Shippers.ShipperID"}, {{"> 1"}}, 550)},
        {"rsJoins", loosetest::textTable({"TableFrom", "Join", "TableTo", "FieldFrom", "Compare", "FieldTo"})}};
    const QString path = loosetest::writeLooseQuery(dir.path(), "Shippers", loose);
    // Removes the rsWhere file after writing, so the master still names it.
    ASSERT_TRUE(QFile::remove(dir.path() + q("/ShippersrsWhere.dat")));
    // Folder listing and master bytes are kept to prove nothing was touched.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const QByteArray master = tvltest::readFile(path);

    window::frmDesigner* f = openSaved(dir.path() + q("/Shippers"));
    ASSERT_NE(f, nullptr) << events.join('|').toStdString();
    ASSERT_EQ(msg.asked().size(), 1u) << prompts();
    EXPECT_EQ(msg.asked()[0].prompt,
              q("The Query %1 was opened, but:\r\nPart rsWhere: ShippersrsWhere.dat was not read: there is no file "
                "ShippersrsWhere.dat in %2/. The query was not converted; its files were left as they were.")
                  .arg(path, dir.path()));
    // With rsWhere unread, the statement has no WHERE line.
    EXPECT_EQ(f->ui().txtSQL->text(), q("SELECT Shippers.ShipperID\r\nFROM Shippers\r\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    EXPECT_EQ(tvltest::readFile(path), master);
}

// Two files that are no saved query, each opened modal and then modeless. Both are refused, the
// host reads the reason through TVLUnloaded, and the user reads it too, but only from a modal
// designer.
TEST_F(SavedQueryOpen, FileThatIsNoSavedQueryIsRefusedWithItsReasonToTheUserAndTheHost)
{
    const QString bad = dir.path() + q("/Notes.tvl");
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;  // the reader's own words, on the message's last line
    };
    const std::vector<Case> cases = {
        {"text", [&] { ASSERT_TRUE(tvltest::writeFile(bad, "my notes")); }, "is not a saved query: "},
        {"entry outside the folder",
         [&] {
             int code = 0;
             zip_t* za = zip_open(QFile::encodeName(bad).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
             ASSERT_NE(za, nullptr);
             static const char bytes[] = "x";
             // raw names (ZIP_FL_ENC_RAW), so the library stores "../victim.dat" as written.
             for (const char* name : {"Notes.dat", "../victim.dat"})
                 ASSERT_GE(zip_file_add(za, name, zip_source_buffer(za, bytes, 1, 0), ZIP_FL_ENC_RAW), 0);
             ASSERT_EQ(zip_close(za), 0);
         },
         "holds an entry whose name is not a plain file name"},
    };
    // Holds the message count at the moment the host hears of the unload.
    size_t toldBeforeClose = 0;
    QObject::connect(
        ctl.get(), &control::Tarvellv3::TVLUnloaded, ctl.get(), [&](QString*) { toldBeforeClose = msg.asked().size(); },
        Qt::DirectConnection);
    for (const bool modal : {true, false})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(modal ? "modal" : "modeless");
            set("TVLModalForm", modal);
            const size_t asked = msg.asked().size();
            events.clear();
            // Removes the previous case's file so make() starts from nothing.
            QFile::remove(bad);
            ASSERT_NO_FATAL_FAILURE(c.make());
            // A relative name is taken from the current folder and reported absolute.
            const QString previous = QDir::currentPath();
            // "Notes" is then relative, and the open must report it as the absolute path bad.
            ASSERT_TRUE(QDir::setCurrent(dir.path()));
            window::frmDesigner* f = openSaved(q("Notes"));
            // Set back before the checks, so a failing check cannot leave the process in the
            // temporary folder.
            QDir::setCurrent(previous);
            EXPECT_EQ(f, nullptr);
            ASSERT_EQ(events.size(), 1) << events.join('|').toStdString();
            // The event reads "TVLUnloaded(<text>)"; the prefix and the closing parenthesis are
            // cut off.
            const QString text = events[0].mid(q("TVLUnloaded(").size()).chopped(1);
            EXPECT_TRUE(text.startsWith(q("%1 is not a valid Query.\r\nUnable to Open Query.\r\n").arg(bad)))
                << text.toStdString();
            // The reader's own reason is on the last line.
            EXPECT_TRUE(text.section(q("\r\n"), -1).contains(QLatin1String(c.reason))) << text.toStdString();
            if (modal) {
                // The user read the same before the designer went.
                ASSERT_EQ(msg.asked().size(), asked + 1);
                EXPECT_EQ(msg.asked().back().prompt, text);
                EXPECT_EQ(msg.asked().back().style, ui::vbExclamation);
                // asked + 1 when the host hears: the box was shown before TVLUnloaded was raised.
                EXPECT_EQ(toldBeforeClose, asked + 1);
            } else {
                // A modeless show never waits on a box: the host alone is told, before the call returns.
                EXPECT_EQ(msg.asked().size(), asked);
            }
            // The refused file is left in place and nothing is unpacked beside it.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Notes.tvl"});
        }
}

// A good query that finds no room to be read in the temporary folder (the process may write no
// file past a few hundred bytes, as on a full disk): the user and the host are told the disk is
// full, not that the file is no valid query; the query's folder is as it was, and with room again
// the query opens.
TEST_F(SavedQueryOpen, AGoodQueryWithNoRoomToReadItSaysTheDiskIsFull)
{
    // A good archive, written without a designer, so the only thing that fails is the unpacking.
    ASSERT_TRUE(WriteQueryArchive(shippersOnly(), stem).isOk());
    set("TVLModalForm", true);
    events.clear();
    const size_t asked = msg.asked().size();
    // The size limit lives only inside the lambda, so it is lifted before the second open below.
    window::frmDesigner* f = [&] {
        const tvltest::FileSizeLimit limit(256);
        EXPECT_TRUE(limit.isSet());
        return openSaved(stem);
    }();
    EXPECT_EQ(f, nullptr);
    ASSERT_EQ(events.size(), 1) << events.join('|').toStdString();
    const QString text = events[0].mid(q("TVLUnloaded(").size()).chopped(1);
    // Names the temporary folder it could not unpack into; the cause in parentheses is not
    // compared.
    EXPECT_TRUE(text.startsWith(q("\"%1.tvl\" could not be opened: the disk is full; there is no room to unpack it "
                                  "in %2 (")
                                    .arg(stem, QDir::tempPath())))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(q(").\r\nUnable to Open Query."))) << text.toStdString();
    // Not the "not a valid Query" wording of a bad file.
    EXPECT_FALSE(text.contains(q("valid Query"))) << text.toStdString();
    ASSERT_EQ(msg.asked().size(), asked + 1);
    EXPECT_EQ(msg.asked().back().prompt, text);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Sales.tvl"});
    // Saved only when a screenshot folder is set.
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
        tvltest::saveMessageBoxes({msg.asked().back()}, shots, q("savedquery-disk-full"));

    set("TVLModalForm", false);  // shown, not waited on
    f = openSaved(stem);
    ASSERT_NE(f, nullptr) << events.join('|').toStdString();
    G().gSilentUnload = true;
    f->Unload();
    flushDeletes();
}

// Saves a query on a copy of the sample database, deletes the copy, drops one part from the
// archive and puts SQL text in the alias map. The reopen must tell all three problems in one
// message and still open the query.
TEST_F(SavedQueryOpen, PartsThatCannotBeReadAndAFailedConnectionAreToldAndTheQueryOpens)
{
    // A query saved on a database that has gone, with a hostile alias map and a missing part.
    tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    ASSERT_NO_FATAL_FAILURE(connectBound(copy.path));
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(f->ui(), {"Shippers"}));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(f->ui(), {"Shippers.CompanyName"}));
    ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
    // Added after the fields are chosen, so it is saved into the alias tables part.
    ASSERT_TRUE(G().gTableMap()->tryAdd(q("Carriers"), q("Shippers")).isOk());
    ctl->TVLSaveQuery(false, stem);
    f->ui().cmdExit->click();
    flushDeletes();
    // With the file gone, connecting on reopen must fail rather than create the database again.
    ASSERT_TRUE(QFile::remove(copy.path));

    // Tamper with the archive: SQL text as the database name of the alias map.
    {
        Result<archive::UnpackedFolderPtr> unpacked = UnpackQueryArchive(stem + q(".tvl"));
        ASSERT_TRUE(unpacked.isOk());
        QList<archive::PackMember> files;
        // Every member except rsWhere is kept for the repacked archive.
        for (const QString& m : unpacked.value()->members())
            if (m != q("SalesrsWhere.dat")) files.append({unpacked.value()->memberPath(m), m});
        // Opened for writing: the true argument.
        RecordsetPtr map = OpenMemberRecordset(unpacked.value()->memberPath(q("SalesrsAliasTables.dat")), true).value();
        ASSERT_TRUE(map);
        // Column 1 of row 1 gets a value that is no database name; the message below calls it
        // DBTableName.
        ASSERT_TRUE(map->SetValue(1, q("Shippers; DROP TABLE Orders")).isOk());
        ASSERT_TRUE(map->Update().isOk());
        ASSERT_TRUE(map->Save(unpacked.value()->memberPath(q("SalesrsAliasTables.dat"))).isOk());
        // Replaces the saved archive with the one lacking rsWhere and holding the changed map.
        ASSERT_TRUE(archive::PackFiles(files, stem + q(".tvl")).isOk());
    }
    events.clear();
    window::frmDesigner* reopened = openSaved(stem);
    ASSERT_NE(reopened, nullptr);
    // One message: the failed connection, the missing part and the refused map together.
    ASSERT_EQ(msg.asked().size(), 1u);
    const QString prompt = msg.asked()[0].prompt;
    EXPECT_TRUE(
        prompt.startsWith(q("The Query %1.tvl was opened, but:\r\nThe database could not be connected: ").arg(stem)))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(q("\r\nPart rsWhere: the query has no file SalesrsWhere.dat.\r\n")))
        << prompt.toStdString();
    EXPECT_TRUE(prompt.contains(
        q("Part rsAliasTables: SalesrsAliasTables.dat was refused: the DBTableName \"Shippers; DROP TABLE "
          "Orders\" of row 1 is not a database name.")))
        << prompt.toStdString();
    EXPECT_EQ(msg.asked()[0].style, ui::vbExclamation);
    EXPECT_FALSE(QFileInfo::exists(copy.path));                    // the missing database was not made anew
    // The refused map part leaves the empty map the load made.
    EXPECT_EQ(G().gTableMap()->MapRecordset()->RecordCount(), 0);  // the map the load made
    EXPECT_EQ(reopened->ui().txtSQL->text(), q("SELECT Shippers.CompanyName\r\nFROM Shippers\r\n"));
    // rsWhere is open even though its part was missing.
    EXPECT_EQ(G().rsWhere()->State(), adStateOpen);
}

TEST_F(SavedQueryOpen, DriverPathInTheStoredConnectionIsRefusedByTheDataLayer)
{
    // A stored Driver= that names a file path is refused by the data layer, yet the tables and
    // fields still open.
    QuerySnapshot s = shippersOnly();
    s.connection.connectionString = q("Driver=/tmp/evil.so;Database=x");
    ASSERT_TRUE(WriteQueryArchive(s, stem).isOk());
    window::frmDesigner* f = openSaved(stem);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(msg.asked().size(), 1u) << prompts();
    EXPECT_TRUE(msg.asked()[0].prompt.contains(q("Driver= must name a registered ODBC driver, not a file path.")))
        << msg.asked()[0].prompt.toStdString();
    // The query's table list is filled although there is no connection.
    EXPECT_EQ(tvltest::entries(f->ui().lstPMWTableTo), QStringList{"Shippers"});
}

#ifdef TVL_SQLITE_ODBC_DRIVER
TEST_F(SavedQueryOpen, AStoredSqliteOdbcConnectionToAMissingFileMakesNoFileAndSaysSo)
{
    // Static, so the private ODBC configuration's folder outlives this test's body.
    static QTemporaryDir odbc;
    ASSERT_TRUE(tvltest::usePrivateOdbcConfig(odbc.path(),
                                              {{q("TVL SQLite3"), {{q("Driver"), q(TVL_SQLITE_ODBC_DRIVER)}}}}, {}));
    const QString gone = dir.path() + q("/gone.db");
    // As saved, and as a crafted query might ask the driver to make the file.
    for (const QString& stored :
         {q("Driver={TVL SQLite3};Database=%1").arg(gone), q("Driver={TVL SQLite3};NoCreat=0;Database=%1").arg(gone)}) {
        SCOPED_TRACE(stored.toStdString());
        const size_t asked = msg.asked().size();
        QuerySnapshot s = shippersOnly();
        s.connection.connectionString = stored;
        // Overwrites the same stem on each pass.
        ASSERT_TRUE(WriteQueryArchive(s, stem).isOk());
        window::frmDesigner* f = openSaved(stem);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(msg.asked().size(), asked + 1) << prompts();
        EXPECT_TRUE(msg.asked().back().prompt.contains(
            q("The database could not be connected: The database file \"%1\" does not exist.").arg(gone)))
            << msg.asked().back().prompt.toStdString();
        // Neither string makes the database file.
        EXPECT_FALSE(QFileInfo::exists(gone));
        EXPECT_NE(G().gConnection()->State(), adStateOpen);
        G().gSilentUnload = true;
        f->Unload();
        flushDeletes();
    }
}
#endif

#if defined(TVL_SQLITE_ODBC_DRIVER) && defined(TVL_MARKER_LIBRARY)
// Saved queries whose connection string somebody else wrote in clear: none loads the marker
// library or gets as far as a driver; the user and the host read which key stopped it.
TEST_F(SavedQueryOpen, AStoredStringFromSomebodyElseLoadsNoLibraryAndNamesTheKey)
{
    // Holds a driver entry and a DSN on an in-memory database; both are used by the stored strings
    // below.
    static QTemporaryDir odbc;
    ASSERT_TRUE(tvltest::usePrivateOdbcConfig(
        odbc.path(), {{q("TVL SQLite3"), {{q("Driver"), q(TVL_SQLITE_ODBC_DRIVER)}}}},
        {{q("TVL Memory"), {{q("Driver"), q("TVL SQLite3")}, {q("Database"), q(":memory:")}}}}));
    const QString mark = dir.path() + q("/marker-loaded");
    // The marker library's constructor appends to this file when it loads, so the file existing
    // means the library was loaded.
    qputenv("TVL_MARKER_FILE", QFile::encodeName(mark));
    const QString lib = q(TVL_MARKER_LIBRARY);
    // Counts ConnectionComplete events and keeps the last number and description.
    struct Host {
        qint32 number = 0;
        QString description;
        int raised = 0;
    } host;
    QObject::connect(
        ctl.get(), &control::Tarvellv3::ConnectionComplete, ctl.get(),
        [&host](qint32* number, QString* description, QString*) {
            host.number = *number;
            host.description = *description;
            ++host.raised;
        },
        Qt::DirectConnection);
    const auto open = [&](const QString& name) {
        // Reset for each open, so raised counts this open only.
        host = {};
        const size_t asked = msg.asked().size();
        window::frmDesigner* f = openSaved(dir.path() + QLatin1Char('/') + name);
        EXPECT_NE(f, nullptr);
        // Empty when this open asked nothing; otherwise the last prompt.
        QString told = msg.asked().size() > asked ? msg.asked().back().prompt : QString();
        const bool connected = G().gConnection()->State() == adStateOpen;
        if (f) {
            G().gSilentUnload = true;
            f->Unload();
            flushDeletes();
        }
        return std::make_pair(told, connected);
    };

    struct Case {
        QString stored;
        const char* key;
        // Stored as the query's user name, outside the connection string.
        QString userId = {};  // the master's clear user name column
    };
    // Each case puts the library or a statement behind a key: written in lowercase, hidden in a
    // braced value, repeated with an empty first value, through a DSN, as the driver itself, as
    // Setup, as ConnSettings, or inside the user name. The reason must name the key as written.
    const std::vector<Case> cases = {
        {q("Driver={TVL SQLite3};Database=:memory:;LoadExt=%1").arg(lib), "LoadExt"},
        {q("driver={TVL SQLite3};database=:memory:;loadext=%1").arg(lib), "loadext"},
        {q("Driver={TVL SQLite3};Database={:memory:;LoadExt=%1;}").arg(lib), "Database"},
        {q("Driver={TVL SQLite3};Database=:memory:;DATABASE=:memory:;LoadExt=;LOADEXT=%1").arg(lib), "LoadExt"},
        {q("DSN=TVL Memory;LoadExt={%1}").arg(lib), "LoadExt"},
        {q("Driver=%1;Database=:memory:").arg(lib), "Driver"},
        {q("Driver={TVL SQLite3};Database=:memory:;Setup=%1").arg(lib), "Setup"},
        {q("Driver={TVL SQLite3};Database=:memory:;ConnSettings={CREATE TABLE ran(x)}"), "ConnSettings"},
        {q("Driver={TVL SQLite3};Database=:memory:"), "UID", q("me;LoadExt=%1;").arg(lib)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        loosetest::LooseQuery loose;
        loose.connectionString = c.stored;
        loose.userId = c.userId;
        loose.lists = {
            {"Tables", {"Shippers"}}, {"Fields", {"Shippers.ShipperID"}}, {"SelFields", {"Shippers.ShipperID"}}};
        // A new name for each case, so no loose file of an earlier case is read again.
        const QString name = q("Other%1").arg(++n);
        loosetest::writeLooseQuery(dir.path(), name, loose);
        const auto [told, connected] = open(name);
        // The user name is no part of the string: the data layer refuses it before the driver.
        const QString reason = c.userId.isEmpty()
                                   ? q("its key %1 is not accepted from a file you did not save yourself").arg(q(c.key))
                                   : q("The value of %1 holds ';'.").arg(q(c.key));
        EXPECT_TRUE(told.contains(reason)) << told.toStdString();
        EXPECT_FALSE(connected);
        // The host hears exactly once, and with a non-zero number.
        EXPECT_EQ(host.raised, 1);
        EXPECT_NE(host.number, 0);
        EXPECT_TRUE(host.description.contains(reason)) << host.description.toStdString();
        EXPECT_FALSE(QFileInfo::exists(mark)) << "the library was loaded";
    }

    // The user's own query, sealed with their key, still hands the driver what it says: the
    // library is loaded (which also shows the marker works).
    QuerySnapshot own = shippersOnly();
    // Written with WriteQueryArchive, so it is sealed with this user's key, and it uses the first
    // case's string.
    own.connection.connectionString = cases[0].stored;
    ASSERT_TRUE(WriteQueryArchive(own, dir.path() + q("/Own")).isOk());
    (void)open(q("Own"));
    // One event again, and this time the marker file exists.
    EXPECT_EQ(host.raised, 1);
    EXPECT_TRUE(QFileInfo::exists(mark));
    // Cleared so that a later load of the library leaves no mark.
    qunsetenv("TVL_MARKER_FILE");
}
#endif

// An alternative connection string given to the open replaces the stored connection whole: timeout
// and user too. It is still used when the stored one cannot be unsealed, and without it such a
// query opens unconnected and says why.
TEST_F(SavedQueryOpen, AlternativeConnectionReplacesTheStoredOne)
{
    QuerySnapshot s = shippersOnly();
    s.connection = {q("Provider=SQLite;Data Source=/nowhere/gone.db"), 15, 30, q("admin"), q("pw")};
    ASSERT_TRUE(WriteQueryArchive(s, stem).isOk());
    // The sample database, while the stored string points at a file that does not exist.
    const QString alt = q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath();
    window::frmDesigner* f = openSaved(stem, alt);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(msg.asked().empty()) << prompts();
    EXPECT_EQ(G().gConnection()->State(), adStateOpen);
    // The stored timeout and user name are not carried over to the alternative.
    EXPECT_EQ(G().gConnectionString, alt);
    EXPECT_EQ(G().gConnectionTimeout, 0);
    EXPECT_TRUE(G().gUserId.isEmpty());
    G().gSilentUnload = true;
    f->Unload();
    flushDeletes();

    // Sealed for another user: the stored connection is not used, the alternative still is.
    protect::SetKeyFileLocation(keys.path() + q("/another.key"));
    f = openSaved(stem, alt);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(msg.asked().empty()) << prompts();
    EXPECT_EQ(G().gConnection()->State(), adStateOpen);
    G().gSilentUnload = true;
    f->Unload();
    flushDeletes();
    // Without an alternative the unreadable seal is told once and nothing connects.
    f = openSaved(stem);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_TRUE(msg.asked()[0].prompt.contains(q("The stored connection could not be read: "))) << prompts();
    EXPECT_NE(G().gConnection()->State(), adStateOpen);
}

// Restoring a form sets the distinct box without raising its Click, so no handler rebuilds or asks
// anything while a query is restored.
TEST_F(SavedQueryOpen, RestoringDistinctRunsNoHandler)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    int clicks = 0;
    // Counts every Click the box raises.
    QObject::connect(f->ui().chkDistinct, &ui::CheckBox::Click, f, [&] { ++clicks; });
    RestoredForm form;
    form.Distinct = 1;
    form.lstPMWTableTo = {q("Orders")};
    window::ShowRestoredForm(f->ui(), form);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(f->ui().chkDistinct->Value(), ui::vbChecked);
    EXPECT_EQ(tvltest::entries(f->ui().lstPMWTableTo), QStringList{"Orders"});
}

// The Open Query button unloads the designer, raises OpenSavedQuery, and a host that answers by
// opening a query gets a new designer showing the saved text.
TEST_F(SavedQueryOpen, OpenQueryButtonLetsTheHostOpenTheNextQuery)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(f->ui(), {"Shippers"}));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(f->ui(), {"Shippers.CompanyName"}));
    ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
    ctl->TVLSaveQuery(false, stem);
    // Text to compare with the next designer's SELECT.
    const QString saved = f->ui().txtSQL->text();
    // The host answers OpenSavedQuery as the demonstration program does: open mode, then show.
    QObject::connect(
        ctl.get(), &control::Tarvellv3::OpenSavedQuery, ctl.get(),
        [this] {
            // Empty name and connection: the file comes from the open dialog, whose answer is
            // queued next.
            ASSERT_TRUE(G().gMakeConnection->tryOpenQuery(QString(), QString()).isOk());
            files.answer(stem + q(".tvl"));
            ctl->TVLShowTarvell();
        },
        Qt::DirectConnection);
    events.clear();
    f->ui().cmdOpenQuery->click();
    // Unload first, then the host's event, in this order.
    EXPECT_EQ(events, (QStringList{q("TVLQueryUnload(False)"), q("TVLUnloaded()"), q("OpenSavedQuery")}));
    window::frmDesigner* next = designer();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, f);
    ASSERT_EQ(files.asked().size(), 1u);
    // The dialog title comes from the language file.
    EXPECT_EQ(files.asked()[0].title, q("Open Query"));  // the language file's title
    EXPECT_EQ(next->ui().txtSQL->text(), saved);
    EXPECT_EQ(G().gQueryFileTitle, q("Sales.tvl"));
}

// The message of an open with problems, as the real box draws it, into TVL_SCREENSHOT_DIR.
TEST_F(SavedQueryOpen, ScreenshotOfTheOpenMessage)
{
    // Draws the real message boxes and designer tabs into the screenshot folder; skipped when none
    // is set.
    const QString shots = tvltest::screenshotFolder();
    if (shots.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    QuerySnapshot s = shippersOnly();
    // A database that does not exist, so the open has one message to draw.
    s.connection.connectionString = q("Provider=SQLite;Data Source=/nowhere/Sample.db");
    ASSERT_TRUE(WriteQueryArchive(s, stem).isOk());
    window::frmDesigner* f = openSaved(stem);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(msg.asked().size(), 1u);
    for (int tab : {0, 2, 3}) {  // the opened query's tables, fields and statement
        ASSERT_TRUE(f->ui().TabDesigner->setTab(tab));
        tvltest::saveScreenshot(f, shots, q("savedquery-opened-tab%1").arg(tab));
    }
    ui::RealMessageBox real;
    // Runs once real.show's modal loop starts, takes the active box, saves it and closes it, so
    // show() returns.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        tvltest::saveScreenshot(box, shots, q("savedquery-open-message"));
        box->close();
    });
    (void)real.show(msg.asked()[0]);

    // The message of a file that is no saved query.
    G().gSilentUnload = true;
    f->Unload();
    flushDeletes();
    ASSERT_TRUE(tvltest::writeFile(dir.path() + q("/Notes.tvl"), "my notes"));
    set("TVLModalForm", true);  // a modal designer shows it
    EXPECT_EQ(openSaved(dir.path() + q("/Notes")), nullptr);
    ASSERT_EQ(msg.asked().size(), 2u);
    // Built from the recorded request and shown without waiting, so it can be drawn.
    const std::unique_ptr<QMessageBox> refused = ui::MakeMessageBox(msg.asked()[1]);
    refused->show();
    tvltest::saveScreenshot(refused.get(), shots, q("savedquery-refused-open-message"));
}

}  // namespace
