#include "core/CriterionReading.h"

#include "platform/data/DataTypes.h"
#include "platform/data/EngineDialect.h"

#include <algorithm>

namespace tvl {

namespace {

using dialect::Token;
using dialect::TokenKind;

// A keyword as the engines read one: letters compared without regard to ASCII case only, so that
// "lıke" or "ſelect" are never keywords.
bool isKeyword(const QString& text, const Token& t, QLatin1String word)
{
    if (t.kind != TokenKind::Word || t.length != word.size()) return false;
    for (qsizetype k = 0; k < t.length; ++k) {
        const char16_t c = text.at(t.start + k).unicode();
        const char16_t upper = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
        if (upper != char16_t(word.at(k).unicode())) return false;
    }
    return true;
}

bool isSymbol(const QString& text, const Token& t, char c)
{
    return t.kind == TokenKind::Symbol && text.at(t.start) == QLatin1Char(c);
}

qsizetype endOf(const Token& t) { return t.start + t.length; }

bool dated(const QString& delimiter) { return !delimiter.isEmpty() && delimiter != QLatin1String("'"); }

// Reads the comparisons of a criterion from its tokens (blanks and comments left out).
class Reader {
public:
    Reader(CriterionReading& out, const dialect::LexRules& rules, bool datedRule, bool entering)
        : out_(out), text_(out.text), rules_(rules), datedRule_(datedRule), entering_(entering)
    {
        for (const Token& t : out.tokens)
            if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment) sig_.push_back(t);
        n_ = sig_.size();
    }

    void run()
    {
        markWhole();
        if (n_ == 0) return;
        markShape();
        const std::optional<size_t> opening = openingOperator(0);
        const size_t end = conditions(0, 0);
        // Only a ')' that closes no group can stop the outermost level early.
        if (end < n_ && !out_.stoppedAtWhere) stray(end);
        out_.beginsAsCondition = opening.has_value();
        // An operator without the operands it needs begins no condition ("Between Jobs"): the
        // comparison it opens is the first one read.
        if (opening && *opening < n_ && !out_.comparisons.empty()) {
            const Comparison& first = out_.comparisons.front();
            if (first.op.begin == sig_[*opening].start) out_.beginsAsCondition = HasItsOperands(out_, first);
        }
    }

private:
    // ---- tokens ----
    bool keyword(size_t i, const char* word) const { return i < n_ && isKeyword(text_, sig_[i], QLatin1String(word)); }
    bool symbol(size_t i, char c) const { return i < n_ && isSymbol(text_, sig_[i], c); }
    bool adjacentSymbol(size_t i, char c) const { return symbol(i + 1, c) && sig_[i + 1].start == endOf(sig_[i]); }
    bool andOr(size_t i) const { return keyword(i, "AND") || keyword(i, "OR"); }
    bool opensSubquery(size_t i) const
    {
        return symbol(i, '(') && (keyword(i + 1, "SELECT") || keyword(i + 1, "WITH") || keyword(i + 1, "VALUES"));
    }
    // The ')' that closes the '(' at i, or n_ when it stays open.
    size_t closing(size_t i) const
    {
        for (size_t j = i + 1; j < n_; ++j)
            if (sig_[j].depth == sig_[i].depth && symbol(j, ')')) return j;
        return n_;
    }
    // The END of the CASE at i (nested ones counted), or the last token.
    size_t caseEnd(size_t i) const
    {
        int open = 0;
        for (size_t j = i; j < n_; ++j) {
            if (sig_[j].depth != sig_[i].depth) continue;
            if (keyword(j, "CASE")) ++open;
            if (keyword(j, "END") && --open == 0) return j;
        }
        return n_ - 1;
    }

    // CASE and parameter markers.
    void markWhole()
    {
        for (size_t i = 0; i < n_; ++i) {
            if (keyword(i, "CASE")) out_.holdsCase = true;
            if (entering_) markParameter(i);
        }
    }

