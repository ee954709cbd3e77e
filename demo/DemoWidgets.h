#pragma once
// Small helpers the demonstration program's windows share: naming and placing controls, fonts in
// points, and a window of a fixed client size in twips.
#include "platform/ui/PlacedControl.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace tvl::demo {

// Names a control that a layout places (index >= 0: a member of a control array).
template <class T>
T* named(T* control, const char* name, int index = -1)
{
    ui::setControlName(control, QString::fromLatin1(name), index);
    return control;
}

// The control's font at the given size in points, in the desktop's default family.
void setPoints(QWidget* w, double points, bool bold = false);
// A fixed client area of the given twips; the window keeps that size.
void setFixedClientTwips(QWidget* window, int width, int height);
// Centres a window on its owner's window, or on the screen when it has none.
void centreOn(QWidget* window, const QWidget* owner);

}  // namespace tvl::demo
