// The five statement boxes coloured for real: the colours are read back from the box's document at
// document positions (a CR LF is one block break there), so a line break that shifted a colour
// would show.
#include "designer/colour/Highlight.h"
#include "platform/ui/RichTextBox.h"
#include "StatementCases.h"

#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace tvl::colour;
using tvl::ui::RichTextBox;

namespace {

using Highlight = void (*)(RichTextBox&);

Highlight highlightFor(StatementKind kind)
{
    switch (kind) {
    case StatementKind::Select: return HighlightSelectSQL;
    case StatementKind::Update: return HighlightUpdateSQL;
    case StatementKind::Delete: return HighlightDeleteSQL;
    case StatementKind::Append: return HighlightAppendSQL;
    case StatementKind::MakeTable: return HighlightMakeTableSQL;
    }
    return nullptr;
}

// The colour the document shows at a document position: a format of the block's layout covering
// it (the last one wins), else the foreground of the character's own format; invalid when neither
// sets one.
QColor shownColour(const QTextDocument& doc, int position)
{
    const QTextBlock block = doc.findBlock(position);
    const int column = position - block.position();
    QColor shown;
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (column >= r.start && column < r.start + r.length && r.format.hasProperty(QTextFormat::ForegroundBrush))
            shown = r.format.foreground().color();
    if (shown.isValid()) return shown;
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(position);
    c.setPosition(position + 1, QTextCursor::KeepAnchor);
    if (c.charFormat().hasProperty(QTextFormat::ForegroundBrush)) return c.charFormat().foreground().color();
    return {};
}

// Expected colour per CR LF offset: black unless a run covers it.
std::vector<QColor> expectedColours(int length, const std::vector<ColourRun>& runs)
{
    std::vector<QColor> colours(std::size_t(length), palette::black);
    for (const ColourRun& r : runs) std::fill_n(colours.begin() + r.offset, r.length, r.colour);
    return colours;
}

// Compares every character of the box with the expected colours, walking the CR LF text and the
// document side by side: the CR LF pair is skipped in the text and is one block break in the
// document.
void expectColours(const RichTextBox& box, const QString& text, const std::vector<ColourRun>& runs)
{
    const std::vector<QColor> want = expectedColours(int(text.size()), runs);
    int position = 0;
    for (int offset = 0; offset < text.size(); ++offset) {
        if (text.at(offset) == QLatin1Char('\r') && offset + 1 < text.size() &&
            text.at(offset + 1) == QLatin1Char('\n')) {
            ++offset;    // the LF
            ++position;  // the block break
            continue;
        }
        const QColor got = shownColour(*box.document(), position);
        EXPECT_EQ(got.name().toStdString(), want[std::size_t(offset)].name().toStdString())
            << "at offset " << offset << " ('" << QString(text.at(offset)).toStdString() << "')";
        ++position;
    }
}

TEST(HighlightWidget, EachBoxShowsItsRunsAtTheirCharacters)
{
    for (const colourtest::StatementCase& c : colourtest::statementCases()) {
        SCOPED_TRACE(c.name);
        RichTextBox box;
        box.setText(c.text);
        box.colour(0, int(c.text.size()), Qt::green);  // whatever was there before goes
        QSignalSpy changes(&box, &RichTextBox::Change);

        highlightFor(c.kind)(box);

        EXPECT_EQ(box.text(), c.text);
        expectColours(box, c.text, c.colours);
        EXPECT_EQ(box.SelStart(), c.caret);
        EXPECT_EQ(box.SelLength(), 0);
        EXPECT_EQ(changes.count(), 0);
        EXPECT_FALSE(box.document()->isModified());
        EXPECT_FALSE(box.document()->isUndoAvailable());
    }
}

TEST(HighlightWidget, ColouringTwiceLooksLikeColouringOnce)
{
    const colourtest::StatementCase c = colourtest::statementCases().front();
    RichTextBox box;
    box.setText(c.text);
    HighlightSelectSQL(box);
    box.setSelStart(3);
    HighlightSelectSQL(box);
    EXPECT_EQ(box.text(), c.text);
    expectColours(box, c.text, c.colours);
    EXPECT_EQ(box.SelStart(), c.caret);
    EXPECT_EQ(box.SelLength(), 0);
}

// A hidden statement box keeps its text until it is shown, and the colouring with it: a text set
// and coloured twice is laid out and coloured once, when shown, and looks as if coloured at once.
TEST(HighlightWidget, AHiddenBoxThatDefersIsColouredWhenShown)
{
    const colourtest::StatementCase c = colourtest::statementCases().front();
    QWidget page;
    auto* box = new RichTextBox(&page);
    box->setDeferredWhileHidden(true);
    box->setText(QStringLiteral("SELECT x"));
    HighlightSelectSQL(*box);
    box->setText(c.text);
    HighlightSelectSQL(*box);
    EXPECT_TRUE(box->document()->isEmpty());  // nothing set or coloured yet
    page.show();
    EXPECT_EQ(box->text(), c.text);
    expectColours(*box, c.text, c.colours);
    EXPECT_EQ(box->SelStart(), c.caret);
    EXPECT_EQ(box->SelLength(), 0);
}

TEST(HighlightWidget, ColouringIsNotAnUndoStep)
{
    RichTextBox box;
    box.setText(QStringLiteral("SELECT a\r\nFROM t"));
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" WHERE b LIKE 'x'"));  // an edit the user could undo
    const int steps = box.document()->availableUndoSteps();
    const QString before = box.text();

    HighlightSelectSQL(box);

    EXPECT_EQ(box.document()->availableUndoSteps(), steps);
    EXPECT_EQ(box.text(), before);
    box.document()->undo();
    EXPECT_EQ(box.text(), QStringLiteral("SELECT a\r\nFROM t"));
}

TEST(HighlightWidget, EmptyBoxLeavesCaretAtStart)
{
    RichTextBox box;
    box.setText(QString());
    HighlightDeleteSQL(box);
    EXPECT_EQ(box.text(), QString());
    EXPECT_EQ(box.SelStart(), 0);
    EXPECT_EQ(box.SelLength(), 0);
}

}  // namespace
