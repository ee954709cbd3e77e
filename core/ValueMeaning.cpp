#include "core/ValueMeaning.h"

#include "core/SqlNames.h"
#include "platform/data/DataTypes.h"
#include "platform/data/EngineDialect.h"
#include "platform/runtime/CellText.h"
#include "platform/runtime/Convert.h"
#include "platform/runtime/DateFormat.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"

#include <QRegularExpression>
#include <cmath>

namespace tvl {

namespace {

using dialect::Token;
using dialect::TokenKind;

bool dated(const QString& delimiter) { return !delimiter.isEmpty() && delimiter != QLatin1String("'"); }

// Thousands grouped in a style other than the display settings' (a comma between groups, a point
// before the decimals): a blank, a no-break blank or a point between groups of three, the
// decimals after a comma or a point.
bool groupedInOtherStyle(const QString& value)
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:[+-]?\\$?|\\$[+-]?)[0-9]{1,3}([ .\\x{00a0}\\x{202f}])[0-9]{3}(?:\\1[0-9]{3})*(?:[.,][0-9]+)?$"));
    return re.match(value.trimmed()).hasMatch();
}

// Whether the column holds dates, so that a date in a literal is compared as one.
bool holdsDates(ValueFamily family, const ValueSettings& s)
{
    return family == ValueFamily::Date || (family == ValueFamily::Unknown && ReadsIsoDates(s.engine));
}

// A DATE column holds days: a time of day on one would be cut off by one engine and compared by
// another.
bool timeOnDay(long fieldType, const QTime& time) { return fieldType == adDBDate && time != QTime(0, 0); }

// An ISO date in a literal with a time of day other than midnight (a fraction counts).
bool isoTimeOfDay(QStringView inside)
{
    if (inside.size() <= 10) return false;
    for (QChar c : inside.mid(10))
        if (c >= u'1' && c <= u'9') return true;
    return false;
}

// A column that takes numbers only, where a value alone that is no number cannot be meant: every
// number type but Boolean, whose values are shown as True and False.
bool takesNumbersOnly(long fieldType) { return FamilyOf(fieldType) == ValueFamily::Number && fieldType != adBoolean; }

// Digits with signs, separators or parentheses between them and nothing else: no name, literal or
// call. On a date column a date with a part missing (1/2024, 2023-12) that the engine would
// compute as numbers.
bool numbersOnly(const QString& value)
{
    static const QString signs = QStringLiteral("+-*/.,:%()");
    bool digit = false;
    for (QChar c : value) {
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (!c.isSpace() && !signs.contains(c))
            return false;
    }
    return digit;
}

// A number with a currency sign other than the display settings' or with a percent sign (£20,
// 20 €, 15%): an amount as a person writes one, never a name or an expression.
bool amountShaped(const QString& value)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\p{Sc})?\\s*[+-]?[0-9][0-9.,]*\\s*(\\p{Sc}|%)?$"));
    const QRegularExpressionMatch m = re.match(value);
    return m.hasMatch() && (m.hasCaptured(1) || m.hasCaptured(2));
}

// A time of day (hours and minutes, seconds, a fraction), whether it exists or not.
bool timeShaped(const QString& value)
{
    static const QRegularExpression re(QStringLiteral("^\\d{1,2}:\\d{1,2}(?::\\d{1,2}(?:\\.\\d+)?)?$"));
    return re.match(value).hasMatch();
}

// An offset from UTC (+01:00, -0530, Z after a time), alone or after a time of day.
bool offsetShaped(const QString& value)
{
    static const QRegularExpression re(
        QStringLiteral("^(?:(?:\\d{1,2}:\\d{1,2}(?::\\d{1,2}(?:\\.\\d+)?)?\\s*)?[+-]\\d{1,2}(?::?\\d{2})?|"
                       "\\d{1,2}:\\d{1,2}(?::\\d{1,2}(?:\\.\\d+)?)?\\s*Z)$"));
    return re.match(value).hasMatch();
}

// Why a value shaped as a date, a time or an offset names no moment: its time of day or its offset
// where the day itself exists (2022-01-02 24:00, 10:60, +01:00), else the day.
QString reasonOfImpossible(const QString& value)
{
    const QString v = value.trimmed();
    static const QRegularExpression split(QStringLiteral("^(\\S+?)(?:[\\sT]+(.*))?$"));
    const QRegularExpressionMatch m = split.match(v);
    const QString day = m.captured(1);
    const QString time = m.captured(2).trimmed();
    if (offsetShaped(v) || (ToDate(day) && offsetShaped(time))) return ReasonOfOffset(v);
    if (timeShaped(v) || (ToDate(day) && !time.isEmpty())) return ReasonOfNoSuchTime(v);
    return ReasonOfNoSuchDay(v);
}

