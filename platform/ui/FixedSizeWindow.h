#pragma once
// A window laid out at one size: it offers no maximise button (its flags) and takes no other size
// (its minimum and maximum are that size), the two things a window manager reads. A manager that
// maximises it all the same gets it back in its normal state, so it never stands in a maximised
// frame with its controls in one corner.
#include <QSize>

class QWidget;

namespace tvl::ui {

void MakeFixedSizeWindow(QWidget& window, const QSize& size);

}  // namespace tvl::ui
