#pragma once
// A session of the connection under test on a copy of the suite's PostgreSQL database (the
// throw-away server of the tvl_postgres fixture), opened with the server's credentials, and a
// setting of that session as SHOW gives it.
#include "platform/data/Connection.h"
#include "tests/support/PostgresDatabase.h"

#include <gtest/gtest.h>

namespace tvltest {

template <class Base = ::testing::Test>
class PostgresSession : public Base {
protected:
    static void startSuite(const char* templateStem, const char* schema)
    {
        suite.start(QString::fromUtf8(templateStem), QString::fromUtf8(schema));
    }
    static void TearDownTestSuite() { suite.stop(); }
    void SetUp() override { copy = suite.copy(QStringLiteral("session")); }
    void TearDown() override
    {
        if (c) (void)c->Close();
        c.reset();
        copy.reset();
    }
    tvl::Status open(const QString& extra = QString())
    {
        c = tvl::Connection::create();
        return c->Open(copy->connectionString() + extra, suite.server().user(), suite.server().password());
    }
    QString show(const char* setting)
    {
        tvl::Result<tvl::RecordsetPtr> rs = c->ExecuteQuery(QStringLiteral("SHOW %1").arg(QLatin1String(setting)));
        if (!rs.isOk()) return rs.status().description();
        (void)rs.value()->MoveFirst();
        return rs.value()->Value(0).toString();
    }

    static inline PostgresTemplateSuite suite;
    std::unique_ptr<PostgresDatabase> copy;
    tvl::ConnectionPtr c;
};

}  // namespace tvltest
