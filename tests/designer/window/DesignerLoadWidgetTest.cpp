// The designer opened through the control: what its load builds and sets, in bound and unbound
// mode, with the settings, a language file and right-to-left text; the main tabs and the frame.
#include "DesignerFixture.h"

#include "core/LanguageFile.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/window/DesignerBuild.h"
#include "designer/form/DesignerFormState.h"
#include "designer/window/MainTabs.h"
#include "designer/window/TableSelectionTab.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DesktopOpener.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Twips.h"
#include "tests/support/FakeOpener.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <algorithm>
#include <set>

using namespace tvl;
using tvltest::DesignerHost;

namespace {

// A control's own enabled flag (its tab page may be disabled as a whole).
bool enabled(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }

// The expected shape of one model recordset: the name that modelRecordset looks up, and its fields
// in column order.
struct Layout {
    const char* recordset;
    // The tuple order is the order the structured binding in the bound load test unpacks, so name,
    // type, size and attributes must stay in this order.
    std::vector<std::tuple<QString, int, long, int>> fields;  // name, type, defined size, attributes
};

// Maps a recordset name to the matching recordset of the designer globals by comparing names one
// after another. A name not listed here gives nullptr, so a misspelt layout name fails the test's
// ASSERT_NE rather than checking nothing.
RecordsetPtr modelRecordset(const QString& name)
{
    DesignerGlobalDeclarations& g = G();
    if (name == "rsGroupBy") return g.rsGroupBy.peek();
    if (name == "rsOrderBy") return g.rsOrderBy.peek();
    if (name == "rsCalcFields") return g.rsCalcFields.peek();
    if (name == "rsAlias") return g.rsAlias.peek();
    if (name == "rsJoinTable") return g.rsJoinTable.peek();
    if (name == "rsJoinFields") return g.rsJoinFields.peek();
    if (name == "rsJoinTablesUsed") return g.rsJoinTablesUsed.peek();
    if (name == "rsJoins") return g.rsJoins.peek();
    return nullptr;
}

// The eight model recordsets a bound load must create, in the order the test walks them. The
// vector is a function-local static, built on the first call and then shared by every later call.
const std::vector<Layout>& expectedLayouts()
{
    // Shortens adFldUnspecified for the rows whose attributes are expected unset. Only the rsJoins
    // fields expect 32 in its place.
    const int u = adFldUnspecified;
    static const std::vector<Layout> layouts = {
        {"rsGroupBy",
         {{"FieldName", adVarChar, 8000, u},
          {"GroupBy", adVarChar, 8000, u},
          {"FieldAlias", adVarChar, 8000, u},
          {"OutputYes/No", adVarChar, 3, u}}},
        {"rsOrderBy",
         {{"FieldName", adVarChar, 8000, u}, {"OrderBy", adVarChar, 8000, u}, {"Field", adVarChar, 8000, u}}},
        {"rsCalcFields",
         {{"CalcField", adVarChar, 8000, u}, {"Alias", adVarChar, 8000, u}, {"OutputYes/No", adVarChar, 3, u}}},
        {"rsAlias",
         {{"FieldName", adVarChar, 8000, u}, {"Alias", adVarChar, 8000, u}, {"RecordsetType", adVarChar, 8000, u}}},
        {"rsJoinTable", {{"TableName", adVarChar, 8000, u}, {"Visable", adBoolean, 0, u}}},
        {"rsJoinFields",
         {{"TableName", adVarChar, 8000, u}, {"FieldName", adVarChar, 8000, u}, {"Visable", adBoolean, 0, u}}},
        {"rsJoinTablesUsed", {{"TableName", adVarChar, 8000, u}, {"Visable", adBoolean, 0, u}}},
        {"rsJoins",
         {{"TableFrom", adVarChar, 8000, 32},
          {"Join", adVarChar, 8000, 32},
          {"TableTo", adVarChar, 8000, 32},
          {"FieldFrom", adVarChar, 8000, 32},
          {"Compare", adVarChar, 2, 32},
          {"FieldTo", adVarChar, 8000, 32}}},
    };
    // Returns a reference to the static, so callers may keep it for the whole run.
    return layouts;
}

// A language file with a local tab caption, a local join grid column and a local status text.
QString writeLanguageFile(const QTemporaryDir& dir)
{
    // Four rows: a tab caption addressed by Control_Name and Index, a frame title, a join grid
    // column of Type Join, and a status message found by Procedure instead of a control name. The
    // language test checks each local text.
    std::vector<LanguageRow> rows;
    LanguageRow tab;
    tab.Type = "Control";
    tab.Form = "frmDesigner";
    tab.Control_Name = "TabDesigner";
    tab.Index = "3";
    tab.Caption_English = "Build Query";
    tab.Caption_Local = "Abfrage";
    rows.push_back(tab);
    LanguageRow frame;
    frame.Type = "Control";
    frame.Form = "frmDesigner";
    frame.Control_Name = "fraAvTables";
    frame.Caption_English = " Available Tables ";
    frame.Caption_Local = " Tabellen ";
    rows.push_back(frame);
    LanguageRow join;
    join.Type = "Join";
    join.Form = "frmDesigner";
    join.Control_Name = "JoinGridField";
    join.Caption_English = "Compare";
    join.Caption_Local = "Vergleich";
    rows.push_back(join);
    LanguageRow ready;
    ready.Type = "Message";
    ready.Form = "frmDesigner";
    ready.Procedure = "Ready_Status";
    ready.Title_English = "Ready ..";
    ready.Title_Local = "Bereit ..";
    rows.push_back(ready);
    // The file lives inside the caller's temporary directory, so that directory must stay alive
    // until the designer has read the file.
    const QString path = dir.filePath(QStringLiteral("TVLv3_UI.dat"));
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // that return void.
    EXPECT_TRUE(WriteLanguageFile(path, rows).isOk());
    return path;
}

}  // namespace

