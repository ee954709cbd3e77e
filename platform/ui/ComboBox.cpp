#include "platform/ui/ComboBox.h"

#include "platform/runtime/Errors.h"
#include "platform/ui/SortedInsert.h"

#include <QAbstractListModel>
#include <QLineEdit>
#include <QListView>
#include <vector>

namespace tvl::ui {

namespace {
struct Quiet {
    int& n;
    explicit Quiet(int& c) : n(c) { ++n; }
    ~Quiet() { --n; }
};
}  // namespace

// The entries of a combo: a text and a number each. Many entries (the hundreds of thousands of
// values a value search may find) go in with one insertion and take little more than their texts.
class ComboBoxModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(texts_.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= texts_.size()) return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return texts_[index.row()];
        case Qt::UserRole: return QVariant(qlonglong(numbers_[size_t(index.row())]));
        default: return {};
        }
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.row() >= texts_.size()) return false;
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            texts_[index.row()] = value.toString();
        else if (role == Qt::UserRole)
            numbers_[size_t(index.row())] = value.toLongLong();
        else
            return false;
        emit dataChanged(index, index, {role});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override
    {
        if (parent.isValid() || row < 0 || row > texts_.size() || count <= 0) return false;
        beginInsertRows(parent, row, row + count - 1);
        texts_.insert(row, count, QString());
        numbers_.insert(numbers_.begin() + row, size_t(count), 0);
        endInsertRows();
        return true;
    }
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override
    {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > texts_.size()) return false;
        beginRemoveRows(parent, row, row + count - 1);
        texts_.remove(row, count);
        numbers_.erase(numbers_.begin() + row, numbers_.begin() + row + count);
        endRemoveRows();
        return true;
    }
    void append(const QStringList& texts)
    {
        const int first = int(texts_.size());
        beginInsertRows({}, first, first + int(texts.size()) - 1);
        texts_ += texts;
        numbers_.resize(size_t(texts_.size()), 0);
        endInsertRows();
    }

private:
    QStringList texts_;
    std::vector<qint64> numbers_;
};

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent), model_(new ComboBoxModel(this))
{
    setModel(model_);
    // Every entry is one line high, so a long list opens without measuring each entry.
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::activated, this, [this] {
        if (quiet_ == 0)
            emit Click();
    }, Qt::DirectConnection);
    connectEdit();
}

void ComboBox::connectEdit()
{
    if (QLineEdit* e = lineEdit()) {
        e->setCompleter(nullptr);  // a combo completes nothing by itself: typed text stays as typed
        connect(e, &QLineEdit::textEdited, this, [this] {
            if (quiet_ == 0)
                emit Change();
        }, Qt::DirectConnection);
    }
}

void ComboBox::setLocked(bool locked)
{
    if (locked == Locked())
        return;
    Quiet q(quiet_);
    setEditable(!locked);
    if (!locked) {
        setInsertPolicy(QComboBox::NoInsert);
        connectEdit();
    }
}

void ComboBox::AddItem(const QString& text, int index)
{
    Quiet q(quiet_);
    const QString shown = currentText();
    if (index < 0 || index > count())
        index = sorted_ ? sortedInsertPosition(count(), [this](int i) { return itemText(i); }, text) : count();
    insertItem(index, text);
    newIndex_ = index;
    // Qt chooses the first entry of a non-editable combo by itself; a combo here starts with none.
    if (count() == 1 && shown.isEmpty())
        setCurrentIndex(-1);
    if (isEditable() && currentText() != shown)
        setEditText(shown);
}

void ComboBox::AddItems(const QStringList& texts)
{
    if (texts.isEmpty()) return;
    // Only the list's own switch is restored: updatesEnabled() also answers false while the window
    // is frozen, and writing that back would keep the list frozen after the window is released.
    const bool wasForcedOff = testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
    if (sorted_) {
        for (const QString& t : texts) AddItem(t);
    } else {
        // One insertion for all of them: what AddItem does for one, done once.
        Quiet q(quiet_);
        const QString shown = currentText();
        const bool wasEmpty = count() == 0;
        model_->append(texts);
        newIndex_ = count() - 1;
        if (wasEmpty && shown.isEmpty()) setCurrentIndex(-1);
        if (isEditable() && currentText() != shown) setEditText(shown);
    }
    if (!wasForcedOff) setUpdatesEnabled(true);
}

Status ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count())
        return errors::invalidIndex(QStringLiteral("RemoveItem"), index);
    Quiet q(quiet_);
    removeItem(index);
    return {};
}

void ComboBox::Clear()
{
    Quiet q(quiet_);
    clear();
    if (isEditable())
        setEditText(QString());
    newIndex_ = -1;
}

long ComboBox::ItemData(int index) const
{
    return long(itemData(index).toLongLong());
}

void ComboBox::setItemData(int index, long data)
{
    QComboBox::setItemData(index, qlonglong(data));
}

Status ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= count())
        return errors::invalidIndex(QStringLiteral("ListIndex"), index);
    if (index == currentIndex())
        return {};
    {
        Quiet q(quiet_);
        setCurrentIndex(index);
    }
    emit Click();
    return {};
}

Status ComboBox::setText(const QString& text)
{
    if (Locked()) {
        const int i = findText(text, Qt::MatchFixedString);  // without regard to case
        if (i < 0 && !text.isEmpty())
            return errors::propertyReadOnly(QStringLiteral("Text"));
        return setListIndex(i);
    }
    if (text == currentText())
        return {};
    {
        Quiet q(quiet_);
        setEditText(text);
    }
    emit Change();
    return {};
}

}  // namespace tvl::ui
