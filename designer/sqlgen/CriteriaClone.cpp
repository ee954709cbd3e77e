#include "designer/sqlgen/CriteriaClone.h"

#include "core/DesignerGlobalDeclarations.h"

#include <functional>

namespace tvl::sqlgen {

namespace {

// Whether rs has rows; a closed recordset fails.
Result<bool> hasRows(const Recordset& rs)
{
    const long count = rs.RecordCount();
    if (count < 0) return rs.LastError();
    return count > 0;
}

// One new row of the copy per row of the source; fill writes the cells of the new row.
Status cloneRows(Recordset& source, Recordset& copy, const std::function<Status()>& fill)
{
    Result<bool> rows = hasRows(source);
    if (!rows) return rows.status();
    if (rows.value())
        if (Status s = source.MoveFirst(); s.failed()) return s;
    while (!source.EOF()) {
        if (Status s = copy.AddNew(); s.failed()) return s;
        Status s = fill();
        if (s.isOk()) s = copy.Update();
        if (s.failed()) {
            (void)copy.CancelUpdate();
            return s;
        }
        if (Status moved = source.MoveNext(); moved.failed()) return moved;
    }
    Result<bool> copied = hasRows(copy);
    if (!copied) return copied.status();
    return copied.value() ? copy.MoveFirst() : Status();
}

}  // namespace

Status SQLWhereCloneRS()
{
    Recordset& where = *G().rsWhere();
    Recordset& copy = *G().rsCriteriaClone();
    return cloneRows(where, copy, [&]() -> Status {
        for (int j = 0; j < where.FieldCount(); ++j) {
            const QString& name = where.FieldAt(j).name;
            for (int i = 0; i < copy.FieldCount(); ++i) {
                if (copy.FieldAt(i).name != name) continue;  // exact, with regard to case
                Result<QVariant> value = where.TryValue(j);
                if (!value) return value.status();
                if (Status s = copy.SetValue(i, value.value()); s.failed()) return s;
            }
        }
        return Status();
    });
}

Status SQLHavingCloneRS()
{
    Recordset& having = *G().rsHaving();
    Recordset& copy = *G().rsCriteriaClone();
    return cloneRows(having, copy, [&]() -> Status {
        for (int i = 0; i < copy.FieldCount(); ++i) {
            Result<QVariant> value = having.TryValue(i);
            if (!value) return value.status();
            if (Status s = copy.SetValue(i, value.value()); s.failed()) return s;
        }
        return Status();
    });
}

Status DestroyRSClone()
{
    Recordset& copy = *G().rsCriteriaClone();
    Result<bool> rows = hasRows(copy);
    if (!rows) return rows.status();
    if (rows.value())
        if (Status s = copy.MoveFirst(); s.failed()) return s;
    while (!copy.EOF()) {
        if (Status s = copy.Delete(); s.failed()) return s;
        if (copy.EOF()) break;  // the last row went: the copy reads as empty already
        if (Status s = copy.MoveNext(); s.failed()) return s;
    }
    return Status();
}

}  // namespace tvl::sqlgen