// Loads the designer in bound mode on the sample database. Then checks the model recordsets, the
// operator list, which tabs and buttons are usable, the status text and the window size.
TEST_F(DesignerHost, BoundLoadBuildsTheModelAndAppliesTheSettings)
{
    // Connects before the show, so the load sees a bound connection and offers the sample's
    // tables.
    connectBound();
    set("TVLRunTimeControlCaption", QStringLiteral(" Orders Designer"));
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(IsDesignerLoaded());
    EXPECT_EQ(f->objectName(), QStringLiteral("frmDesigner"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral(" Orders Designer"));
    EXPECT_TRUE(f->isVisible());

    for (const Layout& l : expectedLayouts()) {
        SCOPED_TRACE(l.recordset);
        // The name converts from Latin-1 to match the QString comparisons in modelRecordset.
        const RecordsetPtr rs = modelRecordset(QString::fromLatin1(l.recordset));
        ASSERT_NE(rs, nullptr);
        EXPECT_EQ(rs->State(), adStateOpen);
        EXPECT_EQ(rs->RecordCount(), 0);
        // A fatal check on the count, so the index loop below never reads past l.fields.
        ASSERT_EQ(rs->FieldCount(), int(l.fields.size()));
        for (int i = 0; i < rs->FieldCount(); ++i) {
            const auto& [name, type, size, attributes] = l.fields[size_t(i)];
            EXPECT_EQ(rs->FieldAt(i).name, name);
            EXPECT_EQ(rs->FieldAt(i).type, type);
            EXPECT_EQ(rs->FieldAt(i).definedSize, size);
            EXPECT_EQ(rs->FieldAt(i).attributes, attributes);
        }
    }
    // mOperators is checked for null before use. With a count of 12, index 12 holds the last
    // operator, so this collection is indexed from 1.
    ASSERT_TRUE(f->formState().mOperators);
    EXPECT_EQ(f->formState().mOperators->Count(), 12);
    EXPECT_EQ(f->formState().mOperators->at(12), QStringLiteral("NOT BETWEEN"));

    const window::DesignerUi& ui = f->ui();
    // A new query with table selection: only the table tab is usable; the sample's tables are offered.
    EXPECT_EQ(ui.TabDesigner->Tab(), 0);
    // Tab 0 (tables) is the only enabled one of tabs 0 to 4 until tables are chosen.
    EXPECT_TRUE(ui.TabDesigner->TabEnabled(0));
    for (int t = 1; t <= 4; ++t) EXPECT_FALSE(ui.TabDesigner->TabEnabled(t)) << t;
    // The results tab is visible in bound mode; the unbound test expects it hidden.
    EXPECT_TRUE(ui.TabDesigner->TabVisible(4));
    EXPECT_GE(ui.lstPMWTableSelection->ListCount(), 9);
    // Archive comes first because the list is sorted.
    EXPECT_EQ(ui.lstPMWTableSelection->List(0), QStringLiteral("Archive"));  // sorted
    // The append-table combo holds every listed table plus a leading empty entry, so it has one
    // more item than the table list.
    EXPECT_EQ(ui.cmbAppendTable->ListCount(), ui.lstPMWTableSelection->ListCount() + 1);
    EXPECT_EQ(ui.cmbAppendTable->List(0), QString());
    EXPECT_TRUE(ui.cmdPMWTableRightAll->isEnabled());
    EXPECT_FALSE(ui.cmdSaveQuery->isEnabled());
    EXPECT_FALSE(ui.fraQueryOptions->isEnabled());
    EXPECT_EQ(ui.cmbJoinType->ListCount(), 2);  // the control's default: inner and outer joins
    // The designer puts a leading space in front of the status text; the language test shows the
    // same with its local text.
    EXPECT_EQ(StatusText(), QStringLiteral(" Ready .."));
    EXPECT_TRUE(ui.fraSQLCom->isHidden());
    EXPECT_TRUE(ui.cmdAddTable->isHidden());
    EXPECT_FALSE(ui.TabSQL->TabVisible(6));
    for (int t = 1; t <= 4; ++t) EXPECT_FALSE(ui.TabSQL->TabVisible(t)) << t;
    EXPECT_EQ(ui.TabSQL->Tab(), 0);
    // The saved SQL starts out equal to the SQL box, so nothing counts as changed yet.
    EXPECT_EQ(G().gSavedSQL, ui.txtSQL->text());
    EXPECT_TRUE(G().gShowQueryResults);
    EXPECT_TRUE(ui.cmdCreateView->isHidden());  // the designer offers no view creation
    // The design size in twips, 10695 by 7995, converted per axis for this window's screen.
    EXPECT_EQ(f->size(), QSize(ui::twipsToPixelsX(10695, f), ui::twipsToPixelsY(7995, f)));
}

// The view button stays out of sight when the query gets its text and the button its enabling.
TEST_F(DesignerHost, CreateViewButtonIsNeverShown)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    // setListIndex returns a status; asserting it makes sure a table really is selected before the
    // move.
    ASSERT_TRUE(ui.lstPMWTableSelection->setListIndex(0).isOk());
    ui.cmdPMWTableRight->click();
    ASSERT_TRUE(ui.TabDesigner->setTab(3));
    EXPECT_FALSE(ui.txtSQL->text().isEmpty());
    // isHidden reads the button's own hide flag, while isVisible also depends on its parents.
    // Checking both shows it was explicitly hidden, not just inside a hidden page.
    EXPECT_TRUE(ui.cmdCreateView->isHidden());
    EXPECT_FALSE(ui.cmdCreateView->isVisible());
}

