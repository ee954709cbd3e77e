#include "FilterExpression.h"

#include "DataErrors.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <numeric>
#include <optional>

namespace tvl::detail {

using namespace errors;

namespace {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Like, NotLike, IsNull, IsNotNull };

QString doubleText(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }

bool isNumber(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::LongLong || id == QMetaType::Int || id == QMetaType::Double;
}

// A kept value (one that did not fit its field's type) as text.
void rawText(const QVariant& raw, std::string& out)
{
    const int id = raw.metaType().id();
    if (id == QMetaType::QByteArray)
        out = raw.toByteArray().toStdString();
    else if (id == QMetaType::Double)
        out = doubleText(raw.toDouble()).toStdString();
    else
        out = raw.toString().toStdString();
}

// Where a cell ranks before its value is compared, as SQLite orders mixed values: numbers (and
// the column's typed values) first, then text and binary kept values.
int rawRank(CellKind kind, const QVariant* raw)
{
    return raw && !(isNumber(*raw) && (kind == CellKind::Int || kind == CellKind::Double || kind == CellKind::Decimal))
               ? 1
               : 0;
}

// Cell of any kind as the text LIKE and text comparisons see it.
void cellText(const RecordsetStore& store, int c, qint64 r, std::string& out)
{
    out.clear();
    if (const QVariant* raw = store.rawAt(c, r)) {
        rawText(*raw, out);
        return;
    }
    switch (store.kind(c)) {
    case CellKind::Text:
    case CellKind::Binary: {
        const std::string_view b = store.bytesAt(c, r);
        out.assign(b.data(), b.size());
        return;
    }
    case CellKind::Int: {
        char buf[24];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, store.intAt(c, r));
        out.assign(buf, end);
        return;
    }
    case CellKind::Double: out = doubleText(store.doubleAt(c, r)).toStdString(); return;
    case CellKind::Decimal: store.decimalText(c, r, out); return;
    case CellKind::Bool: out = store.boolAt(c, r) ? "True" : "False"; return;
    case CellKind::Date: appendIsoDate(out, store.dateAt(c, r)); return;
    case CellKind::Variant: out = store.variantAt(c, r).toString().toStdString(); return;
    }
}

// Wildcard match of case-folded bytes: * and % stand for any run of characters.
bool globMatch(std::string_view text, std::string_view pattern)
{
    size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%')) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() && pattern[p] == text[t]) {
            ++p;
            ++t;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '%')) ++p;
    return p == pattern.size();
}

