#include "RecordsetFile.h"

#include "Recordset.h"
#include "DataErrors.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Errors.h"
#include "platform/runtime/WellFormedText.h"
#include "platform/runtime/WorkFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

namespace tvl {

namespace detail {

namespace {

constexpr const char* kFormat = "tvl-recordset";
constexpr int kVersion = 1;
constexpr size_t kFlushAt = size_t(1) << 20;

// ---------------------------------------------------------------- writing

void appendJsonString(std::string& out, std::string_view s)
{
    static const char hex[] = "0123456789abcdef";
    out.push_back('"');
    size_t run = 0;  // start of the bytes not yet copied
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        if (ch >= 0x20 && ch != '"' && ch != '\\') continue;
        out.append(s.data() + run, i - run);
        run = i + 1;
        switch (ch) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            out += "\\u00";
            out.push_back(hex[ch >> 4]);
            out.push_back(hex[ch & 15]);
        }
    }
    out.append(s.data() + run, s.size() - run);
    out.push_back('"');
}

void appendJsonString(std::string& out, const QString& s)
{
    const QByteArray utf8 = s.toUtf8();
    appendJsonString(out, std::string_view(utf8.constData(), size_t(utf8.size())));
}

// A text cell's bytes as the cell reads (an engine may have handed bytes that are not UTF-8, which
// the cell reads with replacement characters): files hold only valid UTF-8, which reads back.
void appendTextBytes(std::string& out, std::string_view bytes)
{
    if (FirstInvalidUtf8(bytes.data(), qsizetype(bytes.size())) < 0)
        appendJsonString(out, bytes);
    else
        appendJsonString(out, QString::fromUtf8(bytes.data(), qsizetype(bytes.size())));
}

template <class T>
void appendNumber(std::string& out, T v)
{
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, end);
}

void appendDouble(std::string& out, double v)
{
    if (std::isnan(v))
        out += "\"NaN\"";
    else if (std::isinf(v))
        out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    else
        appendNumber(out, v);
}

// A finite double written so that it reads back as a double, never as an integer: 3.0, not 3.
void appendFractional(std::string& out, double v)
{
    const size_t start = out.size();
    appendNumber(out, v);
    if (out.find_first_of(".eE", start) == std::string::npos) out += ".0";
}

void appendKeptBytes(std::string& out, const QByteArray& bytes)
{
    const QByteArray base64 = bytes.toBase64();
    out += "{\"keptBytes\":\"";
    out.append(base64.constData(), size_t(base64.size()));
    out += "\"}";
}

// An exact decimal outside a field of its own type: {"decimal":"12345678901234567890.5"}.
void appendDecimalObject(std::string& out, const QVariant& v)
{
    out += "{\"decimal\":";
    appendJsonString(out, DecimalOf(v).text);
    out += "}";
}

// A Variant cell keeps its value's type through the file: integers and finite doubles as JSON
// numbers (doubles always with a fraction or an exponent), other doubles as {"double":"NaN"},
// exact decimals as {"decimal":"1.50"}, bytes as {"keptBytes":base64} (as text they came back as a
// string, and not byte for byte), texts as strings. A value of any other type is not written
// (false): it would read back as another value.
bool appendVariant(std::string& out, const QVariant& v)
{
    if (IsDecimal(v)) {
        appendDecimalObject(out, v);
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::QByteArray: appendKeptBytes(out, v.toByteArray()); return true;
    case QMetaType::Bool: out += v.toBool() ? "true" : "false"; return true;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Short: appendNumber(out, v.toLongLong()); return true;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isfinite(d)) {
            appendFractional(out, d);
        } else {
            out += "{\"double\":";
            appendDouble(out, d);
            out += "}";
        }
        return true;
    }
    case QMetaType::QString: appendJsonString(out, v.toString()); return true;
    default: return false;
    }
}

// An exact number field's cell in its own form: a whole number as an integer, a double with a
// fraction or an exponent (or as "NaN"), an exact decimal as its text, which no double rounds.
void appendDecimal(std::string& out, const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::LongLong: appendNumber(out, v.toLongLong()); return;
    case QMetaType::Double:
        if (std::isfinite(v.toDouble()))
            appendFractional(out, v.toDouble());
        else
            appendDouble(out, v.toDouble());
        return;
    default: appendJsonString(out, v.toString());
    }
}