// Without connectBound the designer loads unbound. The results tab stays hidden and
// gShowQueryResults ends false, even though the host property asks for results.
TEST_F(DesignerHost, UnboundLoadHasNoResultsTabAndNoViewButton)
{
    set("TVLShowQueryResults", true);
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->ui().TabDesigner->TabVisible(4));
    EXPECT_TRUE(f->ui().cmdCreateView->isHidden());
    EXPECT_FALSE(G().gShowQueryResults);
    EXPECT_EQ(f->ui().lstPMWTableSelection->ListCount(), 0);
    EXPECT_FALSE(f->ui().cmdPMWTableRightAll->isEnabled());
}

TEST_F(DesignerHost, SettingsDecideButtonsAndTabs)
{
    connectBound();
    set("TVLAllowJoinCreation", false);
    set("TVLAllowFieldSelection", false);
    set("TVLAllowSQLReset", false);
    set("TVLEnableUserHelp", false);
    set("TVLEnableDataExportButton", false);
    set("TVLAllowManualSQLEdit", false);
    set("TVLSQLWindowVisible", false);
    // Every setting above is made before the show, so the load applies them when it builds the
    // window.
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    const window::DesignerUi& ui = f->ui();
    EXPECT_TRUE(ui.TabDesigner->TabVisible(0));
    EXPECT_FALSE(ui.TabDesigner->TabVisible(1));
    EXPECT_FALSE(ui.TabDesigner->TabVisible(2));
    EXPECT_FALSE(ui.cmdResetSQL->isEnabled());
    EXPECT_TRUE(ui.cmdHelp->isHidden());
    EXPECT_TRUE(ui.fraExcel->isHidden());
    // cmdEditSQL is an array of buttons; index 0 is the one that manual-edit permission controls.
    EXPECT_FALSE(ui.cmdEditSQL[0]->isEnabled());
}

