#pragma once
// Small helpers every test folder may use.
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

}  // namespace tvltest
