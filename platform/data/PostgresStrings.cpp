#include "PostgresStrings.h"

#include "DataErrors.h"
#include "DialectLexer.h"

#include <QStringList>
#include <algorithm>

namespace tvl::dialect {
namespace {

bool significant(const Token& t) { return t.kind != TokenKind::Space && t.kind != TokenKind::Comment; }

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
    std::vector<const Token*> tokens;
    for (const Token& t : lexed.tokens)
        if (significant(t)) tokens.push_back(&t);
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

bool readsAlikeInEveryEncoding(QStringView sql)
{
    return std::all_of(sql.begin(), sql.end(), [](QChar c) { return c.unicode() < 0x80; });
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
            if (row[2] == QLatin1String("session") || row[2] == QLatin1String("client"))
                return errors::sessionReadingChangedAtConnect(source, name, row[1], value);
            if (const Result<SessionRows> set = run(QStringLiteral("SET %1 = '%2'").arg(name, value)); !set)
                return set.status();
        }
    }
    return {};
}

Status proveClientEncoding(const RunOnSession& run, const QString& source)
{
    const QString read = QStringLiteral("SELECT pg_catalog.current_setting('%1')").arg(QLatin1String(kClientEncoding));
    const QLatin1String utf8(kHeldEncoding);
    auto current = [&]() -> Result<QString> {
        const Result<SessionRows> rows = run(read);
        if (!rows) return rows.status();
        return rows.value().empty() || rows.value()[0].isEmpty() ? QString() : rows.value()[0][0];
    };
    const Result<QString> now = current();
    if (!now) return now.status();
    if (now.value() == utf8) return {};
    const Result<SessionRows> set = run(QStringLiteral("SET %1 = '%2'").arg(QLatin1String(kClientEncoding), utf8));
    const Result<QString> after = current();
    if (set && after && after.value() == utf8) return {};
    return errors::clientEncodingNotHeld(source, now.value());
}

}  // namespace tvl::dialect