// A number, or a number grouped in some way, for the family.
std::optional<ValueMeaning> meanNumber(const QString& value, ValueFamily family, const ValueSettings& s)
{
    const TypedNumber number = ReadTypedNumber(value);
    const bool otherStyle = number.kind == TypedNumber::Kind::None && groupedInOtherStyle(value);
    if (number.kind == TypedNumber::Kind::None && !otherStyle) return std::nullopt;
    // On a text column it is the text typed: codes, postcodes and ids keep their digits (007).
    if (family == ValueFamily::Text) return ValueMeaning{QuoteLiteral(value, s.engine), {}};
    // On a date column a number is no day: the engine would read a day number, or refuse it.
    if (family == ValueFamily::Date) return ValueMeaning{{}, ReasonOfNotWholeDate(value)};
    if (otherStyle) return ValueMeaning{{}, ReasonOfOtherGrouping(value)};
    if (number.kind == TypedNumber::Kind::Misgrouped) return ValueMeaning{{}, ReasonOfGrouping(value)};
    return ValueMeaning{number.sql, {}};
}

// The digits of a fraction of a second as the engine's literal carries them: every digit given
// where it keeps the text as written, at most six where it keeps microseconds, none where the
// date format writes whole seconds. Digits beyond those are dropped only when they are zeros;
// nothing when a digit would be lost.
std::optional<QString> keptFraction(const QString& digits, SqlEngine engine)
{
    qsizetype keep = 0;
    switch (dialectOf(engine).secondDigits) {
    case SecondDigits::AsTyped: return digits;
    case SecondDigits::Microseconds: keep = 6; break;
    case SecondDigits::None:
    case SecondDigits::Unset: break;
    }
    for (qsizetype k = keep; k < digits.size(); ++k)
        if (digits[k] != u'0') return std::nullopt;
    return digits.left(keep);
}

bool nonZero(const QString& digits)
{
    for (QChar c : digits)
        if (c != u'0') return true;
    return false;
}

// A date or time, or a text shaped as one, for the family.
std::optional<ValueMeaning> meanDate(const QString& value, long fieldType, ValueFamily family, const ValueSettings& s)
{
    const ValueDate d = ReadValueDate(value, s);
    switch (d.reading) {
    case ValueDate::Reading::None: return std::nullopt;
    case ValueDate::Reading::NoSuchDay:
        if (family == ValueFamily::Text) break;
        return ValueMeaning{{}, reasonOfImpossible(value)};
    case ValueDate::Reading::OtherOrder:
        if (family == ValueFamily::Text) break;
        return ValueMeaning{{}, ReasonOfDateOrder(value, s)};
    case ValueDate::Reading::Date: {
        if (family == ValueFamily::Text) break;
        if (family == ValueFamily::Number) return ValueMeaning{{}, ReasonOfDateOnNumber(value)};
        if (timeOnDay(fieldType, d.value.time()) || (fieldType == adDBDate && nonZero(d.fraction)))
            return ValueMeaning{{}, ReasonOfTimeOnDay(value)};
        // A DATE column's day has no fraction left to keep (a digit other than 0 was refused).
        const std::optional<QString> fraction = fieldType == adDBDate ? QString() : keptFraction(d.fraction, s.engine);
        if (!fraction) return ValueMeaning{{}, ReasonOfFraction(value, s)};
        return ValueMeaning{DateLiteral(d.value, fieldType, s, *fraction), {}};
    }
    }
    // Whichever way it reads as a date, on a text column it is the text the user typed.
    return ValueMeaning{QuoteLiteral(value, s.engine), {}};
}

// An amount with another sign where SQL is written: no expression either, but the text typed on a
// text column, refused on a number or a date column, as it is alone. Nothing for any other value
// (an expression, a name, as typed).
std::optional<ValueMeaning> meanAmount(const QString& value, ValueFamily family, const ValueSettings& s)
{
    if (!amountShaped(value)) return std::nullopt;
    switch (family) {
    case ValueFamily::Text: return ValueMeaning{QuoteLiteral(value, s.engine), {}};
    case ValueFamily::Number: return ValueMeaning{{}, ReasonOfNotNumber(value)};
    case ValueFamily::Date: return ValueMeaning{{}, ReasonOfNotWholeDate(value)};
    case ValueFamily::Unknown: break;
    }
    return std::nullopt;
}

