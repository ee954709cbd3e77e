#include "designer/panel/rules/CriterionCondition.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/SqlNames.h"
#include "designer/panel/rules/ConditionValue.h"
#include "designer/panel/rules/PanelOperators.h"
#include "platform/data/DataTypes.h"
#include "platform/data/EngineDialect.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateFormat.h"
#include "platform/runtime/Text.h"

namespace tvl::panel {

namespace {

// A value the panel gives, written for the field: a number bare on a numeric field, a date as a date
// literal on a date field; a value that cannot stand (a date only in the other order of day and
// month, a date that names no day, a number grouped other than in threes) gives the refusal
// instead.
QString valueText(const QString& value, long type, const ConditionSettings& s, QString& refusal)
{
    auto refuse = [&refusal](const QString& why) {
        if (refusal.isEmpty()) refusal = why;
        return QString();
    };
    if (!value.isValidUtf16()) return refuse(NotTextReason());
    const ValueFamily family = FamilyOf(type);
    if (family == ValueFamily::Text) return QuoteLiteral(value, s.engine);
    const TypedNumber number = ReadTypedNumber(value);
    if (number.isNumber() && family != ValueFamily::Date) return number.sql;
    if (number.kind == TypedNumber::Kind::Misgrouped && family == ValueFamily::Number)
        return refuse(GroupingReason(value));
    const ValueDate d = ReadValueDate(value, s);
    if (d.reading == ValueDate::Reading::NoSuchDay) return refuse(NoSuchDayReason(value));
    if (family == ValueFamily::Number) return QuoteLiteral(value, s.engine);
    const bool literal = family == ValueFamily::Date || ReadsIsoDates(s.engine);
    if (d.reading == ValueDate::Reading::OtherOrder && literal) return refuse(DateOrderReason(value, s));
    if (d.reading == ValueDate::Reading::None) return QuoteLiteral(value, s.engine);
    if (literal) return DateLiteral(d.value, type, s);
    return DelimitedDate(value, s.dateDelimiter);
}

}  // namespace

ConditionSettings ConditionSettings::fromGlobals(const DesignerGlobalDeclarations& g)
{
    ConditionSettings s;
    s.likeOperator = g.gLikeOperator;
    s.dateDelimiter = g.gDateDelimeter;
    s.dateFormat = g.gDateFormat;
    s.engine = ConnectedEngine(g.gConnection.peek());
    return s;
}

bool ReadsIsoDates(SqlEngine engine) { return dialectOf(engine).dateLiterals == DateLiterals::Iso; }

QString DateLiteral(const QDateTime& value, long fieldType, const ConditionSettings& settings)
{
    if (!ReadsIsoDates(settings.engine))
        return DelimitedDate(FormatDate(value, settings.dateFormat), settings.dateDelimiter);
    const bool dateField = FamilyOf(fieldType) == ValueFamily::Date;
    if (fieldType == adDBDate && value.time() == QTime(0, 0)) return QuoteLiteral(value.date().toString(Qt::ISODate));
    if (!dateField && value.date() == ZeroDate())
        return QuoteLiteral(value.time().toString(QStringLiteral("HH:mm:ss")));
    return QuoteLiteral(value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString DelimitedDate(const QString& text, const QString& delimiter)
{
    if (delimiter.isEmpty() || delimiter == QLatin1String("'")) return QuoteLiteral(text);
    return delimiter + text + delimiter;
}

std::optional<CriterionCondition> BuildCriterionCondition(const QString& shownOperator, const QString& value1,
                                                          const QString& value2, long fieldType,
                                                          const ConditionSettings& settings)
{
    const WhereOperator* op = FindWhereOperator(shownOperator);
    if (!op) return std::nullopt;
    CriterionCondition c;
    c.stackable = op->stackable;
    const QString sql = op->sql;
    if (op->values == 0) {
        c.text = sql;
        return c;
    }
    QString v1 = Trim(value1);
    if (op->isLike()) {
        if (!v1.isValidUtf16()) {
            c.refusal = NotTextReason();
            return c;
        }
        const QString& w = settings.likeOperator;
        switch (op->wildcard) {
        case Wildcard::Front: v1 = w + v1; break;
        case Wildcard::Back: v1 += w; break;
        case Wildcard::Both: v1 = w + v1 + w; break;
        case Wildcard::None: break;
        }
        c.text = sql + QLatin1Char(' ') + QuoteLiteral(v1, settings.engine);
        return c;
    }
    c.text = sql + QLatin1Char(' ') + valueText(v1, fieldType, settings, c.refusal);
    if (op->values == 2) c.text += QLatin1String(" AND ") + valueText(Trim(value2), fieldType, settings, c.refusal);
    if (!c.refusal.isEmpty()) c.text.clear();
    return c;
}

}  // namespace tvl::panel