    // The first ')' that closes no '(', WHERE outside a subquery, or '(' left open.
    void markShape()
    {
        struct Open {
            size_t at;
            bool subquery;
        };
        std::vector<Open> open;
        size_t subqueries = 0;
        for (size_t i = 0; i < n_; ++i) {
            if (symbol(i, '(')) {
                const bool sub = opensSubquery(i);
                open.push_back({i, sub});
                subqueries += sub ? 1 : 0;
            } else if (symbol(i, ')')) {
                if (open.empty()) return fault(CriterionFault::Kind::StrayClose, i);
                subqueries -= open.back().subquery ? 1 : 0;
                open.pop_back();
            } else if (subqueries == 0 && keyword(i, "WHERE")) {
                return fault(CriterionFault::Kind::OuterWhere, i);
            }
        }
        if (!open.empty()) fault(CriterionFault::Kind::OpenGroup, open.front().at);
    }

    void fault(CriterionFault::Kind kind, size_t i)
    {
        out_.shapeFault = {kind, sig_[i].start, dialect::text(text_, sig_[i]).toString(), false};
    }

    // The first place where the text leaves the shape of a criterion: the token at i (at the end
    // of a level when i is past it, or at a ')').
    void stray(size_t i)
    {
        if (!out_.conforms) return;
        out_.conforms = false;
        if (i < n_)
            out_.strayAt = {sig_[i].start, endOf(sig_[i])};
        else
            out_.strayAt = {text_.size(), text_.size()};
    }

    // Whether the token before i ends an operand right before it: what follows it there ("10:30")
    // is no operand of its own, and the engine refuses the text rather than binding a marker.
    bool afterOperand(size_t i) const
    {
        if (i == 0 || endOf(sig_[i - 1]) != sig_[i].start) return false;
        const Token& p = sig_[i - 1];
        return p.kind == TokenKind::Word || p.kind == TokenKind::Number || p.kind == TokenKind::String ||
               p.kind == TokenKind::QuotedName || symbol(i - 1, ')');
    }

    // ? alone, and : @ $ directly followed by a word or a number (:: is a cast, not a marker),
    // where an operand may stand.
    void markParameter(size_t i)
    {
        const Token& t = sig_[i];
        if (afterOperand(i)) return;
        if (symbol(i, '?')) {
            out_.parameters.push_back({{t.start, endOf(t)}});
            return;
        }
        if (!symbol(i, ':') && !symbol(i, '@') && !symbol(i, '$')) return;
        if (i + 1 >= n_ || sig_[i + 1].start != endOf(t)) return;
        const Token& next = sig_[i + 1];
        if (next.kind != TokenKind::Word && next.kind != TokenKind::Number) return;
        if (symbol(i, ':') && i > 0 && symbol(i - 1, ':') && endOf(sig_[i - 1]) == t.start) return;
        out_.parameters.push_back({{t.start, endOf(next)}});
    }

    // ---- the shape ----
    struct OperatorAt {
        Comparison::Kind kind;
        bool negated;
        qsizetype fieldAt;
        size_t last;  // the operator's last token
    };

    std::optional<OperatorAt> comparisonAt(size_t i) const
    {
        using K = Comparison::Kind;
        const qsizetype at = i < n_ ? sig_[i].start : 0;
        if (symbol(i, '=')) return OperatorAt{K::Compare, false, at, i};
        if (symbol(i, '<'))
            return OperatorAt{K::Compare, false, at, adjacentSymbol(i, '>') || adjacentSymbol(i, '=') ? i + 1 : i};
        if (symbol(i, '>')) return OperatorAt{K::Compare, false, at, adjacentSymbol(i, '=') ? i + 1 : i};
        if (keyword(i, "LIKE")) return OperatorAt{K::Like, false, at, i};
        if (keyword(i, "BETWEEN")) return OperatorAt{K::Between, false, at, i};
        if (keyword(i, "IN") && symbol(i + 1, '(')) return OperatorAt{K::In, false, at, i};
        if (keyword(i, "IS"))
            return keyword(i + 1, "NOT") ? OperatorAt{K::Is, true, at, i + 1} : OperatorAt{K::Is, false, at, i};
        if (!keyword(i, "NOT")) return std::nullopt;
        if (keyword(i + 1, "LIKE")) return OperatorAt{K::Like, true, at, i + 1};
        if (keyword(i + 1, "IN") && symbol(i + 2, '(')) return OperatorAt{K::In, true, at, i + 1};
        if (keyword(i + 1, "BETWEEN")) return OperatorAt{K::Between, true, sig_[i + 1].start, i + 1};
        return std::nullopt;
    }