int compareBytes(std::string_view a, std::string_view b)
{
    const int c = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (c) return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool opHolds(Op op, int cmp)
{
    switch (op) {
    case Op::Eq: return cmp == 0;
    case Op::Ne: return cmp != 0;
    case Op::Lt: return cmp < 0;
    case Op::Le: return cmp <= 0;
    case Op::Gt: return cmp > 0;
    case Op::Ge: return cmp >= 0;
    default: return false;
    }
}

template <class T>
int threeWay(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

void foldUtf8(std::string_view text, std::string& out)
{
    bool ascii = true;
    for (char ch : text)
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii) {
        out.resize(text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            const char ch = text[i];
            out[i] = (ch >= 'A' && ch <= 'Z') ? char(ch + 32) : ch;
        }
        return;
    }
    out = QString::fromUtf8(text.data(), qsizetype(text.size())).toCaseFolded().toStdString();
}

struct FilterNode {
    enum Kind { And, Or, Compare } kind = Compare;
    std::vector<std::shared_ptr<const FilterNode>> children;
    // Compare
    int column = -1;
    Op op = Op::Eq;
    bool asText = true;       // compare folded text (text, binary and variant columns; LIKE)
    std::string text;         // folded literal or pattern; also the literal kept values compare with
    bool literalFits = true;  // false: the literal suits only the column's kept values
    qint64 intValue = 0;      // Int, Bool, Date columns
    double doubleValue = 0;   // Double columns; Int columns with a fractional literal
    bool useDouble = false;

    bool matches(const RecordsetStore& store, qint64 r) const
    {
        if (kind == And) {
            for (const auto& c : children)
                if (!c->matches(store, r)) return false;
            return true;
        }
        if (kind == Or) {
            for (const auto& c : children)
                if (c->matches(store, r)) return true;
            return false;
        }
        const bool null = store.isNull(column, r);
        if (op == Op::IsNull) return null;
        if (op == Op::IsNotNull) return !null;
        if (null) return false;
        return asText ? matchesText(store, r) : matchesValue(store, r);
    }

    // A non-null cell's folded text against the pattern or literal.
    bool matchesText(const RecordsetStore& store, qint64 r) const
    {
        thread_local std::string raw, folded;
        if (store.kind(column) == CellKind::Text) {
            foldUtf8(store.bytesAt(column, r), folded);
        } else {
            cellText(store, column, r, raw);
            foldUtf8(raw, folded);
        }
        if (op == Op::Like) return globMatch(folded, text);
        if (op == Op::NotLike) return !globMatch(folded, text);
        return opHolds(op, compareBytes(folded, text));
    }

    // A non-null cell's typed value against the literal.
    bool matchesValue(const RecordsetStore& store, qint64 r) const
    {
        const QVariant* raw = store.rawAt(column, r);
        if (raw || !literalFits) return opHolds(op, compareKept(store.kind(column), raw));
        switch (store.kind(column)) {
        case CellKind::Int:
            return opHolds(op, useDouble ? threeWay(double(store.intAt(column, r)), doubleValue)
                                         : threeWay(store.intAt(column, r), intValue));
        case CellKind::Double: return opHolds(op, threeWay(store.doubleAt(column, r), doubleValue));
        case CellKind::Decimal: return opHolds(op, threeWay(store.decimalNumber(column, r), doubleValue));
        case CellKind::Bool: return opHolds(op, threeWay<qint64>(store.boolAt(column, r), intValue));
        case CellKind::Date: return opHolds(op, threeWay(store.dateAt(column, r), intValue));
        default: return false;
        }
    }

    // A cell against the literal when either is outside the column's type (see rawRank).
    int compareKept(CellKind kind, const QVariant* raw) const
    {
        const int cellRank = rawRank(kind, raw), literalRank = literalFits ? 0 : 1;
        if (cellRank != literalRank) return threeWay(cellRank, literalRank);
        if (cellRank == 0)  // a kept number against a numeric literal
            return threeWay(raw->toDouble(), kind == CellKind::Int && !useDouble ? double(intValue) : doubleValue);
        thread_local std::string rawUtf8, folded;
        rawText(*raw, rawUtf8);
        foldUtf8(rawUtf8, folded);
        return compareBytes(folded, text);
    }
};

namespace {

class Parser {
public:
    Parser(const QString& text, const RecordsetStore& store) : s_(text), store_(store) {}

    Result<std::shared_ptr<const FilterNode>> parseAll()
    {
        auto node = parseOr();
        if (failed_.failed()) return failed_;
        skipBlanks();
        if (at_ < s_.size()) {
            syntax(QStringLiteral("unexpected text at position %1").arg(at_ + 1));
            return failed_;
        }
        return node;
    }

private:
    // Records the first syntax error; the parse unwinds and parseAll() returns it.
    void syntax(const QString& what)
    {
        if (!failed_.failed()) failed_ = badArguments("Filter", QStringLiteral("Criteria: %1.").arg(what));
    }

    void skipBlanks()
    {
        while (at_ < s_.size() && s_[at_].isSpace()) ++at_;
    }

    // A keyword at the cursor, followed by something that cannot continue a word.
    bool keywordAt(qsizetype at, QLatin1String word) const
    {
        if (at + word.size() > s_.size()) return false;
        if (QStringView(s_).mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
        const qsizetype end = at + word.size();
        return end == s_.size() || !(s_[end].isLetterOrNumber() || s_[end] == QLatin1Char('_'));
    }

    bool takeKeyword(QLatin1String word)
    {
        skipBlanks();
        if (!keywordAt(at_, word)) return false;
        at_ += word.size();
        return true;
    }

    std::shared_ptr<const FilterNode> parseOr()
    {
        auto first = parseAnd();
        if (failed_.failed()) return nullptr;
        if (!takeKeyword(QLatin1String("OR"))) return first;
        auto node = std::make_shared<FilterNode>();
        node->kind = FilterNode::Or;
        node->children.push_back(first);
        do {
            auto next = parseAnd();
            if (failed_.failed()) return nullptr;
            node->children.push_back(next);
        } while (takeKeyword(QLatin1String("OR")));
        return node;
    }

    std::shared_ptr<const FilterNode> parseAnd()
    {
        auto first = parsePrimary();
        if (failed_.failed()) return nullptr;
        if (!takeKeyword(QLatin1String("AND"))) return first;
        auto node = std::make_shared<FilterNode>();
        node->kind = FilterNode::And;
        node->children.push_back(first);
        do {
            auto next = parsePrimary();
            if (failed_.failed()) return nullptr;
            node->children.push_back(next);
        } while (takeKeyword(QLatin1String("AND")));
        return node;
    }

    std::shared_ptr<const FilterNode> parsePrimary()
    {
        skipBlanks();
        if (at_ < s_.size() && s_[at_] == QLatin1Char('(')) {
            if (++depth_ > kMaxNesting) {
                syntax(QStringLiteral("more than %1 nested parentheses").arg(kMaxNesting));
                return nullptr;
            }
            ++at_;
            auto inner = parseOr();
            --depth_;
            if (failed_.failed()) return nullptr;
            skipBlanks();
            if (at_ >= s_.size() || s_[at_] != QLatin1Char(')')) {
                syntax(QStringLiteral("missing closing parenthesis"));
                return nullptr;
            }
            ++at_;
            return inner;
        }
        return parseComparison();
    }

    // Whether the operator starts at at: =, < or >, or a blank followed by LIKE, IS or NOT.
    bool operatorAt(qsizetype at) const
    {
        const QChar ch = s_[at];
        if (ch == QLatin1Char('=') || ch == QLatin1Char('<') || ch == QLatin1Char('>')) return true;
        if (!ch.isSpace()) return false;
        qsizetype next = at;
        while (next < s_.size() && s_[next].isSpace()) ++next;
        return keywordAt(next, QLatin1String("LIKE")) || keywordAt(next, QLatin1String("IS")) ||
               keywordAt(next, QLatin1String("NOT"));
    }

    // The column text runs to the operator (see operatorAt) outside brackets and quotes.
    QString columnText()
    {
        const qsizetype start = at_;
        QChar closer;
        while (at_ < s_.size()) {
            const QChar ch = s_[at_];
            if (!closer.isNull()) {
                if (ch == closer) {
                    if (at_ + 1 < s_.size() && s_[at_ + 1] == closer)
                        ++at_;  // doubled: part of the name
                    else
                        closer = QChar();
                }
            } else if (ch == QLatin1Char('[')) {
                closer = QLatin1Char(']');
            } else if (ch == QLatin1Char('"') && at_ == start) {
                closer = QLatin1Char('"');
            } else if (operatorAt(at_)) {
                break;
            }
            ++at_;
        }
        return s_.mid(start, at_ - start).trimmed();
    }

    // The operator after a column: LIKE, NOT LIKE, IS [NOT] NULL or a comparison symbol; nullopt
    // after a syntax error.
    std::optional<Op> readOperator(const QString& name)
    {
        skipBlanks();
        if (takeKeyword(QLatin1String("LIKE"))) return Op::Like;
        if (takeKeyword(QLatin1String("NOT"))) {
            if (takeKeyword(QLatin1String("LIKE"))) return Op::NotLike;
            syntax(QStringLiteral("NOT must be followed by LIKE"));
            return std::nullopt;
        }
        if (takeKeyword(QLatin1String("IS"))) {
            const Op op = takeKeyword(QLatin1String("NOT")) ? Op::IsNotNull : Op::IsNull;
            if (takeKeyword(QLatin1String("NULL"))) return op;
            syntax(QStringLiteral("IS must be followed by NULL"));
            return std::nullopt;
        }
        static const struct {
            const char* symbol;
            Op op;
        } kSymbols[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge}, {"=", Op::Eq}, {"<", Op::Lt}, {">", Op::Gt}};
        const QStringView rest = QStringView(s_).mid(at_);
        for (const auto& k : kSymbols) {
            const QLatin1String symbol(k.symbol);
            if (rest.startsWith(symbol)) {
                at_ += symbol.size();
                return k.op;
            }
        }
        syntax(QStringLiteral("an operator is missing after \"%1\"").arg(name));
        return std::nullopt;
    }

    std::shared_ptr<const FilterNode> parseComparison()
    {
        const QString name = columnText();
        if (name.isEmpty()) {
            syntax(QStringLiteral("a column name is missing"));
            return nullptr;
        }
        auto node = std::make_shared<FilterNode>();
        node->column = resolveColumn(name, store_);
        if (node->column < 0) {
            if (!failed_.failed()) failed_ = itemNotFound("Filter", name);
            return nullptr;
        }
        const std::optional<Op> op = readOperator(name);
        if (!op) return nullptr;
        node->op = *op;
        if (*op == Op::IsNull || *op == Op::IsNotNull) return node;
        QVariant literal;
        if (!readLiteral(&literal)) return nullptr;
        if (!literal.isValid()) {  // Col = NULL, Col <> NULL
            if (*op != Op::Eq && *op != Op::Ne) {
                syntax(QStringLiteral("NULL can only be compared with = or <>"));
                return nullptr;
            }
            node->op = *op == Op::Eq ? Op::IsNull : Op::IsNotNull;
            return node;
        }
        if (!prepare(*node, literal) && !suitsKeptValues(*node)) {
            syntax(QStringLiteral("the value \"%1\" does not suit column \"%2\"").arg(literal.toString(), name));
            return nullptr;
        }
        return node;
    }

    // Reads 'text', #date#, a number, TRUE/FALSE or NULL (an invalid QVariant).
    bool readLiteral(QVariant* out)
    {
        skipBlanks();
        if (at_ >= s_.size()) {
            syntax(QStringLiteral("a value is missing"));
            return false;
        }
        const QChar ch = s_[at_];
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('#')) {
            QString text;
            for (++at_; at_ < s_.size(); ++at_) {
                if (s_[at_] == ch) {
                    if (ch == QLatin1Char('\'') && at_ + 1 < s_.size() && s_[at_ + 1] == ch) {
                        text += ch;
                        ++at_;
                        continue;
                    }
                    ++at_;
                    *out = ch == QLatin1Char('#') ? QVariant(QStringLiteral("#") + text) : QVariant(text);
                    return true;
                }
                text += s_[at_];
            }
            syntax(QStringLiteral("a quoted value is not closed"));
            return false;
        }
        if (takeKeyword(QLatin1String("NULL"))) {
            *out = QVariant();
            return true;
        }
        if (takeKeyword(QLatin1String("TRUE"))) {
            *out = QVariant(true);
            return true;
        }
        if (takeKeyword(QLatin1String("FALSE"))) {
            *out = QVariant(false);
            return true;
        }
        const qsizetype start = at_;
        while (at_ < s_.size() && (s_[at_].isDigit() || QStringLiteral("+-.eE").contains(s_[at_]))) ++at_;
        bool ok = false;
        const QString number = s_.mid(start, at_ - start);
        const double d = number.toDouble(&ok);
        if (!ok) {
            at_ = start;
            syntax(QStringLiteral("a value must be quoted or a number"));
            return false;
        }
        qint64 i = number.toLongLong(&ok);
        *out = ok ? QVariant(i) : QVariant(d);
        return true;
    }

    // Converts the literal to the form the column's cells are compared in.
    bool prepare(FilterNode& node, const QVariant& literal)
    {
        const CellKind kind = store_.kind(node.column);
        const bool like = node.op == Op::Like || node.op == Op::NotLike;
        QString text = literal.toString();
        const bool dateLiteral = literal.metaType().id() == QMetaType::QString && text.startsWith(QLatin1Char('#'));
        if (dateLiteral) text = text.mid(1);
        if (literal.metaType().id() == QMetaType::Bool)
            text = literal.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        const QByteArray utf8 = text.toUtf8();
        foldUtf8(std::string_view(utf8.constData(), size_t(utf8.size())), node.text);
        if (like || kind == CellKind::Text || kind == CellKind::Binary || kind == CellKind::Variant) {
            node.asText = true;
            return true;
        }
        node.asText = false;
        const FieldInfo& f = store_.field(node.column);
        if (kind == CellKind::Int) {
            if (literal.metaType().id() == QMetaType::Double) {
                node.useDouble = true;
                node.doubleValue = literal.toDouble();
                return true;
            }
            Result<QVariant> v = toFieldValue(FieldInfo{f.name, adBigInt, 0, f.attributes}, kind, QVariant(text));
            if (literal.metaType().id() == QMetaType::Bool) v = QVariant(qlonglong(literal.toBool() ? -1 : 0));
            if (!v) {
                bool ok = false;
                node.doubleValue = text.trimmed().toDouble(&ok);
                node.useDouble = ok;
                return ok;
            }
            node.intValue = v.value().toLongLong();
            return true;
        }
        Result<QVariant> v = toFieldValue(f, kind, dateLiteral ? QVariant(text) : literal);
        if (!v) return false;
        switch (kind) {
        case CellKind::Double:
        case CellKind::Decimal: node.doubleValue = v.value().toDouble(); break;
        case CellKind::Bool: node.intValue = v.value().toBool() ? 1 : 0; break;
        case CellKind::Date: node.intValue = wallMicros(v.value()); break;
        default: return false;
        }
        return true;
    }

    // A literal outside the column's type is still a fair question when the column keeps values
    // outside its type: "When = '31/01/2024'" finds the kept text.
    bool suitsKeptValues(FilterNode& node) const
    {
        if (node.asText || !store_.hasRaw(node.column)) return false;
        node.literalFits = false;
        node.useDouble = false;
        return true;
    }

public:
    // A column as written: its name itself, or a [bracketed] / "quoted" form of it.
    static int resolveColumn(const QString& written, const RecordsetStore& store)
    {
        int index = store.fieldIndex(written);
        if (index >= 0 || written.size() < 2) return index;
        const QChar open = written.front(), close = written.back();
        if (!((open == QLatin1Char('[') && close == QLatin1Char(']')) ||
              (open == QLatin1Char('"') && close == QLatin1Char('"'))))
            return -1;
        QString name;
        const QString inner = written.mid(1, written.size() - 2);
        for (qsizetype i = 0; i < inner.size(); ++i) {
            if (inner[i] == close) {
                if (i + 1 < inner.size() && inner[i + 1] == close)
                    ++i;
                else
                    return -1;  // not a single quoted name
            }
            name += inner[i];
        }
        return store.fieldIndex(name);
    }

private:
    // Groups nest at most this deep: parsing and matching recurse once per level.
    static constexpr int kMaxNesting = 256;

    const QString& s_;
    const RecordsetStore& store_;
    qsizetype at_ = 0;
    int depth_ = 0;
    Status failed_;
};

}  // namespace

