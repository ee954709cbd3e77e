/*
 * Handles the results grid's column choice, its sorting and its split views. A heading click
 * records the column in the shared form state and enables the sort buttons. A cell click clears
 * the choice, and ResetResultsColumn also disables the buttons. The buttons and the right-click
 * popup both go through sort, which reorders rsQueryResults on the chosen field and rebinds the
 * grid. The two split buttons add views and remove the last one.
 */
#include "designer/run/ResultsGrid.h"

#include "core/DesignerGlobalDeclarations.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace tvl::run {

void ResultsGrid::connect()
{
    // Grid signals use direct connections, so each handler runs inside the grid's own emission.
    ui::DataGrid* grid = ui_.dgrQueryResults;
    grid->setAllowUpdate(false);
    QObject::connect(
        grid, &ui::DataGrid::HeadClick, &form_, [this](int c) { dgrQueryResults_HeadClick(c); }, Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::Click, &form_, [this] { dgrQueryResults_Click(); }, Qt::DirectConnection);
    QObject::connect(
        grid, &ui::DataGrid::MouseDown, &form_,
        [this](int b, int s, int x, int y) { dgrQueryResults_MouseDown(b, s, x, y); }, Qt::DirectConnection);
    QObject::connect(ui_.cmdAsc, &ui::CommandButton::Click, &form_, [this] { cmdAsc_Click(); });
    QObject::connect(ui_.cmdDesc, &ui::CommandButton::Click, &form_, [this] { cmdDesc_Click(); });
    QObject::connect(ui_.cmdResAddSplit, &ui::CommandButton::Click, &form_, [this] { cmdResAddSplit_Click(); });
    QObject::connect(ui_.cmdResDeleteSplit, &ui::CommandButton::Click, &form_, [this] { cmdResDeleteSplit_Click(); });
    QObject::connect(ui_.mnuSortAsc, &QAction::triggered, &form_, [this] { mnuSortAsc_Click(); });
    QObject::connect(ui_.mnuSortDesc, &QAction::triggered, &form_, [this] { mnuSortDesc_Click(); });
}

void ResultsGrid::dgrQueryResults_HeadClick(int ColIndex)
{
    // The column is kept by position, and sort checks it against the open recordset's field count.
    state_.mResultsColumn = ColIndex;
    state_.mResultsColumnChosen = true;
    ui_.cmdAsc->setEnabled(true);
    ui_.cmdDesc->setEnabled(true);
}

void ResultsGrid::dgrQueryResults_Click()
{
    state_.mResultsColumnChosen = false;
    ui_.cmdAsc->setEnabled(false);
    ui_.cmdDesc->setEnabled(false);
}

void ResultsGrid::ResetResultsColumn()
{
    // mResultsColumnChosen is left as it is, but with both buttons disabled the right-click menu
    // stays closed until a heading is clicked again.
    state_.mResultsColumn = 0;
    ui_.cmdAsc->setEnabled(false);
    ui_.cmdDesc->setEnabled(false);
}

void ResultsGrid::dgrQueryResults_MouseDown(int Button, int /*Shift*/, int /*X*/, int /*Y*/)
{
    // The menu opens only for button 2 while a heading choice stands and a sort button is enabled.
    if (Button != 2 || !state_.mResultsColumnChosen || !(ui_.cmdAsc->isEnabled() || ui_.cmdDesc->isEnabled())) return;
    // Only the two sort entries and their separator are made visible. Other entries keep their
    // visibility, except mnuDropTable, which is hidden below.
    for (QAction* a : ui_.mnuSortoptions->actions()) {
        const QString name = a->objectName();
        if (name == QLatin1String("mnuSortAsc") || name == QLatin1String("mnuSep1") ||
            name == QLatin1String("mnuSortDesc"))
            a->setVisible(true);
    }
    ui_.mnuDropTable->setVisible(false);
    ui_.mnuSortoptions->popup(QCursor::pos());
}

void ResultsGrid::cmdAsc_Click() { sort("ASC"); }
void ResultsGrid::cmdDesc_Click() { sort("DESC"); }

void ResultsGrid::sort(const char* direction)
{
    const RecordsetPtr& rs = G().rsQueryResults;
    // A closed or missing recordset, or no valid column, leaves the order as it is.
    if (state_.mResultsColumn < 0 || !rs || rs->State() != adStateOpen) return;
    if (state_.mResultsColumn >= rs->FieldCount()) return;
    // The field by its position, written as a quoted name so that any name is one name.
    QString name = rs->FieldAt(state_.mResultsColumn).name;
    // Embedded quotes are doubled, so a field named a"b sorts as "a""b" ASC.
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    // The grid is rebound only when the recordset accepted the sort.
    if (rs->SetSort(QLatin1Char('"') + name + QStringLiteral("\" ") + QLatin1String(direction)).isOk())
        (void)ui_.dgrQueryResults->ReBind();
}

void ResultsGrid::cmdResAddSplit_Click()
{
    (void)ui_.dgrQueryResults->addSplit();
    // With at least two splits there is one to delete.
    ui_.cmdResDeleteSplit->setEnabled(true);
}

void ResultsGrid::cmdResDeleteSplit_Click()
{
    ui::DataGrid* grid = ui_.dgrQueryResults;
    (void)grid->removeSplit(grid->Splits() - 1);
    // The last split is always the one removed, and when a single split remains, Delete is
    // disabled.
    if (grid->Splits() == 1) ui_.cmdResDeleteSplit->setEnabled(false);
}

}  // namespace tvl::run
