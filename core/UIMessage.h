#pragma once
// Message and caption lookups in the language file (see LanguageFile.h). Widget-free: windows
// are named by their objectName ("frmDesigner", "frmCalcFields", ...).
//
// Every lookup sees the file as it is now (see ReadCurrentLanguageFile). A missing file, an empty path (no designer loaded yet) or
// no matching row gives the empty answer; a file that exists but cannot be read is an error
// the caller sees (callers skip a failing step, as with any other failure).
#include "platform/runtime/Collection.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace tvl {

// Title and three parts under the keys "Title", "P1", "P2", "P3", added in that order;
// empty (Count 0) when the file has no such message. Callers that get Count 0 use their
// built-in English text.
using UIMessage = Collection<QString>;

// The first Message row of the file whose Form is TargetForm and whose Procedure is
// MessageKey, and, when MessageIndex taken as text is not empty, whose Index is that text
// (a given 0 counts as an index). Each entry is the local text when not empty, else English.
Result<UIMessage> GetUIMessage(const QString& MessageKey, const QVariant& MessageIndex, const QString& TargetForm);

// One part of a message ("Title", "P1", "P2" or "P3"); empty when the message has no such part.
QString UIMessagePart(const UIMessage& message, const char* key);

// The message's title, or `english` when the file gives none or cannot be read: what status
// texts and other one-line messages show.
QString UIMessageTitle(const QString& MessageKey, const QString& TargetForm, const QString& english);

// The join grid's six column names, in the order the join recordset takes them.
inline constexpr std::array<const char*, 6> kJoinGridColumns = {"TableFrom", "Join",    "TableTo",
                                                                "FieldFrom", "Compare", "FieldTo"};

// The name of one join grid column: the local caption of its "JoinGridField" row, else the
// English name given. The six names always stay distinct and never empty, because they name
// the join recordset's fields: a local caption that is empty or that another column also
// ends up with (compared without regard to case) falls back to the English name.
Result<QString> GetJoinGridCaption(const QString& EnglishName);

// All six join grid column names at once (one read of the file), in kJoinGridColumns order.
Result<std::array<QString, 6>> JoinGridCaptions();

// The Execute button's tool tip for the statement tabs (0) or the scratch pad (6): the first
// Control row with UI_Item "Execute_Query_Button" and that Index; nothing when the file has
// none. A row whose two tool tip columns are empty gives the empty text (which clears it).
std::optional<QString> ExecuteButtonToolTip(int ToolTipIndex);

}  // namespace tvl
