/*
 * Raises Click whenever the button becomes chosen, whether by the user or by setValue(true), which
 * mutes the toggled handler and emits Click itself.
 */
#include "platform/ui/OptionButton.h"

namespace tvl::ui {

OptionButton::OptionButton(const QString& caption, QWidget* parent) : QRadioButton(caption, parent)
{
    connect(
        this, &QAbstractButton::toggled, this,
        [this](bool on) {
            if (on && !quiet_) emit Click();
        },
        Qt::DirectConnection);
}

void OptionButton::setValue(bool value)
{
    // While set, setChecked here raises no Click, so setValue(true) emits exactly one, even on an
    // already chosen button.
    quiet_ = true;
    if (value) {
        setChecked(true);
    } else if (isChecked()) {
        // An exclusive button cannot be cleared directly.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    }
    quiet_ = false;
    if (value) emit Click();
}

}  // namespace tvl::ui
