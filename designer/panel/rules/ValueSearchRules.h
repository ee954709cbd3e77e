#pragma once
// What a value search asks of the database and how its values are shown, decided without
// widgets.
//
// The statement names only a table and a field the designer knows: in alias mode, while the
// alias field map has rows, the map's row for the chosen field (DBTableName, DBFieldName);
// otherwise the field catalog's row (TableName, FieldName). Names are compared in a plain loop,
// without regard to case as the catalogs compare them, so nothing in a name can change the
// lookup. Every identifier part is wrapped in the quoting characters (a closing character
// inside doubled), so no name can change what the statement does.
#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "core/ValueMeaning.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace tvl::panel {

// The members of the shared state a value search's lookups read. Made from the shared state where
// a caller passes it (G()); it holds references, so it lives no longer than that state.
struct PanelFieldSources {
    PanelFieldSources(DesignerGlobalDeclarations& g);  // not explicit: callers pass G()
    const OnFirstUse<Recordset>& fieldList;            // rsFieldList: the field catalog's rows
    const OnFirstUse<clsMapFieldToDBField>& fieldMap;  // gFieldMap
    bool useAlias;                                     // gUseAliasTablesAndFields
    QuoteChars quotes;                                 // QuoteChars::of the state
    OnFirstUse<TextCollection>& queryFields;           // gQueryFields
    const OnFirstUse<Recordset>& alias;                // rsAlias
};

// The database table and field behind a chosen field, as the catalog or the map stores them.
struct ValueSearchSource {
    QString table;
    QString field;
};

// The table part of a chosen field as the user sees it (what the host is told): the catalog
// row's TableName, else the text before the field's separating point; "" when the field holds
// no table part (a calculated field, a group alias, "*").
QString ValueSearchTablePart(const PanelFieldSources& s, const QString& field);

// The database names behind a chosen field; error 3021 when neither the map (in alias mode,
// when it has rows) nor the catalog knows it.
Result<ValueSearchSource> ResolveValueSearchField(const PanelFieldSources& s, const QString& field);

// SELECT DISTINCT t.f FROM t ORDER BY t.f ASC (DESC when not ascending), each part wrapped.
// Fails (3001) for a name that cannot be written with the quoting characters given (none set
// and a name that is not a plain word).
Result<QString> ValueSearchStatement(const ValueSearchSource& source, const QuoteChars& q, bool ascending);

// Whether a name the host put into the selected field may stand for the chosen field: an item
// of the query fields or the alias of a grouping or calculated field (exact comparison).
bool IsKnownPanelField(const PanelFieldSources& s, const QString& name);

// One entry of the value lists: the value itself, which a pick hands to the value rule
// (MeanPickedValue), the exact text a pick puts into the box (CellEdited, platform/runtime/
// CellText.h: a text with its blanks, a number in every digit, a date with every fraction of a
// second) and what the list shows, what the grids show (CellShown); a Null reads "(Null)" in the
// list and the box, apart from the empty text. On a Boolean column a value the engine hands over as
// a number or a word (0 and 1, t and f: PostgreSQL's driver may give either) is the Boolean, shown
// True or False; on SQLite, which compares a text in a Boolean column as that text, a text stays
// the text ('t' finds the rows holding 't'). Nothing for a value no literal of the engine holds
// (the value rule refuses it): the list does not offer what a pick cannot write.
//
// The database lists each stored value once, but a date, a time or a Boolean may be stored in
// spellings that read as one value (10:30 and 10:30:00 in SQLite's TIME column, 1 and 'true'):
// for those the entry holds the literal its pick writes, and entries of one literal find the same
// rows, one value as the column compares it. A text, written as itself, and a number, which the
// engines list once per value, hold none.
struct ValueListEntry {
    QVariant value;
    QString text;
    QString shown;
    QString literal;  // a date, a time or a Boolean: what its pick writes; empty otherwise
};
std::optional<ValueListEntry> ValueListEntryOf(const QVariant& value, long fieldType, const ValueSettings& settings);
// Whether a value a host hands over has a text form to list: Null, or any value with a text (not
// an object, not a list).
bool HasListText(const QVariant& value);

}  // namespace tvl::panel
