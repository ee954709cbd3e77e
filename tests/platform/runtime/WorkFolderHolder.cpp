// Makes a work folder and holds it, for the tests of clean-up across processes.
//   platform_runtime_work_folder_holder <parent folder> <prefix>
// Prints the folder's path and waits for its standard input to end; then it ends at once, without
// removing the folder, as a killed process leaves it.
#include "platform/runtime/WorkFiles.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) return 2;
    const tvl::workfiles::WorkFolder folder(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    if (!folder.isValid()) return 1;
    std::printf("%s\n", folder.path().toLocal8Bit().constData());
    std::fflush(stdout);
    while (std::getchar() != EOF) {}
    std::_Exit(0);
}