Result<FilterExpression> FilterExpression::parse(const QString& text, const RecordsetStore& store)
{
    FilterExpression e;
    if (text.trimmed().isEmpty()) return e;
    Parser parser(text, store);
    auto root = parser.parseAll();
    if (!root) return root.status();
    e.root_ = root.value();
    return e;
}

bool FilterExpression::matches(const RecordsetStore& store, qint64 row) const
{
    return !root_ || root_->matches(store, row);
}

namespace {

// The items of a sort text, split at commas outside brackets and quotes; nullopt when a quoted
// name is not closed.
std::optional<QStringList> sortItems(const QString& text)
{
    QStringList items;
    QString current;
    QChar closer;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (!closer.isNull()) {
            if (ch == closer) {
                if (i + 1 < text.size() && text[i + 1] == closer)
                    current += ch, ++i;
                else
                    closer = QChar();
            }
        } else if (ch == QLatin1Char('[')) {
            closer = QLatin1Char(']');
        } else if (ch == QLatin1Char('"')) {
            closer = QLatin1Char('"');
        } else if (ch == QLatin1Char(',')) {
            items << current;
            current.clear();
            continue;
        }
        current += ch;
    }
    if (!closer.isNull()) return std::nullopt;
    items << current;
    return items;
}

// "Name", "Name ASC" or "Name DESC".
Result<SortKey> sortKey(QString item, const RecordsetStore& store)
{
    item = item.trimmed();
    SortKey key;
    const qsizetype blank = item.lastIndexOf(QRegularExpression(QStringLiteral("\\s")));
    if (blank > 0) {
        const QString last = item.mid(blank + 1);
        if (last.compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) key.descending = true;
        if (key.descending || last.compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0)
            item = item.left(blank).trimmed();
    }
    if (item.isEmpty()) return badArguments("Sort", QStringLiteral("A field name is missing."));
    key.column = Parser::resolveColumn(item, store);
    if (key.column < 0) return itemNotFound("Sort", item);
    return key;
}

}  // namespace

