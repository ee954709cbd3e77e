// Statements refused on PostgreSQL for what they do to a held setting, named as the refusal names
// them, and statements that pass; the held settings given when a session opens, verified in one
// statement and set back in one; PGOPTIONS read as the server reads it.
#include "platform/data/PostgresSessionReading.h"

#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <gtest/gtest.h>

using namespace tvl;

namespace {
const char* const kAll =
    "standard_conforming_strings, client_encoding, backslash_quote, DateStyle, IntervalStyle, extra_float_digits, "
    "TimeZone, lc_monetary";
}

TEST(PostgresStrings, StatementsThatChangeAHeldSettingAreFound)
{
    const struct {
        const char* sql;
        const char* changes;  // "" for none
    } cases[] = {
        {"SET standard_conforming_strings = off", "standard_conforming_strings"},
        {"set session Standard_Conforming_Strings to false", "standard_conforming_strings"},
        {"SET LOCAL \"standard_conforming_strings\" TO 0", "standard_conforming_strings"},
        {"SET U&\"standard\\005fconforming_strings\" TO off", "standard_conforming_strings"},
        {"SET U&\"client\\zzzzencoding\" TO 'SJIS'", kAll},  // an escape the server refuses
        {"RESET standard_conforming_strings", "standard_conforming_strings"},
        {"RESET ALL", kAll},
        {"discard all", kAll},
        {"SELECT set_config('standard_conforming_strings', 'off', false)", "standard_conforming_strings"},
        {"SELECT pg_catalog.set_config(E'standard\\x5fconforming_strings', 'off', false)", kAll},
        {"SELECT set_config('standard_conforming' || '_strings', 'off', false)", kAll},
        {"SELECT set_config(name, 'off', false) FROM pg_settings", kAll},
        {"ALTER ROLE u SET standard_conforming_strings = off", ""},  // later sessions: the next test
        // the client encoding, by each of its names and spellings
        {"SET client_encoding = 'SJIS'", "client_encoding"},
        {"SET CLIENT_ENCODING TO GBK", "client_encoding"},
        {"set session names 'GB18030'", "client_encoding"},
        {"SET LOCAL NAMES SHIFT_JIS_2004", "client_encoding"},
        {"SET \"client_encoding\" TO 'SJIS'", "client_encoding"},
        {"SET U&\"client\\005fencoding\" TO 'SJIS'", "client_encoding"},
        {"RESET client_encoding", "client_encoding"},
        {"SELECT set_config('client_encoding', 'SJIS', false)", "client_encoding"},
        {"SELECT pg_catalog.set_config('Client_Encoding', 'GBK', false)", "client_encoding"},
        {"SELECT \"set_config\"('client_' || 'encoding', 'SJIS', false)", kAll},
        {"SELECT * FROM t WHERE (t.a = 'x' OR set_config('client_encoding','SJIS',false) = 'y')", "client_encoding"},
        {"SELECT set_config('backslash_quote', 'on', false), set_config('client_encoding', 'SJIS', false)",
         "backslash_quote, client_encoding"},
        {"SET backslash_quote = on", "backslash_quote"},
        // the settings the driver reads values by
        {"SET DateStyle = 'SQL, DMY'", "DateStyle"},
        {"set datestyle to german", "DateStyle"},
        {"SELECT set_config('DateStyle', 'Postgres', false)", "DateStyle"},
        {"SET IntervalStyle = sql_standard", "IntervalStyle"},
        {"SET extra_float_digits = -15", "extra_float_digits"},
        {"SET TIME ZONE 'UTC'", "TimeZone"},
        {"SET LOCAL TIME ZONE LOCAL", "TimeZone"},
        {"SET timezone = 'Asia/Tokyo'", "TimeZone"},
        {"RESET TIME ZONE", "TimeZone"},
        {"SET lc_monetary = 'C'", "lc_monetary"},
        // these leave them alone: reading a setting, or naming one, changes nothing
        {"SHOW standard_conforming_strings", ""},
        {"SHOW client_encoding", ""},
        {"SELECT name, setting FROM pg_settings WHERE name = 'client_encoding'", ""},
        {"SELECT current_setting('standard_conforming_strings')", ""},
        {"SELECT * FROM notes WHERE body LIKE '%backslash_quote%'", ""},
        {"SELECT 1 AS client_encoding_ok", ""},
        {"ALTER TABLE t ADD COLUMN client_encoding text", ""},
        // a DO block's body is a literal: what it runs is verified after it
        {"DO $$ BEGIN PERFORM set_config('standard_conforming_strings', 'off', false); END $$", ""},
        {"SET search_path TO sales, public", ""},
        {"SET SESSION \"x.y\" = 1", ""},
        {"RESET search_path", ""},
        {"SELECT set_config('app.user', 'ann', false)", ""},
        {"SELECT names FROM t WHERE note = 'set names'", ""},
        {"SELECT 'a\\b' FROM t WHERE note = 'reset all'", ""},
        {"  -- comment\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialect::heldSettingsItMayChange(QString::fromUtf8(c.sql)), QString::fromUtf8(c.changes)) << c.sql;
}

// A statement that changes a setting deciding how text is read for later sessions, by any spelling
// of the name the server reads; the refusal names the settings. The settings the driver reads
// values by are given their values again by every new connection.
TEST(PostgresStrings, StatementsThatChangeAHeldSettingForLaterSessionsAreFound)
{
    const char* const all = "standard_conforming_strings, client_encoding, backslash_quote";
    const struct {
        const char* sql;
        const char* changes;  // "" for none
    } cases[] = {
        {"ALTER ROLE CURRENT_USER SET U&\"client\\005fencoding\" = 'SJIS'", "client_encoding"},
        {"alter user ann set U&\"STANDARD\\005FCONFORMING\\+00005fSTRINGS\" to off", "standard_conforming_strings"},
        {"ALTER ROLE ann SET U&\"backslash!005fquote\" UESCAPE '!' = on", "backslash_quote"},
        {"ALTER DATABASE db SET \"Client_Encoding\" = 'GBK'", "client_encoding"},
        {"ALTER DATABASE db SET names 'GBK'", "client_encoding"},
        {"ALTER SYSTEM SET U&\"standard\\005fconforming\\005fstrings\" = 'off'", "standard_conforming_strings"},
        {"ALTER ROLE ALL IN DATABASE db SET backslash_quote = on", "backslash_quote"},
        {"ALTER ROLE \"set\" SET /* c */ client_encoding TO 'SJIS'", "client_encoding"},
        {"ALTER ROLE set SET client_encoding FROM CURRENT", "client_encoding"},
        {"ALTER SYSTEM RESET standard_conforming_strings", "standard_conforming_strings"},
        {"ALTER ROLE ann RESET ALL", all},
        {"ALTER ROLE ann SET U&\"client\\zzzzencoding\" = 'SJIS'", all},  // an escape the server refuses
        // these leave them alone
        {"ALTER ROLE ann SET search_path = public", ""},
        {"ALTER ROLE ann SET U&\"search\\005fpath\" = public", ""},
        {"ALTER DATABASE db SET DateStyle = 'German'", ""},
        {"ALTER DATABASE db SET TABLESPACE t", ""},
        {"ALTER TABLE t ADD COLUMN client_encoding text", ""},
        {"SET client_encoding = 'SJIS'", ""},  // this session only: heldSettingsItMayChange
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialect::heldSettingsItChangesForLaterSessions(QString::fromUtf8(c.sql)),
                  QString::fromUtf8(c.changes))
            << c.sql;
}

// A COPY whose rows go to or come from the client, however it is spelled, and statements that
// only look like one: a file or program of the server's, STDOUT as a name inside a query or a
// column list, a quoted 'stdout', a statement that is no COPY.
TEST(PostgresStrings, CopiesWithTheClientAreFoundByWhatTheyDo)
{
    const struct {
        const char* sql;
        const char* copy;  // "" for none
    } cases[] = {
        {"COPY orders TO STDOUT", "TO STDOUT"},
        {"COPY orders FROM STDIN", "FROM STDIN"},
        {"copy orders to stdout", "TO STDOUT"},
        {"  /* first */ CoPy -- a comment\n public.orders (id, \"from\") FrOm\n/* between */ StdIn", "FROM STDIN"},
        {"COPY \"to\" TO STDOUT WITH (FORMAT csv, HEADER true, DELIMITER ';')", "TO STDOUT"},
        {"COPY (SELECT * FROM orders WHERE note = 'to stdout') TO STDOUT", "TO STDOUT"},
        {"COPY BINARY orders TO STDOUT", "TO STDOUT"},
        {"COPY orders TO STDOUT WITH CSV HEADER", "TO STDOUT"},
        {"COPY orders FROM STDIN WHERE id > 1;", "FROM STDIN"},
        {"COPY orders TO '/tmp/orders.csv'", ""},
        {"COPY orders FROM '/tmp/stdin'", ""},
        {"COPY orders TO 'stdout'", ""},
        {"COPY orders TO PROGRAM 'cat'", ""},
        {"COPY (SELECT 1 AS stdout FROM orders) TO '/tmp/x'", ""},
        {"COPY orders (stdin) FROM '/tmp/x'", ""},
        {"SELECT 'COPY orders TO STDOUT'", ""},
        {"-- COPY orders TO STDOUT\nSELECT 1", ""},
        {"COPY", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dialect::copyWithClient(QString::fromUtf8(c.sql)), QString::fromUtf8(c.copy)) << c.sql;
}

TEST(PostgresStrings, TextsWhoseMeaningTheSettingsDecide)
{
    for (const char* text : {"SELECT 1", "public", "orders", "SELECT a FROM t WHERE b = 1"})
        EXPECT_FALSE(dialect::readingMayMatter(QString::fromUtf8(text))) << text;
    for (const char* text : {"\xe3\x81\x81", "pg\\_catalog", "it's", "\"A\"", "C:\\temp%"})
        EXPECT_TRUE(dialect::readingMayMatter(QString::fromUtf8(text))) << text;
}

namespace {

// A session as HeldSession sees it: each held setting's value and where it came from, the
// statements it was sent, and whether setting one back takes (a setting held by something the
// provider cannot undo). It answers the three statements HeldSession writes: the read of
// pg_settings, set_config of settings (answering their new values) and current_setting of each.
struct FakeSession {
    QMap<QString, QString> values{{"standard_conforming_strings", "on"}, {"client_encoding", "UTF8"},
                                  {"backslash_quote", "safe_encoding"},  {"DateStyle", "ISO, MDY"},
                                  {"IntervalStyle", "postgres"},         {"extra_float_digits", "2"},
                                  {"TimeZone", "Europe/Berlin"},         {"lc_monetary", "C"}};
    QMap<QString, QString> sources;  // "default" unless given
    bool setBackTakes = true;
    bool readable = true;
    QStringList sent;

    QStringList argumentsOf(const QString& sql, const char* function) const
    {
        QStringList found;
        const QRegularExpression call(QStringLiteral("%1\\('([^']*)'(?:, '([^']*)')?").arg(QLatin1String(function)));
        for (auto m = call.globalMatch(sql); m.hasNext();) {
            const auto one = m.next();
            found << one.captured(1) << one.captured(2);
        }
        return found;
    }
    dialect::RunOnSession run()
    {
        return [this](const QString& sql) -> Result<dialect::SessionRows> {
            sent << sql;
            if (!readable) return Status(-1, QStringLiteral("test"), QStringLiteral("transaction aborted"));
            if (sql.contains(QLatin1String("pg_settings"))) {
                dialect::SessionRows rows;
                for (auto it = values.begin(); it != values.end(); ++it)
                    rows.push_back({it.key(), it.value(), sources.value(it.key(), QStringLiteral("default"))});
                return rows;
            }
            QStringList row;
            const QStringList sets = argumentsOf(sql, "set_config");
            for (qsizetype i = 0; i < sets.size(); i += 2) {
                // DateStyle keeps its order part, as the server does.
                QString value = sets[i] == QLatin1String("DateStyle") && sets[i + 1] == QLatin1String("ISO")
                                    ? QStringLiteral("ISO, DMY")
                                    : sets[i + 1];
                if (setBackTakes) values[sets[i]] = value;
                row << values[sets[i]];
            }
            const QStringList reads = argumentsOf(sql, "current_setting");
            for (qsizetype i = 0; i < reads.size(); i += 2) row << values[reads[i]];
            return dialect::SessionRows{row};
        };
    }
};

}  // namespace

// A session opened with a database's defaults: the ones the driver cannot read by are given the
// held value, the others kept; all are then set in the session in one statement.
TEST(PostgresStrings, ASessionHoldsWhatItIsGivenWhenItOpens)
{
    FakeSession session;
    session.values["DateStyle"] = "SQL, DMY";
    session.values["backslash_quote"] = "on";
    session.values["extra_float_digits"] = "1";
    session.values["IntervalStyle"] = "iso_8601";
    session.sources = {{"DateStyle", "database"}, {"backslash_quote", "configuration file"}};
    dialect::HeldSession held;
    ASSERT_TRUE(held.hold(session.run(), QStringLiteral("ODBC")).isOk());
    ASSERT_EQ(session.sent.size(), 2);
    EXPECT_TRUE(session.sent[0].contains(QLatin1String("OPERATOR(pg_catalog.=)")));
    EXPECT_EQ(session.values["DateStyle"], QStringLiteral("ISO, DMY"));
    EXPECT_EQ(session.values["backslash_quote"], QStringLiteral("safe_encoding"));
    EXPECT_EQ(session.values["extra_float_digits"], QStringLiteral("2"));
    EXPECT_EQ(session.values["IntervalStyle"], QStringLiteral("iso_8601"));  // as the database has it
    EXPECT_EQ(session.values["TimeZone"], QStringLiteral("Europe/Berlin"));
    EXPECT_TRUE(held.known());
    // Nothing changed since: one statement reads them all.
    const Result<dialect::SessionReading> read = held.verify(session.run(), QStringLiteral("ODBC"));
    ASSERT_TRUE(read.isOk());
    EXPECT_FALSE(read.value().changed);
    EXPECT_EQ(session.sent.size(), 3);
}

TEST(PostgresStrings, TheSettingsAreVerifiedInOneStatementAndSetBackInOne)
{
    const struct {
        const char* name;
        QMap<QString, QString> changed;  // by a statement since the session opened
        bool setBackTakes;
        bool readable;
        int statements;       // sent to verify
        const char* found;    // the first changed setting named, "" when none
        const char* refusal;  // "" when they are held
    } cases[] = {
        {"held", {}, true, true, 1, "", ""},
        {"changed and set back",
         {{"client_encoding", "SJIS"}, {"DateStyle", "German, DMY"}, {"TimeZone", "UTC"}},
         true,
         true,
         2,
         "client_encoding",
         ""},
        {"backslash_quote off, another value than the one held",
         {{"backslash_quote", "off"}},
         true,
         true,
         2,
         "backslash_quote",
         ""},
        {"cannot be set back", {{"extra_float_digits", "-15"}}, false, true, 2, "", "extra_float_digits at -15"},
        {"cannot be read", {{"backslash_quote", "on"}}, true, false, 1, "", "transaction aborted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSession session;
        dialect::HeldSession held;
        ASSERT_TRUE(held.hold(session.run(), QStringLiteral("ODBC")).isOk());
        session.sent.clear();
        for (auto it = c.changed.begin(); it != c.changed.end(); ++it) session.values[it.key()] = it.value();
        session.setBackTakes = c.setBackTakes;
        session.readable = c.readable;
        const Result<dialect::SessionReading> read = held.verify(session.run(), QStringLiteral("ODBC"));
        EXPECT_EQ(session.sent.size(), c.statements) << session.sent.join(u'\n').toStdString();
        for (const dialect::HeldSetting& s : dialect::kHeldSettings)
            EXPECT_TRUE(session.sent.front().contains(QStringLiteral("current_setting('%1')").arg(s.name)));
        EXPECT_EQ(read.isOk(), *c.refusal == 0);
        EXPECT_EQ(held.known(), *c.refusal == 0);
        if (!read.isOk()) {
            EXPECT_TRUE(read.status().description().contains(QString::fromUtf8(c.refusal)))
                << read.status().description().toStdString();
            continue;
        }
        EXPECT_EQ(read.value().changed ? read.value().changed->name : QString(), QString::fromUtf8(c.found));
        EXPECT_EQ(session.values["client_encoding"], QStringLiteral("UTF8"));
        EXPECT_EQ(session.values["DateStyle"], QStringLiteral("ISO, MDY"));
        EXPECT_EQ(session.values["TimeZone"], QStringLiteral("Europe/Berlin"));
        EXPECT_EQ(session.values["backslash_quote"], QStringLiteral("safe_encoding"));
    }
}

// Options of the environment variable PGOPTIONS arrive as the connection string's own options do
// (source "client"); the refusal blames PGOPTIONS only where the server, reading its options, would
// take the setting from it.
TEST(PostgresStrings, ASettingFromTheEnvironmentIsNamedAsSuch)
{
    const auto connect = [](const char* pgoptions) {
        qputenv("PGOPTIONS", pgoptions);
        FakeSession session;
        session.values["standard_conforming_strings"] = "off";
        session.sources["standard_conforming_strings"] = "client";
        dialect::HeldSession held;
        const Status st = held.hold(session.run(), QStringLiteral("ODBC"));
        qunsetenv("PGOPTIONS");
        return st.description();
    };
    const char* const fromEnvironment[] = {
        "-c standard-conforming-strings=off",  "--standard_conforming_strings=off",
        "-cstandard_conforming_strings=off",   "-c application_name=x   -c\tSTANDARD_CONFORMING_STRINGS=off",
        "-Ec standard_conforming_strings=off",  // one-letter options written together
    };
    for (const char* options : fromEnvironment)
        EXPECT_TRUE(connect(options).contains(QLatin1String("Remove that setting from PGOPTIONS"))) << options;
    const char* const notFromIt[] = {
        "",
        "-c application_name=standard_conforming_strings",               // a mere mention, as a value
        "-c_standard_conforming_strings=off",                            // the server reads the name _standard...
        "-c application_name=a\\ -c\\ standard_conforming_strings=off",  // escaped blanks: one value
        "-B standard_conforming_strings=off",                            // -B's own value
    };
    for (const char* options : notFromIt)
        EXPECT_TRUE(connect(options).contains(QLatin1String("Remove that setting from the connection string")))
            << options;
}
