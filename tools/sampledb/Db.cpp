/*
 * Wraps one SQLite connection in which every failing call goes to fail, which prints and exits, so
 * callers never see an error return. A Statement binds, steps and resets its prepared insert on
 * each run, so one Statement serves every row.
 */
#include "Db.h"

#include <cstdio>
#include <cstdlib>

namespace sampledb {

void fail(const std::string& message)
{
    std::fprintf(stderr, "tvl_sampledb: %s\n", message.c_str());
    std::exit(1);
}

Db::Db(const std::string& path)
{
    // sqlite3_open_v2 leaves the handle null only when it cannot allocate one.
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        fail("cannot create " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
}

Db::~Db() { close(); }

void Db::close()
{
    if (db_ && sqlite3_close(db_) != SQLITE_OK) fail(std::string("cannot close the database: ") + sqlite3_errmsg(db_));
    // Clearing the handle makes the destructor's close do nothing after an explicit close.
    db_ = nullptr;
}

void Db::exec(const std::string& sql)
{
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        fail(msg + " in: " + sql);
    }
}

Statement Db::prepare(const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        fail(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    return Statement(db_, stmt);
}

// A moved-from Statement holds null, which sqlite3_finalize ignores.
Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::run(std::initializer_list<Value> values)
{
    int n = 1;
    for (const Value& v : values) {
        switch (v.kind) {
        case Value::Kind::Null: sqlite3_bind_null(stmt_, n); break;
        case Value::Kind::Int: sqlite3_bind_int64(stmt_, n, v.i); break;
        case Value::Kind::Real: sqlite3_bind_double(stmt_, n, v.r); break;
        case Value::Kind::Text:
            // SQLITE_TRANSIENT makes SQLite copy the text, since the Value ends when run returns.
            sqlite3_bind_text(stmt_, n, v.t.data(), static_cast<int>(v.t.size()), SQLITE_TRANSIENT);
            break;
        }
        ++n;
    }
    // Any result but SQLITE_DONE fails, a returned row included.
    if (sqlite3_step(stmt_) != SQLITE_DONE) fail(std::string("insert failed: ") + sqlite3_errmsg(db_));
    // Resetting and clearing bindings lets the next run start fresh; parameters it does not bind
    // are NULL.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

}  // namespace sampledb