// Two items of a list with nothing but a comma between them, digits on either side.
bool joinedByComma(const CriterionReading& r, const CriterionValue& a, const CriterionValue& b)
{
    if (a.form != CriterionValue::Form::Bare || b.form != CriterionValue::Form::Bare) return false;
    if (a.span.end + 1 != b.span.begin || a.span.isEmpty() || b.span.isEmpty()) return false;
    const QChar last = r.text.at(a.span.end - 1);
    const QChar first = r.text.at(b.span.begin);
    return last >= u'0' && last <= u'9' && first >= u'0' && first <= u'9';
}

// The digits after the seconds' point of an ISO date and time ("2022-01-02 10:30:00.123456").
QString isoFraction(QStringView iso)
{
    const qsizetype point = iso.size() > 19 && iso[19] == u'.' ? 19 : -1;
    return point < 0 ? QString() : iso.mid(point + 1).toString();
}

// An ISO date and time followed by its offset from UTC ('2022-01-02 10:00:00+02:00', '...Z').
bool isoMomentWithOffset(QStringView text)
{
    const std::optional<OffsetSuffix> offset = TrailingOffset(text);
    return offset && offset->at > 10 && HoldsIsoDate(text.left(offset->at));
}

// A literal typed (`typed`, holding `inside`) on a column, where the column holds dates: an ISO date
// that exists, with no more digits of a second than the engine keeps and no time of day on a DATE
// column; a moment with its offset where the engine's date function reads the offset; another
// spelling of a date read as the date typed bare is. Any other literal stays.
ValueMeaning meanLiteral(const QString& typed, const QString& inside, long fieldType, const ValueSettings& settings)
{
    const ValueFamily family = FamilyOf(fieldType);
    if (!holdsDates(family, settings)) return {typed, {}};
    if (IsIsoDateShaped(inside)) {
        if (!IsoDateOf(inside)) return {{}, reasonOfImpossible(inside)};
        if (fieldType == adDBDate && isoTimeOfDay(inside)) return {{}, ReasonOfTimeOnDay(inside)};
        // Where the engine reads the literal as an ISO date, a digit of a second it would not keep.
        if (ReadsIsoDates(settings.engine) && !keptFraction(isoFraction(inside), settings.engine))
            return {{}, ReasonOfFraction(inside, settings)};
        return {typed, {}};
    }
    if (dialectOf(settings.engine).dateValueFunction && isoMomentWithOffset(inside)) return {typed, {}};
    // Another spelling of a date on a date column ('01/02/2022'): the engines would read it each
    // their own way (or not at all); it is the date the same text typed bare is. A literal that
    // holds no date, or a time alone, stays.
    if (family != ValueFamily::Date || !ReadsIsoDates(settings.engine)) return {typed, {}};
    const ValueDate d = ReadValueDate(inside, settings);
    if (d.reading == ValueDate::Reading::None ||
        (d.reading == ValueDate::Reading::Date && d.value.date() == ZeroDate()))
        return {typed, {}};
    return meanDate(inside, fieldType, family, settings).value_or(ValueMeaning{typed, {}});
}

}  // namespace

ValueMeaning MeanValue(const QString& value, long fieldType, ValuePlace place, const ValueSettings& settings)
{
    if (!value.isValidUtf16()) return {{}, ReasonOfNotText()};
    const ValueFamily family = FamilyOf(fieldType);
    // A number or a date is read without the blanks around it, on a text column too ('5').
    const QString trimmed = value.trimmed();
    if (fieldType == adBoolean && StoresBooleans(settings.engine)) {
        if (const std::optional<bool> b = BooleanWordOf(trimmed, settings.engine))
            return {BooleanLiteral(*b, settings.engine), {}};
        // Alone, a Boolean column takes a Boolean word and nothing else.
        if (place == ValuePlace::Alone) return {{}, ReasonOfNotBoolean(trimmed)};
    }
    if (std::optional<ValueMeaning> number = meanNumber(trimmed, family, settings)) return *number;
    if (std::optional<ValueMeaning> date = meanDate(trimmed, fieldType, family, settings)) return *date;
    // A time of day that does not exist, or an offset alone, is no moment on a column of dates or
    // of unknown type (an offset is no value of its own).
    if ((family == ValueFamily::Date || family == ValueFamily::Unknown) &&
        (offsetShaped(trimmed) || (timeShaped(trimmed) && !ToDate(trimmed))))
        return {{}, reasonOfImpossible(trimmed)};
    if (family == ValueFamily::Date &&
        (place == ValuePlace::Alone || numbersOnly(trimmed) || IsPartialNamedDate(trimmed)))
        return {{}, ReasonOfNotWholeDate(trimmed)};
    if (fieldType == kTypeNotSaid && place == ValuePlace::InSql && numbersOnly(trimmed))
        return {{}, ReasonOfTypeNotSaid(trimmed)};
    if (place == ValuePlace::InSql) return meanAmount(trimmed, family, settings).value_or(ValueMeaning{value, {}});
    if (takesNumbersOnly(fieldType)) return {{}, ReasonOfNotNumber(trimmed)};
    // Alone, a text is that text with the blanks after it, an apostrophe too (O'Brien), never SQL.
    return {QuoteLiteral(value, settings.engine), {}};
}

