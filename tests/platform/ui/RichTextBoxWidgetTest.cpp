#include "platform/ui/RichTextBox.h"

#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <gtest/gtest.h>

using tvl::ui::RichTextBox;

namespace {

const QString kText = QStringLiteral("SELECT a\r\nFROM t\r\n\r\nWHERE x = 1");

TEST(RichTextBox, TextRoundTripsWithCrLfAndNormalisesLoneBreaks)
{
    RichTextBox box;
    box.setText(kText);
    EXPECT_EQ(box.text(), kText);
    EXPECT_EQ(box.textLength(), kText.size());
    box.setText(QStringLiteral("a\rb\nc"));
    EXPECT_EQ(box.text(), QStringLiteral("a\r\nb\r\nc"));
}

TEST(RichTextBox, OffsetsCountCrLfAsTwo)
{
    RichTextBox box;
    box.setText(kText);
    struct Case {
        int crlf;
        int doc;
    };
    // "SELECT a" 0..7, CR 8, LF 9, "FROM t" 10..15, CR LF 16-17, empty line CR LF 18-19, "WHERE" 20..
    const Case cases[] = {{0, 0}, {7, 7}, {8, 8}, {9, 8}, {10, 9}, {15, 14}, {18, 16}, {20, 17}, {30, 27}};
    for (const auto& c : cases) {
        EXPECT_EQ(box.documentPosition(c.crlf), c.doc) << c.crlf;
        if (c.crlf != 9) {  // between CR and LF has no position of its own
            EXPECT_EQ(box.crlfOffset(c.doc), c.crlf) << c.crlf;
        }
    }
}

TEST(RichTextBox, ColourUsesCrLfOffsetsAndIsNeitherChangeNorUndoStep)
{
    RichTextBox box;
    box.setText(kText);
    int changes = 0;
    QObject::connect(&box, &RichTextBox::Change, [&] { ++changes; });
    const int undoBefore = box.document()->availableUndoSteps();
    const int where = kText.indexOf(QLatin1String("WHERE"));
    const int from = kText.indexOf(QLatin1String("FROM"));
    box.colour(where, 5, Qt::blue);
    box.colour(from, 4, Qt::red);
    box.colour(0, 6, Qt::blue);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(box.colourAt(where + i), QColor(Qt::blue)) << i;
    EXPECT_NE(box.colourAt(where + 5), QColor(Qt::blue));
    EXPECT_EQ(box.colourAt(from), QColor(Qt::red));
    EXPECT_EQ(box.colourAt(from + 3), QColor(Qt::red));
    EXPECT_NE(box.colourAt(from + 4), QColor(Qt::red));
    EXPECT_EQ(box.colourAt(5), QColor(Qt::blue));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(box.document()->availableUndoSteps(), undoBefore);
    EXPECT_FALSE(box.document()->isModified());

    // A run over a line break colours both lines; recolouring a part splits the run.
    box.colour(0, kText.size(), Qt::darkGreen);
    box.colour(from + 1, 2, Qt::magenta);
    EXPECT_EQ(box.colourAt(from), QColor(Qt::darkGreen));
    EXPECT_EQ(box.colourAt(from + 1), QColor(Qt::magenta));
    EXPECT_EQ(box.colourAt(from + 3), QColor(Qt::darkGreen));
    box.resetColours();
    EXPECT_EQ(box.colourAt(from + 1), QColor(Qt::black));
    EXPECT_EQ(box.text(), kText);
    EXPECT_EQ(changes, 0);
}

TEST(RichTextBox, SelectionInCrLfOffsets)
{
    RichTextBox box;
    box.setText(kText);
    const int from = kText.indexOf(QLatin1String("FROM"));
    box.setSelStart(from);
    box.setSelLength(12);  // "FROM t" CR LF CR LF "WH"
    EXPECT_EQ(box.SelStart(), from);
    EXPECT_EQ(box.SelLength(), 12);
    EXPECT_EQ(box.SelText(), kText.mid(from, 12));

    int changes = 0;
    QObject::connect(&box, &RichTextBox::Change, [&] { ++changes; });
    box.setSelText(QStringLiteral("X\r\nY"));
    EXPECT_EQ(box.text(), kText.left(from) + QStringLiteral("X\r\nY") + kText.mid(from + 12));
    EXPECT_GE(changes, 1);
}

TEST(RichTextBox, SetTextRaisesOneChangeAndLockedRefusesTyping)
{
    RichTextBox box;
    int changes = 0;
    QObject::connect(&box, &RichTextBox::Change, [&] { ++changes; });
    box.setText(kText);
    EXPECT_EQ(changes, 1);
    box.setLocked(true);
    EXPECT_TRUE(box.Locked());
    EXPECT_TRUE(box.isReadOnly());
    box.setLocked(false);
    EXPECT_FALSE(box.Locked());
}

TEST(RichTextBox, SetColoursPaintsBaseThenRunsInOrderAcrossLineBreaks)
{
    RichTextBox box;
    box.setText(kText);
    box.colour(0, kText.size(), Qt::green);
    int changes = 0;
    QObject::connect(&box, &RichTextBox::Change, [&] { ++changes; });
    const int from = kText.indexOf(QLatin1String("FROM"));
    // "a" CR LF "FROM" in blue, then FR in red over it; a run past the end is clipped.
    box.setColours(Qt::black, {{7, 7, Qt::blue}, {from, 2, Qt::red}, {int(kText.size()) - 1, 10, Qt::blue}});
    EXPECT_EQ(box.colourAt(6), QColor(Qt::black));
    EXPECT_EQ(box.colourAt(7), QColor(Qt::blue));
    EXPECT_EQ(box.colourAt(from), QColor(Qt::red));
    EXPECT_EQ(box.colourAt(from + 1), QColor(Qt::red));
    EXPECT_EQ(box.colourAt(from + 2), QColor(Qt::blue));
    EXPECT_EQ(box.colourAt(from + 3), QColor(Qt::blue));
    EXPECT_EQ(box.colourAt(from + 4), QColor(Qt::black));
    EXPECT_EQ(box.colourAt(kText.size() - 2), QColor(Qt::black));
    EXPECT_EQ(box.colourAt(kText.size() - 1), QColor(Qt::blue));
    EXPECT_EQ(box.text(), kText);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(box.document()->isModified());
    // Colouring and moving the caret lay the text out against a snapshot of the box's measures;
    // afterwards the document measures against the box again.
    box.setSelStart(from + 2);
    const QRect caret = box.cursorRect();
    EXPECT_EQ(box.document()->documentLayout()->paintDevice(), box.viewport());
    box.document()->markContentsDirty(0, box.document()->characterCount());
    EXPECT_EQ(box.cursorRect(), caret);
}

// A box that defers while hidden: its text answers at once, the document and the work that
// needs it wait for the box to be shown; anything that needs the document brings it up to date.
TEST(RichTextBox, AHiddenBoxThatDefersLaysOutOnlyWhenShown)
{
    QWidget page;
    auto* box = new RichTextBox(&page);
    box->setDeferredWhileHidden(true);
    int changes = 0, coloured = 0;
    QObject::connect(box, &RichTextBox::Change, [&] { ++changes; });

    box->setText(QStringLiteral("old"));
    box->setText(QStringLiteral("a\rb\nc"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box->text(), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(box->textLength(), 7);
    EXPECT_TRUE(box->document()->isEmpty());  // nothing laid out yet
    box->runWhenShown([&] {
        ++coloured;
        box->colour(0, 1, Qt::red);
    });
    EXPECT_EQ(coloured, 0);

    // A new text drops the work waiting for the old one; the work given after it runs on show.
    box->setText(kText);
    EXPECT_TRUE(box->document()->isEmpty());
    box->runWhenShown([&] {
        ++coloured;
        box->colour(0, 6, Qt::blue);
    });
    page.show();
    EXPECT_EQ(coloured, 1);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("SELECT a\nFROM t\n\nWHERE x = 1"));
    EXPECT_EQ(box->colourAt(0), QColor(Qt::blue));
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(box->document()->isModified());

    // Shown, everything happens at once; hidden again, a call that needs the document updates it.
    box->runWhenShown([&] { ++coloured; });
    EXPECT_EQ(coloured, 2);
    page.hide();
    box->setText(QStringLiteral("x\r\ny"));
    EXPECT_EQ(box->documentPosition(3), 2);
    EXPECT_EQ(box->toPlainText(), QStringLiteral("x\ny"));
}

}  // namespace
