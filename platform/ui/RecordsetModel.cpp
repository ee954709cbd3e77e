#include "platform/ui/RecordsetModel.h"

#include "platform/data/DataErrors.h"
#include "platform/runtime/CellText.h"

#include <QColor>

namespace tvl::ui {

namespace {
bool isText(int type)
{
    switch (type) {
    case adBSTR:
    case adChar:
    case adWChar:
    case adVarChar:
    case adLongVarChar:
    case adVarWChar:
    case adLongVarWChar: return true;
    default: return false;
    }
}

// Numbers and dates stand at the right of their cells, so digits line up.
bool alignsRight(int type)
{
    switch (type) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDate:
    case adDecimal:
    case adTinyInt:
    case adUnsignedTinyInt:
    case adUnsignedSmallInt:
    case adUnsignedInt:
    case adBigInt:
    case adUnsignedBigInt:
    case adNumeric:
    case adDBDate:
    case adDBTime:
    case adDBTimeStamp:
    case adVarNumeric: return true;
    default: return false;
    }
}

}  // namespace

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

Status RecordsetModel::setRecordset(const RecordsetPtr& rs)
{
    beginResetModel();
    source_.reset();
    fieldCount_ = 0;
    rows_ = 0;
    Status status;
    if (rs && rs->State() == adStateOpen) {
        source_ = rs;
        fieldCount_ = rs->FieldCount();
        status = followOwner();
    }
    locked_.assign(size_t(fieldCount_), 0);
    captions_.clear();
    notes_.clear();
    endResetModel();
    noteShown();
    return status;
}

RecordsetModel::Shown RecordsetModel::current() const
{
    if (!source_) return {};
    return {source_->RowsVersion(), source_->Filter(), source_->Sort()};
}

Status RecordsetModel::followOwner()
{
    rows_ = std::max(0L, source_->RecordCount());
    return source_->LastError();
}

Status RecordsetModel::refresh()
{
    // The same fields and as many records: every cell may show another value, but the rows and
    // columns stand, so views keep their current cell, open editor and column layout.
    if (source_ && source_->State() == adStateOpen && source_->FieldCount() == fieldCount_ &&
        std::max(0L, source_->RecordCount()) == rows_) {
        const Status last = source_->LastError();
        if (current() == shown_) return last;  // the views show these rows already
        if (rows_ > 0 && fieldCount_ > 0) emit dataChanged(index(0, 0), index(int(rows_) - 1, fieldCount_ - 1));
        noteShown();
        return last;
    }
    beginResetModel();
    Status s;
    if (source_ && source_->State() == adStateOpen) {
        if (source_->FieldCount() != fieldCount_) {
            endResetModel();
            return setRecordset(source_);
        }
        s = followOwner();
    } else if (source_) {
        source_.reset();
        fieldCount_ = 0;
        rows_ = 0;
    }
    endResetModel();
    noteShown();
    return s;
}

void RecordsetModel::setAllowAddNew(bool allow)
{
    if (allow == allowAddNew_) return;
    const int line = int(rows_);
    if (!source_) {
        allowAddNew_ = allow;
        return;
    }
    if (allow) {
        beginInsertRows({}, line, line);
        allowAddNew_ = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, line, line);
        allowAddNew_ = false;
        endRemoveRows();
    }
}

void RecordsetModel::setAllowUpdate(bool allow) { allowUpdate_ = allow; }

bool RecordsetModel::columnLocked(int column) const
{
    return column >= 0 && column < fieldCount_ && locked_[size_t(column)];
}

void RecordsetModel::setColumnLocked(int column, bool locked)
{
    if (column >= 0 && column < fieldCount_) locked_[size_t(column)] = locked;
}

QString RecordsetModel::columnCaption(int column) const
{
    if (column < 0 || column >= fieldCount_) return {};
    const auto c = captions_.constFind(column);
    return c == captions_.constEnd() ? source_->FieldAt(column).name : c.value();
}

void RecordsetModel::setColumnCaption(int column, const QString& caption)
{
    if (column < 0 || column >= fieldCount_) return;
    captions_.insert(column, caption.isNull() ? QStringLiteral("") : caption);
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int RecordsetModel::recordCount() const { return int(rows_); }

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !source_) return 0;
    return int(rows_) + (allowAddNew_ ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fieldCount_; }

QVariant RecordsetModel::value(int row, int column) const
{
    if (!source_ || column < 0 || column >= fieldCount_ || row < 0 || row >= rows_) return {};
    const Result<QVariant> v = source_->ValueAt(row + 1, column);
    return v ? v.value() : QVariant();
}

Result<Bookmark> RecordsetModel::bookmark(int row) const
{
    if (!source_ || row < 0 || row >= rows_) return errors::noCurrentRecordAt(QStringLiteral("Bookmark"));
    return source_->BookmarkAt(row + 1);
}

