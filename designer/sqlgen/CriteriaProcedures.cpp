// The criteria model procedures of the generator: columns, refresh, repeats, Query Fields.
#include "designer/sqlgen/CriteriaModel.h"
#include "designer/sqlgen/CriteriaText.h"
#include "designer/sqlgen/GeneratorState.h"
#include "designer/sqlgen/SqlGenerator.h"

#include <optional>

namespace tvl::sqlgen {

using namespace detail;

namespace {

const QString kCriteriaFailedStatus =
    QStringLiteral("The criteria could not be turned into SQL; the statements were cleared.");

// Criteria rows joined by OR that mix a column the query neither groups on nor totals with
// conditions on totals or grouped fields (SplitCriteria).
QString mixedRowsStatus(const QString& column)
{
    return QStringLiteral("The criteria rows are joined by OR and hold conditions on totals or grouped fields beside "
                          "conditions on %1, which the query neither groups on nor totals: they cannot be written "
                          "as one condition, and the statements were cleared. Group on %1, or take its conditions "
                          "out of these rows.")
        .arg(column);
}

QStringList firstFields(const RecordsetPtr& rs, const QString& column)
{
    QStringList out;
    if (!rows::hasRows(rs)) return out;
    Result<RecordsetPtr> copy = rs->Clone();
    if (!copy || copy.value()->MoveFirst().failed()) return out;
    Recordset& r = *copy.value();
    const int index = r.FieldIndex(column);
    while (!r.EOF()) {
        out << (index >= 0 ? r.Value(index).toString() : QString());
        if (r.MoveNext().failed()) break;
    }
    return out;
}

// Deletes the rows of one model list that go with a removed table; false when the list had
// rows and has none left.
bool dropRowsOfRemovedTables(const RecordsetPtr& rs, const QString& column, const QStringList& removed, bool starRule,
                             bool* emptied)
{
    *emptied = false;
    if (!rows::hasRows(rs)) return false;
    const QStringList fields = firstFields(rs, column);
    deleteRowsAt(rs, RowsOfRemovedTables(fields, removed, starRule));
    *emptied = !rows::hasRows(rs);
    return true;
}

// The UPDATE values: a criteria column per query field and one empty row. The criteria recordset
// mostly starts with the same columns: they are taken from it, their names not looked up again.
RecordsetPtr newUpdateValues(const QStringList& fields, const RecordsetPtr& where)
{
    RecordsetPtr update;
    if (where && StartsWithCriteriaColumns(*where, fields)) {
        update = Recordset::create();
        (void)update->AppendFieldsOf(*where, int(fields.size()));
        (void)update->Open();
    } else {
        update = NewCriteriaRecordset(fields);
    }
    (void)AppendRow(*update, {});
    (void)update->MoveFirst();
    return update;
}

}  // namespace

namespace detail {

void refreshSide(const CriteriaInputs& in, bool having, const GeneratorSettings& settings, QString& clause,
                 SqlViewState& v)
{
    bool& failed = having ? v.havingBuildFailed : v.whereBuildFailed;
    const Result<CriteriaGrid>& where = in.where;
    const Result<std::vector<AliasRow>>& aliases = in.aliases;
    const Result<std::vector<GroupByRow>>& groups = in.groupBy;
    const Result<std::vector<CalcFieldRow>>& calcs = in.calcFields;
    if (!where || !aliases || !groups || !calcs) {
        // Never a stale or partial condition: the statements built from it are cleared too.
        clause.clear();
        failed = true;
        v.statusText = kCriteriaFailedStatus;
        return;
    }
    if (!having && !in.refusedEntry.isEmpty()) {
        // A criterion typed that the grid could not hold: never a statement without it.
        clause.clear();
        failed = true;
        v.statusText = in.refusedEntry;
        return;
    }
    const CriteriaSplit split = SplitCriteria(where.value(), aliases.value(), groups.value(), calcs.value());
    if (!split.refusedColumn.isEmpty()) {
        clause.clear();
        failed = true;
        v.statusText = mixedRowsStatus(split.refusedColumn);
        return;
    }
    failed = false;
    CriteriaGrid side;
    if (!split.wholeInHaving)
        side = CriteriaSide(where.value(), having, aliases.value(), groups.value(), calcs.value());
    else if (having)
        side = WholeCriteria(where.value());
    QString unwritable;
    clause = having ? BuildHavingSQL(settings, side, aliases.value(), in.fieldTypeOf, &unwritable)
                    : BuildWhereSQL(settings, side, aliases.value(), in.fieldTypeOf, &unwritable);
    if (!unwritable.isEmpty()) {
        clause.clear();
        failed = true;
        v.statusText = unwritable;
        return;
    }
    v.mCommitField.clear();
}

}  // namespace detail

QString BuildWhereSQL(const GeneratorSettings& settings, const CriteriaGrid& side, const std::vector<AliasRow>& aliases,
                      const std::function<long(const QString&)>& fieldTypeOf, QString* unwritable)
{
    return CriteriaClauseText(side, aliases, QStringLiteral("WHERE "), settings.criterionSyntax(), fieldTypeOf,
                              unwritable);
}

QString BuildHavingSQL(const GeneratorSettings& settings, const CriteriaGrid& side,
                       const std::vector<AliasRow>& aliases, const std::function<long(const QString&)>& fieldTypeOf,
                       QString* unwritable)
{
    return CriteriaClauseText(side, aliases, QStringLiteral("HAVING "), settings.criterionSyntax(), fieldTypeOf,
                              unwritable);
}

void RefreshWhereSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    refreshSide(readCriteriaInputs(g), false, GeneratorSettings::fromGlobals(g), g.gWhereClause, v);
}

