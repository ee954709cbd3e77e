#pragma once
// A small SQL tokenizer for the few decisions the data layer makes about statement text:
// finding the end of the first statement and recognising the generated statement shapes
// that the SQLite provider rewrites. It knows literals, quoted names and comments; it does
// not parse SQL.
#include <QString>
#include <QStringView>
#include <vector>

namespace tvl::dialect {

enum class TokenKind { Space, Comment, Word, QuotedName, String, Number, Symbol };

struct Token {
    TokenKind kind;
    qsizetype start;
    qsizetype length;
    int depth;  // parenthesis depth at the token (a '(' has the outer depth)
};

struct Lexed {
    std::vector<Token> tokens;
    // True when the text holds a construct other engines may read differently (a backslash
    // inside a literal or quoted name, an unterminated literal or comment, nested comments).
    bool uncertain = false;
};

// Brackets quote names only when bracketsQuote is true (SQLite and most desktop engines).
Lexed lex(QStringView sql, bool bracketsQuote = true);

// Position just after the first statement's terminating ';' (or the text's end when there is
// none) and whether anything but blanks, comments and further ';' follows it.
struct FirstStatement {
    qsizetype end = 0;
    bool terminated = false;  // the first statement ends with a ';' (at end - 1)
    bool trailingText = false;
};
// For text run by another engine (ODBC): reads conservatively, so a ';' hidden by a
// construct another engine may read differently counts as a second statement.
FirstStatement firstStatement(QStringView sql);

// Helpers over a token list.
bool isWord(QStringView sql, const Token& t, const char* word);  // without regard to case
bool isSymbol(QStringView sql, const Token& t, char c);
inline QStringView text(QStringView sql, const Token& t) { return sql.mid(t.start, t.length); }

}  // namespace tvl::dialect