    // The operator a condition begins with from i on, after any NOTs and parentheses of groups
    // (n_ for EXISTS); nothing when no condition begins there.
    std::optional<size_t> openingOperator(size_t i) const
    {
        while (keyword(i, "NOT") || (symbol(i, '(') && !opensSubquery(i))) {
            if (comparisonAt(i)) return i;  // NOT LIKE, NOT IN, NOT BETWEEN
            ++i;
        }
        if (comparisonAt(i)) return i;
        if (keyword(i, "EXISTS") && symbol(i + 1, '(')) return n_;
        return std::nullopt;
    }

    // The conditions from i on at this depth, up to the ')' that closes their group (its index) or
    // the end.
    size_t conditions(size_t i, int depth)
    {
        bool expectCondition = true;
        while (i < n_ && !out_.stoppedAtWhere) {
            if (sig_[i].depth < depth) return i;
            if (keyword(i, "WHERE")) {
                out_.stoppedAtWhere = true;
                break;
            }
            if (expectCondition) {
                i = condition(i, depth, expectCondition);
            } else if (andOr(i)) {
                expectCondition = true;
                ++i;
            } else if (comparisonAt(i)) {
                stray(i);  // after an operand: "x = 5"
                i = comparison(i, depth, false);
            } else {
                stray(i);
                i = operand(i, depth);
            }
        }
        // A level that ends where a condition belongs: "= 5 AND", "NOT", "()".
        if (expectCondition) stray(i);
        return i;
    }

    size_t condition(size_t i, int depth, bool& expectCondition)
    {
        if (comparisonAt(i)) {
            expectCondition = false;
            return comparison(i, depth, true);
        }
        if (keyword(i, "NOT")) return i + 1;
        expectCondition = false;
        if (keyword(i, "EXISTS") && symbol(i + 1, '(')) return std::min(closing(i + 1), n_ - 1) + 1;
        if (symbol(i, '(') && !opensSubquery(i)) {
            const size_t close = conditions(i + 1, depth + 1);
            return symbol(close, ')') ? close + 1 : close;
        }
        stray(i);
        return operand(i, depth);
    }

    // Something other than a condition where one belongs: up to the next comparison, AND or OR at
    // this depth.
    size_t operand(size_t i, int depth)
    {
        size_t j = i;
        do {
            if (keyword(j, "CASE")) j = caseEnd(j);
            ++j;
        } while (j < n_ && sig_[j].depth >= depth &&
                 !(sig_[j].depth == depth && (andOr(j) || comparisonAt(j) || keyword(j, "WHERE"))));
        return j;
    }

    size_t comparison(size_t i, int depth, bool condition)
    {
        const OperatorAt op = *comparisonAt(i);
        Comparison c;
        c.kind = op.kind;
        c.negated = op.negated;
        c.fieldAt = op.fieldAt;
        c.op = {sig_[i].start, endOf(sig_[op.last])};
        c.condition = condition;
        size_t j = op.last + 1;
        if (op.kind == Comparison::Kind::Between) {
            j = value(j, depth, c, false);
            if (keyword(j, "AND") && sig_[j].depth == depth) j = value(j + 1, depth, c, false);
        } else if (op.kind == Comparison::Kind::In && symbol(j, '(')) {
            j = list(j, c);
        } else {
            j = value(j, depth, c, false);
        }
        if (op.kind != Comparison::Kind::In) c.end = lastEnd(c);
        out_.comparisons.push_back(std::move(c));
        return j;
    }

    // A value from `from` on at this depth: up to an AND or OR at this depth (a comma too in a
    // list), or the ')' that closes its group. Returns where it ended.
    size_t value(size_t from, int depth, Comparison& c, bool inList)
    {
        size_t j = from;
        while (j < n_) {
            const Token& t = sig_[j];
            if (t.depth < depth) break;
            if (t.depth == depth) {
                if (andOr(j) || keyword(j, "WHERE") || (inList && symbol(j, ','))) break;
                if (keyword(j, "CASE")) j = caseEnd(j);
            }
            ++j;
        }
        if (j > from) c.values.push_back(valueOf(from, j));
        return j;
    }

    // After the comparison's last value, or after its operator when it has none.
    static qsizetype lastEnd(const Comparison& c) { return c.values.empty() ? c.op.end : c.values.back().span.end; }

