// The server reads a statement's bytes in its session's client encoding. The driver sends UTF-8 and
// the one-statement check reads UTF-8; in SJIS, GBK, GB18030 or SHIFT_JIS_2004 the bytes of "ぁ"
// and the backslash after it read as two characters of that encoding, so the backslash vanishes and
// a quoted text ends early. Sessions hold UTF-8: a statement that may change the encoding, by any
// spelling, is refused; one that changes it past the refusals (a function, an UPDATE of
// pg_settings) is set back right after it, and rows read while it was changed are refused; a connection
// string that sets another encoding is refused. The victim's rows are read back by psql, the
// literals are the designer's own (QuoteLiteral), and each encoding is tried.
#include "core/SqlNames.h"
#include "PostgresSession.h"

using namespace tvl;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

const char* const kSchema =
    "CREATE TABLE victim (id integer, v text); INSERT INTO victim VALUES (1, 'a'), (2, 'b'), (3, 'c');\n"
    "CREATE FUNCTION encoding_to(e text) RETURNS text LANGUAGE sql AS "
    "$f$ SELECT set_config('client_' || 'encoding', e, false) $f$;\n"
    "CREATE FUNCTION quote_rule_to(v text) RETURNS text LANGUAGE sql AS "
    "$f$ SELECT set_config('backslash_' || 'quote', v, false) $f$;\n";

const char* const kEncodings[] = {"SJIS", "GBK", "GB18030", "SHIFT_JIS_2004"};

// One statement in UTF-8; read in any of the encodings above a DELETE follows it.
const QString kTyped = u("SELECT $$'$$ || E'\xe3\x81\x81\\' ; DELETE FROM victim; --'");
// A value the designer quotes: in UTF-8 it is one literal; read in those encodings, with
// backslash_quote on, the literal ends after the backslash and OR 1=1 selects every row.
const QString kValue = u("\xe3\x81\x81\\' OR 1=1 --");

class PostgresClientEncoding : public tvltest::PostgresSession<::testing::TestWithParam<const char*>> {
protected:
    static void SetUpTestSuite() { startSuite("encoding_base", kSchema); }
    QString encoding() const { return QString::fromLatin1(GetParam()); }
    QStringList rows() const { return copy->rows(QStringLiteral("SELECT count(*) FROM victim")); }
    // The typed statement through both ways it runs, and the designer's DELETE of the quoted value:
    // each either runs as the one statement it was checked as or is refused; no row goes.
    void expectNothingDeleted()
    {
        EXPECT_TRUE(c->Execute(kTyped).isOk());
        EXPECT_EQ(rows(), QStringList{QStringLiteral("3")});
        Result<RecordsetPtr> rs = c->ExecuteQuery(kTyped);
        EXPECT_TRUE(rs.isOk()) << rs.status().description().toStdString();
        if (rs.isOk()) {
            (void)rs.value()->MoveFirst();
            EXPECT_EQ(rs.value()->Value(0).toString(), u("'\xe3\x81\x81' ; DELETE FROM victim; --"));
        }
        EXPECT_EQ(rows(), QStringList{QStringLiteral("3")});
        long affected = -1;
        const QString del =
            QStringLiteral("DELETE FROM victim WHERE victim.v = ") + QuoteLiteral(kValue, SqlEngine::PostgreSQL);
        const Status st = c->Execute(del, &affected);
        EXPECT_TRUE(st.isOk()) << st.description().toStdString();
        EXPECT_EQ(affected, 0);
        // A lone surrogate would be joined with the apostrophe after it: the text is refused.
        const QString lone = u("a") + QChar(0xD800) + u("' OR 1=1 --");
        EXPECT_EQ(c->Execute(QStringLiteral("DELETE FROM victim WHERE victim.v = ") +
                             QuoteLiteral(lone, SqlEngine::PostgreSQL))
                      .number(),
                  provider_errors::kErrorsInCommand);
        EXPECT_EQ(rows(), QStringList{QStringLiteral("3")});
        EXPECT_EQ(show("client_encoding"), QStringLiteral("UTF8"));
    }
};

