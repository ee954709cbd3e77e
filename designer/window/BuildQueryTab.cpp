// Tab 3, Build Query: the criteria panel above, the SQL window (TabSQL) below, Execute and Expand.
#include "designer/window/DesignerBuild.h"

#include "designer/panel/rules/PanelOperators.h"
#include "designer/sqlgen/SqlViewState.h"
#include "designer/sqlgen/StatementKindTable.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

#include "resources/icons/PictureIcons.h"

#include <QGroupBox>
#include <QLabel>

namespace tvl::window {

namespace {

// Controls on a TabSQL page are given in TabSQL's coordinates (its tab row included).
void placeOnSql(QWidget* w, int left, int top, int width, int height)
{
    // TabSQL's tab row is 330 twips rather than TabDesigner's 360, so a top of 360 lands at 30 on
    // the page.
    placeOnTab(w, left, top, width, height, kTabSQLRowTwips);
}

// The statement box of a kind, named by the kind's row.
ui::RichTextBox* makeStatementBox(QWidget* page, StatementKind kind)
{
    // The control name comes from the kind's row in sqlgen::statementKindRow, so the box and its
    // kind always match.
    auto* box = makeControl<ui::RichTextBox>(page, sqlgen::statementKindRow(kind).box);
    // Statement boxes are locked and wrap at the widget's width instead of scrolling sideways.
    box->setLocked(true);
    box->setLineWrapMode(QTextEdit::WidgetWidth);
    // Every rebuild rewrites all five statements; only the one in front is laid out at once.
    box->setDeferredWhileHidden(true);
    return box;
}

// All the panel's coordinates are in TabDesigner's coordinates, with the 360-twip tab row
// subtracted by placeOnTab.
void buildPanel(QWidget* page, DesignerUi& ui)
{
    ui.fraCriteria = makeControl<QGroupBox>(page, "fraCriteria", -1, QStringLiteral(" Query Clause "));
    placeOnTab(ui.fraCriteria, 120, 420, 1365, 1230);
    const char* clauses[] = {"WHERE", "GROUP", "ORDER"};
    // The clause buttons form the optQuery array in WHERE, GROUP, ORDER order. They are stacked
    // 300 twips apart, at tops 300, 600 and 900 in the frame.
    for (int i = 0; i < 3; ++i) {
        ui.optQuery[size_t(i)] =
            makeControl<ui::OptionButton>(ui.fraCriteria, "optQuery", i, QString::fromLatin1(clauses[i]));
        ui::setGeometryTwips(ui.optQuery[size_t(i)], 180, 300 + i * 300, 1110, 270);
    }
    ui.optQuery[0]->setChecked(true);  // the window opens in WHERE mode
    ui.fraAndOr = makeControl<QGroupBox>(page, "fraAndOr", -1, QStringLiteral(" And / Or "));
    placeOnTab(ui.fraAndOr, 120, 1710, 1365, 900);
    const char* andOr[] = {"&AND", "&OR"};
    // The AND and OR buttons are 270 twips apart. They start disabled, and so does their frame.
    for (int i = 0; i < 2; ++i) {
        ui.optAndOr[size_t(i)] =
            makeControl<ui::OptionButton>(ui.fraAndOr, "optAndOr", i, QString::fromLatin1(andOr[i]));
        ui::setGeometryTwips(ui.optAndOr[size_t(i)], 180, 300 + i * 270, 1110, 270);
        ui.optAndOr[size_t(i)]->setEnabled(false);
    }
    ui.fraAndOr->setEnabled(false);

    ui.lblQueryFields = makeControl<QLabel>(page, "lblQueryFields", -1, QStringLiteral("Query Fields"));
    placeOnTab(ui.lblQueryFields, 1605, 450, 2085, 240);
    ui.lstSelectedFields = makeControl<ui::ListBox>(page, "lstSelectedFields");
    placeOnTab(ui.lstSelectedFields, 1605, 690, 2085, 1920);
    // "CustomerID (Customers)" does not fit: a line cut off shows its whole text on hover.
    ui.lstSelectedFields->setWholeTextTips(true);
    ui.lblOperands = makeControl<QLabel>(page, "lblOperands", -1, QStringLiteral("Operators"));
    // Wide enough for the longest operator ("DOES NOT BEGIN WITH") without a scroll bar.
    placeOnTab(ui.lblOperands, 3780, 450, 2475, 240);
    ui.lstOperands = makeControl<ui::ListBox>(page, "lstOperands");
    placeOnTab(ui.lstOperands, 3780, 690, 2475, 1920);
    // The operator list is filled for WHERE, matching optQuery[0], which is checked at open. The
    // list starts disabled.
    ui.lstOperands->AddItems(panel::OperatorEntries(sqlgen::cmWhere));
    ui.lstOperands->setEnabled(false);

    ui.fraValues = makeControl<QGroupBox>(page, "fraValues", -1, QStringLiteral(" Query Criteria Value"));
    placeOnTab(ui.fraValues, 6345, 420, 2835, 1935);
    ui.cmbAvailableValues1 = makeControl<ui::ComboBox>(ui.fraValues, "cmbAvailableValues1");
    ui::setGeometryTwips(ui.cmbAvailableValues1, 120, 300, 2595, 330);
    ui.cmdFieldValues =
        makePictureButton(ui.fraValues, "cmdFieldValues", -1, "search", QStringLiteral("Search for Field Values"));
    ui::setGeometryTwips(ui.cmdFieldValues, 1080, 870, 675, 435);
    ui.cmdStopValueSearch = makePictureButton(ui.fraValues, "cmdStopValueSearch", -1, "search-stop",
                                              QStringLiteral("Stop Criteria Value Search"));
    ui::setGeometryTwips(ui.cmdStopValueSearch, 1080, 870, 675, 435);
    ui.cmdStopValueSearch->setEnabled(false);
    ui.cmdFieldValues->raise();
    ui.cmbAvailableValues2 = makeControl<ui::ComboBox>(ui.fraValues, "cmbAvailableValues2");
    ui::setGeometryTwips(ui.cmbAvailableValues2, 120, 1470, 2595, 330);
    // Both value combos are unlocked, unlike the pick-only target lists, so typed values can be
    // entered once they are enabled. Both start disabled.
    for (auto* c : {ui.cmbAvailableValues1, ui.cmbAvailableValues2}) {
        c->setLocked(false);
        c->setEnabled(false);
    }
    ui.cmdFieldValues->setEnabled(false);

    // Each entry points at the DesignerUi member to fill, so one loop can build and record every
    // button.
    struct Btn {
        ui::CommandButton** slot;
        const char* name;
        const char* picture;
        const char* tip;
        int left;
        int top;
    };
    // The buttons form two columns at left 9300 and 9900, in rows at tops 480, 1020 and 1560.
    const Btn buttons[] = {
        {&ui.cmdCommit, "cmdCommit", "criteria-add", "Add Criteria", 9300, 480},
        {&ui.cmdCalcField, "cmdCalcField", "calc-add", "Create a Calculated Field", 9900, 480},
        {&ui.cmdEditWhere, "cmdEditWhere", "criteria-edit", "Edit WHERE Criteria", 9300, 1020},
        {&ui.cmdEditGroup, "cmdEditGroup", "group-edit", "Edit GROUP Fields", 9900, 1020},
        {&ui.cmdEditOrder, "cmdEditOrder", "order-edit", "Edit ORDER Fields", 9300, 1560},
        {&ui.cmdEditCalcField, "cmdEditCalcField", "calc-edit", "Edit Calculated Fields", 9900, 1560},
    };
    // Every button is created disabled. The two lines after the loop re-enable only the ones
    // usable at open.
    for (const Btn& b : buttons) {
        *b.slot = makePictureButton(page, b.name, -1, b.picture, QString::fromLatin1(b.tip));
        placeOnTab(*b.slot, b.left, b.top, 555, 435);
        (*b.slot)->setEnabled(false);
    }
    ui.cmdCalcField->setEnabled(true);
    ui.cmdEditWhere->setEnabled(true);  // the criteria grid can always be opened

    ui.fraOpenSave = makeControl<QGroupBox>(page, "fraOpenSave", -1, QStringLiteral(" File "));
    placeOnTab(ui.fraOpenSave, 120, 2700, 2475, 840);
    struct FileBtn {
        ui::CommandButton** slot;
        const char* name;
        const char* picture;
        const char* tip;
        int left;
    };
    const FileBtn files[] = {
        {&ui.cmdOpenQuery, "cmdOpenQuery", "open", "Open Query", 150},
        {&ui.cmdSaveQuery, "cmdSaveQuery", "save", "Save Query", 900},
        {&ui.cmdDeleteQuery, "cmdDeleteQuery", "delete", "Delete Query", 1650},
    };
    // The file buttons run across the frame at lefts 150, 900 and 1650, all at top 300. They stay
    // enabled.
    for (const FileBtn& b : files) {
        *b.slot = makePictureButton(ui.fraOpenSave, b.name, -1, b.picture, QString::fromLatin1(b.tip));
        ui::setGeometryTwips(*b.slot, b.left, 300, 675, 435);
    }

    ui.fraQueryOptions = makeControl<QGroupBox>(page, "fraQueryOptions", -1, QStringLiteral(" Query Options "));
    placeOnTab(ui.fraQueryOptions, 2715, 2700, 2115, 840);
    ui.cmdEditSQL[0] =
        makePictureButton(ui.fraQueryOptions, "cmdEditSQL", 0, "pad-open", QStringLiteral("Open SQL Scratch Pad"));
    ui.cmdEditSQL[1] =
        makePictureButton(ui.fraQueryOptions, "cmdEditSQL", 1, "pad-close", QStringLiteral("Close SQL Scratch Pad"));
    // Open and Close share one place, so only one of them shows: Close starts hidden. Both start
    // disabled.
    for (auto* b : ui.cmdEditSQL) {
        ui::setGeometryTwips(b, 300, 270, 675, 435);
        b->setEnabled(false);
    }
    ui.cmdEditSQL[1]->hide();
    ui.cmdResetSQL = makePictureButton(ui.fraQueryOptions, "cmdResetSQL", -1, "reset", QStringLiteral("Reset Query"));
    // Reset Query is left enabled.
    ui::setGeometryTwips(ui.cmdResetSQL, 1230, 270, 675, 435);
    ui.cmdCreateView =
        makePictureButton(ui.fraQueryOptions, "cmdCreateView", -1, "view", QStringLiteral("Create View"));
    ui::setGeometryTwips(ui.cmdCreateView, 2160, 270, 675, 435);
    ui.cmdCreateView->setEnabled(false);
    ui.cmdCreateView->hide();  // the designer offers no view creation: nothing shows it

    ui.fraTxt = makeControl<QGroupBox>(page, "fraTxt", -1, QStringLiteral(" Add Query Criteria "));
    // As wide as the row allows: the preview names the field, the operator in words and the values.
    placeOnTab(ui.fraTxt, 4950, 2700, 5505, 840);
    ui.txtClause = makeControl<ui::TextBox>(ui.fraTxt, "txtClause");
    ui.txtClause->setLocked(true);
    ui::setGeometryTwips(ui.txtClause, 120, 330, 1035, 345);
    // The clause word and the criteria preview are both locked, so they only display text.
    ui.txtWhereCriteria = makeControl<ui::TextBox>(ui.fraTxt, "txtWhereCriteria");
    ui.txtWhereCriteria->setLocked(true);
    ui::setGeometryTwips(ui.txtWhereCriteria, 1230, 330, 4155, 345);

    ui.fraSQLCom = makeControl<QGroupBox>(page, "fraSQLCom");
    placeOnTab(ui.fraSQLCom, 4200, 3690, 6255, 390);
    // Each statement kind gets the optSQLCom slot given by indexOf. Lefts are 60 + i × 1230, so i
    // = 1 lands at 1290, with a 30-twip gap after each 1200-twip button.
    for (const StatementKindSyntax& kind : kStatementKindSyntax) {
        const int i = indexOf(kind.kind);
        ui.optSQLCom[size_t(i)] =
            makeControl<ui::OptionButton>(ui.fraSQLCom, "optSQLCom", i, QString::fromLatin1(kind.name));
        ui::setGeometryTwips(ui.optSQLCom[size_t(i)], 60 + i * 1230, 60, 1200, 270);
    }
    ui.cmdSQLView = makePictureButton(page, "cmdSQLView", -1, "sql-window", QStringLiteral("Return to SQL Window"));
    // Return to SQL Window starts hidden, at page top 5910 (6270 − 360).
    placeOnTab(ui.cmdSQLView, 8400, 6270, 555, 435);
    ui.cmdSQLView->hide();

    // Execute and Stop share one place: Stop starts hidden and Execute starts disabled.
    ui.cmdRunQuery[0] = makePictureButton(page, "cmdRunQuery", 0, "run", QStringLiteral("Execute Query SQL"));
    ui.cmdRunQuery[0]->setText(QStringLiteral(" Execute"));
    ui.cmdRunQuery[1] = makePictureButton(page, "cmdRunQuery", 1, "stop", QStringLiteral("Stop Query"));
    ui.cmdRunQuery[1]->setText(QStringLiteral(" Stop"));
    for (auto* b : ui.cmdRunQuery) placeOnTab(b, 9120, 6270, 1215, 435);
    ui.cmdRunQuery[0]->setEnabled(false);
    ui.cmdRunQuery[1]->hide();

    // Expand and Shrink share one place, and Shrink starts hidden.
    ui.cmdExpand[0] = makePictureButton(page, "cmdExpand", 0, "expand", QStringLiteral("Expand Tab"));
    ui.cmdExpand[1] = makePictureButton(page, "cmdExpand", 1, "shrink", QStringLiteral("Shrink Tab"));
    for (auto* b : ui.cmdExpand) placeOnTab(b, 180, 6180, 345, 315);
    ui.cmdExpand[1]->hide();
}

void buildSqlWindow(QWidget* page, DesignerUi& ui)
{
    ui.TabSQL = makeControl<ui::TabStrip>(page, "TabSQL");
    // The strip's top of 3840 lands at 3480 on the page, and the strip reaches down to 6195 in
    // TabDesigner's coordinates.
    placeOnTab(ui.TabSQL, 120, 3840, 10335, 2355);
    // Expanded, the strip lies over the panel: the room beside its tabs must not show through.
    ui.TabSQL->setAutoFillBackground(true);
    QWidget* pages[7];
    QStringList captions;
    // One page per statement kind, captioned " [NAME]", comes first, followed by the criteria grid
    // and the scratch pad. sqlgen::tabOf, kCriteriaTab and kScratchTab pick pages by index, so
    // they must agree with this order.
    for (const StatementKindSyntax& kind : kStatementKindSyntax)
        captions << QStringLiteral(" [%1]").arg(QLatin1String(kind.name));
    captions << QStringLiteral("Edit WHERE Criteria") << QStringLiteral("SQL Scratch Pad");
    for (int i = 0; i < 7; ++i) {
        pages[i] = new QWidget;
        ui.TabSQL->addTab(pages[i], captions[i]);
    }
    // kindPage maps a statement kind to its page through sqlgen::tabOf.
    const auto kindPage = [&pages](StatementKind kind) { return pages[sqlgen::tabOf(kind)]; };
    // The SELECT tab carries a picture at design time; the load removes it.
    ui.TabSQL->tabBar()->setTabIcon(sqlgen::tabOf(StatementKind::Select), icons::PictureIcon(QStringLiteral("sql")));

    // Each kind's page holds its own controls around its box, so the pages are built one by one.
    // 0 SELECT
    ui.txtSQL = makeStatementBox(kindPage(StatementKind::Select), StatementKind::Select);
    placeOnSql(ui.txtSQL, 90, 360, 10155, 1665);
    ui.chkDistinct =
        makeControl<ui::CheckBox>(kindPage(StatementKind::Select), "chkDistinct", -1, QStringLiteral("  Distinct :"));
    // Laid out right to left, the caption reads before its check box.
    ui.chkDistinct->setLayoutDirection(Qt::RightToLeft);
    placeOnSql(ui.chkDistinct, 8760, 2070, 1440, 255);

    // 1 UPDATE: the text and the SET grid on a strip of their own
    ui.TabSQLUpdate = makeControl<ui::TabStrip>(kindPage(StatementKind::Update), "TabSQLUpdate");
    placeOnSql(ui.TabSQLUpdate, 90, 360, 10155, 1890);
    auto* updText = new QWidget;
    auto* updGrid = new QWidget;
    ui.TabSQLUpdate->addTab(updText, QStringLiteral("SQL"));
    ui.TabSQLUpdate->addTab(updGrid, QStringLiteral("Add [SET] Criteria"));
    ui.txtSQLUpdate = makeStatementBox(updText, StatementKind::Update);
    placeOnSql(ui.txtSQLUpdate, 60, 390, 10035, 1395);
    // The labels name the grid's two lines; the binding sets them level with the lines.
    ui.lblSetField = makeControl<QLabel>(updGrid, "lblSetField", -1, QStringLiteral("Field :"));
    placeOnSql(ui.lblSetField, 60, 420, 900, 255);
    ui.lblSetValue = makeControl<QLabel>(updGrid, "lblSetValue", -1, QStringLiteral("SET :"));
    placeOnSql(ui.lblSetValue, 60, 720, 900, 255);
    // The SET grid starts at 1020, just right of its 900-twip labels at 60.
    ui.dgrEditSetUpdate = makeControl<ui::DataGrid>(updGrid, "dgrEditSetUpdate");
    placeOnSql(ui.dgrEditSetUpdate, 1020, 390, 8565, 1395);
    ui.dgrEditSetUpdate->setFitColumnsToContents(true);  // field names as captions, shown whole
    const char* hideTips[] = {"Hide Fields with no Criteria", "Show all Fields"};
    // Hide and Show share one place, and Show starts hidden.
    for (int i = 0; i < 2; ++i) {
        ui.cmdHideUpdateFields[size_t(i)] =
            makePictureButton(updGrid, "cmdHideUpdateFields", i, i == 0 ? "fields-hide" : "fields-show",
                              QString::fromLatin1(hideTips[i]));
        placeOnSql(ui.cmdHideUpdateFields[size_t(i)], 9660, 390, 375, 435);
    }
    ui.cmdHideUpdateFields[1]->hide();

    // 2 DELETE; the target lists take picks only
    ui.lblDelTable =
        makeControl<QLabel>(kindPage(StatementKind::Delete), "lblDelTable", -1, QStringLiteral("DELETE From Table:"));
    placeOnSql(ui.lblDelTable, 90, 420, 1800, 255);
    ui.cmbDelTable = makeControl<ui::ComboBox>(kindPage(StatementKind::Delete), "cmbDelTable");
    // The DELETE target combo is locked, so a table can only be picked from the list.
    ui.cmbDelTable->setLocked(true);
    placeOnSql(ui.cmbDelTable, 1950, 360, 3600, 330);
    ui.txtSQLDelete = makeStatementBox(kindPage(StatementKind::Delete), StatementKind::Delete);
    placeOnSql(ui.txtSQLDelete, 90, 750, 10155, 1575);

    // 3 APPEND: the text with its target, and the field mapping
    ui.TabAppend = makeControl<ui::TabStrip>(kindPage(StatementKind::Append), "TabAppend");
    placeOnSql(ui.TabAppend, 90, 360, 10155, 1890);
    auto* appText = new QWidget;
    auto* appMap = new QWidget;
    ui.TabAppend->addTab(appText, QStringLiteral("SQL"));
    ui.TabAppend->addTab(appMap, QStringLiteral("&Add [APPEND] Values"));
    ui.lblAppendTable = makeControl<QLabel>(appText, "lblAppendTable", -1, QStringLiteral("APPEND Into Table:"));
    placeOnSql(ui.lblAppendTable, 60, 420, 1800, 255);
    ui.cmbAppendTable = makeControl<ui::ComboBox>(appText, "cmbAppendTable");
    // The APPEND target combo is locked and sorted.
    ui.cmbAppendTable->setLocked(true);
    ui.cmbAppendTable->setSorted(true);
    placeOnSql(ui.cmbAppendTable, 1920, 360, 3600, 330);
    ui.txtSQLAppend = makeStatementBox(appText, StatementKind::Append);
    placeOnSql(ui.txtSQLAppend, 60, 720, 10035, 1095);
    ui.lblAppendField = makeControl<QLabel>(appMap, "lblAppendField", -1, QStringLiteral("Field :"));
    placeOnSql(ui.lblAppendField, 60, 420, 1200, 255);
    ui.lblAppendTo = makeControl<QLabel>(appMap, "lblAppendTo", -1, QStringLiteral("APPEND To :"));
    placeOnSql(ui.lblAppendTo, 60, 720, 1200, 255);
    ui.dgrAppend = makeControl<ui::DataGrid>(appMap, "dgrAppend");
    placeOnSql(ui.dgrAppend, 1320, 390, 8775, 1395);
    ui.dgrAppend->setFitColumnsToContents(true);  // field names as captions, shown whole
    // Dropped under a mapping cell by its button, over the grid.
    ui.lstAppendFields = makeControl<ui::ListBox>(appMap, "lstAppendFields");
    placeOnSql(ui.lstAppendFields, 1320, 1020, 2400, 660);
    // The field list starts hidden until a mapping cell's button drops it.
    ui.lstAppendFields->hide();

    // 4 MAKE TABLE
    ui.lblMakeTable =
        makeControl<QLabel>(kindPage(StatementKind::MakeTable), "lblMakeTable", -1, QStringLiteral("MAKE Table:"));
    placeOnSql(ui.lblMakeTable, 90, 420, 1200, 255);
    // The new table's name is typed here. Add and Remove share one place: Add starts disabled and
    // Remove starts hidden.
    ui.txtMakeTable = makeControl<ui::TextBox>(kindPage(StatementKind::MakeTable), "txtMakeTable");
    ui.txtMakeTable->setToolTip(QStringLiteral("Enter the name of the Table you wish to create"));
    placeOnSql(ui.txtMakeTable, 1350, 360, 3600, 330);
    const char* makeTips[] = {"Add Table to SQL", "Remove Table From SQL"};
    for (int i = 0; i < 2; ++i) {
        ui.cmdAddMakeTable[size_t(i)] =
            makePictureButton(kindPage(StatementKind::MakeTable), "cmdAddMakeTable", i,
                              i == 0 ? "table-add" : "table-remove", QString::fromLatin1(makeTips[i]));
        placeOnSql(ui.cmdAddMakeTable[size_t(i)], 5040, 360, 465, 330);
    }
    ui.cmdAddMakeTable[0]->setEnabled(false);
    ui.cmdAddMakeTable[1]->hide();
    ui.txtSQLInto = makeStatementBox(kindPage(StatementKind::MakeTable), StatementKind::MakeTable);
    placeOnSql(ui.txtSQLInto, 90, 750, 10155, 1575);

    // 5 criteria grid
    ui.dgrSQL = makeControl<ui::DataGrid>(pages[sqlgen::kCriteriaTab], "dgrSQL");
    placeOnSql(ui.dgrSQL, 90, 360, 9645, 1905);
    ui.dgrSQL->setFitColumnsToContents(true);  // field names as captions, shown whole
    ui.dgrSQL->setAllowAddNew(true);           // a new OR row typed on the last line
    const char* gridTips[] = {"Hide Fields with no Criteria", "Show all Fields"};
    for (int i = 0; i < 2; ++i) {
        ui.cmdHideFields[size_t(i)] =
            makePictureButton(pages[sqlgen::kCriteriaTab], "cmdHideFields", i, i == 0 ? "fields-hide" : "fields-show",
                              QString::fromLatin1(gridTips[i]));
        placeOnSql(ui.cmdHideFields[size_t(i)], 9810, 360, 375, 435);
    }
    ui.cmdHideFields[1]->hide();

    // 6 scratch pad
    ui.txtSQLScratchPad = makeControl<ui::RichTextBox>(pages[sqlgen::kScratchTab], "txtSQLScratchPad");
    // The scratch pad takes plain text only.
    ui.txtSQLScratchPad->setAcceptRichText(false);
    placeOnSql(ui.txtSQLScratchPad, 90, 360, 9525, 1665);
    const char* padTips[] = {"Open SQL Text File", "Save Scratch SQL",
                             "New Query - Take a copy of the current Query SQL"};
    // Index order is not page order: copy, index 2, sits on top at 420, then open at 960, then
    // save at 1500. Save starts disabled.
    const int padTops[] = {960, 1500, 420};
    const char* padIcons[] = {"open", "save", "copy-sql"};
    for (int i = 0; i < 3; ++i) {
        ui.cmdSQLScratchPadOptions[size_t(i)] = makePictureButton(pages[sqlgen::kScratchTab], "cmdSQLScratchPadOptions",
                                                                  i, padIcons[i], QString::fromLatin1(padTips[i]));
        placeOnSql(ui.cmdSQLScratchPadOptions[size_t(i)], 9690, padTops[i], 465, 435);
    }
    ui.cmdSQLScratchPadOptions[1]->setEnabled(false);
    // The query-name label has no caption here and runs along the bottom of the scratch pad page.
    ui.lblQueryName = makeControl<QLabel>(pages[sqlgen::kScratchTab], "lblQueryName");
    placeOnSql(ui.lblQueryName, 120, 2040, 6975, 255);

    // The window is laid out with the criteria grid in front.
    ui.TabSQL->setTab(sqlgen::kCriteriaTab);
}

}  // namespace

// The panel must be built before the SQL window, because the expand buttons it makes are raised
// only after TabSQL exists.
void BuildQueryTab(QWidget* page, DesignerUi& ui)
{
    buildPanel(page, ui);
    buildSqlWindow(page, ui);
    // Later siblings stack above earlier ones. Without these raises, TabSQL would cover the expand
    // buttons, whose top of 6180 reaches into the strip's 3840 to 6195 span.
    ui.cmdExpand[0]->raise();
    ui.cmdExpand[1]->raise();
}

}  // namespace tvl::window
