#include "designer/colour/Highlight.h"

#include "designer/colour/rules/KeywordRuns.h"
#include "platform/ui/RichTextBox.h"

namespace tvl::colour {

void colourStatementBox(ui::RichTextBox& box, StatementKind kind)
{
    const QString text = box.text();
    const Colouring colouring = colourStatement(text, kind);

    // The whole text black first, then only what differs from black: the final colours are
    // applied once per character instead of once per overlapping run.
    box.resetColours(palette::black);
    for (const ColourRun& run : flattenRuns(int(text.size()), colouring.runs))
        box.colour(run.offset, run.length, run.colour);

    box.setSelStart(colouring.caret);
    box.setSelLength(0);
}

void HighlightSelectSQL(ui::RichTextBox& txtSQL) { colourStatementBox(txtSQL, StatementKind::Select); }
void HighlightUpdateSQL(ui::RichTextBox& txtSQLUpdate) { colourStatementBox(txtSQLUpdate, StatementKind::Update); }
void HighlightDeleteSQL(ui::RichTextBox& txtSQLDelete) { colourStatementBox(txtSQLDelete, StatementKind::Delete); }
void HighlightAppendSQL(ui::RichTextBox& txtSQLAppend) { colourStatementBox(txtSQLAppend, StatementKind::Append); }
void HighlightMakeTableSQL(ui::RichTextBox& txtSQLInto) { colourStatementBox(txtSQLInto, StatementKind::MakeTable); }

}  // namespace tvl::colour