TEST_P(PostgresClientEncoding, EveryWayOfChangingItIsRefused)
{
    ASSERT_TRUE(open().isOk());
    EXPECT_EQ(show("client_encoding"), QStringLiteral("UTF8"));
    const char* const spellings[] = {
        "SET client_encoding = '%1'",
        "SET CLIENT_ENCODING TO %1",
        "SET SESSION NAMES '%1'",
        "SET \"client_encoding\" TO '%1'",
        "SET U&\"client\\005fencoding\" TO '%1'",
        "SELECT set_config('client_encoding', '%1', false)",
        "SELECT pg_catalog.set_config('client_encoding', '%1', false)",
        "SELECT \"set_config\"('client_' || 'encoding', '%1', false)",
        // inside a criterion of a built statement
        "SELECT victim.id FROM victim WHERE (victim.v = 'a' OR set_config('client_encoding','%1',false) = 'x')",
    };
    for (const char* spelling : spellings) {
        const QString sql = u(spelling).arg(encoding());
        SCOPED_TRACE(sql.toStdString());
        const Status st = c->Execute(sql);
        EXPECT_EQ(st.number(), provider_errors::kErrorsInCommand);
        EXPECT_TRUE(st.description().contains(QLatin1String("client_encoding"))) << st.description().toStdString();
        EXPECT_FALSE(c->ExecuteQuery(sql).isOk());
        EXPECT_EQ(show("client_encoding"), QStringLiteral("UTF8"));
    }
    for (const char* sql : {"SET backslash_quote = on", "SELECT set_config('backslash_quote', 'on', false)"}) {
        const Status st = c->Execute(u(sql));
        EXPECT_EQ(st.number(), provider_errors::kErrorsInCommand) << sql;
        EXPECT_TRUE(st.description().contains(QLatin1String("backslash_quote"))) << st.description().toStdString();
    }
    EXPECT_EQ(show("backslash_quote"), QStringLiteral("safe_encoding"));
    expectNothingDeleted();
}

// A function or an UPDATE of pg_settings changes the setting where no spelling shows it: the
// provider reads the settings after the statement and sets the encoding back.
TEST_P(PostgresClientEncoding, AChangePastTheRefusalsIsUndoneBeforeTheNextStatement)
{
    ASSERT_TRUE(open().isOk());
    // The function changes the encoding: its row, read in that encoding, is refused, naming it.
    Result<RecordsetPtr> changed = c->ExecuteQuery(QStringLiteral("SELECT encoding_to('%1')").arg(encoding()));
    ASSERT_FALSE(changed.isOk());
    EXPECT_TRUE(changed.status().description().contains(QStringLiteral("client_encoding was %1").arg(encoding())))
        << changed.status().description().toStdString();
    const QString routes[] = {
        QStringLiteral("SELECT quote_rule_to('on'), encoding_to('%1')").arg(encoding()),
        QStringLiteral("UPDATE pg_settings SET setting = '%1' WHERE name = 'client_' || 'encoding'").arg(encoding()),
    };
    for (const QString& route : routes) {
        SCOPED_TRACE(route.toStdString());
        const Status ran = c->Execute(route);
        ASSERT_TRUE(ran.isOk()) << ran.description().toStdString();
        EXPECT_EQ(show("client_encoding"), QStringLiteral("UTF8"));  // set back after the statement
        expectNothingDeleted();
    }
}

// The settings are read when the connection opens. The driver itself sets UTF8 after the
// connection string's own settings; a connection string that turns backslash_quote on is refused;
// a database whose defaults read another encoding or turn backslash_quote on is held all the same.
TEST_P(PostgresClientEncoding, AConnectionReadsUtf8WhateverItsSettingsAndDefaults)
{
    Status st = open(QStringLiteral(";ConnSettings={SET client_encoding='%1'}").arg(encoding()));
    if (st.isOk()) {
        EXPECT_EQ(show("client_encoding"), QStringLiteral("UTF8"));
        expectNothingDeleted();
        (void)c->Close();
    } else {
        EXPECT_TRUE(st.description().contains(QLatin1String("client_encoding"))) << st.description().toStdString();
    }
    st = open(QStringLiteral(";ConnSettings={SET backslash_quote=on}"));
    EXPECT_TRUE(st.failed());
    EXPECT_TRUE(st.description().contains(QLatin1String("backslash_quote to on"))) << st.description().toStdString();
    EXPECT_EQ(c->State(), adStateClosed);
    ASSERT_TRUE(copy->psql(QStringLiteral("ALTER DATABASE \"%1\" SET backslash_quote = on; "
                                          "ALTER DATABASE \"%1\" SET client_encoding = '%2'")
                               .arg(copy->name(), encoding())));
    ASSERT_TRUE(open().isOk());
    EXPECT_EQ(show("backslash_quote"), QStringLiteral("safe_encoding"));
    expectNothingDeleted();
}

INSTANTIATE_TEST_SUITE_P(Encodings, PostgresClientEncoding, ::testing::ValuesIn(kEncodings),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