    // The items of the list that opens at `open` (none for a subquery), its span, whether it is a
    // subquery and the comparison's end; where the list ended.
    size_t list(size_t open, Comparison& c)
    {
        const size_t close = closing(open);
        c.subquery = opensSubquery(open);
        if (!c.subquery) {
            const int inside = sig_[open].depth + 1;
            for (size_t j = open + 1; j < close;) {
                j = value(j, inside, c, true);
                if (!symbol(j, ',') || sig_[j].depth != inside) break;
                ++j;
            }
        }
        if (close < n_)
            c.end = endOf(sig_[close]);
        else
            c.end = lastEnd(c);
        c.list = {sig_[open].start, std::max(c.end, sig_[open].start)};
        return close < n_ ? close + 1 : n_;
    }

    // Whether the tokens [from, to) are one closed expression (CriterionValue::closed).
    bool closedBetween(size_t from, size_t to) const
    {
        int open = 0;
        int cases = 0;
        for (size_t j = from; j < to; ++j) {
            if (symbol(j, '(')) ++open;
            if (symbol(j, ')') && --open < 0) return false;
            if (keyword(j, "CASE")) ++cases;
            if (keyword(j, "END") && --cases < 0) return false;
        }
        return open == 0 && cases == 0;
    }

    CriterionValue valueOf(size_t from, size_t to) const
    {
        CriterionValue v;
        v.span = {sig_[from].start, endOf(sig_[to - 1])};
        v.closed = closedBetween(from, to);
        if (to != from + 1) return v;
        const Token& t = sig_[from];
        if (!t.closed || (t.kind != TokenKind::String && t.kind != TokenKind::QuotedName)) return v;
        if (t.kind == TokenKind::QuotedName)
            v.form = CriterionValue::Form::Name;
        else
            v.form = datedRule_ && t.quote == 0 ? CriterionValue::Form::Delimited : CriterionValue::Form::Literal;
        const dialect::Span in = dialect::inside(t, rules_);
        v.inside = {in.begin, in.end};
        return v;
    }

    CriterionReading& out_;
    const QString& text_;
    const dialect::LexRules& rules_;
    const bool datedRule_;
    const bool entering_;
    std::vector<Token> sig_;
    size_t n_ = 0;
};

// Words and numbers only, a word among them: "New", "New York", "2 Days".
bool plainWords(QStringView text)
{
    bool word = false;
    for (QChar c : text) {
        if (c.isLetter()) word = true;
        if (!c.isLetterOrNumber() && c != u'_' && !c.isSpace()) return false;
    }
    return word;
}

}  // namespace

bool HasItsOperands(const CriterionReading& reading, const Comparison& comparison)
{
    switch (comparison.kind) {
    case Comparison::Kind::Between: return comparison.values.size() == 2;
    case Comparison::Kind::Like:
        return comparison.values.size() == 1 && !plainWords(reading.at(comparison.values.front().span));
    case Comparison::Kind::Compare:
    case Comparison::Kind::Is:
    case Comparison::Kind::In: break;
    }
    return true;
}

bool ReadsAsCondition(const CriterionReading& reading, const Comparison& comparison)
{
    using K = Comparison::Kind;
    if (!HasItsOperands(reading, comparison)) return false;
    switch (comparison.kind) {
    case K::In:
    case K::Between:
    case K::Like: return true;
    case K::Is:
        return comparison.values.size() == 1 &&
               reading.at(comparison.values.front().span).compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
    case K::Compare: break;
    }
    if (comparison.values.empty()) return false;
    const QString& text = reading.text;
    const bool apartBefore = comparison.op.begin == 0 || text.at(comparison.op.begin - 1).isSpace();
    const bool apartAfter = comparison.op.end == text.size() || text.at(comparison.op.end).isSpace();
    return apartBefore || apartAfter;
}

dialect::LexRules CriterionSyntax::engineReading() const
{
    const EngineDialect& d = dialectOf(engine);
    return d.rewriteReading ? d.rewriteReading() : d.reading ? d.reading() : dialect::designerRules();
}

