/*
 * Validates a part recordset read from a saved query in two stages. CheckPartRecordset first runs
 * CheckPartLayout, which refuses any NUL in a column name or string cell and then matches the
 * part's column count and names against a fixed list. Only if that succeeds does it run
 * CheckMapNames, which checks the alias tables and alias fields maps row by row. Every refusal is
 * an archive::kInvalidFileFormat status from the source "OpenQuery", and its text omits the part's
 * name. IsQualifiedIdentifier scans a name as dot-separated segments, each either a run of plain
 * characters or a quoted name whose end wrappedEnd finds.
 */
#include "savedquery/format/PartChecks.h"

#include "platform/archive/Archive.h"
#include "savedquery/format/QueryArchiveLayout.h"

#include <vector>

namespace tvl::savedquery {

namespace {

const QString kSource = QStringLiteral("OpenQuery");

// Every refusal in this file goes through here, so all of them carry the same error code and
// source.
Status refused(const QString& text) { return {archive::kInvalidFileFormat, kSource, text}; }

bool isPlainChar(QChar c)
{
    // isMark lets combining marks through, so a letter followed by a combining accent stays inside
    // one unquoted segment.
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'$' || c == u'#' || c == u'@';
}

// The end of a wrapped name that starts at `from` (just past its opening character), or -1.
qsizetype wrappedEnd(const QString& text, qsizetype from, const QString& right)
{
    // Example with right = "]": for the text "[a]]b]" and from 1, the "]" at 2 is followed by
    // another, so the scan resumes at 4. The "]" at 5 then gives the end 6. "[a]]" ends on a
    // doubled pair, so no close is left and the result is -1.
    for (qsizetype at = from;;) {
        const qsizetype close = text.indexOf(right, at);
        if (close < 0) return -1;
        if (text.mid(close + right.size(), right.size()) == right) {
            at = close + 2 * right.size();  // a doubled closing character stands for itself
            continue;
        }
        return close + right.size();
    }
}

// The columns a part must have, in their places; empty for parts of free layout.
std::vector<const char*> requiredColumns(const std::string_view part)
{
    // Order matters: CheckPartLayout requires the i-th name to be the i-th column, compared
    // without case. rsJoins is handled before this lookup. Any other part, such as criteria,
    // update, append or query values, gets an empty list and passes with any columns.
    if (part == "rsGroupBy") return {"FieldName", "GroupBy", "FieldAlias", "OutputYes/No"};
    if (part == "rsOrderBy") return {"FieldName", "OrderBy", "Field"};
    if (part == "rsCalcFields") return {"CalcField", "Alias", "OutputYes/No"};
    if (part == "rsAlias") return {"FieldName", "Alias", "RecordsetType"};
    if (part == "rsJoinTable" || part == "rsJoinTablesUsed") return {"TableName", "Visable"};
    if (part == "rsAliasTables") return {"TableName", "DBTableName"};
    if (part == "rsAliasFields")
        return {"FieldName", "TableName", "TableandFieldNames", "DBFieldName", "DBTableName", "DBTableandFieldNames"};
    return {};
}

// A null cell reads as empty text. That fails the alias test, and it fails IsQualifiedIdentifier
// because the first segment has no characters.
QString cellText(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Every row's alias names filled and database names identifiers.
Status checkMapRows(const Recordset& rs, const std::vector<int>& aliasColumns, const std::vector<int>& dbColumns,
                    const QuoteChars& q)
{
    const long count = rs.RecordCount();
    // Rows are read by 1-based position up to RecordCount. The first bad cell stops the check, and
    // a row's alias columns are checked before its database columns.
    for (long row = 1; row <= count; ++row) {
        for (int c : aliasColumns) {
            // A failed read falls back to a null QVariant and so counts as an empty alias.
            const QString alias = cellText(rs.ValueAt(row, c).valueOr(QVariant()));
            if (alias.isEmpty() || !NameIsUsable(alias))
                return refused(QStringLiteral("row %1 has no usable %2.").arg(row).arg(rs.FieldAt(c).name));
        }
        for (int c : dbColumns) {
            const QString name = cellText(rs.ValueAt(row, c).valueOr(QVariant()));
            // A database name needs no separate emptiness test, because IsQualifiedIdentifier
            // refuses empty text.
            if (!IsQualifiedIdentifier(name, q))
                return refused(QStringLiteral("the %1 \"%2\" of row %3 is not a database name.")
                                   .arg(rs.FieldAt(c).name, NameForMessage(name))
                                   .arg(row));
        }
    }
    return {};
}

}  // namespace

// Walks the name from at, one segment at a time. After each segment the name must either end or
// continue with a single "." that has more text after it. Example with q = "[" and "]": "dbo.[My
// Table]" reads "dbo", the dot, then the wrapped segment to the end, and passes. "dbo." fails
// because nothing follows the dot, and "a..b" fails because the second segment is empty.
bool IsQualifiedIdentifier(const QString& name, const QuoteChars& q)
{
    if (!NameIsUsable(name)) return false;
    // Quoting applies only when both quote strings are non-empty. Otherwise an opening quote
    // character is just a non-plain character, and the name is refused.
    const bool canWrap = !q.left.isEmpty() && !q.right.isEmpty();
    qsizetype at = 0;
    for (;;) {
        if (canWrap && name.mid(at, q.left.size()) == q.left) {
            const qsizetype end = wrappedEnd(name, at + q.left.size(), q.right);
            // For "[]" at 0, the end is 2, exactly the size of left plus right, so nothing lay
            // between them.
            if (end < 0 || end == at + q.left.size() + q.right.size()) return false;  // unclosed or empty
            at = end;
        } else {
            const qsizetype start = at;
            while (at < name.size() && isPlainChar(name[at])) ++at;
            if (at == start) return false;
        }
        if (at == name.size()) return true;
        if (name[at] != u'.' || at + 1 == name.size()) return false;
        ++at;
    }
}

// Layout comes first, so CheckMapNames indexes columns 0 to 5 only after the alias maps are known
// to have exactly those columns.
Status CheckPartRecordset(int part, const Recordset& rs, const QuoteChars& q)
{
    if (Status laid = CheckPartLayout(part, rs); laid.failed()) return laid;
    return CheckMapNames(part, rs, q);
}

Status CheckMapNames(int part, const Recordset& rs, const QuoteChars& q)
{
    // The range test guards the kParts index below, so a bad part number becomes a format refusal
    // instead of an out-of-range read.
    if (part < 0 || part >= kPartCount) return refused(QStringLiteral("it is no part of a saved query."));
    const std::string_view name = kParts[size_t(part)].partName;
    // The positions follow requiredColumns. For rsAliasTables, column 0 is TableName and column 1
    // is DBTableName. For rsAliasFields, the first three columns are names the user sees and the
    // last three are database names.
    if (name == "rsAliasTables") return checkMapRows(rs, {0}, {1}, q);
    if (name == "rsAliasFields") return checkMapRows(rs, {0, 1, 2}, {3, 4, 5}, q);
    // Other parts carry no database names to check here, so they succeed.
    return {};
}

namespace {

// A NUL character in a name or a criterion would end the text where a driver or an engine reads
// it, so the statement run would not be the one shown: the part is refused where it enters. Its
// column names are names too (a criteria part's are the fields its conditions are written for).
Status checkNoNul(const Recordset& rs)
{
    // Column names are checked first, then every string cell, row by row. Positions in messages
    // are 1-based: a NUL as the third character of the second column's name reports column 2,
    // position 3.
    for (int c = 0; c < rs.FieldCount(); ++c)
        if (const qsizetype nul = rs.FieldAt(c).name.indexOf(QChar(0)); nul >= 0)
            return refused(QStringLiteral("the name of its column %1 holds a NUL character at position %2, which no "
                                          "name may hold.")
                               .arg(c + 1)
                               .arg(nul + 1));
    const long count = rs.RecordCount();
    for (long row = 1; row <= count; ++row)
        for (int c = 0; c < rs.FieldCount(); ++c) {
            const QVariant v = rs.ValueAt(row, c).valueOr(QVariant());
            // Only string cells are searched; numbers and other types are skipped.
            if (v.typeId() != QMetaType::QString) continue;
            const qsizetype nul = v.toString().indexOf(QChar(0));
            if (nul >= 0)
                return refused(QStringLiteral("the %1 of row %2 holds a NUL character at position %3, which no "
                                              "name or criterion may hold.")
                                   .arg(rs.FieldAt(c).name)
                                   .arg(row)
                                   .arg(nul + 1));
        }
    return {};
}

}  // namespace

Status CheckPartLayout(int part, const Recordset& rs)
{
    if (part < 0 || part >= kPartCount) return refused(QStringLiteral("it is no part of a saved query."));
    // The NUL check runs for every valid part, including free-layout parts, before any column
    // test.
    if (Status clean = checkNoNul(rs); clean.failed()) return clean;
    const std::string_view name = kParts[size_t(part)].partName;
    // rsJoins is checked by column count alone, since its column names are not fixed.
    if (name == "rsJoins") {
        if (rs.FieldCount() != 6)
            return refused(QStringLiteral("it has %1 columns instead of the six of a join.").arg(rs.FieldCount()));
        return {};
    }
    const std::vector<const char*> columns = requiredColumns(name);
    if (columns.empty()) return {};
    // Example: an rsOrderBy part with four columns is refused as "it has 4 columns instead of 3."
    // before any name is compared.
    if (rs.FieldCount() != int(columns.size()))
        return refused(QStringLiteral("it has %1 columns instead of %2.").arg(rs.FieldCount()).arg(columns.size()));
    for (size_t c = 0; c < columns.size(); ++c)
        if (rs.FieldAt(int(c)).name.compare(QLatin1String(columns[c]), Qt::CaseInsensitive) != 0)
            return refused(QStringLiteral("its column %1 is \"%2\" instead of \"%3\".")
                               .arg(c + 1)
                               .arg(rs.FieldAt(int(c)).name, QLatin1String(columns[c])));
    return {};
}

}  // namespace tvl::savedquery