// A value kept outside its field's type, in an object so that it cannot be read back as a typed
// cell; false for one that would not read back the same.
bool appendKept(std::string& out, const QVariant& v, CellKind kind)
{
    if (IsMoment(v)) {  // an offset, infinity, 24:00:00, a far year: its text, which a date field reads back
        if (kind != CellKind::Date) return false;
        appendJsonString(out, v.toString());
        return true;
    }
    if (IsDecimal(v)) {
        appendDecimalObject(out, v);
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::QByteArray: appendKeptBytes(out, v.toByteArray()); return true;
    case QMetaType::Double: {
        const double d = v.toDouble();
        out += std::isfinite(d) ? "{\"kept\":" : "{\"double\":";
        if (std::isfinite(d))
            appendFractional(out, d);  // reads back as a double
        else
            appendDouble(out, d);
        out += "}";
        return true;
    }
    default: {
        const size_t start = out.size();
        out += "{\"kept\":";
        if (!appendVariant(out, v)) {
            out.resize(start);
            return false;
        }
        out += "}";
        return true;
    }
    }
}

// A date cell as ISO 8601 text; false where the text would not read back as the same moment (a year
// beyond the expanded form's five digits).
bool appendDate(std::string& out, qint64 us)
{
    const size_t start = out.size() + 1;
    out.push_back('"');
    appendIsoDate(out, us);
    qint64 back = 0;
    if (out[start] != '+' && out[start] != '-') {
        out.push_back('"');
        return true;
    }
    const bool same = parseExpandedIsoDate(std::string_view(out).substr(start), &back) && back == us;
    out.push_back('"');
    return same;
}

// A cell in the form that reads back as the same value; false (with what was written of it) for a
// value no form of the file holds.
bool appendCell(std::string& out, const RecordsetStore& store, int c, qint64 r)
{
    if (store.isNull(c, r)) {
        out += "null";
        return true;
    }
    if (const QVariant* kept = store.rawAt(c, r)) return appendKept(out, *kept, store.kind(c));
    switch (store.kind(c)) {
    case CellKind::Int: appendNumber(out, store.intAt(c, r)); break;
    case CellKind::Double: appendDouble(out, store.doubleAt(c, r)); break;
    case CellKind::Decimal: appendDecimal(out, store.decimalAt(c, r)); break;
    case CellKind::Bool: out += store.boolAt(c, r) ? "true" : "false"; break;
    case CellKind::Date: return appendDate(out, store.dateAt(c, r));
    case CellKind::Text: appendTextBytes(out, store.bytesAt(c, r)); break;
    case CellKind::Binary: {
        const std::string_view b = store.bytesAt(c, r);
        const QByteArray base64 = QByteArray(b.data(), qsizetype(b.size())).toBase64();
        out.push_back('"');
        out.append(base64.constData(), size_t(base64.size()));
        out.push_back('"');
        break;
    }
    case CellKind::Variant: return appendVariant(out, store.variantAt(c, r));
    }
    return true;
}

// Why a cell cannot be written: the field, the row and the value's type.
QString unwritableCell(const RecordsetStore& store, int c, qint64 row, qint64 written)
{
    const QVariant v = store.value(c, row);
    return QStringLiteral("the value \"%1\" (%2) of field \"%3\" in row %4 has no form in a recordset file that "
                          "reads back as the same value")
        .arg(v.toString(), QString::fromLatin1(v.typeName()), store.field(c).name)
        .arg(written + 1);
}

// ---------------------------------------------------------------- reading

// A strict JSON reader over the whole document, filling the store as it goes.
class Reader {
public:
    Reader(const char* data, size_t size, QString origin)
        : p_(data), begin_(data), end_(data + size), origin_(std::move(origin))
    {}

    Result<std::shared_ptr<RecordsetStore>> read()
    {
        store_ = std::make_shared<RecordsetStore>();
        if (!readDocument()) return error_;
        return store_;
    }

private:
    bool fail(const QString& what)
    {
        if (!error_.failed()) error_ = errors::notRecordsetFile(origin_, what);
        return false;
    }
    bool failAt(const QString& what) { return fail(QStringLiteral("%1 at byte %2").arg(what).arg(p_ - begin_)); }

