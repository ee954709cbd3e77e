#pragma once
// Thin RAII layer over the SQLite C API for the generator: one connection, prepared inserts.
// Errors end the program with a message (this is a build tool, not a library).
#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

namespace sampledb {

class Statement;

class Db {
public:
    explicit Db(const std::string& path);
    ~Db();
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    void exec(const std::string& sql);
    Statement prepare(const std::string& sql);
    sqlite3* handle() const { return db_; }
    void close();

private:
    sqlite3* db_ = nullptr;
};

// A value for a parameter: Null, integer, real or text.
struct Value {
    enum class Kind { Null, Int, Real, Text } kind = Kind::Null;
    std::int64_t i = 0;
    double r = 0;
    std::string t;

    Value() = default;
    Value(std::nullopt_t) {}
    Value(int v) : kind(Kind::Int), i(v) {}
    Value(long long v) : kind(Kind::Int), i(v) {}
    Value(double v) : kind(Kind::Real), r(v) {}
    Value(const char* v) : kind(Kind::Text), t(v) {}
    Value(std::string v) : kind(Kind::Text), t(std::move(v)) {}
    template <class T>
    Value(const std::optional<T>& v) : Value(v ? Value(*v) : Value())
    {}
};

class Statement {
public:
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) { other.stmt_ = nullptr; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values to ?1..?n, runs the statement once and resets it.
    void run(std::initializer_list<Value> values);

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

[[noreturn]] void fail(const std::string& message);

}  // namespace sampledb
