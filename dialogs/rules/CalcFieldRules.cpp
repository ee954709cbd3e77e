/*
 * Decides and writes a calculated-field save in three steps. ReadCalcFieldModel copies the
 * grouping, calculated-field and alias rows, plus the column sizes, into a CalcFieldModel.
 * PlanCalcFieldSave checks an entry against that copy and records either a refusal or the rows to
 * write in a CalcFieldSave. ApplyCalcFieldSave then writes that plan into rsCalcFields and
 * rsAlias. The plan holds 0-based row positions, so the recordsets must not change between
 * planning and applying.
 */
#include "dialogs/rules/CalcFieldRules.h"

#include "core/AggregateFunctions.h"
#include "platform/data/DataErrors.h"
#include "platform/data/RecordsetRows.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/Text.h"

namespace tvl::dialogs {

namespace {

// The RecordsetType value written into an rsAlias row that a save appends.
const QString kCalcFieldsType = QStringLiteral("rsCalcFields");

// Gives the defined size of the named column, or 0 when the recordset is null or has no such
// column; fits() reads 0 as no limit.
long sizeOf(const RecordsetPtr& rs, const char* column)
{
    if (!rs) return 0;
    const int i = rs->FieldIndex(QString::fromLatin1(column));
    return i < 0 ? 0 : rs->FieldAt(i).definedSize;
}

// A size of 0 or less sets no limit; otherwise the length in QChar units must not exceed it, so 12
// characters fit a size of 12 but not 11.
bool fits(const QString& text, long size) { return size <= 0 || text.size() <= size; }

// The rsAlias FieldName of an aggregate over the old expression carried to the new one; empty
// when the row is no such aggregate.
QString carriedAggregate(const QString& fieldName, const QString& oldExpression, const QString& newExpression)
{
    // The first function name whose opener matches wins. Example: old expression A+B and FieldName
    // SUM(A+B); the opener 'SUM(' is 4 long, so the FieldName must be 4+3+1=8 long, and the result
    // is SUM( followed by the new expression and ).
    for (const QString& name : GroupingFunctionNames()) {
        const QString opener = name + QLatin1Char('(');
        // The exact length test rules out extra text, so SUM(A+B)+1 is not carried. The function
        // name compares ignoring case and the expression exactly; left() keeps the stored casing
        // of the name.
        if (fieldName.size() == opener.size() + oldExpression.size() + 1 &&
            fieldName.startsWith(opener, Qt::CaseInsensitive) &&
            fieldName.mid(opener.size(), oldExpression.size()) == oldExpression && fieldName.endsWith(QLatin1Char(')')))
            return fieldName.left(opener.size()) + newExpression + QLatin1Char(')');
    }
    return {};
}

// The 0-based rsCalcFields row of that alias; -1 when none.
int calcRowOf(const CalcFieldModel& model, const QString& alias)
{
    // The comparison is exact and case-sensitive, and the first match wins, so with duplicate
    // aliases only the earliest row is found.
    for (int i = 0; i < int(model.calcFields.size()); ++i)
        if (model.calcFields[size_t(i)].Alias == alias) return i;
    return -1;
}

bool isGroupAlias(const CalcFieldModel& model, const QString& alias)
{
    // True when any grouping row's FieldAlias equals the alias exactly; the loop visits every row
    // even after a match.
    bool aggregateAlias = false;
    for (const auto& g : model.groupBy) aggregateAlias = aggregateAlias || g.FieldAlias == alias;
    return aggregateAlias;
}

// rsAlias: the row of exactly this alias, and (when editing) the aggregates over the field.
void matchAliasRows(const CalcFieldModel& model, const QString& editExpression, CalcFieldSave& save)
{
    // An empty edit expression means a new field: only the exact alias row is looked up and no
    // aggregate is carried.
    const bool editing = !editExpression.isEmpty();
    for (int i = 0; i < int(model.aliases.size()); ++i) {
        const auto& row = model.aliases[size_t(i)];
        if (row.Alias == save.alias) {
            // Only the first exact match is kept; later rows with the same alias are left alone.
            if (save.aliasRow < 0) save.aliasRow = i;
        } else if (editing && row.Alias.contains(save.alias, Qt::CaseInsensitive)) {
            // Reached only for rows whose Alias contains the alias, ignoring case;
            // carriedAggregate then decides from FieldName whether the row is an aggregate over
            // the old expression.
            const QString carried = carriedAggregate(row.FieldName, editExpression, save.expression);
            // Each rewrite pairs a 0-based rsAlias row with its new FieldName, in row order.
            if (!carried.isEmpty()) save.aggregateRewrites.emplace_back(i, carried);
        }
    }
}

// Refuses the save when any text to be written is longer than its column; the limit is the
// smallest size exceeded.
void checkLengths(const CalcFieldModel& model, CalcFieldSave& save)
{
    // The expression goes into both CalcField and rsAlias.FieldName, and the alias into both Alias
    // columns; each carried aggregate adds one more FieldName write.
    std::vector<std::pair<QString, long>> writes = {{save.expression, model.calcFieldSize},
                                                    {save.alias, model.calcAliasSize},
                                                    {save.expression, model.aliasFieldNameSize},
                                                    {save.alias, model.aliasAliasSize}};
    for (const auto& r : save.aggregateRewrites) writes.emplace_back(r.second, model.aliasFieldNameSize);
    for (const auto& [text, size] : writes) {
        // Every write is checked, not only the first, and limit keeps the smallest size exceeded:
        // if sizes 50 and 30 are both exceeded, limit ends at 30. A size of 0 never fails, so a
        // limit of 0 only means nothing was exceeded yet.
        if (!fits(text, size)) {
            save.refusal = CalcFieldRefusal::TooLong;
            save.limit = save.limit == 0 ? size : std::min(save.limit, size);
        }
    }
}

Status refused(const CalcFieldSave& save)
{
    // Turns a refused plan into an invalid-call error that carries the refusal's numeric value.
    return errors::invalidCall(
        QStringLiteral("SaveCalcField"),
        QStringLiteral("The calculated field cannot be saved (refusal %1).").arg(int(save.refusal)));
}

// A new row (row < 0) or the row at that 0-based position, with the given texts.
Status writeRow(Recordset& rs, int row, const std::vector<std::pair<int, QString>>& values)
{
    // The texts are widened to QVariant cells for the rows helpers.
    std::vector<std::pair<int, QVariant>> cells(values.begin(), values.end());
    // A negative row appends; any other row is updated in place at that 0-based position.
    return row < 0 ? rows::addRow(rs, cells) : rows::updateRow(rs, row, cells);
}

// Deletes the row at a 0-based position.
Status deleteRowAt(Recordset& rs, int row)
{
    int position = -1;
    // The predicate counts its own calls from 0 and matches only on the call numbered row.
    const Result<int> deleted = rows::deleteRowsWhere(rs, [&position, row](Recordset&) { return ++position == row; });
    if (!deleted) return deleted.status();
    // Any count other than one, such as 0 for a row past the end, is reported as out of range.
    if (deleted.value() != 1) return errors::subscriptOutOfRange(QStringLiteral("SaveCalcField"));
    return {};
}

// Turns a missing column into an item-not-found error on Fields.
Result<int> columnOf(const Recordset& rs, const char* name)
{
    const int i = rs.FieldIndex(QString::fromLatin1(name));
    if (i < 0) return errors::itemNotFound("Fields", QString::fromLatin1(name));
    return i;
}

}  // namespace

bool UsesGroupAggregate(const QString& expression, const std::vector<GroupByRow>& groupBy)
{
    // Both sides are upper-cased, so the containment test ignores case; rows without a FieldAlias
    // are skipped.
    const QString upper = expression.toUpper();
    for (const auto& row : groupBy) {
        // An empty grouping text would be found in every expression; it names no aggregate.
        if (!row.FieldAlias.isEmpty() && !row.GroupBy.isEmpty() && upper.contains(row.GroupBy.toUpper())) return true;
    }
    return false;
}

bool ValidateAggregates(const QString& expression, const std::vector<GroupByRow>& groupBy)
{
    // An expression passes when IsAggregate finds no aggregate in it, or when it contains the text
    // of an aliased grouping row.
    return !IsAggregate(expression) || UsesGroupAggregate(expression, groupBy);
}

Result<CalcFieldModel> ReadCalcFieldModel(const RecordsetPtr& rsGroupBy, const RecordsetPtr& rsCalcFields,
                                          const RecordsetPtr& rsAlias)
{
    CalcFieldModel m;
    // The three lists are read in order, and the first read that fails returns its status before
    // the model is filled.
    auto groupBy = ReadGroupBy(rsGroupBy);
    if (!groupBy) return groupBy.status();
    auto calcFields = ReadCalcFields(rsCalcFields);
    if (!calcFields) return calcFields.status();
    auto aliases = ReadAlias(rsAlias);
    if (!aliases) return aliases.status();
    m.groupBy = std::move(groupBy.value());
    m.calcFields = std::move(calcFields.value());
    m.aliases = std::move(aliases.value());
    // Sizes come from the recordsets' field definitions; a null recordset or a missing column
    // gives 0, which means no limit.
    m.calcFieldSize = sizeOf(rsCalcFields, "CalcField");
    m.calcAliasSize = sizeOf(rsCalcFields, "Alias");
    m.aliasFieldNameSize = sizeOf(rsAlias, "FieldName");
    m.aliasAliasSize = sizeOf(rsAlias, "Alias");
    return m;
}

CalcFieldSave PlanCalcFieldSave(const CalcFieldModel& model, const QString& editExpression, const CalcFieldEntry& entry)
{
    CalcFieldSave save;
    // Only leading blanks are stripped; trailing blanks stay in what is stored.
    save.expression = LTrim(entry.expression);
    save.alias = LTrim(entry.alias);
    save.output = entry.show ? QStringLiteral("YES") : QStringLiteral("No");
    const bool editing = !editExpression.isEmpty();

    // The untrimmed entry is checked; a text of blanks only is refused before any other rule runs,
    // so later steps never see an empty alias.
    if (!HasNonBlank(entry.expression) || !HasNonBlank(entry.alias)) {
        save.refusal = CalcFieldRefusal::Blank;
        return save;
    }
    if (!ValidateAggregates(entry.expression, model.groupBy)) {
        save.refusal = CalcFieldRefusal::UnknownAggregate;
        return save;
    }
    // calcRow is also looked up for a new field, but there any match refuses below, so a saved new
    // field always has calcRow -1.
    save.calcRow = calcRowOf(model, save.alias);
    // Only a new field is checked for a duplicate alias, against the calculated fields and the
    // aliased grouping rows.
    if (!editing && (save.calcRow >= 0 || isGroupAlias(model, save.alias))) {
        save.refusal = CalcFieldRefusal::DuplicateAlias;
        return save;
    }
    // Rows are matched before the lengths are checked because carried aggregates add FieldName
    // writes to that check; a TooLong plan still holds its rows, but saved() is false.
    matchAliasRows(model, editExpression, save);
    checkLengths(model, save);
    return save;
}

Status ApplyCalcFieldSave(const CalcFieldSave& save, const RecordsetPtr& rsCalcFields, const RecordsetPtr& rsAlias)
{
    // A refused plan returns before either recordset is touched.
    if (!save.saved()) return refused(save);
    if (!rsCalcFields || !rsAlias) return errors::objectNotSet(QStringLiteral("SaveCalcField"));
    Recordset& calc = *rsCalcFields;
    Recordset& alias = *rsAlias;
    // All six columns are resolved before any write, so a missing column fails with nothing
    // written.
    const auto calcField = columnOf(calc, "CalcField");
    const auto calcAlias = columnOf(calc, "Alias");
    const auto calcOutput = columnOf(calc, "OutputYes/No");
    const auto aliasField = columnOf(alias, "FieldName");
    const auto aliasAlias = columnOf(alias, "Alias");
    const auto aliasType = columnOf(alias, "RecordsetType");
    for (const Result<int>* c : {&calcField, &calcAlias, &calcOutput, &aliasField, &aliasAlias, &aliasType})
        if (!*c) return c->status();

    // The new row is appended first and the old one deleted after it; calcRow still addresses the
    // old row because the append goes after it.
    Status result =
        writeRow(calc, -1, {{*calcField, save.expression}, {*calcAlias, save.alias}, {*calcOutput, save.output}});
    if (result.isOk() && save.calcRow >= 0) result = deleteRowAt(calc, save.calcRow);
    if (result.isOk()) {
        // An existing exact-alias row has only its FieldName replaced; its Alias and RecordsetType
        // stay.
        if (save.aliasRow >= 0)
            result = writeRow(alias, save.aliasRow, {{*aliasField, save.expression}});
        else
            result = writeRow(
                alias, -1, {{*aliasField, save.expression}, {*aliasAlias, save.alias}, {*aliasType, kCalcFieldsType}});
    }
    // Rewrites run in order and are skipped after the first failure; earlier writes are not
    // undone.
    for (const auto& [row, fieldName] : save.aggregateRewrites)
        if (result.isOk()) result = writeRow(alias, row, {{*aliasField, fieldName}});
    // Both recordsets go back to their first row whatever the outcome. MoveFirst's status is
    // dropped, so the returned status is that of the writes.
    if (calc.RecordCount() > 0) (void)calc.MoveFirst();
    if (alias.RecordCount() > 0) (void)alias.MoveFirst();
    return result;
}

}  // namespace tvl::dialogs
