// Exports rows into a workbook and stops for good once the first rows are written, so that a test
// can kill it there with SIGKILL, as a user's program is killed during an export.
//   demo_export_kill_helper <workbook>
// Prints "WRITING" when it stops; "DONE" or "FAILED" when the export ended before.
#include "platform/data/RecordsetRows.h"
#include "platform/xlsx/WorkbookExport.h"

#include <QString>

#include <cstdio>
#include <unistd.h>

using namespace tvl;

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    RecordsetPtr rs = rows::makeList({{QStringLiteral("OrderID")}, {QStringLiteral("ShipName")}}).value();
    for (int r = 0; r < 5000; ++r) (void)rows::appendRow(*rs, {r, QStringLiteral("Ship %1").arg(r)});
    const Status written =
        xlsx::WriteWorkbook(xlsx::ReportKind::Data, *rs, QString::fromLocal8Bit(argv[1]), [](qint64 done, qint64) {
            if (done == 0) return true;
            std::printf("WRITING\n");
            std::fflush(stdout);
            for (;;) pause();
        });
    std::printf(written.isOk() ? "DONE\n" : "FAILED\n");
    return written.isOk() ? 0 : 1;
}
