#pragma once
// The designer's status text and the enabling around long operations.
#include "platform/runtime/Error.h"

#include <QString>

class QWidget;

namespace tvl {

// Panel 1 of the designer's status bar `stbTVL` shows " " + text, repainted at once (also inside
// a long operation). Fails when no designer window (or no such status bar) is open; callers
// skip it then.
Status SetStatusText(const QString& text);

// The text of panel 1 ("" when there is no designer window).
QString StatusText();

// Whether panel 1 shows the busy state of a message key: its text contains the state's title
// from the language file, else the English text, compared without regard to case.
// The busy keys are "ExecuteQuery_Status" (two English texts), "StopQuery_Status",
// "Values_Status" and "StopValueRetrieval_Status" (English texts in UIMessageKeys.h).
bool StatusShows(const QString& messageKey, const QString& english);
bool StatusShowsBusyState();

// Enables or disables the designer around a long operation: both `cmdExpand` buttons, tabs 0, 2
// and 4 of `TabDesigner`, tab 1 only while rsJoins holds a join, and every frame of the window
// (a QGroupBox) but frameToLeave. Tab 3, where long operations run, is never touched. A failing
// step is skipped.
void EnableDesignerUI(bool enabled, const QWidget* frameToLeave = nullptr);

}  // namespace tvl
