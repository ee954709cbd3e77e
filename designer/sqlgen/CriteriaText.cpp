#include "designer/sqlgen/CriteriaText.h"

#include "platform/data/DialectLexer.h"

#include <algorithm>
#include <array>

namespace tvl::sqlgen {

namespace {

const QChar kMasked(0x1);

enum class Rule { None, Greater, Less, Equals, Like };

struct Operator {
    QLatin1String text;
    Rule rule;
};

// The order matters: the one-character operators come first and refuse the occurrences that
// belong to a longer one, which then take the name from their own entry.
constexpr std::array<Operator, 12> kOperators = {{
    {QLatin1String("="), Rule::Equals},
    {QLatin1String(">"), Rule::Greater},
    {QLatin1String("<"), Rule::Less},
    {QLatin1String(">="), Rule::None},
    {QLatin1String("<="), Rule::None},
    {QLatin1String("<>"), Rule::None},
    {QLatin1String("LIKE"), Rule::Like},
    {QLatin1String("NOT LIKE"), Rule::None},
    {QLatin1String("IS NULL"), Rule::None},
    {QLatin1String("IS NOT NULL"), Rule::None},
    {QLatin1String("BETWEEN"), Rule::None},
    {QLatin1String("NOT BETWEEN"), Rule::None},
}};

QChar at(const QString& s, qsizetype i) { return i >= 0 && i < s.size() ? s.at(i) : QChar(); }

// Upper case as the engines read keywords: a-z only, one character for one, so every position of
// the text stays (a full upper-casing writes ß as SS, and would read "lıke" as LIKE).
QChar asciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? QChar(char16_t(u - (u'a' - u'A'))) : c;
}

QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out) c = asciiUpper(c);
    return out;
}

// Whether the occurrence at pos (0-based) is the operator itself and not part of a longer one.
bool counts(const QString& text, qsizetype pos, Rule rule)
{
    const QChar before = at(text, pos - 1);
    const QChar after = at(text, pos + 1);
    switch (rule) {
    case Rule::Greater:
        if (pos == 0) return after != QLatin1Char('=');
        return before != QLatin1Char('<') && after != QLatin1Char('=');
    case Rule::Less: return after != QLatin1Char('>') && after != QLatin1Char('=');
    case Rule::Equals: return pos == 0 || (before != QLatin1Char('>') && before != QLatin1Char('<'));
    case Rule::Like: return pos < 2 || asciiUpper(at(text, pos - 2)) != QLatin1Char('T');
    case Rule::None: break;
    }
    return true;
}

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// The position of a leading list test (IN or NOT IN, blanks before it aside) in the masked cell,
// or -1: a hand-typed list or subquery compares the field as the operators do.
qsizetype leadingListTest(QStringView masked)
{
    qsizetype i = 0;
    while (i < masked.size() && masked.at(i) == QLatin1Char(' ')) ++i;
    auto wordAt = [&masked](qsizetype pos, QLatin1String word) {
        return masked.mid(pos).startsWith(word) &&
               (pos + word.size() >= masked.size() || !isNameChar(masked.at(pos + word.size())));
    };
    if (wordAt(i, QLatin1String("IN"))) return i;
    if (!wordAt(i, QLatin1String("NOT"))) return -1;
    qsizetype j = i + 3;
    while (j < masked.size() && masked.at(j) == QLatin1Char(' ')) ++j;
    return j > i + 3 && wordAt(j, QLatin1String("IN")) ? i : -1;
}

}  // namespace

QString MaskLiterals(const QString& text, const QString& dateDelimiter)
{
    // Without an opening quote there is nothing to mask (most cells hold none).
    const bool dated = !dateDelimiter.isEmpty() && dateDelimiter != QLatin1String("'");
    if (!text.contains(QLatin1Char('\'')) && !(dated && text.contains(dateDelimiter))) return asciiUpper(text);
    dialect::LexRules rules;
    rules.comments = false;
    rules.words = false;
    rules.quotes.push_back({QStringLiteral("'"), QStringLiteral("'"), dialect::TokenKind::String, true});
    if (dated) rules.quotes.push_back({dateDelimiter, dateDelimiter, dialect::TokenKind::String, false});
    QString out = asciiUpper(text);
    // The quotes themselves stay visible.
    for (const dialect::Token& t : dialect::lex(text, rules).tokens) {
        const dialect::Span masked = dialect::inside(t, rules);
        for (qsizetype k = masked.begin; k < masked.end; ++k) out[k] = kMasked;
    }
    return out;
}