namespace {

// A number that is not finite, as the engine writes one: PostgreSQL reads its words, SQLite an
// exponent too large for a double as infinity (it keeps no NaN).
std::optional<QString> notFiniteLiteral(double value, SqlEngine engine)
{
    const bool nan = std::isnan(value);
    const bool negative = !nan && value < 0;
    if (engine == SqlEngine::PostgreSQL)
        return QuoteLiteral(nan        ? QStringLiteral("NaN")
                            : negative ? QStringLiteral("-Infinity")
                                       : QStringLiteral("Infinity"),
                            engine);
    if (engine == SqlEngine::SQLite && !nan) return negative ? QStringLiteral("-9e999") : QStringLiteral("9e999");
    return std::nullopt;
}

// A number picked: its exact text (CellEdited), never read again by the typed rule. On a text
// column it is that text; on a date column (where SQLite keeps day numbers and Unix seconds) a
// string literal of it, which the column compares as the stored number.
ValueMeaning pickedNumber(const QVariant& stored, long fieldType, const ValueSettings& s)
{
    const QString text = NumberText(stored);
    const ValueFamily family = FamilyOf(fieldType);
    if (family == ValueFamily::Text) return {QuoteLiteral(text, s.engine), {}};
    if (const double d = stored.toDouble(); !IsDecimal(stored) && !std::isfinite(d)) {
        if (const std::optional<QString> literal = notFiniteLiteral(d, s.engine)) return {*literal, {}};
        return {{}, ReasonOfNotFinite(text)};
    }
    if (family == ValueFamily::Date) {
        if (s.engine == SqlEngine::SQLite) return {QuoteLiteral(text, s.engine), {}};
        return {{}, ReasonOfNotWholeDate(text)};
    }
    return {text, {}};
}

// The digits of a fraction of a second of a moment: its milliseconds and microseconds, at least
// three, trailing zeros beyond those dropped ("500", "123456"); none for a whole second.
QString fractionDigits(const QTime& time, int microseconds)
{
    const int fraction = time.msec() * 1000 + microseconds;
    if (fraction == 0) return {};
    QString digits = QString::asprintf("%06d", fraction);
    while (digits.size() > 3 && digits.endsWith(u'0')) digits.chop(1);
    return digits;
}

// A date or time picked: the value's exact text as the engine's date literal, never read again by
// the typed rule. Refused where the literal cannot hold the value: a year before 1 or after 9999,
// a time of day on a DATE column, a fraction of a second beyond the engine's digits, an offset
// where dates are written in the date format.
ValueMeaning pickedMoment(const QVariant& stored, long fieldType, const ValueSettings& s)
{
    const QString exact = CellEdited(stored).toString();
    const ValueFamily family = FamilyOf(fieldType);
    if (family == ValueFamily::Text) return {QuoteLiteral(exact, s.engine), {}};
    if (family == ValueFamily::Number) return {{}, ReasonOfDateOnNumber(exact)};
    Moment m;
    if (IsMoment(stored)) {
        m = MomentOf(stored);
    } else if (stored.typeId() == QMetaType::QTime) {
        m.wall = QDateTime(ZeroDate(), stored.toTime());
        m.timeAlone = true;
    } else {
        m.wall = stored.toDateTime();
    }
    const int year = m.wall.date().year();
    if (!m.timeAlone && (year < 1 || year > 9999)) return {{}, ReasonOfYear(exact)};
    const QString digits = fractionDigits(m.wall.time(), m.microseconds);
    if (fieldType == adDBDate && (m.wall.time() != QTime(0, 0) || !digits.isEmpty()))
        return {{}, ReasonOfTimeOnDay(exact)};
    const std::optional<QString> fraction = keptFraction(digits, s.engine);
    if (!fraction) return {{}, ReasonOfFraction(exact, s)};
    if (m.hasOffset) {
        // The moment itself where the engine's date function reads its offset; elsewhere a column
        // may drop the offset and compare another moment.
        if (!dialectOf(s.engine).dateValueFunction) return {{}, ReasonOfOffset(exact)};
        return {QuoteLiteral(exact, s.engine), {}};
    }
    return {DateLiteral(m.timeAlone ? QDateTime(ZeroDate(), m.wall.time()) : m.wall, fieldType, s, *fraction), {}};
}

bool isMomentValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return true;
    default: return IsMoment(v);
    }
}

}  // namespace

