// The colouring rules over plain statement texts: exact runs for each statement box, and the
// matching rules (substrings, first occurrences, case, overlaps, the 16-bit position limit).
#include "designer/colour/rules/KeywordRuns.h"
#include "StatementCases.h"

#include <gtest/gtest.h>

using namespace tvl::colour;

namespace {

// One character per text character: '.' black, B blue, g grey, p purple, b brown, r dark red.
std::string maskOf(const QString& text, StatementKind kind)
{
    // The mask starts all '.', so every character no run covers reads as black. It is sized by
    // QString length in UTF-16 units, not UTF-8 bytes, so "SELECT Straße, Ärger FROM t" gives a
    // 27-character mask.
    std::string mask(std::size_t(text.size()), '.');
    const Colouring c = colourStatement(text, kind);
    // flattenRuns lets a later run overwrite an earlier one and clips runs to the text length, so
    // fill_n below stays inside the mask even when raw runs overlap.
    for (const ColourRun& r : flattenRuns(int(text.size()), c.runs)) {
        // '?' stays for any colour outside the legend above, and such a mask then fails the
        // comparison. Black pieces never reach here, because flattening leaves them out.
        char sym = '?';
        if (r.colour == palette::blue)
            sym = 'B';
        else if (r.colour == palette::grey)
            sym = 'g';
        else if (r.colour == palette::purple)
            sym = 'p';
        else if (r.colour == palette::brown)
            sym = 'b';
        else if (r.colour == palette::darkRed)
            sym = 'r';
        std::fill_n(mask.begin() + r.offset, r.length, sym);
    }
    return mask;
}

// Writes runs as "{offset,length,colour}" in their given order, so an EXPECT_EQ failure shows the
// whole list and the comparison also checks run order.
std::string describe(const std::vector<ColourRun>& runs)
{
    std::string s;
    for (const ColourRun& r : runs)
        s += "{" + std::to_string(r.offset) + "," + std::to_string(r.length) + "," + r.colour.name().toStdString() +
             "} ";
    return s;
}

TEST(KeywordRuns, StatementBoxesGetExactRuns)
{
    for (const colourtest::StatementCase& c : colourtest::statementCases()) {
        SCOPED_TRACE(c.name);
        const Colouring got = colourStatement(c.text, c.kind);
        // passRuns are listed in pass order, not by offset, so this check also fixes which pass
        // produced each run.
        EXPECT_EQ(describe(got.runs), describe(c.passRuns));
        // In every shared case the caret lands on the offset of the last run made, such as 269 for
        // the Avg run in the Select case and 16 for INNER JOIN in the Update case.
        EXPECT_EQ(got.caret, c.caret);
        // The flattened colours come back sorted by offset with black left out. In the Delete
        // case, the two AND runs at 162 and 166 merge into one blue run {162,9}.
        EXPECT_EQ(describe(flattenRuns(int(c.text.size()), got.runs)), describe(c.colours));
    }
}

struct MaskCase {
    const char* what;
    StatementKind kind;
    const char* text;
    const char* mask;
};

TEST(KeywordRuns, MatchingRules)
{
    // Each mask is built through maskOf. Worked case for "SELECT a AS Ascent": " AS " paints
    // offsets 8–11 blue, then " ASC" paints 11–14 dark red, so offset 11 ends as 'r'.
    const MaskCase cases[] = {
        {"case is ignored", StatementKind::Select, "select a from t where b like 'x'",
         "BBBBBB...BBBB...BBBBB...gggg...."},
        {"heads are coloured at their first match only", StatementKind::Select,
         "SELECT a FROM t WHERE b IN (SELECT c FROM u WHERE d = 1)",
         "BBBBBB...BBBB...BBBBB..................................."},
        {"LIKE inside a name", StatementKind::Select, "SELECT Likes FROM t", "BBBBBB.gggg..BBBB.."},
        {"DESC and ASC at the start of words", StatementKind::Select, "SELECT Description, ASCII FROM t",
         "BBBBBBrrrrr........rrrr...BBBB.."},
        {"NOT at the end of a word", StatementKind::Select, "SELECT a FROM t WHERE CANNOT = 1",
         "BBBBBB...BBBB...BBBBB....ggg...."},
        {"quoted values are searched too", StatementKind::Select, "WHERE a = 'Tom or Jerry'",
         "BBBBB.........BBBB......"},
        {"a later pass paints over an earlier one", StatementKind::Select, "SELECT a AS Ascent", "BBBBBB..BBBrrrr..."},
        {"aggregates after a blank, a bracket or an operator", StatementKind::Select,
         "SELECT Sum(a), (Avg(b)), c*Count(d), e&StDev(f), g<Var(h)",
         "BBBBBBbbbb......bbb........bbbbb.......bbbbb.......bbb..."},
        {"aggregates after equals or at a line start stay black", StatementKind::Select, "WHERE a =Sum(b)\r\nMax(c)",
         "BBBBB.................."},
        {"FIRST and LAST only after a blank", StatementKind::Select, "SELECT First(a), Last(b), (First(c)), d+Last(e)",
         "BBBBBBbbbbbb....bbbbb.........................."},
        {"SELECT box has no SET pass", StatementKind::Select, "SELECT a SET b", "BBBBBB........"},
        {"SET without its trailing blank", StatementKind::Update, "UPDATE t SET a = 1", "BBBBBB..gggg......"},
        {"INSERT only in the APPEND box", StatementKind::Select, "INSERT INTO t SELECT a FROM u",
         "..............BBBBBB...BBBB.."},
        {"APPEND colours INTO between blanks", StatementKind::Append, "INSERT INTO t SELECT POINTOFSALE FROM u",
         "BBBBBBggggg...BBBBBB.............BBBB.."},
        {"MAKE TABLE colours INTO anywhere", StatementKind::MakeTable, "SELECT POINTOFSALE INTO t FROM u",
         "BBBBBB...gggg......gggg...BBBB.."},
        {"DROP TABLE in the MAKE TABLE box", StatementKind::MakeTable, "DROP TABLE t\r\nSELECT a INTO t FROM u",
         "BBBBBBBBBB....BBBBBB...gggg...BBBB.."},
        {"join forms", StatementKind::Select, "FROM a RIGHT OUTER JOIN b ON a.x = b.x",
         "BBBB...pppppppppppppppp..BBBB........."},
        {"one character", StatementKind::Select, "x", "."},
        {"a keyword that is the whole text", StatementKind::Select, " DESC", "rrrrr"},
        {"empty text", StatementKind::Delete, "", ""},
        {"letters beyond ASCII keep the offsets", StatementKind::Select, "SELECT Straße, Ärger FROM t",
         "BBBBBB...............BBBB.."},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.what);
        // fromUtf8 turns the non-ASCII literals into single QString characters, which keeps
        // offsets and mask positions aligned.
        EXPECT_EQ(maskOf(QString::fromUtf8(c.text), c.kind), c.mask);
    }
}

