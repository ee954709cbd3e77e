/*
 * Lets PostgreSQL dates and times be read as the server's own text. A prepared statement whose
 * result has MomentText columns is wrapped in an outer SELECT that casts only those columns to
 * text, and writeMomentText then stores each text that comes back. When the query cannot be
 * wrapped, prepareMomentText turns those columns into Date so they are read as typed values
 * instead. The wrapper refers to columns by position, so the classes vector must match the inner
 * result's columns in order and count.
 */
#include "PostgresMomentText.h"

#include "platform/data/DialectLexer.h"
#include "platform/data/RecordsetStore.h"
#include "platform/runtime/Moment.h"

#include <algorithm>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace tvl::odbc {

namespace {

// Whether the query can stand in parentheses in a FROM list (see the header).
bool standsInside(const QString& sql)
{
    // The text is lexed with PostgreSQL's rules, so words inside strings or comments are not
    // matched; text with an unterminated token is never wrapped.
    const dialect::Lexed lexed = dialect::lex(sql, dialect::postgresRules());
    if (lexed.unterminated) return false;
    bool first = true;
    bool with = false;
    for (const dialect::Token& t : lexed.tokens) {
        if (t.kind == dialect::TokenKind::Space || t.kind == dialect::TokenKind::Comment) continue;
        // The first real token decides: a parenthesis, SELECT, VALUES or TABLE can be wrapped, and
        // anything but WITH cannot.
        if (first) {
            first = false;
            if (dialect::isSymbol(sql, t, '(') || dialect::isWord(sql, t, "SELECT") ||
                dialect::isWord(sql, t, "VALUES") || dialect::isWord(sql, t, "TABLE"))
                return true;
            if (!dialect::isWord(sql, t, "WITH")) return false;
            with = true;
            continue;
        }
        // After WITH, any data-changing word anywhere refuses the wrap, even one used as a name,
        // because a data-modifying WITH cannot stand inside a FROM subquery.
        if (t.kind != dialect::TokenKind::Word) continue;
        for (const char* changes : {"INSERT", "UPDATE", "DELETE", "MERGE"})
            if (dialect::isWord(sql, t, changes)) return false;
    }
    return with;
}

}  // namespace

QString momentTextQuery(const QString& sql, const std::vector<ValueClass>& classes)
{
    if (std::none_of(classes.begin(), classes.end(), [](ValueClass c) { return c == ValueClass::MomentText; }) ||
        !standsInside(sql))
        return {};
    QString columns, names;
    for (size_t i = 0; i < classes.size(); ++i) {
        // Columns are renamed to quoted ordinals in the alias list, so the outer select needs none
        // of the inner names. For example, {Int, MomentText} gives SELECT v."1", v."2"::text FROM
        // (sql\n) AS v("1", "2").
        const QString name = QStringLiteral("\"%1\"").arg(i + 1);
        const QString separator = i == 0 ? QString() : QStringLiteral(", ");
        columns += separator + QStringLiteral("v.") + name;
        if (classes[i] == ValueClass::MomentText) columns += QStringLiteral("::text");
        names += separator + name;
    }
    // The newline before the closing parenthesis ends any trailing line comment in sql, which
    // would otherwise swallow the parenthesis.
    return QStringLiteral("SELECT %1 FROM (%2\n) AS v(%3)").arg(columns, sql, names);
}

bool prepareMomentText(void* stmt, const QString& sql, std::vector<ValueClass>& classes,
                       const std::function<short(const std::function<short()>&)>& call)
{
    const QString query = momentTextQuery(sql, classes);
    if (query.isEmpty()) {
        // Without a wrapper, those columns are read as dates, and the statement keeps the
        // preparation it already has.
        std::replace(classes.begin(), classes.end(), ValueClass::MomentText, ValueClass::Date);
        return true;
    }
    // The wrapper replaces the statement's earlier preparation. The call runs through the
    // caller-supplied function, and the only answer is whether preparing succeeded.
    auto* text = const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(query.utf16()));
    return SQL_SUCCEEDED(
        call([&] { return SQLPrepareW(static_cast<SQLHSTMT>(stmt), text, SQLINTEGER(query.size())); }));
}

void writeMomentText(Recordset::RowWriter& writer, int c, QStringView text)
{
    // A column typed adDBTime is checked as a time of day; every other column is checked as an ISO
    // date or timestamp.
    const bool timeAlone = writer.field(c).type == adDBTime;
    // The common forms (every date and time of years 1 to 9999 without an offset) are ASCII.
    char ascii[48];
    // Fast path: a short, all-ASCII text that parses in the expected form is stored unchanged as
    // text, and the parsed value in us is discarded.
    if (text.size() < qsizetype(sizeof ascii)) {
        qsizetype n = 0;
        for (; n < text.size() && text[n].unicode() < 0x80; ++n) ascii[n] = char(text[n].unicode());
        const std::string_view plain(ascii, size_t(n));
        qint64 us = 0;
        if (n == text.size() && (timeAlone ? detail::parseTimeOfDay(plain, &us) : detail::parseIsoDate(plain, &us))) {
            writer.setText(c, ascii, int(n));
            return;
        }
    }
    // Longer texts, non-ASCII texts and texts that fail the fast parse go through ReadMoment; what
    // it cannot read is kept as text.
    if (const std::optional<Moment> moment = ReadMoment(text, timeAlone))
        writer.setValue(c, MomentValue(*moment));
    else
        writer.setText(c, text);
}

}  // namespace tvl::odbc
