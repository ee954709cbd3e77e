#pragma once
// Small helpers every test folder may use.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace tvltest {

// Path of the sample database the build generates.
QString sampleDatabasePath();

// A fresh copy of the sample database in a temporary folder, for tests that change data.
// The folder lives as long as the returned object.
struct SampleCopy {
    QTemporaryDir dir;
    QString path;
};
SampleCopy copySampleDatabase();

// The throw-away PostgreSQL server of the tvl_postgres test fixture: TVL_PG_HOST, TVL_PG_PORT,
// TVL_PG_USER, TVL_PG_PASSWORD, TVL_PG_DATABASE from <stateDir>/pg.env; empty while it is not
// running.
QMap<QString, QString> postgresSettings(const QString& stateDir);

// Registers ODBC drivers (name, library path) in a private odbcinst.ini in folder and points
// unixODBC at it for this process. False when the file cannot be written.
bool registerOdbcDrivers(const QString& folder, const QList<QPair<QString, QString>>& drivers);

}  // namespace tvltest
