#include "SqliteDriverText.h"

#include "platform/data/DataErrors.h"
#include "platform/data/DialectLexer.h"
#include "platform/data/RowWriterPlaces.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace tvl::odbc {

namespace {

using Cell = Recordset::RowWriter::Cell;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The digits from `at`: how many.
size_t digitsFrom(std::string_view text, size_t at)
{
    size_t end = at;
    while (end < text.size() && isDigit(text[end])) ++end;
    return end - at;
}

// Whether the text from `at` ends a real as SQLite writes one: a point and digits, an optional
// exponent with its sign.
bool realTail(std::string_view text, size_t at)
{
    if (at >= text.size() || text[at] != '.') return false;
    const size_t fraction = digitsFrom(text, ++at);
    if (fraction == 0) return false;
    at += fraction;
    if (at == text.size()) return true;
    if (text[at] != 'e' || at + 1 >= text.size() || (text[at + 1] != '+' && text[at + 1] != '-')) return false;
    const size_t exponent = digitsFrom(text, at + 2);
    return exponent != 0 && at + 2 + exponent == text.size();
}

// The integer of the digits from `start` to the end (their value `magnitude`), as SQLite writes
// one: no leading zero, within 64 bits. 19 digits at most hold every 64-bit integer without
// wrapping; -0 and 007 are texts.
bool integerDigits(std::string_view text, size_t start, quint64 magnitude, Cell& cell)
{
    const bool negative = start > 0;
    const size_t digits = text.size() - start;
    if (digits > 19 || (text[start] == '0' && (digits > 1 || negative))) return false;
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    if (magnitude > limit) return false;
    cell.type = Cell::Int;
    cell.i = negative ? qint64(0 - magnitude) : qint64(magnitude);
    return true;
}

// An integer as SQLite writes one (no plus sign, no leading zero, no blank, within 64 bits) or a
// floating-point number as it writes one (digits, a point and digits, an optional exponent; its
// infinities), read into the cell in one pass over the text; false for any other text.
bool numberText(std::string_view text, Cell& cell)
{
    const size_t n = text.size();
    const bool negative = n > 0 && text[0] == '-';
    const size_t start = negative ? 1 : 0;
    if (start < n && text[start] == 'I') {
        if (text.substr(start) != "Inf") return false;
        cell.type = Cell::Double;
        cell.d = negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        return true;
    }
    size_t at = start;
    quint64 magnitude = 0;  // wraps past 20 digits, where it is not read
    for (; at < n && isDigit(text[at]); ++at) magnitude = magnitude * 10 + quint64(text[at] - '0');
    if (at == start) return false;
    if (at == n) return integerDigits(text, start, magnitude, cell);
    if (!realTail(text, at)) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + n, cell.d);
    if (ec != std::errc() || end != text.data() + n) return false;
    cell.type = Cell::Double;
    return true;
}

int hexDigit(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A blob as the driver writes one, X'00FF', decoded into out.
bool blobText(std::string_view text, std::string& out)
{
    if (text.size() < 3 || text[0] != 'X' || text[1] != '\'' || text.back() != '\'' || text.size() % 2 == 0)
        return false;
    const std::string_view hex = text.substr(2, text.size() - 3);
    out.resize(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) {
        const int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        out[i] = char(high * 16 + low);
    }
    return true;
}

// The values of the rows fetched, each read as the driver's text: one that fits the buffer stays
// there, a longer one is gathered from its pieces.
struct DriverText {
    char buffer[512];
    std::string longer;

    // The value of a column (1-based) of the row fetched; false for Null (or nothing the driver
    // gives). The text lives until the next read.
    bool read(SQLHSTMT stmt, SQLUSMALLINT column, std::string_view& text)
    {
        SQLLEN indicator = 0;
        SQLRETURN rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) return false;
        if (indicator != SQL_NO_TOTAL && indicator < SQLLEN(sizeof buffer)) {
            text = std::string_view(buffer, size_t(indicator));
            return true;
        }
        longer.assign(buffer, sizeof buffer - 1);  // the rest after a terminator
        while (rc != SQL_SUCCESS) {
            rc = SQLGetData(stmt, column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
            if (rc == SQL_NO_DATA) break;
            if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) return false;
            const bool whole = indicator != SQL_NO_TOTAL && indicator < SQLLEN(sizeof buffer);
            longer.append(buffer, whole ? size_t(indicator) : sizeof buffer - 1);
            if (whole) break;
        }
        text = longer;
        return true;
    }
};

