/*
 * Decides how names and literals are written into SQL text. QuoteChars takes the configured
 * quoting characters and, when they are the defaults, swaps in the connected engine's own.
 * NameNeedsQuoting joins three tests: the classic characters, the forbidden characters and the
 * engine's read-back rule. QuoteName wraps on that basis, while IsWrappedName and UnquoteName
 * recognise and undo wrapping. SplitQualifiedName splits dotted names without splitting inside
 * wrapped parts, and it feeds WrapNameParts and QuoteNameParts. The table qualifiers and
 * QuoteLiteral build on these pieces.
 */
#include "core/SqlNames.h"

#include "core/DesignerGlobalDeclarations.h"
#include "platform/data/EngineDialect.h"
#include "platform/data/NameFolding.h"
#include "platform/runtime/WellFormedText.h"

#include <QStringList>

namespace tvl {

namespace {

bool holdsClassicQuotingCharacter(const QString& name)
{
    for (QChar c : name) {
        switch (c.unicode()) {
        case ' ':
        case '-':
        case '/':
        case '*':
        case '+':
        case ':': return true;
        default: break;
        }
    }
    return false;
}

bool holdsForbiddenCharacter(const QString& name, const QuoteChars& q)
{
    for (QChar c : name) {
        // Characters below 0x20 and DEL (0x7f) always force wrapping.
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;  // tab, line breaks and the other control characters
        switch (c.unicode()) {
        case '\'':
        case '"':
        case '`':
        case ';':
        case '(':
        case ')':
        case ',':
        case '=':
        case '%': return true;
        default: break;
        }
    }
    // The quoting characters themselves force wrapping, but only when they are configured
    // (non-empty).
    return (!q.left.isEmpty() && name.contains(q.left)) || (!q.right.isEmpty() && name.contains(q.right));
}

}  // namespace

SqlEngine ConnectedEngine(const ConnectionPtr& connection)
{
    // A null or unopened connection gives Other, which leaves the configured characters as they
    // are.
    return connection && connection->State() == adStateOpen ? connection->Engine() : SqlEngine::Other;
}

QuoteChars QuoteChars::of(const DesignerGlobalDeclarations& g)
{
    return forEngine(g.gLeftFieldorTableSpaceChr.toString(), g.gRightFieldorTableSpaceChr.toString(),
                     ConnectedEngine(g.gConnection.peek()));
}

QuoteChars QuoteChars::forEngine(const QString& left, const QString& right, SqlEngine engine)
{
    const NameQuotes own = dialectOf(engine).nameQuotes;
    // Only when both configured characters are the defaults "[" and "]", and the engine's row
    // names its own characters, are they replaced. A host that set other characters keeps them.
    if (own.left && left == QLatin1String(kDefaultLeft) && right == QLatin1String(kDefaultRight))
        return {QString::fromLatin1(own.left), QString::fromLatin1(own.right), engine};
    return {left, right, engine};
}

QuoteChars QuoteChars::fromGlobals() { return of(G()); }

bool IsWrappedName(const QString& name, const QuoteChars& q)
{
    // Without both characters nothing counts as wrapped.
    if (q.left.isEmpty() || q.right.isEmpty()) return false;
    if (name.size() < q.left.size() + q.right.size()) return false;
    if (!name.startsWith(q.left) || !name.endsWith(q.right)) return false;
    // Inside, every right character must be doubled, else the text is not one identifier.
    const QString inner = name.mid(q.left.size(), name.size() - q.left.size() - q.right.size());
    // With "]" as the right character, "[a]]b]" has the inner text "a]]b": the pair is skipped, so
    // it is wrapped. "[a]b]" has a lone "]" followed by "b", so it is not.
    for (qsizetype i = 0; i < inner.size();) {
        if (inner.mid(i, q.right.size()) == q.right) {
            if (inner.mid(i + q.right.size(), q.right.size()) != q.right) return false;
            i += 2 * q.right.size();
        } else {
            ++i;
        }
    }
    return true;
}

bool NameIsUsable(const QString& name) { return !name.contains(QChar(0)) && IsWellFormedText(name); }

QString NameForMessage(const QString& name)
{
    QString shown;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            shown += c;
            shown += name[++i];
        } else if (c.unicode() == 0) {
            shown += QLatin1String("\\0");
        } else if (c.isSurrogate()) {
            shown += QLatin1String("\\u") + QString::number(c.unicode(), 16).toUpper();
        } else {
            shown += c;
        }
    }
    return shown;
}

bool NameNeedsQuoting(const QString& name, const QuoteChars& q)
{
    return holdsClassicQuotingCharacter(name) || holdsForbiddenCharacter(name, q) || !ReadsBackUnquoted(name, q.engine);
}

QString QuoteName(const QString& name, const QuoteChars& q)
{
    // A name that needs no quoting, or is already wrapped, is returned unchanged, so quoting twice
    // gives the same text. With [ ], "Order Details" gives "[Order Details]" and "a]b" gives
    // "[a]]b]".
    if (!NameNeedsQuoting(name, q) || IsWrappedName(name, q)) return name;
    QString inner = name;
    if (!q.right.isEmpty()) inner.replace(q.right, q.right + q.right);
    return q.left + inner + q.right;
}

QString QuoteName(const QString& name) { return QuoteName(name, QuoteChars::fromGlobals()); }

namespace {

bool isPlainWord(const QString& name)
{
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_') return false;
    return true;
}

}  // namespace

