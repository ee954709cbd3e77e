// Prints how long the table and field catalogs take on a large database: 5,000 tables of 20
// columns each, filled in bound mode (every table brings its columns), the field lists of all
// tables read at once, type look-ups, and the catalog emptied again.
// The database is generated on first use in the work folder (default /tmp/tvl-bench-catalog).
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>

using namespace tvl;

namespace {

// Each of the 5,000 tables gets 20 columns. The look-ups at 174 reach at most Table 4995 and the
// removals at 181 at most Table 4950, so both stay within these tables.
constexpr int kTables = 5000;
constexpr int kColumns = 20;

// On a failed open the process exits with the provider's message, so a caller always gets an open
// connection; create adds the ReadWriteCreate mode.
ConnectionPtr openSqlite(const QString& path, bool create)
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

void makeDatabase(const QString& path)
{
    // The database is built under a .tmp name and renamed only when complete, so a run cut short
    // leaves no catalog.db behind and the next run builds it again.
    if (QFileInfo::exists(path)) return;
    std::printf("generating %s ...\n", qPrintable(path));
    const QString tmp = path + QStringLiteral(".tmp");
    QFile::remove(tmp);
    {
        ConnectionPtr c = openSqlite(tmp, true);
        (void)c->Execute(QStringLiteral("BEGIN"));
        for (int t = 0; t < kTables; ++t) {
            QString sql = QStringLiteral("CREATE TABLE \"Table %1\" (").arg(t);
            // Even columns are TEXT and odd ones INTEGER: "Col-0" is TEXT and "Col-1" is INTEGER.
            for (int k = 0; k < kColumns; ++k)
                sql += QStringLiteral("%1\"Col-%2\" %3")
                           .arg(k ? QStringLiteral(", ") : QString())
                           .arg(k)
                           .arg(k % 2 ? "INTEGER" : "TEXT");
            sql += QLatin1Char(')');
            const Status st = c->Execute(sql);
            if (st.failed()) {
                std::fprintf(stderr, "%s\n", qPrintable(st.description()));
                std::exit(1);
            }
        }
        (void)c->Execute(QStringLiteral("COMMIT"));
        (void)c->Close();
    }
    QFile::rename(tmp, path);
}

// Returns the time since the last start or restart and restarts the clock, so successive calls
// time successive phases.
double ms(QElapsedTimer& t)
{
    const double v = t.nsecsElapsed() / 1e6;
    t.restart();
    return v;
}

}  // namespace

int main(int argc, char** argv)
{
    // The optional first argument replaces the work folder, which is created if missing.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tvl-bench-catalog");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/catalog.db");
    makeDatabase(path);

    // Bracket delimiters, the form the look-up names at 174 are written in.
    G().gLeftFieldorTableSpaceChr = QStringLiteral("[");
    G().gRightFieldorTableSpaceChr = QStringLiteral("]");
    G().gTableQualifier = 2;
    G().gConnection = openSqlite(path, false);
    auto root = G().gTablesAndFields();
    clsTable& tables = *root->Table();
    clsField& fields = *root->Field();

    QElapsedTimer t;
    t.start();
    // With every table bringing its 20 columns, the field count printed is 5,000 × 20 = 100,000.
    for (int i = 0; i < kTables; ++i) tables.Add(QStringLiteral("Table %1").arg(i));
    const double fill = ms(t);
    std::printf("bound fill: %d tables, %d fields in %.1f ms (%.1f us per table)\n", tables.Count(), fields.Count(),
                fill, fill * 1000.0 / kTables);

    const TextCollectionPtr names = tables.TableNames();
    const double listNames = ms(t);
    const TextCollectionPtr all = fields.FieldsOfTables(*names);
    const double listFields = ms(t);
    std::printf("table names: %.1f ms; fields of all %d tables: %d names in %.1f ms\n", listNames, names->Count(),
                all->Count(), listFields);

    // The names are written before the clock starts: the figure is the look-ups' alone.
    QStringList lookedUp;
    // i × 5 spreads the names over Tables 0 to 4995, and i % 20 cycles the columns: i = 23 gives
    // [Table 115].[Col-3].
    for (int i = 0; i < 1000; ++i) lookedUp << QStringLiteral("[Table %1].[Col-%2]").arg(i * 5).arg(i % kColumns);
    (void)ms(t);
    long typeSum = 0;
    // Summing the returned types gives the printed checksum and keeps the calls from being
    // dropped.
    for (const QString& name : lookedUp) typeSum += fields.FieldTypeOf(name);
    std::printf("1,000 field type look-ups among %d fields: %.2f ms (goal: constant time, under 1 ms; checksum %ld)\n",
                fields.Count(), ms(t), typeSum);

    // Removes Tables 0, 50, … 4950, 100 distinct tables.
    for (int i = 0; i < 100; ++i) tables.Remove(QStringLiteral("Table %1").arg(i * 50));
    std::printf("100 single table removals (with their fields): %.1f ms; %d tables, %d fields left\n", ms(t),
                tables.Count(), fields.Count());

    tables.RemoveAll();
    std::printf("remove all: %.1f ms; %d tables, %d fields left\n", ms(t), tables.Count(), fields.Count());
    return 0;
}