dialect::LexRules CriterionSyntax::rules() const
{
    dialect::LexRules r = engineReading();
    if (dated(dateDelimiter)) {
        r.quotes.insert(r.quotes.begin(),
                        dialect::QuoteRule{dateDelimiter, dateDelimiter, TokenKind::String, false, false});
        // A delimiter that also opens a comment in this reading (#) is the designer's.
        if (dateDelimiter.startsWith(QLatin1Char('#'))) r.hashComments = false;
    }
    return r;
}

std::vector<dialect::LexRules> CriterionSyntax::checkReadings() const
{
    const EngineDialect& d = dialectOf(engine);
    if (d.reading || d.rewriteReading) return {engineReading()};
    std::vector<dialect::LexRules> readings = dialect::engineReadings();
    readings.insert(readings.begin(), dialect::designerRules());
    return readings;
}

QString CriterionSyntax::withDatesAsLiterals(const QString& text) const
{
    if (!dated(dateDelimiter) || !text.contains(dateDelimiter)) return text;
    dialect::LexRules rules;
    rules.comments = false;
    rules.words = false;
    rules.quotes.push_back({QStringLiteral("'"), QStringLiteral("'"), TokenKind::String, true, false});
    rules.quotes.push_back({dateDelimiter, dateDelimiter, TokenKind::String, false, false});
    QString out = text;
    for (const Token& t : dialect::lex(text, rules).tokens) {
        if (t.kind != TokenKind::String || t.quote != 1 || !t.closed) continue;
        out.replace(t.start, t.length, QString(t.length, QLatin1Char('x')));
        out[t.start] = QLatin1Char('\'');
        out[t.start + t.length - 1] = QLatin1Char('\'');
    }
    return out;
}

namespace {

CriterionReading readWith(const QString& text, const dialect::LexRules& rules, bool datedRule, long fieldType,
                          bool entering)
{
    CriterionReading out;
    out.text = text;
    out.family = FamilyOf(fieldType);
    dialect::Lexed lexed = dialect::lex(text, rules);
    out.tokens = std::move(lexed.tokens);
    out.unterminated = lexed.unterminated;
    Reader(out, rules, datedRule, entering).run();
    return out;
}

}  // namespace

CriterionReader::CriterionReader(const CriterionSyntax& syntax)
    : syntax_(syntax), rules_(syntax.rules()), checks_(syntax.checkReadings())
{}

CriterionReading CriterionReader::read(const QString& text, long fieldType) const
{
    return readWith(text, rules_, dated(syntax_.dateDelimiter), fieldType, false);
}

CriterionReading ReadCriterion(const QString& text, const CriterionSyntax& syntax, long fieldType)
{
    return CriterionReader(syntax).read(text, fieldType);
}