QString columnText(SQLHSTMT stmt, int column, SQLUSMALLINT attribute)
{
    SQLWCHAR text[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLColAttributeW(stmt, SQLUSMALLINT(column), attribute, text,
                                        SQLSMALLINT(sizeof text - sizeof(SQLWCHAR)), &length, nullptr)))
        return {};
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(text), qMin<qsizetype>(length / 2, 255));
}

// A table's declared type of a column, as SQLite keeps it ("" for none); nothing when it is not
// found.
std::optional<QString> declaredTypeOf(SQLHDBC dbc, const QString& table, const QString& column)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return std::nullopt;
    const auto literal = [](QString text) { return u'\'' + text.replace(u'\'', QStringLiteral("''")) + u'\''; };
    const QString sql =
        QStringLiteral("SELECT type FROM pragma_table_info(%1) WHERE name = %2").arg(literal(table), literal(column));
    std::optional<QString> type;
    DriverText driver;
    std::string_view text;
    if (SQL_SUCCEEDED(SQLExecDirectW(stmt, const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(sql.utf16())),
                                     SQLINTEGER(sql.size()))) &&
        SQL_SUCCEEDED(SQLFetch(stmt)))
        type = driver.read(stmt, 1, text) ? QString::fromUtf8(text.data(), qsizetype(text.size())) : QString();
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return type;
}

// Whether the query can stand as the body of a common table expression, and does not draw random
// values (see the header).
bool standsInside(const QString& sql)
{
    const dialect::Lexed lexed = dialect::lex(sql, dialect::sqliteRules());
    if (lexed.unterminated) return false;
    const dialect::Token* first = nullptr;
    const dialect::Token* statement = nullptr;  // after a WITH: the first word of the statement it leads
    for (const dialect::Token& t : lexed.tokens) {
        if (t.kind == dialect::TokenKind::Space || t.kind == dialect::TokenKind::Comment) continue;
        if (dialect::isAnyWord(sql, t, {"random", "randomblob"})) return false;
        if (!first)
            first = &t;
        else if (!statement && t.depth == 0 &&
                 dialect::isAnyWord(sql, t, {"SELECT", "VALUES", "INSERT", "UPDATE", "DELETE", "REPLACE"}))
            statement = &t;
    }
    if (!first) return false;
    if (dialect::isAnyWord(sql, *first, {"SELECT", "VALUES"})) return true;
    return dialect::isWord(sql, *first, "WITH") && statement &&
           dialect::isAnyWord(sql, *statement, {"SELECT", "VALUES"});
}

}  // namespace

QString storedTextQuery(const QString& sql, const std::vector<sqlite::Affinity>& affinities)
{
    if (std::all_of(affinities.begin(), affinities.end(),
                    [](sqlite::Affinity a) { return a == sqlite::Affinity::Text; }) ||
        !standsInside(sql))
        return {};
    QString rows = QStringLiteral("tvl_rows");
    for (int n = 1; sql.contains(rows, Qt::CaseInsensitive); ++n) rows = QStringLiteral("tvl_rows%1").arg(n);
    QString names, values;
    for (size_t i = 1; i <= affinities.size(); ++i) {
        const QString separator = i == 1 ? QString() : QStringLiteral(", ");
        const QString column = QStringLiteral("%1.\"%2\"").arg(rows).arg(i);
        names += separator + QStringLiteral("\"%1\"").arg(i);
        values +=
            separator +
            (affinities[i - 1] == sqlite::Affinity::Text
                 ? column
                 : QStringLiteral("CASE WHEN typeof(%1) = 'real' THEN printf('%!.18g', %1) ELSE %1 END").arg(column));
    }
    return QStringLiteral("WITH %1(%2) AS (%3\n) SELECT %4 FROM %1").arg(rows, names, sql, values);
}

bool prepareStoredText(void* stmt, const QString& sql, const std::vector<sqlite::Affinity>& affinities,
                       const std::function<short(const std::function<short()>&)>& call)
{
    const QString query = storedTextQuery(sql, affinities);
    if (query.isEmpty()) return true;
    auto* text = const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(query.utf16()));
    return SQL_SUCCEEDED(
        call([&] { return SQLPrepareW(static_cast<SQLHSTMT>(stmt), text, SQLINTEGER(query.size())); }));
}

Cell sqliteStoredCell(std::string_view text, sqlite::Affinity affinity, std::string& scratch)
{
    Cell cell;
    if (!text.empty() && text[0] == 'X' && blobText(text, scratch)) {
        cell.type = Cell::Blob;
        cell.bytes = scratch.data();
        cell.length = int(scratch.size());
        return cell;
    }
    if (affinity != sqlite::Affinity::Text && numberText(text, cell)) return cell;
    cell.type = Cell::Text;
    cell.bytes = text.data();
    cell.length = int(text.size());
    return cell;
}

