// tvl_sampledb: writes the sample database, or one of the benchmark databases.
//   tvl_sampledb OUT.db                    the sample (customers, orders, products...)
//   tvl_sampledb --large-rows N OUT.db     one table of N rows and 10 mixed columns
//   tvl_sampledb --many-tables N OUT.db    N tables of 20 columns
// The file is written under a temporary name beside OUT.db and renamed into place, so a
// failed or interrupted run never leaves a half-written database where others look for one.
#include "Db.h"
#include "Generators.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

int usage()
{
    std::fprintf(stderr, "usage: tvl_sampledb OUT.db\n"
                         "       tvl_sampledb --large-rows N OUT.db\n"
                         "       tvl_sampledb --many-tables N OUT.db\n");
    return 2;
}

bool parseCount(const char* text, long& out)
{
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > 100000000) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    enum class Kind { Sample, LargeRows, ManyTables } kind = Kind::Sample;
    long count = 0;
    std::string out;
    if (argc == 2 && argv[1][0] != '-') {
        out = argv[1];
    } else if (argc == 4 && (std::string(argv[1]) == "--large-rows" || std::string(argv[1]) == "--many-tables")) {
        kind = std::string(argv[1]) == "--large-rows" ? Kind::LargeRows : Kind::ManyTables;
        if (!parseCount(argv[2], count)) return usage();
        out = argv[3];
    } else {
        return usage();
    }

    const fs::path target = fs::absolute(out);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path temp = target.string() + ".tmp";
    fs::remove(temp, ec);
    fs::remove(temp.string() + "-journal", ec);
    {
        sampledb::Db db(temp.string());
        // The file is thrown away on failure, so durability work would only cost time.
        db.exec("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA page_size=4096;");
        switch (kind) {
        case Kind::Sample: sampledb::writeSample(db); break;
        case Kind::LargeRows: sampledb::writeLargeRows(db, count); break;
        case Kind::ManyTables: sampledb::writeManyTables(db, count); break;
        }
        db.close();
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        std::fprintf(stderr, "tvl_sampledb: cannot move the database into %s\n", target.c_str());
        return 1;
    }
    return 0;
}
