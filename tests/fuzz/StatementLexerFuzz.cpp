// The statement lexer. Checks beyond crashes: SQLite's reading ends statements where
// sqlite3_complete does; SQLite's and PostgreSQL's readings end a line comment where those engines
// do (SQLite at a line feed, PostgreSQL's scanner at a line feed or a carriage return); text the
// one-statement check accepts holds, up to where it is cut, no second statement in any engine's
// reading, and SQLite itself prepares no more than one from it.
#include "SqlTextSupport.h"
#include "platform/data/EngineDialect.h"

using namespace tvl;
using namespace tvlfuzz;

namespace {

// A complete statement by SQLite's reading: it ends with a ';' outside every literal, name
// and comment, and nothing is left open.
bool completeBySqliteReading(QStringView sql)
{
    const Lexed lexed = dialect::lex(sql, dialect::sqliteRules());
    if (lexed.unterminated) return false;
    for (auto t = lexed.tokens.rbegin(); t != lexed.tokens.rend(); ++t) {
        if (t->kind == TokenKind::Space || t->kind == TokenKind::Comment) continue;
        return isSemicolon(sql, *t);
    }
    return false;
}

void expectAgreement(const QString& sql)
{
    const bool ours = completeBySqliteReading(sql);
    const bool theirs = sqlite3_complete(sql.toUtf8().constData()) != 0;
    // CREATE TRIGGER bodies hold ';' that sqlite3_complete does not count as ends.
    if (sql.contains(QLatin1String("trigger"), Qt::CaseInsensitive))
        TVL_FUZZ_CHECK(!theirs || ours, sql);
    else
        TVL_FUZZ_CHECK(ours == theirs, QStringLiteral("ours %1, sqlite3_complete %2: ").arg(ours).arg(theirs) + sql);
}

// The characters that end a line comment in an engine's own scanner.
struct CommentEnds {
    tvl::SqlEngine engine;
    const char16_t* ends;
};
const CommentEnds kCommentEnds[] = {{tvl::SqlEngine::SQLite, u"\n"}, {tvl::SqlEngine::PostgreSQL, u"\n\r"}};

// Every "--" comment of the engine's reading runs to the first of its ends, or to the text's end.
void expectCommentEnds(const QString& sql, const CommentEnds& c)
{
    const QStringView ends(c.ends);
    for (const Token& t : dialect::lex(sql, tvl::dialectOf(c.engine).reading()).tokens) {
        if (t.kind != TokenKind::Comment || !dialect::text(sql, t).startsWith(QLatin1String("--"))) continue;
        qsizetype end = t.start + 2;
        while (end < sql.size() && !ends.contains(sql[end])) ++end;
        TVL_FUZZ_CHECK(
            t.start + t.length == end,
            QStringLiteral("%1 ends a comment elsewhere: ").arg(QLatin1String(tvl::dialectOf(c.engine).name)) + sql);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    sql.replace(QChar(0), QLatin1Char(' '));  // statements holding NUL are refused before any reading
    // sqlite3_complete alone takes a vertical tab for text; SQLite's tokenizer and ours read a blank.
    sql.replace(QLatin1Char('\v'), QLatin1Char(' '));

    expectAgreement(sql);
    for (const CommentEnds& c : kCommentEnds) expectCommentEnds(sql, c);
    int checked = 0;
    for (qsizetype i = sql.indexOf(u';'); i >= 0 && checked < 16; i = sql.indexOf(u';', i + 1), ++checked)
        expectAgreement(sql.left(i + 1));

    const dialect::FirstStatement first = dialect::firstStatement(sql);
    if (first.trailingText) return 0;
    TVL_FUZZ_CHECK(first.end >= 0 && first.end <= sql.size(), sql);
    TVL_FUZZ_CHECK(!first.terminated || sql[first.end - 1] == u';', sql);
    const QString cut = first.terminated ? sql.left(first.end - 1) : sql;
    for (const LexRules& reading : dialect::engineReadings())
        TVL_FUZZ_CHECK(!secondStatement(cut, reading), QStringLiteral("accepted with a second statement: ") + sql);
    QString tail;
    if (prepare(cut, &tail))
        TVL_FUZZ_CHECK(!secondStatement(QStringLiteral(";") + tail, dialect::sqliteRules()),
                       QStringLiteral("SQLite prepares a second statement: ") + sql);
    return 0;
}
