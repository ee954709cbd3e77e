/*
 * Stores the entries as parallel lists. texts_ holds one per row, while shown_, numbers_ and
 * values_ stay empty until some entry needs them and then are kept at one per row. Every insertion
 * and removal therefore edits each non-empty side list at the same positions, between the
 * begin/end calls, so views see matching counts. data() reads through shownText and entryNumber,
 * which fall back to the text and 0 while their list is empty.
 */
#include "platform/ui/EntryListModel.h"

namespace tvl::ui {

int EntryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    // A stale index past the end yields no data instead of reading out of range.
    if (!index.isValid() || index.row() >= count()) return {};
    if (role == Qt::DisplayRole) return shownText(index.row());
    if (role == Qt::EditRole) return text(index.row());
    if (role == Qt::UserRole) return qlonglong(entryNumber(index.row()));
    return {};
}

bool EntryListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= count()) return false;
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        texts_[index.row()] = value.toString();
        // Writing the text also rewrites the shown text, so an entry that showed another text now
        // shows what was written.
        if (!shown_.isEmpty()) shown_[index.row()] = texts_[index.row()];
    } else if (role == Qt::UserRole)
        storeNumber(index.row(), value.toLongLong());
    else
        return false;
    emit dataChanged(index, index, {role});
    return true;
}

Qt::ItemFlags EntryListModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

bool EntryListModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // row may equal count() (an append); a count of 0 or less is refused.
    if (parent.isValid() || row < 0 || row > this->count() || count <= 0) return false;
    beginInsertRows(parent, row, row + count - 1);
    texts_.insert(row, count, QString());
    if (!shown_.isEmpty()) shown_.insert(row, count, QString());
    // New rows get 0, a null value or an empty shown text, matching what an empty side list stands
    // for.
    if (!numbers_.empty()) numbers_.insert(numbers_.begin() + row, size_t(count), 0);
    if (!values_.isEmpty()) values_.insert(row, count, QVariant());
    endInsertRows();
    return true;
}

bool EntryListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > this->count()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    texts_.remove(row, count);
    if (!shown_.isEmpty()) shown_.remove(row, count);
    if (!numbers_.empty()) numbers_.erase(numbers_.begin() + row, numbers_.begin() + row + count);
    if (!values_.isEmpty()) values_.remove(row, count);
    endRemoveRows();
    return true;
}

// No bounds check: row must lie in 0..count().
void EntryListModel::insert(int row, const QString& text)
{
    beginInsertRows(QModelIndex(), row, row);
    texts_.insert(row, text);
    if (!shown_.isEmpty()) shown_.insert(row, text);
    if (!numbers_.empty()) numbers_.insert(numbers_.begin() + row, 0);
    if (!values_.isEmpty()) values_.insert(row, QVariant());
    endInsertRows();
}

void EntryListModel::append(const QStringList& texts)
{
    if (texts.isEmpty()) return;
    const int first = count();
    beginInsertRows(QModelIndex(), first, first + int(texts.size()) - 1);
    if (texts_.isEmpty()) {
        texts_ = texts;  // shared with the caller's list until either changes
    } else {
        // Reserving first makes the append grow the storage once for a large list.
        texts_.reserve(texts_.size() + texts.size());
        texts_.append(texts);
    }
    if (!shown_.isEmpty()) shown_.append(texts);
    // resize pads the new rows with 0, keeping one number per row.
    if (!numbers_.empty()) numbers_.resize(size_t(texts_.size()), 0);
    if (!values_.isEmpty()) values_.resize(texts_.size());
    endInsertRows();
}

void EntryListModel::append(const QStringList& texts, const QStringList& shown)
{
    // With no shown list yet and every shown text equal to its entry's text, nothing differs, so
    // the sharing path is taken and no shown list is made.
    if (shown_.isEmpty() && shown == texts) return append(texts);
    if (texts.isEmpty()) return;
    // Before the first differing text, existing rows get their own texts as shown texts, so they
    // keep showing what they showed.
    keepShownTexts();
    const int first = count();
    beginInsertRows(QModelIndex(), first, first + int(texts.size()) - 1);
    texts_.append(texts);
    // A shorter shown list leaves the rest showing their own text: texts {a, b, c} with shown {x}
    // show x, b, c.
    for (qsizetype k = 0; k < texts.size(); ++k) shown_.append(k < shown.size() ? shown[k] : texts[k]);
    if (!numbers_.empty()) numbers_.resize(size_t(texts_.size()), 0);
    if (!values_.isEmpty()) values_.resize(texts_.size());
    endInsertRows();
}

void EntryListModel::append(const QStringList& texts, const QStringList& shown, const QVariantList& values)
{
    if (texts.isEmpty()) return;
    // The values first, so that the rows the insertion announces already have theirs.
    values_.resize(texts_.size());
    // The resize pads earlier rows with null when this is the first call to carry values. Example:
    // 3 rows, then 2 texts with 1 value, gives null, null, null, v, null.
    for (qsizetype k = 0; k < texts.size(); ++k) values_.append(k < values.size() ? values[k] : QVariant());
    append(texts, shown);
}

void EntryListModel::remove(int row)
{
    // No bounds check: row must be an existing row.
    beginRemoveRows(QModelIndex(), row, row);
    texts_.removeAt(row);
    if (!shown_.isEmpty()) shown_.removeAt(row);
    if (!numbers_.empty()) numbers_.erase(numbers_.begin() + row);
    if (!values_.isEmpty()) values_.removeAt(row);
    endRemoveRows();
}

void EntryListModel::clear()
{
    beginResetModel();
    texts_ = QStringList();
    shown_ = QStringList();
    // Swapping with an empty vector gives the capacity back, which clear() on the vector would
    // keep.
    std::vector<qint64>().swap(numbers_);
    values_ = QVariantList();
    endResetModel();
}

void EntryListModel::setText(int row, const QString& text)
{
    texts_[row] = text;
    if (!shown_.isEmpty()) shown_[row] = text;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void EntryListModel::setShownText(int row, const QString& shown)
{
    // A shown text equal to the entry's own text needs no list while none exists.
    if (shown_.isEmpty() && shown == texts_.at(row)) return;
    keepShownTexts();
    shown_[row] = shown;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DisplayRole});
}

void EntryListModel::keepShownTexts()
{
    if (shown_.isEmpty()) shown_ = texts_;
}

void EntryListModel::setEntryNumber(int row, qint64 data)
{
    storeNumber(row, data);
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::UserRole});
}

void EntryListModel::storeNumber(int row, qint64 data)
{
    if (numbers_.empty()) {
        // Storing 0 with no list changes nothing, because entryNumber already reads 0.
        if (data == 0) return;
        // The list is made on the first nonzero number, one 0 per existing row, and then that row
        // is set.
        numbers_.assign(size_t(texts_.size()), 0);
    }
    numbers_[size_t(row)] = data;
}

}  // namespace tvl::ui
