// Sort, Filter and Find of query results against the engine that holds the values, on SQLite
// natively, SQLite through its ODBC driver and PostgreSQL through its ODBC driver: for a column of
// each kind, holding values of every storage class, extremes and Nulls, Sort gives the rows in the
// engine's ORDER BY order, a Filter or Find by each shown value finds exactly the rows the engine's
// WHERE finds equal, and a saved and reopened recordset holds the same values. The engine is asked
// through a connection of its own; texts are lower case, as the engines' binary collations and the
// recordset's order without regard to case then agree.
#include "platform/data/Recordset.h"
#include "platform/runtime/CellText.h"
#include "platform/runtime/Decimal.h"
#include "tests/support/BackendDatabase.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace tvl;
using tvltest::Backend;

namespace {

struct Column {
    const char* what;
    const char* sqliteType;    // nullptr: not on SQLite
    const char* postgresType;  // nullptr: not on PostgreSQL
    QStringList values;        // SQL literals, one row each
    bool filter = true;        // binary values have no literal that both the engine and a filter read
};

const std::string kBeyondDoubles = "1" + std::string(400, '0');

// The kinds and their values. Each column is a table of its own, "c<n>" (id, v).
const QList<Column>& columns()
{
    static const QList<Column> list = {
        {"integers",
         "INTEGER",
         "bigint",
         {"3", "1", "2", "-5", "10", "2", "9007199254740993", "9007199254740992", "NULL", "-1", "0"}},
        {"integers with a real and a text kept", "INTEGER", nullptr, {"3", "3.5", "'abc'", "-5", "NULL", "10", "2"}},
        {"doubles", "REAL", "float8", {"3.5", "1e308", "-1e308", "2", "-0.0", "0.1", "NULL", "5e-324", "3"}},
        {"doubles of 17 digits",
         "REAL",
         "float8",
         {"0.30000000000000004", "0.3", "9007199254740993", "NULL", "9007199254740992", "0.1"}},
        {"doubles with a text kept", "REAL", nullptr, {"3.5", "'abc'", "-2", "NULL", "1e308"}},
        {"doubles with NaN and infinities",
         nullptr,
         "float8",
         {"3", "'NaN'", "1", "2", "-5", "'Infinity'", "'-Infinity'", "NULL", "'NaN'"}},
        {"exact numbers",
         "NUMERIC",
         "numeric",
         {"9007199254740993", "9007199254740992", "12.34", "1000.5", "-5", "NULL", "2.5", "12.340", "-0.5"}},
        {"exact numbers beyond doubles and NaN",
         nullptr,
         "numeric",
         {QString::fromStdString(kBeyondDoubles), QString::fromStdString("-" + kBeyondDoubles), "1e308",
          "9007199254740992.5", "9007199254740993", "'NaN'", "NULL", "-1e308", "0"}},
        {"exact numbers with a text kept", "NUMERIC", nullptr, {"12.5", "'abc'", "3", "NULL", "-1"}},
        {"decimals with a scale", "DECIMAL(10,2)", "numeric(10,2)", {"1.50", "12.34", "-0.50", "NULL", "100", "1.5"}},
        {"money",
         "CURRENCY",
         "money",
         {"'12.34'", "'1000.5'", "'-5'", "'0'", "NULL", "'-1234567.89'", "'100'", "'100.01'"}},
        {"texts", "TEXT", "text", {"'abc'", "'abd'", "'10'", "'9'", "''", "NULL", "'a''b'", "'abc'"}},
        {"booleans", "BOOLEAN", "boolean", {"TRUE", "FALSE", "NULL", "TRUE"}},
        {"dates and times",
         "DATETIME",
         "timestamp",
         {"'2024-01-31 10:00:00'", "'2023-06-01 08:30:00'", "NULL", "'2024-01-31 10:00:00.123456'",
          "'1899-12-30 14:15:16'", "'2024-01-31 10:00:00'"}},
        {"dates and times with UTC offsets and a text kept",
         "DATETIME",
         nullptr,
         {"'2024-01-31 10:00:00'", "'2024-01-01 10:00:00+02:00'", "'2023-06-01'", "NULL", "'n/a'",
          "'2024-01-02 03:00:00-05:00'"}},
        {"dates and times before year 1",
         nullptr,
         "timestamp",
         {"'2024-01-31 10:00:00'", "'0044-03-15 12:00:00 BC'", "'-infinity'", "NULL", "'0001-01-01 00:00:00'",
          "'infinity'", "'10000-01-01 00:00:00'"}},
        {"instants",
         nullptr,
         "timestamptz",
         {"'2024-01-01 10:00:00+02'", "'2024-01-01 09:00:00+00'", "'2023-06-01 00:00:00+00'", "NULL",
          "'2024-01-01 08:00:00+00'"}},
        {"days", "DATE", "date", {"'2024-01-31'", "'1899-12-30'", "'2023-12-31'", "NULL", "'2024-01-31'"}},
        {"times", "TIME", "time", {"'22:48:45'", "'10:00:00'", "'12:34:56.789'", "NULL", "'12:34:56.789012'"}},
        {"bytes", "BLOB", "bytea", {"x'00ff'", "x'61'", "x''", "NULL", "x'6100'"}, false},
    };
    return list;
}

// A column's literal as PostgreSQL takes it (bytes written as escape strings there).
QString postgresLiteral(const QString& literal)
{
    if (literal.startsWith(QLatin1String("x'")))
        return QStringLiteral("'\\x%1'::bytea").arg(literal.mid(2, literal.size() - 3));
    return literal;
}

// The literal of a shown value: a number as it is shown, a double that is no number by the
// engines' spelling, a Boolean as TRUE or FALSE, any other value quoted.
QString literalOf(const QVariant& value)
{
    const int type = value.typeId();
    if (type == QMetaType::Bool) return value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    if (type == QMetaType::Double && !std::isfinite(value.toDouble()))
        return std::isnan(value.toDouble())
                   ? QStringLiteral("'NaN'")
                   : (value.toDouble() > 0 ? QStringLiteral("'Infinity'") : QStringLiteral("'-Infinity'"));
    const QString shown = CellShown(value).toString();
    const bool number = type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::Double ||
                        (IsDecimal(value) && Decimal::fromText(shown));
    if (number) return shown;
    QString quoted = shown;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QList<qint64> idsOf(Recordset& rs)
{
    QList<qint64> ids;
    for (long r = 1; r <= rs.RecordCount(); ++r) ids << rs.ValueAt(r, 0).value().toLongLong();
    return ids;
}

class SortFilterFind : public ::testing::TestWithParam<Backend> {
protected:
    static void SetUpTestSuite() { suite.start(QStringLiteral("sortfilter"), {}); }
    static void TearDownTestSuite() { suite.stop(); }
    void SetUp() override
    {
        database = suite.database(GetParam());
        if (!database) return;
        for (ConnectionPtr* made : {&c, &judge}) {
            *made = Connection::create();
            const Status st = (*made)->Open(database->connectionString(), database->user(), database->password());
            ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        }
    }
    void TearDown() override
    {
        for (const ConnectionPtr& made : {c, judge})
            if (made) (void)made->Close();
        database.reset();
    }

    bool postgres() const { return GetParam() == Backend::Postgres; }

    // The statements that make each column's table "c<n>" (id, v) on this engine.
    QStringList tables() const
    {
        QStringList statements;
        for (int c = 0; c < int(columns().size()); ++c) {
            const Column& column = columns()[c];
            const char* type = postgres() ? column.postgresType : column.sqliteType;
            if (!type) continue;
            QStringList rows;
            for (qsizetype i = 0; i < column.values.size(); ++i)
                rows << QStringLiteral("(%1, %2)")
                            .arg(i + 1)
                            .arg(postgres() ? postgresLiteral(column.values[i]) : column.values[i]);
            statements
                << QStringLiteral("CREATE TABLE c%1 (id integer PRIMARY KEY, v %2)").arg(c).arg(QLatin1String(type))
                << QStringLiteral("INSERT INTO c%1 VALUES %2").arg(c).arg(rows.join(u','));
        }
        return statements;
    }

    // Statements run by the other client: on PostgreSQL at once (one psql).
    bool run(const QStringList& statements) const
    {
        if (postgres()) return database->run(statements.join(QStringLiteral(";\n")));
        return std::all_of(statements.begin(), statements.end(),
                           [this](const QString& sql) { return database->run(sql); });
    }

    // The ids the engine gives for a query of ids.
    QList<qint64> engineIds(const QString& sql)
    {
        Result<RecordsetPtr> rs = judge->ExecuteQuery(sql);
        EXPECT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
        return rs ? idsOf(*rs.value()) : QList<qint64>();
    }

    // Sort ascending and descending in the engine's order, Nulls first ascending (the recordset's
    // order, and SQLite's), equal values in the order of their ids.
    void expectSorts(Recordset& rs, const QString& query)
    {
        for (const bool descending : {false, true}) {
            const QString nulls = postgres() ? (descending ? " NULLS LAST" : " NULLS FIRST") : "";
            const QString order = QStringLiteral("v%1%2").arg(descending ? " DESC" : "", nulls);
            ASSERT_TRUE(rs.SetSort(QStringLiteral("v%1").arg(descending ? " DESC" : "")).isOk());
            EXPECT_EQ(idsOf(rs), engineIds(QStringLiteral("SELECT id FROM (%1) q ORDER BY %2, id").arg(query, order)))
                << (descending ? "descending" : "ascending");
        }
        ASSERT_TRUE(rs.SetSort(QString()).isOk());
    }

    // A Filter and a Find by each value as shown find the rows the engine finds equal to it, and a
    // Filter the rows the engine finds less than it.
    void expectFilterAndFind(Recordset& rs, const QString& query)
    {
        QStringList literals;
        for (long r = 1; r <= rs.RecordCount(); ++r) {
            const QVariant v = rs.ValueAt(r, rs.FieldIndex(QStringLiteral("v"))).value();
            if (!v.isNull() && !literals.contains(literalOf(v))) literals << literalOf(v);
        }
        for (const QString& literal : literals) {
            SCOPED_TRACE(literal.left(60).toStdString());
            const QList<qint64> equal = engineIds(QStringLiteral("SELECT id FROM (%1) q WHERE v = %2 ORDER BY id")
                                                      .arg(query, postgres() ? postgresLiteral(literal) : literal));
            const Status filtered = rs.SetFilter(QStringLiteral("v = ") + literal);
            ASSERT_TRUE(filtered.isOk()) << filtered.description().toStdString();
            EXPECT_EQ(idsOf(rs), equal);
            ASSERT_TRUE(rs.SetFilter(QString()).isOk());
            ASSERT_TRUE(rs.MoveFirst().isOk());
            ASSERT_TRUE(rs.Find(QStringLiteral("v = ") + literal).isOk());
            EXPECT_EQ(rs.EOF() ? -1 : rs.Value(0).toLongLong(), equal.isEmpty() ? -1 : equal.front());
            const QList<qint64> less = engineIds(QStringLiteral("SELECT id FROM (%1) q WHERE v < %2 ORDER BY id")
                                                     .arg(query, postgres() ? postgresLiteral(literal) : literal));
            ASSERT_TRUE(rs.SetFilter(QStringLiteral("v < ") + literal).isOk());
            EXPECT_EQ(idsOf(rs), less) << "less than";
            ASSERT_TRUE(rs.SetFilter(QString()).isOk());
        }
    }

    // A saved recordset reopens with the same values of the same types.
    void expectSavedAlike(Recordset& rs, const QString& name)
    {
        const QString path = dir.filePath(name + QStringLiteral(".json"));
        const Status saved = rs.Save(path);
        ASSERT_TRUE(saved.isOk()) << saved.description().toStdString();
        RecordsetPtr back = Recordset::create();
        ASSERT_TRUE(back->OpenFile(path).isOk());
        ASSERT_EQ(back->RecordCount(), rs.RecordCount());
        const int v = rs.FieldIndex(QStringLiteral("v"));
        for (long r = 1; r <= rs.RecordCount(); ++r) {
            const QVariant was = rs.ValueAt(r, v).value(), is = back->ValueAt(r, v).value();
            const bool bothNaN = was.typeId() == QMetaType::Double && std::isnan(was.toDouble()) &&
                                 is.typeId() == QMetaType::Double && std::isnan(is.toDouble());
            EXPECT_TRUE(is == was || bothNaN)
                << "row " << r << ": " << CellShown(was).toString().left(60).toStdString();
            EXPECT_STREQ(is.typeName(), was.typeName()) << "row " << r;
        }
    }

    void expectAll(const QString& query, const QString& name, bool filter)
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(query + QStringLiteral(" ORDER BY id"));
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        expectSorts(*rs.value(), query);
        if (filter) expectFilterAndFind(*rs.value(), query);
        expectSavedAlike(*rs.value(), name);
    }

    static inline tvltest::OrdersSuite suite;
    std::unique_ptr<tvltest::BackendDatabase> database;
    ConnectionPtr c, judge;
    QTemporaryDir dir;
};

TEST_P(SortFilterFind, EveryKindInTheEnginesOrder)
{
    ASSERT_TRUE(run(tables()));
    for (int i = 0; i < int(columns().size()); ++i) {
        const Column& column = columns()[i];
        if (!(postgres() ? column.postgresType : column.sqliteType)) continue;
        SCOPED_TRACE(column.what);
        const QString table = QStringLiteral("c%1").arg(i);
        expectAll(QStringLiteral("SELECT id, v FROM %1").arg(table), table, column.filter);
    }
}

// Calculated columns: on SQLite an expression has no declared type, and each value is compared by
// its own storage class (a count sorted descending gives 10, 2, 2, 1, not 2, 2, 10, 1).
TEST_P(SortFilterFind, CalculatedColumnsByTheirValues)
{
    ASSERT_TRUE(database->run(QStringLiteral("CREATE TABLE sales (id integer PRIMARY KEY, region varchar(10), "
                                             "amount integer)")));
    QStringList rows;
    const char* regions[] = {"north", "south", "east", "west"};
    const int counts[] = {10, 2, 2, 1};
    int id = 0;
    for (int g = 0; g < 4; ++g)
        for (int k = 0; k < counts[g]; ++k) rows << QStringLiteral("(%1, '%2', %3)").arg(++id).arg(regions[g]).arg(k);
    ASSERT_TRUE(database->run(QStringLiteral("INSERT INTO sales VALUES %1").arg(rows.join(u','))));
    const QString grouped =
        QStringLiteral("SELECT min(id) AS id, region, count(*) AS v, sum(amount) AS total FROM sales GROUP BY region");
    expectAll(grouped, QStringLiteral("grouped"), true);
    Result<RecordsetPtr> rs = c->ExecuteQuery(grouped + QStringLiteral(" ORDER BY id"));
    ASSERT_TRUE(rs.isOk());
    ASSERT_TRUE(rs.value()->SetSort(QStringLiteral("v DESC")).isOk());
    QStringList counted;
    for (long r = 1; r <= 4; ++r) counted << CellShown(rs.value()->ValueAt(r, 2).value()).toString();
    EXPECT_EQ(counted, (QStringList{"10", "2", "2", "1"}));
    ASSERT_TRUE(rs.value()->SetFilter(QStringLiteral("total > 5")).isOk());
    EXPECT_EQ(idsOf(*rs.value()),
              engineIds(QStringLiteral("SELECT id FROM (%1) q WHERE total > 5 ORDER BY id").arg(grouped)));
    EXPECT_EQ(rs.value()->RecordCount(), 1);  // the 45 of the ten

    // A calculated column of mixed values.
    if (!postgres())
        expectAll(QStringLiteral("SELECT id, CASE id % 5 WHEN 0 THEN 10 WHEN 1 THEN 'x' WHEN 2 THEN 2.5 WHEN 3 THEN "
                                 "NULL ELSE 2 END AS v FROM sales"),
                  QStringLiteral("mixed"), true);
}

INSTANTIATE_TEST_SUITE_P(Engines, SortFilterFind,
                         ::testing::Values(Backend::SqliteNative, Backend::SqliteOdbc, Backend::Postgres),
                         [](const auto& info) { return tvltest::backendName(info.param); });

}  // namespace
