#include "PostgresStrings.h"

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

// The text of set_config's first argument when it is one '...' literal without escapes followed by
// a ',' (its doubled apostrophes read as one); nothing when the name is written any other way.
std::optional<QString> plainNameArgument(QStringView sql, const std::vector<const Token*>& tokens, size_t call,
                                         const LexRules& rules)
{
    if (call + 3 >= tokens.size() || !isSymbol(sql, *tokens[call + 1], '(')) return std::nullopt;
    const Token& name = *tokens[call + 2];
    if (name.kind != TokenKind::String || !name.closed || sql[name.start] != u'\'' ||
        !isSymbol(sql, *tokens[call + 3], ','))
        return std::nullopt;
    const Span s = inside(name, rules);
    return sql.mid(s.begin, s.end - s.begin).toString().replace(QLatin1String("''"), QLatin1String("'"));
}

// The position of the setting's name after SET or RESET and its SESSION or LOCAL.
size_t settingAt(QStringView sql, const std::vector<const Token*>& tokens)
{
    size_t v = 1;
    while (v < tokens.size() && (isWord(sql, *tokens[v], "SESSION") || isWord(sql, *tokens[v], "LOCAL"))) ++v;
    return v;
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

// Which held settings count: every one, or those deciding how statement text is read.
enum class Held { All, ReadingText };

bool counts(const HeldSetting& s, Held which) { return which == Held::All || s.readsText; }

// The held settings a name read by settingName stands for (names compare without regard to case;
// NAMES is client_encoding), every one of them for a name that could not be read, none for
// another name.
QStringList heldByName(const std::optional<QString>& name, Held which)
{
    QStringList found;
    for (const HeldSetting& s : kHeldSettings)
        if (counts(s, which) && (!name || name->compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0))
            found << QLatin1String(s.name);
    if (name && name->compare(QLatin1String("names"), Qt::CaseInsensitive) == 0)
        found << QLatin1String(kClientEncoding);
    return found;
}

void addOnce(QStringList& to, const QStringList& names)
{
    for (const QString& n : names)
        if (!to.contains(n)) to << n;
}

// The held settings a SET or RESET at the start of the statement changes.
QStringList setOrReset(QStringView sql, const std::vector<const Token*>& tokens, const LexRules& rules)
{
    const Token& first = *tokens.front();
    const bool reset = isWord(sql, first, "RESET");
    if (!reset && !isWord(sql, first, "SET")) return {};
    const size_t v = settingAt(sql, tokens);
    if (v >= tokens.size()) return {};
    if (reset && isWord(sql, *tokens[v], "ALL")) return heldByName(std::nullopt, Held::All);
    // SET TIME ZONE is SET TimeZone.
    if (isWord(sql, *tokens[v], "TIME") && v + 1 < tokens.size() && isWord(sql, *tokens[v + 1], "ZONE"))
        return {QLatin1String(kTimeZone)};
    return heldByName(settingName(sql, tokens, v, rules), Held::All);
}

// Splits PGOPTIONS as the server splits the options of a connection request: at blanks, a
// backslash taking the next character as it is.
QStringList serverOptionWords(QStringView options)
{
    QStringList words;
    QString word;
    bool inWord = false;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QChar c = options[i];
        if (c.isSpace()) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == u'\\' && i + 1 < options.size()) ++i;
        word += options[i];
    }
    if (inWord) words << word;
    return words;
}

// The server's one-letter options: those followed by a value (in the same word or the next).
constexpr char kOptionsWithValue[] = "BcCDdfhkNprStvW-";
constexpr char kOptionsAlone[] = "bEeFijlnOPsT";

// The setting a "name=value" of -c or -- sets, as the server reads the name.
QString longOptionName(const QString& value)
{
    QString name = value.left(value.indexOf(u'='));  // the whole value when it has no '='
    return name.replace(u'-', u'_');
}

// The settings one word of options sets (-c, -- and -e, among the server's other one-letter
// options written together), taking the next word (at `w`) when the option's value is there.
void settingsOfOption(const QStringList& words, qsizetype& w, QStringList& set)
{
    const QString& word = words[w];
    for (qsizetype i = 1; i < word.size(); ++i) {
        const QChar letter = word[i];
        if (letter == u'e') set << QStringLiteral("DateStyle");
        if (QLatin1String(kOptionsAlone).contains(letter)) continue;
        if (!QLatin1String(kOptionsWithValue).contains(letter)) return;  // unknown: the server refuses it
        const QString value = i + 1 < word.size() ? word.mid(i + 1) : (w + 1 < words.size() ? words[++w] : QString());
        if (letter == u'c' || letter == u'-') set << longOptionName(value);
        return;
    }
}

// The settings the words set, read as the server reads its options.
QStringList settingsOfOptions(const QStringList& words)
{
    QStringList set;
    for (qsizetype w = 0; w < words.size(); ++w)
        if (words[w].size() >= 2 && words[w][0] == u'-') settingsOfOption(words, w, set);
    return set;  // a word that is no option makes the server refuse the request
}

}  // namespace

QString heldSettingsItMayChange(QStringView sql)
{
    const LexRules rules = postgresRules();
    const Lexed lexed = lex(sql, rules);
    const std::vector<const Token*> tokens = significantTokens(lexed);
    if (tokens.empty()) return {};
    QStringList changed = setOrReset(sql, tokens, rules);
    if (tokens.size() >= 2 && isWord(sql, *tokens[0], "DISCARD") && isWord(sql, *tokens[1], "ALL"))
        addOnce(changed, heldByName(std::nullopt, Held::All));
    for (size_t i = 0; i < tokens.size(); ++i)
        if (isName(sql, *tokens[i], rules, "set_config") && i + 1 < tokens.size() && isSymbol(sql, *tokens[i + 1], '('))
            addOnce(changed, heldByName(plainNameArgument(sql, tokens, i, rules), Held::All));
    return changed.join(QLatin1String(", "));
}

QString copyWithClient(QStringView sql)
{
    const LexRules rules = postgresRules();
    const Lexed lexed = lex(sql, rules);
    const std::vector<const Token*> tokens = significantTokens(lexed);
    if (tokens.empty() || !isWord(sql, *tokens[0], "COPY")) return {};
    const auto direction = std::find_if(tokens.begin() + 1, tokens.end(), [&](const Token* t) {
        return t->depth == 0 && (isWord(sql, *t, "FROM") || isWord(sql, *t, "TO"));
    });
    if (direction == tokens.end() || direction + 1 == tokens.end()) return {};
    const Token& end = **(direction + 1);
    if (!isWord(sql, end, "STDIN") && !isWord(sql, end, "STDOUT")) return {};
    return text(sql, **direction).toString().toUpper() + u' ' + text(sql, end).toString().toUpper();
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
        addOnce(named, heldByName(all ? std::nullopt : name, Held::ReadingText));
    }
    return named.join(QLatin1String(", "));
}

bool readingMayMatter(QStringView text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x80 || c == u'\\' || c == u'\'' || c == u'"'; });
}

bool environmentOptionsSet(const QString& setting)
{
    const QStringList set = settingsOfOptions(serverOptionWords(qEnvironmentVariable("PGOPTIONS")));
    return std::any_of(set.begin(), set.end(),
                       [&](const QString& s) { return s.compare(setting, Qt::CaseInsensitive) == 0; });
}

}  // namespace tvl::dialect
