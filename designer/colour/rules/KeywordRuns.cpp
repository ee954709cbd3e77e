#include "designer/colour/rules/KeywordRuns.h"

#include <algorithm>

namespace tvl::colour {

namespace {

// The text with every character case-folded on its own, so its length and offsets stay those of the
// text; searching it case-sensitively for a folded literal ignores case the way a case-insensitive
// search would, without folding both sides again for every comparison.
QString foldedByCharacter(const QString& text)
{
    QString folded(text.size(), Qt::Uninitialized);
    const QChar* from = text.constData();
    QChar* to = folded.data();
    for (qsizetype i = 0; i < text.size(); ++i)
        to[i] = from[i].toCaseFolded();
    return folded;
}

// 1-based position of the first match at or after the 1-based position from, or 0 when there is
// none or it begins beyond what a match position can hold.
int findFrom(const QString& folded, const QString& foldedLiteral, qsizetype from)
{
    const qsizetype at = folded.indexOf(foldedLiteral, from - 1, Qt::CaseSensitive);
    if (at < 0 || at + 1 > kLastMatchPosition)
        return 0;
    return int(at + 1);
}

}  // namespace

Colouring runPasses(const QString& text, const std::vector<KeywordPass>& passes)
{
    Colouring out;
    const QString folded = foldedByCharacter(text);
    const qsizetype length = text.size();
    auto colourMatch = [&out](const KeywordPass& pass, int position) {
        const int offset = position - 1 + pass.runBegins;
        out.runs.push_back({offset, pass.runLength, pass.colour});
        out.caret = offset;
    };

    for (const KeywordPass& pass : passes) {
        const QString literal = pass.literal.toCaseFolded();
        if (pass.kind == PassKind::FirstOccurrence) {
            if (const int p = findFrom(folded, literal, 1))
                colourMatch(pass, p);
            continue;
        }
        // Every occurrence: the next search begins one character after the start of the last
        // match, so overlapping matches are found too. A match beyond the last position that fits
        // ends the pass, as it does for a first-occurrence pass.
        qsizetype start = 1;
        while (start < length) {
            const int p = findFrom(folded, literal, start);
            if (p == 0)
                break;
            colourMatch(pass, p);
            start = qsizetype(p) + 1;
        }
    }
    return out;
}

Colouring colourStatement(const QString& text, StatementKind kind)
{
    // The operator passes are rebuilt for every colouring; nothing carries over between calls.
    return runPasses(text, passesFor(kind));
}

std::vector<ColourRun> flattenRuns(int textLength, const std::vector<ColourRun>& runs)
{
    if (textLength <= 0)
        return {};
    // Per character the index of its colour in `colours`; -1 while black.
    std::vector<QColor> colours;
    std::vector<int> at(std::size_t(textLength), -1);
    for (const ColourRun& r : runs) {
        const int begin = std::max(r.offset, 0);
        const int end = std::min(r.offset + std::max(r.length, 0), textLength);
        if (begin >= end)
            continue;
        int index = -1;
        if (r.colour != palette::black) {
            const auto it = std::find(colours.begin(), colours.end(), r.colour);
            index = int(it - colours.begin());
            if (it == colours.end())
                colours.push_back(r.colour);
        }
        std::fill(at.begin() + begin, at.begin() + end, index);
    }

    std::vector<ColourRun> flat;
    for (int i = 0; i < textLength;) {
        int j = i + 1;
        while (j < textLength && at[std::size_t(j)] == at[std::size_t(i)])
            ++j;
        if (at[std::size_t(i)] >= 0)
            flat.push_back({i, j - i, colours[std::size_t(at[std::size_t(i)])]});
        i = j;
    }
    return flat;
}

}  // namespace tvl::colour
