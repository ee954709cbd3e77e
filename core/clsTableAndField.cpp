/*
 * Hands out the thread's table catalog, field catalog and alias maps from the shared globals, as
 * std::shared_ptr for C++ and as host references for automation. It releases all four from the
 * globals at EndOfControl or, when that never ran, in the destructor; ended_ makes the release
 * happen at most once.
 */
#include "core/clsTableAndField.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/HostReference.h"
#include "core/clsField.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"

namespace tvl {

clsTableAndField::~clsTableAndField()
{
    if (!ended_) releaseCatalogs();
}

void clsTableAndField::EndOfControl()
{
    releaseCatalogs();
    ended_ = true;
}

void clsTableAndField::releaseCatalogs()
{
    // When peekG gives null, nothing is released.
    if (DesignerGlobalDeclarations* g = peekG()) {
        g->gFields.release();
        g->gTables.release();
        g->gTableMap.release();
        g->gFieldMap.release();
    }
}

// Each call reads the globals afresh, so after a release it returns whatever object the globals
// now give.
std::shared_ptr<clsTable> clsTableAndField::TablePtr() { return G().gTables(); }
std::shared_ptr<clsField> clsTableAndField::FieldPtr() { return G().gFields(); }
std::shared_ptr<clsMapTableToDBTable> clsTableAndField::MapTableToDBTablePtr() { return G().gTableMap(); }
std::shared_ptr<clsMapFieldToDBField> clsTableAndField::MapFieldToDBFieldPtr() { return G().gFieldMap(); }

// Property reads: LastError... keep describing the last method call.
QSharedPointer<clsTable> clsTableAndField::Table() { return hostReference(TablePtr()); }
QSharedPointer<clsField> clsTableAndField::Field() { return hostReference(FieldPtr()); }

QSharedPointer<clsMapTableToDBTable> clsTableAndField::MapTableToDBTable()
{
    return hostReference(MapTableToDBTablePtr());
}

QSharedPointer<clsMapFieldToDBField> clsTableAndField::MapFieldToDBField()
{
    return hostReference(MapFieldToDBFieldPtr());
}

}  // namespace tvl
