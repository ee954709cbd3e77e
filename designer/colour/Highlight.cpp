#include "designer/colour/Highlight.h"

#include "designer/colour/rules/KeywordRuns.h"
#include "platform/ui/RichTextBox.h"

namespace tvl::colour {

void colourStatementBox(ui::RichTextBox& box, StatementKind kind)
{
    const QString text = box.text();
    const Colouring colouring = colourStatement(text, kind);

    // Black under everything, then the colours that remain once the passes have painted, handed
    // to the box in one call so a long statement is laid out once, not once per run.
    QList<ui::RichTextBox::ColourRun> runs;
    for (const ColourRun& run : flattenRuns(int(text.size()), colouring.runs))
        runs.push_back({run.offset, run.length, run.colour});
    box.setColours(palette::black, runs);

    box.setSelStart(colouring.caret);
    box.setSelLength(0);
}

namespace {

// A box that keeps its text until it is shown keeps the colouring with it: a text set and
// coloured several times in a row is coloured once, when it is shown or read.
void colourWhenShown(ui::RichTextBox& box, StatementKind kind)
{
    box.runWhenShown([&box, kind] { colourStatementBox(box, kind); });
}

}  // namespace

void HighlightSelectSQL(ui::RichTextBox& txtSQL) { colourWhenShown(txtSQL, StatementKind::Select); }
void HighlightUpdateSQL(ui::RichTextBox& txtSQLUpdate) { colourWhenShown(txtSQLUpdate, StatementKind::Update); }
void HighlightDeleteSQL(ui::RichTextBox& txtSQLDelete) { colourWhenShown(txtSQLDelete, StatementKind::Delete); }
void HighlightAppendSQL(ui::RichTextBox& txtSQLAppend) { colourWhenShown(txtSQLAppend, StatementKind::Append); }
void HighlightMakeTableSQL(ui::RichTextBox& txtSQLInto) { colourWhenShown(txtSQLInto, StatementKind::MakeTable); }

}  // namespace tvl::colour
