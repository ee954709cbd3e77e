/*
 * Maps the tri-state check to the numbers vbUnchecked, vbChecked and vbGrayed. Click is emitted
 * both for user clicks and for changes made through setValue.
 */
#include "platform/ui/CheckBox.h"

namespace tvl::ui {

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    // clicked is emitted only for user actions (mouse, keyboard), never for setCheckState.
    connect(this, &QAbstractButton::clicked, this, &CheckBox::Click, Qt::DirectConnection);
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::setValue(int value)
{
    // Values out of range and values that match the present state are ignored and emit no Click.
    if (value < vbUnchecked || value > vbGrayed || value == Value()) return;
    setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    emit Click();
}

// A user click only toggles between checked and unchecked, so the grayed state comes only from
// setValue.
void CheckBox::nextCheckState() { setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked); }

}  // namespace tvl::ui
