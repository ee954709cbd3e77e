#pragma once
// The large table the fetch benchmarks read (1,000,000 rows x 10 columns of mixed types), and the
// references they are measured against: the sqlite3 shell, and a plain loop over sqlite3_step
// reading every column in the same process.
#include "bench/BenchFigures.h"
#include "bench/SqliteStepLoop.h"
#include "platform/data/Connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

namespace tvlbench {

using namespace tvl;

inline ConnectionPtr openSqlite(const QString& path, bool create = false)
{
    ConnectionPtr c = Connection::create();
    const Status st = c->Open(QStringLiteral("Provider=SQLite;Data Source=%1%2")
                                  .arg(path, create ? QStringLiteral(";Mode=ReadWriteCreate") : QString()));
    if (st.failed()) {
        std::fprintf(stderr, "open %s: %s\n", qPrintable(path), qPrintable(st.description()));
        std::exit(1);
    }
    return c;
}

inline void run(const ConnectionPtr& c, const QString& sql)
{
    const Status st = c->Execute(sql);
    if (st.failed()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), qPrintable(st.description()));
        std::exit(1);
    }
}

inline void makeLarge(const QString& path)
{
    if (QFileInfo::exists(path)) return;
    std::printf("generating %s ...\n", qPrintable(path));
    ConnectionPtr c = openSqlite(path + QStringLiteral(".tmp"), true);
    c->SetCommandTimeout(600);
    run(c, QStringLiteral(
               "CREATE TABLE big (id integer PRIMARY KEY, qty integer, price real, ratio double, "
               "name varchar(20), note text, made timestamp, amount numeric(12,2), active boolean, code varchar(8))"));
    run(c, QStringLiteral(
               "INSERT INTO big WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1000000) "
               "SELECT i, i % 977, (i % 10007) / 7.0, i / 3.0, 'name ' || (i % 5003), 'note text number ' || i, "
               "date('2000-01-01', '+' || (i % 9000) || ' days') || ' ' || time(i % 86400, 'unixepoch') || "
               "printf('.%06d', i % 1000000), CASE WHEN i % 4 = 0 THEN i * 1000003 ELSE (i % 100000) / 100.0 END, "
               "i % 2, printf('C%06d', i % 999999) FROM s"));
    (void)c->Close();
    QFile::rename(path + QStringLiteral(".tmp"), path);
}

// The large table's database in a work folder, made on first use.
inline QString largeDatabase(const QString& dir)
{
    const QString path = dir + QStringLiteral("/large.db");
    makeLarge(path);
    return path;
}

// A wide table: 100,000 rows x 42 columns, integers, reals, texts and dates in turn (the column
// count of a join of four tables a user builds).
inline void makeWide(const QString& path, int rows = 100000, int columns = 42)
{
    if (QFileInfo::exists(path)) return;
    std::printf("generating %s ...\n", qPrintable(path));
    ConnectionPtr c = openSqlite(path + QStringLiteral(".tmp"), true);
    c->SetCommandTimeout(600);
    QStringList defs{QStringLiteral("id integer PRIMARY KEY")};
    QStringList values{QStringLiteral("i")};
    static const char* const kTypes[] = {"integer", "real", "varchar(30)", "date"};
    for (int k = 1; k < columns; ++k) {
        const int kind = k % 4;
        defs << QStringLiteral("c%1 %2").arg(k).arg(QString::fromLatin1(kTypes[kind]));
        switch (kind) {
        case 0: values << QStringLiteral("(i * %1) % 100003").arg(k); break;
        case 1: values << QStringLiteral("(i % %1) / 7.0").arg(1000 + k); break;
        case 2: values << QStringLiteral("'value %1-' || (i % 9973)").arg(k); break;
        default: values << QStringLiteral("date('2000-01-01', '+' || ((i + %1) % 9000) || ' days')").arg(k); break;
        }
    }
    run(c, QStringLiteral("CREATE TABLE wide (%1)").arg(defs.join(QStringLiteral(", "))));
    run(c,
        QStringLiteral("INSERT INTO wide WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                       "SELECT %2 FROM s")
            .arg(rows)
            .arg(values.join(QStringLiteral(", "))));
    (void)c->Close();
    QFile::rename(path + QStringLiteral(".tmp"), path);
}

inline double shellMs(const QString& db, const QString& sql, const QString& output = QStringLiteral("/dev/null"),
                      int repeat = 3)
{
    double best = 1e18;
    for (int i = 0; i < repeat; ++i) {
        QProcess p;
        p.setStandardOutputFile(output);
        QElapsedTimer t;
        t.start();
        p.start(QStringLiteral("sqlite3"), {QStringLiteral("-csv"), db, sql});
        p.waitForFinished(-1);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        if (p.exitCode() != 0) {
            std::fprintf(stderr, "sqlite3 failed: %s\n", p.readAllStandardError().constData());
            return -1;
        }
    }
    return best;
}

// The least any fetch can cost: one pass of sqlite3_step reading every column in its stored
// type, keeping nothing. Best of `repeat` passes, in milliseconds.
inline double plainLoopMs(const QString& db, const QString& sql, int repeat = 3)
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(db).constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "open %s: %s\n", qPrintable(db), sqlite3_errmsg(handle));
        std::exit(1);
    }
    double best = 1e18;
    long long checksum = 0;
    for (int i = 0; i < repeat; ++i) {
        QElapsedTimer t;
        t.start();
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &stmt, nullptr);
        (void)stepEveryColumn(stmt, checksum);
        sqlite3_finalize(stmt);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    sqlite3_close(handle);
    if (checksum == 42) std::printf(" ");  // keeps the reads
    return best;
}

// Bytes of the CSV text of a query's rows, as the sqlite3 shell writes them.
inline qint64 csvBytes(const QString& db, const QString& sql, const QString& csvPath)
{
    shellMs(db, sql, csvPath, 1);
    const qint64 bytes = QFileInfo(csvPath).size();
    QFile::remove(csvPath);
    return bytes;
}

}  // namespace tvlbench
