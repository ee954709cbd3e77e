#pragma once
// Right-to-left reading per control, as the language file sets it: the control lays out and
// aligns its text from the right. Labels and frames also move their text to the right edge.
class QWidget;

namespace tvl::ui {

void setRightToLeft(QWidget* control, bool rightToLeft);
bool rightToLeft(const QWidget* control);

}  // namespace tvl::ui
