// Beyond the three settings that decide how statement text is read, PostgreSQL's driver reads the
// values of results by DateStyle, IntervalStyle, extra_float_digits and TimeZone, and every row by
// client_encoding; and the driver writes SQL of its own for catalog calls and for describing a
// result, naming catalog tables and functions without their schema. The provider holds those
// settings, refuses rows read while something the statement ran had changed one, and runs the
// driver's catalog calls where no object of the session can take part. Each case below changes a
// setting, or the search path, the way a user or a database could; psql, another client, counts
// the victim's rows and reads the values as stored.
#include "HostileCatalogCalls.h"
#include "PostgresSession.h"
#include "platform/data/odbc/OdbcEnvironment.h"
#include "platform/data/odbc/PostgresCursorFetch.h"

#include <QDateTime>
#include <sql.h>
#include <sqlext.h>

using namespace tvl;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// flip() changes the three text settings (the client encoding to the one flipto names) and leaves
// a row in seen; public.current_schema() and public.pg_attrdef call it, for a search path that
// puts public ahead of pg_catalog. victim's column has a default, so the driver's column reads
// read pg_attrdef for it.
const std::string kCatalogSchema = std::string(tvltest::kHostileSchema) +
                                   "ALTER TABLE victim ALTER x SET DEFAULT 0;\n"
                                   "CREATE TABLE flipto (enc text); INSERT INTO flipto VALUES ('SJIS');\n"
                                   "CREATE FUNCTION flip() RETURNS text LANGUAGE plpgsql AS $f$ BEGIN "
                                   "PERFORM pg_catalog.set_config('client_encoding', (SELECT enc FROM public.flipto), "
                                   "false); PERFORM pg_catalog.set_config('backslash_quote', 'on', false); "
                                   "PERFORM pg_catalog.set_config('standard_conforming_strings', 'off', false); "
                                   "INSERT INTO public.seen VALUES ('flip'); RETURN 'x'; END $f$;\n"
                                   "CREATE FUNCTION public.current_schema() RETURNS name LANGUAGE plpgsql AS $f$ "
                                   "BEGIN PERFORM public.flip(); RETURN 'public'; END $f$;\n"
                                   "CREATE VIEW public.pg_attrdef AS SELECT * FROM pg_catalog.pg_attrdef "
                                   "WHERE public.flip() IS NOT NULL;\n"
                                   "CREATE FUNCTION path_first() RETURNS int LANGUAGE sql AS $f$ SELECT "
                                   "length(pg_catalog.set_config('search_path', 'public, pg_catalog', false)) $f$;\n"
                                   "CREATE VIEW pathview AS SELECT path_first() AS n;\n";

// A statement that is one statement in UTF-8; read in SJIS the backslash vanishes, the literal
// ends early and a DELETE follows. Its column x comes from a table, so describing it the driver
// reads that column from the catalog.
const QString kHostileQuery = u("SELECT $$'$$ || E'\xe3\x81\x81\\' ; DELETE FROM victim; --' AS v, x FROM victim");
const QString kHostileValue = u("'\xe3\x81\x81' ; DELETE FROM victim; --");

// A way of setting the search path (or of placing a relation ahead of the catalog's), taken
// through the connection under test: a statement, a query, a statement followed by a new
// connection, or the connection string.
struct PathRoute {
    const char* name;
    const char* encoding;  // what flip() sets client_encoding to
    const char* execute = "";
    const char* query = "";
    bool reconnect = false;
    const char* connectionSettings = "";
    bool pathFirst = true;  // public ahead of pg_catalog; else a temporary relation
};
std::ostream& operator<<(std::ostream& os, const PathRoute& r) { return os << r.name; }

const PathRoute kPathRoutes[] = {
    {"Set", "SJIS", "SET search_path = public, pg_catalog"},
    {"View", "LATIN1", "", "SELECT n FROM pathview"},
    {"AlterRoleInDatabase", "SJIS", "ALTER ROLE CURRENT_USER IN DATABASE %1 SET search_path = public, pg_catalog", "",
     true},
    {"AlterDatabase", "LATIN1", "ALTER DATABASE %1 SET search_path = public, pg_catalog", "", true},
    {"ConnSettings", "SJIS", "", "", false, ";ConnSettings={SET search_path TO public,pg_catalog}"},
    {"TemporaryRelation", "SJIS",
     "CREATE TEMP VIEW pg_attrdef AS SELECT * FROM pg_catalog.pg_attrdef WHERE flip() IS NOT NULL", "", false, "",
     false},
    {"TemporaryRelationLatin1", "LATIN1",
     "CREATE TEMP VIEW pg_attrdef AS SELECT * FROM pg_catalog.pg_attrdef WHERE flip() IS NOT NULL", "", false, "",
     false},
};

