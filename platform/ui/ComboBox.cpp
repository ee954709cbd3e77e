#include "platform/ui/ComboBox.h"

#include "platform/runtime/Errors.h"
#include "platform/ui/EntryListModel.h"
#include "platform/ui/DepthScope.h"
#include "platform/ui/SortedInsert.h"

#include <QLineEdit>
#include <QListView>

namespace tvl::ui {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent), model_(new EntryListModel(this))
{
    setModel(model_);
    // Every entry is one line high, so a long list opens without measuring each entry.
    if (auto* list = qobject_cast<QListView*>(view())) list->setUniformItemSizes(true);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(
        this, &QComboBox::activated, this,
        [this](int index) {
            picked_ = index;
            if (quiet_ == 0) emit Click();
        },
        Qt::DirectConnection);
    connectEdit();
}

void ComboBox::connectEdit()
{
    if (QLineEdit* e = lineEdit()) {
        e->setCompleter(nullptr);  // a combo completes nothing by itself: typed text stays as typed
        connect(
            e, &QLineEdit::textEdited, this,
            [this] {
                picked_ = -1;
                if (quiet_ == 0) emit Change();
            },
            Qt::DirectConnection);
    }
}

void ComboBox::setLocked(bool locked)
{
    if (locked == Locked()) return;
    QuietScope q(quiet_);
    setEditable(!locked);
    if (!locked) {
        setInsertPolicy(QComboBox::NoInsert);
        connectEdit();
    }
}

void ComboBox::AddItem(const QString& text, int index)
{
    QuietScope q(quiet_);
    picked_ = -1;
    const QString shown = currentText();
    if (index < 0 || index > count())
        index = sorted_ ? sortedInsertPosition(
                              count(), [this](int i) { return itemText(i); }, text)
                        : count();
    insertItem(index, text);
    newIndex_ = index;
    // Qt chooses the first entry of a non-editable combo by itself; a combo here starts with none.
    if (count() == 1 && shown.isEmpty()) setCurrentIndex(-1);
    if (isEditable() && currentText() != shown) setEditText(shown);
}

void ComboBox::AddItems(const QStringList& texts) { AddItems(texts, texts); }

void ComboBox::AddItems(const QStringList& texts, const QStringList& shown, const QVariantList& values)
{
    if (texts.isEmpty() || sorted_) return AddItems(texts, shown);
    const bool wasForcedOff = testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
    {
        QuietScope q(quiet_);
        const QString current = currentText();
        const bool wasEmpty = count() == 0;
        model_->append(texts, shown, values);
        newIndex_ = count() - 1;
        if (wasEmpty && current.isEmpty()) setCurrentIndex(-1);
        if (isEditable() && currentText() != current) setEditText(current);
    }
    if (!wasForcedOff) setUpdatesEnabled(true);
}

QVariant ComboBox::ItemValue(int index) const
{
    return index >= 0 && index < count() ? model_->value(index) : QVariant();
}

std::optional<QVariant> ComboBox::PickedValue() const
{
    if (picked_ < 0 || picked_ >= count() || !model_->holdsValues()) return std::nullopt;
    if (currentIndex() != picked_ || currentText() != itemText(picked_)) return std::nullopt;
    return model_->value(picked_);
}

void ComboBox::AddItems(const QStringList& texts, const QStringList& shown)
{
    if (texts.isEmpty()) return;
    // Only the list's own switch is restored: updatesEnabled() also answers false while the window
    // is frozen, and writing that back would keep the list frozen after the window is released.
    const bool wasForcedOff = testAttribute(Qt::WA_ForceUpdatesDisabled);
    setUpdatesEnabled(false);
    if (sorted_) {
        for (qsizetype k = 0; k < texts.size(); ++k) {
            AddItem(texts[k]);
            if (k < shown.size()) model_->setShownText(newIndex_, shown[k]);
        }
    } else {
        // One insertion for all of them: what AddItem does for one, done once.
        QuietScope q(quiet_);
        const QString current = currentText();
        const bool wasEmpty = count() == 0;
        model_->append(texts, shown);
        newIndex_ = count() - 1;
        if (wasEmpty && current.isEmpty()) setCurrentIndex(-1);
        if (isEditable() && currentText() != current) setEditText(current);
    }
    if (!wasForcedOff) setUpdatesEnabled(true);
}

// Not through itemText: a value per entry costs more than the text (a combo may list thousands of
// tables), and the model's texts are handed out shared.
QStringList ComboBox::ListItems() const { return model_->texts(); }

Status ComboBox::RemoveItem(int index)
{
    if (index < 0 || index >= count()) return errors::invalidIndex(QStringLiteral("RemoveItem"), index);
    QuietScope q(quiet_);
    picked_ = -1;
    removeItem(index);
    return {};
}

void ComboBox::Clear()
{
    QuietScope q(quiet_);
    picked_ = -1;
    clear();
    if (isEditable()) setEditText(QString());
    newIndex_ = -1;
}

long ComboBox::ItemData(int index) const { return long(itemData(index).toLongLong()); }

void ComboBox::setItemData(int index, long data) { QComboBox::setItemData(index, qlonglong(data)); }

Status ComboBox::setListIndex(int index)
{
    if (index < -1 || index >= count()) return errors::invalidIndex(QStringLiteral("ListIndex"), index);
    if (index == currentIndex()) return {};
    {
        QuietScope q(quiet_);
        setCurrentIndex(index);
    }
    picked_ = index;
    emit Click();
    return {};
}

Status ComboBox::setText(const QString& text)
{
    if (Locked()) {
        const int i = findText(text, Qt::MatchFixedString);  // without regard to case
        if (i < 0 && !text.isEmpty()) return errors::propertyReadOnly(QStringLiteral("Text"));
        return setListIndex(i);
    }
    picked_ = -1;
    if (text == currentText()) return {};
    {
        QuietScope q(quiet_);
        setEditText(text);
    }
    emit Change();
    return {};
}

}  // namespace tvl::ui
