#pragma once
// What the ODBC driver manager has registered: the data source names (user and system DSNs) and
// the drivers. A connection string may name only these (DSN=<name> or Driver={<name>}), so a
// builder offers them as its choices.
//
// The lists are read anew at each call (the driver manager reads its configuration files then).
// Threads: any thread.
#include "platform/data/ConnectionString.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tvl::odbc {

struct OdbcDataSource {
    QString name;
    QString driver;  // the description the driver manager gives, normally the driver's name
};

// User data sources first, then system ones, each in the driver manager's order; a name given in
// both is listed once. Empty when there are none or the driver manager is missing.
std::vector<OdbcDataSource> DataSources();
// The registered drivers' names, in the driver manager's order.
QStringList Drivers();
// The library file a registered driver loads (its Driver= setting); "" when the name is not
// registered.
QString DriverLibrary(const QString& driverName);
// The registered driver a Driver= value names, as the driver manager lists it: the value without
// blanks at either end, compared without regard to case (as the driver manager compares names);
// "" when none.
QString RegisteredDriver(const QString& value);
// The library of the registered driver a connection string names by Driver= or through its data
// source; "" when neither is known.
QString DriverLibraryOf(const ConnectionString& cs);

}  // namespace tvl::odbc