ValueMeaning MeanPickedValue(const QVariant& stored, long fieldType, const ValueSettings& settings)
{
    if (stored.isNull()) return {QStringLiteral("NULL"), {}};
    switch (stored.typeId()) {
    case QMetaType::Bool: return {BooleanLiteral(stored.toBool(), settings.engine), {}};
    case QMetaType::QString:
    case QMetaType::QChar:
    case QMetaType::QByteArray: {
        // The text as stored, blanks and all: it finds its own row, never another one it reads as. On a
        // column of dates it is the literal a cell may hold ('0044-03-15 BC' is refused as typed).
        const QString text = stored.toString();
        if (!text.isValidUtf16()) return {{}, ReasonOfNotText()};
        const QString literal = QuoteLiteral(text, settings.engine);
        ValueMeaning read = meanLiteral(literal, text, fieldType, settings);
        if (read.refused()) return read;
        // A text the rule reads as another date where it is typed ('01/02/2022' in a date column of
        // SQLite, which keeps any text there) is written as a text, so that the cell, read again
        // wherever SQL is written, still finds the text stored and not the day it spells.
        if (read.text != literal) return {QStringLiteral("CAST(%1 AS TEXT)").arg(literal), {}};
        return {literal, {}};
    }
    default: break;
    }
    if (IsNumberType(stored) || IsDecimal(stored)) return pickedNumber(stored, fieldType, settings);
    if (isMomentValue(stored)) return pickedMoment(stored, fieldType, settings);
    // Any other value (a uuid, say): the text a person reads of it, as a text.
    const QString text = CellEdited(stored).toString();
    if (!text.isValidUtf16()) return {{}, ReasonOfNotText()};
    return {QuoteLiteral(text, settings.engine), {}};
}

bool StoresBooleans(SqlEngine engine) { return engine == SqlEngine::SQLite || engine == SqlEngine::PostgreSQL; }

std::optional<bool> BooleanWordOf(const QString& value, SqlEngine engine)
{
    if (!StoresBooleans(engine)) return std::nullopt;
    const QString word = value.trimmed().toLower();
    for (const char* yes : {"true", "yes", "1", "-1"})
        if (word == QLatin1String(yes)) return true;
    for (const char* no : {"false", "no", "0"})
        if (word == QLatin1String(no)) return false;
    return std::nullopt;
}

QString BooleanLiteral(bool value, SqlEngine engine)
{
    switch (engine) {
    case SqlEngine::SQLite: return value ? QStringLiteral("1") : QStringLiteral("0");
    case SqlEngine::PostgreSQL: return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    default: return QuoteLiteral(value ? QStringLiteral("True") : QStringLiteral("False"), engine);
    }
}

bool ComparesBooleansAsRead(SqlEngine engine) { return engine == SqlEngine::SQLite; }

std::optional<bool> BooleanOperandOf(const CriterionReading& reading, const CriterionValue& value, long fieldType,
                                     SqlEngine engine)
{
    if (fieldType != adBoolean || !ComparesBooleansAsRead(engine) || value.form != CriterionValue::Form::Bare ||
        value.span.isEmpty())
        return std::nullopt;
    return BooleanWordOf(reading.at(value.span).toString(), engine);
}

