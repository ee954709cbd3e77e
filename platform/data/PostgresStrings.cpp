#include "PostgresStrings.h"

#include "DataErrors.h"
#include "DialectLexer.h"

#include <QStringList>
#include <algorithm>
#include <cctype>
#include <optional>

namespace tvl::dialect {
namespace {

bool significant(const Token& t) { return t.kind != TokenKind::Space && t.kind != TokenKind::Comment; }

// The tokens of a statement other than blanks and comments.
std::vector<const Token*> significantTokens(const Lexed& lexed)
{
    std::vector<const Token*> tokens;
    for (const Token& t : lexed.tokens)
        if (significant(t)) tokens.push_back(&t);
    return tokens;
}

// A name written as a word or in double quotes, without its quotes.
QStringView nameOf(QStringView sql, const Token& t, const LexRules& rules)
{
    if (t.kind == TokenKind::Word) return text(sql, t);
    if (t.kind == TokenKind::QuotedName) {
        const Span s = inside(t, rules);
        return sql.mid(s.begin, s.end - s.begin);
    }
    return {};
}

bool isName(QStringView sql, const Token& t, const LexRules& rules, const char* name)
{
    return nameOf(sql, t, rules).compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// set_config's first argument is one '...' literal without escapes (the name it holds is then
// plain text, which the caller looks for), followed by a ','.
bool plainNameArgument(QStringView sql, const std::vector<const Token*>& tokens, size_t call)
{
    if (call + 3 >= tokens.size() || !isSymbol(sql, *tokens[call + 1], '(')) return false;
    const Token& name = *tokens[call + 2];
    return name.kind == TokenKind::String && name.closed && sql[name.start] == u'\'' &&
           isSymbol(sql, *tokens[call + 3], ',');
}

// The position of the setting's name after SET or RESET and its SESSION or LOCAL.
size_t settingAt(QStringView sql, const std::vector<const Token*>& tokens)
{
    size_t v = 1;
    while (v < tokens.size() && (isWord(sql, *tokens[v], "SESSION") || isWord(sql, *tokens[v], "LOCAL"))) ++v;
    return v;
}

// Whether the statement may change a setting it does not name plainly.
bool mayChangeAnySetting(QStringView sql, const std::vector<const Token*>& tokens, const LexRules& rules)
{
    const Token& first = *tokens.front();
    if (tokens.size() >= 2 && (isWord(sql, first, "RESET") || isWord(sql, first, "DISCARD")) &&
        isWord(sql, *tokens[1], "ALL"))
        return true;
    if (isWord(sql, first, "SET") || isWord(sql, first, "RESET")) {
        const size_t v = settingAt(sql, tokens);
        if (v < tokens.size() && tokens[v]->kind == TokenKind::QuotedName) return true;
        // U&"..." spells a name with escapes.
        if (v + 1 < tokens.size() && isWord(sql, *tokens[v], "U") && isSymbol(sql, *tokens[v + 1], '&')) return true;
    }
    for (size_t i = 0; i < tokens.size(); ++i)
        if (isName(sql, *tokens[i], rules, "set_config") && !plainNameArgument(sql, tokens, i)) return true;
    return false;
}

// U&"..." without its quotes, its escapes read: \XXXX, \+XXXXXX and the escape character
// doubled; another character takes the backslash's place after UESCAPE. Nothing for an escape
// the server would refuse.
std::optional<QString> unicodeEscapes(QStringView body, QChar escape)
{
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i] != escape) {
            out += body[i];
            continue;
        }
        if (i + 1 < body.size() && body[i + 1] == escape) {
            out += escape;
            ++i;
            continue;
        }
        const bool wide = i + 1 < body.size() && body[i + 1] == u'+';
        const qsizetype digits = wide ? 6 : 4, from = i + (wide ? 2 : 1);
        if (from + digits > body.size()) return std::nullopt;
        const QStringView hex = body.mid(from, digits);
        if (!std::all_of(hex.begin(), hex.end(),
                         [](QChar c) { return isxdigit(c.unicode()) != 0 && c.unicode() < 0x80; }))
            return std::nullopt;
        const uint code = hex.toUInt(nullptr, 16);
        if (code == 0 || code > 0x10FFFF || QChar::isSurrogate(code)) return std::nullopt;
        out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        i = from + digits - 1;
    }
    return out;
}

