#include "FilterExpression.h"

#include "CellOrder.h"
#include "DataErrors.h"
#include "platform/runtime/Decimal.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>

namespace tvl::detail {

using namespace errors;

namespace {

enum class Op { Eq, Ne, Lt, Le, Gt, Ge, Like, NotLike, IsNull, IsNotNull };

QString doubleText(double d) { return QString::number(d, 'g', QLocale::FloatingPointShortest); }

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

// Cell of any kind as the text LIKE sees it.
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
    case CellKind::Variant: rawText(store.variantAt(c, r), out); return;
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

}  // namespace

struct FilterNode {
    enum Kind { And, Or, Compare } kind = Compare;
    std::vector<std::shared_ptr<const FilterNode>> children;
    // Compare
    int column = -1;
    Op op = Op::Eq;
    bool asText = true;  // compare folded text: a text column's cells, and LIKE
    std::string text;    // folded literal or pattern
    // The literal's key for the other comparisons, which follow the one order of values
    // (CellOrder.h); its text or digits are kept in keyStorage (the node is not moved once made).
    OrderKey key;
    std::string keyStorage;
    // A decimal literal that no double holds as the double nearest it: what a double cell is
    // compared with, as the engines read such a literal against a floating-point value (0.1 finds
    // the double 0.1, 9007199254740993.5 the double 9007199254740994).
    std::optional<OrderKey> nearestDouble;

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
            FoldText(store.bytesAt(column, r), folded);
        } else {
            cellText(store, column, r, raw);
            FoldText(raw, folded);
        }
        if (op == Op::Like) return globMatch(folded, text);
        if (op == Op::NotLike) return !globMatch(folded, text);
        return opHolds(op, CompareBytes(folded, text));
    }

    // A non-null cell against the literal, in the one order of values.
    bool matchesValue(const RecordsetStore& store, qint64 r) const
    {
        thread_local std::string storage;
        const OrderKey cell = cellOrderKey(store, column, r, storage);
        const bool real = cell.cls == OrderClass::Number && cell.number.form == OrderNumber::Real;
        return opHolds(op, CompareOrderKeys(cell, real && nearestDouble ? *nearestDouble : key));
    }
};

namespace {

// A literal as read: its value (a #date#'s text), its text and whether it was a #date#.
struct Literal {
    QVariant value;
    QString text;
    bool date = false;
};

// A number written in a literal as the key a column of this kind compares fastest and exactly: a
// whole number as one, a decimal a double holds exactly as that double (but in an exact number
// column, whose cells are digits too), any other by its digits.
OrderKey exactNumberKey(std::string_view canonical, CellKind kind, std::string& storage)
{
    storage.assign(canonical);
    const OrderNumber digits = OrderNumber::ofDigits(storage);
    bool exact = false;
    const double d = NearestDouble(digits, &exact);
    if (exact && d == std::trunc(d) && std::fabs(d) < 9.2e18)
        return OrderKey::ofNumber(OrderNumber::ofWhole(qint64(d)));
    if (exact && kind != CellKind::Decimal) return OrderKey::ofNumber(OrderNumber::ofReal(d));
    return OrderKey::ofNumber(digits);
}

// NaN and the infinities as the engines spell them.
std::optional<double> specialNumber(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("nan")) return std::nan("");
    if (t == QLatin1String("infinity") || t == QLatin1String("inf") || t == QLatin1String("+infinity")) return HUGE_VAL;
    if (t == QLatin1String("-infinity") || t == QLatin1String("-inf")) return -HUGE_VAL;
    return std::nullopt;
}

// A quoted literal in a column of a number kind: the number it writes, NaN or an infinity by its
// spelling, a money field's amount; nothing for any other text.
std::optional<OrderKey> numberOfText(const FieldInfo& field, CellKind kind, const QString& text, std::string& storage)
{
    const QByteArray utf8 = text.trimmed().toUtf8();
    const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
    std::string canonical(bytes.size() + 2, '\0');
    if (const size_t length = Decimal::canonicalInto(bytes, canonical.data(), canonical.size()))
        return exactNumberKey(std::string_view(canonical.data(), length), kind, storage);
    if (const std::optional<double> special = specialNumber(text)) return OrderKey::ofDouble(*special);
    if (field.type == adCurrency && Decimal::moneyAmount(bytes, canonical))
        return exactNumberKey(canonical, kind, storage);
    double d = 0;
    const auto [end, ec] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), d);
    if (ec == std::errc() && end == bytes.data() + bytes.size() && std::isfinite(d)) return OrderKey::ofDouble(d);
    return std::nullopt;
}

