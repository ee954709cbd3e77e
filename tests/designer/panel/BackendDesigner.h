#pragma once
// The designer bound to a database of a test's own on one of the three backends (SQLite natively,
// SQLite through its ODBC driver, PostgreSQL through ODBC), its catalog read off the database: the
// suite's databases come from an OrdersSuite started with the test's own schema.
#include "tests/designer/window/DesignerFixture.h"
#include "tests/support/BackendDatabase.h"

#include "control/clsMakeConnection.h"

namespace tvltest {

class BackendDesignerHost : public DesignerHost {
protected:
    // NewQuery on the database: its tables only, unqualified, on PostgreSQL those of its public
    // schema.
    void connectTo(const BackendDatabase& database, Backend backend)
    {
        tvl::clsMakeConnection::NewQueryArgs args;
        args.ConnectionString = database.connectionString();
        args.UserName = database.user();
        args.Password = database.password();
        args.AutoPopulateTableCollection = true;
        args.TableTypes = tvl::clsMakeConnection::ttTablesOnly;
        args.TableSchema = backend == Backend::Postgres ? QStringLiteral("public") : QString();
        args.TableQualifier = tvl::clsMakeConnection::tqNone;
        const tvl::Status st = tvl::G().gMakeConnection->tryNewQuery(args);
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    }
};

}  // namespace tvltest
