#pragma once
// Small helpers every test folder may use.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

namespace tvltest {

// A file's bytes ("" when it cannot be read), and a file written whole (false when it cannot be).
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

// An environment variable set for the life of the object, then put back as it was (unset when it
// was unset), so that a test that points TMPDIR elsewhere leaves the process's own in place.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    QByteArray saved_;
    bool wasSet_;
};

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

// A private ODBC configuration for the process, so tests neither depend on nor change the
// machine's: drivers in odbcinst.ini, system data sources in odbc.ini and an empty user data
// source file, all in folder, with unixODBC pointed at them (ODBCSYSINI, ODBCINSTINI, ODBCINI).
// Set it up before the process's first ODBC call. False when a file cannot be written.
struct OdbcEntry {
    QString name;                               // [section]
    QList<QPair<QString, QString>> attributes;  // key=value lines
};
bool usePrivateOdbcConfig(const QString& folder, const QList<OdbcEntry>& drivers, const QList<OdbcEntry>& dataSources);

// The fixture server's settings (postgresSettings), with the PostgreSQL driver (driverPath)
// registered as "TVL PostgreSQL" and a data source "TVL PG" naming the server (no user or
// password) in a private configuration of the process. Empty, configuring nothing, while the
// server is not running.
QMap<QString, QString> usePostgresOverOdbc(const QString& stateDir, const QString& driverPath);

// While the object lives the process writes no file past `bytes` (the soft RLIMIT_FSIZE): such a
// write fails with EFBIG, as a write fails on a full disk, instead of ending the process (SIGXFSZ
// is ignored meanwhile). Both are put back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool isSet() const { return set_; }

private:
    unsigned long long saved_ = 0;
    void (*savedHandler_)(int) = nullptr;
    bool set_ = false;
};

// A full disk at `folder` (made when missing) while the object lives: a small file system in
// memory (tmpfs) mounted there and filled to its last byte, so that every write into it fails
// with ENOSPC, as on a disk that is full. The mount lives in a mount namespace of the calling
// thread's own, so no other process ever sees it and none is left behind however the test ends.
// Making one needs the right to mount (root, or CAP_SYS_ADMIN): isMade() is false without it, and
// whyNot() says why, for the test to skip with. What is written before fill() (or given as
// `before`, a file name and its bytes) stays readable.
class FullDisk {
public:
    explicit FullDisk(const QString& folder, const QList<QPair<QString, QByteArray>>& before = {});
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool isMade() const { return whyNot_.isEmpty(); }
    const QString& whyNot() const { return whyNot_; }
    const QString& path() const { return folder_; }

private:
    QString folder_;
    QString whyNot_;
    bool mounted_ = false;
};

}  // namespace tvltest
