/*
 * Backs the list box with its own entry model and turns selection-model signals into Click only
 * when the user made the change. Each code path that changes the list holds a QuietScope on
 * quiet_, which the two slots check, so those changes stay silent. setListIndex and setSelected
 * then emit Click themselves, once, after their scope ends. A single-select list reports through
 * currentRowChanged and a multi-select list through selectionChanged, so one user action gives one
 * Click.
 */
#include "platform/ui/ListBox.h"

#include "platform/runtime/Errors.h"
#include "platform/ui/EntryListModel.h"
#include "platform/ui/DepthScope.h"
#include "platform/ui/SortedInsert.h"

#include <QHelpEvent>
#include <QToolTip>
#include <algorithm>

namespace tvl::ui {

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(new EntryListModel(this))
{
    setModel(model_);
    setUniformItemSizes(true);  // one line of text each: the view never measures entries one by one
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Direct connections make Click run inside the call that caused the change, as the header's
    // event rules require.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &ListBox::onUserRowChanged,
            Qt::DirectConnection);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBox::onUserSelectionChanged,
            Qt::DirectConnection);
    connect(
        this, &QAbstractItemView::doubleClicked, this,
        [this](const QModelIndex& i) {
            if (i.isValid()) emit DblClick();
        },
        Qt::DirectConnection);
}

bool ListBox::MultiSelect() const { return selectionMode() == QAbstractItemView::MultiSelection; }

void ListBox::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

int ListBox::ListCount() const { return model_->count(); }

QModelIndex ListBox::item(int index) const
{
    return index >= 0 && index < model_->count() ? model_->index(index) : QModelIndex();
}

// Single selection selects the row as it becomes current, no selection only moves the current row,
// and the other modes use SelectCurrent.
void ListBox::setCurrentRow(int row)
{
    switch (selectionMode()) {
    case QAbstractItemView::SingleSelection: setCurrentRow(row, QItemSelectionModel::ClearAndSelect); break;
    case QAbstractItemView::NoSelection: setCurrentRow(row, QItemSelectionModel::NoUpdate); break;
    default: setCurrentRow(row, QItemSelectionModel::SelectCurrent); break;
    }
}

void ListBox::setCurrentRow(int row, QItemSelectionModel::SelectionFlags flags)
{
    selectionModel()->setCurrentIndex(item(row), flags);
}

void ListBox::AddItem(const QString& text, int index)
{
    QuietScope q(quiet_);
    const int n = model_->count();
    // Any index outside 0..count, -1 included, appends, or for a sorted list finds the place by
    // comparing with the texts already there; with three entries, index 5 becomes 3 in an unsorted
    // list.
    if (index < 0 || index > n)
        index = sorted_ ? sortedInsertPosition(
                              n, [this](int i) { return model_->text(i); }, text)
                        : n;
    model_->insert(index, text);
    newIndex_ = index;
}

void ListBox::AddItems(const QStringList& texts)
{
    QuietScope q(quiet_);
    // Only the list's own switch is restored: updatesEnabled() also answers false while the window
    // is frozen, and writing that back would keep the list frozen after the window is released.
    const bool wasForcedOff = testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
    // A sorted list takes the entries one by one so each lands in order; AddItem's own quiet scope
    // nests inside this one.
    if (sorted_) {
        for (const QString& t : texts) AddItem(t);
    } else {
        model_->append(texts);
        // NewIndex is the last entry appended; with texts empty it is the last existing entry, or
        // -1 for an empty list.
        newIndex_ = model_->count() - 1;
    }
    if (!wasForcedOff) setUpdatesEnabled(true);
}

Status ListBox::RemoveItem(int index)
{
    // Checked before the quiet scope: an out-of-range index fails and leaves the list unchanged.
    if (index < 0 || index >= model_->count()) return errors::invalidIndex(QStringLiteral("RemoveItem"), index);
    QuietScope q(quiet_);
    model_->remove(index);
    return {};
}

void ListBox::Clear()
{
    QuietScope q(quiet_);
    model_->clear();
    // Clear resets NewIndex to -1; RemoveItem leaves it as it was.
    newIndex_ = -1;
}

QString ListBox::List(int index) const
{
    return index >= 0 && index < model_->count() ? model_->text(index) : QString();
}