Result<std::vector<SortKey>> parseSort(const QString& text, const RecordsetStore& store)
{
    std::vector<SortKey> keys;
    const std::optional<QStringList> items = sortItems(text);
    if (!items) return badArguments("Sort", QStringLiteral("A quoted name is not closed."));
    if (items->size() == 1 && items->front().trimmed().isEmpty()) return keys;
    for (const QString& item : *items) {
        Result<SortKey> key = sortKey(item, store);
        if (!key) return key.status();
        keys.push_back(key.value());
    }
    return keys;
}

namespace {

// One sort key's values for the rows in their current order, so comparing touches flat arrays.
class SortColumn {
public:
    SortColumn(const RecordsetStore& store, const SortKey& key, const std::vector<quint32>& rows);

    // <0, 0 or >0 as row a (an index into the rows given) sorts before, with or after row b;
    // Nulls first, the key's direction not applied.
    int compare(quint32 a, quint32 b) const
    {
        if (nulls_[a] || nulls_[b]) return int(nulls_[b]) - int(nulls_[a]);
        if (mixed_ && (kept_[a] || kept_[b])) return compareMixed(a, b);
        if (text_) return compareText(a, b);
        if (isDouble_) return threeWay(doubles_[a], doubles_[b]);
        return threeWay(ints_[a], ints_[b]);
    }
    bool descending() const { return descending_; }

private:
    void load(const RecordsetStore& store, int column, size_t i, qint64 row);
    void appendText(size_t i, const std::string& folded);
    void computePrefixes();
    std::string_view key(size_t i) const { return std::string_view(bytes_).substr(offset_[i], length_[i]); }
    int compareText(quint32 a, quint32 b) const
    {
        const int cmp = threeWay(prefix_[a], prefix_[b]);
        if (cmp != 0 || (length_[a] <= common_ + 8 && length_[b] <= common_ + 8 && length_[a] == length_[b]))
            return cmp;
        return compareBytes(key(a), key(b));
    }
    // A row holding a kept value: rank first (see rawRank), then numbers by value and kept text
    // by its folded bytes.
    int compareMixed(quint32 a, quint32 b) const
    {
        const int rankA = kept_[a] == 2, rankB = kept_[b] == 2;
        if (rankA != rankB) return threeWay(rankA, rankB);
        if (rankA) return compareBytes(key(a), key(b));
        return threeWay(number(a), number(b));
    }
    double number(quint32 i) const { return kept_[i] ? keptNumbers_[i] : isDouble_ ? doubles_[i] : double(ints_[i]); }

