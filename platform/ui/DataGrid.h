#pragma once
// Data grid (`dgr...`) bound to a recordset through RecordsetModel: the grid is the model, an edit
// in a cell is an edit of the recordset.
//
// - Columns follow the fields (rebinding resets the column settings). Per column: Visible, Locked,
//   Width in twips, Caption, and a cell Button.
// - The current row of the grid is the recordset's current record: moving in the grid moves the
//   recordset's cursor.
// - A column with a button shows it on the current cell; pressing it runs ButtonClick(ColIndex)
//   instead of starting an edit. A click on a column header runs HeadClick(ColIndex); the grid
//   does not sort by itself.
// - BeforeColUpdate(ColIndex, OldValue, Cancel) / AfterColUpdate(ColIndex) run around every cell
//   write (see RecordsetModel); a refused write runs Error.
// - AllowAddNew shows the new-row line, AllowUpdate lets cells be edited, AllowDelete lets the
//   Delete key remove the current record.
// - Splits: one or more panes side by side over the same rows, scrolling together; the last pane
//   cannot be removed. Column settings apply to every pane.
// - FitColumnsToContents: each visible column is as wide as its caption and its widest cell text
//   (of the first kFitRows rows; a cell button adds its width), and follows every change of
//   rows, cells and captions. Turning it on overrides the widths set before; a width set with
//   setColumnWidth while it is on holds for that column (the user's choice) until the columns are
//   reset by a new binding. MaxFitWidth (twips, 0 for none) caps what the cells may ask for: a
//   column is never narrower than its caption, and a cell cut by the cap shows its whole text as
//   a tool tip. The grid scrolls sideways where the columns pass its width. A grid
//   of more than kFitAllColumns columns (the criteria of thousands of fields) measures a column
//   when it comes into view, so binding it costs what a screenful of columns costs.
// - After the owner changes the recordset's Filter, Sort or rows, it calls ReBind(); the column
//   settings (visible, width, button) stay when the fields stay the same.
// - setColumnValue() writes a cell of the current row from code (a handler putting back or
//   rewriting a typed text): it updates the record and runs no column-update events.
// - KeyDown(KeyCode, Shift) runs for keys pressed in the grid outside a cell editor, before the
//   grid acts on them; Scroll runs when the rows or columns scroll.
// - Click runs when a cell of any split is clicked with the left button (not a header);
//   MouseDown(Button, Shift, X, Y) when a mouse button is pressed over the cells, with the buttons
//   held (1 left, 2 right, 4 middle, added), the Shift/Ctrl/Alt state and the position in pixels
//   from the grid's top left corner.
// - Error(DataError) reports a write the recordset refused; the grid never shows a message box of
//   its own.
// All signals are emitted synchronously.
#include "platform/data/Recordset.h"
#include "platform/ui/RecordsetModel.h"

#include <QWidget>
#include <vector>

class QSplitter;
class QTableView;
class QItemSelectionModel;

namespace tvl::ui {

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    Status setDataSource(const RecordsetPtr& rs);  // nullptr: bound to nothing
    RecordsetPtr DataSource() const { return model_->recordset(); }
    Status ReBind();
    // Shows rs: the recordset already bound with as many fields is shown again by ReBind (the
    // column layout stays and only the cells that changed are fitted again), any other one is
    // bound afresh.
    Status showRecordset(const RecordsetPtr& rs);
    RecordsetModel* model() const { return model_; }

    bool AllowAddNew() const { return model_->AllowAddNew(); }
    void setAllowAddNew(bool allow) { model_->setAllowAddNew(allow); }
    bool AllowUpdate() const { return model_->AllowUpdate(); }
    void setAllowUpdate(bool allow) { model_->setAllowUpdate(allow); }
    bool AllowDelete() const { return allowDelete_; }
    void setAllowDelete(bool allow) { allowDelete_ = allow; }

    static constexpr int kFitRows = 200;
    static constexpr int kFitAllColumns = 500;
    bool FitColumnsToContents() const { return fit_; }
    void setFitColumnsToContents(bool fit);
    int MaxFitWidth() const { return maxFitTwips_; }
    void setMaxFitWidth(int twips);