void RefreshHavingSQL(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    refreshSide(readCriteriaInputs(g), true, GeneratorSettings::fromGlobals(g), g.gHavingClause, v);
}

void RemoveDuplicateCriteria(const RecordsetPtr& where, SqlViewState& v)
{
    Result<CriteriaGrid> grid = ReadCriteria(where);
    removeDuplicateCriteria(where, v.mCommitField, v.mCommitCriterion, grid);
}

void SyncWhereColumns(OnFirstUse<Recordset>& rsWhere, const QueryFieldsInput& in)
{
    Result<CriteriaGrid> grid = ReadCriteria(rsWhere());
    syncWhereColumns(rsWhere, in.queryFields, in.groupBy, in.calcFields, grid);
}

namespace {

// Every empty text of the criteria becomes no value, in the recordset and in its reading.
void nullEmptyCells(const RecordsetPtr& rs, CriteriaGrid& grid)
{
    std::vector<std::pair<int, int>> emptyCells;
    const auto& rows = grid.rows;
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            if (!rows[size_t(r)][size_t(c)].isNull() && rows[size_t(r)][size_t(c)].isEmpty())
                emptyCells.emplace_back(r, c);
    if (emptyCells.empty()) return;
    Result<RecordsetPtr> copy = rs->Clone();
    if (!copy) return;
    for (const auto& [r, c] : emptyCells)
        if (rows::updateRow(*copy.value(), r, {{c, QVariant()}}).isOk()) grid.rows[size_t(r)][size_t(c)] = QString();
}

// Whether the columns are the query fields, the non-empty group aliases and the calculated-field
// aliases, in that order. The query fields are read in place, as a list or as the collection.
template <class Fields>
bool namesInOrder(const QStringList& columns, const Fields& queryFields, const std::vector<GroupByRow>& groupBy,
                  const std::vector<CalcFieldRow>& calcFields)
{
    qsizetype at = 0;
    const auto next = [&](const QString& name) { return at < columns.size() && columns[at++] == name; };
    for (const QString& f : queryFields)
        if (!next(f)) return false;
    for (const GroupByRow& g : groupBy)
        if (!g.FieldAlias.isEmpty() && !next(g.FieldAlias)) return false;
    for (const CalcFieldRow& c : calcFields)
        if (!next(c.Alias)) return false;
    return at == columns.size();
}

const QStringList& fieldList(const QStringList& fields) { return fields; }
QStringList fieldList(const TextCollection& fields) { return toList(fields); }

template <class Fields>
void syncColumns(OnFirstUse<Recordset>& rsWhere, const Fields& queryFields, const std::vector<GroupByRow>& groupBy,
                 const std::vector<CalcFieldRow>& calcFields, Result<CriteriaGrid>& grid)
{
    RecordsetPtr old = rsWhere();
    if (old->State() != adStateOpen) return;  // its first columns come from RebuildCriteriaColumns
    if (!grid) return;
    // Columns that are the model's names as they come (a recordset's names never repeat) need
    // no look-up: most rebuilds leave the columns as they are, and the query fields are then not
    // copied either.
    const bool same = namesInOrder(grid.value().columns, queryFields, groupBy, calcFields);
    const QStringList columns =
        same ? grid.value().columns : CriteriaColumns(fieldList(queryFields), groupBy, calcFields);
    if (same || grid.value().columns == columns) {
        // Same columns: the rows stay where they are. A new recordset is made only when the
        // columns change (it is costly for wide models).
        nullEmptyCells(old, grid.value());
        return;
    }
    RecordsetPtr fresh = NewDistinctCriteriaRecordset(columns);
    if (fresh->State() != adStateOpen) return;
    const CriteriaGrid byName = RemapCriteria(grid.value(), columns);
    for (const auto& row : byName.rows) (void)AppendRow(*fresh, row);
    if (rows::hasRows(fresh)) (void)fresh->MoveFirst();
    (void)old->Close();
    rsWhere = fresh;
    grid = ReadCriteria(fresh);
}

}  // namespace