    void ws()
    {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool expect(char ch)
    {
        ws();
        if (p_ < end_ && *p_ == ch) {
            ++p_;
            return true;
        }
        return failAt(p_ >= end_ ? QStringLiteral("the document ends early")
                                 : QStringLiteral("'%1' expected").arg(QLatin1Char(ch)));
    }
    bool peek(char ch)
    {
        ws();
        return p_ < end_ && *p_ == ch;
    }
    bool literal(const char* word)
    {
        const size_t n = std::strlen(word);
        if (size_t(end_ - p_) < n || std::memcmp(p_, word, n) != 0) return failAt(QStringLiteral("unknown value"));
        p_ += n;
        return true;
    }

    static void appendUtf8(std::string& out, unsigned cp)
    {
        if (cp < 0x80)
            out.push_back(char(cp));
        else if (cp < 0x800) {
            out.push_back(char(0xC0 | (cp >> 6)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(char(0xE0 | (cp >> 12)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (cp >> 18)));
            out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(char(0x80 | (cp & 0x3F)));
        }
    }

    bool hex4(unsigned* v)
    {
        if (end_ - p_ < 4) return failAt(QStringLiteral("bad \\u escape"));
        unsigned r = 0;
        for (int i = 0; i < 4; ++i) {
            const char ch = *p_++;
            r <<= 4;
            if (ch >= '0' && ch <= '9')
                r |= unsigned(ch - '0');
            else if (ch >= 'a' && ch <= 'f')
                r |= unsigned(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F')
                r |= unsigned(ch - 'A' + 10);
            else
                return failAt(QStringLiteral("bad \\u escape"));
        }
        *v = r;
        return true;
    }

    // The escape after a backslash, appended to scratch_.
    bool escape()
    {
        switch (*p_++) {
        case '"': scratch_.push_back('"'); return true;
        case '\\': scratch_.push_back('\\'); return true;
        case '/': scratch_.push_back('/'); return true;
        case 'b': scratch_.push_back('\b'); return true;
        case 'f': scratch_.push_back('\f'); return true;
        case 'n': scratch_.push_back('\n'); return true;
        case 'r': scratch_.push_back('\r'); return true;
        case 't': scratch_.push_back('\t'); return true;
        case 'u': return unicodeEscape();
        default: return failAt(QStringLiteral("bad escape in a string"));
        }
    }

    // \uXXXX, a surrogate pair joined. A lone surrogate is no character: the file is refused
    // (WellFormedText.h), as a text that a converter would change on its way on.
    bool unicodeEscape()
    {
        const char* at = p_ - 2;
        unsigned cp = 0;
        if (!hex4(&cp)) return false;
        if (cp >= 0xD800 && cp < 0xDC00 && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
            const char* save = p_;
            p_ += 2;
            unsigned low = 0;
            if (!hex4(&low)) return false;
            if (low >= 0xDC00 && low < 0xE000)
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            else
                p_ = save;
        }
        if (cp >= 0xD800 && cp < 0xE000) {
            p_ = at;
            return failAt(
                QStringLiteral("a lone surrogate, \\u%1, in a string").arg(QString::number(cp, 16).toUpper()));
        }
        appendUtf8(scratch_, cp);
        return true;
    }

    // The bytes of a string are valid UTF-8 (WellFormedText.h): a text that is not is refused
    // where it enters, never replaced on its way on.
    bool wellFormed(const char* from, std::string_view bytes)
    {
        const qsizetype bad = FirstInvalidUtf8(bytes.data(), qsizetype(bytes.size()));
        if (bad < 0) return true;
        p_ = from;
        return failAt(QStringLiteral("a string that is not valid UTF-8 (byte %1 of it)").arg(bad + 1));
    }

    // A string at the cursor; the view points into the document when it has no escapes.
    bool string(std::string_view* out)
    {
        if (!expect('"')) return false;
        const char* start = p_;
        while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) ++p_;
        if (p_ < end_ && *p_ == '"') {
            *out = std::string_view(start, size_t(p_ - start));
            if (!wellFormed(start - 1, *out)) return false;
            ++p_;
            return true;
        }
        scratch_.assign(start, size_t(p_ - start));
        while (p_ < end_) {
            const char ch = *p_++;
            if (ch == '"') {
                *out = scratch_;
                return wellFormed(start - 1, *out);
            }
            if (static_cast<unsigned char>(ch) < 0x20) return failAt(QStringLiteral("control character in a string"));
            if (ch != '\\') {
                scratch_.push_back(ch);
                continue;
            }
            if (p_ >= end_) break;
            if (!escape()) return false;
        }
        return failAt(QStringLiteral("a string is not closed"));
    }

    // Skips a run of decimal digits; false when none stands at the cursor.
    bool digits()
    {
        const char* from = p_;
        while (p_ < end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        return p_ > from;
    }

    // A number's optional fraction and exponent: (.[0-9]+)?([eE][+-]?[0-9]+)?
    bool fractionAndExponent()
    {
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!digits()) return failAt(QStringLiteral("a malformed number"));
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return failAt(QStringLiteral("a malformed number"));
        }
        return true;
    }

    // A JSON number: -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
    bool number(std::string_view* out)
    {
        ws();
        const char* start = p_;
        if (p_ < end_ && *p_ == '-') ++p_;
        if (p_ < end_ && *p_ == '0')
            ++p_;
        else if (!digits())
            return failAt(p_ > start || (p_ < end_ && *p_ && std::strchr("+.eE", *p_))
                              ? QStringLiteral("a malformed number")
                              : QStringLiteral("a value expected"));
        if (!fractionAndExponent()) return false;
        if (p_ < end_ && std::strchr("0123456789+-.eE", *p_) && *p_)
            return failAt(QStringLiteral("a malformed number"));
        *out = std::string_view(start, size_t(p_ - start));
        return true;
    }

    // A number's value: an integer when written without fraction or exponent, within 64 bits a
    // whole number and beyond them (a file of an earlier version) an exact decimal with every digit;
    // else a double; false for a double beyond the range of doubles.
    static bool numberValue(std::string_view text, QVariant* v)
    {
        const char* last = text.data() + text.size();
        if (text.find_first_of(".eE") == std::string_view::npos) {
            qint64 i = 0;
            const auto [end, ec] = std::from_chars(text.data(), last, i);
            if (ec == std::errc() && end == last) {
                *v = qlonglong(i);
                return true;
            }
            const std::optional<Decimal> digits = Decimal::fromText(text);
            if (!digits) return false;
            *v = DecimalValue(*digits);
            return true;
        }
        double d;
        auto [end, ec] = std::from_chars(text.data(), last, d);
        if (ec != std::errc() || end != last) return false;
        *v = d;
        return true;
    }

    bool integer(qint64* v)
    {
        std::string_view text;
        if (!number(&text)) return false;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), *v);
        if (ec != std::errc() || end != text.data() + text.size()) return failAt(QStringLiteral("an integer expected"));
        return true;
    }

