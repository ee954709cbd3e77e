/*
 * Decides whether an engine reads a name written without quoting characters back as that same
 * name. ReadsBackUnquoted answers yes for an empty or dotted name without asking the engine, and
 * otherwise hands the name to the rule of the engine's dialect row. Two rules are defined here:
 * NamesReadAsWritten accepts every name, and PostgresReadsBackUnquoted accepts a name only when it
 * has a valid first character, every character is allowed in a name, and it is not one of
 * PostgreSQL's reserved words. The reserved set is built on first use and shared by every later
 * call.
 */
#include "NameFolding.h"

#include "EngineDialect.h"

#include <QSet>

namespace tvl {

namespace {

// PostgreSQL's key words that cannot stand as a table or column name everywhere: the reserved
// ones, those reserved except as function or type names, and those that cannot be function or
// type names (pg_get_keywords() categories R, T and C).
const QSet<QString>& postgresReservedWords()
{
    // A function-local static is initialised once, on the first call, and the language makes that
    // first initialisation thread-safe; later calls reuse the same set. Every word is lower case,
    // and lookups are case-sensitive, which is enough because a name reaches the lookup only after
    // the character checks have ruled out upper-case letters.
    static const QSet<QString> words = [] {
        QSet<QString> set;
        // Each literal is ASCII, so reading it as Latin-1 gives the same characters in the
        // QString.
        for (const char* w : {"all",
                              "analyse",
                              "analyze",
                              "and",
                              "any",
                              "array",
                              "as",
                              "asc",
                              "asymmetric",
                              "authorization",
                              "between",
                              "bigint",
                              "binary",
                              "bit",
                              "boolean",
                              "both",
                              "case",
                              "cast",
                              "char",
                              "character",
                              "check",
                              "coalesce",
                              "collate",
                              "collation",
                              "column",
                              "concurrently",
                              "constraint",
                              "create",
                              "cross",
                              "current_catalog",
                              "current_date",
                              "current_role",
                              "current_schema",
                              "current_time",
                              "current_timestamp",
                              "current_user",
                              "dec",
                              "decimal",
                              "default",
                              "deferrable",
                              "desc",
                              "distinct",
                              "do",
                              "else",
                              "end",
                              "except",
                              "exists",
                              "extract",
                              "false",
                              "fetch",
                              "float",
                              "for",
                              "foreign",
                              "freeze",
                              "from",
                              "full",
                              "grant",
                              "greatest",
                              "group",
                              "grouping",
                              "having",
                              "ilike",
                              "in",
                              "initially",
                              "inner",
                              "inout",
                              "int",
                              "integer",
                              "intersect",
                              "interval",
                              "into",
                              "is",
                              "isnull",
                              "join",
                              "lateral",
                              "leading",
                              "least",
                              "left",
                              "like",
                              "limit",
                              "localtime",
                              "localtimestamp",
                              "national",
                              "natural",
                              "nchar",
                              "none",
                              "normalize",
                              "not",
                              "notnull",
                              "null",
                              "nullif",
                              "numeric",
                              "offset",
                              "on",
                              "only",
                              "or",
                              "order",
                              "out",
                              "outer",
                              "overlaps",
                              "overlay",
                              "placing",
                              "position",
                              "precision",
                              "primary",
                              "real",
                              "references",
                              "returning",
                              "right",
                              "row",
                              "select",
                              "session_user",
                              "setof",
                              "similar",
                              "smallint",
                              "some",
                              "substring",
                              "symmetric",
                              "table",
                              "tablesample",
                              "then",
                              "time",
                              "timestamp",
                              "to",
                              "trailing",
                              "treat",
                              "trim",
                              "true",
                              "union",
                              "unique",
                              "user",
                              "using",
                              "values",
                              "varchar",
                              "variadic",
                              "verbose",
                              "when",
                              "where",
                              "window",
                              "with",
                              "xmlattributes",
                              "xmlconcat",
                              "xmlelement",
                              "xmlexists",
                              "xmlforest",
                              "xmlnamespaces",
                              "xmlparse",
                              "xmlpi",
                              "xmlroot",
                              "xmlserialize",
                              "xmltable"})
            set.insert(QString::fromLatin1(w));
        // The lambda's set becomes the static's value, so the list above is copied in only once.
        return set;
    }();
    // The reference stays valid for the rest of the program, because it refers to a static.
    return words;
}

// Letters beyond ASCII stand in names as they are (the server folds only A-Z in UTF-8).
bool postgresNameStart(QChar c) { return (c >= u'a' && c <= u'z') || c == u'_' || c.unicode() >= 0x80; }
// A digit or '$' may follow the first character but cannot start a name, so "2024sales" fails at
// '2'. Upper-case A-Z passes neither test, so "ProductInfo" fails at 'P'. Any character at or
// above 0x80 passes both tests, whether or not it is a letter.
bool postgresNamePart(QChar c) { return postgresNameStart(c) || (c >= u'0' && c <= u'9') || c == u'$'; }

}  // namespace

// The name is ignored: every name reads back as written.
bool NamesReadAsWritten(const QString&) { return true; }

// Worked cases: "order" passes every character test and is then rejected as a reserved word;
// "order_id" and "year$" are accepted; "Year" fails at its first character.
bool PostgresReadsBackUnquoted(const QString& name)
{
    // An empty name is rejected here. ReadsBackUnquoted, by contrast, answers yes for an empty
    // name before this rule is ever reached.
    if (name.isEmpty() || !postgresNameStart(name.front())) return false;
    // The loop checks the first character again with the wider part test; since it already passed
    // the start test, that second check cannot reject it.
    for (QChar c : name)
        if (!postgresNamePart(c)) return false;
    // Once a name is known to have no upper-case ASCII, a case-sensitive lookup in the lower-case
    // set finds every reserved word it could spell.
    return !postgresReservedWords().contains(name);
}

// The engine's rule decides every name except an empty or dotted one.
bool ReadsBackUnquoted(const QString& name, SqlEngine engine)
{
    // A dotted name such as "schema.Year" answers yes without consulting the engine, so the
    // quoting rule takes it as it stands.
    if (name.isEmpty() || name.contains(QLatin1Char('.'))) return true;
    // The answer comes from the readsBackUnquoted rule of the engine's row, for example
    // PostgresReadsBackUnquoted or NamesReadAsWritten.
    return dialectOf(engine).readsBackUnquoted(name);
}

}  // namespace tvl