int sqliteFieldType(void* dbc, void* handle, int column)
{
    auto stmt = static_cast<SQLHSTMT>(handle);
    const QString table = columnText(stmt, column, SQL_DESC_BASE_TABLE_NAME);
    if (table.isEmpty()) return adVariant;  // an expression: no declared type
    QString declared = columnText(stmt, column, SQL_DESC_TYPE_NAME).trimmed();
    // The driver names a column declared without a type "varchar", as it names one declared so.
    if (declared == QLatin1String("varchar"))
        declared = declaredTypeOf(static_cast<SQLHDBC>(dbc), table, columnText(stmt, column, SQL_DESC_BASE_COLUMN_NAME))
                       .value_or(declared);
    const int type = sqlite::mapDeclaredType(declared).type;
    return type ? type : adVariant;
}

std::vector<sqlite::Affinity> sqliteAffinities(void* handle, const std::vector<FieldInfo>& fields)
{
    auto stmt = static_cast<SQLHSTMT>(handle);
    std::vector<sqlite::Affinity> affinities(fields.size(), sqlite::Affinity::Blob);
    for (int c = 0; c < int(fields.size()); ++c)
        if (fields[size_t(c)].type != adVariant)
            affinities[size_t(c)] = sqlite::affinityOf(columnText(stmt, c + 1, SQL_DESC_TYPE_NAME));
    return affinities;
}

namespace {

// Bytes of a column's text bound per row: a longer value (a text, a blob's literal) is read again
// on its own.
constexpr SQLLEN kBoundBytes = 256;

// Every column of a statement bound to a text buffer of its own, so that one fetch call gives a
// row's values without a call for each; the bindings go with the object.
struct BoundTexts {
    SQLHSTMT stmt;
    std::vector<char> values;
    std::vector<SQLLEN> indicators;
    bool bound = true;

    BoundTexts(SQLHSTMT statement, size_t columns)
        : stmt(statement), values(columns * size_t(kBoundBytes)), indicators(columns)
    {
        for (size_t c = 0; c < columns && bound; ++c)
            bound = SQL_SUCCEEDED(SQLBindCol(stmt, SQLUSMALLINT(c + 1), SQL_C_CHAR, values.data() + c * kBoundBytes,
                                             kBoundBytes, &indicators[c]));
        if (!bound) SQLFreeStmt(stmt, SQL_UNBIND);
    }
    ~BoundTexts()
    {
        if (bound) SQLFreeStmt(stmt, SQL_UNBIND);
    }
    BoundTexts(const BoundTexts&) = delete;
    BoundTexts& operator=(const BoundTexts&) = delete;

    // The value of column c (0-based) of the row fetched, when the buffer holds it whole: false
    // for Null; nothing when it is read on its own.
    std::optional<bool> whole(size_t c, std::string_view& text) const
    {
        const SQLLEN indicator = indicators[c];
        if (indicator == SQL_NULL_DATA) return false;
        if (indicator < 0 || indicator >= kBoundBytes) return std::nullopt;  // cut, or of no length given
        text = std::string_view(values.data() + c * kBoundBytes, size_t(indicator));
        return true;
    }
};

}  // namespace

Status fetchStoredText(void* handle, Recordset::RowWriter& writer, const std::vector<sqlite::Affinity>& affinities,
                       long maxRecords, const FetchCalls& calls, const QString& source,
                       const std::function<Status()>& fetchFailed)
{
    auto stmt = static_cast<SQLHSTMT>(handle);
    const BoundTexts bound(stmt, affinities.size());
    DriverText driver;
    std::string_view text;
    std::string scratch;
    const auto cellOf = [&](int c) {
        const std::optional<bool> whole = bound.bound ? bound.whole(size_t(c), text) : std::nullopt;
        if (whole ? !*whole : !driver.read(stmt, SQLUSMALLINT(c + 1), text)) return Cell();
        return sqliteStoredCell(text, affinities[size_t(c)], scratch);
    };
    const int n = int(affinities.size());
    long rows = 0;
    SQLRETURN rc;
    while ((rc = calls.fetch(stmt)) != SQL_NO_DATA) {
        if (!SQL_SUCCEEDED(rc)) return fetchFailed();
        if (Status st = writer.writeRow(n, cellOf); st.failed()) return st;
        ++rows;
        if (maxRecords > 0 && rows >= maxRecords) break;
        if (calls.cancel.load(std::memory_order_relaxed)) return errors::cancelled(source);
    }
    return {};
}

}  // namespace tvl::odbc