    // Any value, checked and discarded (members this version does not use).
    bool skipValue(int depth = 0)
    {
        if (depth > 64) return failAt(QStringLiteral("nesting too deep"));
        ws();
        if (p_ >= end_) return failAt(QStringLiteral("the document ends early"));
        std::string_view ignored;
        switch (*p_) {
        case '"': return string(&ignored);
        case 'n': return literal("null");
        case 't': return literal("true");
        case 'f': return literal("false");
        case '[':
        case '{': {
            const bool object = *p_ == '{';
            const char close = object ? '}' : ']';
            ++p_;
            if (peek(close)) {
                ++p_;
                return true;
            }
            do {
                if (object && !(string(&ignored) && expect(':'))) return false;
                if (!skipValue(depth + 1)) return false;
            } while (peek(',') && ++p_);
            return expect(close);
        }
        default: return number(&ignored);
        }
    }

    // The members of the object at the cursor: onMember gets each key with the cursor before its
    // value, reads the value and returns false to stop.
    template <class OnMember>
    bool members(OnMember&& onMember)
    {
        if (!expect('{')) return false;
        if (!peek('}')) {
            do {
                std::string_view key;
                if (!string(&key) || !expect(':')) return false;
                if (!onMember(key)) return false;
            } while (peek(',') && ++p_);
        }
        return expect('}');
    }

    struct DocumentParts {
        bool format = false, version = false, fields = false, rows = false;
        const char* deferredRows = nullptr;  // rows met before the fields
    };

    bool readDocument()
    {
        ws();
        if (p_ >= end_) return fail(QStringLiteral("the file is empty"));
        if (*p_ != '{') return fail(QStringLiteral("it does not start with a JSON object"));
        DocumentParts parts;
        if (!members([&](std::string_view key) { return readDocumentMember(key, parts); })) return false;
        ws();
        if (p_ != end_) return failAt(QStringLiteral("text after the document"));
        if (!parts.format) return fail(QStringLiteral("no format"));
        if (!parts.version) return fail(QStringLiteral("no version"));
        if (!parts.fields) return fail(QStringLiteral("no fields"));
        if (!parts.rows) return fail(QStringLiteral("no rows"));
        if (parts.deferredRows) {
            p_ = parts.deferredRows;
            return readRows();
        }
        return true;
    }

    bool readDocumentMember(std::string_view key, DocumentParts& parts)
    {
        if (key == "format") return readFormat() && (parts.format = true);
        if (key == "version") return readVersion() && (parts.version = true);
        if (key == "fields") return readFields() && (parts.fields = true);
        if (key != "rows") return skipValue();
        parts.rows = true;
        if (parts.fields) return readRows();
        ws();  // rows before fields: come back once the fields are known
        parts.deferredRows = p_;
        return skipValue();
    }