    CellKind kind_;
    bool text_ = false;
    bool isDouble_ = false;
    bool descending_ = false;
    bool mixed_ = false;      // a typed key whose column keeps values outside its type
    std::vector<char> kept_;  // mixed: 0 typed, 1 kept number, 2 kept text or bytes
    std::vector<double> keptNumbers_;
    std::vector<char> nulls_;
    std::vector<qint64> ints_;     // Int, Bool, Date
    std::vector<double> doubles_;  // Double
    std::vector<quint64> prefix_;  // text: first 8 folded bytes after the common part, big-endian
    std::vector<quint64> offset_;  // text: into bytes
    std::vector<quint32> length_;
    std::string bytes_;
    size_t common_ = 0;           // text: leading bytes every value shares
    std::string plain_, folded_;  // scratch
};

SortColumn::SortColumn(const RecordsetStore& store, const SortKey& key, const std::vector<quint32>& rows)
    : kind_(store.kind(key.column)), descending_(key.descending)
{
    const size_t n = rows.size();
    const int c = key.column;
    text_ = kind_ == CellKind::Text || kind_ == CellKind::Binary || kind_ == CellKind::Variant;
    isDouble_ = kind_ == CellKind::Double || kind_ == CellKind::Decimal;  // exact decimals by their nearest double
    mixed_ = !text_ && store.hasRaw(c);
    nulls_.resize(n);
    if (mixed_) {
        kept_.resize(n);
        keptNumbers_.resize(n);
    }
    if (text_ || mixed_) {
        prefix_.resize(n);
        offset_.resize(n);
        length_.resize(n);
    }
    if (isDouble_)
        doubles_.resize(n);
    else if (!text_)
        ints_.resize(n);
    for (size_t i = 0; i < n; ++i) load(store, c, i, rows[i]);
    if (text_) computePrefixes();
}

void SortColumn::appendText(size_t i, const std::string& folded)
{
    offset_[i] = bytes_.size();
    length_[i] = quint32(folded.size());
    bytes_ += folded;
}

void SortColumn::load(const RecordsetStore& store, int c, size_t i, qint64 r)
{
    if ((nulls_[i] = store.isNull(c, r))) return;
    if (const QVariant* raw = mixed_ ? store.rawAt(c, r) : nullptr) {
        kept_[i] = char(1 + rawRank(kind_, raw));
        if (kept_[i] == 1) {
            keptNumbers_[i] = raw->toDouble();
            return;
        }
        rawText(*raw, plain_);
        foldUtf8(plain_, folded_);
        appendText(i, folded_);
    } else if (text_) {
        if (kind_ == CellKind::Text) {
            foldUtf8(store.bytesAt(c, r), folded_);
        } else {
            cellText(store, c, r, plain_);
            foldUtf8(plain_, folded_);
        }
        appendText(i, folded_);
    } else if (isDouble_) {
        doubles_[i] = kind_ == CellKind::Decimal ? store.decimalNumber(c, r) : store.doubleAt(c, r);
    } else {
        ints_[i] = kind_ == CellKind::Bool ? store.boolAt(c, r) : store.intAt(c, r);
    }
}

// The 8 bytes after the part every value shares ("Customer 1", "Customer 2") decide most
// comparisons without touching the key bytes.
void SortColumn::computePrefixes()
{
    const size_t n = nulls_.size();
    std::string_view first;
    bool haveFirst = false;
    size_t common = std::string::npos;
    for (size_t i = 0; i < n && common; ++i) {
        if (nulls_[i]) continue;
        const std::string_view k = key(i);
        if (!haveFirst) {
            first = k;
            haveFirst = true;
            common = k.size();
            continue;
        }
        size_t shared = 0;
        const size_t limit = std::min(common, k.size());
        while (shared < limit && k[shared] == first[shared]) ++shared;
        common = shared;
    }
    common_ = haveFirst ? common : 0;
    for (size_t i = 0; i < n; ++i) {
        if (nulls_[i]) continue;
        quint64 p = 0;
        for (size_t b = common_; b < common_ + 8; ++b)
            p = (p << 8) | (b < length_[i] ? static_cast<unsigned char>(bytes_[offset_[i] + b]) : 0u);
        prefix_[i] = p;
    }
}

}  // namespace

void sortRows(std::vector<quint32>& rows, const RecordsetStore& store, const std::vector<SortKey>& keys)
{
    std::vector<SortColumn> columns;
    columns.reserve(keys.size());
    for (const SortKey& key : keys) columns.emplace_back(store, key, rows);
    std::vector<quint32> order(rows.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        for (const SortColumn& column : columns) {
            if (const int cmp = column.compare(a, b)) return column.descending() ? cmp > 0 : cmp < 0;
        }
        return false;
    });
    std::vector<quint32> sorted(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) sorted[i] = rows[order[i]];
    rows.swap(sorted);
}

}  // namespace tvl::detail
