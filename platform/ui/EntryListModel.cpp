#include "platform/ui/EntryListModel.h"

namespace tvl::ui {

int EntryListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant EntryListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count()) return {};
    const Entry& e = entries_[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole) return e.text;
    if (role == Qt::UserRole) return qlonglong(e.data);
    return {};
}

bool EntryListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.row() >= count()) return false;
    Entry& e = entries_[size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        e.text = value.toString();
    else if (role == Qt::UserRole)
        e.data = value.toLongLong();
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
    if (parent.isValid() || row < 0 || row > this->count() || count <= 0) return false;
    beginInsertRows(parent, row, row + count - 1);
    entries_.insert(entries_.begin() + row, size_t(count), Entry{});
    endInsertRows();
    return true;
}

bool EntryListModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count <= 0 || row + count > this->count()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    entries_.erase(entries_.begin() + row, entries_.begin() + row + count);
    endRemoveRows();
    return true;
}

void EntryListModel::insert(int row, const QString& text)
{
    beginInsertRows(QModelIndex(), row, row);
    entries_.insert(entries_.begin() + row, Entry{text, 0});
    endInsertRows();
}

void EntryListModel::append(const QStringList& texts)
{
    if (texts.isEmpty()) return;
    const int first = count();
    beginInsertRows(QModelIndex(), first, first + int(texts.size()) - 1);
    entries_.reserve(entries_.size() + size_t(texts.size()));
    for (const QString& t : texts) entries_.push_back(Entry{t, 0});
    endInsertRows();
}

void EntryListModel::remove(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
}

void EntryListModel::clear()
{
    beginResetModel();
    std::vector<Entry>().swap(entries_);
    endResetModel();
}

void EntryListModel::setText(int row, const QString& text)
{
    entries_[size_t(row)].text = text;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

void EntryListModel::setEntryNumber(int row, qint64 data)
{
    entries_[size_t(row)].data = data;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::UserRole});
}

}  // namespace tvl::ui
