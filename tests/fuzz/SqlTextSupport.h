#pragma once
// SQL text helpers of the statement fuzz targets: token lists, the names and literals a text
// holds, and a private in-memory SQLite database to prepare statements on.
#include "FuzzSupport.h"
#include "platform/data/DialectLexer.h"

#include <QStringList>
#include <sqlite3.h>
#include <vector>

namespace tvlfuzz {

using tvl::dialect::Lexed;
using tvl::dialect::LexRules;
using tvl::dialect::Token;
using tvl::dialect::TokenKind;

inline bool isSemicolon(QStringView sql, const Token& t) { return t.kind == TokenKind::Symbol && sql[t.start] == u';'; }

// Whether, in this reading, anything but blanks, comments and ';' follows the first ';' that
// stands outside literals, quoted names and comments.
inline bool secondStatement(QStringView sql, const LexRules& reading)
{
    bool ended = false;
    for (const Token& t : tvl::dialect::lex(sql, reading).tokens) {
        if (isSemicolon(sql, t)) {
            ended = true;
            continue;
        }
        if (ended && t.kind != TokenKind::Space && t.kind != TokenKind::Comment) return true;
    }
    return false;
}

// The texts of the literals, sorted.
inline QStringList literals(QStringView sql, const LexRules& reading)
{
    QStringList out;
    for (const Token& t : tvl::dialect::lex(sql, reading).tokens)
        if (t.kind == TokenKind::String) out << tvl::dialect::text(sql, t).toString();
    out.sort();
    return out;
}

// A quoted name without its quotes, the doubled closing character undone.
inline QString bareName(QStringView quoted)
{
    const QChar open = quoted.front();
    const QChar close = open == u'[' ? QChar(u']') : open;
    QString inner = quoted.mid(1, quoted.size() - 2).toString();
    inner.replace(QString(2, close), QString(close));
    return inner;
}

inline QStringList quotedNames(QStringView sql, const LexRules& reading)
{
    QStringList out;
    const Lexed lexed = tvl::dialect::lex(sql, reading);
    for (const Token& t : lexed.tokens)
        if (t.kind == TokenKind::QuotedName && t.length >= 2) out << bareName(tvl::dialect::text(sql, t));
    return out;
}

// An in-memory database with a few tables for statements to name.
inline sqlite3* database()
{
    static sqlite3* db = [] {
        sqlite3* d = nullptr;
        sqlite3_open(":memory:", &d);
        sqlite3_exec(
            d,
            "CREATE TABLE t (a, b, c); CREATE TABLE u (a, b, c); CREATE TABLE [Order Details] (ID, [Unit Price]);"
            "CREATE TABLE \"x]y\" (a)",
            nullptr, nullptr, nullptr);
        return d;
    }();
    return db;
}

// Prepares the text as SQLite reads it; true with the text after the first statement in tail.
inline bool prepare(const QString& sql, QString* tail)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* rest = nullptr;
    const int rc = sqlite3_prepare_v2(database(), utf8.constData(), int(utf8.size()), &stmt, &rest);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_OK || !stmt) return false;
    *tail = QString::fromUtf8(rest, qsizetype(utf8.constData() + utf8.size() - rest));
    return true;
}

}  // namespace tvlfuzz
