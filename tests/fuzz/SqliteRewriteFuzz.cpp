// The providers' rewrites of the designer's statement shapes and offered functions, for SQLite
// (natively, with its own DAY, MONTH and YEAR, and through its ODBC driver) and for PostgreSQL.
// Checks beyond crashes: a rewrite copies every literal unchanged and exactly as often (each
// argument of a function is written once, so it is evaluated once), drops none and invents none,
// and invents no name; one statement stays one statement. For SQLite besides: after the rewrite
// no bracketed name holds a doubled ], so SQLite's reading and the designer's agree on every
// token, and SQLite itself finds no second statement. Last, LEFT and RIGHT as SQLite runs them
// give what a reference gives for a text and a count taken from the input, counts beyond 32 bits
// included.
#include "SqlTextSupport.h"
#include "platform/data/EngineDialect.h"
#include "platform/data/sqlite/SqliteDialect.h"

#include <limits>

using namespace tvl;
using namespace tvlfuzz;

namespace {

// The same literals, each as often.
bool sameLiterals(const QString& rewritten, const QString& given, const LexRules& reading)
{
    return literals(rewritten, reading) == literals(given, reading);
}

void checkPostgres(const QString& sql)
{
    const dialect::Rewrite r = dialect::rewriteActions(sql, SqlEngine::PostgreSQL);
    if (r.refusal.failed()) {
        TVL_FUZZ_CHECK(!r.refusal.description().isEmpty(), sql);
        return;
    }
    const LexRules reading = dialect::postgresRules();
    const QString detail = QStringLiteral("PostgreSQL: ") + sql + QStringLiteral("\n=> ") + r.sql;
    TVL_FUZZ_CHECK(r.rewritten == (r.sql != sql), detail);
    TVL_FUZZ_CHECK(sameLiterals(r.sql, sql, reading), detail);
    const QStringList given = quotedNames(sql, reading);
    for (const QString& name : quotedNames(r.sql, reading))
        TVL_FUZZ_CHECK(given.contains(name), QStringLiteral("new name ") + name + QStringLiteral(" in ") + detail);
    if (!secondStatement(sql, reading)) TVL_FUZZ_CHECK(!secondStatement(r.sql, reading), detail);
}

void checkSqlite(const QString& sql, sqlite::DateParts dateParts)
{
    const sqlite::Rewrite r = sqlite::rewriteForSqlite(sql, dateParts);
    if (r.refusal.failed()) {
        TVL_FUZZ_CHECK(!r.refusal.description().isEmpty(), sql);
        return;
    }
    const LexRules designer = dialectOf(SqlEngine::SQLite).rewriteReading();
    const QString detail = sql + QStringLiteral("\n=> ") + r.sql;
    TVL_FUZZ_CHECK(r.rewritten == (r.sql != sql), detail);
    TVL_FUZZ_CHECK(sameLiterals(r.sql, sql, designer), detail);
    const QStringList given = quotedNames(sql, designer);
    for (const QString& name : quotedNames(r.sql, designer))
        TVL_FUZZ_CHECK(given.contains(name), QStringLiteral("new name ") + name + QStringLiteral(" in ") + detail);

    const Lexed lexed = dialect::lex(sql, designer);
    if (lexed.unterminated) {
        TVL_FUZZ_CHECK(r.sql == sqlite::namesForSqlite(sql), detail);
        return;
    }
    const Lexed ours = dialect::lex(r.sql, designer);
    const Lexed theirs = dialect::lex(r.sql, dialect::sqliteRules());
    TVL_FUZZ_CHECK(ours.tokens.size() == theirs.tokens.size(), QStringLiteral("readings differ: ") + detail);
    for (size_t i = 0; i < ours.tokens.size(); ++i)
        TVL_FUZZ_CHECK(ours.tokens[i].start == theirs.tokens[i].start && ours.tokens[i].kind == theirs.tokens[i].kind,
                       QStringLiteral("readings differ: ") + detail);

    if (!secondStatement(sql, designer)) {
        TVL_FUZZ_CHECK(!secondStatement(r.sql, designer), detail);
        QString tail;
        if (prepare(r.sql, &tail))
            TVL_FUZZ_CHECK(!secondStatement(QStringLiteral(";") + tail, dialect::sqliteRules()),
                           QStringLiteral("SQLite sees a second statement: ") + detail);
    }
}

// LEFT and RIGHT as the reference reads them: the first or last n characters (code points, as
// SQLite counts them), none for n of 0 or less, all of the text for n beyond its length.
QString reference(const QString& text, qint64 n, bool fromLeft)
{
    const QList<uint> chars = text.toUcs4();
    const qsizetype take = std::clamp<qint64>(n, 0, chars.size());
    const QList<uint> part = fromLeft ? chars.first(take) : chars.last(take);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(part.constData()), part.size());
}

// The count and the text an input gives: its first eight bytes (when it has them) the count, the
// rest the text. Every other count is a small one, from -4 to 35; the others take all 64 bits.
void checkLeftRight(const uint8_t* data, size_t size)
{
    qint64 n = 3;
    if (size >= 8) {
        quint64 bits = 0;
        std::memcpy(&bits, data, 8);
        n = (bits & 1) != 0 ? qint64((bits >> 1) % 40) - 4 : qint64(bits);
        data += 8;
        size -= 8;
    }
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    text.replace(QChar(0), QLatin1Char(' '));
    static const QString query = sqlite::rewriteForSqlite(QStringLiteral("SELECT LEFT(?1, ?2), RIGHT(?1, ?2)")).sql;
    const QByteArray sql = query.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    TVL_FUZZ_CHECK(sqlite3_prepare_v2(database(), sql.constData(), int(sql.size()), &stmt, nullptr) == SQLITE_OK,
                   query);
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(stmt, 2, n);
    TVL_FUZZ_CHECK(sqlite3_step(stmt) == SQLITE_ROW, query);
    auto column = [stmt](int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)),
                                 sqlite3_column_bytes(stmt, c));
    };
    const QString left = column(0), right = column(1);
    sqlite3_finalize(stmt);
    const QString detail = QStringLiteral("n %1, text %2: LEFT %3, RIGHT %4").arg(n).arg(text, left, right);
    TVL_FUZZ_CHECK(left == reference(text, n, true), detail);
    TVL_FUZZ_CHECK(right == reference(text, n, false), detail);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkLeftRight(data, size);
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (sql.contains(QChar(0))) return 0;  // refused before any rewrite
    checkPostgres(sql);
    checkSqlite(sql, sqlite::DateParts::Registered);
    checkSqlite(sql, sqlite::DateParts::Missing);
    return 0;
}
