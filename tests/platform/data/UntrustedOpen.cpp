// Opens connection strings for the tests that a library named like a driver is never loaded; the
// test starts it with the library search paths, the current folder and the ODBC configuration it
// chooses (the search paths are read when a program starts).
//   platform_data_untrusted_open stored <text>...   as a stored string from somebody else is
//                                                   opened: its builder's pairs, then Connection
//   platform_data_untrusted_open manager <text>...  the text handed to the driver manager as it is
// Prints one line per text saying what came of it.
#include "platform/data/Connection.h"
#include "platform/data/UntrustedConnection.h"

#include <cstdio>
#include <cstring>
#include <string>

#include <dlfcn.h>

#include <sql.h>
#include <sqlext.h>

namespace {

void say(const char* text, const QString& outcome) { std::printf("%s -> %s\n", text, outcome.toUtf8().constData()); }

void openStored(const char* text)
{
    const tvl::Result<tvl::KeptConnection> kept = tvl::KeepBuilderPairs(QString::fromUtf8(text));
    if (!kept) {
        say(text, QStringLiteral("refused: ") + kept.status().description());
        return;
    }
    tvl::ConnectionPtr c = tvl::Connection::create();
    const tvl::Status opened = c->Open(kept->connectionString);
    say(text, kept->connectionString + QStringLiteral(": ") +
                  (opened.isOk() ? QStringLiteral("opened") : opened.description()));
    if (opened.isOk()) (void)c->Close();
}

void openThroughManager(const char* text)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    std::string in(text);
    const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, nullptr, 0,
                                          nullptr, SQL_DRIVER_NOPROMPT);
    say(text, SQL_SUCCEEDED(rc) ? QStringLiteral("connected") : QStringLiteral("failed"));
    if (SQL_SUCCEEDED(rc)) SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    // The SQLite ODBC driver loads and unloads libodbcinst, losing what it cached (a leak report
    // naming no library): kept loaded, the cache stays reachable (as in TestSupport.cpp).
    static void* const odbcinst = dlopen("libodbcinst.so.2", RTLD_NOW | RTLD_NODELETE);
    (void)odbcinst;
    const bool stored = std::strcmp(argv[1], "stored") == 0;
    if (!stored && std::strcmp(argv[1], "manager") != 0) return 2;
    for (int i = 2; i < argc; ++i) stored ? openStored(argv[i]) : openThroughManager(argv[i]);
    std::fflush(stdout);
    return 0;
}