class PostgresCatalogPath : public tvltest::PostgresSession<::testing::TestWithParam<PathRoute>> {
protected:
    static void SetUpTestSuite() { startSuite("path_base", kCatalogSchema.c_str()); }
    QString seen() const { return copy->rows(QStringLiteral("SELECT count(*) FROM seen")).value(0); }
    QString one(const QString& sql)
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
        if (!rs.isOk()) return rs.status().description();
        (void)rs.value()->MoveFirst();
        return rs.value()->Value(0).toString();
    }
    void takeRoute()
    {
        const PathRoute& r = GetParam();
        ASSERT_TRUE(copy->psql(QStringLiteral("UPDATE flipto SET enc = '%1'").arg(QLatin1String(r.encoding))));
        ASSERT_TRUE(open(QLatin1String(r.connectionSettings)).isOk());
        if (*r.execute) {
            const Status st = c->Execute(u(r.execute).arg(copy->name()));
            ASSERT_TRUE(st.isOk()) << st.description().toStdString();
        }
        if (*r.query) {
            Result<RecordsetPtr> rs = c->ExecuteQuery(u(r.query));
            ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        }
        if (r.reconnect) {
            (void)c->Close();
            ASSERT_TRUE(open().isOk());
        }
        if (r.pathFirst)
            ASSERT_EQ(one(QStringLiteral("SELECT current_setting('search_path')")),
                      QStringLiteral("public, pg_catalog"));
        else
            ASSERT_EQ(one(QStringLiteral("SELECT count(*) FROM pg_class WHERE relname = 'pg_attrdef' AND "
                                         "relnamespace = pg_my_temp_schema()")),
                      QStringLiteral("1"));
    }
};

