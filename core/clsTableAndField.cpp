#include "core/clsTableAndField.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"

namespace tvl {

clsTableAndField::~clsTableAndField()
{
    if (DesignerGlobalDeclarations* g = peekG()) {
        g->gFields.release();
        g->gTables.release();
        g->gTableMap.release();
        g->gFieldMap.release();
    }
}

std::shared_ptr<clsTable> clsTableAndField::TablePtr() { return G().gTables(); }
std::shared_ptr<clsField> clsTableAndField::FieldPtr() { return G().gFields(); }
std::shared_ptr<clsMapTableToDBTable> clsTableAndField::MapTableToDBTablePtr() { return G().gTableMap(); }
std::shared_ptr<clsMapFieldToDBField> clsTableAndField::MapFieldToDBFieldPtr() { return G().gFieldMap(); }

clsTable* clsTableAndField::Table() { clearLastError(); return TablePtr().get(); }
clsField* clsTableAndField::Field() { clearLastError(); return FieldPtr().get(); }
clsMapTableToDBTable* clsTableAndField::MapTableToDBTable() { clearLastError(); return MapTableToDBTablePtr().get(); }
clsMapFieldToDBField* clsTableAndField::MapFieldToDBField() { clearLastError(); return MapFieldToDBFieldPtr().get(); }

}  // namespace tvl