// The host properties that act on an open designer reach the real window's controls.
TEST_F(DesignerHost, LivePropertiesActOnTheOpenWindow)
{
    connectBound();
    set("TVLEnableDataExportButton", true);
    set("TVLCreateQueryRecordset", true);
    set("TVLShowQueryResults", true);
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    const window::DesignerUi& ui = f->ui();
    set("TVLEnableDataExportButton", false);
    EXPECT_TRUE(ui.cmdExcel->isHidden());
    EXPECT_TRUE(ui.fraExcel->isHidden());
    // Reading the property back shows the setter stored the value as well as hiding the controls.
    EXPECT_FALSE(ctl->property("TVLEnableDataExportButton").toBool());
    set("TVLDataExportBtnCaption", QStringLiteral("Save rows"));
    EXPECT_EQ(ui.cmdExcel->text(), QStringLiteral("Save rows"));
    EXPECT_EQ(ctl->property("TVLDataExportBtnCaption").toString(), QStringLiteral("Save rows"));
    set("TVLCreateQueryRecordset", false);
    EXPECT_FALSE(ui.TabDesigner->TabVisible(4));
}

TEST_F(DesignerHost, JoinTypesSupportedGiveTheJoinSymbols)
{
    // Each case pairs a TVLJoinTypesSupported value with the symbols the join combo must list, in
    // this order; setting 7 gives the same list as 0.
    const std::vector<std::pair<int, QStringList>> cases = {
        {0, {"=", ">=", "<>"}}, {1, {"=", ">="}}, {2, {"="}}, {7, {"=", ">=", "<>"}}};
    for (const auto& [setting, symbols] : cases) {
        SCOPED_TRACE(setting);
        set("TVLJoinTypesSupported", setting);
        // Each case shows a fresh designer, so the setting is read by a new load.
        window::frmDesigner* f = show();
        ASSERT_NE(f, nullptr);
        QStringList got;
        for (int i = 0; i < f->ui().cmbJoinType->ListCount(); ++i) got << f->ui().cmbJoinType->List(i);
        EXPECT_EQ(got, symbols);
        // Unloads silently so no closing question is asked. The flush then runs the deferred
        // deletes, so the old window is gone before the next case shows one.
        G().gSilentUnload = true;
        f->Unload();
        flushDeletes();
    }
}

TEST_F(DesignerHost, LanguageFileNamesTabsFramesJoinColumnsAndStatus)
{
    // The directory object lives through the show, so the language file still exists when the load
    // reads it.
    QTemporaryDir dir;
    set("TVLLanguageDatFileLocation", writeLanguageFile(dir));
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    // The file gives "Abfrage" for tab 3; the designer adds the leading space.
    EXPECT_EQ(f->ui().TabDesigner->TabCaption(3), QStringLiteral(" Abfrage"));
    EXPECT_EQ(f->ui().fraAvTables->title(), QStringLiteral(" Tabellen "));
    // The local join column name replaces the name of rsJoins field 4 (Compare in the expected
    // layouts). Field 0 keeps its English name, which shows that only the listed column changes.
    EXPECT_EQ(G().rsJoins()->FieldAt(4).name, QStringLiteral("Vergleich"));
    EXPECT_EQ(G().rsJoins()->FieldAt(0).name, QStringLiteral("TableFrom"));
    EXPECT_EQ(StatusText(), QStringLiteral(" Bereit .."));
}

TEST_F(DesignerHost, RightToLeftMirrorsBannersAndTheResetButton)
{
    // Runs both directions with a fresh designer each, so each check compares the two layouts of
    // the same control.
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        set("TVLUITextRightToLeft", rtl);
        window::frmDesigner* f = show();
        ASSERT_NE(f, nullptr);
        const window::DesignerUi& ui = f->ui();
        // Masks out the vertical alignment bits, so only left or right alignment is compared.
        EXPECT_EQ(ui.lblTablesMaster->alignment() & Qt::AlignHorizontal_Mask, rtl ? Qt::AlignRight : Qt::AlignLeft);
        EXPECT_EQ(ui.lblJoinsSlave->alignment() & Qt::AlignHorizontal_Mask, rtl ? Qt::AlignRight : Qt::AlignLeft);
        // The two banner images swap: Image1[0] shows only for left-to-right text, Image2[1] only
        // for right-to-left.
        EXPECT_EQ(ui.Image1[0]->isHidden(), rtl);
        EXPECT_EQ(ui.Image2[1]->isHidden(), !rtl);
        // The reset button moves between 9690 twips from the left and 150 twips, converted for
        // this window.
        EXPECT_EQ(ui.cmdResetJoins->x(), ui::twipsToPixelsX(rtl ? 150 : 9690, f));
        EXPECT_EQ(ui.chkDistinct->layoutDirection(), rtl ? Qt::LeftToRight : Qt::RightToLeft);
        // Silent unload and flush, as in the join types test, before the next direction loads.
        G().gSilentUnload = true;
        f->Unload();
        flushDeletes();
    }
}