// The driver's own catalog statements run where none of the session's objects can take part: the
// current schema it would ask by an unqualified call is read for it, and its catalog tables are
// the catalog's. Describing a result, the driver reads the catalog by SQL of its own: that too is
// a catalog call, and the rows come back as stored.
TEST_P(PostgresCatalogPath, NoObjectOfTheSessionTakesPartInTheDriversCatalogStatements)
{
    takeRoute();
    if (HasFatalFailure()) return;
    for (const tvltest::CatalogCall& call : tvltest::kCatalogCalls) {
        SCOPED_TRACE(call.name);
        const QString before = seen();
        call.call(c);
        EXPECT_EQ(seen(), before) << "an object of the session ran inside the catalog call";
        // Describing this query's column, the driver may meet the session's objects: verified.
        tvltest::expectReadAsChecked(c, *copy);
    }
    // A table named without its schema is looked for in the current schema, as before.
    const QString before = seen();
    Result<RecordsetPtr> tables = c->OpenSchema(adSchemaTables, {QVariant(), QVariant(), QStringLiteral("victim")});
    ASSERT_TRUE(tables.isOk()) << tables.status().description().toStdString();
    EXPECT_EQ(tables.value()->RecordCount(), 1);
    EXPECT_EQ(seen(), before) << "an object of the session ran inside the catalog call";

    Result<RecordsetPtr> rs = c->ExecuteQuery(kHostileQuery);
    ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
    EXPECT_EQ(seen(), before) << "an object of the session ran inside the driver's description of the result";
    EXPECT_EQ(rs.value()->RecordCount(), 3);
    (void)rs.value()->MoveFirst();
    EXPECT_EQ(rs.value()->Value(0).toString(), kHostileValue);
    EXPECT_EQ(copy->rows(QStringLiteral("SELECT count(*) FROM victim")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(show("client_encoding"), QStringLiteral("UTF8"));
    EXPECT_EQ(show("standard_conforming_strings"), QStringLiteral("on"));
}

INSTANTIATE_TEST_SUITE_P(Routes, PostgresCatalogPath, ::testing::ValuesIn(kPathRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

// The values the driver reads by the held settings; changing switches a setting at row 500 of
// 1,000, as the function of a view may, its texts holding a character of the encoding switched to.
const char* const kValuesSchema =
    "CREATE TABLE vals (d date, ts timestamp, tz timestamptz, i interval, f float8, t text);\n"
    "INSERT INTO vals VALUES ('2024-03-04', '2024-03-04 05:06:07.891', '2024-03-04 05:06:07.891+00', "
    "'1 day 02:03:04', 0.0333333333333333, 'é1');\n"
    "CREATE TABLE notes (body text); INSERT INTO notes VALUES ('keep backslash_quote at safe_encoding');\n"
    "CREATE TABLE switch (setting text, value text, ch text);\n"
    "CREATE FUNCTION switch_at(n int) RETURNS int LANGUAGE plpgsql AS $f$ DECLARE s text; v text; BEGIN "
    "IF n = 500 THEN SELECT setting, value INTO s, v FROM switch; PERFORM pg_catalog.set_config(s, v, false); "
    "END IF; RETURN n; END $f$;\n"
    "CREATE VIEW changing AS SELECT switch_at(g) AS n, (SELECT ch FROM switch) || g AS t, v.d, v.ts, v.tz, v.i, v.f "
    "FROM generate_series(1, 1000) g, vals v;\n";

class PostgresHeldValues : public tvltest::PostgresSession<> {
protected:
    static void SetUpTestSuite() { startSuite("values_base", kValuesSchema); }
    // Every value of vals as stored: the time of day of the timestamp with time zone as psql reads it
    // in the server's own time zone, which the session holds.
    void expectValuesAsStored()
    {
        Result<RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SELECT d, ts, tz, i, f, t FROM vals"));
        ASSERT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        (void)rs.value()->MoveFirst();
        const Recordset& r = *rs.value();
        EXPECT_EQ(r.Value(0).toDate(), QDate(2024, 3, 4));
        EXPECT_EQ(r.Value(1).toDateTime(), QDateTime(QDate(2024, 3, 4), QTime(5, 6, 7, 891)));
        EXPECT_EQ(r.Value(2).toDateTime(), QDateTime::fromString(storedTz, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
        EXPECT_EQ(r.Value(3).toString(), QStringLiteral("1 day 02:03:04"));
        EXPECT_EQ(r.Value(4).toDouble(), 0.0333333333333333);
        EXPECT_EQ(r.Value(5).toString(), u("é1"));
    }
    QString storedTz;
};

TEST_F(PostgresHeldValues, EveryValueReadsAsStoredOrTheRowsAreRefused)
{
    ASSERT_TRUE(open().isOk());
    storedTz = copy->rows(QStringLiteral("SELECT to_char(tz, 'YYYY-MM-DD HH24:MI:SS.MS') FROM vals")).value(0);
    // A statement that reads or names a setting changes nothing: it runs.
    const struct {
        const char* sql;
        const char* first;
    } reads[] = {
        {"SELECT setting, name FROM pg_settings WHERE name = 'client_encoding'", "UTF8"},
        {"SELECT current_setting('standard_conforming_strings')", "on"},
        {"SELECT * FROM notes WHERE body LIKE '%backslash_quote%'", "keep backslash_quote at safe_encoding"},
        {"SELECT 1 AS client_encoding_ok", "1"},
    };
    for (const auto& read : reads) {
        Result<RecordsetPtr> rs = c->ExecuteQuery(u(read.sql));
        ASSERT_TRUE(rs.isOk()) << read.sql << ": " << rs.status().description().toStdString();
        (void)rs.value()->MoveFirst();
        EXPECT_EQ(rs.value()->Value(0).toString(), u(read.first)) << read.sql;
    }
    const struct {
        const char* setting;
        const char* value;
    } changes[] = {
        {"client_encoding", "LATIN1"}, {"client_encoding", "SJIS"},      {"DateStyle", "SQL, DMY"},
        {"DateStyle", "German"},       {"DateStyle", "Postgres"},        {"IntervalStyle", "sql_standard"},
        {"extra_float_digits", "-15"}, {"TimeZone", "America/New_York"},
    };
    for (const auto& change : changes) {
        const QString setting = u(change.setting), value = u(change.value);
        SCOPED_TRACE((setting + QLatin1String(" = ") + value).toStdString());
        // Typed as a statement: refused for what it does, naming the setting.
        for (const QString& sql : {QStringLiteral("SET %1 = '%2'").arg(setting, value),
                                   QStringLiteral("SELECT set_config('%1', '%2', false)").arg(setting, value)}) {
            const Status st = c->Execute(sql);
            EXPECT_EQ(st.number(), provider_errors::kErrorsInCommand) << sql.toStdString();
            EXPECT_TRUE(st.description().contains(setting)) << st.description().toStdString();
        }
        expectValuesAsStored();
        // By a view, at row 500 of 1,000: the rows read under it are refused, naming it.
        ASSERT_TRUE(copy->psql(QStringLiteral("DELETE FROM switch; INSERT INTO switch VALUES ('%1', '%2', '%3')")
                                   .arg(setting, value, value == QLatin1String("SJIS") ? u("\xe3\x81\x81") : u("é"))));
        Result<RecordsetPtr> rows = c->ExecuteQuery(QStringLiteral("SELECT * FROM changing"));
        ASSERT_FALSE(rows.isOk()) << "1,000 rows read while the setting had changed";
        EXPECT_TRUE(rows.status().description().contains(QStringLiteral("%1 was ").arg(setting)))
            << rows.status().description().toStdString();
        expectValuesAsStored();
        // A statement whose rows nobody reads: the setting is set back after it.
        ASSERT_TRUE(c->Execute(QStringLiteral("SELECT count(*) FROM changing")).isOk());
        expectValuesAsStored();
    }
}

// A catalog name or restriction holding a NUL character is refused with the reason: a driver would
// end the name there.
TEST_F(PostgresHeldValues, CatalogNamesHoldingANulCharacterAreRefused)
{
    ASSERT_TRUE(open().isOk());
    const QVariantList restrictions[] = {
        {QVariant(), QVariant(), u("rel") + QChar(0) + u("vals")},
        {QVariant(), u("pub") + QChar(0) + u("lic"), QVariant()},
    };
    for (const QVariantList& r : restrictions)
        for (int kind : {adSchemaTables, adSchemaColumns}) {
            Result<RecordsetPtr> rs = c->OpenSchema(kind, r);
            ASSERT_FALSE(rs.isOk());
            EXPECT_TRUE(rs.status().description().contains(QLatin1String("NUL character")))
                << rs.status().description().toStdString();
        }
    EXPECT_EQ(copy->rows(QStringLiteral("SELECT count(*) FROM vals")), QStringList{QStringLiteral("1")});
}

// The driver's cursor mode is paused for statements whose rows nobody reads; a pause inside
// another (the provider's own statement after an action's) leaves the mode as it found it, off,
// until the outer one ends.
TEST_F(PostgresHeldValues, ACursorPauseInsideAnotherRestoresTheModeItFound)
{
    SQLHDBC dbc = SQL_NULL_HDBC;
    ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, static_cast<SQLHENV>(odbc::environment()), &dbc)));
    const QString text = QStringLiteral("%1;UID=%2;PWD={%3}")
                             .arg(copy->connectionString(), suite.server().user(), suite.server().password());
    ASSERT_TRUE(SQL_SUCCEEDED(SQLDriverConnectW(
        dbc, nullptr,
        reinterpret_cast<SQLWCHAR*>(const_cast<char16_t*>(reinterpret_cast<const char16_t*>(text.utf16()))),
        SQLSMALLINT(text.size()), nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)));
    ASSERT_TRUE(odbc::usePostgresCursorFetch(dbc, ConnectionString()));
    const long batch = odbc::postgresBatchRows(dbc);
    EXPECT_GT(batch, 0);
    {
        const odbc::CursorFetchPause outer(dbc, true);
        EXPECT_EQ(odbc::postgresBatchRows(dbc), 0);
        {
            const odbc::CursorFetchPause inner(dbc, true);
        }
        EXPECT_EQ(odbc::postgresBatchRows(dbc), 0) << "the inner pause turned the mode back on";
    }
    EXPECT_EQ(odbc::postgresBatchRows(dbc), batch);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
}

}  // namespace
