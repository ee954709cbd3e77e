/*
 * Shows a recordset model in one or more side-by-side panes ("splits") and turns their Qt signals
 * into the grid's own events (Click, Scroll, HeadClick, ButtonClick, MouseDown, KeyDown,
 * RowColChange, Error). Every pane shares the same model and selection model, so there is one
 * current cell however many splits there are. Per-column settings live in columns_ and are written
 * into each pane by applyColumns. When fitting is on, widths follow content through fitColumns.
 * Large grids only measure the columns in view, and fit holds (fitHolds_) defer all fitting until
 * released or flushed by fitHeldColumns.
 */
#include "platform/ui/DataGrid.h"

#include "platform/runtime/Errors.h"
#include "platform/ui/CellButtonDelegate.h"
#include "platform/ui/KeyCodes.h"
#include "platform/ui/Twips.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <algorithm>
#include <utility>

namespace tvl::ui {

DataGrid::DataGrid(QWidget* parent)
    : QWidget(parent), model_(new RecordsetModel(this)), selection_(new QItemSelectionModel(model_, this)),
      splitter_(new QSplitter(Qt::Horizontal, this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    splitter_->setChildrenCollapsible(false);
    // Model edit and data-error signals are passed straight through, so BeforeColUpdate,
    // AfterColUpdate and Error reach handlers inside the model's own call.
    connect(model_, &RecordsetModel::BeforeColUpdate, this, &DataGrid::BeforeColUpdate, Qt::DirectConnection);
    connect(model_, &RecordsetModel::AfterColUpdate, this, &DataGrid::AfterColUpdate, Qt::DirectConnection);
    connect(model_, &RecordsetModel::DataError, this, &DataGrid::Error, Qt::DirectConnection);
    // Reacting to the shared selection model catches a current-cell change made from any pane or
    // from code.
    connect(selection_, &QItemSelectionModel::currentChanged, this, &DataGrid::onCurrentChanged, Qt::DirectConnection);
    addSplit();
    // Connected after the first pane, so its header has taken a reset in (and forgotten its
    // sections) before the column settings are applied again and the widths fitted.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        // Settings survive a reset only when the column count stays the same. A refresh from 5 to
        // 5 columns keeps widths and flags, while 5 to 7 resets all 7 to defaults.
        if (int(columns_.size()) != model_->columnCount()) columns_.assign(size_t(model_->columnCount()), Column());
        for (QTableView* p : panes_) applyColumns(p);
        fitColumns();
    });
    // A fitting grid follows every change of what its columns show.
    auto refit = [this] { fitColumns(); };
    // Only the changed columns tl..br are measured again, not the whole grid.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br) { fitColumns(tl.column(), br.column()); });
    connect(model_, &QAbstractItemModel::rowsInserted, this, refit);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, refit);
    connect(model_, &QAbstractItemModel::layoutChanged, this, refit);
    connect(model_, &QAbstractItemModel::headerDataChanged, this, [this](Qt::Orientation o, int first, int last) {
        if (o != Qt::Horizontal) return;
        // A caption that changed must be measured again, so its cached width is forgotten. first
        // is clamped at 0 and the loop stops at the last known column.
        for (int c = std::max(first, 0); c <= last && c < int(columns_.size()); ++c) columns_[size_t(c)].captionPx = -1;
        fitColumns(first, last);
    });
}

void DataGrid::setFitColumnsToContents(bool fit)
{
    // Held work is flushed while fit_ is still true; otherwise fitColumns would return at once and
    // those columns would stay unmeasured.
    if (!fit) fitHeldColumns();  // the widths fitted so far stay when fitting stops
    fit_ = fit;
    if (fit_) {
        // Turning fitting on drops every width set in twips, so all columns follow their contents
        // again.
        for (Column& c : columns_) c.fixed = false;
        fitColumns();
    } else {
        // With fitting off, the stored twips widths come back for the columns that had one.
        for (QTableView* p : panes_) applyColumns(p);
    }
}

void DataGrid::setMaxFitWidth(int twips)
{
    // A negative value is treated as 0, which fitColumn reads as no cap.
    maxFitTwips_ = std::max(twips, 0);
    fitColumns();
}