namespace {

// What opens a comment or a quoted section that starts at t: -- /* # ' " [ E' $tag$.
QString opener(const QString& text, const Token& t)
{
    const QStringView all = dialect::text(text, t);
    if (t.kind == TokenKind::String && t.quote < 0) return all.left(all.indexOf(u'$', 1) + 1).toString();  // $tag$
    const bool two = (t.kind == TokenKind::Comment && !all.startsWith(u'#')) || all.startsWith(QLatin1String("E'")) ||
                     all.startsWith(QLatin1String("e'"));
    return all.left(two ? 2 : 1).toString();
}

// The checks of one reading over `read` (the text with dates as literals); positions and what was
// found are taken from `text`, which has the same length. `usedComments`: where the first reading
// found comments (filled by the first reading, read by the others).
void checkReading(const QString& text, const QString& read, const dialect::Lexed& lexed, bool other,
                  std::vector<qsizetype>& usedComments, CriterionReading& out)
{
    for (const Token& t : lexed.tokens) {
        if (t.kind == TokenKind::Space) continue;
        if (t.kind == TokenKind::Comment) {
            if (!out.commentFault) out.commentFault = {CriterionFault::Kind::Comment, t.start, opener(text, t), other};
            if (!other)
                usedComments.push_back(t.start);
            else if (!out.unseenComment && !std::binary_search(usedComments.begin(), usedComments.end(), t.start))
                out.unseenComment = {CriterionFault::Kind::Comment, t.start, opener(text, t), true};
        }
        const bool quoted = t.kind == TokenKind::String || t.kind == TokenKind::QuotedName;
        if ((quoted && t.closed) || out.separatorFault) continue;
        // The designer writes the statement in the first reading: a literal, name or comment it
        // leaves open runs into the conditions after the cell.
        const bool open = lexed.unterminated && endOf(t) == read.size() && (quoted || t.kind == TokenKind::Comment);
        if (open && !other) {
            out.separatorFault = {CriterionFault::Kind::LeftOpen, t.start, opener(text, t), false};
            continue;
        }
        const qsizetype semicolon = dialect::text(read, t).indexOf(QLatin1Char(';'));
        if (semicolon >= 0)
            out.separatorFault = {CriterionFault::Kind::Separator, t.start + semicolon, QStringLiteral(";"), other};
    }
}

// The checks of every check reading of the syntax.
void checkEvery(const CriterionSyntax& syntax, const std::vector<dialect::LexRules>& readings, CriterionReading& out)
{
    const QString read = syntax.withDatesAsLiterals(out.text);
    std::vector<qsizetype> usedComments;
    for (size_t k = 0; k < readings.size(); ++k) {
        if (k == 0 && !dated(syntax.dateDelimiter)) {
            // Without date delimiters the first check reading is the reading the text was read by.
            dialect::Lexed used;
            used.tokens = std::move(out.tokens);
            used.unterminated = out.unterminated;
            checkReading(out.text, read, used, false, usedComments, out);
            out.tokens = std::move(used.tokens);
            continue;
        }
        checkReading(out.text, read, dialect::lex(read, readings[k]), k > 0, usedComments, out);
    }
    // A value between the date delimiters left open in the reading used runs into what follows
    // the cell as well.
    if (!out.separatorFault && out.unterminated && !out.tokens.empty()) {
        const Token& last = out.tokens.back();
        out.separatorFault = {CriterionFault::Kind::LeftOpen, last.start, opener(out.text, last), false};
    }
    out.holdsComment = bool(out.commentFault);
    out.holdsSeparator = bool(out.separatorFault);
}

}  // namespace

CriterionReading ReadEnteredCriterion(const QString& text, const CriterionSyntax& syntax, long fieldType)
{
    CriterionReading out = readWith(text, syntax.rules(), dated(syntax.dateDelimiter), fieldType, true);
    checkEvery(syntax, syntax.checkReadings(), out);
    return out;
}

CriterionReading CriterionReader::readStored(const QString& text, long fieldType) const
{
    CriterionReading out = readWith(text, rules_, dated(syntax_.dateDelimiter), fieldType, true);
    checkEvery(syntax_, checks_, out);
    return out;
}

QString DescribeCriterionFault(const CriterionFault& fault, qsizetype offset)
{
    const QString at = QString::number(fault.at + offset + 1);
    QString said;
    switch (fault.kind) {
    case CriterionFault::Kind::None: return QString();
    case CriterionFault::Kind::OpenGroup:
        said = QStringLiteral("the '(' at position %1 is never closed").arg(at);
        break;
    case CriterionFault::Kind::StrayClose: said = QStringLiteral("the ')' at position %1 closes no '('").arg(at); break;
    case CriterionFault::Kind::OuterWhere:
        said = QStringLiteral("%1 at position %2 stands outside a subquery").arg(fault.found, at);
        break;
    case CriterionFault::Kind::Separator:
        said = QStringLiteral("the ';' at position %1 stands outside a quoted text").arg(at);
        break;
    case CriterionFault::Kind::LeftOpen:
        said = QStringLiteral("the %1 at position %2 is never closed").arg(fault.found, at);
        break;
    case CriterionFault::Kind::Comment:
        said = QStringLiteral("%1 at position %2 opens a comment").arg(fault.found, at);
        break;
    case CriterionFault::Kind::OuterComma:
        said = QStringLiteral("the ',' at position %1 stands outside parentheses").arg(at);
        break;
    }
    if (fault.otherReading) said += QStringLiteral(" as some of the engines the statement may run on read it");
    return said;
}

