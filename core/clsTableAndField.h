#pragma once
// The root a host reaches the catalogs and alias maps through (the control's
// TVLTablesAndFields). Each property returns the thread's one current object, creating it when
// there is none, so two reads in a row return the same object.
//
// Ownership (core/HostReference.h): the properties hand out shared references, so an object a
// host keeps stays valid after the thread's shared state has let it go; the next read then gives
// the thread's new current object. The ...Ptr() forms are the same for C++ callers.
//
// When the last reference to this object goes, it releases the field catalog, the table
// catalog and both alias maps of the thread (in that order); their next use starts empty. The
// end of a control releases them at once (EndOfControl); a root that a host keeps past that
// end releases nothing when it finally goes, so it cannot empty the catalogs of a later control.
#include "core/clsAutomationBase.h"
#include "core/clsField.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"

#include <QSharedPointer>
#include <memory>

namespace tvl {

class clsTableAndField : public clsAutomationBase {
    Q_OBJECT
    Q_PROPERTY(QSharedPointer<tvl::clsTable> Table READ Table)
    Q_PROPERTY(QSharedPointer<tvl::clsField> Field READ Field)
    Q_PROPERTY(QSharedPointer<tvl::clsMapTableToDBTable> MapTableToDBTable READ MapTableToDBTable)
    Q_PROPERTY(QSharedPointer<tvl::clsMapFieldToDBField> MapFieldToDBField READ MapFieldToDBField)
public:
    clsTableAndField() = default;
    ~clsTableAndField() override;

    QSharedPointer<clsTable> Table();
    QSharedPointer<clsField> Field();
    QSharedPointer<clsMapTableToDBTable> MapTableToDBTable();
    QSharedPointer<clsMapFieldToDBField> MapFieldToDBField();

    std::shared_ptr<clsTable> TablePtr();
    std::shared_ptr<clsField> FieldPtr();
    std::shared_ptr<clsMapTableToDBTable> MapTableToDBTablePtr();
    std::shared_ptr<clsMapFieldToDBField> MapFieldToDBFieldPtr();

    // The end of a control instance: releases the thread's catalogs and maps now, as this
    // object's own end would, and leaves this object without that duty.
    void EndOfControl();

private:
    void releaseCatalogs();
    bool ended_ = false;
};

}  // namespace tvl