    bool readFormat()
    {
        std::string_view format;
        if (!peek('"')) return fail(QStringLiteral("the format is not a string"));
        if (!string(&format)) return false;
        if (format != kFormat)
            return fail(
                QStringLiteral("format \"%1\"").arg(QString::fromUtf8(format.data(), qsizetype(format.size()))));
        return true;
    }

    bool readVersion()
    {
        qint64 version;
        if (!integer(&version)) return false;
        if (version != kVersion) return fail(QStringLiteral("version %1 is not supported").arg(version));
        return true;
    }

    bool readFields()
    {
        if (!expect('[')) return false;
        if (peek(']')) return fail(QStringLiteral("no fields"));
        do {
            if (!readField()) return false;
        } while (peek(',') && ++p_);
        return expect(']');
    }

    bool readField()
    {
        FieldInfo f;
        bool haveName = false, haveType = false;
        const bool read = members([&](std::string_view key) {
            if (key == "name") return readFieldName(&f) && (haveName = true);
            if (key == "type") return readFieldNumber(&f.type) && (haveType = true);
            if (key == "definedSize") return readDefinedSize(&f.definedSize);
            if (key == "attributes") return readFieldNumber(&f.attributes);
            return skipValue();
        });
        if (!read) return false;
        if (!haveName || !haveType) return fail(QStringLiteral("a field without name or type"));
        if (store_->appendField(f).failed())
            return fail(QStringLiteral("the field name \"%1\" is repeated").arg(f.name));
        return true;
    }

    bool readFieldName(FieldInfo* f)
    {
        std::string_view name;
        if (!string(&name)) return false;
        f->name = QString::fromUtf8(name.data(), qsizetype(name.size()));
        return true;
    }

    bool readFieldNumber(int* out)
    {
        qint64 v = 0;
        if (!integer(&v)) return false;
        *out = int(v);
        return true;
    }

    bool readDefinedSize(long* out)
    {
        qint64 v = 0;
        if (!integer(&v)) return false;
        if (v < 0) return fail(QStringLiteral("a negative defined size"));
        *out = long(v);
        return true;
    }

    // A whole number of an integer field that no 64 bits hold: refused, never rounded or cut.
    bool beyondIntegers(int c, std::string_view text)
    {
        return failAt(QStringLiteral("the whole number %1 of field \"%2\" in row %3 is beyond the 64 bits of its type")
                          .arg(QString::fromLatin1(text.data(), qsizetype(text.size())), store_->field(c).name)
                          .arg(store_->rowCount() + 1));
    }

    bool badCell(int c)
    {
        return failAt(QStringLiteral("a value of field \"%1\" in row %2 does not suit its type")
                          .arg(store_->field(c).name)
                          .arg(store_->rowCount() + 1));
    }

    bool readCell(int c, qint64 r)
    {
        ws();
        if (p_ >= end_) return failAt(QStringLiteral("the document ends early"));
        const char ch = *p_;
        if (ch == 'n') return literal("null");  // the prepared cell is Null already
        if (ch == '{') return readKept(c, r);
        if (ch == 't' || ch == 'f') return readBoolCell(c, r, ch == 't');
        std::string_view text;
        if (ch == '"') return string(&text) && storeTextCell(c, r, text);
        return number(&text) && storeNumberCell(c, r, text);
    }

    bool readBoolCell(int c, qint64 r, bool v)
    {
        if (!literal(v ? "true" : "false")) return false;
        switch (store_->kind(c)) {
        case CellKind::Bool: store_->setBool(c, r, v); return true;
        case CellKind::Int: {
            // True is -1 where the field's type holds it, 1 in an unsigned field.
            const bool holdsMinusOne = fitsIntegerType(store_->field(c).type, -1);
            store_->setInt(c, r, v ? (holdsMinusOne ? -1 : 1) : 0);
            return true;
        }
        case CellKind::Variant: store_->setVariant(c, r, QVariant(v)); return true;
        case CellKind::Text: store_->setBytes(c, r, v ? "True" : "False", v ? 4 : 5); return true;
        default: return badCell(c);
        }
    }

    // Base64 text as bytes; nullopt when it is not base64.
    static std::optional<QByteArray> base64Bytes(std::string_view text)
    {
        auto decoded = QByteArray::fromBase64Encoding(QByteArray(text.data(), qsizetype(text.size())),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) return std::nullopt;
        return decoded.decoded;
    }

    // NaN and the infinities, which JSON has no number for, written as text.
    static std::optional<double> specialDouble(std::string_view text)
    {
        if (text == "NaN") return std::nan("");
        if (text == "Infinity") return HUGE_VAL;
        if (text == "-Infinity") return -HUGE_VAL;
        return std::nullopt;
    }