namespace {

// The positions (0-based, in the cell as given) of the operators in the searched part of the
// masked cell that get the field's name before them.
std::vector<qsizetype> operatorPositions(const QString& cell, QStringView searched)
{
    const qsizetype region = searched.size();
    std::vector<qsizetype> claimed;
    auto straddles = [&](qsizetype pos, qsizetype len) {
        for (qsizetype c : claimed)
            if (c > pos && c < pos + len) return true;
        return false;
    };
    // Operators whose first character the cell does not hold are not looked for.
    std::array<bool, 128> present{};
    for (QChar c : searched)
        if (c.unicode() < present.size()) present[c.unicode()] = true;
    for (const Operator& op : kOperators) {
        if (!present[uchar(op.text.front().toLatin1())]) continue;
        qsizetype start = 0;
        while (start + 1 < region) {
            const qsizetype pos = searched.indexOf(op.text, start);
            if (pos < 0) break;
            start = pos + 1;
            // A refused occurrence (part of a longer operator, or already split by a name)
            // does not end the search: a later condition in the same cell still gets its name.
            if (!counts(cell, pos, op.rule) || straddles(pos, op.text.size())) continue;
            if (std::find(claimed.begin(), claimed.end(), pos) == claimed.end()) claimed.push_back(pos);
        }
    }
    return claimed;
}

}  // namespace

QString InsertFieldBeforeOperators(const QString& cell, const QString& name, const QString& dateDelimiter)
{
    const QString masked = MaskLiterals(cell, dateDelimiter);
    if (masked.contains(QLatin1String("CASE "))) return cell;
    const qsizetype where = masked.indexOf(QLatin1String("WHERE"));
    const QStringView searched = QStringView(masked).left(where >= 0 ? where : masked.size());

    std::vector<qsizetype> claimed = operatorPositions(cell, searched);
    if (const qsizetype list = leadingListTest(searched); list >= 0) claimed.push_back(list);
    if (claimed.empty()) return cell;
    std::sort(claimed.begin(), claimed.end());
    QString out;
    out.reserve(cell.size() + qsizetype(claimed.size()) * (name.size() + 1));
    qsizetype from = 0;
    for (qsizetype pos : claimed) {
        out += QStringView(cell).mid(from, pos - from);
        out += name;
        out += QLatin1Char(' ');
        from = pos;
    }
    out += QStringView(cell).mid(from);
    return out;
}

QString CriteriaClauseText(const CriteriaGrid& side, const std::vector<AliasRow>& aliases, const QString& keyword,
                           const QString& dateDelimiter)
{
    QString clause;
    std::vector<QString> names;
    names.reserve(size_t(side.columns.size()));
    for (const QString& column : side.columns) names.push_back(ResolveAlias(column, aliases));
    for (const auto& row : side.rows) {
        bool firstOfRow = true;
        for (size_t c = 0; c < row.size() && c < names.size(); ++c) {
            if (!IsFilled(row[c])) continue;
            QString t = InsertFieldBeforeOperators(row[c], names[c], dateDelimiter);
            qsizetype lead = 0;
            while (lead < t.size() && t.at(lead) == QLatin1Char(' ')) ++lead;
            const QStringView condition = QStringView(t).mid(lead);
            if (clause.isEmpty())
                clause += keyword;
            else
                clause += firstOfRow ? QLatin1String(" OR ") : QLatin1String(" AND ");
            clause += QLatin1Char('(');
            clause += condition;
            clause += QLatin1Char(')');
            firstOfRow = false;
        }
    }
    return clause;
}

}  // namespace tvl::sqlgen