int RecordsetModel::rowOfBookmark(Bookmark b) const
{
    if (!source_) return -1;
    // In the natural order with nothing deleted a record's position is its bookmark.
    if (b >= 1 && b <= rows_) {
        if (const Result<Bookmark> at = source_->BookmarkAt(long(b)); at && at.value() == b) return int(b - 1);
    }
    for (long p = 1; p <= rows_; ++p) {
        if (const Result<Bookmark> at = source_->BookmarkAt(p); at && at.value() == b) return int(p - 1);
    }
    return -1;
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (index.isValid() && role == Qt::TextAlignmentRole) {
        const int type = source_ && index.column() < fieldCount_ ? source_->FieldAt(index.column()).type : adVarChar;
        const bool right = type == adVariant ? CellAlignsRight(value(index.row(), index.column())) : alignsRight(type);
        return QVariant::fromValue(Qt::Alignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (index.isValid() && (role == Qt::ToolTipRole || role == Qt::BackgroundRole || role == Qt::ForegroundRole)) {
        const auto note = notes_.constFind({index.row(), index.column()});
        if (note == notes_.constEnd()) return {};
        if (role == Qt::ToolTipRole) return *note;
        return role == Qt::BackgroundRole ? QVariant(QColor(255, 221, 221)) : QVariant(QColor(160, 0, 0));
    }
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // Numbers and dates as the display rule writes them (the view would round a double to six
    // digits and write a date in the desktop's short form); the editor starts from the exact text.
    const QVariant v = value(index.row(), index.column());
    const ValueSpelling spelling = source_ ? source_->Spelling() : ValueSpelling::Standard;
    return role == Qt::EditRole ? CellEdited(v, spelling) : CellShown(v, spelling);
}

void RecordsetModel::setCellNotes(const QHash<QPair<int, int>, QString>& notes)
{
    if (notes == notes_) return;
    notes_ = notes;
    if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    if (columnLocked(index.column())) return f;
    if (isNewRow(index.row()) ? allowAddNew_ : allowUpdate_) f |= Qt::ItemIsEditable;
    return f;
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal) return columnCaption(section);
    return isNewRow(section) ? QStringLiteral("*") : QString();
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const int row = index.row(), column = index.column();
    const QVariant old = this->value(row, column);
    QVariant v = value;
    if (v.typeId() == QMetaType::QString && v.toString().isEmpty() && !isText(source_->FieldAt(column).type))
        v = QVariant();  // an emptied number or date cell is Null
    // An editor closed without a change is no update (the editor hands back the text it was given,
    // so compare as that text).
    const bool same =
        old.isNull() ? v.isNull() : (!v.isNull() && CellEdited(old, source_->Spelling()).toString() == v.toString());
    if (!isNewRow(row) && same) return true;
    bool cancel = false;
    emit BeforeColUpdate(column, old, cancel);
    if (cancel) return false;
    const Status s = writeCell(row, column, v);
    if (s.failed()) {
        emit DataError(s);
        return false;
    }
    emit AfterColUpdate(column);
    return true;
}

Status RecordsetModel::writeValue(int row, int column, const QVariant& value)
{
    if (!source_ || column < 0 || column >= fieldCount_ || row < 0 || row >= rowCount())
        return errors::argumentsWrongType(QStringLiteral("Value"),
                                          QStringLiteral("No cell at row %1, column %2").arg(row).arg(column));
    return writeCell(row, column, value);
}

// One value into the current record, saved at once; a failure leaves the record as it was.
Status RecordsetModel::storeValue(int column, const QVariant& v)
{
    Status s = source_->SetValue(column, v);
    if (s) s = source_->Update();
    if (s.failed()) (void)source_->CancelUpdate();  // the first failure is the one reported
    return s;
}

Status RecordsetModel::writeCell(int row, int column, const QVariant& v)
{
    // Views that showed every row before this write show them all after it too, when the write
    // stores this one value only (no other edit was pending).
    const bool wasShown = current() == shown_ && source_->EditMode() == adEditNone;
    if (isNewRow(row)) {
        if (Status s = source_->AddNew(); s.failed()) return s;
        if (Status s = storeValue(column, v); s.failed()) return s;
        // The new record joins the end of the owner's rows; the new-row line moves down.
        beginInsertRows({}, row, row);
        rows_ = std::max(0L, source_->RecordCount());
        endInsertRows();
        emit dataChanged(index(row, 0), index(row, fieldCount_ - 1));
    } else {
        if (Status s = moveOwnerTo(row); s.failed()) return s;
        if (Status s = storeValue(column, v); s.failed()) return s;
        emit dataChanged(index(row, column), index(row, column));
    }
    if (wasShown) noteShown();
    return {};
}

Status RecordsetModel::moveOwnerTo(int row)
{
    const Result<Bookmark> b = bookmark(row);
    if (!b) return b.status();
    if (const Result<Bookmark> current = source_->GetBookmark(); current && current.value() == b.value()) return {};
    return source_->SetAbsolutePosition(row + 1);  // by position: no search through a sorted view
}

Status RecordsetModel::deleteRow(int row)
{
    if (!source_ || isNewRow(row)) return {};
    if (Status s = moveOwnerTo(row); s.failed()) return s;
    if (Status s = source_->Delete(); s.failed()) return s;
    // The owner's records already miss it, so the rows before the removal cannot be shown to
    // views any more: a reset, not a row removal.
    beginResetModel();
    const Status s = followOwner();
    endResetModel();
    noteShown();
    return s;
}

}  // namespace tvl::ui
