#include "FunctionDialect.h"

#include <QStringList>
#include <vector>

namespace tvl::dialect {
namespace {

enum class Fn { None, Left, Right, Day, Month, Year };

int arity(Fn f) { return f == Fn::Left || f == Fn::Right ? 2 : 1; }

bool significant(const Token& t) { return t.kind != TokenKind::Space && t.kind != TokenKind::Comment; }

bool isOneOf(QStringView sql, const Token& t, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (isWord(sql, t, w)) return true;
    return false;
}

// Words after which a function's name names what a statement makes, changes, drops or reads
// rows from (FROM and JOIN take tables and table functions, not the offered functions).
constexpr std::initializer_list<const char*> kNameAfter = {
    "INTO",      "UPDATE",  "FROM", "JOIN",     "TABLE",  "VIEW", "INDEX",      "FUNCTION", "PROCEDURE",
    "AGGREGATE", "ROUTINE", "TYPE", "SEQUENCE", "DOMAIN", "ONLY", "REFERENCES", "EXISTS"};
// Statements that hold no expressions, only names.
constexpr std::initializer_list<const char*> kNamesOnly = {"DROP", "TRUNCATE", "GRANT", "REVOKE", "COMMENT"};
// Calls whose parentheses hold a FROM of their own, followed by an expression.
constexpr std::initializer_list<const char*> kFromInside = {"EXTRACT", "SUBSTRING", "TRIM", "OVERLAY"};
// Words that begin a clause; in the lists of FROM and UPDATE a comma is followed by a table.
constexpr std::initializer_list<const char*> kClauses = {
    "SELECT", "FROM",  "WHERE",  "GROUP", "HAVING", "ORDER",     "LIMIT", "OFFSET",    "SET",    "VALUES",
    "ON",     "USING", "UPDATE", "INTO",  "WINDOW", "RETURNING", "UNION", "INTERSECT", "EXCEPT", "JOIN"};

// The significant tokens of a text, each with the first token of its statement, the '(' that
// encloses it and the word that began its clause within those parentheses (positions in this
// list, -1 for none).
class Positions {
public:
    Positions(QStringView sql, const std::vector<Token>& tokens) : sql_(sql), t_(tokens), at_(tokens.size(), -1)
    {
        std::vector<int> open;
        std::vector<int> clause{-1};  // per level of parentheses
        int lead = 0;
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (!significant(tokens[i])) continue;
            const int p = int(sig_.size());
            const Token& t = tokens[i];
            at_[i] = p;
            sig_.push_back(int(i));
            lead_.push_back(lead);
            enclosing_.push_back(open.empty() ? -1 : open.back());
            if (isOneOf(sql, t, kClauses)) clause.back() = p;
            clause_.push_back(clause.back());
            if (isSymbol(sql, t, '(')) {
                open.push_back(p);
                clause.push_back(-1);
            }
            if (isSymbol(sql, t, ')') && !open.empty()) {
                open.pop_back();
                clause.pop_back();
            }
            if (isSymbol(sql, t, ';') && open.empty()) lead = p + 1;
        }
    }

    int of(int token) const { return at_[size_t(token)]; }  // -1 for blanks and comments
    int size() const { return int(sig_.size()); }
    const Token& token(int p) const { return t_[size_t(sig_[size_t(p)])]; }
    int tokenIndex(int p) const { return sig_[size_t(p)]; }

    // Whether the word at position p is a name rather than a call's function.
    bool namePosition(int p) const
    {
        if (isOneOf(sql_, token(lead_[size_t(p)]), kNamesOnly)) return true;
        if (p == lead_[size_t(p)]) return false;
        const Token& before = token(p - 1);
        if (isSymbol(sql_, before, '.')) return true;  // schema.year(...) is a function of the database
        if (isSymbol(sql_, before, ',')) return tableList(p - 1);
        if (isWord(sql_, before, "FROM")) return !fromOfAnExpression(p - 1);
        if (isWord(sql_, before, "ON")) return onOfCreateIndex(p - 1);
        return isOneOf(sql_, before, kNameAfter);
    }

    // Whether the call that closes at position close names a WITH query: "name (columns) AS (".
    bool namesAQuery(int close) const
    {
        if (close + 2 >= size() || !isWord(sql_, token(close + 1), "AS")) return false;
        const Token& next = token(close + 2);
        return isSymbol(sql_, next, '(') || isWord(sql_, next, "MATERIALIZED") || isWord(sql_, next, "NOT");
    }

private:
    // Whether the comma at position comma separates the tables of a FROM, JOIN or UPDATE list.
    bool tableList(int comma) const
    {
        const int clause = clause_[size_t(comma)];
        return clause >= 0 && isOneOf(sql_, token(clause), {"FROM", "JOIN", "UPDATE"}) && !fromOfAnExpression(clause);
    }

    bool fromOfAnExpression(int from) const
    {
        const int open = enclosing_[size_t(from)];
        return open > 0 && isOneOf(sql_, token(open - 1), kFromInside);
    }

    // CREATE [UNIQUE] INDEX ... ON <table>: the statement's first ON outside parentheses.
    bool onOfCreateIndex(int on) const
    {
        const int lead = lead_[size_t(on)];
        if (!isWord(sql_, token(lead), "CREATE") || lead + 2 > on || enclosing_[size_t(on)] >= 0) return false;
        const int index = isWord(sql_, token(lead + 1), "UNIQUE") ? lead + 2 : lead + 1;
        if (!isWord(sql_, token(index), "INDEX")) return false;
        for (int p = index + 1; p < on; ++p)
            if (enclosing_[size_t(p)] < 0 && isWord(sql_, token(p), "ON")) return false;
        return true;
    }

