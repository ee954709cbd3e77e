// Each engine's reading, as its row of EngineDialect.h names it, against the engine itself: where
// a line comment ends (SQLite at a line feed; PostgreSQL at a line feed or a carriage return), on
// SQLite natively, SQLite through its ODBC driver and PostgreSQL through its ODBC driver and psql.
// A text that holds a second statement in any reading is refused where the engine cannot be asked.
#include "platform/data/DialectLexer.h"
#include "platform/data/EngineDialect.h"
#include "tests/support/BackendDatabase.h"

#include <gtest/gtest.h>

using namespace tvl;
using tvltest::Backend;

namespace {

// What may follow a line comment's text; which of them end it is the engine's reading.
const char* const kAfterComment[] = {"\n", "\r", "\r\n", "\v", "\f", "\t", "\u0085", "\u2028", " "};

QString probe(const char* after)
{
    return QStringLiteral("SELECT 1 AS a --x") + QString::fromUtf8(after) + QStringLiteral(", 2 AS b");
}

// The columns the reading finds in the probe: two when the comment ends before ", 2 AS b".
int columnsByReading(const QString& sql, const dialect::LexRules& reading)
{
    int columns = 1;
    for (const dialect::Token& t : dialect::lex(sql, reading).tokens)
        if (dialect::isSymbol(sql, t, ',')) ++columns;
    return columns;
}

// The bytes of a terminator as numbers, for the trace.
std::string printable(const char* s)
{
    std::string out;
    for (const unsigned char c : std::string_view(s)) out += std::to_string(c) + ' ';
    return out;
}

class EngineReadings : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite() { suite.start(QStringLiteral("readings")); }
    static void TearDownTestSuite() { suite.stop(); }
    void SetUp() override
    {
        database = suite.database(GetParam());
        if (!database) return;
        c = Connection::create();
        const Status st = c->Open(database->connectionString(), database->user(), database->password());
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        ASSERT_NE(c->Engine(), SqlEngine::Other) << c->DbmsName().toStdString();
    }
    void TearDown() override
    {
        if (c) (void)c->Close();
        database.reset();
    }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    ConnectionPtr c;
};

TEST_P(EngineReadings, LineCommentsEndWhereTheEngineEndsThem)
{
    const dialect::LexRules reading = dialectOf(c->Engine()).reading();
    for (const char* after : kAfterComment) {
        SCOPED_TRACE(printable(after));
        const QString sql = probe(after);
        Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        EXPECT_EQ(rs.value()->FieldCount(), columnsByReading(sql, reading));
        if (GetParam() == Backend::Postgres) {
            // psql hands the text to the server as it is.
            const std::optional<QString> row = database->read(sql).value(0);
            EXPECT_EQ(row.value_or(QString()).count(u'|') + 1, columnsByReading(sql, reading));
        }
    }
}

// A second statement after a comment that only PostgreSQL ends at the carriage return: SQLite
// itself reads one statement and runs it; through ODBC the text is refused; nothing is deleted.
TEST_P(EngineReadings, ACommentEndedByACarriageReturnHidesNoSecondStatement)
{
    const QString sql = QStringLiteral("SELECT 1 --\r; DELETE FROM \"Orders\" WHERE \"OrderID\" = 3");
    const Status ran = c->Execute(sql);
    EXPECT_EQ(ran.failed(), GetParam() != Backend::SqliteNative) << ran.description().toStdString();
    EXPECT_EQ(database->read(QStringLiteral("SELECT count(*) FROM \"Orders\"")), QStringList{QStringLiteral("5")});
}

INSTANTIATE_TEST_SUITE_P(Backends, EngineReadings,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });

}  // namespace
