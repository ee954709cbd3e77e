#pragma once
// The texts a query run shows: the source line, the refusal and warning boxes, the outcome text
// under the results grid and its time stamp. Each takes the message the language file gave for
// it (an empty UIMessage when it has none; the built-in English text is used then), so the
// texts are decided without a window and without a file.
#include "core/UIMessage.h"

#include <QDateTime>
#include <QString>

namespace tvl::run {

// The message key of every text below, looked up for the designer window with these indexes.
inline constexpr const char* kRunMessageKey = "cmdRunQuery_Click";
enum RunMessage : int {
    kRefusalMessage = 0,
    kWarningMessage = 1,
    kSuccessMessage = 2,
    kSelectErrorMessage = 3,
    kScratchSourceMessage = 5
};

// The line naming where the SQL came from: the scratch pad with its file title, or the designer.
QString SourceLine(bool scratchPad, const QString& fileTitle, const UIMessage& message);

// The box of a refused click: two lines.
QString RefusalText(const UIMessage& message, int languageOffset);

// The warning box of a closed or cancelled execution, with its title.
QString WarningText(const UIMessage& message, const QString& sourceLine, int languageOffset);
QString WarningTitle(const QString& caption);

// A text for the rich text box under the results grid; its first highlightLength characters are
// coloured (green for success, red for an error), the rest black.
struct OutcomeText {
    QString text;
    int highlightLength = 0;
};

// "QUERY SUCCESSFUL - n Records Returned", the source line and "Query Executed @ " with the time
// stamp, on three lines.
OutcomeText SuccessText(const UIMessage& message, long recordCount, const QString& sourceLine,
                        const QString& timeStamp);

// The success text of a run whose Stop came after its last row had arrived: nothing was stopped,
// and a line under the count says so.
OutcomeText WithStopAfterLastRow(OutcomeText success);

// A run the user stopped: "QUERY STOPPED - No Records Returned", the source line and
// "Query Stopped @ " with the time stamp, on three lines; its first 13 characters coloured.
OutcomeText StoppedText(const QString& sourceLine, const QString& timeStamp);
// The status bar after a stop, seen on every tab: "QUERY STOPPED - " and the ready text.
QString StoppedStatus(const QString& readyText);

// "SQL Syntax Error - [description]" and the source line; its first 18 characters red.
OutcomeText SelectErrorText(const UIMessage& message, const QString& description, const QString& sourceLine);

// A statement that gave no row before the command timeout: "QUERY TIMED OUT - [description]" and
// the source line; its first 15 characters red.
OutcomeText TimeoutText(const QString& description, const QString& sourceLine);

// The text of a failed SELECT run: the timeout text for the timeout error, the error text (with
// the SELECT error message) for every other.
OutcomeText SelectFailureText(const UIMessage& message, long number, const QString& description,
                              const QString& sourceLine);

// The time stamp of a run: now written in the designer's date format, as the user reads dates,
// with the time of day ("ttttt") after it when the format writes none; a format that writes
// nothing of a moment gives the short date and the time.
QString TimeStamp(const QDateTime& now, const QString& dateFormat);

}  // namespace tvl::run
