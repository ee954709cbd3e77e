#pragma once
// The entries of a list box or a combo box: a text and a number each, in list order. Many entries
// (the hundred thousand fields of thousands of tables, the values a value search finds) go in
// with one insertion and take little more than their texts. The generic row calls serve a
// combo's own editing; the list's owner uses the direct ones.
#include <QAbstractListModel>
#include <QStringList>
#include <vector>

namespace tvl::ui {

class EntryListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole and EditRole: the text; UserRole: the number.
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    int count() const { return int(entries_.size()); }
    const QString& text(int row) const { return entries_[size_t(row)].text; }
    qint64 entryNumber(int row) const { return entries_[size_t(row)].data; }

    void insert(int row, const QString& text);
    void append(const QStringList& texts);  // one insertion for all of them
    void remove(int row);
    void clear();  // and gives the room back
    void setText(int row, const QString& text);
    void setEntryNumber(int row, qint64 data);

private:
    struct Entry {
        QString text;
        qint64 data = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace tvl::ui
