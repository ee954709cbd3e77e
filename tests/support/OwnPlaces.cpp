#include "OwnPlaces.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tvltest {

namespace {

// The process's folder, removed at its end (not by a child forked from it, which shares it).
struct ProcessFolder {
    std::string path;
    pid_t owner = 0;
    ~ProcessFolder()
    {
        if (path.empty() || ::getpid() != owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

void made(const std::string& path)
{
    if (::mkdir(path.c_str(), 0700) != 0) {
        std::perror(path.c_str());
        std::exit(2);
    }
}

}  // namespace

void usePlacesOfItsOwn()
{
    static ProcessFolder folder;
    if (!folder.path.empty()) return;
    const std::string temp = variable("TMPDIR").empty() ? "/tmp" : variable("TMPDIR");
    std::string pattern = temp + "/tvltest-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::exit(2);
    }
    folder.path = pattern;
    folder.owner = ::getpid();
    const std::string tmp = folder.path + "/tmp", home = folder.path + "/home";
    made(tmp);
    made(home);
    // The user's cache before HOME moves (an explicit XDG_CACHE_HOME stays as it is).
    if (variable("XDG_CACHE_HOME").empty() && !variable("HOME").empty())
        ::setenv("XDG_CACHE_HOME", (variable("HOME") + "/.cache").c_str(), 1);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    ::setenv("XDG_STATE_HOME", (home + "/.local/state").c_str(), 1);
}

}  // namespace tvltest
