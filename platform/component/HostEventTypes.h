#pragma once
// The argument types of the control's events that are not Qt types, for hosts (no link).
//
// SearchFieldValueCriteria(const QString& SelectedTable, QString* SelectedField,
//                          tvl::clsValueCollection** ValueCollection)
// hands the host the value collection the designer will read. A host's slot names the type as
// the signal does, so that a connection by signature matches:
//
//     public slots:
//         void onSearch(const QString& table, QString* field, tvl::clsValueCollection** values)
//         {
//             QObject* list = tvl::component::valueCollectionObject(*values);
//             QMetaObject::invokeMethod(list, "AddValue", Q_ARG(QVariant, QStringLiteral("ALFKI")));
//         }
//
// *ValueCollection is never null when the event arrives. The host may also set it to null (the
// designer then offers no values of its own and searches nothing), or to another collection
// created by the class name "clsValueCollection" through the control library's factory.
#include <QObject>

namespace tvl {
// A QObject of the control library with one invokable member, QVariant AddValue(const QVariant&).
class clsValueCollection;
}  // namespace tvl

namespace tvl::component {

// The collection as the QObject it is (the library keeps QObject its only base, so the two
// pointers are the same address). Null for null.
inline QObject* valueCollectionObject(tvl::clsValueCollection* collection)
{
    return reinterpret_cast<QObject*>(collection);
}

// The reverse, for a host that puts a collection of its own making in the event's place.
inline tvl::clsValueCollection* asValueCollection(QObject* object)
{
    return object && object->inherits("tvl::clsValueCollection") ? reinterpret_cast<tvl::clsValueCollection*>(object)
                                                                 : nullptr;
}

}  // namespace tvl::component
