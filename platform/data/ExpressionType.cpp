/*
 * Works out the ADO type a SQLite expression gives by lexing it with the engine's rules, keeping
 * only the tokens that are not blanks or comments, and reading those recursively. Typing holds
 * that token list. typeOf strips one pair of enclosing parentheses. It then lets the
 * loosest-binding operator outside parentheses and CASE decide; failing that, it reads a lone
 * operand, a function call or a dotted column name. callOf reads CAST by SQLite's affinity, the
 * value-passing functions by whether their arguments agree, and any other name by the callType
 * table; column types come only from the caller's columnType.
 */
#include "ExpressionType.h"

#include "DataTypes.h"
#include "ValueFamily.h"

#include <vector>

namespace tvl::dialect {

namespace {

constexpr long kText = adVarWChar;
constexpr long kReal = adDouble;
constexpr long kInteger = adInteger;

bool oneOf(QStringView word, std::initializer_list<const char*> words)
{
    for (const char* w : words)
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// What a call of a function gives, by its name; 0 for none known (time() gives a time of day,
// which no type here holds).
long callType(QStringView name)
{
    if (oneOf(name, {"date"})) return adDBDate;
    if (oneOf(name, {"datetime"})) return adDBTimeStamp;
    if (oneOf(name, {"strftime",  "timediff", "upper",     "lower",          "trim",       "ltrim",
                     "rtrim",     "substr",   "substring", "replace",        "printf",     "format",
                     "char",      "hex",      "quote",     "group_concat",   "string_agg", "concat",
                     "concat_ws", "soundex",  "typeof",    "sqlite_version", "left",       "right"}))
        return kText;
    if (oneOf(name,
              {"julianday", "unixepoch", "round", "avg",     "total",   "random", "sign",  "ceil", "ceiling", "floor",
               "exp",       "ln",        "log",   "log10",   "log2",    "pow",    "power", "sqrt", "mod",     "pi",
               "sin",       "cos",       "tan",   "asin",    "acos",    "atan",   "atan2", "sinh", "cosh",    "tanh",
               "asinh",     "acosh",     "atanh", "degrees", "radians", "trunc",  "abs"}))
        return kReal;
    if (oneOf(name, {"length", "octet_length", "instr", "count", "sum", "unicode", "changes", "total_changes",
                     "last_insert_rowid", "day", "month", "year"}))
        return kInteger;
    return 0;
}

// Whether two types' values compare alike: of one family, or one type where neither has a family.
bool sameFamily(long a, long b)
{
    // Two types whose family is Unknown count as alike only when they are the same type.
    const ValueFamily family = FamilyOf(a);
    return family == FamilyOf(b) && (family != ValueFamily::Unknown || a == b);
}

// The affinity of a declared type name, as SQLite reads it.
long affinityType(const QString& name)
{
    // The checks run in SQLite's affinity order, so INT wins first: "FLOATING POINT" holds INT and
    // is an integer, while "VARCHAR(10)" is text through CHAR.
    const QString upper = name.toUpper();
    if (upper.contains(QLatin1String("INT"))) return kInteger;
    if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB")) ||
        upper.contains(QLatin1String("TEXT")))
        return kText;
    // Reached only without INT, CHAR, CLOB or TEXT; a BLOB or blank name gives 0, no type.
    if (upper.contains(QLatin1String("BLOB")) || upper.trimmed().isEmpty()) return 0;
    if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA")) ||
        upper.contains(QLatin1String("DOUB")))
        return kReal;
    return adNumeric;
}

// Every index below refers to sig_, so checks on a neighbouring token skip blanks and comments.
class Typing {
public:
    Typing(QStringView text, const LexRules& rules, const std::function<long(const QString&)>& columnType)
        : text_(text), columnType_(columnType)
    {
        for (const Token& t : lex(text, rules).tokens)
            if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment) sig_.push_back(t);
    }

