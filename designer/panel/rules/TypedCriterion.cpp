#include "designer/panel/rules/TypedCriterion.h"

#include "core/SqlNames.h"
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/DialectLexer.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Text.h"

#include <QRegularExpression>
#include <array>

namespace tvl::panel {

namespace {

using dialect::Token;
using dialect::TokenKind;

// Searched in this order; the first one found decides.
constexpr std::array<QLatin1String, 12> kOperators = {
    QLatin1String("="),       QLatin1String(">"),           QLatin1String("<"),       QLatin1String(">="),
    QLatin1String("<="),      QLatin1String("<>"),          QLatin1String("LIKE"),    QLatin1String("NOT LIKE"),
    QLatin1String("IS NULL"), QLatin1String("IS NOT NULL"), QLatin1String("BETWEEN"), QLatin1String("NOT BETWEEN"),
};

bool meaningful(const Token& t) { return t.kind != TokenKind::Space && t.kind != TokenKind::Comment; }

// A list, a subquery or a group of conditions: IN, NOT IN, EXISTS, NOT EXISTS or "(" first.
bool beginsWithListOrSubquery(const QString& text)
{
    const dialect::Lexed lexed = dialect::lex(text, dialect::designerRules());
    std::vector<const Token*> first;
    for (const Token& t : lexed.tokens) {
        if (!meaningful(t)) continue;
        first.push_back(&t);
        if (first.size() == 2) break;
    }
    if (first.empty()) return false;
    const Token& a = *first[0];
    if (dialect::isSymbol(text, a, '(') || dialect::isWord(text, a, "IN") || dialect::isWord(text, a, "EXISTS"))
        return true;
    return dialect::isWord(text, a, "NOT") && first.size() == 2 &&
           (dialect::isWord(text, *first[1], "IN") || dialect::isWord(text, *first[1], "EXISTS"));
}

// Exactly one closed string literal, blanks around it aside.
bool isOneLiteral(const QString& text)
{
    const dialect::Lexed lexed = dialect::lex(text, dialect::designerRules());
    const Token* only = nullptr;
    for (const Token& t : lexed.tokens) {
        if (t.kind == TokenKind::Space) continue;
        if (only) return false;
        only = &t;
    }
    return only && only->kind == TokenKind::String && only->closed;
}

QString bareValue(const QString& typed, const QString& trimmed, const ConditionSettings& s, long fieldType)
{
    if (typed.contains(QLatin1Char('\'')))
        return isOneLiteral(trimmed) ? QStringLiteral("= ") + Trim(trimmed)
                                     : QStringLiteral("= ") + QuoteLiteral(trimmed);
    if (IsNumeric(typed)) return QStringLiteral("= ") + trimmed;
    if (const std::optional<QDateTime> d = ToDate(typed)) return QStringLiteral("= ") + DateLiteral(*d, fieldType, s);
    return QStringLiteral("= ") + QuoteLiteral(trimmed);
}

// A bare date or time (no apostrophe, not a number) as a date literal for the field.
std::optional<QString> bareDateLiteral(const QString& value, const ConditionSettings& s, long fieldType)
{
    if (value.contains(QLatin1Char('\'')) || IsNumeric(value)) return std::nullopt;
    const std::optional<QDateTime> d = ToDate(value);
    if (!d) return std::nullopt;
    return DateLiteral(*d, fieldType, s);
}

// On an engine that reads ISO 8601 dates, a comparison typed with a bare date ("> 2022-01-01",
// "BETWEEN 7/1/2021 AND 7/31/2021") gets date literals in place of the dates: as typed, the engine
// would read 2022-01-01 as a subtraction and 7/1/2021 as a division. The rest stays as typed.
QString withDateLiterals(const QString& accepted, const ConditionSettings& s, long fieldType)
{
    if (!ReadsIsoDates(s.engine)) return accepted;
    static const QRegularExpression comparison(QStringLiteral("^(<>|<=|>=|=|<|>)(\\s*)(.*?)(\\s*)$"));
    static const QRegularExpression between(QStringLiteral("^((?:NOT\\s+)?BETWEEN\\s+)(.*?)(\\s+AND\\s+)(.*?)(\\s*)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = comparison.match(accepted); m.hasMatch()) {
        if (const std::optional<QString> date = bareDateLiteral(m.captured(3), s, fieldType))
            return m.captured(1) + m.captured(2) + *date + m.captured(4);
        return accepted;
    }
    if (const QRegularExpressionMatch m = between.match(accepted); m.hasMatch()) {
        const std::optional<QString> low = bareDateLiteral(m.captured(2), s, fieldType);
        const std::optional<QString> high = bareDateLiteral(m.captured(4), s, fieldType);
        if (!low && !high) return accepted;
        return m.captured(1) + low.value_or(m.captured(2)) + m.captured(3) + high.value_or(m.captured(4)) +
               m.captured(5);
    }
    return accepted;
}

}  // namespace

bool IsSingleStatementFragment(const QString& text)
{
    std::vector<dialect::LexRules> readings = dialect::engineReadings();
    readings.insert(readings.begin(), dialect::designerRules());
    bool first = true;
    for (const dialect::LexRules& reading : readings) {
        const dialect::Lexed lexed = dialect::lex(text, reading);
        // The designer writes the statement: what it leaves open runs into the next condition.
        if (first && lexed.unterminated) return false;
        first = false;
        for (const Token& t : lexed.tokens) {
            const bool closedQuote = (t.kind == TokenKind::String || t.kind == TokenKind::QuotedName) && t.closed;
            if (!closedQuote && dialect::text(text, t).contains(QLatin1Char(';'))) return false;
        }
    }
    return true;
}

TypedCriterion NormaliseTypedCriterion(const QString& typed, const ConditionSettings& settings, long fieldType)
{
    TypedCriterion r;
    if (typed.isEmpty()) return r;
    const QString trimmed = LTrim(typed);
    auto accept = [&r, &trimmed, &settings, fieldType] {
        if (IsSingleStatementFragment(trimmed)) {
            r.outcome = TypedOutcome::Accepted;
            r.text = withDateLiterals(trimmed, settings, fieldType);
        } else {
            r.outcome = TypedOutcome::Separator;
        }
        return r;
    };
    if (beginsWithListOrSubquery(trimmed)) return accept();
    // Operators inside a quoted value ('a=b') are part of the value.
    const QString upper = sqlgen::MaskLiterals(trimmed, settings.dateDelimiter);
    for (const QLatin1String& op : kOperators) {
        const qsizetype pos = upper.indexOf(op);
        if (pos < 0) continue;
        const bool startsAsCondition = trimmed.startsWith(QLatin1Char('<')) || trimmed.startsWith(QLatin1Char('>')) ||
                                       upper.startsWith(QLatin1String("NOT"));
        if (!startsAsCondition && pos > 0) {
            r.outcome = TypedOutcome::Refused;
            return r;
        }
        return accept();
    }
    r.outcome = TypedOutcome::BareValue;
    r.text = bareValue(typed, trimmed, settings, fieldType);
    return r;
}

QString CalculatedFieldRefusalPrompt()
{
    return QStringLiteral("Error - You must use the Calculated Field Function Builder to create\r\nCalculated Fields.");
}

QString CalculatedFieldRefusalTitle() { return QStringLiteral("Error - Calculated Field Function Detected"); }

QString SeparatorRefusalPrompt()
{
    return QStringLiteral("The criterion was not changed: a ';' may stand only inside a quoted text, and every "
                          "quote must be closed.");
}

}  // namespace tvl::panel