// The name a setting is given by at tokens[at], as the server reads it: a word, a quoted name
// ("" for one ") or U&"..." with its escapes (and UESCAPE). Nothing when it cannot be read.
std::optional<QString> settingName(QStringView sql, const std::vector<const Token*>& tokens, size_t at,
                                   const LexRules& rules)
{
    if (at >= tokens.size()) return QString();
    const Token& t = *tokens[at];
    if (t.kind == TokenKind::Word &&
        !(isWord(sql, t, "U") && at + 2 < tokens.size() && isSymbol(sql, *tokens[at + 1], '&')))
        return text(sql, t).toString();
    const bool unicode = t.kind == TokenKind::Word;
    const Token& quoted = unicode ? *tokens[at + 2] : t;
    if (quoted.kind != TokenKind::QuotedName || !quoted.closed) return std::nullopt;
    const Span s = inside(quoted, rules);
    const QString body =
        sql.mid(s.begin, s.end - s.begin).toString().replace(QLatin1String("\"\""), QLatin1String("\""));
    if (!unicode) return body;
    QChar escape = u'\\';
    if (at + 4 < tokens.size() && isWord(sql, *tokens[at + 3], "UESCAPE")) {
        const Token& e = *tokens[at + 4];
        const Span es = inside(e, rules);
        if (e.kind != TokenKind::String || !e.closed || es.end - es.begin != 1) return std::nullopt;
        escape = sql[es.begin];
    }
    return unicodeEscapes(body, escape);
}

// The held setting a name read by settingName stands for (names compare without regard to case),
// every one of them for a name that could not be read, none for another name.
QStringList heldByName(const std::optional<QString>& name)
{
    QStringList found;
    for (const HeldSetting& s : kHeldSettings)
        if (!name || name->compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) found << QLatin1String(s.name);
    if (name && name->compare(QLatin1String("names"), Qt::CaseInsensitive) == 0)
        found << QLatin1String(kClientEncoding);
    return found;
}

// Whether the environment variable PGOPTIONS, whose options the driver's client library sends with
// every connection request, names the setting (its options may write - for _).
bool environmentOptionsName(QLatin1String setting)
{
    const QString options = qEnvironmentVariable("PGOPTIONS").replace(u'-', u'_');
    return options.contains(setting, Qt::CaseInsensitive);
}

QString allHeldSettings()
{
    QStringList names;
    for (const HeldSetting& s : kHeldSettings) names << QLatin1String(s.name);
    return names.join(QLatin1String(", "));
}

}  // namespace

QString heldSettingsItMayChange(QStringView sql)
{
    const LexRules rules = postgresRules();
    const Lexed lexed = lex(sql, rules);
    const std::vector<const Token*> tokens = significantTokens(lexed);
    if (tokens.empty()) return {};
    const Token& first = *tokens.front();
    if (isWord(sql, first, "SHOW")) return {};
    QStringList named;
    for (const HeldSetting& s : kHeldSettings)
        if (sql.contains(QLatin1String(s.name), Qt::CaseInsensitive)) named << QLatin1String(s.name);
    if (!named.isEmpty()) return named.join(QLatin1String(", "));
    if (mayChangeAnySetting(sql, tokens, rules)) return allHeldSettings();
    // SET NAMES is SET client_encoding.
    if (isWord(sql, first, "SET")) {
        const size_t v = settingAt(sql, tokens);
        if (v < tokens.size() && isWord(sql, *tokens[v], "NAMES")) return QLatin1String(kClientEncoding);
    }
    return {};
}

