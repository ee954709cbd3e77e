#pragma once
// The colouring algorithm over a statement text, free of widgets.
//
// Offsets are 0-based over the text exactly as the box holds it, a CR LF line break counting two
// characters; the box maps them to its own positions. Internally the search speaks 1-based match
// positions that must fit a 16-bit signed integer, so only matches that begin at positions 1 to
// 32,767 are coloured (kLastMatchPosition).
#include "designer/colour/rules/SQLKeywordColours.h"

#include <QColor>
#include <QString>
#include <vector>

namespace tvl::colour {

inline constexpr int kLastMatchPosition = 32767;

struct ColourRun {
    int offset = 0;  // 0-based, CR LF counts two
    int length = 0;
    QColor colour;

    friend bool operator==(const ColourRun& a, const ColourRun& b)
    {
        return a.offset == b.offset && a.length == b.length && a.colour == b.colour;
    }
};

struct Colouring {
    // The runs in the order the passes made them, on a text first made wholly black; a later run
    // paints over an earlier one where they overlap.
    std::vector<ColourRun> runs;
    // Where the caret stands afterwards, nothing selected: the start of the last run made, or 0.
    int caret = 0;
};

// Runs the given passes over the text.
Colouring runPasses(const QString& text, const std::vector<KeywordPass>& passes);

// Runs the passes of one statement box over its text.
Colouring colourStatement(const QString& text, StatementKind kind);

// The colours that remain once every run has painted, as maximal runs of one colour in text order;
// characters left black are not listed.
std::vector<ColourRun> flattenRuns(int textLength, const std::vector<ColourRun>& runs);

}  // namespace tvl::colour
