#pragma once
// The entries of a list box or a combo box: a text and a number each, in list order. Many entries
// (the hundred thousand fields of thousands of tables, the values a value search finds) go in
// with one insertion and take little more than their texts: a number is kept only once some
// entry has one, and an empty list filled from a list of texts shares that list until either
// changes (a hundred thousand names handed on cost nothing more). An entry may show another text
// in the list than its own (the value search lists what the grids show and puts the value itself
// into the box when it is picked): a list of such texts is kept only once some entry has one.
// The value list also keeps each entry's value itself (what a pick stands for), once some entry has
// one. The generic row calls serve a combo's own editing; the list's owner uses the direct ones.
#include <QAbstractListModel>
#include <QStringList>
#include <QVariantList>
#include <vector>

namespace tvl::ui {

class EntryListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // DisplayRole: the text shown (the entry's text unless it has another); EditRole: the text;
    // UserRole: the number.
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    int count() const { return int(texts_.size()); }
    const QString& text(int row) const { return texts_.at(row); }
    const QString& shownText(int row) const { return shown_.isEmpty() ? texts_.at(row) : shown_.at(row); }
    // Every entry's text, shared with the list until either changes.
    const QStringList& texts() const { return texts_; }
    qint64 entryNumber(int row) const { return numbers_.empty() ? 0 : numbers_[size_t(row)]; }

    void insert(int row, const QString& text);
    // One insertion for all of them; an empty list shares the caller's texts.
    void append(const QStringList& texts);
    // The same with the texts the entries show in the list, one for each.
    void append(const QStringList& texts, const QStringList& shown);
    // The same with the value each entry stands for, one for each.
    void append(const QStringList& texts, const QStringList& shown, const QVariantList& values);
    // The value an entry stands for; nothing when no entry of the list has one.
    QVariant value(int row) const { return row < values_.size() ? values_.at(row) : QVariant(); }
    bool holdsValues() const { return !values_.isEmpty(); }
    void remove(int row);
    void clear();                                // and gives the room back
    void setText(int row, const QString& text);  // shown as well
    void setShownText(int row, const QString& shown);
    void setEntryNumber(int row, qint64 data);

private:
    void storeNumber(int row, qint64 data);
    void keepShownTexts();  // the shown texts as a list of their own, from the entries' texts
    QStringList texts_;
    // The texts shown, one each once any differs from its entry's text; empty while none does.
    QStringList shown_;
    // The entries' numbers, one each once any is not 0; empty while all are 0 (a list of
    // names sets none).
    std::vector<qint64> numbers_;
    // The entries' values, one each once any entry has one; empty while none does.
    QVariantList values_;
};

}  // namespace tvl::ui
