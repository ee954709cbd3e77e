#pragma once
// The one place that decides how a name or a value is written into SQL text.
//
// Identifiers: a name is wrapped in the configured left and right quoting characters when it
// holds a blank or one of - / * + : (the classic rule, which stored queries rely on), or a
// character no identifier may carry unwrapped: an apostrophe, a double quote, a backtick, a
// semicolon, a parenthesis, a comma, "=", "%", a tab, a line break or another control
// character, or a quoting character. A name holding a NUL character, or a lone surrogate (it is
// not well-formed, platform/runtime/WellFormedText.h), cannot go into SQL at all: the catalogs
// refuse it (NameIsUsable). A name that is already a well-formed wrapped
// name (begins with the left character, ends with the right one, and every right character
// inside is doubled) is kept as it is. When wrapping, a right quoting character inside the
// name is doubled, so the result is always one identifier. A dot never asks for quoting:
// dotted names are qualified names.
//
// The connected engine: a name it would not read back unchanged when written without quoting
// characters (for PostgreSQL: an upper-case letter, a leading digit, a reserved word; see
// NameFolding.h) is wrapped as well, so a name taken from its catalog names that table or column.
// Names that read back unchanged keep exactly the form above.
//
// Literals: apostrophes doubled inside apostrophes. On an engine whose reading of '...' hangs on
// a session setting (PostgreSQL's standard_conforming_strings) a literal holding a backslash is
// written in the escape-string form E'...' with its backslashes doubled too, which reads the same
// under either setting: no setting a session may have turned can end it early.
#include "platform/data/SqlEngine.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace tvl {

class Connection;
class DesignerGlobalDeclarations;

// Values of the table qualifier setting (gTableQualifier).
struct TableQualifier {
    enum : int { tqCatalogAndSchema = 0, tqSchemaOnly = 1, tqNone = 2 };
};

// The quoting characters names are written with. The control's defaults ("[" and "]", which a
// host that never set them has) stand for the connected engine's own characters (its row of
// EngineDialect.h: the double quote on PostgreSQL, brackets on SQLite), so a new user's names
// are written as the engine reads them; characters a host set otherwise are used as they are.
struct QuoteChars {
    static constexpr char kDefaultLeft[] = "[";
    static constexpr char kDefaultRight[] = "]";
    QString left;
    QString right;
    SqlEngine engine = SqlEngine::Other;  // the engine names are written for
    // gLeftFieldorTableSpaceChr / gRightFieldorTableSpaceChr of the given state, and the engine
    // of its shared connection while that is open.
    static QuoteChars of(const DesignerGlobalDeclarations& g);
    // The characters set (left and right) as they are written for engine.
    static QuoteChars forEngine(const QString& left, const QString& right, SqlEngine engine);
    // The same of the calling thread's state.
    static QuoteChars fromGlobals();
};

// The engine of the shared connection (gConnection) while that is open; Other otherwise (none,
// closed, or the designer given its tables and fields without a connection).
SqlEngine ConnectedEngine(const std::shared_ptr<Connection>& connection);

// False for a name that cannot be written into SQL in any form (it holds a NUL character or a
// lone surrogate).
bool NameIsUsable(const QString& name);
// The name as an error text shows it (a NUL character as \0, a lone surrogate as \uD800).
QString NameForMessage(const QString& name);

// Whether the name holds a character that asks for wrapping (see above).
bool NameNeedsQuoting(const QString& name, const QuoteChars& q);

// Whether the name is already one well-formed wrapped identifier.
bool IsWrappedName(const QString& name, const QuoteChars& q);

// The identifier-quoting function: the name as it goes into SQL.
QString QuoteName(const QString& name, const QuoteChars& q);
QString QuoteName(const QString& name);  // with the thread's quoting characters

// A name written as one identifier whatever it holds: wrapped in the quoting characters, a
// closing character inside doubled; a name already wrapped is taken by its bare name first.
// Without quoting characters only a plain word (letters, digits, underscores) can be written;
// any other name gives nothing.
std::optional<QString> WrapName(const QString& name, const QuoteChars& q);
// The parts of a qualified name (catalog.schema.table), split at the points that stand outside
// wrapped parts; an empty part stays empty (catalog..table).
QStringList SplitQualifiedName(const QString& name, const QuoteChars& q);
// The same for every part of a qualified name (catalog.schema.table): the parts are split at the
// points that stand outside wrapped parts, and an empty part stays empty (catalog..table).
std::optional<QString> WrapNameParts(const QString& name, const QuoteChars& q);
// Each part of a qualified name through QuoteName: a part already wrapped stays as it is, a part
// that asks for quoting is wrapped on its own.
QString QuoteNameParts(const QString& name, const QuoteChars& q);

// The inverse for a single wrapped name: the bare name (doubled right characters undone).
// A name that is not wrapped comes back unchanged.
QString UnquoteName(const QString& name, const QuoteChars& q);

// The tables of a FROM text (the UPDATE head, the table an action statement names): the text
// after its leading "FROM " (any letter case). Only that word goes, so a name that holds
// "From " keeps it; a text without the word comes back unchanged.
QString FromClauseTables(const QString& fromClause);

// The literal-quoting function: 'text' with every apostrophe doubled, or E'text' with every
// backslash and apostrophe doubled where the engine's row says so (EngineDialect.h).
QString QuoteLiteral(const QString& value, SqlEngine engine);
// The same for the engine of the calling thread's shared connection (ConnectedEngine).
QString QuoteLiteral(const QString& value);

// A table name qualified by the table-qualifier rule. Schema and catalog are joined exactly as
// given. A name that holds a dot is taken as qualified already by callers, who pass empty
// schema and catalog for it.
//   qualifier 0: catalog.schema.table when a catalog is given (catalog..table with an empty
//                schema), else schema.table when a schema is given, else table
//   qualifier 1: schema.table when a schema is given, else table
//   otherwise:   table
QString QualifyTableName(const QString& table, const QString& schema, const QString& catalog, int qualifier);
// The same with a schema and a catalog that the engine would not read back unquoted (a
// PostgreSQL schema named Sales) wrapped in the quoting characters; others are joined as given.
QString QualifyTableName(const QString& table, const QString& schema, const QString& catalog, int qualifier,
                         const QuoteChars& q);

// A table name given by a host as the catalogs store it: quoted, then qualified. A dotted name
// is qualified already, so the schema and catalog are not added to it.
QString QuoteAndQualifyTableName(const QString& table, const QString& schema, const QString& catalog,
                                 const QuoteChars& q, int qualifier);

}  // namespace tvl
