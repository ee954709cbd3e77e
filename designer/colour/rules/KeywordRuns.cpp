#include "designer/colour/rules/KeywordRuns.h"

#include "platform/runtime/Text.h"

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
    for (qsizetype i = 0; i < text.size(); ++i) to[i] = CaseFolded(from[i]);
    return folded;
}

// Where each literal matches in the folded text: 1-based positions in ascending order, overlapping
// matches included, only positions a match position can hold (1 to kLastMatchPosition). One scan
// of the text serves every pass instead of one search of the whole text per pass.
std::vector<std::vector<int>> matchPositions(const QString& folded, const std::vector<QString>& literals)
{
    std::vector<std::vector<int>> positions(literals.size());
    // Literals by their first character; the table's literals are ASCII, others are searched alone.
    struct Candidate {
        std::size_t index;
        const char16_t* chars;
        qsizetype size;
    };
    std::vector<Candidate> byFirst[128];
    for (std::size_t i = 0; i < literals.size(); ++i) {
        const QString& literal = literals[i];
        if (literal.isEmpty()) continue;
        const char16_t first = literal.front().unicode();
        if (first < 128) {
            byFirst[first].push_back({i, reinterpret_cast<const char16_t*>(literal.utf16()), literal.size()});
            continue;
        }
        for (qsizetype at = folded.indexOf(literal); at >= 0 && at < kLastMatchPosition;
             at = folded.indexOf(literal, at + 1))
            positions[i].push_back(int(at + 1));
    }

    // Both sides are folded already, so a match is equal characters, compared in place; the second
    // character rules out most candidates (a blank alone starts a score of literals).
    const char16_t* text = reinterpret_cast<const char16_t*>(folded.utf16());
    const qsizetype size = folded.size();
    const qsizetype last = std::min<qsizetype>(size, kLastMatchPosition);
    for (qsizetype at = 0; at < last; ++at) {
        const char16_t c = text[at];
        if (c >= 128) continue;
        for (const Candidate& l : byFirst[c]) {
            if (l.size > size - at) continue;
            if (l.size > 1 && text[at + 1] != l.chars[1]) continue;
            if (std::equal(text + at + 1, text + at + l.size, l.chars + 1)) positions[l.index].push_back(int(at + 1));
        }
    }
    return positions;
}

}  // namespace

Colouring runPasses(const QString& text, const std::vector<KeywordPass>& passes)
{
    Colouring out;
    const qsizetype length = text.size();
    std::vector<QString> literals;
    literals.reserve(passes.size());
    for (const KeywordPass& pass : passes) literals.push_back(pass.literal.toCaseFolded());
    const std::vector<std::vector<int>> found = matchPositions(foldedByCharacter(text), literals);

    auto colourMatch = [&out](const KeywordPass& pass, int position) {
        const int offset = position - 1 + pass.runBegins;
        out.runs.push_back({offset, pass.runLength, pass.colour});
        out.caret = offset;
    };

    for (std::size_t i = 0; i < passes.size(); ++i) {
        const KeywordPass& pass = passes[i];
        const std::vector<int>& matches = found[i];
        if (pass.kind == PassKind::FirstOccurrence) {
            if (!matches.empty()) colourMatch(pass, matches.front());
            continue;
        }
        // Every occurrence: the next search begins one character after the start of the last
        // match, so overlapping matches are found too, and only while that start is less than the
        // length of the text. A match beyond the last position that fits is not found and so ends
        // the pass, as it does for a first-occurrence pass.
        qsizetype start = 1;
        for (const int p : matches) {
            if (start >= length) break;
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
    if (textLength <= 0) return {};
    // Per character the index of its colour in `colours`; -1 while black.
    std::vector<QColor> colours;
    std::vector<int> at(std::size_t(textLength), -1);
    for (const ColourRun& r : runs) {
        const int begin = std::max(r.offset, 0);
        const int end = std::min(r.offset + std::max(r.length, 0), textLength);
        if (begin >= end) continue;
        int index = -1;
        if (r.colour != palette::black) {
            const auto it = std::find(colours.begin(), colours.end(), r.colour);
            index = int(it - colours.begin());
            if (it == colours.end()) colours.push_back(r.colour);
        }
        std::fill(at.begin() + begin, at.begin() + end, index);
    }

    std::vector<ColourRun> flat;
    for (int i = 0; i < textLength;) {
        int j = i + 1;
        while (j < textLength && at[std::size_t(j)] == at[std::size_t(i)]) ++j;
        if (at[std::size_t(i)] >= 0) flat.push_back({i, j - i, colours[std::size_t(at[std::size_t(i)])]});
        i = j;
    }
    return flat;
}

}  // namespace tvl::colour
