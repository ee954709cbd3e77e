// The providers' rewrites of the designer's statement shapes and offered functions, for SQLite
// (natively, with its own DAY, MONTH and YEAR, and through its ODBC driver) and for PostgreSQL.
// Checks beyond crashes: a rewrite copies every literal unchanged (a function's argument may be
// written twice), drops none and invents none, and invents no name; one statement stays one
// statement. For SQLite besides: after the rewrite no bracketed name holds a doubled ], so
// SQLite's reading and the designer's agree on every token, and SQLite itself finds no second
// statement.
#include "SqlTextSupport.h"
#include "platform/data/EngineDialect.h"
#include "platform/data/sqlite/SqliteDialect.h"

using namespace tvl;
using namespace tvlfuzz;

namespace {

// The same literals, each as often or more often (a rewritten function may repeat an argument).
bool sameLiterals(const QString& rewritten, const QString& given, const LexRules& reading)
{
    QStringList a = literals(rewritten, reading), b = literals(given, reading);
    a.removeDuplicates();
    b.removeDuplicates();
    return a == b;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    if (sql.contains(QChar(0))) return 0;  // refused before any rewrite
    checkPostgres(sql);
    checkSqlite(sql, sqlite::DateParts::Registered);
    checkSqlite(sql, sqlite::DateParts::Missing);
    return 0;
}
