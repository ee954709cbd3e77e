#include "designer/panel/rules/TypedSetValue.h"

#include "designer/panel/rules/TypedCriterion.h"
#include "designer/sqlgen/StatementTexts.h"
#include "platform/data/DialectLexer.h"

namespace tvl::panel {

namespace {

TypedSetValue refusal(const QString& prompt)
{
    TypedSetValue r;
    r.refused = true;
    r.prompt = prompt;
    return r;
}

// The text with each closed value between the date delimiters written as a string literal of the
// same length, so that no reading takes its delimiter for the start of a comment (# is one where
// hash comments are read).
QString withDatesAsLiterals(const QString& text, const QString& dateDelimiter)
{
    if (dateDelimiter.isEmpty() || dateDelimiter == QLatin1String("'") || !text.contains(dateDelimiter)) return text;
    dialect::LexRules rules;
    rules.comments = false;
    rules.words = false;
    rules.quotes.push_back({QStringLiteral("'"), QStringLiteral("'"), dialect::TokenKind::String, true, false});
    rules.quotes.push_back({dateDelimiter, dateDelimiter, dialect::TokenKind::String, false, false});
    QString out = text;
    for (const dialect::Token& t : dialect::lex(text, rules).tokens) {
        if (t.kind != dialect::TokenKind::String || t.quote != 1 || !t.closed) continue;
        out.replace(t.start, t.length, QString(t.length, QLatin1Char('x')));
        out[t.start] = QLatin1Char('\'');
        out[t.start + t.length - 1] = QLatin1Char('\'');
    }
    return out;
}

}  // namespace

bool HoldsComment(const QString& text, const QString& dateDelimiter)
{
    const QString read = withDatesAsLiterals(text, dateDelimiter);
    std::vector<dialect::LexRules> readings = dialect::engineReadings();
    readings.insert(readings.begin(), dialect::designerRules());
    for (const dialect::LexRules& reading : readings)
        for (const dialect::Token& t : dialect::lex(read, reading).tokens)
            if (t.kind == dialect::TokenKind::Comment) return true;
    return false;
}

TypedSetValue NormaliseTypedSetValue(const QString& typed, const ConditionSettings& settings, long fieldType)
{
    if (!IsSingleStatementFragment(typed)) return refusal(SeparatorRefusalPrompt());
    if (HoldsComment(typed, settings.dateDelimiter)) return refusal(CommentRefusalPrompt());
    TypedSetValue r;
    r.text = sqlgen::SetValueText(typed);
    const TypedValue v = RewriteTypedValue(r.text, fieldType, settings);
    if (!v.refusal.isEmpty()) return refusal(QStringLiteral("The value was not changed: ") + v.refusal);
    if (v.text) r.text = *v.text;
    return r;
}

QString CommentRefusalPrompt()
{
    return QStringLiteral("The value was not changed: a SET value may hold no comment (-- or /* */). The SET list "
                          "stands on one line, where a comment would take in the assignments after it.");
}

}  // namespace tvl::panel