namespace detail {

void removeDuplicateCriteria(const RecordsetPtr& rsWhere, QString& commitField, const QString& commitCriterion,
                             Result<CriteriaGrid>& grid)
{
    const RecordsetPtr& rs = rsWhere;
    if (!grid || rs->State() != adStateOpen) return;
    const DuplicateRemoval plan = PlanDuplicateRemoval(grid.value(), commitField, commitCriterion);
    commitField.clear();
    if (plan.appended.empty() && plan.deleted.empty()) return;
    for (const auto& row : plan.appended) (void)AppendRow(*rs, row);
    deleteRowsAt(rs, plan.deleted);
    grid = ReadCriteria(rs);
}

void syncWhereColumns(OnFirstUse<Recordset>& rsWhere, const QStringList& queryFields,
                      const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields,
                      Result<CriteriaGrid>& grid)
{
    syncColumns(rsWhere, queryFields, groupBy, calcFields, grid);
}

void syncWhereColumns(OnFirstUse<Recordset>& rsWhere, const TextCollection& queryFields,
                      const std::vector<GroupByRow>& groupBy, const std::vector<CalcFieldRow>& calcFields,
                      Result<CriteriaGrid>& grid)
{
    syncColumns(rsWhere, queryFields, groupBy, calcFields, grid);
}

}  // namespace detail

namespace {

// The positions (from 0) of the rows without a filled cell; nothing when a column cannot be read.
std::optional<std::vector<int>> emptyCriteriaRows(const RecordsetPtr& rs)
{
    Result<RecordsetPtr> copy = rs->Clone();
    if (!copy) return std::nullopt;
    const Recordset& r = *copy.value();
    std::vector<bool> filled(size_t(std::max(r.RecordCount(), 0L)), false);
    const Result<long> read = r.RowValues([&filled](long i, int, const QVariant& v) {
        if (!filled[size_t(i)] && IsFilled(v.toString())) filled[size_t(i)] = true;
    });
    if (!read) return std::nullopt;
    std::vector<int> empty;
    for (size_t row = 0; row < filled.size(); ++row)
        if (!filled[row]) empty.push_back(int(row));
    return empty;
}

}  // namespace

void PurgeEmptyCriteriaRows(const RecordsetPtr& where, const RecordsetPtr& having)
{
    for (const RecordsetPtr& rs : {where, having}) {
        if (!rows::hasFields(rs) || !rows::hasRows(rs)) continue;
        if (const std::optional<std::vector<int>> empty = emptyCriteriaRows(rs)) deleteRowsAt(rs, *empty);
    }
}

