// A library that leaves a mark when it is loaded: its constructor appends a line to the file
// TVL_MARKER_FILE names. Tests hand its path to places that must never load it. It also answers
// as an SQLite extension (doing nothing), so a load that is meant to happen ends cleanly.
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

// The entry point SQLite looks for in libtvl_test_marker.so.
extern "C" __attribute__((visibility("default"))) int sqlite3_tvltestmarker_init(void*, char**, const void*)
{
    return 0;
}
