#include "platform/ui/ListBox.h"

#include "platform/runtime/Errors.h"
#include "platform/ui/SortedInsert.h"

namespace tvl::ui {

namespace {
struct Quiet {
    int& n;
    explicit Quiet(int& c) : n(c) { ++n; }
    ~Quiet() { --n; }
};
}  // namespace

ListBox::ListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, &ListBox::onUserRowChanged, Qt::DirectConnection);
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::onUserSelectionChanged,
            Qt::DirectConnection);
    connect(this, &QListWidget::itemDoubleClicked, this, &ListBox::DblClick, Qt::DirectConnection);
}

bool ListBox::MultiSelect() const
{
    return selectionMode() == QAbstractItemView::MultiSelection;
}

void ListBox::setMultiSelect(bool multi)
{
    setSelectionMode(multi ? QAbstractItemView::MultiSelection : QAbstractItemView::SingleSelection);
}

void ListBox::AddItem(const QString& text, int index)
{
    Quiet q(quiet_);
    if (index < 0 || index > count())
        index = sorted_ ? sortedInsertPosition(count(), [this](int i) { return item(i)->text(); }, text) : count();
    insertItem(index, text);
    newIndex_ = index;
}

void ListBox::AddItems(const QStringList& texts)
{
    Quiet q(quiet_);
    // Only the list's own switch is restored: updatesEnabled() also answers false while the window
    // is frozen, and writing that back would keep the list frozen after the window is released.
    const bool wasForcedOff = testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
    if (sorted_) {
        for (const QString& t : texts)
            AddItem(t);
    } else {
        addItems(texts);
        newIndex_ = count() - 1;
    }
    if (!wasForcedOff) setUpdatesEnabled(true);
}

Status ListBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return errors::invalidIndex(QStringLiteral("RemoveItem"), index);
    Quiet q(quiet_);
    delete takeItem(index);
    return {};
}

void ListBox::Clear()
{
    Quiet q(quiet_);
    clear();
    newIndex_ = -1;
}

QString ListBox::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

void ListBox::setList(int index, const QString& text)
{
    if (QListWidgetItem* it = item(index))
        it->setText(text);
}

long ListBox::ItemData(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? long(it->data(Qt::UserRole).toLongLong()) : 0;
}

void ListBox::setItemData(int index, long data)
{
    if (QListWidgetItem* it = item(index))
        it->setData(Qt::UserRole, qlonglong(data));
}

Status ListBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        return errors::invalidIndex(QStringLiteral("ListIndex"), index);
    if (index == currentRow())
        return {};
    {
        Quiet q(quiet_);
        if (index < 0) {
            setCurrentRow(-1);
            clearSelection();
        } else {
            setCurrentRow(index, MultiSelect() ? QItemSelectionModel::NoUpdate : QItemSelectionModel::ClearAndSelect);
        }
    }
    emit Click();
    return {};
}

QString ListBox::Text() const
{
    return List(currentRow());
}

bool ListBox::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->isSelected();
}

Status ListBox::setSelected(int index, bool selected)
{
    QListWidgetItem* it = item(index);
    if (!it)
        return errors::invalidIndex(QStringLiteral("Selected"), index);
    if (it->isSelected() == selected)
        return {};
    {
        Quiet q(quiet_);
        if (MultiSelect())
            it->setSelected(selected);
        else if (selected)
            setCurrentRow(index);
        else
            clearSelection();
    }
    emit Click();
    return {};
}

int ListBox::SelCount() const
{
    return int(selectedItems().size());
}

void ListBox::focusInEvent(QFocusEvent* event)
{
    // The view makes its first entry current (unselected) when it gets the focus without one;
    // that is no choice of the user's, and a later choice of that entry must still run Click.
    const bool noneChosen = currentRow() < 0;
    Quiet q(quiet_);
    QListWidget::focusInEvent(event);
    if (noneChosen && currentRow() >= 0 && !currentItem()->isSelected()) setCurrentRow(-1);
}

void ListBox::onUserRowChanged()
{
    if (quiet_ == 0 && !MultiSelect())
        emit Click();
}

void ListBox::onUserSelectionChanged()
{
    if (quiet_ == 0 && MultiSelect())
        emit Click();
}

}  // namespace tvl::ui
