#pragma once
// The one item model every grid uses over a recordset: columns are the recordset's fields in field
// order, rows its records as its Filter and Sort show them. The grid is the model: an edit writes
// into the recordset at once (the record is updated when the cell is committed).
//
// Reading never moves the owner's cursor and never commits the owner's pending edit: the model
// reads the owner's stored records by position (Recordset::ValueAt), so a cell shows what was last
// updated, not an edit in progress. It never walks or copies all rows to show a screen, so binding
// a recordset of any size and painting the first screen take the same time.
//
// The owner calls refresh() after it changes the Filter, the Sort or the rows behind the model's
// back (the bound grid's Refresh/ReBind). With the same fields and as many records it reports
// every cell changed; otherwise the model is reset.
//
// A cell shows its value as every grid does (platform/runtime/CellText.h): a floating-point number
// to 15 significant digits, whole numbers in full, a date year first with its seconds, a Boolean as
// True/False. The editor starts from the stored value's exact text (every digit of a number), so
// that an edit loses nothing the user did not change. Null shows as an empty cell; an empty cell
// typed into a non-text field writes Null. Numbers and dates are aligned right (a field of no
// declared type by the value each cell holds), the rest left.
//
// BeforeColUpdate(ColIndex, OldValue, Cancel) runs before a cell's value is written; setting Cancel
// keeps the old value. AfterColUpdate(ColIndex) runs after the record has been updated. A write the
// recordset refuses (too long, wrong type) changes nothing and is reported through DataError.
//
// A cell may carry a note (setCellNotes): its tool tip, and a tinted background that marks it, for
// a value the owner refuses but keeps as typed.
//
// With AllowAddNew a last, empty line stands for a new record: a value committed there adds a record
// with that value (AddNew, value, Update) and the line moves down.
#include "platform/data/Recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <vector>

namespace tvl::ui {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr);

    // Binds to a recordset, or to none (nullptr or a closed recordset). Column settings reset.
    Status setRecordset(const RecordsetPtr& rs);
    RecordsetPtr recordset() const { return source_; }
    // Follows the owner's Filter, Sort and rows again. Rows that have not changed since the views
    // last heard of them (the same version, Filter and Sort) tell the views nothing.
    Status refresh();

    bool AllowAddNew() const { return allowAddNew_; }
    void setAllowAddNew(bool allow);
    bool AllowUpdate() const { return allowUpdate_; }
    void setAllowUpdate(bool allow);
    bool columnLocked(int column) const;
    void setColumnLocked(int column, bool locked);
    QString columnCaption(int column) const;  // the field's name unless set
    void setColumnCaption(int column, const QString& caption);

    // Notes by row and column, each shown as the cell's tool tip and marked; the previous notes go.
    // Binding another recordset takes them away.
    void setCellNotes(const QHash<QPair<int, int>, QString>& notes);
    QString cellNote(int row, int column) const { return notes_.value({row, column}); }

    int recordCount() const;  // rows that are records (no new-row line)
    bool isNewRow(int row) const { return allowAddNew_ && row == recordCount(); }
    QVariant value(int row, int column) const;  // Null for the new-row line or out of range
    Result<Bookmark> bookmark(int row) const;
    int rowOfBookmark(Bookmark b) const;  // -1 when not shown
    // Moves the owner's cursor to a row (the grid's current row); a pending edit is committed first.
    Status moveOwnerTo(int row);
    // Writes a cell from code: no BeforeColUpdate/AfterColUpdate; a refusal is returned.
    Status writeValue(int row, int column, const QVariant& value);
    // Deletes the record at row through the owner.
    Status deleteRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void BeforeColUpdate(int ColIndex, const QVariant& OldValue, bool& Cancel);
    void AfterColUpdate(int ColIndex);
    void DataError(const tvl::Status& error);

private:
    Status followOwner();
    Status writeCell(int row, int column, const QVariant& value);
    Status storeValue(int column, const QVariant& value);
    // What the views were last told: the rows' version and the owner's Filter and Sort then.
    struct Shown {
        quint64 version = 0;
        QString filter, sort;
        bool operator==(const Shown&) const = default;
    };
    Shown current() const;
    void noteShown() { shown_ = current(); }

    RecordsetPtr source_;
    int fieldCount_ = 0;
    long rows_ = 0;  // records shown, fixed between refreshes
    bool allowAddNew_ = false;
    bool allowUpdate_ = true;
    std::vector<char> locked_;
    QHash<int, QString> captions_;  // the columns given a caption of their own
    QHash<QPair<int, int>, QString> notes_;
    Shown shown_;
};

}  // namespace tvl::ui
