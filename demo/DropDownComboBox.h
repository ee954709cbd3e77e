#pragma once
// A combo box that tells when its list opens (DropDown) and closes (CloseUp). The demonstration
// program's locked combos open for a choice while their list is shown and lock again after it.
#include "platform/ui/ComboBox.h"

namespace tvl::demo {

class DropDownComboBox : public ui::ComboBox {
    Q_OBJECT
public:
    using ui::ComboBox::ComboBox;

    void showPopup() override
    {
        emit DropDown();
        ui::ComboBox::showPopup();
    }
    void hidePopup() override
    {
        ui::ComboBox::hidePopup();
        emit CloseUp();
    }

signals:
    void DropDown();
    void CloseUp();
};

}  // namespace tvl::demo