QueryFieldsInput QueryFieldsInput::fromGlobals(DesignerGlobalDeclarations& g)
{
    return {detail::queryFields(g), groupByRows(g), calcFieldRows(g), GeneratorSettings::fromGlobals(g).quotes.right};
}

void FillQueryFields(const QueryFieldsInput& in, SqlViewState& v) { FillQueryFields(in, v, v.lstSelectedFields); }

void FillGroupQueryFields(const QueryFieldsInput& in, SqlViewState& v)
{
    FillGroupQueryFields(in, v, v.lstSelectedFields);
}

void FillQueryFields(const QueryFieldsInput& in, SqlViewState& v, const QStringList& shown)
{
    if (v.optQuery != cmWhere && v.optQuery != cmOrder) return;
    v.lstSelectedFields = QueryFieldsListEntries(in.queryFields, in.groupBy, in.calcFields, in.rightQuote, shown);
}

void FillGroupQueryFields(const QueryFieldsInput& in, SqlViewState& v, const QStringList& shown)
{
    v.lstSelectedFields = GroupQueryFieldsListEntries(in.queryFields, in.calcFields, in.rightQuote, shown);
}

void RebuildCriteriaColumns(DesignerGlobalDeclarations& g, SqlViewState& v)
{
    const GeneratorSettings settings = GeneratorSettings::fromGlobals(g);
    // 1. Rows that name a removed table.
    const QStringList removed = toList(*g.gRemovedTables());
    bool emptied = false;
    if (dropRowsOfRemovedTables(g.rsGroupBy(), QStringLiteral("FieldName"), removed, true, &emptied) && emptied)
        v.enabled.cmdEditGroup = false;
    if (dropRowsOfRemovedTables(g.rsOrderBy(), QStringLiteral("FieldName"), removed, true, &emptied) && emptied)
        v.enabled.cmdEditOrder = false;
    if (dropRowsOfRemovedTables(g.rsCalcFields(), QStringLiteral("CalcField"), removed, false, &emptied) && emptied)
        v.enabled.cmdEditCalcField = false;

    // 2. Columns of rsWhere.
    const QStringList fields = queryFields(g);
    if (!rows::hasFields(g.rsWhere())) {
        const QStringList columns = CriteriaColumns(fields, groupByRows(g), calcFieldRows(g));
        if (!columns.isEmpty()) g.rsWhere = NewDistinctCriteriaRecordset(columns);
    } else if (!fields.isEmpty()) {
        RebuildAllSQL(g, v);
    }

    // 3. rsUpdate: one empty row of SET values, unless a saved query's values were just loaded.
    if (g.gRebuildUpdateGrid) {
        (void)g.rsUpdate()->Close();
        if (!fields.isEmpty()) {
            g.rsUpdate = newUpdateValues(fields, g.rsWhere());
        } else {
            g.rsUpdate = Recordset::create();
        }
    } else {
        g.gRebuildUpdateGrid = true;
    }

    // 4. The Query Fields list, from the query fields read above (not a second copy of them).
    FillQueryFields(QueryFieldsInput{fields, groupByRows(g), calcFieldRows(g), settings.quotes.right}, v);

    // 5. Buttons.
    if (rows::hasRows(g.rsWhere()) || !g.gFromClause.isEmpty()) {
        v.enabled.fraQueryOptions = true;
        v.enabled.cmdRunQuery0 = true;
        v.enabled.cmdCreateView = true;
    } else {
        v.enabled.lstOperands = false;
        v.enabled.cmbAvailableValues1 = false;
        v.enabled.cmbAvailableValues2 = false;
        v.enabled.fraQueryOptions = false;
        v.enabled.cmdCreateView = false;
        if (settings.allowValueSearch) v.enabled.cmdFieldValues = false;
    }

    // 6. WHERE mode.
    v.selectWhereMode = true;
}

}  // namespace tvl::sqlgen