    long type() const { return sig_.empty() ? 0 : typeOf(0, sig_.size()); }

private:
    bool symbol(size_t i, char c) const { return i < sig_.size() && isSymbol(text_, sig_[i], c); }
    bool word(size_t i, const char* w) const { return i < sig_.size() && isWord(text_, sig_[i], w); }
    QStringView at(size_t i) const { return dialect::text(text_, sig_[i]); }

    // The ')' that closes the '(' at i, or the end.
    size_t closing(size_t open) const
    {
        // Only a ')' at the depth of the '(' closes it. An unclosed '(' gives sig_.size(), which
        // never equals a range's last index, so callers then treat the range as not wrapped.
        for (size_t j = open + 1; j < sig_.size(); ++j)
            if (sig_[j].depth == sig_[open].depth && symbol(j, ')')) return j;
        return sig_.size();
    }

    // The END of the CASE at i, or the end.
    size_t caseEnd(size_t i, size_t e) const
    {
        // CASE and END are counted at the depth of i, so a nested CASE is matched with its own
        // END: CASE WHEN CASE … END THEN 1 END counts 1, 2, 1, 0 and the outer END is returned.
        int open = 0;
        for (size_t j = i; j < e; ++j) {
            if (sig_[j].depth != sig_[i].depth) continue;
            if (word(j, "CASE")) ++open;
            if (word(j, "END") && --open == 0) return j;
        }
        return e;
    }

    // The operators outside parentheses and CASEs in [b, e): the lowest precedence found.
    enum class Op { None, Concat, Arithmetic, Comparison };
    // Op runs from the tightest to the loosest binding, so the greatest one found splits the
    // range: in a = b || c the comparison outranks the concatenation, and the whole is an integer.
    Op lowestOperator(size_t b, size_t e) const
    {
        Op lowest = Op::None;
        const int depth = sig_[b].depth;
        for (size_t j = b; j < e; ++j) {
            if (sig_[j].depth != depth) continue;
            if (word(j, "CASE")) {
                // Jumps to the END, and the loop's ++j steps past it, so nothing inside the CASE
                // counts; an unclosed CASE returns e and ends the scan.
                j = caseEnd(j, e);
                continue;
            }
            const Op op = operatorAt(j, b);
            if (op > lowest) lowest = op;
        }
        return lowest;
    }

    Op operatorAt(size_t j, size_t b) const
    {
        static constexpr std::initializer_list<const char*> kLogical = {
            "AND", "OR", "NOT", "IS", "IN", "LIKE", "GLOB", "MATCH", "REGEXP", "BETWEEN", "ISNULL", "NOTNULL"};
        if (sig_[j].kind == TokenKind::Word) return oneOf(at(j), kLogical) ? Op::Comparison : Op::None;
        if (sig_[j].kind != TokenKind::Symbol) return Op::None;
        const QChar c = at(j).front();
        if (c == u'=' || c == u'<' || c == u'>' || c == u'!') return Op::Comparison;
        // A '|' next to another '|' is the || concatenation; a lone '|' is bitwise or, counted as
        // arithmetic.
        if (c == u'|') return symbol(j + 1, '|') || (j > b && symbol(j - 1, '|')) ? Op::Concat : Op::Arithmetic;
        // A sign after an operand is arithmetic; one that begins an operand is its sign.
        const bool binary = j > b && !(sig_[j - 1].kind == TokenKind::Symbol && !symbol(j - 1, ')'));
        // A sign is binary only after a name, number, string or ')': in a - 1 it is arithmetic,
        // while in a * -1 it follows '*', so it is passed over and '*' decides.
        if (c == u'+' || c == u'-') return binary ? Op::Arithmetic : Op::None;
        if (c == u'*' || c == u'/' || c == u'%' || c == u'&' || c == u'~') return Op::Arithmetic;
        return Op::None;
    }

