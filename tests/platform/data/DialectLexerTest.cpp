// Where literals and quoted names begin and end, under the engine's rules and under the rules the
// designer's texts use (a configured quoting pair, date delimiters, no comments); each engine's
// reading; and the one-statement check for text run through ODBC: a ';' passes only where every
// engine's reading agrees it is inside a literal, a quoted name or a comment, or ends the text.
#include "platform/data/DialectLexer.h"

#include <gtest/gtest.h>

using namespace tvl::dialect;

namespace {

// The quoted sections of a text, their insides marked by '^' in a copy of it.
std::string insides(const QString& text, const LexRules& rules)
{
    QString marks(text.size(), QLatin1Char(' '));
    for (const Token& t : lex(text, rules).tokens) {
        const Span s = inside(t, rules);
        for (qsizetype i = s.begin; i < s.end; ++i) marks[i] = QLatin1Char('^');
    }
    return marks.toStdString();
}

LexRules scannerRules(const QString& open, const QString& close, bool doubled)
{
    LexRules r;
    r.comments = false;
    r.words = false;
    r.quotes = {{QStringLiteral("'"), QStringLiteral("'"), TokenKind::String, true},
                {open, close, TokenKind::QuotedName, doubled}};
    return r;
}

struct Case {
    const char* name;
    LexRules rules;
    const char* text;
    const char* marks;
};

class Insides : public ::testing::TestWithParam<Case> {};

TEST_P(Insides, MarkTheQuotedText)
{
    EXPECT_EQ(insides(QString::fromUtf8(GetParam().text), GetParam().rules), GetParam().marks);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Insides,
    ::testing::Values(Case{"EngineDoubledApostrophe", engineRules(), "a = 'it''s' -- 'x'", "     ^^^^^        "},
                      Case{"EngineBracketsWithoutDoubling", engineRules(), "[a]]b]", " ^    "},
                      Case{"DesignerBracketsDoubled", scannerRules("[", "]", true), "[a]]b] 'c'", " ^^^^   ^ "},
                      Case{"DesignerCommentsAreText", scannerRules("[", "]", true), "-- 'x'", "    ^ "},
                      Case{"SameQuoteBothEnds", scannerRules("\"", "\"", false), "\"a\"\"b\"", " ^  ^ "},
                      Case{"DateDelimiterOfTwoCharacters", scannerRules("##", "##", false), "## 1 ## 'x'",
                           "  ^^^    ^ "},
                      Case{"UnterminatedRunsToTheEnd", scannerRules("[", "]", true), "a 'b c", "   ^^^"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lexer, TextRunsLieBetweenQuotedSections)
{
    const LexRules rules = scannerRules("[", "]", true);
    const Lexed l = lex(QStringLiteral("ab [c] d"), rules);
    ASSERT_EQ(l.tokens.size(), 3u);
    EXPECT_EQ(l.tokens[0].kind, TokenKind::Text);
    EXPECT_EQ(l.tokens[1].kind, TokenKind::QuotedName);
    EXPECT_TRUE(l.tokens[1].closed);
    EXPECT_EQ(l.tokens[2].start, 6);
}

struct StatementCase {
    const char* sql;
    bool accepted;
    int end;  // where the statement is cut (-1: the whole text)
};

class OneStatement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(OneStatement, IsAcceptedOnlyWhenNoReadingSeesASecond)
{
    const QString sql = QString::fromUtf8(GetParam().sql);
    const FirstStatement first = firstStatement(sql);
    EXPECT_EQ(!first.trailingText, GetParam().accepted) << GetParam().sql;
    if (GetParam().accepted) {
        EXPECT_EQ(first.end, GetParam().end < 0 ? sql.size() : GetParam().end) << GetParam().sql;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, OneStatement,
    ::testing::Values(
        StatementCase{"SELECT 1", true, -1}, StatementCase{"SELECT 1;", true, 9},
        StatementCase{"SELECT 1; -- done\n ; /* c */", true, 9},
        StatementCase{"SELECT 'a;b', \"c;d\" FROM t", true, -1}, StatementCase{"SELECT 'it''s;' FROM t;", true, 23},
        StatementCase{"SELECT 'C:\\dir\\' FROM t;", true, 24}, StatementCase{"SELECT 1 -- ; in a comment", true, -1},
        StatementCase{"SELECT 1 /* ; */", true, -1}, StatementCase{"SELECT 1; DROP TABLE t", false, 0},
        StatementCase{"SELECT 1;;SELECT 2", false, 0},
        // hidden from one reading, seen by another
        StatementCase{"SELECT $$--$$; DELETE FROM t", false, 0},
        StatementCase{"SELECT $x$ -- $x$; DELETE FROM t", false, 0},
        StatementCase{"SELECT [--] FROM a; DROP TABLE b", false, 0},
        StatementCase{"SELECT [a]]' ]; DELETE FROM t --'", false, 0},
        StatementCase{"SELECT E'\\' -- '; DELETE FROM t", false, 0},
        StatementCase{"SELECT '\\' -- '; DELETE FROM t", false, 0},
        StatementCase{"SELECT \"\\\" -- \"; DELETE FROM t", false, 0},
        StatementCase{"SELECT 1 /* /* */ -- */ ; DELETE FROM t", false, 0},
        StatementCase{"SELECT 1 /* /* */ ; DELETE FROM t -- */", false, 0},
        StatementCase{"SELECT 1--; DELETE FROM t", false, 0},
        StatementCase{"SELECT 1 /*! ; DELETE FROM t */", false, 0},
        StatementCase{"SELECT `a;` ; DELETE FROM t", false, 0},
        // found by fuzzing: "/*/" inside a comment closes it where comments do not nest
        StatementCase{"SELECT 1 /* /*/ ; DELETE FROM t", false, 0},
        // an unterminated literal after the ';' is text of a second statement
        StatementCase{"SELECT 1; 'x", false, 0},
        // PostgreSQL with standard_conforming_strings off: a backslash escapes in '...', '#' is an operator
        StatementCase{"SELECT length('a\\' , ') # 1 ; DELETE FROM victim ;\n-- '", false, 0},
        StatementCase{"SELECT * FROM t WHERE a = '\\'') OR (1 # 1 = 0) ; DELETE FROM victim ; -- '", false, 0},
        // PostgreSQL ends a line comment at a carriage return too; SQLite only at a line feed
        StatementCase{"SELECT 1 --\r; DELETE FROM t WHERE x = 3", false, 0},
        StatementCase{"SELECT 1 -- done\r\n", true, -1}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(DialectLexer, EachReadingKnowsItsOwnQuotes)
{
    struct {
        const char* sql;
        LexRules reading;
        std::vector<TokenKind> kinds;  // of the significant tokens
    } cases[] = {
        {"[a]]b]", designerRules(), {TokenKind::QuotedName}},
        {"[a]]b]", sqliteRules(), {TokenKind::QuotedName, TokenKind::Symbol, TokenKind::Word, TokenKind::Symbol}},
        {"$t$ x $t$", postgresRules(), {TokenKind::String}},
        {"$1", postgresRules(), {TokenKind::Symbol, TokenKind::Number}},
        {"a$$b", postgresRules(), {TokenKind::Word}},
        {"E'\\''", postgresRules(), {TokenKind::String}},
        {"'\\' 'x'", mysqlRules(), {TokenKind::String, TokenKind::Word, TokenKind::String}},
        {"'\\' 'x'", sqliteRules(), {TokenKind::String, TokenKind::String}},
        {"# c\nx", mysqlRules(), {TokenKind::Word}},
        {"`a``b`", sqliteRules(), {TokenKind::QuotedName}},
        {"/* /*/ x", sqliteRules(), {TokenKind::Word}},
        {"/* /*/ x */", postgresRules(), {}},
        // where a line comment ends: a line feed everywhere, a carriage return for PostgreSQL and
        // for the designer, which takes nothing for a comment that an engine runs
        {"-- c\rOR TRUE", sqliteRules(), {}},
        {"-- c\rOR TRUE", sqliteDesignerRules(), {}},
        {"-- c\rOR TRUE", postgresRules(), {TokenKind::Word, TokenKind::Word}},
        {"-- c\rOR TRUE", designerRules(), {TokenKind::Word, TokenKind::Word}},
        {"# c\rx", mysqlRules(), {}},
        {"-- c\vx", postgresRules(), {}},
        // blanks are ASCII's; a no-break space belongs to a name, as the engines read it
        {"a\xc2\xa0"
         "b c",
         sqliteRules(),
         {TokenKind::Word, TokenKind::Word}},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        std::vector<TokenKind> kinds;
        for (const Token& t : lex(sql, c.reading).tokens)
            if (t.kind != TokenKind::Space && t.kind != TokenKind::Comment) kinds.push_back(t.kind);
        EXPECT_EQ(kinds, c.kinds) << c.sql;
    }
    EXPECT_TRUE(lex(QStringLiteral("SELECT 'a"), sqliteRules()).unterminated);
    EXPECT_TRUE(lex(QStringLiteral("/* /* */"), postgresRules()).unterminated);
    EXPECT_FALSE(lex(QStringLiteral("/* /* */"), sqliteRules()).unterminated);
}

}  // namespace