TEST_F(DesignerHost, LeavingTheTabsRebuildsTheStatementsOnce)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    // The user chose one table (the table tab's moves change only the lists and the flag).
    ui.lstPMWTableTo->AddItem(QStringLiteral("Shippers"));
    f->formState().mTablesChanged = true;
    // With one table and no mode, the joins tab (1) stays disabled and the fields tab (2) opens
    // up.
    ASSERT_TRUE(f->mainTabs().EnableMainTabs(true, QString()).isOk());
    EXPECT_FALSE(ui.TabDesigner->TabEnabled(1));
    EXPECT_TRUE(ui.TabDesigner->TabEnabled(2));

    // Entering the fields tab consumes mTablesChanged. It fills the field list from the chosen
    // table and builds a FROM clause, which also enables saving and the query options.
    ui.TabDesigner->setTab(2);
    EXPECT_FALSE(f->formState().mTablesChanged);
    EXPECT_GT(ui.lstPMWFieldFrom->ListCount(), 0);
    EXPECT_TRUE(ui.txtSQL->text().contains(QStringLiteral("FROM Shippers")));
    EXPECT_TRUE(ui.cmdSaveQuery->isEnabled());
    EXPECT_TRUE(ui.fraQueryOptions->isEnabled());

    // Moving every field empties the source list; the SELECT text is rebuilt only when the tab is
    // left.
    ui.cmdPMWFieldRightAll->click();
    EXPECT_EQ(ui.lstPMWFieldFrom->ListCount(), 0);
    const QString before = ui.txtSQL->text();
    // Going to tab 3 rebuilds the statement with the chosen fields, so it now starts with
    // qualified Shippers columns.
    ui.TabDesigner->setTab(3);
    EXPECT_NE(ui.txtSQL->text(), before);
    EXPECT_TRUE(ui.txtSQL->text().startsWith(QStringLiteral("SELECT Shippers.")));
    EXPECT_FALSE(ui.txtSQL->isHidden());
    EXPECT_FALSE(ui.dgrSQL->isHidden());

    // Leaving the Build Query tab clears the pending criterion.
    ui.lstOperands->setEnabled(true);
    ui.cmdCommit->setEnabled(true);
    ui.TabDesigner->setTab(2);
    EXPECT_FALSE(ui.lstOperands->isEnabled());
    EXPECT_FALSE(ui.cmdCommit->isEnabled());
}

TEST_F(DesignerHost, EnableMainTabsByModeAndCount)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    for (const char* t : {"Customers", "Orders", "Shippers"}) ui.lstPMWTableTo->AddItem(QString::fromLatin1(t));
    // Returns tabs 1 to 4 as a four-character string. For example, "0111" means joins off and
    // fields, build and results on.
    auto tabsEnabled = [&] {
        QString s;
        for (int t = 1; t <= 4; ++t) s += ui.TabDesigner->TabEnabled(t) ? '1' : '0';
        return s;
    };
    // In OpenQuery mode with three tables, the joins tab stays off and the later tabs open. With
    // no mode, the same three tables enable only the joins tab.
    ASSERT_TRUE(f->mainTabs().EnableMainTabs(true, QStringLiteral("OpenQuery")).isOk());
    EXPECT_EQ(tabsEnabled(), QStringLiteral("0111"));
    ASSERT_TRUE(f->mainTabs().EnableMainTabs(true, QString()).isOk());
    EXPECT_EQ(tabsEnabled(), QStringLiteral("1000"));
    // EnableMainTabs also refills the drop-table combo: an empty entry plus the three chosen
    // tables gives 4.
    EXPECT_EQ(ui.cmbDelTable->ListCount(), 4);  // the empty entry and the three tables
    // A count of 0 disables saving and 3 enables it. enabled() reads each button's own flag,
    // because isEnabled would also reflect a disabled tab page.
    f->mainTabs().EnableQueryOptions(0);
    EXPECT_FALSE(enabled(ui.cmdSaveQuery));
    f->mainTabs().EnableQueryOptions(3);
    EXPECT_TRUE(enabled(ui.cmdSaveQuery));
}

