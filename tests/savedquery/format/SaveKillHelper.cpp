// Saves a small query into an archive and stops for good at one step of the save, so that a
// test can kill it there with SIGKILL.
//   savedquery_save_kill_helper <stem> <tag> <step number, 1-based>
// Prints "STOP <step>" and waits at that step, or "DONE" when the save ends before it. The
// query's one selected table is <tag>, so the test can tell which save an archive holds.
#include "platform/data/RecordsetRows.h"
#include "platform/data/DataTypes.h"
#include "savedquery/format/QueryArchive.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace tvl;
using namespace tvl::savedquery;

int main(int argc, char** argv)
{
    if (argc != 4) return 2;
    const QString stem = QString::fromLocal8Bit(argv[1]);
    const QString tag = QString::fromLocal8Bit(argv[2]);
    const int stopAt = std::atoi(argv[3]);

    QuerySnapshot s;
    s.values.Tables = {tag};
    for (int p = 0; p < kPartCount; ++p) {
        RecordsetPtr rs =
            rows::makeList({{QStringLiteral("Orders.OrderID")}, {QStringLiteral("Orders.Total")}}).value();
        for (int r = 0; r < 50; ++r) (void)rows::appendRow(*rs, {tag, r});
        s.parts[size_t(p)] = rs;
    }
    s.connection = {QStringLiteral("Provider=SQLite;Data Source=/q/a.db"), 15, 30, QStringLiteral("admin"),
                    QStringLiteral("pw")};

    int step = 0;
    Result<WrittenQueryArchive> written = WriteQueryArchive(s, stem, [&](const QString& name) {
        if (++step != stopAt) return;
        std::printf("STOP %s\n", name.toUtf8().constData());
        std::fflush(stdout);
        for (;;) pause();
    });
    std::printf(written ? "DONE\n" : "FAILED\n");
    return written ? 0 : 1;
}
