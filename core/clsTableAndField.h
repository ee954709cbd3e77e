#pragma once
// The root a host reaches the catalogs and alias maps through (the control's
// TVLTablesAndFields). Each property returns the thread's one current object, creating it when
// there is none, so two reads in a row return the same object.
//
// When the last reference to this object goes, it releases the field catalog, the table
// catalog and both alias maps of the thread (in that order); their next use starts empty.
//
// Automation objects returned as pointers stay owned by the thread's shared state; a C++ host
// that wants to keep one beyond a release holds the shared pointer from the ...Ptr() forms.
#include "core/clsAutomationBase.h"
#include "core/clsField.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"

#include <memory>

namespace tvl {

class clsTableAndField : public clsAutomationBase {
    Q_OBJECT
    Q_PROPERTY(tvl::clsTable* Table READ Table)
    Q_PROPERTY(tvl::clsField* Field READ Field)
    Q_PROPERTY(tvl::clsMapTableToDBTable* MapTableToDBTable READ MapTableToDBTable)
    Q_PROPERTY(tvl::clsMapFieldToDBField* MapFieldToDBField READ MapFieldToDBField)
public:
    clsTableAndField() = default;
    ~clsTableAndField() override;

    clsTable* Table();
    clsField* Field();
    clsMapTableToDBTable* MapTableToDBTable();
    clsMapFieldToDBField* MapFieldToDBField();

    std::shared_ptr<clsTable> TablePtr();
    std::shared_ptr<clsField> FieldPtr();
    std::shared_ptr<clsMapTableToDBTable> MapTableToDBTablePtr();
    std::shared_ptr<clsMapFieldToDBField> MapFieldToDBFieldPtr();
};

}  // namespace tvl
