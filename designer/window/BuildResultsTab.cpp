// Tab 4, Query Results: the results grid, the run's message, sorting and splitting, the export.
#include "designer/window/DesignerBuild.h"
#include "designer/window/WrappingButton.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RichTextBox.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>

namespace tvl::window {

void BuildResultsTab(QWidget& form, QWidget* page, DesignerUi& ui)
{
    ui.fraQRGrid = makeControl<QGroupBox>(page, "fraQRGrid", -1, QStringLiteral(" Query Results "));
    // The frame's top of 1320... The results frame's top of 420 lands at 60 on the page, once the
    // 360-twip tab row is subtracted.
    placeOnTab(ui.fraQRGrid, 120, 420, 10335, 5040);
    ui.dgrQueryResults = makeControl<ui::DataGrid>(ui.fraQRGrid, "dgrQueryResults");
    ui::setGeometryTwips(ui.dgrQueryResults, 90, 300, 10155, 4650);
    // Headers and values shown whole up to a third of the grid; a longer value's cell gives it
    // as a tool tip.
    ui.dgrQueryResults->setFitColumnsToContents(true);
    // Fitting stops at 3400 twips, about a third of the grid's 10155.
    ui.dgrQueryResults->setMaxFitWidth(3400);

    ui.txtSQLErrors = makeControl<ui::RichTextBox>(page, "txtSQLErrors");
    // The message box is locked, so it only displays the run's text.
    ui.txtSQLErrors->setLocked(true);
    placeOnTab(ui.txtSQLErrors, 210, 5550, 5475, 825);

    // picSortSplit is a plain container, and the frame fills it exactly at 0, 0 with the same
    // size.
    ui.picSortSplit = makeControl<QWidget>(page, "picSortSplit");
    placeOnTab(ui.picSortSplit, 5790, 5550, 2505, 855);
    ui.fraQueryResults =
        makeControl<QGroupBox>(ui.picSortSplit, "fraQueryResults", -1, QStringLiteral("Sort && Split Results "));
    ui::setGeometryTwips(ui.fraQueryResults, 0, 0, 2505, 855);
    ui.cmdAsc = makePictureButton(ui.fraQueryResults, "cmdAsc", -1, "sort-asc", QStringLiteral("Sort Asc"));
    ui::setGeometryTwips(ui.cmdAsc, 120, 270, 435, 375);
    ui.cmdDesc = makePictureButton(ui.fraQueryResults, "cmdDesc", -1, "sort-desc", QStringLiteral("Sort Desc"));
    ui::setGeometryTwips(ui.cmdDesc, 660, 270, 435, 375);
    ui.cmdResAddSplit =
        makePictureButton(ui.fraQueryResults, "cmdResAddSplit", -1, "split-add", QStringLiteral("Add Split"));
    ui::setGeometryTwips(ui.cmdResAddSplit, 1260, 270, 465, 375);
    ui.cmdResDeleteSplit =
        makePictureButton(ui.fraQueryResults, "cmdResDeleteSplit", -1, "split-remove", QStringLiteral("Remove Split"));
    ui::setGeometryTwips(ui.cmdResDeleteSplit, 1830, 270, 465, 375);
    // Only Add Split starts enabled. Sort Asc, Sort Desc and Remove Split start disabled.
    ui.cmdAsc->setEnabled(false);
    ui.cmdDesc->setEnabled(false);
    ui.cmdResDeleteSplit->setEnabled(false);

    ui.fraExcel = makeControl<QGroupBox>(page, "fraExcel");
    placeOnTab(ui.fraExcel, 8340, 5550, 2115, 825);
    ui.cmdExcel =
        makeControl<WrappingButton>(ui.fraExcel, "cmdExcel", -1, QStringLiteral("Export Query Results to Excel"));
    ui::setGeometryTwips(ui.cmdExcel, 90, 120, 1935, 615);
    // The export button starts disabled.
    ui.cmdExcel->setEnabled(false);

    // The results grid's popup menu; it never appears in a menu bar.
    ui.mnuSortoptions = makeControl<QMenu>(&form, "mnuSortoptions", -1, QStringLiteral("Options"));
    // addItem appends an action and gives it a control name, so each menu entry can be found by
    // name.
    auto addItem = [&](const char* name, const QString& text) {
        auto* a = ui.mnuSortoptions->addAction(text);
        ui::setControlName(a, QString::fromLatin1(name));
        return a;
    };
    ui.mnuSortAsc = addItem("mnuSortAsc", QStringLiteral("Sort Ascending"));
    // The named separator falls between Sort Ascending and Sort Descending.
    ui::setControlName(ui.mnuSortoptions->addSeparator(), QStringLiteral("mnuSep1"));
    ui.mnuSortDesc = addItem("mnuSortDesc", QStringLiteral("Sort Descending"));
    ui.mnuDropTable = addItem("mnuDropTable", QStringLiteral("Drop/Remove Table"));
    // Drop/Remove Table starts hidden.
    ui.mnuDropTable->setVisible(false);
}

}  // namespace tvl::window
