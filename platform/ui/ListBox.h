#pragma once
// List box (`lst...`): plain text entries with a number each (ItemData).
//
// Event rules (signals are emitted synchronously, inside the call that causes them):
// - Click runs when ListIndex changes, whether code sets ListIndex or the user picks an entry;
//   setListIndex() emits it before it returns. Setting the index it already has runs nothing.
// - Adding, removing and clearing entries never run Click, even when they move ListIndex.
// - In a multi-select list, Click runs when code changes Selected(i) of an entry or the user
//   changes the selection; setting an entry to the state it has runs nothing.
// - A sorted list (Sorted) puts each new entry in order, without regard to case, after its equals.
// - DblClick runs when the user double-clicks an entry.
// - Taking the focus chooses no entry: a list without a chosen entry keeps ListIndex -1.
// - With WholeTextTips on, an entry the list's width cuts off shows its whole text as a tool tip
//   while the pointer rests on it; elsewhere the list's own tool tip stays.
//
// The entries live in the list's own model, a text and a number each, and every entry has the
// same height: a list of the hundred thousand fields of thousands of tables fills, draws and
// reads back in milliseconds and takes a few megabytes.
#include "platform/runtime/Error.h"

#include <QListView>
#include <QStringList>

namespace tvl::ui {

class EntryListModel;

class ListBox : public QListView {
    Q_OBJECT
public:
    explicit ListBox(QWidget* parent = nullptr);

    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted) { sorted_ = sorted; }  // set before filling
    bool WholeTextTips() const { return wholeTextTips_; }
    void setWholeTextTips(bool on) { wholeTextTips_ = on; }
    bool MultiSelect() const;
    void setMultiSelect(bool multi);

    // Adds an entry at index (-1: at the end, or in order when Sorted); NewIndex tells where it went.
    void AddItem(const QString& text, int index = -1);
    // Adds many entries with drawing frozen until the last is in (values from a search, tables).
    void AddItems(const QStringList& texts);
    Status RemoveItem(int index);
    void Clear();
    int ListCount() const;
    int NewIndex() const { return newIndex_; }
    QString List(int index) const;
    // Every entry's text, in list order.
    QStringList ListItems() const;
    void setList(int index, const QString& text);
    long ItemData(int index) const;
    void setItemData(int index, long data);

    int ListIndex() const { return currentIndex().row(); }
    // -1 clears the choice; out of range fails (error 380) and changes nothing.
    Status setListIndex(int index);
    // The text of the chosen entry, "" when none.
    QString Text() const;

    bool Selected(int index) const;
    Status setSelected(int index, bool selected);
    int SelCount() const;

    // For code that points at entries: the model index of entry i, where it is drawn, and the
    // chosen entries in list order (each read as entry->text()).
    QModelIndex item(int index) const;
    QRect visualItemRect(const QModelIndex& index) const { return visualRect(index); }
    struct Entry {
        int row = -1;
        QString entryText;
        QString text() const { return entryText; }
        const Entry* operator->() const { return this; }
    };
    QList<Entry> selectedItems() const;

signals:
    void Click();
    void DblClick();

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void onUserRowChanged();
    void onUserSelectionChanged();
    // The current entry, chosen the way the selection mode chooses (or with the flags given).
    void setCurrentRow(int row);
    void setCurrentRow(int row, QItemSelectionModel::SelectionFlags flags);

    EntryListModel* model_;
    bool sorted_ = false;
    bool wholeTextTips_ = false;
    int newIndex_ = -1;
    int quiet_ = 0;  // > 0 while code changes the list
};

}  // namespace tvl::ui
