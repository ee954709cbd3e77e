#pragma once
// Controls are found by name, as the language file and the tests address them.
//
// A control's objectName is its documented name. Members of a control array (`cmdRunQuery(0)`,
// `optSQLCom(3)`) share the name and carry their number in the dynamic property "Index"; a
// control outside an array has no such property.
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <algorithm>

namespace tvl::ui {

inline constexpr const char* kIndexProperty = "Index";

// Names a control; index >= 0 makes it member `index` of the array `name`.
inline void setControlName(QObject* control, const QString& name, int index = -1)
{
    control->setObjectName(name);
    control->setProperty(kIndexProperty, index >= 0 ? QVariant(index) : QVariant());
}

// The control's number in its array, or -1 when it is not an array member.
inline int controlIndex(const QObject* control)
{
    const QVariant v = control->property(kIndexProperty);
    return v.isValid() ? v.toInt() : -1;
}

// Finds `name` (index < 0) or `name(index)` among the descendants of root; nullptr when absent.
template <class T = QObject>
T* findControl(const QObject* root, const QString& name, int index = -1)
{
    const auto found = root->findChildren<T*>(name);
    for (T* c : found)
        if (controlIndex(c) == index) return c;
    return nullptr;
}

// Every member of the array `name`, ordered by index.
template <class T = QObject>
QList<T*> controlArray(const QObject* root, const QString& name)
{
    QList<T*> out;
    for (T* c : root->findChildren<T*>(name))
        if (controlIndex(c) >= 0) out.push_back(c);
    std::sort(out.begin(), out.end(), [](T* a, T* b) { return controlIndex(a) < controlIndex(b); });
    return out;
}

}  // namespace tvl::ui
