#include "TestSupport.h"

#include <QFile>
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

}  // namespace tvltest