TEST_F(DesignerHost, ExpandThenShrinkRestoresTheDesignSizes)
{
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    // The design geometry is kept before expanding, so shrinking can be checked to restore it
    // exactly.
    const QRect tabSql = ui.TabSQL->geometry();
    const int txtSql = ui.txtSQL->height();
    // Index 0 expands and index 1 shrinks. Each hides its own button, and expanding disables the
    // criteria frame.
    f->mainTabs().cmdExpand_Click(0);
    EXPECT_GT(ui.TabSQL->height(), tabSql.height());
    EXPECT_GT(ui.txtSQL->height(), 3 * txtSql);
    EXPECT_TRUE(ui.cmdExpand[0]->isHidden());
    EXPECT_FALSE(enabled(ui.fraCriteria));
    f->mainTabs().cmdExpand_Click(1);
    EXPECT_EQ(ui.TabSQL->geometry(), tabSql);
    EXPECT_EQ(ui.txtSQL->height(), txtSql);
    // After shrinking, the append field list is back at its design height of 690 twips.
    EXPECT_EQ(ui.lstAppendFields->height(), ui::twipsToPixelsY(690, f));
    EXPECT_TRUE(enabled(ui.fraCriteria));
    EXPECT_TRUE(enabled(ui.fraOpenSave));
    EXPECT_TRUE(enabled(ui.fraQueryOptions));
    EXPECT_TRUE(ui.cmdExpand[1]->isHidden());
}

TEST_F(DesignerHost, HelpOpensTheFileAsOneArgument)
{
    set("TVLHelpFileLocation", QStringLiteral("/opt/help files/designer.html"));
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    // The recording viewer gets the whole path, spaces included, as one entry, and no message is
    // shown.
    f->ui().cmdHelp->click();
    ASSERT_EQ(help.shown.size(), 1u);
    EXPECT_EQ(help.shown[0], QStringLiteral("/opt/help files/designer.html"));
    EXPECT_TRUE(msg.asked().empty());

    // Without a viewer that can open it, the user is told.
    ui::RealHelpViewer real;
    ui::ServiceOverride<ui::HelpViewerService> realGuard(real);
    f->ui().cmdHelp->click();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt,
              QStringLiteral("Unable to locate and open the Help File: /opt/help files/designer.html"));
    EXPECT_EQ(msg.asked()[0].title, QStringLiteral("Open Help file Error"));
    EXPECT_EQ(msg.asked()[0].icon(), ui::vbCritical);

    // The file is there but the desktop's opener did not show it: the user is told why, as the
    // start window tells of a page, not that the file is missing.
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("index.html"));
    ASSERT_TRUE(tvltest::writeFile(page, "<p>help</p>"));
    // Sets the global directly because the designer is already shown; the property is only read
    // when the designer shows.
    G().gHelpFileLocation = page;  // as the designer's next showing takes it from the property
    ui::RealDesktopOpener opener;
    ui::ServiceOverride<ui::DesktopOpenerService> openerGuard(opener);
    // Each case is an exit status of the fake opener and whether one is present at all. The why
    // text is the reason expected in the message, with %1 standing for the opener's path.
    const struct {
        int status;    // of the desktop's opener program
        bool present;  // whether there is one
        const char* why;
    } cases[] = {
        {0, false, "no program to open files and web addresses is installed (xdg-open was not found)"},
        {tvltest::FakeOpener::kCannotStart, true, "the program that opens files (%1) could not be started"},
        {3, true, "the program that opens files (%1) failed: it ended with status 3, having found no program for it"},
        {4, true, "the program that opens files (%1) ended with status 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const tvltest::FakeOpener failing(c.status, c.present);
        // The expected message names xdg-open in the first directory on PATH, the one the opener
        // is taken from here.
        const QString openerPath = QDir(qEnvironmentVariable("PATH").section(u':', 0, 0)).filePath("xdg-open");
        // Only the cases with an opener present have a %1 to fill; the missing-opener text is used
        // as it stands.
        const QString why = c.present ? QString::fromLatin1(c.why).arg(openerPath) : QString::fromLatin1(c.why);
        // Counting before the click shows that each case adds exactly one message.
        const size_t before = msg.asked().size();
        f->ui().cmdHelp->click();
        ASSERT_EQ(msg.asked().size(), before + 1);
        const ui::MessageBoxRequest& told = msg.asked().back();
        EXPECT_EQ(told.prompt,
                  QStringLiteral("The help file could not be shown: %1.\r\nThe help file is %2; it can be opened in "
                                 "a web browser.")
                      .arg(why, page));
        EXPECT_EQ(told.title, QStringLiteral("Open Help file Error"));
        // A screenshot is taken only when a screenshot folder is configured, and only for the
        // status 3 case, so one picture is saved per run.
        if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty() && c.status == 3) {
            const std::unique_ptr<QMessageBox> box = ui::MakeMessageBox(told);
            box->show();
            tvltest::saveScreenshot(box.get(), shots, QStringLiteral("designer-help-open-failed"));
        }
    }
}

