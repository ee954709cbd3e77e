// Opens a query of the older loose-file layout and stops for good when the conversion's new
// archive is complete, just before it replaces the ".tvl" file, so that a test can kill it there.
//   savedquery_convert_kill_helper <path of the .tvl file>
// Prints "STOP packed" and waits, or "DONE" / "FAILED" when the read ends without stopping.
#include "savedquery/format/SavedQueryReader.h"

#include <cstdio>
#include <unistd.h>

using namespace tvl;
using namespace tvl::savedquery;

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    Result<OpenedQuery> read = ReadSavedQuery(QString::fromLocal8Bit(argv[1]), QuoteChars{}, [](const QString& step) {
        std::printf("STOP %s\n", step.toUtf8().constData());
        std::fflush(stdout);
        for (;;) pause();
    });
    std::printf(read ? "DONE\n" : "FAILED\n");
    return read ? 0 : 1;
}
