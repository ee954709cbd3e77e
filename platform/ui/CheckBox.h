#pragma once
// Check box (`chk...`) with the values vbUnchecked 0, vbChecked 1 and vbGrayed 2.
//
// Event rules (signals are emitted synchronously, inside the call that causes them):
// - setValue() to a different value runs Click before it returns.
// - setValue() to the value it has runs nothing.
// - A user click toggles between checked and unchecked (a grayed box becomes checked) and runs
//   Click; the user never makes a box grayed.
#include <QCheckBox>

namespace tvl::ui {

inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

class CheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit CheckBox(const QString& caption = {}, QWidget* parent = nullptr);
    int Value() const;
    void setValue(int value);  // other values than 0, 1, 2 are ignored
signals:
    void Click();

protected:
    void nextCheckState() override;
};

}  // namespace tvl::ui
