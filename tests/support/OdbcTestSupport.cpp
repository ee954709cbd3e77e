/*
 * Gives a test process a private ODBC configuration. It writes ini files of drivers and data
 * sources into a given folder and points the driver manager at them through environment variables.
 * PostgresSettings parses the key=value lines of the fixture's pg.env. UsePostgresOverOdbc
 * combines the two to register the PostgreSQL driver and a data source for that server.
 */
#include "OdbcTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

namespace tvltest {
namespace {

void writeIni(const QString& path, const QList<OdbcEntry>& entries)
{
    QFile file(path);
    // If the file cannot be opened, nothing is written and no error is reported.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    QTextStream out(&file);
    for (const OdbcEntry& e : entries) {
        // For example, the entry {"TVL PG", {{"Driver", "TVL PostgreSQL"}}} becomes "[TVL PG]",
        // "Driver=TVL PostgreSQL" and a blank line.
        out << '[' << e.name << "]\n";
        for (const auto& a : e.attributes)
            out << a.first << '=' << a.second << '\n';
        out << '\n';
    }
}

}  // namespace

void UsePrivateOdbcConfig(const QString& folder, const QList<OdbcEntry>& drivers, const QList<OdbcEntry>& dataSources)
{
    QDir().mkpath(folder);
    writeIni(QDir(folder).filePath(QStringLiteral("odbcinst.ini")), drivers);
    writeIni(QDir(folder).filePath(QStringLiteral("odbc.ini")), dataSources);
    // Written empty and named by ODBCINI, so no user data source can be found.
    writeIni(QDir(folder).filePath(QStringLiteral("user-odbc.ini")), {});
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    // A bare file name, given beside the folder that ODBCSYSINI names.
    qputenv("ODBCINSTINI", "odbcinst.ini");
    qputenv("ODBCINI", QFile::encodeName(QDir(folder).filePath(QStringLiteral("user-odbc.ini"))));
}

QMap<QString, QString> PostgresSettings(const QString& stateDir)
{
    QMap<QString, QString> env;
    QFile file(QDir(stateDir).filePath(QStringLiteral("pg.env")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return env;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // eq > 0 skips lines without '=' and lines with an empty key. The value keeps everything
        // after the first '=', so "A=b=c" maps A to "b=c"; a repeated key keeps its last value.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            env.insert(line.left(eq), line.mid(eq + 1));
    }
    return env;
}

QMap<QString, QString> UsePostgresOverOdbc(const QString& stateDir, const QString& driverPath)
{
    QMap<QString, QString> pg = PostgresSettings(stateDir);
    if (pg.isEmpty())
        return pg;
    // Static, so the folder the environment points at lives as long as the process; later calls
    // rewrite the same folder.
    static QTemporaryDir folder;
    UsePrivateOdbcConfig(folder.path(), {{QStringLiteral("TVL PostgreSQL"), {{QStringLiteral("Driver"), driverPath}}}},
                         {{QStringLiteral("TVL PG"),
                           {{QStringLiteral("Driver"), QStringLiteral("TVL PostgreSQL")},
                            {QStringLiteral("Servername"), pg[QStringLiteral("TVL_PG_HOST")]},
                            {QStringLiteral("Port"), pg[QStringLiteral("TVL_PG_PORT")]},
                            {QStringLiteral("Database"), pg[QStringLiteral("TVL_PG_DATABASE")]}}}});
    return pg;
}

}  // namespace tvltest
