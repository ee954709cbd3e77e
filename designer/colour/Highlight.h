#pragma once
// Colouring of the five statement boxes of the designer window.
//
// Each operation reads its box's text and colours clause heads, logical and comparison words, join
// forms, aggregate names and sort directions; everything else turns black. Only colours change: the
// text, the modified flag and the undo history stay as they were. Afterwards nothing is selected
// and the caret stands at the start of the last run coloured (at the start of the text when
// nothing was found). No state survives a call, so colouring twice gives what colouring once gives.
#include "designer/colour/rules/SQLKeywordColours.h"

namespace tvl::ui {
class RichTextBox;
}

namespace tvl::colour {

// Colours box as the statement box of the given kind.
void colourStatementBox(ui::RichTextBox& box, StatementKind kind);

void HighlightSelectSQL(ui::RichTextBox& txtSQL);
void HighlightUpdateSQL(ui::RichTextBox& txtSQLUpdate);
void HighlightDeleteSQL(ui::RichTextBox& txtSQLDelete);
void HighlightAppendSQL(ui::RichTextBox& txtSQLAppend);
void HighlightMakeTableSQL(ui::RichTextBox& txtSQLInto);

}  // namespace tvl::colour
