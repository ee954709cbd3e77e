// The data sources and drivers the ODBC driver manager has registered, read from a private
// configuration of this test.
#include "platform/data/odbc/OdbcSources.h"

#include "TestSupport.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace tvl;

// Points the ODBC driver manager at a private configuration with two drivers and two system
// sources, writes a user file whose "Shared" repeats a system name, and checks that the listed
// sources put user entries first, with "Shared" listed once, and that the drivers come back as
// registered.
TEST(OdbcSources, ListsUserThenSystemDataSourcesOnceAndTheRegisteredDrivers)
{
    QTemporaryDir dir;
    ASSERT_TRUE(tvltest::usePrivateOdbcConfig(
        dir.path(),
        {{QStringLiteral("TVL Alpha"), {{QStringLiteral("Driver"), QStringLiteral("/nowhere/a.so")}}},
         {QStringLiteral("TVL Beta"), {{QStringLiteral("Driver"), QStringLiteral("/nowhere/b.so")}}}},
        {{QStringLiteral("Sales"), {{QStringLiteral("Driver"), QStringLiteral("TVL Alpha")}}},
         {QStringLiteral("Shared"), {{QStringLiteral("Driver"), QStringLiteral("TVL Alpha")}}}}));
    // ODBCINI is read only after the private configuration is set, so it names that
    // configuration's user file; opening it WriteOnly replaces its contents.
    QFile user(QString::fromLocal8Bit(qgetenv("ODBCINI")));
    ASSERT_TRUE(user.open(QIODevice::WriteOnly | QIODevice::Text));
    user.write("[Mine]\nDriver=TVL Beta\n\n[Shared]\nDriver=TVL Beta\n");
    user.close();

    const std::vector<odbc::OdbcDataSource> sources = odbc::DataSources();
    QStringList names, drivers;
    for (const odbc::OdbcDataSource& s : sources) {
        names << s.name;
        drivers << s.driver;
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Mine"), QStringLiteral("Shared"), QStringLiteral("Sales")}));
    // "Shared" carries the user file's TVL Beta, not the system's TVL Alpha.
    EXPECT_EQ(drivers,
              (QStringList{QStringLiteral("TVL Beta"), QStringLiteral("TVL Beta"), QStringLiteral("TVL Alpha")}));
    EXPECT_EQ(odbc::Drivers(), (QStringList{QStringLiteral("TVL Alpha"), QStringLiteral("TVL Beta")}));
}
