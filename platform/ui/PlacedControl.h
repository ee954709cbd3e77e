#pragma once
// Creates a control on its parent, named as ControlArray.h describes and placed in twips
// (Twips.h), for windows and dialogs whose controls stand at documented positions.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Twips.h"

#include <QString>
#include <QWidget>
#include <utility>

namespace tvl::ui {

// index >= 0 makes the control member `index` of the array `name`. The arguments after the
// geometry go to T's constructor, before its parent.
template <class T, class... Args>
T* makePlacedControl(QWidget* parent, const char* name, int index, int left, int top, int width, int height,
                     Args&&... args)
{
    T* c = new T(std::forward<Args>(args)..., parent);
    setControlName(c, QString::fromLatin1(name), index);
    setGeometryTwips(c, left, top, width, height);
    return c;
}

}  // namespace tvl::ui
