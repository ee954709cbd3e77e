#include "core/TranslateAliasSQL.h"

#include "core/CriterionReading.h"

#include "platform/data/DialectLexer.h"
#include "platform/runtime/Text.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace tvl {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

// One replacement: every whole occurrence of `from` becomes `to`.
struct Rule {
    QString from;
    QString to;
    bool name = false;  // a name: also not right after a point
};

// Which characters of a text may begin a match: those outside literals, quoted names and
// comments as the engine reads them. The opening quote itself counts as outside, so a pattern
// that begins with a quoted name ("[Order Items].Qty") still matches.
class CodeMap {
public:
    CodeMap(const QString& text, const dialect::LexRules& rules) : code_(static_cast<size_t>(text.size()), true)
    {
        for (const dialect::Token& t : dialect::lex(text, rules).tokens) {
            if (t.kind != dialect::TokenKind::String && t.kind != dialect::TokenKind::QuotedName &&
                t.kind != dialect::TokenKind::Comment)
                continue;
            for (qsizetype i = t.start + 1; i < t.start + t.length; ++i) code_[static_cast<size_t>(i)] = false;
        }
    }
    bool isCode(qsizetype i) const { return code_[static_cast<size_t>(i)]; }

private:
    std::vector<bool> code_;
};

QChar firstChar(const QString& text) { return text.isEmpty() ? QChar() : text.front(); }

// The statement read as the engine reads it, with the reading of its criteria
// (CriterionSyntax::engineReading); the model's quoting characters quote names too where that
// reading has no quote of their own (a closing character written twice stays inside the name
// unless both characters are the same).
dialect::LexRules readingOf(const AliasTranslationModel& m)
{
    dialect::LexRules rules = CriterionSyntax{m.engine, QString()}.engineReading();
    const QChar left = firstChar(m.leftQuote);
    const QChar right = firstChar(m.rightQuote);
    const bool known = std::any_of(rules.quotes.begin(), rules.quotes.end(),
                                   [left](const dialect::QuoteRule& q) { return q.open == QString(left); });
    if (!left.isNull() && !known)
        rules.quotes.push_back({QString(left), QString(right), dialect::TokenKind::QuotedName, right != left});
    // Only where a quote may open inside a word (E'...', $tag$) do words decide what is quoted;
    // elsewhere the runs between quotes are read whole, which is quicker on long statements.
    const bool opensInWords =
        rules.dollarQuotes || std::any_of(rules.quotes.begin(), rules.quotes.end(), [](const dialect::QuoteRule& q) {
            return !q.open.isEmpty() && q.open.front().isLetterOrNumber();
        });
    rules.words = opensInWords;
    return rules;
}

bool sameIgnoringCase(const QString& text, qsizetype at, const QString& pattern)
{
    if (at + pattern.size() > text.size()) return false;
    for (qsizetype k = 0; k < pattern.size(); ++k) {
        const QChar a = text[at + k];
        const QChar b = pattern[k];
        if (a != b && CaseFolded(a) != CaseFolded(b)) return false;
    }
    return true;
}

// Whether `rule.from` stands at `at` as a whole: an identifier character at its edge must not
// continue into the text around it, and a name must not follow a point.
bool wholeAt(const QString& text, qsizetype at, const Rule& rule)
{
    const QString& p = rule.from;
    if (at > 0) {
        const QChar before = text[at - 1];
        if (isIdentChar(p.front()) && isIdentChar(before)) return false;
        if (rule.name && before == QLatin1Char('.')) return false;
    }
    const qsizetype end = at + p.size();
    if (end < text.size() && isIdentChar(p.back()) && isIdentChar(text[end])) return false;
    return true;
}