QString heldSettingsItChangesForLaterSessions(QStringView sql)
{
    const LexRules rules = postgresRules();
    const Lexed lexed = lex(sql, rules);
    const std::vector<const Token*> tokens = significantTokens(lexed);
    if (tokens.size() < 3 || !isWord(sql, *tokens[0], "ALTER")) return {};
    const Token& what = *tokens[1];
    if (!isWord(sql, what, "ROLE") && !isWord(sql, what, "USER") && !isWord(sql, what, "DATABASE") &&
        !isWord(sql, what, "SYSTEM"))
        return {};
    // Every SET or RESET is looked at: a role or database may itself be named SET.
    QStringList named;
    for (size_t i = 2; i < tokens.size(); ++i) {
        if (!isWord(sql, *tokens[i], "SET") && !isWord(sql, *tokens[i], "RESET")) continue;
        const std::optional<QString> name = settingName(sql, tokens, i + 1, rules);
        const bool all =
            name && isWord(sql, *tokens[i], "RESET") && name->compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0;
        for (const QString& s : all ? heldByName(std::nullopt) : heldByName(name))
            if (!named.contains(s)) named << s;
    }
    return named.join(QLatin1String(", "));
}

bool readingMayMatter(QStringView text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x80 || c == u'\\' || c == u'\'' || c == u'"'; });
}

Status holdSessionReading(const RunOnSession& run, const QString& source)
{
    QStringList names;
    for (const HeldSetting& s : kHeldSettings) names << QStringLiteral("'%1'").arg(QLatin1String(s.name));
    const Result<SessionRows> rows =
        run(QStringLiteral("SELECT name, setting, source FROM pg_catalog.pg_settings WHERE name IN (%1)")
                .arg(names.join(u',')));
    if (!rows) return rows.status();
    for (const HeldSetting& s : kHeldSettings) {
        const QLatin1String name(s.name), value(s.value);
        for (const QStringList& row : rows.value()) {
            if (row.size() < 3 || row[0] != name || row[1] == value || row[1] == QLatin1String(s.alsoSafe)) continue;
            // Set in this session (ConnSettings) or sent with the connection request (options).
            if (row[2] == QLatin1String("client") && environmentOptionsName(name))
                return errors::sessionReadingChangedByEnvironment(source, name, row[1], value);
            if (row[2] == QLatin1String("session") || row[2] == QLatin1String("client"))
                return errors::sessionReadingChangedAtConnect(source, name, row[1], value);
            if (const Result<SessionRows> set = run(QStringLiteral("SET %1 = '%2'").arg(name, value)); !set)
                return set.status();
        }
    }
    return {};
}

Status verifySessionReading(const RunOnSession& run, const QString& source)
{
    QStringList reads;
    for (const HeldSetting& s : kHeldSettings)
        reads << QStringLiteral("pg_catalog.current_setting('%1')").arg(QLatin1String(s.name));
    const QString read = QStringLiteral("SELECT ") + reads.join(QLatin1String(", "));
    // The settings that are not held, each with its value; why not, when they cannot be read.
    auto unheld = [&]() -> Result<std::vector<std::pair<const HeldSetting*, QString>>> {
        const Result<SessionRows> rows = run(read);
        if (!rows) return errors::sessionReadingUnread(source, rows.status().description());
        const QStringList values = rows.value().empty() ? QStringList() : rows.value().front();
        if (values.size() != qsizetype(std::size(kHeldSettings)))
            return errors::sessionReadingUnread(source, QStringLiteral("no row"));
        std::vector<std::pair<const HeldSetting*, QString>> out;
        for (size_t i = 0; i < std::size(kHeldSettings); ++i) {
            const HeldSetting& s = kHeldSettings[i];
            const QString& v = values[qsizetype(i)];
            if (v != QLatin1String(s.value) && v != QLatin1String(s.alsoSafe)) out.emplace_back(&s, v);
        }
        return out;
    };
    const auto before = unheld();
    if (!before) return before.status();
    if (before.value().empty()) return {};
    QStringList sets;
    for (const auto& [s, value] : before.value())
        sets << QStringLiteral("pg_catalog.set_config('%1', '%2', false)")
                    .arg(QLatin1String(s->name), QLatin1String(s->value));
    const Result<SessionRows> set = run(QStringLiteral("SELECT ") + sets.join(QLatin1String(", ")));
    const auto after = unheld();
    if (set && after && after.value().empty()) return {};
    const auto& [first, value] = after && !after.value().empty() ? after.value().front() : before.value().front();
    return errors::sessionReadingNotHeld(source, QLatin1String(first->name), value, QLatin1String(first->value));
}

}  // namespace tvl::dialect