TEST(KeywordRuns, NothingFoundLeavesCaretAtStart)
{
    // An empty text and a text with no keyword both leave the caret at 0 and make no runs.
    EXPECT_EQ(colourStatement(QString(), StatementKind::Select).caret, 0);
    const Colouring c = colourStatement(QStringLiteral("abc def"), StatementKind::Select);
    EXPECT_TRUE(c.runs.empty());
    EXPECT_EQ(c.caret, 0);
}

// Match positions are 1-based and must fit a 16-bit signed integer: a match that begins at position
// 32,767 is coloured, one that begins at 32,768 is not, for first and every-occurrence passes alike.
TEST(KeywordRuns, MatchesBeyondPosition32767AreNotColoured)
{
    // Places the tail's first character at the given 1-based position. For example, padded(32767,
    // "FROM t") puts 32,766 'x' characters before F, so F sits at 0-based offset 32766.
    const auto padded = [](int firstPosition, const char* tail) {
        return QString(firstPosition - 1, QLatin1Char('x')) + QLatin1String(tail);
    };
    // Looks at the raw runs, not the flattened ones, so a run counts even if a later pass paints
    // over it.
    const auto hasRunAt = [](const Colouring& c, int offset) {
        for (const ColourRun& r : c.runs)
            if (r.offset == offset) return true;
        return false;
    };

    EXPECT_TRUE(hasRunAt(colourStatement(padded(32767, "FROM t"), StatementKind::Select), 32766));
    EXPECT_FALSE(hasRunAt(colourStatement(padded(32768, "FROM t"), StatementKind::Select), 32767));
    // " AND x" matches from its leading blank, so the run begins at the blank's offset, which is
    // one less than the 1-based position.
    EXPECT_TRUE(hasRunAt(colourStatement(padded(32767, " AND x"), StatementKind::Select), 32766));
    EXPECT_FALSE(hasRunAt(colourStatement(padded(32768, " AND x"), StatementKind::Select), 32767));

    // A pass that found matches below the limit stops at the first one above it.
    QString text = QStringLiteral("a AND b") + QString(40000, QLatin1Char('x')) + QStringLiteral(" AND c");
    // The first " AND " starts at offset 1 (position 2). The second starts after about 40,000
    // characters, past the limit, so it yields no run and the pass stops there.
    const Colouring c = colourStatement(text, StatementKind::Select);
    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_EQ(c.runs[0], (ColourRun{1, 5, palette::blue}));

    // A run may begin after the limit when its match begins at it: " (SUM(" at 32,767 colours SUM.
    const Colouring s = colourStatement(padded(32767, " (SUM(x)"), StatementKind::Select);
    // The match " (SUM(" begins at position 32767, offset 32766, but the brown run skips the blank
    // and bracket. It therefore starts at offset 32768, beyond the limit.
    EXPECT_TRUE(hasRunAt(s, 32768));
}

// Worked trace: blue 0–3 loses 2–3 to grey 2–5, and black at 3 takes 3 and is then dropped,
// leaving grey 2 and grey 4–5. Brown 8–17 is clipped to 8–9 by length 10, and a length of 0 gives
// nothing.
TEST(KeywordRuns, FlattenKeepsTheLastColourAndClipsToTheText)
{
    const std::vector<ColourRun> runs = {
        {0, 4, palette::blue}, {2, 4, palette::grey}, {3, 1, palette::black}, {8, 10, palette::brown}};
    const std::vector<ColourRun> expected = {
        {0, 2, palette::blue}, {2, 1, palette::grey}, {4, 2, palette::grey}, {8, 2, palette::brown}};
    EXPECT_EQ(describe(flattenRuns(10, runs)), describe(expected));
    EXPECT_TRUE(flattenRuns(0, runs).empty());
}

}  // namespace
