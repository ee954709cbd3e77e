#pragma once
// Puts the language file on a window as it loads, and sets the Execute button's tool tip.
#include <QVariant>

class QWidget;

namespace tvl {

// Applies the file's Control and Font rows of TargetForm (matched by its objectName): captions,
// tool tips and the user-interface font (gUIFont's family; Qt fonts carry no character set),
// then, whether or not a file was found, sets the right-to-left reading of every label and
// frame (QLabel, QGroupBox) of the window from gUITextRightToLeft and gives the designer's
// `lblQueryName` the font.
//
// FormIndex (a whole number, or nothing: a null variant or the empty text) selects the rows
// of "Form" and "cmdRunQuery" that carry an Index, so one window can have a caption per mode.
// Tabs of "TabDesigner" get their caption with one blank in front, those of "TabSQL" and of the
// inner strips "TabSQLUpdate" and "TabAppend" without.
// Menu items (names holding "mnu") get only their caption. A row naming a control the window
// lacks, or a property the control lacks, is skipped. Returns true.
bool ApplyUILanguage(QWidget* TargetForm, const QVariant& FormIndex = QVariant());

// Sets the tool tip of the designer's cmdRunQuery(0) from the file's Execute button row for
// ToolTipIndex (0 statement tabs, 6 scratch pad); leaves it alone when there is no such row,
// no file or no designer window.
void SetExecuteButtonToolTip(int ToolTipIndex);

}  // namespace tvl
