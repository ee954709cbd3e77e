#include "FunctionDialect.h"

#include <QStringList>
#include <vector>

namespace tvl::dialect {
namespace {

enum class Fn { None, Left, Right, Day, Month, Year };

int arity(Fn f) { return f == Fn::Left || f == Fn::Right ? 2 : 1; }

bool significant(const Token& t) { return t.kind != TokenKind::Space && t.kind != TokenKind::Comment; }

class Writer {
public:
    Writer(QStringView sql, const std::vector<Token>& tokens, const FunctionForms& forms)
        : sql_(sql), t_(tokens), forms_(forms)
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

    int nextSignificant(int i, int to) const
    {
        for (; i < to; ++i)
            if (significant(t_[size_t(i)])) return i;
        return -1;
    }

    int previousSignificant(int i) const
    {
        for (--i; i >= 0; --i)
            if (significant(t_[size_t(i)])) return i;
        return -1;
    }

    // A call of an offered function by its bare name starting at token i: its replacement is
    // appended to out and the index after its ')' returned; otherwise i.
    int call(int i, int to, QString& out)
    {
        const Fn f = functionAt(i);
        if (f == Fn::None) return i;
        // schema.year(...) is a function of the database; CREATE/DROP FUNCTION year(...) names one.
        if (const int before = previousSignificant(i);
            before >= 0 && (isSymbol(sql_, t_[size_t(before)], '.') || isWord(sql_, t_[size_t(before)], "FUNCTION")))
            return i;
        const int open = nextSignificant(i + 1, to);
        if (open < 0 || !isSymbol(sql_, t_[size_t(open)], '(')) return i;
        const int depth = t_[size_t(open)].depth;
        std::vector<std::pair<int, int>> args;  // [first, last] significant tokens of each argument
        int first = -1, last = -1, close = -1;
        for (int k = open + 1; k < to && close < 0; ++k) {
            const Token& t = t_[size_t(k)];
            const bool ends = isSymbol(sql_, t, ')') && t.depth == depth;
            if (ends || (isSymbol(sql_, t, ',') && t.depth == depth + 1)) {
                args.emplace_back(first, last);
                first = last = -1;
                if (ends) close = k;
                continue;
            }
            if (!significant(t)) continue;
            if (first < 0) first = k;
            last = k;
        }
        if (close < 0 || int(args.size()) != arity(f)) return i;
        QStringList a;
        for (const auto& [from, through] : args) {
            if (from < 0) return i;  // an empty argument: left to the engine
            a << range(from, through + 1);
        }
        out += form(f, a);
        changed = true;
        return close + 1;
    }

    QString form(Fn f, const QStringList& a) const
    {
        switch (f) {
        case Fn::Left: return QStringLiteral("substr(") + a[0] + QStringLiteral(", 1, ") + a[1] + u')';
        case Fn::Right:
            // substr(a, -n) alone would give all of a for n = 0; a length of max(n, 0) gives ''.
            return QStringLiteral("substr(") + a[0] + QStringLiteral(", -(") + a[1] + QStringLiteral("), max(") + a[1] +
                   QStringLiteral(", 0))");
        case Fn::Day:
        case Fn::Month:
        case Fn::Year: {
            if (forms_.dates == DateFunctions::ThroughExtract) {
                const QString field = f == Fn::Day     ? QStringLiteral("DAY")
                                      : f == Fn::Month ? QStringLiteral("MONTH")
                                                       : QStringLiteral("YEAR");
                return QStringLiteral("CAST(EXTRACT(") + field + QStringLiteral(" FROM CAST(") + a[0] +
                       QStringLiteral(" AS timestamp)) AS integer)");
            }
            // date() reads every date form SQLite knows and writes YYYY-MM-DD, or NULL.
            const QString part = f == Fn::Day     ? QStringLiteral("9, 2")
                                 : f == Fn::Month ? QStringLiteral("6, 2")
                                                  : QStringLiteral("1, 4");
            return QStringLiteral("CAST(substr(date(") + a[0] + QStringLiteral("), ") + part +
                   QStringLiteral(") AS INTEGER)");
        }
        case Fn::None: break;
        }
        return {};
    }

    QStringView sql_;
    const std::vector<Token>& t_;
    const FunctionForms& forms_;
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
