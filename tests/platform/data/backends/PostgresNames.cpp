// Databases, users and passwords whose names need braces in a connection string ('=', quotes,
// braces, blanks at either end; '%' and '+' in a password) are reached as they are named: the
// PostgreSQL ODBC driver reads every value but the password up to the next ';' as it stands, so
// they reach it unbraced. A name that cannot reach it (holding ';', beginning with '{') is refused
// with the reason before the driver is asked. The server itself says whom and where it served.
#include "platform/data/Connection.h"
#include "platform/data/ConnectionString.h"
#include "tests/support/PostgresDatabase.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// A name of this process's own: `base` with the process id after its first character, so that
// the characters that matter stay at its ends.
QString own(const char* base)
{
    const QString b = q(base);
    return b.left(1) + QString::number(QCoreApplication::applicationPid()) + b.mid(1);
}

// An identifier for psql: in double quotes, doubled inside; a literal: in apostrophes.
QString ident(const QString& name) { return u'"' + QString(name).replace(u'"', q("\"\"")) + u'"'; }
QString literal(const QString& text) { return u'\'' + QString(text).replace(u'\'', q("''")) + u'\''; }

class PostgresNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        server = std::make_unique<tvltest::PostgresServer>(q(TVL_PG_STATE_DIR), q(TVL_PG_ODBC_DRIVER));
        tvltest::requirePostgres(*server);
    }
    // The connection string the builder writes for database (values braced where they need it).
    QString stringFor(const QString& database) const
    {
        ConnectionString cs = ConnectionString::parse(server->connectionString(q("x"))).value();
        cs.set(q("Database"), database);
        return cs.toString(true);
    }
    // current_database() and current_user of a connection, "|" between them.
    static QString served(Connection& c)
    {
        Result<RecordsetPtr> rs = c.ExecuteQuery(q("SELECT current_database() || '|' || current_user"));
        if (!rs) return rs.status().description();
        (void)rs.value()->MoveFirst();
        return rs.value()->Value(0).toString();
    }
    std::unique_ptr<tvltest::PostgresServer> server;
};

TEST_F(PostgresNames, DatabasesWhoseNamesNeedBracesAreReached)
{
    const QStringList names = {own("a=b"), own("q'x"), own("q\"x"), own(" sp "), own("x}y"), own("b{r")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(server->psql(q("postgres"), q("CREATE DATABASE ") + ident(name)).has_value());
        ConnectionPtr c = Connection::create();
        const Status st = c->Open(stringFor(name), server->user(), server->password());
        EXPECT_TRUE(st.isOk()) << st.description().toStdString();
        if (st.isOk()) EXPECT_EQ(served(*c), name + u'|' + server->user());
        (void)c->Close();
        (void)server->psql(q("postgres"), q("DROP DATABASE ") + ident(name) + q(" WITH (FORCE)"));
    }
}

TEST_F(PostgresNames, UsersAndPasswordsThatNeedBracesAreReached)
{
    struct Role {
        QString name;
        QString password;
    };
    const Role roles[] = {{own("u=v"), q("p+w%41")}, {own(" u "), q(" {pw}} ")}, {own("q'u\""), q("a;b}c")}};
    for (const Role& r : roles) {
        SCOPED_TRACE(r.name.toStdString());
        ASSERT_TRUE(
            server->psql(q("postgres"), q("CREATE ROLE %1 LOGIN PASSWORD %2").arg(ident(r.name), literal(r.password)))
                .has_value());
        // Given to the connection, and written into the string by the builder.
        ConnectionPtr given = Connection::create();
        const Status st = given->Open(stringFor(q("tvltest")), r.name, r.password);
        EXPECT_TRUE(st.isOk()) << st.description().toStdString();
        if (st.isOk()) EXPECT_EQ(served(*given), q("tvltest|") + r.name);
        (void)given->Close();
        ConnectionString written = ConnectionString::parse(stringFor(q("tvltest"))).value();
        written.set(q("UID"), r.name);
        written.set(q("PWD"), r.password);
        ConnectionPtr inString = Connection::create();
        const Status st2 = inString->Open(written.toString(true));
        EXPECT_TRUE(st2.isOk()) << st2.description().toStdString();
        if (st2.isOk()) EXPECT_EQ(served(*inString), q("tvltest|") + r.name);
        (void)inString->Close();
        (void)server->psql(q("postgres"), q("DROP ROLE ") + ident(r.name));
    }
}

TEST_F(PostgresNames, NamesTheDriverCannotBeGivenAreRefusedWithTheReason)
{
    const struct {
        QString database;
        const char* why;
    } cases[] = {
        {own("a;b"), "The value of Database cannot be given to the PostgreSQL ODBC driver: it holds ';'."},
        {q("{") + own("br}"), "The value of Database cannot be given to the PostgreSQL ODBC driver: it begins with "
                              "'{'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        ConnectionPtr conn = Connection::create();
        const Status st = conn->Open(stringFor(c.database), server->user(), server->password());
        ASSERT_TRUE(st.failed());
        EXPECT_TRUE(st.description().startsWith(q(c.why))) << st.description().toStdString();
    }
}

}  // namespace