ValueMeaning MeanReadValue(const CriterionReading& reading, const CriterionValue& value, long fieldType,
                           ValuePlace place, const ValueSettings& settings)
{
    const QString typed = reading.at(value.span).toString();
    if (value.form == CriterionValue::Form::Bare) return MeanValue(typed, fieldType, place, settings);
    if (value.form != CriterionValue::Form::Literal) return {typed, {}};
    return meanLiteral(typed, reading.at(value.inside).toString(), fieldType, settings);
}

CriterionValue WholeValue(const CriterionReading& reading, const CriterionSyntax& syntax, qsizetype from)
{
    CriterionValue v;
    v.span = {from, reading.text.size()};
    const Token* only = nullptr;
    for (const Token& t : reading.tokens) {
        if (t.start < from || t.kind == TokenKind::Space) continue;
        if (only) return v;
        only = &t;
    }
    if (!only || !only->closed || (only->kind != TokenKind::String && only->kind != TokenKind::QuotedName)) return v;
    v.span = {only->start, only->start + only->length};
    if (only->kind == TokenKind::QuotedName)
        v.form = CriterionValue::Form::Name;
    else
        v.form = dated(syntax.dateDelimiter) && only->quote == 0 ? CriterionValue::Form::Delimited
                                                                 : CriterionValue::Form::Literal;
    const dialect::Span in = dialect::inside(*only, syntax.rules());
    v.inside = {in.begin, in.end};
    return v;
}

ComparisonValues MeanComparisonValues(const CriterionReading& reading, const Comparison& comparison, long fieldType,
                                      const ValueSettings& settings)
{
    ComparisonValues out;
    if (comparison.kind == Comparison::Kind::Like) return out;  // a pattern, not a value of the column
    auto take = [&](CriterionSpan span, const ValueMeaning& m) {
        if (m.refused()) {
            if (out.refusal.isEmpty()) out.refusal = m.refusal;
        } else if (m.text != reading.at(span)) {
            out.edits.push_back({span, m.text});
        }
    };
    const std::vector<CriterionValue>& items = comparison.values;
    // Whether the list separates its items with a blank after the comma: then a comma between
    // digits without one stands inside a number.
    bool spaced = false;
    for (size_t k = 0; k + 1 < items.size(); ++k)
        if (items[k].span.end + 1 != items[k + 1].span.begin) spaced = true;
    for (size_t k = 0; k < items.size();) {
        size_t last = k;
        if (comparison.kind == Comparison::Kind::In)
            while (last + 1 < items.size() && joinedByComma(reading, items[last], items[last + 1])) ++last;
        const CriterionSpan span{items[k].span.begin, items[last].span.end};
        const QString joined = reading.at(span).toString();
        const bool grouped = ReadTypedNumber(joined).kind == TypedNumber::Kind::Display;
        if (last == k || (!spaced && !grouped)) {
            // One item, or items of a list written without blanks that form no grouped number (1,2,3).
            for (; k <= last; ++k)
                take(items[k].span, MeanReadValue(reading, items[k], fieldType, ValuePlace::InSql, settings));
            continue;
        }
        // A grouped number where no comma of the list has a blank after it may be items just as
        // well (IN (1,000)); where they have, the digits around a comma without one are one value,
        // which must read as one (IN (1,2, 3) is refused, never split).
        ValueMeaning m = MeanValue(joined, fieldType, ValuePlace::InSql, settings);
        const bool oneValue = spaced && (grouped || FamilyOf(fieldType) == ValueFamily::Text || m.refused());
        take(span, oneValue ? m : ValueMeaning{{}, ReasonOfAmbiguousList(joined)});
        k = last + 1;
    }
    return out;
}

CriterionFault SetValueFault(const CriterionReading& reading)
{
    for (const CriterionFault* f : {&reading.separatorFault, &reading.commentFault, &reading.shapeFault})
        if (*f) return *f;
    for (const Token& t : reading.tokens)
        if (t.depth == 0 && dialect::isSymbol(reading.text, t, ','))
            return {CriterionFault::Kind::OuterComma, t.start, QStringLiteral(","), false};
    return {};
}