    bool storeTextCell(int c, qint64 r, std::string_view text)
    {
        switch (store_->kind(c)) {
        case CellKind::Date: {
            // A year outside 0 to 9999 in the expanded form this program writes; any other text
            // (-infinity and the other moments kept with their value too) as a date field reads it.
            qint64 us = 0;
            if (!text.empty() && (text[0] == '-' || text[0] == '+') && parseExpandedIsoDate(text, &us)) {
                store_->setDate(c, r, us);
                return true;
            }
            return store_->setFromText(c, r, text) || badCell(c);
        }
        case CellKind::Text: store_->setBytes(c, r, text.data(), text.size()); return true;
        case CellKind::Binary: {
            const std::optional<QByteArray> bytes = base64Bytes(text);
            if (!bytes) return badCell(c);
            store_->setBytes(c, r, bytes->constData(), size_t(bytes->size()));
            return true;
        }
        case CellKind::Double:
            if (const std::optional<double> d = specialDouble(text)) {
                store_->setDouble(c, r, *d);
                return true;
            }
            return store_->setFromText(c, r, text) || badCell(c);
        case CellKind::Decimal:
            if (const std::optional<double> d = specialDouble(text)) {
                store_->setDecimalDouble(c, r, *d);
                return true;
            }
            return store_->setFromText(c, r, text) || badCell(c);
        case CellKind::Variant:
            store_->setVariant(c, r, QVariant(QString::fromUtf8(text.data(), qsizetype(text.size()))));
            return true;
        default: return store_->setFromText(c, r, text) || badCell(c);
        }
    }

    bool storeNumberCell(int c, qint64 r, std::string_view text)
    {
        const CellKind kind = store_->kind(c);
        if (kind == CellKind::Text) return store_->setFromText(c, r, text) || badCell(c);
        QVariant v;
        if (!numberValue(text, &v)) return badCell(c);
        switch (kind) {
        case CellKind::Int:
            if (v.metaType().id() == QMetaType::LongLong && fitsIntegerType(store_->field(c).type, v.toLongLong())) {
                store_->setInt(c, r, v.toLongLong());
                return true;
            }
            if (IsDecimal(v)) return beyondIntegers(c, text);
            return store_->setFromText(c, r, text) || badCell(c);
        case CellKind::Double: {
            // Read as a double, not through the integer a fraction-less text gives: "-0" is -0.0.
            double d;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
            if (ec != std::errc() || end != text.data() + text.size()) return badCell(c);
            store_->setDouble(c, r, d);
            return true;
        }
        case CellKind::Decimal:  // a whole number that no 64 bits hold keeps its digits
            store_->setValue(c, r, v);
            return true;
        case CellKind::Bool: store_->setBool(c, r, v.toDouble() != 0); return true;
        case CellKind::Variant: store_->setVariant(c, r, v); return true;
        default: return badCell(c);
        }
    }

    // "NaN", "Infinity", "-Infinity" or a number: a double.
    bool doubleValue(int c, QVariant* v)
    {
        std::string_view text;
        if (p_ < end_ && *p_ == '"') {
            if (!string(&text)) return false;
            const std::optional<double> d = specialDouble(text);
            if (!d) return badCell(c);
            *v = *d;
            return true;
        }
        if (!number(&text)) return false;
        double d;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (ec != std::errc() || end != text.data() + text.size()) return badCell(c);
        *v = d;
        return true;
    }

    // The text of an exact decimal: a Decimal.
    bool decimalValue(int c, QVariant* v)
    {
        std::string_view text;
        if (p_ >= end_ || *p_ != '"') return badCell(c);
        if (!string(&text)) return false;
        const std::optional<Decimal> digits = Decimal::fromText(text);
        if (!digits) return badCell(c);
        *v = DecimalValue(*digits);
        return true;
    }

    // {"kept": value} or {"keptBytes": base64}: a value kept outside its field's type.
    // {"double": value}: a double that JSON has no number for (NaN, infinities) in a Variant
    // field, or kept in a field of another type. {"decimal": text}: an exact decimal in a Variant
    // field, or kept in a field of another type.
    bool readKept(int c, qint64 r)
    {
        QVariant kept;
        bool have = false, isDouble = false, isDecimal = false;
        const bool read = members([&](std::string_view keyView) {
            const std::string key(keyView);  // string() reuses its buffer for the value
            ws();
            if (key == "kept" || key == "keptBytes") {
                if (have || p_ >= end_) return badCell(c);
                have = true;
                return readKeptValue(c, key == "keptBytes", &kept);
            }
            if (key == "double") {
                if (have) return badCell(c);
                have = isDouble = true;
                return doubleValue(c, &kept);
            }
            if (key == "decimal") {
                if (have) return badCell(c);
                have = isDecimal = true;
                return decimalValue(c, &kept);
            }
            return skipValue();
        });
        if (!read) return false;
        if (!have) return badCell(c);
        storeObjectValue(c, r, kept,
                         isDouble    ? ObjectForm::Double
                         : isDecimal ? ObjectForm::Decimal
                                     : ObjectForm::Kept);
        return true;
    }