// The rules of one step, tried longest first; rules of equal length keep their order.
class RuleSet {
public:
    RuleSet(std::vector<Rule> rules, const AliasTranslationModel& model) : reading_(readingOf(model))
    {
        rules.erase(std::remove_if(rules.begin(), rules.end(), [](const Rule& r) { return r.from.isEmpty(); }),
                    rules.end());
        std::stable_sort(rules.begin(), rules.end(),
                         [](const Rule& a, const Rule& b) { return a.from.size() > b.from.size(); });
        rules_ = std::move(rules);
        for (size_t i = 0; i < rules_.size(); ++i) {
            const QChar first = CaseFolded(rules_[i].from.front());
            if (first.unicode() < kAscii)
                byAsciiFirst_[first.unicode()].push_back(i);
            else
                byFirst_[first].push_back(i);
        }
        for (char16_t c = 0; c < kAscii; ++c) asciiStart_[c] = !byAsciiFirst_[CaseFolded(QChar(c)).unicode()].empty();
    }

    // False when no rule can match at a position holding c (one look for an ASCII character).
    bool mayStartWith(QChar c) const { return c.unicode() >= kAscii || asciiStart_[c.unicode()]; }

    // The rule that matches at `at`, or nullptr.
    const Rule* matchAt(const QString& text, qsizetype at) const
    {
        // Most positions of a long text start no rule: an ASCII character is ruled out by one
        // look into the table.
        const QChar first = CaseFolded(text[at]);
        const std::vector<size_t>* candidates = nullptr;
        if (first.unicode() < kAscii) {
            candidates = &byAsciiFirst_[first.unicode()];
        } else {
            auto it = byFirst_.constFind(first);
            if (it == byFirst_.constEnd()) return nullptr;
            candidates = &it.value();
        }
        for (size_t i : *candidates) {
            const Rule& r = rules_[i];
            if (sameIgnoringCase(text, at, r.from) && wholeAt(text, at, r)) return &r;
        }
        return nullptr;
    }

    QString apply(const QString& text) const
    {
        if (rules_.empty() || text.isEmpty()) return text;
        return apply(text, CodeMap(text, reading_));
    }
    // With the text's map made by the caller (one map serves several rule sets of one text).
    QString apply(const QString& text, const CodeMap& code) const
    {
        if (rules_.empty() || text.isEmpty()) return text;
        QString out;
        qsizetype i = 0;
        qsizetype copied = 0;  // text before this is in out
        while (i < text.size()) {
            const Rule* r = mayStartWith(text[i]) && code.isCode(i) ? matchAt(text, i) : nullptr;
            if (r) {
                if (copied == 0) out.reserve(text.size());
                out += QStringView(text).mid(copied, i - copied);
                out += r->to;
                i += r->from.size();
                copied = i;
            } else {
                ++i;
            }
        }
        if (copied == 0) return text;  // nothing replaced: the text itself, shared
        out += QStringView(text).mid(copied);
        return out;
    }

private:
    static constexpr char16_t kAscii = 0x80;
    std::vector<Rule> rules_;
    std::array<std::vector<size_t>, kAscii> byAsciiFirst_;  // rules by their folded first character
    std::array<bool, kAscii> asciiStart_{};                 // whether a rule may start at this character
    QHash<QChar, std::vector<size_t>> byFirst_;             // the same, for the other characters
    dialect::LexRules reading_;
};

QString replaceAll(const QString& text, const QString& from, const QString& to, const AliasTranslationModel& m)
{
    return RuleSet({{from, to, false}}, m).apply(text);
}

// The map of a text under the model's quoting characters.
CodeMap codeOf(const QString& text, const AliasTranslationModel& m) { return CodeMap(text, readingOf(m)); }

const QString kDropTable = QStringLiteral("DROP TABLE ");
const QString kSelectStar = QStringLiteral("SELECT * ");

