#pragma once
// Combo box (`cmb...`): an edit field with a drop-down list of entries, each with a number
// (ItemData).
//
// Event rules (signals are emitted synchronously, inside the call that causes them):
// - Click runs when code changes ListIndex (setListIndex() emits it before it returns) and each
//   time the user picks an entry from the list, even the entry already shown. Setting ListIndex
//   from code to the index it already has runs nothing.
// - Change runs when the edit text changes by typing or by setText(); setting the text it already
//   has runs nothing. Picking an entry runs Click, not Change.
// - A locked combo (setLocked(true)) accepts only picks: the user cannot type, and setText()
//   chooses the entry with that text (as a pick from code: Click) or fails with error 383 when no
//   entry has it.
// - Adding, removing and clearing entries never run Click or Change.
// - A sorted combo (Sorted) puts each new entry in order, without regard to case, after its equals.
// - An entry may show another text in the list than the one a pick puts into the edit field
//   (AddItems with shown texts): List, ListItems and Text give the entry's own text.
// - An entry may stand for a value (AddItems with values: the value search's). While the edit
//   field holds what the user last picked (or code chose with ListIndex), unedited, PickedValue
//   gives that entry's value, so that the value itself is used rather than its text read anew.
//   Typing, setText and any change of the entries end the pick.
#include "platform/runtime/Error.h"

#include <QComboBox>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace tvl::ui {

class EntryListModel;

class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    bool Locked() const { return !isEditable(); }
    void setLocked(bool locked);
    bool Sorted() const { return sorted_; }
    void setSorted(bool sorted) { sorted_ = sorted; }  // set before filling

    void AddItem(const QString& text, int index = -1);
    // Adds many entries in one insertion, drawing frozen until the last is in (the value search's
    // fast fill).
    void AddItems(const QStringList& texts);
    // The same with the text each entry shows in the list (the value search: what the grids show
    // for a value), the entry's own text going into the edit field when it is picked.
    void AddItems(const QStringList& texts, const QStringList& shown);
    // The same with the value each entry stands for (PickedValue).
    void AddItems(const QStringList& texts, const QStringList& shown, const QVariantList& values);
    // The value of the entry picked, while the edit field holds its text unedited; nothing when
    // the text was typed or set, or the entries hold no values.
    std::optional<QVariant> PickedValue() const;
    // The value the entry stands for (nothing when the entries hold no values).
    QVariant ItemValue(int index) const;
    Status RemoveItem(int index);
    void Clear();  // entries and, for an editable combo, the text
    int ListCount() const { return count(); }
    int NewIndex() const { return newIndex_; }
    QString List(int index) const { return itemText(index); }
    QStringList ListItems() const;  // every entry, read from the list in place
    long ItemData(int index) const;
    void setItemData(int index, long data);

    int ListIndex() const { return currentIndex(); }
    // -1 clears the choice; out of range fails (error 380) and changes nothing.
    Status setListIndex(int index);

    QString Text() const { return currentText(); }
    Status setText(const QString& text);

signals:
    void Click();
    void Change();

private:
    void connectEdit();
    EntryListModel* model_;
    bool sorted_ = false;
    int newIndex_ = -1;
    int picked_ = -1;  // the entry the edit field holds since its pick, or -1
    int quiet_ = 0;    // > 0 while code changes the list
};

}  // namespace tvl::ui
