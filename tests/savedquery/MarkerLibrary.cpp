// A library that leaves a mark when it is loaded: its constructor appends a line to the file
// TVL_MARKER_FILE names. Tests hand its path to places that must never load it.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void leaveMark()
{
    const char* path = std::getenv("TVL_MARKER_FILE");
    if (!path) return;
    if (std::FILE* f = std::fopen(path, "a")) {
        std::fputs("loaded\n", f);
        std::fclose(f);
    }
}

}  // namespace
