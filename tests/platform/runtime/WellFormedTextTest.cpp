// Well-formed text: lone surrogates in UTF-16 and bytes that are not UTF-8, each found at its place.
#include "platform/runtime/WellFormedText.h"

#include <QByteArray>
#include <gtest/gtest.h>

using namespace tvl;

TEST(WellFormedText, LoneSurrogatesAreFoundAndPairsAreCharacters)
{
    const QChar high(0xD83D), low(0xDE00);
    const struct {
        QString text;
        qsizetype lone;
        qsizetype beyond;
    } cases[] = {
        {QStringLiteral("plain 'text'"), -1, -1},
        {QString(), -1, -1},
        {QStringLiteral("a") + high + low + QStringLiteral("b"), -1, 1},
        {QStringLiteral("a") + high + QStringLiteral("'"), 1, -1},
        {QStringLiteral("ab") + high, 2, -1},
        {low + QStringLiteral("a"), 0, -1},
        {QString(high) + high + low, 0, 1},
        {QString(high) + low + low, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FirstLoneSurrogate(c.text), c.lone) << c.text.size();
        EXPECT_EQ(IsWellFormedText(c.text), c.lone < 0);
        EXPECT_EQ(FirstBeyondBasicPlane(c.text), c.beyond);
    }
    EXPECT_EQ(IllFormedTextReason(QStringLiteral("SELECT '") + high + QStringLiteral("''")),
              QStringLiteral("it holds a lone surrogate, U+D83D, at character 9"));
    EXPECT_EQ(IllFormedTextReason(QStringLiteral("ok")), QString());
}

TEST(WellFormedText, BytesThatAreNotUtf8AreFoundWhereTheyStart)
{
    const struct {
        QByteArray bytes;
        qsizetype bad;
    } cases[] = {
        {"plain", -1},
        {"\xc3\xa9\xe3\x81\x81\xf0\x9f\x98\x80", -1},  // two, three and four bytes
        {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", -1},          // U+FFFF, U+10FFFF
        {"a\x80", 1},                                  // a stray continuation byte
        {"a\xc0\xa7", 1},                              // an overlong apostrophe
        {"\xe0\x80\xa7", 0},                           // overlong in three bytes
        {"\xed\xa0\x80'", 0},                          // an encoded surrogate
        {"\xf4\x90\x80\x80", 0},                       // above U+10FFFF
        {"ab\xe3\x81", 2},                             // cut short at the end
        {"\xe3\x81'", 0},                              // cut short by an apostrophe
        {"\xff", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstInvalidUtf8(c.bytes.constData(), c.bytes.size()), c.bad) << c.bytes.toHex().toStdString();
}