// A literal in a column of a number kind (integers, doubles, exact numbers).
std::optional<OrderKey> numberLiteral(const FieldInfo& field, CellKind kind, const Literal& literal,
                                      std::string& storage)
{
    if (literal.date) return std::nullopt;
    switch (literal.value.typeId()) {
    case QMetaType::LongLong: return OrderKey::ofNumber(OrderNumber::ofWhole(literal.value.toLongLong()));
    case QMetaType::Double: return OrderKey::ofDouble(literal.value.toDouble());
    case QMetaType::Bool:  // True is -1, as the designer writes it
        return OrderKey::ofNumber(OrderNumber::ofWhole(literal.value.toBool() ? -1 : 0));
    case QMetaType::QString: return numberOfText(field, kind, literal.text, storage);
    default: break;
    }
    if (IsDecimal(literal.value)) {
        const QByteArray digits = DecimalOf(literal.value).text.toLatin1();
        return exactNumberKey(std::string_view(digits.constData(), size_t(digits.size())), kind, storage);
    }
    return std::nullopt;
}

// A literal in a date column: a date, a time or a date and time it writes (its offset kept), or a
// number, which a date column may hold as it is.
std::optional<OrderKey> dateLiteral(const FieldInfo& field, const Literal& literal, std::string& storage)
{
    const int type = literal.value.typeId();
    if (!literal.date && (type == QMetaType::LongLong || type == QMetaType::Double || IsDecimal(literal.value)))
        return numberLiteral(field, CellKind::Double, literal, storage);
    if (type != QMetaType::QString) return std::nullopt;
    const Result<QVariant> moment = toFieldValue(field, CellKind::Date, QVariant(literal.text));
    if (!moment) return std::nullopt;
    return OrderKeyOf(moment.value(), storage);
}

// The literal's key in the column's order: converted to the column's type where the column has one
// (a quoted number in a number column is the number, as the engines read it), as written in a
// Variant column, whose cells keep each value's own class (a quoted '10' is a text there, not 10).
std::optional<OrderKey> literalKey(const FieldInfo& field, CellKind kind, const Literal& literal, std::string& storage)
{
    switch (kind) {
    case CellKind::Int:
    case CellKind::Double:
    case CellKind::Decimal: return numberLiteral(field, kind, literal, storage);
    case CellKind::Bool: {
        const Result<QVariant> v = toFieldValue(field, kind, literal.value);
        if (!v) return std::nullopt;
        return OrderKey::ofNumber(OrderNumber::ofWhole(v.value().toBool() ? 1 : 0));
    }
    case CellKind::Date: return dateLiteral(field, literal, storage);
    case CellKind::Binary: {
        if (literal.value.typeId() != QMetaType::QString) return std::nullopt;
        storage = literal.text.toStdString();
        return OrderKey::ofBytes(OrderClass::Binary, storage);
    }
    case CellKind::Variant:
        if (literal.date) return dateLiteral(FieldInfo{field.name, adDBTimeStamp}, literal, storage);
        return OrderKeyOf(literal.value, storage);
    case CellKind::Text: break;
    }
    return std::nullopt;
}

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
        return readNumber(out);
    }

    // A number: every digit counts, a whole number in 64 bits, else the exact decimal (of any
    // length), else (an exponent) the double.
    bool readNumber(QVariant* out)
    {
        const qsizetype start = at_;
        while (at_ < s_.size() && (s_[at_].isDigit() || QStringLiteral("+-.eE").contains(s_[at_]))) ++at_;
        const QString number = s_.mid(start, at_ - start);
        bool ok = false;
        if (const qint64 i = number.toLongLong(&ok); ok) {
            *out = QVariant(i);
            return true;
        }
        if (const std::optional<Decimal> exact = Decimal::fromText(number)) {
            *out = DecimalValue(*exact);
            return true;
        }
        const double d = number.toDouble(&ok);
        if (!ok) {
            at_ = start;
            syntax(QStringLiteral("a value must be quoted or a number"));
            return false;
        }
        *out = QVariant(d);
        return true;
    }

    // The literal's folded text (for LIKE and text columns) and its key in the column's order.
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
        FoldText(std::string_view(utf8.constData(), size_t(utf8.size())), node.text);
        if (like || kind == CellKind::Text) {
            node.asText = true;
            return true;
        }
        node.asText = false;
        const Literal written{dateLiteral ? QVariant(text) : literal, text, dateLiteral};
        std::optional<OrderKey> key = literalKey(store_.field(node.column), kind, written, node.keyStorage);
        if (!key) return false;
        node.key = *key;
        if (key->cls == OrderClass::Number && key->number.form == OrderNumber::Digits)
            node.nearestDouble = OrderKey::ofDouble(NearestDouble(key->number));
        return true;
    }

    // A literal outside the column's type is still a fair question when the column keeps values
    // outside its type: "When = '31/01/2024'" finds the kept text.
    bool suitsKeptValues(FilterNode& node) const
    {
        if (node.asText || !store_.hasRaw(node.column)) return false;
        node.key = OrderKey::ofBytes(OrderClass::Text, node.text);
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

int resolveColumn(const QString& written, const RecordsetStore& store) { return Parser::resolveColumn(written, store); }

}  // namespace tvl::detail