TEST_F(DesignerHost, OpenedQueryWalksTheTabsOnceAtTheFirstShow)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    // As after the open of a saved query: the walk is pending until the window is shown.
    G().gOpenQueryMode = true;
    f->formState().mOpenQueryWalkPending = true;
    f->Form_Resize();
    EXPECT_EQ(ui.TabDesigner->Tab(), 3);
    // Later resizes (minimise, restore) leave the user where they are.
    ui.TabDesigner->setTab(1);
    f->Form_Resize();
    EXPECT_EQ(ui.TabDesigner->Tab(), 1);
}

TEST_F(DesignerHost, TableMovesKeepTheListsTheFlagAndTheRemovedTables)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    // Selects a table by its text. If no entry matches, nothing is selected, and the status of
    // setListIndex is ignored.
    auto select = [&](const char* table) {
        for (int i = 0; i < ui.lstPMWTableSelection->ListCount(); ++i)
            if (ui.lstPMWTableSelection->List(i) == QLatin1String(table))
                (void)ui.lstPMWTableSelection->setListIndex(i);
    };
    select("Orders");
    ui.cmdPMWTableRight->click();
    select("Customers");
    ui.cmdPMWTableRight->click();
    EXPECT_EQ(ui.lstPMWTableTo->ListCount(), 2);
    // Orders stays first although Customers sorts before it: the chosen list keeps the order of
    // the moves.
    EXPECT_EQ(ui.lstPMWTableTo->List(0), QStringLiteral("Orders"));
    EXPECT_TRUE(f->formState().mTablesChanged);
    // Two chosen tables enable the joins tab, while the fields tab waits for the joins.
    EXPECT_TRUE(ui.TabDesigner->TabEnabled(1));  // two tables: the joins come next
    EXPECT_FALSE(ui.TabDesigner->TabEnabled(2));

    // Moved back, the table is a removed table; chosen again, it no longer is.
    (void)ui.lstPMWTableTo->setListIndex(1);
    ui.cmdPMWTableLeft->click();
    EXPECT_TRUE(G().gRemovedTables()->Exists(QStringLiteral("Customers")));
    select("Customers");
    ui.cmdPMWTableRight->click();
    EXPECT_FALSE(G().gRemovedTables()->Exists(QStringLiteral("Customers")));

    ui.cmdPMWTableLeftAll->click();
    EXPECT_EQ(ui.lstPMWTableTo->ListCount(), 0);
    // Both tables moved back are now removed tables. Customers counts once, since choosing it
    // again took it off the list before this move.
    EXPECT_EQ(G().gRemovedTables()->Count(), 2);
    for (int t = 1; t <= 4; ++t) EXPECT_FALSE(ui.TabDesigner->TabEnabled(t)) << t;
}

TEST_F(DesignerHost, OneTableModeMovesOnToTheFieldsAndRefusesASecondTable)
{
    connectBound();
    set("TVLAllowJoinCreation", false);
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    // With joins turned off, the add-all button stays disabled even after a table is selected.
    EXPECT_FALSE(ui.cmdPMWTableRightAll->isEnabled());
    (void)ui.lstPMWTableSelection->setListIndex(0);
    EXPECT_FALSE(ui.cmdPMWTableRightAll->isEnabled());
    // In one-table mode a single move goes straight on to the fields tab. It fills the fields and
    // builds the FROM clause for Archive, the first sorted table.
    ui.cmdPMWTableRight->click();
    EXPECT_EQ(ui.TabDesigner->Tab(), 2);
    EXPECT_GT(ui.lstPMWFieldFrom->ListCount(), 0);
    EXPECT_TRUE(ui.txtSQL->text().contains(QStringLiteral("FROM Archive")));

    ui.TabDesigner->setTab(0);
    (void)ui.lstPMWTableSelection->setListIndex(0);
    // Calls the handler directly. With one table already chosen, the move is refused with a
    // message and the chosen list keeps its single table.
    f->tableTab().cmdPMWTableRight_Click();
    ASSERT_EQ(msg.asked().size(), 1u);
    EXPECT_EQ(msg.asked()[0].prompt,
              QStringLiteral("Only 1 Table can be selected at a time.\r\nPlease de-select selected Table first."));
    EXPECT_EQ(ui.lstPMWTableTo->ListCount(), 1);
}

