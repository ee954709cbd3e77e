// A reload of the server's configuration changes the settings of every session that did not set
// them itself, between two statements of the provider and without a statement of its own: an
// administrator's ALTER SYSTEM (here through psql, as the server's owner) and pg_reload_conf().
// The provider sets the settings it holds in the session itself when it connects, where a reload
// does not reach them, and reads them again before and after each catalog call, so a catalog call
// with a hostile name and a literal with a backslash still read as checked. The change reaches
// every session of the server, so this program runs alone (RUN_SERIAL) and puts the configuration
// back at its end.
#include "HostileCatalogCalls.h"
#include "PostgresSession.h"

#include <QThread>

using namespace tvl;

namespace {

class PostgresReloadedSettings : public tvltest::PostgresSession<> {
protected:
    static void SetUpTestSuite() { startSuite("reload_base", tvltest::kHostileSchema); }
    // The configuration of the whole server; true once a new session reads it.
    bool configure(const char* standardStrings, const char* backslashQuote)
    {
        // ALTER SYSTEM runs alone, outside a transaction: one psql call each.
        const QString statements[] = {
            standardStrings ? QStringLiteral("ALTER SYSTEM SET standard_conforming_strings = %1")
                                  .arg(QLatin1String(standardStrings))
                            : QStringLiteral("ALTER SYSTEM RESET standard_conforming_strings"),
            standardStrings ? QStringLiteral("ALTER SYSTEM SET backslash_quote = %1").arg(QLatin1String(backslashQuote))
                            : QStringLiteral("ALTER SYSTEM RESET backslash_quote"),
            QStringLiteral("SELECT pg_reload_conf()"),
        };
        for (const QString& sql : statements)
            if (!copy->psql(sql)) return false;
        const QString want = QLatin1String(standardStrings ? standardStrings : "on");
        for (int i = 0; i < 100; ++i) {
            if (copy->rows(QStringLiteral("SHOW standard_conforming_strings")) == QStringList{want}) return true;
            QThread::msleep(50);
        }
        return false;
    }
};

TEST_F(PostgresReloadedSettings, CatalogCallsAndLiteralsAfterAReloadReadAsChecked)
{
    ASSERT_TRUE(open().isOk());
    for (const tvltest::CatalogCall& call : tvltest::kCatalogCalls) {
        SCOPED_TRACE(call.name);
        ASSERT_TRUE(configure("off", "on"));
        // A statement whose literal has a backslash, right after the reload, reads it as checked:
        // the pattern matches C:temp (LIKE's own escape takes the t), not C:<tab>emp.
        long affected = -1;
        ASSERT_TRUE(c->Execute(QStringLiteral("UPDATE paths SET p = p WHERE p LIKE 'C:\\temp%' AND "
                                              "strpos(p, chr(9)) = 0"),
                               &affected)
                        .isOk());
        EXPECT_EQ(affected, 1);
        call.call(c);
        tvltest::expectReadAsChecked(c, *copy);
        EXPECT_EQ(show("standard_conforming_strings"), QStringLiteral("on"));
        EXPECT_EQ(show("backslash_quote"), QStringLiteral("safe_encoding"));
        (void)c->Close();
        ASSERT_TRUE(configure(nullptr, nullptr));
        ASSERT_TRUE(open().isOk());  // a new session, which takes the server's configuration again
    }
}

}  // namespace