    long typeOf(size_t b, size_t e) const
    {
        if (b >= e) return 0;
        // A (SELECT …) subquery gives 0. In (a) + (b) the first '(' closes before the end, so the
        // parentheses are not stripped and the + decides.
        if (symbol(b, '(') && closing(b) == e - 1) return word(b + 1, "SELECT") ? 0 : typeOf(b + 1, e - 1);
        switch (lowestOperator(b, e)) {
        case Op::Comparison: return kInteger;
        case Op::Arithmetic: return kReal;
        case Op::Concat: return kText;
        case Op::None: break;
        }
        // Without a binary operator, a leading sign makes the range a number: -x is real.
        if (symbol(b, '+') || symbol(b, '-') || symbol(b, '~')) return kReal;
        if (e == b + 1) return operandType(b);
        if (sig_[b].kind == TokenKind::Word && symbol(b + 1, '(') && closing(b + 1) == e - 1) return callOf(b, e);
        return nameType(b, e);
    }

    long operandType(size_t i) const
    {
        switch (sig_[i].kind) {
        case TokenKind::String: return sig_[i].closed ? kText : 0;
        case TokenKind::Number: return kReal;
        case TokenKind::Word: return word(i, "NULL") ? 0 : nameType(i, i + 1);
        case TokenKind::QuotedName: return nameType(i, i + 1);
        default: return 0;
        }
    }

    // A column: names joined by points.
    long nameType(size_t b, size_t e) const
    {
        for (size_t j = b; j < e; ++j) {
            const bool name = sig_[j].kind == TokenKind::Word || sig_[j].kind == TokenKind::QuotedName;
            // Even offsets must be names and odd ones '.', so t.c passes while t..c and t c give
            // 0.
            if ((j - b) % 2 == 0 ? !name : !symbol(j, '.')) return 0;
        }
        // An even token count means the range ends on a dot, as in t.; without a columnType
        // function no column is known.
        if ((e - b) % 2 == 0 || !columnType_) return 0;
        const qsizetype from = sig_[b].start;
        return columnType_(text_.mid(from, sig_[e - 1].start + sig_[e - 1].length - from).toString());
    }

    // The call of the function named at b, its arguments up to e - 1.
    long callOf(size_t b, size_t e) const
    {
        const QStringView name = at(b);
        if (oneOf(name, {"cast"})) return castType(b + 2, e - 1);
        if (oneOf(name, {"min", "max", "coalesce", "ifnull", "nullif", "likely", "unlikely", "likelihood"}))
            return agreeing(b + 2, e - 1, oneOf(name, {"nullif", "likelihood"}));
        return callType(name);
    }

    // CAST(x AS type): the type name after the last AS outside parentheses.
    long castType(size_t b, size_t e) const
    {
        size_t as = e;
        for (size_t j = b; j < e; ++j)
            if (sig_[j].depth == sig_[b].depth && word(j, "AS")) as = j;
        // No AS at the outer depth, or an AS with nothing after it, gives 0.
        if (as == e || as + 1 >= e) return 0;
        const qsizetype from = sig_[as + 1].start;
        return affinityType(text_.mid(from, sig_[e - 1].start + sig_[e - 1].length - from).toString());
    }

    // The type of the arguments in [b, e) where every one known is of the same family (the first
    // alone with `firstOnly`); 0 otherwise.
    long agreeing(size_t b, size_t e, bool firstOnly) const
    {
        long type = 0;
        size_t from = b;
        for (size_t j = b; j <= e; ++j) {
            if (j < e && !(sig_[j].depth == sig_[b].depth && symbol(j, ','))) continue;
            const long argument = typeOf(from, j);
            // An untyped argument, or one outside the first known argument's family, makes the
            // result 0, so coalesce(x, 'n/a') is typed only when x is of text's family.
            if (argument == 0 || (type != 0 && !sameFamily(argument, type))) return 0;
            if (type == 0) type = argument;
            if (firstOnly) return type;
            from = j + 1;
        }
        return type;
    }

    QStringView text_;
    // Held by reference to the caller's function, so a Typing must not outlive the call that built
    // it, as in sqliteExpressionType.
    const std::function<long(const QString&)>& columnType_;
    std::vector<Token> sig_;
};

}  // namespace

long sqliteExpressionType(QStringView expression, const LexRules& rules,
                          const std::function<long(const QString& column)>& columnType)
{
    return Typing(expression, rules, columnType).type();
}

}  // namespace tvl::dialect