std::optional<QString> WrapName(const QString& name, const QuoteChars& q)
{
    if (q.left.isEmpty() || q.right.isEmpty()) {
        if (isPlainWord(name)) return name;
        return std::nullopt;
    }
    // The name is unwrapped first so that a wrapped name is not wrapped again: "[a b]" gives "a b"
    // and then "[a b]".
    QString inner = UnquoteName(name, q);
    inner.replace(q.right, q.right + q.right);
    return q.left + inner + q.right;
}

QStringList SplitQualifiedName(const QString& name, const QuoteChars& q)
{
    QStringList parts;
    qsizetype start = 0;
    qsizetype i = 0;
    const bool quoting = !q.left.isEmpty() && !q.right.isEmpty();
    // Running to i == size emits the last part, and a trailing dot gives a trailing empty part.
    // "[a.b].c" gives "[a.b]" and "c"; "a..b" gives "a", "" and "b".
    while (i <= name.size()) {
        if (i == name.size() || name.at(i) == u'.') {
            parts << name.mid(start, i - start);
            start = ++i;
            continue;
        }
        // A left character opens a wrapped part only at the start of a part.
        if (quoting && i == start && QStringView(name).mid(i).startsWith(q.left)) {
            // A wrapped part runs to its closing character; a doubled one stands inside it.
            i += q.left.size();
            while (i < name.size()) {
                if (QStringView(name).mid(i).startsWith(q.right)) {
                    // A doubled right character stays inside the part; a single one closes it. A
                    // wrapped part that is never closed runs to the end of the name.
                    if (!QStringView(name).mid(i + q.right.size()).startsWith(q.right)) {
                        i += q.right.size();
                        break;
                    }
                    i += 2 * q.right.size();
                    continue;
                }
                ++i;
            }
            continue;
        }
        ++i;
    }
    return parts;
}

std::optional<QString> WrapNameParts(const QString& name, const QuoteChars& q)
{
    QStringList wrapped;
    for (const QString& part : SplitQualifiedName(name, q)) {
        if (part.isEmpty()) {
            wrapped << part;
            continue;
        }
        const std::optional<QString> w = WrapName(part, q);
        // One part that cannot be written makes the whole name give nothing.
        if (!w) return std::nullopt;
        wrapped << *w;
    }
    return wrapped.join(u'.');
}

QString QuoteNameParts(const QString& name, const QuoteChars& q)
{
    QStringList quoted;
    for (const QString& part : SplitQualifiedName(name, q)) quoted << (part.isEmpty() ? part : QuoteName(part, q));
    return quoted.join(u'.');
}

QString UnquoteName(const QString& name, const QuoteChars& q)
{
    if (!IsWrappedName(name, q)) return name;
    QString inner = name.mid(q.left.size(), name.size() - q.left.size() - q.right.size());
    // "[a]]b]" gives "a]b".
    inner.replace(q.right + q.right, q.right);
    return inner;
}

QString FromClauseTables(const QString& fromClause)
{
    const QLatin1String word("FROM ");
    // Only a leading "FROM " with one space is removed.
    if (!fromClause.startsWith(word, Qt::CaseInsensitive)) return fromClause;
    return fromClause.mid(word.size());
}

QString QuoteLiteral(const QString& value, SqlEngine engine)
{
    QString text = value;
    text.replace(QLatin1Char('\''), QLatin1String("''"));
    // Apostrophes are already doubled at this point. The E'' form is used only when the dialect
    // asks for it and the value holds a backslash, so O'R\x gives E'O''R\\x'.
    if (dialectOf(engine).backslashLiterals == BackslashLiterals::EscapeString && value.contains(u'\\')) {
        text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        return QStringLiteral("E'") + text + QLatin1Char('\'');
    }
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

QString QuoteLiteral(const QString& value) { return QuoteLiteral(value, ConnectedEngine(G().gConnection.peek())); }

QString QualifyTableName(const QString& table, const QString& schema, const QString& catalog, int qualifier)
{
    const QString dot = QStringLiteral(".");
    switch (qualifier) {
    case TableQualifier::tqCatalogAndSchema:
        // A catalog with an empty schema gives catalog..table.
        if (!catalog.isEmpty()) return catalog + dot + schema + dot + table;
        return schema.isEmpty() ? table : schema + dot + table;
    case TableQualifier::tqSchemaOnly: return schema.isEmpty() ? table : schema + dot + table;
    default: return table;
    }
}

QString QualifyTableName(const QString& table, const QString& schema, const QString& catalog, int qualifier,
                         const QuoteChars& q)
{
    auto part = [&q](const QString& name) {
        // Parts the engine reads back unquoted, or parts already wrapped, are joined as given; the
        // others go through QuoteName.
        if (ReadsBackUnquoted(name, q.engine) || IsWrappedName(name, q)) return name;
        return QuoteName(name, q);
    };
    return QualifyTableName(table, part(schema), part(catalog), qualifier);
}

QString QuoteAndQualifyTableName(const QString& table, const QString& schema, const QString& catalog,
                                 const QuoteChars& q, int qualifier)
{
    // A dotted table goes through QuoteName as a whole, and the schema and catalog are not added.
    if (table.contains(QLatin1Char('.'))) return QualifyTableName(QuoteName(table, q), QString(), QString(), qualifier);
    return QualifyTableName(QuoteName(table, q), schema, catalog, qualifier, q);
}

}  // namespace tvl