    // The value of an object cell: a double or an exact decimal in a field that holds it as its
    // own, any other (or those in other fields) kept outside the field's type.
    enum class ObjectForm { Kept, Double, Decimal };
    void storeObjectValue(int c, qint64 r, const QVariant& v, ObjectForm form)
    {
        const CellKind kind = store_->kind(c);
        if (form != ObjectForm::Kept && kind == CellKind::Variant)
            store_->setVariant(c, r, v);
        else if (form == ObjectForm::Decimal && kind == CellKind::Decimal)
            store_->setValue(c, r, v);
        else if (form == ObjectForm::Double && kind == CellKind::Double)
            store_->setDouble(c, r, v.toDouble());
        else if (form == ObjectForm::Double && kind == CellKind::Decimal)
            store_->setDecimalDouble(c, r, v.toDouble());
        else
            store_->setRaw(c, r, v);
    }

    // The value of "kept" (text, true or false, or a number) or of "keptBytes" (base64 text).
    bool readKeptValue(int c, bool bytes, QVariant* kept)
    {
        std::string_view text;
        if (bytes || *p_ == '"') {
            if (*p_ != '"' || !string(&text)) return error_.failed() ? false : badCell(c);
            if (!bytes) {
                *kept = QString::fromUtf8(text.data(), qsizetype(text.size()));
                return true;
            }
            const std::optional<QByteArray> decoded = base64Bytes(text);
            if (!decoded) return badCell(c);
            *kept = *decoded;
            return true;
        }
        if (*p_ == 't' || *p_ == 'f') {
            const bool v = *p_ == 't';
            if (!literal(v ? "true" : "false")) return false;
            *kept = v;
            return true;
        }
        if (!number(&text)) return false;
        return numberValue(text, kept) || badCell(c);
    }

    bool readRows()
    {
        if (!expect('[')) return false;
        if (peek(']')) {
            ++p_;
            return true;
        }
        const int columns = store_->fieldCount();
        do {
            if (!expect('[')) return false;
            store_->prepareRow();
            const qint64 r = store_->rowCount();
            for (int c = 0; c < columns; ++c) {
                if (c > 0 && !peek(','))
                    return fail(QStringLiteral("row %1 has %2 values for %3 fields").arg(r + 1).arg(c).arg(columns));
                if (c > 0) ++p_;
                if (!readCell(c, r)) return false;
            }
            if (!peek(']')) return failAt(QStringLiteral("row %1 has more values than fields").arg(r + 1));
            ++p_;
            store_->commitRow();
        } while (peek(',') && ++p_);
        return expect(']');
    }

    const char* p_;
    const char* begin_;
    const char* end_;
    QString origin_;
    std::shared_ptr<RecordsetStore> store_;
    std::string scratch_;
    Status error_;
};

// The whole document in pieces of about kFlushAt bytes; false as soon as the sink refuses one, or
// at a cell that no form of the file holds (why in `unwritable`, nothing more handed to the sink).
bool writeDocument(const RecordsetStore& store, const std::function<bool(std::string_view)>& sink, QString* unwritable)
{
    std::string out;
    out.reserve(kFlushAt + 4096);
    auto flush = [&]() {
        if (out.empty()) return true;
        const bool ok = sink(out);
        out.clear();
        return ok;
    };
    out += "{\"format\":\"";
    out += kFormat;
    out += "\",\"version\":";
    appendNumber(out, kVersion);
    out += ",\n\"fields\":[";
    for (int c = 0; c < store.fieldCount(); ++c) {
        const FieldInfo& f = store.field(c);
        out += c ? ",\n{\"name\":" : "\n{\"name\":";
        appendJsonString(out, f.name);
        out += ",\"type\":";
        appendNumber(out, f.type);
        out += ",\"definedSize\":";
        appendNumber(out, qint64(f.definedSize));
        out += ",\"attributes\":";
        appendNumber(out, f.attributes);
        out += "}";
    }
    out += "],\n\"rows\":[";
    qint64 written = 0;
    for (qint64 r = 0; r < store.rowCount(); ++r) {
        if (store.isDeleted(r)) continue;
        out += written ? ",\n[" : "\n[";
        for (int c = 0; c < store.fieldCount(); ++c) {
            if (c) out.push_back(',');
            if (!appendCell(out, store, c, r)) {
                *unwritable = unwritableCell(store, c, r, written);
                return false;
            }
        }
        ++written;
        out.push_back(']');
        if (out.size() >= kFlushAt && !flush()) return false;
    }
    out += "]}\n";
    return flush();
}

