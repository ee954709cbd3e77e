#include "designer/panel/rules/TypedCriterion.h"

#include "core/SqlNames.h"
#include "designer/panel/rules/ConditionValue.h"
#include "designer/panel/rules/ValuePositions.h"
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/DialectLexer.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/Text.h"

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

// A value without an operator, as "= " and the value written for the cell's field.
TypedValue bareValue(const QString& typed, const QString& trimmed, const ConditionSettings& s, long fieldType)
{
    TypedValue r;
    if (typed.contains(QLatin1Char('\''))) {
        r.text = QStringLiteral("= ") + (isOneLiteral(trimmed) ? Trim(trimmed) : QuoteLiteral(trimmed));
        return r;
    }
    if (IsNumeric(typed)) {
        r.text = QStringLiteral("= ") + trimmed;
        return r;
    }
    r.text = QStringLiteral("= ") + QuoteLiteral(trimmed);
    const ValueFamily family = FamilyOf(fieldType);
    if (family == ValueFamily::Text || family == ValueFamily::Number) return r;
    const ValueDate d = ReadValueDate(typed, s);
    if (d.reading == ValueDate::Reading::Date) r.text = QStringLiteral("= ") + DateLiteral(d.value, fieldType, s);
    if (d.reading == ValueDate::Reading::OtherOrder) r.refusal = DateOrderReason(typed, s);
    return r;
}

// The accepted condition with each of its values rewritten for the cell's field (RewriteTypedValue);
// the first value that cannot stand gives the refusal.
TypedValue withValuesForField(const QString& accepted, const ConditionSettings& s, long fieldType)
{
    TypedValue r;
    QString out = accepted;
    const std::vector<ValuePosition> positions = ValuePositions(accepted);
    // From the last value back, so the positions of the earlier ones hold.
    for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
        const QString value = accepted.mid(it->begin, it->end - it->begin);
        const TypedValue v = RewriteTypedValue(value, fieldType, s);
        if (!v.refusal.isEmpty()) r.refusal = v.refusal;
        if (v.text) out.replace(it->begin, it->end - it->begin, *v.text);
    }
    if (r.refusal.isEmpty()) r.text = out;
    return r;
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
    auto take = [&r](const TypedValue& v, TypedOutcome outcome) {
        if (!v.refusal.isEmpty()) {
            r.outcome = TypedOutcome::NotADate;
            r.prompt = QStringLiteral("The criterion was not changed: ") + v.refusal;
        } else {
            r.outcome = outcome;
            r.text = v.text.value_or(QString());
        }
        return r;
    };
    auto accept = [&] {
        if (!IsSingleStatementFragment(trimmed)) {
            r.outcome = TypedOutcome::Separator;
            return r;
        }
        return take(withValuesForField(trimmed, settings, fieldType), TypedOutcome::Accepted);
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
    return take(bareValue(typed, trimmed, settings, fieldType), TypedOutcome::BareValue);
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