    QStringView sql_;
    const std::vector<Token>& t_;
    std::vector<int> at_;
    std::vector<int> sig_;
    std::vector<int> lead_;
    std::vector<int> enclosing_;
    std::vector<int> clause_;
};

class Writer {
public:
    Writer(QStringView sql, const std::vector<Token>& tokens, const FunctionForms& forms)
        : sql_(sql), t_(tokens), forms_(forms), positions_(sql, tokens)
    {}

    // Tokens [from, to) with every call of an offered function in the engine's form.
    QString range(int from, int to)
    {
        QString out;
        for (int i = from; i < to;) {
            if (const int end = call(i, to, out); end > i) {
                i = end;
                continue;
            }
            out += text(sql_, t_[size_t(i)]);
            ++i;
        }
        return out;
    }

    bool changed = false;

private:
    Fn functionAt(int i) const
    {
        const Token& t = t_[size_t(i)];
        if (t.kind != TokenKind::Word) return Fn::None;
        if (forms_.text != TextFunctions::AsWritten) {
            if (isWord(sql_, t, "LEFT")) return Fn::Left;
            if (isWord(sql_, t, "RIGHT")) return Fn::Right;
        }
        if (forms_.dates == DateFunctions::AsWritten) return Fn::None;
        if (isWord(sql_, t, "DAY")) return Fn::Day;
        if (isWord(sql_, t, "MONTH")) return Fn::Month;
        if (isWord(sql_, t, "YEAR")) return Fn::Year;
        return Fn::None;
    }

    // The arguments of the call whose '(' is at significant position open, as [first, last]
    // token indices each, and the position of its ')'; false when it does not close before to.
    bool arguments(int open, int to, std::vector<std::pair<int, int>>& args, int& close) const
    {
        const int depth = positions_.token(open).depth;
        int first = -1, last = -1;
        for (int p = open + 1; p < positions_.size() && positions_.tokenIndex(p) < to; ++p) {
            const Token& t = positions_.token(p);
            const bool ends = isSymbol(sql_, t, ')') && t.depth == depth;
            if (ends || (isSymbol(sql_, t, ',') && t.depth == depth + 1)) {
                args.emplace_back(first, last);
                first = last = -1;
                if (ends) {
                    close = p;
                    return true;
                }
                continue;
            }
            if (first < 0) first = positions_.tokenIndex(p);
            last = positions_.tokenIndex(p);
        }
        return false;
    }

    // A call of an offered function in an expression position starting at token i: its
    // replacement is appended to out and the index after its ')' returned; otherwise i.
    int call(int i, int to, QString& out)
    {
        const Fn f = functionAt(i);
        if (f == Fn::None) return i;
        const int p = positions_.of(i);
        if (p + 1 >= positions_.size() || !isSymbol(sql_, positions_.token(p + 1), '(') ||
            positions_.tokenIndex(p + 1) >= to || positions_.namePosition(p))
            return i;
        std::vector<std::pair<int, int>> args;
        int close = -1;
        if (!arguments(p + 1, to, args, close) || int(args.size()) != arity(f) || positions_.namesAQuery(close))
            return i;
        QStringList a;
        for (const auto& [from, through] : args) {
            if (from < 0) return i;  // an empty argument: left to the engine
            a << range(from, through + 1);
        }
        out += form(f, a);
        changed = true;
        return positions_.tokenIndex(close) + 1;
    }

    QString form(Fn f, const QStringList& a) const
    {
        // The count as substr reads it: a whole number from 0 to 2^31 - 1.
        auto count = [](const QString& n) {
            return QStringLiteral("min(max(CAST(") + n + QStringLiteral(" AS INTEGER), 0), 2147483647)");
        };
        switch (f) {
        case Fn::Left: return QStringLiteral("substr(") + a[0] + QStringLiteral(", 1, ") + count(a[1]) + u')';
        case Fn::Right:
            return QStringLiteral("substr((") + a[0] + QStringLiteral(") || char(32), -1, -") + count(a[1]) + u')';
        case Fn::Day:
        case Fn::Month:
        case Fn::Year: return datePart(f, a[0]);
        case Fn::None: break;
        }
        return {};
    }

    QString datePart(Fn f, const QString& d) const
    {
        if (forms_.dates == DateFunctions::ThroughExtract) {
            const QString field = f == Fn::Day     ? QStringLiteral("DAY")
                                  : f == Fn::Month ? QStringLiteral("MONTH")
                                                   : QStringLiteral("YEAR");
            return QStringLiteral("CAST(EXTRACT(") + field + QStringLiteral(" FROM CAST(") + d +
                   QStringLiteral(" AS timestamp)) AS integer)");
        }
        // date() reads every date form SQLite knows and writes YYYY-MM-DD, or NULL.
        const QString part = f == Fn::Day     ? QStringLiteral("9, 2")
                             : f == Fn::Month ? QStringLiteral("6, 2")
                                              : QStringLiteral("1, 4");
        return QStringLiteral("CAST(substr(date(") + d + QStringLiteral("), ") + part + QStringLiteral(") AS INTEGER)");
    }

    QStringView sql_;
    const std::vector<Token>& t_;
    const FunctionForms& forms_;
    Positions positions_;
};

}  // namespace

QString rewriteFunctions(const QString& sql, const FunctionForms& forms)
{
    if (forms.text == TextFunctions::AsWritten && forms.dates == DateFunctions::AsWritten) return sql;
    const Lexed lexed = lex(sql, forms.rules);
    if (lexed.unterminated) return sql;
    Writer w(sql, lexed.tokens, forms);
    const QString out = w.range(0, int(lexed.tokens.size()));
    return w.changed ? out : sql;
}

}  // namespace tvl::dialect