void DataGrid::fitColumns(int first, int last)
{
    // Nothing is fitted while a recordset is being bound; setDataSource fits once afterwards.
    if (!fit_ || binding_ || panes_.empty()) return;
    // A last of -1 or past the end means up to the last column. For example, fitColumns(3, -1) on
    // 10 columns covers 3..9.
    if (last < 0 || last >= int(columns_.size())) last = int(columns_.size()) - 1;
    first = std::max(first, 0);
    // Under a hold, the requested range is merged into the held one. Holding 2..4 and then asking
    // for 6..8 leaves 2..8 to fit on release.
    if (fitHolds_ > 0 && first <= last) {
        heldFirst_ = heldLast_ < 0 ? first : std::min(heldFirst_, first);
        heldLast_ = std::max(heldLast_, last);
        // Large grids mark the columns stale as well, so the next in-view pass remeasures them.
        if (large())
            for (int c = first; c <= last; ++c) columns_[size_t(c)].fitted = false;
        return;
    }
    if (large()) {
        for (int c = first; c <= last; ++c) columns_[size_t(c)].fitted = false;
        // A change to columns out of view waits until they come into it: a button set on each of
        // a hundred thousand columns costs no look at the view.
        if (inViewLast_ >= 0 && (last < inViewFirst_ || first > inViewLast_) &&
            !(first == 0 && last == int(columns_.size()) - 1))
            return;
        fitColumnsInView();
        return;
    }
    // emptyPx is measured once per call and shared by all columns in the range.
    int emptyPx = -1;
    for (int c = first; c <= last; ++c) fitColumn(c, emptyPx);
}

void DataGrid::fitColumnsInView()
{
    // fittingInView_ stops re-entry from the scroll or resize signals that a new width triggers.
    if (!fit_ || binding_ || panes_.empty() || !large() || fittingInView_) return;
    if (fitHolds_ > 0) {
        // Under a hold, the pass is only remembered; fitHeldColumns runs it later.
        heldInView_ = true;
        return;
    }
    fittingInView_ = true;  // a width set below scrolls or resizes, which asks again
    const QHeaderView* header = panes_.front()->horizontalHeader();
    int width = 0;
    // The widest pane decides how far columns count as in view.
    for (const QTableView* p : panes_) width = std::max(width, p->viewport()->width());
    int visual = std::max(header->visualIndexAt(0), 0);
    // covered starts at the first column's viewport position, which is negative when that column
    // is partly scrolled off. With a viewport of 300 px, a column at -40 that is 100 px wide
    // leaves covered at 60 after it.
    int covered = header->sectionViewportPosition(header->logicalIndex(visual));
    int emptyPx = -1;
    // The in-view range starts empty. If no visible column is met, inViewLast_ stays -1 and
    // fitColumns skips no later change.
    inViewFirst_ = int(columns_.size());
    inViewLast_ = -1;
    for (; visual < header->count() && covered < width; ++visual) {
        const int c = header->logicalIndex(visual);
        // Hidden columns add no width and do not count as in view.
        if (c < 0 || c >= int(columns_.size()) || !columns_[size_t(c)].visible) continue;
        if (!columns_[size_t(c)].fitted) {
            fitColumn(c, emptyPx);
            columns_[size_t(c)].fitted = true;
        }
        covered += header->sectionSize(c);
        inViewFirst_ = std::min(inViewFirst_, c);
        inViewLast_ = std::max(inViewLast_, c);
    }
    fittingInView_ = false;
}