// The whole document into an open file; false when a write failed or a cell cannot be written.
bool writeDocument(const RecordsetStore& store, QFileDevice& file, QString* unwritable)
{
    return writeDocument(
        store,
        [&](std::string_view piece) { return file.write(piece.data(), qint64(piece.size())) == qint64(piece.size()); },
        unwritable);
}

}  // namespace

std::string recordsetDocument(const RecordsetStore& store, QString* unwritable)
{
    std::string document;
    QString why;
    const bool written = writeDocument(
        store,
        [&](std::string_view piece) {
            document.append(piece);
            return true;
        },
        &why);
    if (unwritable) *unwritable = why;
    return written ? document : std::string();
}

Status writeRecordsetFile(const RecordsetStore& store, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return errors::cannotWriteFile(path, file.errorString());
    QString unwritable;
    if (!writeDocument(store, file, &unwritable) || !file.commit()) {
        const QString why = unwritable.isEmpty() ? file.errorString() : unwritable;
        file.cancelWriting();
        return errors::cannotWriteFile(path, why);
    }
    return {};
}

Status writeWorkingRecordsetFile(const RecordsetStore& store, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    int err = fd < 0 ? errno : 0;
    QString unwritable;
    if (fd >= 0) {
        // The system's error number of a failed write is kept, so that a full disk is told apart.
        const bool written = writeDocument(
            store,
            [&](std::string_view piece) {
                err = workfiles::WriteAllTo(fd, piece.data(), qint64(piece.size()));
                return err == 0;
            },
            &unwritable);
        if (::close(fd) != 0 && err == 0) err = errno;
        if (!written || err != 0) ::unlink(name.constData());
    }
    if (!unwritable.isEmpty()) return errors::cannotWriteFile(path, unwritable);
    if (err == 0) return {};
    const QString why = QString::fromLocal8Bit(std::strerror(err));
    if (workfiles::IsNoRoom(err))
        return errors::diskFull(QStringLiteral("Recordset.Save"),
                                QStringLiteral("There is no room to write \"%1\": %2.").arg(path, why));
    return errors::cannotWriteFile(path, why);
}

Result<std::shared_ptr<RecordsetStore>> parseRecordsetFile(const char* data, size_t size, const QString& origin)
{
    return Reader(data, size, origin).read();
}

Result<std::shared_ptr<RecordsetStore>> readRecordsetFile(const QString& path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return errors::cannotOpenFile(path, QFileInfo::exists(path) ? file.errorString()
                                                                    : QStringLiteral("it does not exist"));
    const qint64 size = file.size();
    if (size == 0) return parseRecordsetFile("", 0, path);
    if (const uchar* mapped = file.map(0, size))
        return parseRecordsetFile(reinterpret_cast<const char*>(mapped), size_t(size), path);
    const QByteArray bytes = file.readAll();
    return parseRecordsetFile(bytes.constData(), size_t(bytes.size()), path);
}

}  // namespace detail

Status Recordset::Save(const QString& path) const
{
    if (Status s = checkUsable("Save"); s.failed()) return s;
    return detail::writeRecordsetFile(*store_, path);
}

Status Recordset::SaveWorkingFile(const QString& path) const
{
    if (Status s = checkUsable("Save"); s.failed()) return s;
    return detail::writeWorkingRecordsetFile(*store_, path);
}

Status Recordset::OpenFile(const QString& path, int cursorType, int lockType)
{
    if (Status s = checkClosed("Open"); s.failed()) return s;
    Result<std::shared_ptr<RecordsetStore>> read = detail::readRecordsetFile(path);
    if (!read) return read.status();
    store_ = read.value();
    resetView();
    cursorType_ = cursorType == adOpenUnspecified ? adOpenStatic : cursorType;
    lockType_ = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    // Only a lock that allows changes makes the rows editable; the default is read-only.
    updatable_ = lockType_ != adLockReadOnly;
    cursorLocation_ = adUseClient;
    connection_.reset();
    source_ = path;
    rebuildView();
    state_.store(adStateOpen);
    return {};
}

}  // namespace tvl
