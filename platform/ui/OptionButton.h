#pragma once
// Option button (`opt...`), usually a member of a control array in one frame; the buttons with
// one parent exclude each other.
//
// Event rules (signals are emitted synchronously, inside the call that causes them):
// - setValue(true) runs Click before it returns, also when the button is already chosen: code
//   that "chooses SELECT again" relies on the handler running (the load and the reset choose
//   `optSQLCom(0)` to show the SELECT text whatever was chosen before).
// - setValue(false) runs nothing; it only clears the button.
// - A user click runs Click when it chooses the button; clicking the chosen button runs nothing.
// - The other buttons of the group are cleared without a Click of their own.
#include <QRadioButton>

namespace tvl::ui {

class OptionButton : public QRadioButton {
    Q_OBJECT
public:
    explicit OptionButton(const QString& caption = {}, QWidget* parent = nullptr);
    bool Value() const { return isChecked(); }
    void setValue(bool value);
signals:
    void Click();

private:
    bool quiet_ = false;
};

}  // namespace tvl::ui