void DataGrid::fitColumn(int c, int& emptyPx)
{
    Column& column = columns_[size_t(c)];
    // A hidden column is not measured, and neither is one given a width in twips while fitting
    // (fixed).
    if (!column.visible || column.fixed) return;
    QTableView* pane = panes_.front();
    // Measured with the fonts the pane is shown with, also while it is still hidden.
    pane->ensurePolished();
    pane->horizontalHeader()->ensurePolished();
    // Only the first kFitRows rows are measured, so the cost does not grow with the row count.
    const int rows = std::min(model_->rowCount(), kFitRows);
    const int buttonWidth = pane->verticalHeader()->defaultSectionSize();  // the button is square
    // The caption width is cached per column until a header change, font change or style change
    // clears it.
    if (column.captionPx < 0) column.captionPx = pane->horizontalHeader()->sectionSizeHint(c);
    int width = 0;
    // The grid line takes one pixel of each cell.
    const int extra = (column.button ? buttonWidth : 0) + (pane->showGrid() ? 1 : 0);
    for (int r = 0; r < rows; ++r) {
        const QVariant v = model_->value(r, c);
        // Empty cells are all alike: the first one met is measured for all of them.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
            if (emptyPx < 0) emptyPx = pane->sizeHintForIndex(model_->index(r, c)).width();
            width = std::max(width, emptyPx + extra);
            continue;
        }
        width = std::max(width, pane->sizeHintForIndex(model_->index(r, c)).width() + extra);
    }
    // The result is the widest cell plus extra, capped by maxFitTwips_, but never below the
    // caption. Cells of 80 px with a button of 20 px and a grid line give 101. A cap of 90 px
    // lowers that to 90, and a caption of 95 px raises it to 95.
    if (maxFitTwips_ > 0) width = std::min(width, twipsToPixelsX(maxFitTwips_, this));
    width = std::max(width, column.captionPx);
    // Width is set only where it differs, so an unchanged column does not make a pane lay out
    // again.
    for (QTableView* p : panes_)
        if (p->columnWidth(c) != width) p->setColumnWidth(c, width);
}

void DataGrid::releaseFitting()
{
    // A release without a matching hold is ignored.
    if (fitHolds_ > 0 && --fitHolds_ == 0) fitHeldColumns();
}

// Fits what the holds kept back, now; the holds stay.
void DataGrid::fitHeldColumns()
{
    if (heldLast_ < 0 && !heldInView_) return;
    const int first = heldFirst_, last = heldLast_;
    const bool inView = heldInView_;
    heldFirst_ = heldLast_ = -1;
    heldInView_ = false;
    // Holds are zeroed so fitColumns actually fits instead of recording the range again; they are
    // put back afterwards. A held range takes precedence over a held view pass, since fitColumns
    // on a large grid runs the view pass itself.
    const int holds = std::exchange(fitHolds_, 0);
    if (last >= 0)
        fitColumns(first, last);
    else if (inView)
        fitColumnsInView();
    fitHolds_ = holds;
}

QTableView* DataGrid::addSplit()
{
    // Each new pane shares the grid's model and selection model, so the current cell and selection
    // stay in step across splits.
    auto* pane = new QTableView(splitter_);
    pane->setModel(model_);
    pane->setSelectionModel(selection_);
    pane->setSelectionBehavior(QAbstractItemView::SelectItems);
    pane->setSelectionMode(QAbstractItemView::SingleSelection);
    pane->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                          QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    pane->setWordWrap(false);
    // Fixed row heights: the views never measure rows, so a million rows cost what ten do.
    QHeaderView* rows = pane->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    // The row height is the font height plus 6 px, and it is also the side of the square cell
    // button (see fitColumn).
    rows->setDefaultSectionSize(pane->fontMetrics().height() + 6);
    rows->setMinimumSectionSize(1);
    rows->setFixedWidth(twipsToPixelsX(255, pane));
    QHeaderView* cols = pane->horizontalHeader();
    cols->setSectionResizeMode(QHeaderView::Interactive);
    cols->setMinimumSectionSize(1);  // a width given in twips holds, however narrow
    cols->setSectionsClickable(true);
    cols->setHighlightSections(false);
    connect(cols, &QHeaderView::sectionClicked, this, &DataGrid::HeadClick, Qt::DirectConnection);
    auto* delegate = new CellButtonDelegate(pane, [this](int c) { return ColumnButton(c); });
    pane->setItemDelegate(delegate);
    connect(delegate, &CellButtonDelegate::buttonClicked, this, &DataGrid::ButtonClick, Qt::DirectConnection);
    // Vertical scrolling is mirrored into every other pane. syncingScroll_ stops each mirrored
    // setValue from mirroring back again.
    connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, pane](int v) {
        if (syncingScroll_) return;
        syncingScroll_ = true;
        for (QTableView* other : panes_)
            if (other != pane) other->verticalScrollBar()->setValue(v);
        syncingScroll_ = false;
    });
    pane->installEventFilter(this);
    pane->viewport()->installEventFilter(this);  // mouse presses; a wider view shows columns to fit
    connect(pane, &QAbstractItemView::clicked, this, &DataGrid::Click, Qt::DirectConnection);
    connect(pane->verticalScrollBar(), &QScrollBar::valueChanged, this, &DataGrid::Scroll, Qt::DirectConnection);
    connect(pane->horizontalScrollBar(), &QScrollBar::valueChanged, this, &DataGrid::Scroll, Qt::DirectConnection);
    connect(pane->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { fitColumnsInView(); });
    // A new split opens at the rows the first pane shows.
    if (!panes_.empty()) pane->verticalScrollBar()->setValue(panes_.front()->verticalScrollBar()->value());
    panes_.push_back(pane);
    // The new pane gets the current column settings before the fit that follows.
    applyColumns(pane);
    fitColumns();
    return pane;
}

