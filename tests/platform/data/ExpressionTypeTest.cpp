// What an expression gives on SQLite, read from the expression: each form of the table, and the
// claim proved on SQLite itself, which answers with the storage class of every value the
// expression gives over columns of each kind (a date a text in ISO form, a text a text, a number
// an integer or a real).
#include "platform/data/Connection.h"
#include "platform/data/DataTypes.h"
#include "platform/data/ExpressionType.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The columns of table t: d a date, ts a date and time, n a number, s a text.
long columnType(const QString& name)
{
    const QString column = name.section(u'.', -1).remove(u'"').remove(u'[').remove(u']').toLower();
    if (column == QLatin1String("d")) return adDBDate;
    if (column == QLatin1String("ts")) return adDBTimeStamp;
    if (column == QLatin1String("n")) return adInteger;
    if (column == QLatin1String("s")) return adVarWChar;
    return 0;
}

long typeOf(const char* expression)
{
    return dialect::sqliteExpressionType(q(expression), dialect::sqliteRules(), columnType);
}

struct Case {
    const char* expression;
    long type;
    bool onEngine = true;  // proved on SQLite (a column keeps its stored form; LEFT and YEAR are the
                           // designer's, written in the engine's forms when a statement is)
};

const Case kCases[] = {
    // A column alone, however written.
    {"t.d", adDBDate, false},
    {"d", adDBDate, false},
    {"\"t\".\"ts\"", adDBTimeStamp, false},
    {"[t].[s]", adVarWChar, false},
    {"(t.n)", adInteger, false},
    {"t.x", 0},
    // Dates, texts, numbers by their functions.
    {"date(t.d)", adDBDate},
    {"DATE(t.ts, '+1 day')", adDBDate},
    {"datetime(t.d)", adDBTimeStamp},
    {"strftime('%Y', t.d)", adVarWChar},
    {"upper(t.s)", adVarWChar},
    {"substr(t.s, 1, 2)", adVarWChar},
    {"LEFT(t.s, 2)", adVarWChar, false},
    {"julianday(t.d)", adDouble},
    {"length(t.s)", adInteger},
    {"round(t.n / 3.0, 2)", adDouble},
    {"YEAR(t.d)", adInteger, false},
    {"time(t.ts)", 0},
    {"myfunction(t.d)", 0},
    // Operators: the one of lowest precedence outside parentheses decides.
    {"t.n * 1", adDouble},
    {"t.s || 'x'", adVarWChar},
    {"t.s || t.n * 2", adDouble},
    {"(t.s || 'x') = 'ax'", adInteger},
    {"-t.n", adDouble},
    {"date(t.d) || ''", adVarWChar},
    {"t.n | 1", adDouble},
    {"date(t.d) > '2022-01-01'", adInteger},
    // CAST by the type name's affinity, and the functions that pass their arguments' type on.
    {"CAST(t.s AS INTEGER)", adInteger},
    {"CAST(t.n AS varchar(10))", adVarWChar},
    {"CAST(t.n AS REAL)", adDouble},
    {"CAST(t.d AS DATE)", adNumeric},
    {"coalesce(t.d, date('now'))", adDBDate, false},
    {"coalesce(t.n, t.s)", 0},
    {"max(t.n, 5)", adInteger},
    {"nullif(t.s, 'x')", adVarWChar},
    // Literals, and what cannot be told.
    {"'abc'", adVarWChar},
    {"42", adDouble},
    {"NULL", 0},
    {"CASE WHEN t.n > 1 THEN 'a' ELSE 'b' END", 0},
    {"(SELECT max(d) FROM t)", 0},
    {"", 0},
};

TEST(SqliteExpressionType, EachFormGivesItsType)
{
    for (const Case& c : kCases) EXPECT_EQ(typeOf(c.expression), c.type) << c.expression;
}

// The storage class and the text of every value the expression gives over rows of every kind, as
// SQLite answers them, agree with the type read from the expression.
TEST(SqliteExpressionType, SqliteGivesWhatTheTypeSays)
{
    QTemporaryDir dir;
    ConnectionPtr c = Connection::create();
    ASSERT_TRUE(c->Open(q("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(dir.filePath(q("t.db")))).isOk());
    ASSERT_TRUE(c->Execute(q("CREATE TABLE t (d date, ts timestamp, n integer, s text)")).isOk());
    ASSERT_TRUE(c->Execute(q("INSERT INTO t VALUES ('2022-01-02', '2022-01-02 10:30:00', 7, 'abc'), "
                             "('2021-12-31T00:00:00', '2021-12-31 23:59:59.5', -3, ''), "
                             "('2024-02-29 00:00:00', '2024-02-29T12:00:00', 0, '2022-01-02')"))
                    .isOk());
    static const QRegularExpression day(q("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression moment(q("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    for (const Case& e : kCases) {
        if (e.type == 0 || !e.onEngine) continue;
        SCOPED_TRACE(e.expression);
        const Result<RecordsetPtr> rs =
            c->ExecuteQuery(q("SELECT typeof(%1), CAST(%1 AS TEXT) FROM t").arg(q(e.expression)));
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        Recordset& r = *rs.value();
        for ((void)r.MoveFirst(); !r.EOF(); (void)r.MoveNext()) {
            const QString storage = r.Value(0).toString();
            const QString text = r.Value(1).toString();
            switch (e.type) {
            case adDBDate:
                EXPECT_TRUE(storage == q("text") && day.match(text).hasMatch())
                    << storage.toStdString() << " " << text.toStdString();
                break;
            case adDBTimeStamp:
                EXPECT_TRUE(storage == q("text") && moment.match(text).hasMatch())
                    << storage.toStdString() << " " << text.toStdString();
                break;
            case adVarWChar: EXPECT_EQ(storage, q("text")); break;
            default: EXPECT_TRUE(storage == q("integer") || storage == q("real")) << storage.toStdString(); break;
            }
        }
    }
}

}  // namespace