// The select part of a statement: all of it when it holds DROP TABLE, else SELECT * when it holds
// that, else the SELECT list. One scan looks for both (they never start at the same position).
QString selectPartOf(const QString& sql, const CodeMap& code, const AliasTranslationModel& m)
{
    const RuleSet heads({{kDropTable, QString(), false}, {kSelectStar, QString(), false}}, m);
    bool star = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const Rule* r = heads.mayStartWith(sql[i]) && code.isCode(i) ? heads.matchAt(sql, i) : nullptr;
        if (!r) continue;
        if (r->from == kDropTable) return sql;
        star = true;
    }
    return star ? kSelectStar : m.selectClause;
}

// The APPEND shape: each line break of the head and clauses becomes one blank (clauses must
// never run together), and the select part goes on its own line before every FROM.
QString assembleAppend(const QString& s2, const QString& r, const AliasTranslationModel& m)
{
    const QString select = replaceAll(s2, kCrLf, QStringLiteral(" "), m);
    const QString rest = replaceAll(r, kCrLf, QStringLiteral(" "), m);
    const RuleSet from({{QStringLiteral("FROM "), QString(), false}}, m);
    const CodeMap code = codeOf(rest, m);
    QString out;
    qsizetype i = 0;
    while (i < rest.size()) {
        if (code.isCode(i) && from.matchAt(rest, i)) {
            // The blanks left where a line ended would now stand before a line break.
            while (out.endsWith(QLatin1Char(' '))) out.chop(1);
            out += kCrLf + select + kCrLf;
            out += rest.mid(i, 5);
            i += 5;
        } else {
            out += rest[i++];
        }
    }
    return out;
}

}  // namespace

QString TranslateAliasSQL(const QString& sql, StatementKind kind, const AliasTranslationModel& m)
{
    if (sql.trimmed().isEmpty()) return sql;
    // 1-2. The select part and the rest (one map of the statement serves the three scans).
    const CodeMap code = codeOf(sql, m);
    const QString s = selectPartOf(sql, code, m);
    const QString r = RuleSet({{s, QString(), false}}, m).apply(sql, code);

    std::vector<Rule> fieldNames;  // alias table.field -> database table.field
    for (const AliasFieldRow& f : m.fieldMap)
        fieldNames.push_back({f.TableandFieldNames, f.DBTableandFieldNames, true});
    const RuleSet fieldSet(fieldNames, m);

    // 4-6. Inside the select part: calculated-field and grouping expressions get database names
    // only; an output field standing alone gets its database name and its alias as output name.
    std::vector<Rule> selectRules;
    for (const QString& e : m.calcFields) selectRules.push_back({e, fieldSet.apply(e), false});
    for (const AliasGroupByRow& g : m.groupBy)
        if (!g.FieldAlias.isEmpty()) selectRules.push_back({g.GroupBy, fieldSet.apply(g.GroupBy), false});
    for (const AliasFieldRow& f : m.fieldMap)
        selectRules.push_back(
            {f.TableandFieldNames, f.DBTableandFieldNames + QStringLiteral(" AS ") + f.FieldName, true});
    const QString s2 = RuleSet(selectRules, m).apply(s);

    // 7-9. In the rest: bare field names (where the kind writes them), table-and-field names,
    // table names.
    const StatementKindSyntax& syntax = statementKindSyntax(kind);
    std::vector<Rule> restRules;
    if (syntax.aliasBareFieldNames)
        for (const AliasFieldRow& f : m.fieldMap) restRules.push_back({f.FieldName, f.DBFieldName, true});
    restRules.insert(restRules.end(), fieldNames.begin(), fieldNames.end());
    for (const AliasTableRow& t : m.tableMap) restRules.push_back({t.TableName, t.DBTableName, true});
    const QString r2 = RuleSet(restRules, m).apply(r);

    // 10. The result in the kind's shape.
    switch (syntax.aliasJoin) {
    case AliasJoin::SelectThenRest: return s2 + QLatin1Char(' ') + r2;
    case AliasJoin::AppendLines: return assembleAppend(s2, r2, m);
    case AliasJoin::RestOnly: break;
    }
    return r2;
}

}  // namespace tvl