Status DataGrid::removeSplit(int i)
{
    // Both failures return an error and leave the panes as they were; the last split is never
    // removed.
    if (i < 0 || i >= Splits())
        return errors::invalidPropertyValue(QStringLiteral("Splits.Remove"),
                                            QStringLiteral("Invalid split index %1").arg(i));
    if (Splits() == 1)
        return errors::invalidPropertyValue(QStringLiteral("Splits.Remove"),
                                            QStringLiteral("A grid keeps at least one split"));
    QTableView* pane = panes_[size_t(i)];
    // The pane is taken out of panes_ before it is deleted, so no later walk over panes_ reaches
    // it.
    panes_.erase(panes_.begin() + i);
    delete pane;
    return {};
}

QTableView* DataGrid::split(int i) const { return i >= 0 && i < Splits() ? panes_[size_t(i)] : nullptr; }

Status DataGrid::setDataSource(const RecordsetPtr& rs)
{
    // binding_ keeps the model-reset handler from fitting. resetColumns then restores default
    // settings and fits once.
    binding_ = true;
    const Status s = model_->setRecordset(rs);
    binding_ = false;
    resetColumns();
    return s;
}

Status DataGrid::ReBind()
{
    // Refreshing keeps the column settings. The current cell is restored only if its row still
    // exists, and a column of -1 becomes 0.
    const int row = Row(), col = Col();
    const Status s = model_->refresh();
    if (row >= 0 && row < model_->rowCount()) setCurrentCell(row, std::max(col, 0));
    return s;
}

Status DataGrid::showRecordset(const RecordsetPtr& rs)
{
    // The same recordset object with an unchanged field count is only refreshed, which keeps
    // widths and flags. Anything else is bound anew, resetting the columns.
    if (rs && DataSource() == rs && ColumnCount() == rs->FieldCount()) return ReBind();
    return setDataSource(rs);
}

void DataGrid::resetColumns()
{
    // Forgetting the in-view range means no change is skipped as out of view until the next view
    // pass.
    inViewLast_ = -1;
    columns_.assign(size_t(model_->columnCount()), Column());
    for (QTableView* p : panes_) applyColumns(p);
    fitColumns();
}

void DataGrid::applyColumns(QTableView* pane) const
{
    pane->setWordWrap(std::any_of(columns_.begin(), columns_.end(), [](const Column& c) { return c.wrap; }));
    // A header with no section hidden (as every reset leaves it) needs no word for the columns
    // shown: a grid of a hundred thousand columns is not walked through the header.
    const bool noneHidden = pane->horizontalHeader()->hiddenSectionCount() == 0;
    for (int c = 0; c < int(columns_.size()); ++c) {
        const Column& column = columns_[size_t(c)];
        if (!column.visible || !noneHidden) pane->setColumnHidden(c, !column.visible);
        // A stored width applies when fitting is off, or when the column was fixed while fitting.
        if (column.widthPx >= 0 && (!fit_ || column.fixed)) pane->setColumnWidth(c, column.widthPx);
    }
}

bool DataGrid::ColumnVisible(int col) const
{
    return col >= 0 && col < int(columns_.size()) && columns_[size_t(col)].visible;
}

void DataGrid::setColumnVisible(int col, bool visible)
{
    // An out-of-range column or an unchanged value does nothing.
    if (col < 0 || col >= int(columns_.size()) || columns_[size_t(col)].visible == visible) return;
    columns_[size_t(col)].visible = visible;
    for (QTableView* p : panes_) p->setColumnHidden(col, !visible);
    if (large()) {  // the columns in view may be others now
        columns_[size_t(col)].fitted = false;
        fitColumnsInView();
    } else {
        fitColumns(col, col);
    }
}

