#pragma once
// A private ODBC configuration for one test process: drivers and data sources registered in
// files of a folder of the test's own, so tests neither depend on nor change the machine's.
// Set it up before the process's first ODBC call.
#include <QList>
#include <QMap>
#include <QString>

namespace tvltest {

struct OdbcEntry {
    QString name;                               // [section]
    QList<QPair<QString, QString>> attributes;  // key=value lines
};

// Writes odbcinst.ini (drivers) and odbc.ini (system data sources) into folder, an empty user
// data source file beside them, and points the driver manager at them (ODBCSYSINI, ODBCINSTINI,
// ODBCINI).
void UsePrivateOdbcConfig(const QString& folder, const QList<OdbcEntry>& drivers, const QList<OdbcEntry>& dataSources);

// The settings of the throw-away PostgreSQL server of the tvl_postgres fixture (TVL_PG_HOST,
// TVL_PG_PORT, TVL_PG_USER, TVL_PG_PASSWORD, TVL_PG_DATABASE), read from stateDir/pg.env; empty
// when the server is not running.
QMap<QString, QString> PostgresSettings(const QString& stateDir);

// The same settings, with the PostgreSQL driver (driverPath) registered as "TVL PostgreSQL" and a
// data source "TVL PG" naming the server (no user or password), in a private configuration of
// the process. Empty, configuring nothing, when the server is not running.
QMap<QString, QString> UsePostgresOverOdbc(const QString& stateDir, const QString& driverPath);

}  // namespace tvltest
