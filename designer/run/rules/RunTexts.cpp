/*
 * Builds the texts a query run shows, taking the language file's message parts when the message
 * has any and built-in English otherwise. The line that SourceLine gives is passed into
 * WarningText and into the outcome texts. The string from TimeStamp ends SuccessText and
 * StoppedText. Each OutcomeText carries the count of leading characters the caller colours.
 * WithStopAfterLastRow takes a finished SuccessText result and inserts a line into it.
 */
#include "designer/run/rules/RunTexts.h"

#include "designer/run/rules/RunStrings.h"
#include "platform/data/DataTypes.h"
#include "platform/runtime/DateFormat.h"
#include "platform/runtime/StringTable.h"

namespace tvl::run {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStopped = QStringLiteral("QUERY STOPPED");

// A message counts as given when it has at least one part; an empty UIMessage selects the English
// text.
bool found(const UIMessage& message) { return message.Count() > 0; }

}  // namespace

QString SourceLine(bool scratchPad, const QString& fileTitle, const UIMessage& message)
{
    // The designer's source line ignores both the file title and the message.
    if (!scratchPad) return QStringLiteral("Query Source - Tarvell");
    // The file title goes between the message's P1 and P2 parts.
    if (found(message)) return UIMessagePart(message, "P1") + fileTitle + UIMessagePart(message, "P2");
    return QStringLiteral("Query Source - SQL Scratch Pad [") + fileTitle + QLatin1Char(']');
}

QString RefusalText(const UIMessage& message, int languageOffset)
{
    if (found(message)) return UIMessagePart(message, "P1") + kCrLf + UIMessagePart(message, "P2");
    // The language offset moves each fixed string number to that language's copy, for example
    // offset 1000 reads strings 1205 and 1206.
    return LoadResString(kStrNoSelectFields + languageOffset) + kCrLf +
           LoadResString(kStrUnableToExecute + languageOffset);
}

QString WarningText(const UIMessage& message, const QString& sourceLine, int languageOffset)
{
    const QString first =
        found(message) ? UIMessagePart(message, "P1") : LoadResString(kStrRunFailedCauses + languageOffset);
    return first + kCrLf + sourceLine;
}

QString WarningTitle(const QString& caption) { return caption + QStringLiteral(" - [Warning]"); }

OutcomeText SuccessText(const UIMessage& message, long recordCount, const QString& sourceLine, const QString& timeStamp)
{
    const QString count = QString::number(recordCount);
    // With a message, the highlight covers P1, the part placed before the count; an empty P1 falls
    // back to the English highlight of 17 characters.
    if (found(message)) {
        const QString p1 = UIMessagePart(message, "P1");
        return {p1 + QLatin1Char(' ') + count + QLatin1Char(' ') + UIMessagePart(message, "P2") + kCrLf + sourceLine +
                    kCrLf + UIMessagePart(message, "P3") + QLatin1Char(' ') + timeStamp,
                p1.isEmpty() ? 17 : int(p1.size())};
    }
    return {QStringLiteral("QUERY SUCCESSFUL - ") + count + QStringLiteral(" Records Returned") + kCrLf + sourceLine +
                kCrLf + QStringLiteral("Query Executed @ ") + timeStamp,
            17};
}

OutcomeText WithStopAfterLastRow(OutcomeText success)
{
    // Under the count, where the box shows it without scrolling.
    const qsizetype firstLineEnd = success.text.indexOf(kCrLf);
    // Without any CR LF the line goes at the end; otherwise it goes right after the first line, so
    // "QUERY SUCCESSFUL - 3 Records Returned" stays first and the new line is second.
    success.text.insert(firstLineEnd < 0 ? success.text.size() : firstLineEnd,
                        kCrLf + QStringLiteral("Stop came after the last record: the query had completed."));
    return success;
}

OutcomeText StoppedText(const QString& sourceLine, const QString& timeStamp)
{
    // The highlight is the length of kStopped, 13 characters.
    return {kStopped + QStringLiteral(" - No Records Returned") + kCrLf + sourceLine + kCrLf +
                QStringLiteral("Query Stopped @ ") + timeStamp,
            int(kStopped.size())};
}

QString StoppedStatus(const QString& readyText) { return kStopped + QStringLiteral(" - ") + readyText; }

OutcomeText SelectErrorText(const UIMessage& message, const QString& description, const QString& sourceLine)
{
    // With a message, the description goes between P1 and P2.
    const QString first = found(message) ? UIMessagePart(message, "P1") + description + UIMessagePart(message, "P2")
                                         : QStringLiteral("SQL Syntax Error - [") + description + QLatin1Char(']');
    // The highlight stays at 18, the length of "SQL Syntax Error -", even when the message's parts
    // replace the English heading.
    return {first + kCrLf + sourceLine, 18};
}

OutcomeText TimeoutText(const QString& description, const QString& sourceLine)
{
    // 15 is the length of "QUERY TIMED OUT".
    return {QStringLiteral("QUERY TIMED OUT - [") + description + QLatin1Char(']') + kCrLf + sourceLine, 15};
}

OutcomeText SelectFailureText(const UIMessage& message, long number, const QString& description,
                              const QString& sourceLine)
{
    // Only the provider's timeout number picks the timeout text; every other number, zero
    // included, gives the syntax error text with the message.
    if (number == provider_errors::kTimeoutExpired) return TimeoutText(description, sourceLine);
    return SelectErrorText(message, description, sourceLine);
}

QString TimeStamp(const QDateTime& now, const QString& dateFormat)
{
    // PartsOf reports whether the pattern writes a date part and whether it writes a time part.
    const DatePatternParts parts = PartsOf(dateFormat);
    // A pattern that writes nothing of a moment (none, or only literal text) gives the short
    // date and the time.
    if (!parts.date && !parts.time) return FormatDate(now, QStringLiteral("ddddd ttttt"));
    const QString stamp = FormatDate(now, dateFormat);
    // A pattern with a time part is used as it is; a date-only pattern such as "dd/mm/yyyy" gets a
    // blank and the "ttttt" time appended.
    return parts.time ? stamp : stamp + QLatin1Char(' ') + FormatDate(now, QStringLiteral("ttttt"));
}

}  // namespace tvl::run