    int ColumnCount() const { return model_->columnCount(); }

    // Holds the fitting back while a caller changes the grid many times in a row (a designer
    // opening a query binds and refreshes its grids again and again): the columns changed
    // meanwhile are fitted once, when the last hold is released. Reading a width fits first.
    void holdFitting() { ++fitHolds_; }
    void releaseFitting();
    bool ColumnVisible(int col) const;
    void setColumnVisible(int col, bool visible);
    bool ColumnLocked(int col) const { return model_->columnLocked(col); }
    void setColumnLocked(int col, bool locked) { model_->setColumnLocked(col, locked); }
    int ColumnWidth(int col) const;  // twips
    void setColumnWidth(int col, int twips);
    QString ColumnCaption(int col) const { return model_->columnCaption(col); }
    void setColumnCaption(int col, const QString& caption) { model_->setColumnCaption(col, caption); }
    bool ColumnButton(int col) const;
    void setColumnButton(int col, bool button);
    void setColumnButtons(bool button);  // every column
    // Whether the point (pixels from the grid's top left corner, as MouseDown gives it) lies on the
    // shown cell button of the current cell.
    bool isOnCellButton(int x, int y) const;
    // Value and shown text of a column in the current row (Null / "" on the new-row line).
    QVariant ColumnValue(int col) const;
    QString ColumnText(int col) const;
    Status setColumnValue(int col, const QVariant& value);
    int ColumnLeft(int col) const;  // twips from the left of the first pane's cells
    bool ColumnWrapText(int col) const;
    void setColumnWrapText(int col, bool wrap);

    // Brings a column into view in every split, at the left edge when it was not wholly in view
    // (the current cell stays where it is).
    void scrollToColumn(int col);

    int Row() const;  // current row, -1 when none
    int Col() const;
    void setCurrentCell(int row, int col);
    bool isAddNewRow() const;  // the current cell is on the new-row line

    int Splits() const { return int(panes_.size()); }
    QTableView* split(int i) const;
    QTableView* addSplit();
    Status removeSplit(int i);

signals:
    void ButtonClick(int ColIndex);
    void HeadClick(int ColIndex);
    void BeforeColUpdate(int ColIndex, const QVariant& OldValue, bool& Cancel);
    void AfterColUpdate(int ColIndex);
    void RowColChange();
    void KeyDown(int KeyCode, int Shift);
    void Scroll();
    void Click();
    void MouseDown(int Button, int Shift, int X, int Y);
    void Error(const tvl::Status& error);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Twelve bytes: a grid may show a hundred thousand columns.
    struct Column {
        bool visible : 1 = true;
        bool button : 1 = false;
        bool wrap : 1 = false;
        bool fixed : 1 = false;   // a width set while fitting: the fit leaves the column alone
        bool fitted : 1 = false;  // a large grid's column measured since its contents last changed
        int widthPx = -1;         // -1: default
        int captionPx = -1;       // the caption's measured width, -1 until measured
    };
    void resetColumns();
    void applyColumns(QTableView* pane) const;
    // Fits the columns first..last (all when last is -1); a large grid fits those of them in view
    // and the others when they come into view.
    void fitColumns(int first = 0, int last = -1);
    void fitColumnsInView();
    void fitColumn(int col, int& emptyPx);
    void fitHeldColumns();
    bool large() const { return int(columns_.size()) > kFitAllColumns; }
    void onCurrentChanged();

    RecordsetModel* model_;
    QItemSelectionModel* selection_;
    QSplitter* splitter_;
    std::vector<QTableView*> panes_;
    std::vector<Column> columns_;
    bool allowDelete_ = false;
    bool fit_ = false;
    int maxFitTwips_ = 0;
    bool syncingScroll_ = false;
    bool binding_ = false;  // setDataSource in progress: it fits once at its end
    bool fittingInView_ = false;
    int inViewFirst_ = 0, inViewLast_ = -1;  // columns a large grid last found in view
    int fitHolds_ = 0;
    int heldFirst_ = -1, heldLast_ = -1;  // columns to fit when the holds end
    bool heldInView_ = false;             // a large grid's view to fit when the holds end
};

}  // namespace tvl::ui
