// The table of engines: every engine has a complete row (the decisions of each row are checked
// when the table is compiled, the functions it names here), and a connection's engine is found by
// the name its driver reports, a driver's engine by its library's file name.
#include "platform/data/EngineDialect.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

TEST(EngineDialect, EveryEngineHasARowNamingItsReadings)
{
    for (int i = 0; i < int(SqlEngine::Count); ++i) {
        const EngineDialect& d = dialectOf(SqlEngine(i));
        SCOPED_TRACE(d.name);
        EXPECT_EQ(d.engine, SqlEngine(i));
        EXPECT_NE(d.readsBackUnquoted, nullptr);
        EXPECT_EQ(d.rewrites(), d.rewriteReading != nullptr);
        if (d.dbmsMatch == DbmsMatch::Never) continue;
        EXPECT_NE(d.reading, nullptr);
        EXPECT_EQ(SqlEngineOf(QString::fromLatin1(d.dbmsName)), d.engine);
    }
}

TEST(EngineDialect, EnginesAreFoundByTheNamesTheirConnectionsReport)
{
    const std::pair<const char*, SqlEngine> cases[] = {
        {"SQLite", SqlEngine::SQLite},
        {"sqlite 3.40.1", SqlEngine::SQLite},
        {" PostgreSQL ", SqlEngine::PostgreSQL},
        {"PostgreSQL 15", SqlEngine::Other},
        {"MySQL", SqlEngine::MySQL},
        {"Microsoft SQL Server", SqlEngine::SqlServer},
        {"Oracle", SqlEngine::Other},
        {"", SqlEngine::Other},
    };
    for (const auto& [name, engine] : cases) EXPECT_EQ(SqlEngineOf(QString::fromLatin1(name)), engine) << name;
}

TEST(EngineDialect, DriversAreKnownByTheirLibraryFiles)
{
    const std::pair<const char*, SqlEngine> cases[] = {
        {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", SqlEngine::SQLite},
        {"psqlodbcw.so", SqlEngine::PostgreSQL},
        {"/opt/odbc/PSQLODBCA.SO", SqlEngine::PostgreSQL},
        {"/usr/lib/libmyodbc8w.so", SqlEngine::Other},
        {"/opt/sqlite-tools/libother.so", SqlEngine::Other},  // a folder's name does not count
        {"", SqlEngine::Other},
    };
    for (const auto& [file, engine] : cases) EXPECT_EQ(EngineOfDriverFile(QString::fromLatin1(file)), engine) << file;
}

}  // namespace
