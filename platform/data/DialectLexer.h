#pragma once
// A small SQL tokenizer: the one place that knows where literals and quoted names begin and
// end. The data layer uses it to find the end of the first statement and to recognise the
// generated statement shapes that the SQLite provider rewrites; the alias translation and the
// criteria texts use it, with their own quoting rules, to leave literals and quoted names
// alone. It knows literals, quoted names and comments; it does not parse SQL.
#include <QString>
#include <QStringView>
#include <vector>

namespace tvl::dialect {

// Text is the run between quoted sections when the rules ask for quoted sections only.
enum class TokenKind { Space, Comment, Word, QuotedName, String, Number, Symbol, Text };

struct Token {
    TokenKind kind;
    qsizetype start;
    qsizetype length;
    int depth;  // parenthesis depth at the token (a '(' has the outer depth)
    // Literals and quoted names: the rule that opened it (an index into LexRules::quotes) and
    // whether its closing text was found before the end.
    int quote = -1;
    bool closed = false;
};

// A quoted section opens with `open` and ends at the next `close`; with doubledClose a close
// written twice stands for one character of the section and does not end it.
struct QuoteRule {
    QString open;
    QString close;
    TokenKind kind = TokenKind::String;  // String or QuotedName
    bool doubledClose = true;
};

struct LexRules {
    std::vector<QuoteRule> quotes;  // tried in this order at every position
    bool comments = true;           // "--" to the line end and "/* ... */"
    bool words = true;              // blanks, words, numbers and symbols apart; else Text runs
};

// What an engine reads: literals in apostrophes, names in double quotes and backticks (a doubled
// quote inside stands for one), and in brackets when bracketsQuote is true (SQLite and most
// desktop engines); comments.
LexRules engineRules(bool bracketsQuote = true);

// The text of a literal or quoted name without its quotes, as positions: [begin, end).
struct Span {
    qsizetype begin;
    qsizetype end;
};
Span inside(const Token& t, const LexRules& rules);

struct Lexed {
    std::vector<Token> tokens;
    // True when the text holds a construct other engines may read differently (a backslash
    // inside a literal or quoted name, an unterminated literal or comment, nested comments).
    bool uncertain = false;
};

Lexed lex(QStringView sql, const LexRules& rules);
inline Lexed lex(QStringView sql, bool bracketsQuote = true) { return lex(sql, engineRules(bracketsQuote)); }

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
