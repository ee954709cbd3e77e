// Where literals and quoted names begin and end, under the engine's rules and under the rules the
// designer's texts use (a configured quoting pair, date delimiters, no comments).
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

LexRules designerRules(const QString& open, const QString& close, bool doubled)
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
    ::testing::Values(
        Case{"EngineDoubledApostrophe", engineRules(), "a = 'it''s' -- 'x'", "     ^^^^^        "},
        Case{"EngineBracketsWithoutDoubling", engineRules(), "[a]]b]", " ^    "},
        Case{"DesignerBracketsDoubled", designerRules("[", "]", true), "[a]]b] 'c'", " ^^^^   ^ "},
        Case{"DesignerCommentsAreText", designerRules("[", "]", true), "-- 'x'", "    ^ "},
        Case{"SameQuoteBothEnds", designerRules("\"", "\"", false), "\"a\"\"b\"", " ^  ^ "},
        Case{"DateDelimiterOfTwoCharacters", designerRules("##", "##", false), "## 1 ## 'x'", "  ^^^    ^ "},
        Case{"UnterminatedRunsToTheEnd", designerRules("[", "]", true), "a 'b c", "   ^^^"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Lexer, TextRunsLieBetweenQuotedSections)
{
    const LexRules rules = designerRules("[", "]", true);
    const Lexed l = lex(QStringLiteral("ab [c] d"), rules);
    ASSERT_EQ(l.tokens.size(), 3u);
    EXPECT_EQ(l.tokens[0].kind, TokenKind::Text);
    EXPECT_EQ(l.tokens[1].kind, TokenKind::QuotedName);
    EXPECT_TRUE(l.tokens[1].closed);
    EXPECT_EQ(l.tokens[2].start, 6);
}

}  // namespace
