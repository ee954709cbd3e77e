#pragma once
// The grouping and ordering rows the Build Query panel adds in GROUP and ORDER mode.
//
// A grouping row is "GROUP BY" on a query field or a calculated field, or an aggregate (SUM,
// COUNT, AVG, MIN, MAX) over one of them or over "*" (COUNT only). An aggregate gets the output
// name function & "OF" & stem (SUMOFFreight, COUNTOFAllRows) and an rsAlias row that turns the
// name back into its expression. The stem is made an identifier: only letters, digits and
// underscores of the shown name stay ("[Net Unit Price]" gives NetUnitPrice), so the name never
// needs quoting. Rows already stored keep their names.
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlModel.h"
#include "core/SqlNames.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tvl::panel {

// Only the letters, digits and underscores of a name.
QString IdentifierStem(const QString& name);
// The alias stem of a query field (its qualified name, or its line's field part): the part after
// its last separating point (a point that ends the text, or stands just before a closing quoting
// character that ends it, separates nothing), made an identifier.
QString FieldAliasStem(const QString& field, const QuoteChars& q);

enum class LineKind { QueryField, Star, CalcField, None };

// A chosen line of the Query Fields list: what it stands for and its alias stem.
struct ChosenLine {
    LineKind kind = LineKind::None;
    QString text;    // as shown
    QString source;  // the qualified field, the calculated field's expression or "*"
    QString stem;
};

// Lines below the number of query fields are query fields (by position); "*" is all rows; any
// other line is the calculated field whose alias it shows.
ChosenLine ResolveGroupLine(int position, const QString& text, const QStringList& queryFields,
                            const std::vector<CalcFieldRow>& calcFields, const QuoteChars& q);

// A grouping row to add; a null GroupBy or FieldAlias stays without a value.
struct GroupRowPlan {
    QString FieldName;
    QString GroupBy;
    QString FieldAlias;
    bool aliasRow = false;  // an rsAlias row (FieldName = GroupBy, Alias = FieldAlias)
};

// The row for the line and the entry ("GROUP BY" or an aggregate), or nothing when an existing
// row already stands for it (or the line stands for nothing).
std::optional<GroupRowPlan> PlanGroupRow(const ChosenLine& line, const QString& entry,
                                         const std::vector<GroupByRow>& existing);

// The output question. With a language-file message (P1, P2):
//   P1 & " " & entry & "(" & line & ")" & " " & P2, otherwise first & " " & entry & "(" & line & ")" & second.
// A P2 that begins with a blank (as the default language file's does) gets no second one.
QString GroupOutputQuestion(const QString& entry, const QString& lineText, bool fromLanguageFile, const QString& first,
                            const QString& second);

// The grouping, ordering and alias recordsets of the shared state, the rows these procedures add
// to. Made from the shared state where a caller passes it (G()); each recordset is created on its
// first use, as in the state.
struct GroupOrderRecordsets {
    GroupOrderRecordsets(DesignerGlobalDeclarations& g)  // not explicit: callers pass G()
        : groupBy(g.rsGroupBy), orderBy(g.rsOrderBy), alias(g.rsAlias)
    {}
    OnFirstUse<Recordset>& groupBy;  // rsGroupBy
    OnFirstUse<Recordset>& orderBy;  // rsOrderBy
    OnFirstUse<Recordset>& alias;    // rsAlias
};

// Whether a grouping row the user keeps out of the output (answered No: a hidden total for HAVING
// and ORDER BY) is added at all. A function that totals numbers (the aggregate table says which:
// TotalsNumbers, core/AggregateFunctions.h) over a text field (fieldType: its catalog type, 0
// when unknown) totals nothing, and hidden it would only turn the query into a grouped one the
// user never asked for: no row then.
bool AddsHiddenGroupRow(const QString& entry, long fieldType);

// Adds the grouping row (OutputYes/No "YES" or "NO") and its rsAlias row to the model.
Status AddGroupRow(GroupOrderRecordsets rs, const GroupRowPlan& plan, bool output);

struct OrderRowPlan {
    QString FieldName;
    QString OrderBy;
};

// The ordering row for the line and "ASC"/"DESC": a query field by position, otherwise the
// expression behind the alias it shows; nothing for a line that stands for neither.
std::optional<OrderRowPlan> PlanOrderRow(int position, const QString& text, const QString& entry,
                                         const QStringList& queryFields, const std::vector<AliasRow>& aliases);

Status AddOrderRow(GroupOrderRecordsets rs, const OrderRowPlan& plan);

}  // namespace tvl::panel
