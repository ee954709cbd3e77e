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
        open_ = true;
        ui::ComboBox::showPopup();
    }
    // CloseUp only when the list was open: the combo is also asked to close its list when its
    // window hides, which a dialog's destructor does after the dialog's own members are gone.
    void hidePopup() override
    {
        ui::ComboBox::hidePopup();
        if (!open_) return;
        open_ = false;
        emit CloseUp();
    }

signals:
    void DropDown();
    void CloseUp();

private:
    bool open_ = false;
};

}  // namespace tvl::demo
