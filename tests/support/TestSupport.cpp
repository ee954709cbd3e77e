#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTextStream>
#include <QtGlobal>

namespace tvltest {

QString sampleDatabasePath()
{
    const QByteArray fromEnv = qgetenv("TVL_SAMPLE_DB");
    return fromEnv.isEmpty() ? QString::fromUtf8(TVL_SAMPLE_DB_PATH) : QString::fromLocal8Bit(fromEnv);
}

SampleCopy copySampleDatabase()
{
    SampleCopy copy;
    copy.path = copy.dir.filePath("Sample.db");
    QFile::copy(sampleDatabasePath(), copy.path);
    QFile::setPermissions(copy.path, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

QMap<QString, QString> postgresSettings(const QString& stateDir)
{
    QMap<QString, QString> env;
    QFile file(QDir(stateDir).filePath(QStringLiteral("pg.env")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return env;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0) env.insert(line.left(eq), line.mid(eq + 1));
    }
    return env;
}

bool registerOdbcDrivers(const QString& folder, const QList<QPair<QString, QString>>& drivers)
{
    QFile ini(QDir(folder).filePath(QStringLiteral("odbcinst.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream out(&ini);
    for (const auto& [name, library] : drivers) out << "[" << name << "]\nDriver=" << library << "\n";
    out.flush();
    ini.close();
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    return true;
}

}  // namespace tvltest
