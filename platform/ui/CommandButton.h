#pragma once
// Command button (`cmd...`).
//
// Event rules: Click runs when the user presses the button (mouse or keyboard) and when code sets
// Value to True (setValue(true) emits it before it returns; the button stays unpressed). A disabled
// button runs nothing either way.
#include <QPushButton>

namespace tvl::ui {

class CommandButton : public QPushButton {
    Q_OBJECT
public:
    explicit CommandButton(const QString& caption = {}, QWidget* parent = nullptr) : QPushButton(caption, parent)
    {
        setAutoDefault(false);
        connect(this, &QAbstractButton::clicked, this, &CommandButton::Click, Qt::DirectConnection);
    }
    void setValue(bool value)
    {
        if (value && isEnabled()) emit Click();
    }
signals:
    void Click();
};

}  // namespace tvl::ui