int DataGrid::ColumnWidth(int col) const
{
    if (col < 0 || col >= int(columns_.size())) return 0;
    // Held fits are flushed first, so the width returned (in twips) is the one shown.
    const_cast<DataGrid*>(this)->fitHeldColumns();
    return pixelsToTwipsX(panes_.front()->horizontalHeader()->sectionSize(col), this);
}

void DataGrid::setColumnWidth(int col, int twips)
{
    // A negative width is ignored. While fitting, the column becomes fixed until fitting is turned
    // on again.
    if (col < 0 || col >= int(columns_.size()) || twips < 0) return;
    columns_[size_t(col)].widthPx = twipsToPixelsX(twips, this);
    if (fit_) columns_[size_t(col)].fixed = true;
    for (QTableView* p : panes_) p->setColumnWidth(col, columns_[size_t(col)].widthPx);
}

bool DataGrid::ColumnButton(int col) const
{
    return col >= 0 && col < int(columns_.size()) && columns_[size_t(col)].button;
}

void DataGrid::setColumnButton(int col, bool button)
{
    // A button changes what a column needs, so it is refitted, and viewports are repainted to draw
    // or drop the button.
    if (col < 0 || col >= int(columns_.size()) || columns_[size_t(col)].button == button) return;
    columns_[size_t(col)].button = button;
    fitColumns(col, col);
    for (QTableView* p : panes_) p->viewport()->update();
}

void DataGrid::setColumnButtons(bool button)
{
    // One fitting for every column that changes, not one per column.
    int first = -1, last = -1;
    for (int c = 0; c < int(columns_.size()); ++c) {
        if (columns_[size_t(c)].button == button) continue;
        columns_[size_t(c)].button = button;
        if (first < 0) first = c;
        last = c;
    }
    if (last < 0) return;
    fitColumns(first, last);
    for (QTableView* p : panes_) p->viewport()->update();
}

bool DataGrid::isOnCellButton(int x, int y) const
{
    // x and y are in grid coordinates. The first pane whose viewport holds the point decides, and
    // only the current cell shows a button.
    for (QTableView* p : panes_) {
        const QPoint at = p->viewport()->mapFrom(this, QPoint(x, y));
        if (!p->viewport()->rect().contains(at)) continue;
        const QModelIndex i = p->indexAt(at);
        return i.isValid() && i == selection_->currentIndex() && ColumnButton(i.column()) &&
               CellButtonDelegate::buttonRect(p->visualRect(i)).contains(at);
    }
    return false;
}

QVariant DataGrid::ColumnValue(int col) const { return model_->value(Row(), col); }

QString DataGrid::ColumnText(int col) const
{
    return model_->data(model_->index(Row(), col), Qt::DisplayRole).toString();
}

// The value is written to the current row through the model, and the model's status is returned.
Status DataGrid::setColumnValue(int col, const QVariant& value) { return model_->writeValue(Row(), col, value); }

int DataGrid::ColumnLeft(int col) const
{
    if (col < 0 || col >= int(columns_.size())) return 0;
    const_cast<DataGrid*>(this)->fitHeldColumns();
    // The position is relative to the viewport, so it depends on horizontal scrolling and is
    // negative for a column scrolled off to the left.
    return pixelsToTwipsX(panes_.front()->horizontalHeader()->sectionViewportPosition(col), this);
}

bool DataGrid::ColumnWrapText(int col) const
{
    return col >= 0 && col < int(columns_.size()) && columns_[size_t(col)].wrap;
}

void DataGrid::setColumnWrapText(int col, bool wrap)
{
    if (col < 0 || col >= int(columns_.size())) return;
    columns_[size_t(col)].wrap = wrap;
    // Qt wraps per view, not per column: a pane wraps when any of its columns does.
    const bool any = std::any_of(columns_.begin(), columns_.end(), [](const Column& c) { return c.wrap; });
    // Every pane gets the same setting, since they all share columns_.
    for (QTableView* p : panes_) p->setWordWrap(any);
}

