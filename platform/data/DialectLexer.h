#pragma once
// A small SQL tokenizer: the one place that knows where literals and quoted names begin and
// end. The data layer uses it to find the end of the first statement and to recognise the
// generated statement shapes that the SQLite provider rewrites; the alias translation and the
// criteria texts use it, with their own quoting rules, to leave literals and quoted names
// alone. It knows literals, quoted names and comments; it does not parse SQL.
//
// Engines differ in how they quote and comment, so the rules can describe each engine's reading
// (sqliteRules, postgresRules, mysqlRules, sqlServerRules; each engine's row in EngineDialect.h
// names its own); the one-statement check reads a text the way every one of them would
// (engineReadings).
#include <QString>
#include <QStringView>
#include <initializer_list>
#include <vector>

namespace tvl::dialect {

// Text is the run between quoted sections when the rules ask for quoted sections only.
enum class TokenKind { Space, Comment, Word, QuotedName, String, Number, Symbol, Text };

struct Token {
    TokenKind kind;
    qsizetype start;
    qsizetype length;
    int depth;  // parenthesis depth at the token (a '(' has the outer depth)
    // Literals and quoted names: the rule that opened it (an index into LexRules::quotes, -1
    // for a dollar-quoted literal) and whether its closing text was found before the end.
    int quote = -1;
    bool closed = false;
};

// A quoted section opens with `open` and ends at the next `close`; with doubledClose a close
// written twice stands for one character of the section and does not end it; with
// backslashEscapes a backslash takes the character after it into the section.
struct QuoteRule {
    QString open;
    QString close;
    TokenKind kind = TokenKind::String;  // String or QuotedName
    bool doubledClose = true;
    bool backslashEscapes = false;
};

struct LexRules {
    std::vector<QuoteRule> quotes;  // tried in this order at every position
    bool comments = true;           // "--" to the line end and "/* ... */"
    bool words = true;              // blanks, words, numbers and symbols apart; else Text runs
    // Where engines differ (all off: SQLite's reading).
    bool nestedComments = false;         // /* /* */ */ is one comment
    bool hashComments = false;           // # to the line end
    bool dashCommentNeedsBlank = false;  // -- opens a comment only before a blank, a control character or the end
    bool returnEndsLineComment = false;  // a carriage return ends a line comment as a line feed does
    bool executableComments = false;     // /*! ... */ and /*M! ... */ hold statement text
    bool dollarQuotes = false;           // $tag$ ... $tag$ is a literal (the tag may be empty)
};

// What an engine reads: literals in apostrophes, names in double quotes and backticks (a doubled
// quote inside stands for one), and in brackets when bracketsQuote is true (SQLite and most
// desktop engines: a bracketed name ends at its first ]); comments.
LexRules engineRules(bool bracketsQuote = true);

// The readings of the engines the data layer reaches.
LexRules sqliteRules();  // engineRules(true)
// Names as the designer writes them: [..] with ]] for one ]. A line comment ends at a carriage
// return as well as at a line feed, the first place where any engine ends it, so that nothing
// the designer takes for a comment is run by an engine.
LexRules designerRules();
// The designer's names as SQLite reads its comments (to a line feed only): what the SQLite
// rewrites read before the names are written as SQLite reads them.
LexRules sqliteDesignerRules();
// No brackets or backticks; E'...' with escapes, $tag$...$tag$, nested comments, line comments
// ended by a carriage return too.
LexRules postgresRules();
// PostgreSQL while standard_conforming_strings is off: a backslash escapes in '...' too.
LexRules postgresBackslashRules();
LexRules mysqlRules();      // backslash escapes, # comments, "-- ", /*! */ statement text, no brackets
LexRules sqlServerRules();  // [..] with ]] for one ], nested comments, no backticks
// Every engine's reading (and PostgreSQL's under either setting of its string escapes), SQLite's
// first, as the rows of EngineDialect.h name them: what the one-statement check applies.
std::vector<LexRules> engineReadings();

// The text of a literal or quoted name without its quotes, as positions: [begin, end).
struct Span {
    qsizetype begin;
    qsizetype end;
};
Span inside(const Token& t, const LexRules& rules);

struct Lexed {
    std::vector<Token> tokens;
    // A literal, quoted name or comment runs to the end of the text without being closed.
    bool unterminated = false;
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
// For text run by an engine we cannot ask (ODBC): the text is read by every engine's reading
// (engineReadings: SQLite, PostgreSQL under either setting of its string escapes, MySQL, SQL Server). A ';' counts as a separator wherever any reading puts
// it outside a literal, a quoted name and a comment; text after such a ';' other than blanks,
// comments and further ';' is a second statement (trailingText). The cut (end, terminated)
// follows SQLite's reading; in every other reading the text up to it holds no more statements
// than the whole text does.
FirstStatement firstStatement(QStringView sql);

// Helpers over a token list.
bool isWord(QStringView sql, const Token& t, const char* word);                             // without regard to case
bool isAnyWord(QStringView sql, const Token& t, std::initializer_list<const char*> words);  // one of them
bool isSymbol(QStringView sql, const Token& t, char c);
inline QStringView text(QStringView sql, const Token& t) { return sql.mid(t.start, t.length); }

}  // namespace tvl::dialect
