#pragma once
// What the SQL scratch pad decides without a window: its default names, the texts of its
// questions and dialogs, and its SQL text files.
//
// SQL text files are plain text: a save writes the pad's text and one line break (CR LF), in
// UTF-8; an open reads the whole file, in the encoding its byte order mark names (UTF-8, UTF-16
// or UTF-32) when it starts with one, else as UTF-8 when it is valid UTF-8 and as Latin-1
// otherwise (files written by single-byte editors), and drops one final line break, so a text
// saved and opened again comes back as it was. An open takes only a regular file (a link to one counts) of at most
// kMaxSqlFileBytes whose text holds no NUL character and is well-formed; anything else (a FIFO, a
// device, a binary file, bytes that are not what their byte order mark says, a lone surrogate in a
// UTF-16 or UTF-32 file) is refused with the reason, never waited for or shown.
#include "core/UIMessage.h"
#include "platform/runtime/Error.h"

#include <QString>

namespace tvl::run {

// The largest file the pad opens (bigger texts make the pad slow to show and colour).
inline constexpr qint64 kMaxSqlFileBytes = qint64(4) << 20;

// The filter of the open and save dialogs.
inline constexpr const char* kSqlFileFilter = "Sql (*.sql)|*.sql|Text (*.txt)|*.txt";

// The message keys (looked up for the designer window).
inline constexpr const char* kScratchNameKey = "ScratchQueryname";
inline constexpr const char* kClosePadKey = "cmdEditSQL_Click";
inline constexpr const char* kPadOptionsKey = "cmdSQLScratchPadOptions_Click";
inline constexpr const char* kSaveDialogKey = "SaveSQLScratchQuery_Dialog";
inline constexpr const char* kOpenDialogKey = "OpenSQLScratchQuery_Dialog";
enum PadOptionsMessage : int { kSaveBeforeOpenMessage = 0, kSaveBeforeCopyMessage = 1 };

// The pad's default name: the Title of the name message, or "Query", then the counter
// ("Query1"); the label and the run's source line add ".sql".
QString DefaultQueryName(const UIMessage& message, int counter);
// The label under the pad: the name in brackets.
inline QString QueryNameLabel(const QString& name) { return QLatin1Char('[') + name + QLatin1Char(']'); }

// A box's text and title.
struct PadQuestion {
    QString text;
    QString title;
};
// Closing the pad over changed text.
PadQuestion ClosePadQuestion(const UIMessage& message);
// Saving changed text before a file is opened (kSaveBeforeOpenMessage) or before a new copy
// of the chosen statement replaces it (kSaveBeforeCopyMessage).
PadQuestion SaveFirstQuestion(PadOptionsMessage which, const UIMessage& message);
// The titles of the save and open dialogs.
QString SaveDialogTitle(const UIMessage& message);
QString OpenDialogTitle(const UIMessage& message);

// The file's text for the pad (see above).
Result<QString> ReadSqlTextFile(const QString& path);
// Writes text and CR LF to path through a temporary file renamed into place: a failed write
// leaves an existing file as it was.
Status WriteSqlTextFile(const QString& path, const QString& text);

}  // namespace tvl::run