void DataGrid::scrollToColumn(int col)
{
    // Nothing happens for a hidden column or an empty grid, since scrollTo needs a cell in row 0.
    if (col < 0 || col >= int(columns_.size()) || !columns_[size_t(col)].visible || model_->rowCount() == 0) return;
    fitHeldColumns();
    for (QTableView* p : panes_) {
        p->doItemsLayout();  // the scroll range of the columns as they are now
        const QHeaderView* header = p->horizontalHeader();
        const int left = header->sectionViewportPosition(col);
        // A pane that already shows the whole column is left alone.
        if (left >= 0 && left + header->sectionSize(col) <= p->viewport()->width()) continue;
        // From the far right, showing a column scrolls it to the left edge.
        const int top = p->verticalScrollBar()->value();
        p->horizontalScrollBar()->setValue(p->horizontalScrollBar()->maximum());
        p->scrollTo(model_->index(0, col));
        // scrollTo on row 0 may move the pane vertically, so the vertical position is put back.
        p->verticalScrollBar()->setValue(top);
    }
}

int DataGrid::Row() const
{
    const QModelIndex i = selection_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

int DataGrid::Col() const
{
    const QModelIndex i = selection_->currentIndex();
    return i.isValid() ? i.column() : -1;
}

void DataGrid::setCurrentCell(int row, int col)
{
    // The current cell changes through the shared selection model, which reaches onCurrentChanged
    // when the cell actually changes.
    selection_->setCurrentIndex(model_->index(row, col), QItemSelectionModel::ClearAndSelect);
}

bool DataGrid::isAddNewRow() const { return model_->isNewRow(Row()); }

void DataGrid::onCurrentChanged()
{
    const int row = Row();
    // The cursor does not move for the add-new row, and a failed move is ignored.
    if (row >= 0 && !model_->isNewRow(row))
        (void)model_->moveOwnerTo(row);  // the bound recordset's cursor follows the grid, where it can
    // RowColChange also runs when only the column changes.
    emit RowColChange();
}

void DataGrid::changeEvent(QEvent* event)
{
    // Captions are measured again in the new font or style.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        for (Column& c : columns_) c.captionPx = -1;
        // All captions are measured again through one full fit.
        fitColumns();
    }
    QWidget::changeEvent(event);
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The filter watches both the panes and their viewports; mouse presses and resizes count only
    // on viewports.
    const bool onCells =
        std::any_of(panes_.begin(), panes_.end(), [&](QTableView* p) { return p->viewport() == watched; });
    if (event->type() == QEvent::MouseButtonPress && onCells) {
        const auto* me = static_cast<QMouseEvent*>(event);
        const Qt::MouseButtons held = me->buttons();
        // Held buttons form a mask: left 1, right 2, middle 4, so left and right together give 3.
        // Coordinates are mapped into the grid.
        const int button =
            (held & Qt::LeftButton ? 1 : 0) | (held & Qt::RightButton ? 2 : 0) | (held & Qt::MiddleButton ? 4 : 0);
        const QPoint at = mapFromGlobal(me->globalPosition().toPoint());
        emit MouseDown(button, shiftState(me->modifiers()), at.x(), at.y());
    }
    if (event->type() == QEvent::Resize && onCells) fitColumnsInView();
    if (event->type() == QEvent::KeyPress) {
        const auto* ke = static_cast<QKeyEvent*>(event);
        if (const int code = keyCode(ke)) emit KeyDown(code, shiftState(ke));
    }
    if (event->type() == QEvent::KeyPress && allowDelete_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        // The Delete key is handled only when the watched object is a pane, because a viewport is
        // not a QTableView.
        auto* pane = qobject_cast<QTableView*>(watched);
        if (pane && Row() >= 0 && !isAddNewRow()) {  // an open editor gets its own keys
            const int row = Row(), col = Col();
            // On failure, Error runs and no row changes. On success, the cell at the same row
            // index is chosen, or the new last row; when no rows remain, no cell is set.
            if (Status s = model_->deleteRow(row); s.failed())
                emit Error(s);
            else if (model_->rowCount() > 0)
                setCurrentCell(std::min(row, model_->rowCount() - 1), col);
            // The key is consumed even when deletion fails, so the pane does not handle Delete
            // itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tvl::ui
