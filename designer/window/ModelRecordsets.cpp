/*
 * Builds the designer's empty query-model recordsets. Each layout function lists one recordset's
 * fields in order, OpenModelRecordset appends them and opens the recordset, and
 * ConstructModelRecordsets does this for the eight shared-state slots in turn. freshModel makes a
 * slot start empty on every load, while rsAlias is built only once.
 */
#include "designer/window/ModelRecordsets.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"

namespace tvl::window {

namespace {

// Defined size of each text field whose layout gives no size of its own.
constexpr long kText = 8000;

ModelField text(const char* name, long size = kText)
{
    return {QString::fromLatin1(name), adVarChar, size, adFldUnspecified};
}
ModelField flag(const char* name) { return {QString::fromLatin1(name), adBoolean, 0, adFldUnspecified}; }

// A recordset of the shared state, emptied when it still holds an earlier load's fields.
RecordsetPtr freshModel(OnFirstUse<Recordset>& slot)
{
    RecordsetPtr& rs = slot();
    // A recordset that has fields or is not closed is replaced by a new one, so each load appends
    // its layout to an empty recordset.
    if (rs->FieldCount() > 0 || rs->State() != adStateClosed) rs = Recordset::create();
    return rs;
}

}  // namespace

std::vector<ModelField> GroupByLayout()
{
    return {text("FieldName"), text("GroupBy"), text("FieldAlias"), text("OutputYes/No", 3)};
}
std::vector<ModelField> OrderByLayout() { return {text("FieldName"), text("OrderBy"), text("Field")}; }
std::vector<ModelField> CalcFieldsLayout() { return {text("CalcField"), text("Alias"), text("OutputYes/No", 3)}; }
std::vector<ModelField> AliasLayout() { return {text("FieldName"), text("Alias"), text("RecordsetType")}; }
std::vector<ModelField> JoinTableLayout() { return {text("TableName"), flag("Visable")}; }
std::vector<ModelField> JoinFieldsLayout() { return {text("TableName"), text("FieldName"), flag("Visable")}; }
std::vector<ModelField> JoinTablesUsedLayout() { return {text("TableName"), flag("Visable")}; }

std::vector<ModelField> JoinsLayout()
{
    std::vector<ModelField> out;
    for (const char* english : kJoinGridColumns) {
        const QString fallback = QString::fromLatin1(english);
        // The caption is looked up just before its field is appended; an unreadable file gives English.
        const QString name = GetJoinGridCaption(fallback).valueOr(fallback);
        // The size is chosen by the English name, so a translated "Compare" caption still gets 2.
        // Only this layout's fields are nullable.
        out.push_back({name, adVarChar, fallback == QLatin1String("Compare") ? 2 : kText, adFldIsNullable});
    }
    return out;
}

Status OpenModelRecordset(const RecordsetPtr& rs, const std::vector<ModelField>& layout)
{
    for (const ModelField& f : layout)
        if (Status s = rs->AppendField(f.name, f.type, f.definedSize, f.attributes); !s) return s;
    return rs->Open();
}

void ConstructModelRecordsets(QueryModelRecordsets rs)
{
    (void)OpenModelRecordset(freshModel(rs.groupBy), GroupByLayout());
    (void)OpenModelRecordset(freshModel(rs.orderBy), OrderByLayout());
    (void)OpenModelRecordset(freshModel(rs.calcFields), CalcFieldsLayout());
    // rsAlias bypasses freshModel: once it has fields it is left as it is, rows included.
    if (rs.alias()->FieldCount() == 0) (void)OpenModelRecordset(rs.alias(), AliasLayout());
    (void)OpenModelRecordset(freshModel(rs.joinTable), JoinTableLayout());
    (void)OpenModelRecordset(freshModel(rs.joinFields), JoinFieldsLayout());
    (void)OpenModelRecordset(freshModel(rs.joinTablesUsed), JoinTablesUsedLayout());
    (void)OpenModelRecordset(freshModel(rs.joins), JoinsLayout());
}

}  // namespace tvl::window