ValueDate ReadValueDate(const QString& value, const ValueSettings& settings)
{
    ValueDate d;
    if (value.contains(QLatin1Char('\'')) || ReadTypedNumber(value).kind != TypedNumber::Kind::None) return d;
    if (const std::optional<QDateTime> date = ToDate(value, DateOrderOf(settings.dateFormat))) {
        d.reading = ValueDate::Reading::Date;
        d.value = *date;
        // The date reading keeps milliseconds; the digits typed after the seconds are the value.
        static const QRegularExpression fraction(QStringLiteral(":\\d{1,2}\\.(\\d+)\\s*(?:am|pm|a|p)?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
        d.fraction = fraction.match(value).captured(1);
    } else if (ToDate(value)) {
        d.reading = ValueDate::Reading::OtherOrder;
    } else if (IsImpossibleDate(value)) {
        d.reading = ValueDate::Reading::NoSuchDay;
    }
    return d;
}

bool ReadsIsoDates(SqlEngine engine) { return dialectOf(engine).dateLiterals == DateLiterals::Iso; }

QString DateLiteral(const QDateTime& value, long fieldType, const ValueSettings& settings,
                    const std::optional<QString>& fraction)
{
    if (!ReadsIsoDates(settings.engine)) return DelimitedDate(FormatDate(value, settings.dateFormat), settings);
    const bool dateField = FamilyOf(fieldType) == ValueFamily::Date;
    const QTime time = value.time();
    QString digits = fraction.value_or(QString());
    if (!fraction && time.msec() != 0) digits = QString::asprintf("%03d", time.msec());
    const QString seconds = QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second()) +
                            (digits.isEmpty() ? QString() : QLatin1Char('.') + digits);
    QString text;
    if (fieldType == adDBDate && time == QTime(0, 0) && digits.isEmpty())
        text = value.date().toString(Qt::ISODate);
    else if (!dateField && value.date() == ZeroDate())
        text = seconds;
    else
        text = value.date().toString(Qt::ISODate) + QLatin1Char(' ') + seconds;
    return QuoteLiteral(text, settings.engine);
}

QString DelimitedDate(const QString& text, const ValueSettings& settings)
{
    const QString& delimiter = settings.dateDelimiter;
    if (delimiter.isEmpty() || delimiter == QLatin1String("'")) return QuoteLiteral(text, settings.engine);
    return delimiter + text + delimiter;
}

namespace {

// The value a reason names; a blank one said so.
QString shown(const QString& value)
{
    const QString v = value.trimmed();
    return v.isEmpty() ? QStringLiteral("A blank value") : v;
}

}  // namespace

QString ReasonOfDateOrder(const QString& value, const ValueSettings& settings)
{
    const bool dayFirst = DateOrderOf(settings.dateFormat) == DateOrder::DayFirst;
    return QStringLiteral("%1 is not a date when read %2, the order of the date format \"%3\". Write the %4 "
                          "first, or the date as year-month-day (2022-01-31).")
        .arg(value.trimmed(), dayFirst ? QStringLiteral("day/month/year") : QStringLiteral("month/day/year"),
             settings.dateFormat, dayFirst ? QStringLiteral("day") : QStringLiteral("month"));
}

QString ReasonOfNoSuchDay(const QString& value)
{
    return QStringLiteral("%1 is not a date: there is no such day, whichever of day and month comes first.")
        .arg(value.trimmed());
}

QString ReasonOfNotWholeDate(const QString& value)
{
    return QStringLiteral("%1 is not a whole date, and the column holds dates. Write the day, the month and the "
                          "year (2022-01-31), or an expression such as a function call or a column.")
        .arg(shown(value));
}

QString ReasonOfNotNumber(const QString& value)
{
    return QStringLiteral("%1 is not a number, and the column holds numbers. Write the number as the display "
                          "settings write one: digits, a point (.) before the decimals, if you like a comma (,) "
                          "between thousands and the currency sign %2 (1,000.50, %3).")
        .arg(shown(value), QString(QChar(kCurrencySign)), QChar(kCurrencySign) + QStringLiteral("1000.50"));
}

QString ReasonOfGrouping(const QString& value)
{
    const QString v = value.trimmed();
    // One comma may be meant as the decimal separator (834,86): the point is.
    const bool decimalComma = v.count(QLatin1Char(',')) == 1 && !v.contains(QLatin1Char('.'));
    QString meant = v;
    if (decimalComma)
        meant.replace(QLatin1Char(','), QLatin1Char('.'));
    else
        meant.remove(QLatin1Char(','));
    return QStringLiteral("%1 is not a number: the thousands separator (,) stands only between groups of three "
                          "digits, and the decimals follow a point (.). %2")
        .arg(v, decimalComma ? QStringLiteral("If the comma marks the decimals, write %1.").arg(meant)
                             : QStringLiteral("Write the number without the separators: %1.").arg(meant));
}

QString ReasonOfOtherGrouping(const QString& value)
{
    return QStringLiteral("%1 is not a number as the display settings write one: the thousands separator is a "
                          "comma (,) and the decimal separator a point (.). Write the number as 1,000.5 or "
                          "1000.5.")
        .arg(value.trimmed());
}

QString ReasonOfDateOnNumber(const QString& value)
{
    return QStringLiteral("%1 is a date, but the column holds numbers. Write a number.").arg(value.trimmed());
}

QString ReasonOfTimeOnDay(const QString& value)
{
    return QStringLiteral("%1 holds a time of day, but the column holds days without one. Write the date alone.")
        .arg(value.trimmed());
}

QString ReasonOfAmbiguousList(const QString& value)
{
    return QStringLiteral("%1 in a list could be one number or several items: put a blank after each comma "
                          "between items (1, 000), or write the number without its thousands separator (1000).")
        .arg(value.trimmed());
}

QString ReasonOfParameter(const QString& marker)
{
    return QStringLiteral("%1 would reach the database as a parameter, which has no value here. Write a text "
                          "between apostrophes ('%1').")
        .arg(marker);
}

QString ReasonOfNotText()
{
    return QStringLiteral("the text holds a character that is not valid text (half of a surrogate pair).");
}

QString ReasonOfNoSuchTime(const QString& value)
{
    return QStringLiteral("%1 is not a time of day: hours run from 0 to 23 and minutes and seconds from 0 to 59 "
                          "(23:59:59 is the last second of a day; midnight is 00:00 of the next day).")
        .arg(shown(value));
}

QString ReasonOfOffset(const QString& value)
{
    return QStringLiteral("%1 holds an offset from UTC, which no column here compares: write the time as the "
                          "column holds it, without the offset (2022-01-02 10:30).")
        .arg(shown(value));
}

QString ReasonOfFraction(const QString& value, const ValueSettings& settings)
{
    if (dialectOf(settings.engine).secondDigits == SecondDigits::Microseconds)
        return QStringLiteral("%1 has more digits after the seconds than %2 keeps: it keeps microseconds, six digits "
                              "(10:30:00.123456). Write at most six.")
            .arg(shown(value), QString::fromUtf8(dialectOf(settings.engine).name));
    return QStringLiteral("%1 holds a fraction of a second, which the date format \"%2\" does not write: the "
                          "database would compare the whole second. Write whole seconds.")
        .arg(shown(value), settings.dateFormat);
}

QString ReasonOfNotBoolean(const QString& value)
{
    return QStringLiteral("%1 is not True or False, and the column holds True or False. Write True, False, Yes, "
                          "No, 1, 0 or -1.")
        .arg(shown(value));
}

QString ReasonOfNotFinite(const QString& value)
{
    return QStringLiteral("%1 is not a finite number, and no statement can give this database one.").arg(shown(value));
}

QString ReasonOfYear(const QString& value)
{
    return QStringLiteral("%1 lies outside the years 1 to 9999, which a date written into a statement here can "
                          "hold.")
        .arg(shown(value));
}

QString ReasonOfTypeNotSaid(const QString& value)
{
    return QStringLiteral("%1 is numbers and signs only, which the engine would compute, and the engine does not "
                          "say what the calculated field holds. Write a whole date (2024-01-31), a number, or a "
                          "text between apostrophes ('%1').")
        .arg(shown(value));
}

DateOperand DateOperandOf(const CriterionReading& reading, const CriterionValue& value)
{
    if (value.span.isEmpty()) return DateOperand::Other;
    switch (value.form) {
    case CriterionValue::Form::Literal: {
        const QStringView inside = reading.at(value.inside);
        return HoldsIsoDate(inside) || IsoZonedMomentOf(inside) ? DateOperand::Date : DateOperand::Other;
    }
    case CriterionValue::Form::Delimited: return DateOperand::Other;
    case CriterionValue::Form::Name: return DateOperand::Expression;
    case CriterionValue::Form::Bare: break;
    }
    return ReadTypedNumber(reading.at(value.span).toString()).kind == TypedNumber::Kind::None ? DateOperand::Expression
                                                                                              : DateOperand::Other;
}

DateOperand TimeOperandOf(const CriterionReading& reading, const CriterionValue& value)
{
    if (value.form == CriterionValue::Form::Literal && !value.span.isEmpty())
        return IsoTimeOf(reading.at(value.inside)) ? DateOperand::Date : DateOperand::Other;
    return DateOperandOf(reading, value);
}

}  // namespace tvl