namespace {

// `count` ASCII digits from `at` as a number, or -1.
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    if (at + count > text.size()) return -1;
    int value = 0;
    for (qsizetype k = at; k < at + count; ++k) {
        const char16_t c = text[k].unicode();
        if (c < u'0' || c > u'9') return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

bool charAt(QStringView text, qsizetype at, char16_t c) { return at < text.size() && text[at] == c; }

struct IsoParts {
    int year = 0, month = 0, day = 0, hours = 0, minutes = 0, seconds = 0;
};

// The time of day from `at` to the end of the text: hours and minutes, seconds, a fraction of them,
// or not. False where the text is not shaped so.
bool readTimeOfDay(QStringView text, qsizetype at, IsoParts& p)
{
    p.hours = digitsAt(text, at, 2);
    p.minutes = charAt(text, at + 2, u':') ? digitsAt(text, at + 3, 2) : -1;
    if (p.hours < 0 || p.minutes < 0) return false;
    qsizetype end = at + 5;
    if (end < text.size()) {
        p.seconds = charAt(text, end, u':') ? digitsAt(text, end + 1, 2) : -1;
        if (p.seconds < 0) return false;
        end += 3;
    }
    if (end == text.size()) return true;
    if (!charAt(text, end, u'.') || end + 1 == text.size()) return false;
    for (qsizetype k = end + 1; k < text.size(); ++k)
        if (digitsAt(text, k, 1) < 0) return false;
    return true;
}

// The numbers of a text shaped as an ISO date (year-month-day, then a time after a blank or a T:
// hours and minutes, seconds, a fraction of them, or not), read by hand rather than by a pattern:
// the clause writer asks it of every item of a long list.
std::optional<IsoParts> isoPartsOf(QStringView text)
{
    IsoParts p;
    p.year = digitsAt(text, 0, 4);
    p.month = charAt(text, 4, u'-') ? digitsAt(text, 5, 2) : -1;
    p.day = charAt(text, 7, u'-') ? digitsAt(text, 8, 2) : -1;
    if (p.year < 0 || p.month < 0 || p.day < 0) return std::nullopt;
    if (text.size() == 10) return p;
    if (!charAt(text, 10, u' ') && !charAt(text, 10, u'T')) return std::nullopt;
    if (!readTimeOfDay(text, 11, p)) return std::nullopt;
    return p;
}

bool exists(const IsoParts& p)
{
    return QDate::isValid(p.year, p.month, p.day) && QTime::isValid(p.hours, p.minutes, p.seconds);
}

}  // namespace

bool IsIsoDateShaped(QStringView text) { return isoPartsOf(text).has_value(); }

bool HoldsIsoDate(QStringView text)
{
    const std::optional<IsoParts> p = isoPartsOf(text);
    return p && exists(*p);
}

std::optional<IsoDayTime> IsoDayTimeOf(QStringView text)
{
    const std::optional<IsoParts> p = isoPartsOf(text);
    if (!p || !exists(*p)) return std::nullopt;
    return IsoDayTime{QDate(p->year, p->month, p->day), QTime(p->hours, p->minutes, p->seconds)};
}

std::optional<QDateTime> IsoDateOf(QStringView text)
{
    const std::optional<IsoDayTime> d = IsoDayTimeOf(text);
    if (!d) return std::nullopt;
    return QDateTime(d->day, d->time);
}

std::optional<IsoZonedMoment> IsoZonedMomentOf(QStringView text)
{
    int offset = 0;
    qsizetype zone = text.size() - 1;
    if (zone > 0 && (text[zone] == u'Z' || text[zone] == u'z')) {
        // Z: UTC
    } else {
        zone = text.size() - 6;
        const int hours = digitsAt(text, zone + 1, 2);
        const int minutes = charAt(text, zone + 3, u':') ? digitsAt(text, zone + 4, 2) : -1;
        if (zone <= 0 || (!charAt(text, zone, u'+') && !charAt(text, zone, u'-')) || hours < 0 || hours > 14 ||
            minutes < 0 || minutes > 59)
            return std::nullopt;
        offset = (hours * 60 + minutes) * (text[zone] == u'-' ? -1 : 1);
    }
    QStringView local = text.first(zone);
    while (local.endsWith(u' ')) local.chop(1);
    const std::optional<IsoDayTime> d = local.size() > 10 ? IsoDayTimeOf(local) : std::nullopt;
    if (!d) return std::nullopt;
    return IsoZonedMoment{*d, offset};
}

std::optional<QTime> IsoTimeOf(QStringView text)
{
    IsoParts p;
    if (!readTimeOfDay(text, 0, p) || !QTime::isValid(p.hours, p.minutes, p.seconds)) return std::nullopt;
    return QTime(p.hours, p.minutes, p.seconds);
}

}  // namespace tvl