namespace {

// Renders the icon at 24 pixels in ARGB32, so two pictures compare pixel by pixel and their alpha
// can be read.
QImage pictureOf(const QIcon& icon) { return icon.pixmap(24).toImage().convertToFormat(QImage::Format_ARGB32); }

// True at the first pixel with any alpha. A fully transparent or empty image gives false.
bool drawsSomething(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) return true;
    return false;
}

}  // namespace

// Every picture button shows a picture of its own with its tool tip: buttons that do different
// things never look alike (the same move for tables and fields, and the file buttons of the panel
// and the scratch pad, may share one). The lock button shows the locked and unlocked pictures.
TEST_F(DesignerHost, EveryPictureButtonHasItsOwnPicture)
{
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    // Groups of tool tips whose buttons may share one picture because they do the same move for
    // tables and fields, or the same file action.
    const std::vector<std::set<QString>> mayShare = {{"Add the chosen Table", "Add the chosen Field"},
                                                     {"Add all Tables", "Add all Fields"},
                                                     {"Remove the chosen Table", "Remove the chosen Field"},
                                                     {"Remove all Tables", "Remove all Fields"},
                                                     {"Open Query", "Open SQL Text File"},
                                                     {"Save Query", "Save Scratch SQL"},
                                                     {"Add Table", "Add Table to SQL"},
                                                     {"Drop Table", "Remove Table From SQL"}};
    // Each entry is one distinct picture with the set of tool tips of the buttons that show it.
    std::vector<std::pair<QImage, std::set<QString>>> pictures;
    int buttons = 0;
    for (ui::CommandButton* b : f->findChildren<ui::CommandButton*>()) {
        // Buttons without an icon are text buttons and are not checked.
        if (b->icon().isNull()) continue;
        ++buttons;
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
        const QImage picture = pictureOf(b->icon());
        EXPECT_TRUE(drawsSomething(picture)) << b->objectName().toStdString();
        // Finds an earlier identical picture by QImage equality; otherwise the picture starts a
        // new entry.
        auto same = std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) { return p.first == picture; });
        if (same == pictures.end())
            pictures.push_back({picture, {b->toolTip()}});
        else
            same->second.insert(b->toolTip());
    }
    // The lower bound makes sure the search really found the picture buttons rather than passing
    // on none.
    EXPECT_GE(buttons, 50);
    for (const auto& entry : pictures) {
        const std::set<QString>& tips = entry.second;  // a plain name: lambdas may capture it
        // A picture seen under one tool tip passes, including several buttons that share that same
        // tip.
        if (tips.size() == 1) continue;
        const bool allowed = std::any_of(mayShare.begin(), mayShare.end(), [&](const std::set<QString>& group) {
            // std::includes needs sorted ranges, which std::set gives. {"Add Table", "Add Table to
            // SQL"} passes as a subset of one group, while a mix such as {"Add Table", "Save
            // Query"} fails.
            return std::includes(group.begin(), group.end(), tips.begin(), tips.end());
        });
        EXPECT_TRUE(allowed) << QStringList(tips.begin(), tips.end()).join(" / ").toStdString();
    }

    window::DesignerUi& ui = f->ui();
    // The lock images are labels, not buttons, so they are checked on their own: the locked
    // picture must draw something and differ from the unlocked one.
    const QImage locked = ui.imgLock->pixmap().toImage(), unlocked = ui.imgUnlock->pixmap().toImage();
    EXPECT_TRUE(drawsSomething(locked.convertToFormat(QImage::Format_ARGB32)));
    EXPECT_NE(locked, unlocked);
}

// The window's controls stand at fixed places: it offers no maximise button, and a window
// manager that maximises it all the same gets it back at its designed size.
TEST_F(DesignerHost, TheWindowKeepsItsDesignedSize)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    // The design size comes from the window's twip constants, converted per axis.
    const QSize designed(ui::twipsToPixelsX(window::kDesignWidthTwips, f),
                         ui::twipsToPixelsY(window::kDesignHeightTwips, f));
    EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Equal minimum and maximum sizes fix the window at its design size.
    EXPECT_EQ(f->minimumSize(), designed);
    EXPECT_EQ(f->maximumSize(), designed);

    f->setWindowState(f->windowState() | Qt::WindowMaximized);
    // Events run twice, so both the maximise request and the window's answer to it have been
    // handled before the checks.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->isMaximized());
    EXPECT_EQ(f->size(), designed);
}