QStringList ListBox::ListItems() const { return model_->texts(); }

void ListBox::setList(int index, const QString& text)
{
    if (index >= 0 && index < model_->count()) model_->setText(index, text);
}

long ListBox::ItemData(int index) const
{
    return index >= 0 && index < model_->count() ? model_->entryNumber(index) : 0;
}

void ListBox::setItemData(int index, long data)
{
    if (index >= 0 && index < model_->count()) model_->setEntryNumber(index, data);
}

Status ListBox::setListIndex(int index)
{
    // With three entries, -1 to 2 pass and 3 fails.
    if (index < -1 || index >= model_->count()) return errors::invalidIndex(QStringLiteral("ListIndex"), index);
    if (index == ListIndex()) return {};
    {
        QuietScope q(quiet_);
        if (index < 0) {
            setCurrentRow(-1);
            clearSelection();
        } else {
            // In a multi-select list, moving the current row leaves the set of selected entries as
            // it was.
            setCurrentRow(index, MultiSelect() ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
        }
    }
    // Emitted after the scope closes, so the slots stayed silent and Click runs exactly once.
    emit Click();
    return {};
}

QString ListBox::Text() const { return List(ListIndex()); }

bool ListBox::Selected(int index) const
{
    const QModelIndex i = item(index);
    return i.isValid() && selectionModel()->isSelected(i);
}

Status ListBox::setSelected(int index, bool selected)
{
    const QModelIndex i = item(index);
    if (!i.isValid()) return errors::invalidIndex(QStringLiteral("Selected"), index);
    if (selectionModel()->isSelected(i) == selected) return {};
    {
        QuietScope q(quiet_);
        // In a single-select list, selecting makes the entry current, and deselecting clears the
        // selection but keeps the current row.
        if (MultiSelect())
            selectionModel()->select(i, selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
        else if (selected)
            setCurrentRow(index);
        else
            clearSelection();
    }
    emit Click();
    return {};
}

int ListBox::SelCount() const { return int(selectionModel()->selectedIndexes().size()); }

QList<ListBox::Entry> ListBox::selectedItems() const
{
    // Sorted by row so the result is in list order rather than the order the entries were
    // selected.
    QModelIndexList chosen = selectionModel()->selectedIndexes();
    std::sort(chosen.begin(), chosen.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<Entry> out;
    for (const QModelIndex& i : chosen) out.append(Entry{i.row(), model_->text(i.row())});
    return out;
}

bool ListBox::viewportEvent(QEvent* event)
{
    if (wholeTextTips_ && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            const QRect shown = visualRect(index);
            option.rect = shown;
            // Cut off when the entry needs more room than the list shows of it.
            const int needed = itemDelegateForIndex(index)->sizeHint(option, index).width();
            // A tip only for an entry that is cut off: one scrolled past the left edge, or one
            // wider than the room to the right; a 300-pixel entry at left 0 in a 200-pixel
            // viewport gets one. Returning true keeps the list's own tip from replacing it.
            if (shown.left() < 0 || shown.left() + needed > viewport()->width()) {
                QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(), shown);
                return true;
            }
        }
    }
    return QListView::viewportEvent(event);
}

void ListBox::focusInEvent(QFocusEvent* event)
{
    // The view makes its first entry current (unselected) when it gets the focus without one;
    // that is no choice of the user's, and a later choice of that entry must still run Click.
    const bool noneChosen = ListIndex() < 0;
    QuietScope q(quiet_);
    QListView::focusInEvent(event);
    // Runs inside the quiet scope, so putting back ListIndex -1 runs no Click.
    if (noneChosen && ListIndex() >= 0 && !selectionModel()->isSelected(currentIndex())) setCurrentRow(-1);
}

void ListBox::onUserRowChanged()
{
    // In a single-select list, a change of current row made outside code is the user's choice.
    if (quiet_ == 0 && !MultiSelect()) emit Click();
}

void ListBox::onUserSelectionChanged()
{
    // In a multi-select list, the selection is what the user changes, so this slot reports instead
    // of the row slot.
    if (quiet_ == 0 && MultiSelect()) emit Click();
}

}  // namespace tvl::ui
