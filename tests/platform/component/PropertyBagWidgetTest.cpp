/*
 * Checks the conversions from stored values to the bag's kinds (Boolean, Long, text, picture,
 * font), then FilePropertyBag's JSON file. Every kind round trips in first-written order, and keys
 * match regardless of case, a later write replacing the value in place. A file that is not a valid
 * bag, or holds a list or object, fails and leaves the bag as it was, and a failed save leaves the
 * folder or previous file untouched. Values the loader cannot decode come back raw, and numbers
 * outside a Long come back as doubles that toLong refuses.
 */
#include "platform/component/FilePropertyBag.h"
#include "platform/component/PropertyValue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl::component;

TEST(PropertyValue, ConversionsOfTheBagKinds)
{
    struct Case {
        QVariant in;
        std::optional<bool> b;
        std::optional<qint32> l;
        std::optional<QString> s;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and "1,000.5" reads as 1000.5 and
    // gives 1000. True is -1 as a Long. "TRUE" is true but has no Long, and 2^40, past 32 bits,
    // has no Long though it keeps its text. No value gives no Boolean or Long but an empty text,
    // and a picture gives no text.
    const Case cases[] = {
        {true, true, -1, QStringLiteral("True")},
        {false, false, 0, QStringLiteral("False")},
        {1, true, 1, QStringLiteral("1")},
        {-1, true, -1, QStringLiteral("-1")},
        {0, false, 0, QStringLiteral("0")},
        {2.5, true, 2, QStringLiteral("2.5")},
        {3.5, true, 4, QStringLiteral("3.5")},
        {QStringLiteral("TRUE"), true, std::nullopt, QStringLiteral("TRUE")},
        {QStringLiteral(" 2295 "), true, 2295, QStringLiteral(" 2295 ")},
        {QStringLiteral("1,000.5"), true, 1000, QStringLiteral("1,000.5")},  // text read as the runtime reads numbers
        {QStringLiteral("abc"), std::nullopt, std::nullopt, QStringLiteral("abc")},
        {qint64(1) << 40, true, std::nullopt, QStringLiteral("1099511627776")},
        {QVariant(), std::nullopt, std::nullopt, QString()},
        {QVariant(QImage()), std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The trace names the input, since one loop runs every case.
        SCOPED_TRACE(c.in.toString().toStdString());
        EXPECT_EQ(toBoolean(c.in), c.b);
        EXPECT_EQ(toLong(c.in), c.l);
        EXPECT_EQ(toText(c.in), c.s);
    }
    EXPECT_FALSE(toPicture(QStringLiteral("x")).has_value());
    // An empty variant is accepted as a picture value and stays empty, while a string is refused.
    EXPECT_FALSE(toPicture(QVariant()).value().isValid());  // no object stays no object
    EXPECT_TRUE(toPicture(QImage()).value().value<QImage>().isNull());
    EXPECT_FALSE(toFont(42).has_value());
    QFont f(QStringLiteral("Serif"), 13);
    // A font's toString text converts back with its point size.
    EXPECT_EQ(toFont(f.toString()).value().pointSize(), 13);
}

class FilePropertyBagTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const char* name) { return dir.filePath(QLatin1String(name)); }
};

TEST_F(FilePropertyBagTest, EveryKindRoundTripsThroughAFileInOrder)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QFont font(QStringLiteral("Monospace"), 11);
    font.setBold(true);

    FilePropertyBag bag;
    (void)bag.WriteProperty(QStringLiteral("B"), true, 1);
    (void)bag.WriteProperty(QStringLiteral("L"), qint32(-7), 0);
    (void)bag.WriteProperty(QStringLiteral("S"), QStringLiteral("x;\"y\"\n"), QString());
    (void)bag.WriteProperty(QStringLiteral("P"), image, QVariant());
    (void)bag.WriteProperty(QStringLiteral("EmptyPicture"), QImage(), QVariant());
    (void)bag.WriteProperty(QStringLiteral("NoObject"), QVariant(), QVariant());
    (void)bag.WriteProperty(QStringLiteral("F"), font, QVariant());
    (void)bag.WriteProperty(QStringLiteral("l"), qint32(8), 0);  // same key, other case: replaced in place
    ASSERT_TRUE(bag.Save(file("bag.json")).isOk());

    FilePropertyBag read;
    ASSERT_TRUE(read.Load(file("bag.json")).isOk());
    // The order is that of the first writes, and the first spelling "L" is kept though the value 8
    // came from "l".
    EXPECT_EQ(read.keys(), (QStringList{"B", "L", "S", "P", "EmptyPicture", "NoObject", "F"}));
    EXPECT_EQ(read.ReadProperty(QStringLiteral("b"), 0).value(), QVariant(true));
    EXPECT_EQ(read.ReadProperty(QStringLiteral("L"), 0).value(), QVariant(qint32(8)));
    EXPECT_EQ(read.ReadProperty(QStringLiteral("S"), QString()).value(), QVariant(QStringLiteral("x;\"y\"\n")));
    EXPECT_EQ(read.ReadProperty(QStringLiteral("P"), QVariant()).value().value<QImage>().pixelColor(3, 2),
              QColor(Qt::red));
    const QVariant empty = read.ReadProperty(QStringLiteral("EmptyPicture"), QVariant()).value();
    EXPECT_EQ(empty.typeId(), QMetaType::QImage);
    EXPECT_TRUE(empty.value<QImage>().isNull());
    // The stored empty value wins over the default 5, unlike a missing key, which yields its
    // default.
    EXPECT_FALSE(read.ReadProperty(QStringLiteral("NoObject"), 5).value().isValid());
    const QFont f = read.ReadProperty(QStringLiteral("F"), QVariant()).value().value<QFont>();
    EXPECT_EQ(f.pointSize(), 11);
    EXPECT_TRUE(f.bold());
    EXPECT_EQ(read.ReadProperty(QStringLiteral("Missing"), 2295).value(), QVariant(2295));
}

TEST_F(FilePropertyBagTest, AFileThatIsNotABagFailsAndKeepsTheContents)
{
    FilePropertyBag bag;
    (void)bag.WriteProperty(QStringLiteral("Kept"), 1, 0);
    // Text that is not JSON, an array instead of an object, another format name and an unknown
    // version are each refused.
    const char* bad[] = {"not json", "[]", R"({"format":"other","version":1,"properties":[]})",
                         R"({"format":"tvl-propertybag","version":9,"properties":[]})"};
    for (const char* content : bad) {
        SCOPED_TRACE(content);
        QFile f(file("bad.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        const tvl::Status s = bag.Load(file("bad.json"));
        EXPECT_TRUE(s.failed());
        EXPECT_FALSE(s.description().isEmpty());
        // The key written before the failed loads is still the only one, so a failed load changes
        // nothing.
        EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("Kept")});
    }
    EXPECT_TRUE(bag.Load(file("absent.json")).failed());
}

TEST_F(FilePropertyBagTest, UndecodableValuesComeBackRawForTheReaderToRefuse)
{
    QFile f(file("hand.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The picture text does not decode, 1.5 is no whole Long, "Whatever" is no known type and the
    // last entry has no name; only the nameless one is dropped.
    f.write(R"({"format":"tvl-propertybag","version":1,"properties":[
        {"name":"P","type":"Picture","value":"!!notpng"},
        {"name":"N","type":"Long","value":1.5},
        {"name":"W","type":"Whatever","value":"text"},
        {"type":"Long","value":3}]})");
    f.close();
    FilePropertyBag bag;
    ASSERT_TRUE(bag.Load(file("hand.json")).isOk());
    EXPECT_EQ(bag.keys(), (QStringList{"P", "N", "W"}));
    // The raw text reaches the reader, and toPicture refuses it there.
    EXPECT_FALSE(toPicture(bag.ReadProperty(QStringLiteral("P"), QVariant()).value()).has_value());
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("N"), 0).value(), QVariant(1.5));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("W"), 0).value(), QVariant(QStringLiteral("text")));
}

// A Long too large for 64 bits was converted to an integer (undefined behaviour): it stays a
// number that the conversion to a setting refuses.
TEST_F(FilePropertyBagTest, HugeNumbersStayNumbersTheSettingsRefuse)
{
    QFile f(file("huge.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 2147483648 is one past the largest qint32, so it comes back as a double, while 2147483647
    // fits and comes back as a qint32.
    f.write(R"({"format":"tvl-propertybag","version":1,"properties":[
        {"name":"Huge","type":"Long","value":1e300},
        {"name":"Negative","type":"Long","value":-9.3e18},
        {"name":"Edge","type":"Long","value":2147483648},
        {"name":"Max","type":"Long","value":2147483647}]})");
    f.close();
    FilePropertyBag bag;
    ASSERT_TRUE(bag.Load(file("huge.json")).isOk());
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Huge"), 0).value(), QVariant(1e300));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Negative"), 0).value(), QVariant(-9.3e18));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Edge"), 0).value(), QVariant(2147483648.0));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Max"), 0).value(), QVariant(qint32(2147483647)));
    // Each of the three lies outside the qint32 range, so toLong gives no value.
    for (const char* name : {"Huge", "Negative", "Edge"})
        EXPECT_FALSE(toLong(bag.ReadProperty(QString::fromUtf8(name), 0).value()).has_value()) << name;
}

// A number under another type comes back as a Number, so that saving and loading again keeps
// its kind (found by fuzzing: it came back as a 64-bit integer, then as a Long).
TEST_F(FilePropertyBagTest, NumbersOfOtherTypesAreNumbers)
{
    QFile f(file("typed.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"format":"tvl-propertybag","version":1,"properties":[
        {"name":"S","type":"String","value":2295},{"name":"N","type":"Number","value":7}]})");
    f.close();
    FilePropertyBag bag;
    ASSERT_TRUE(bag.Load(file("typed.json")).isOk());
    // Two rounds check that a saved double is loaded as a double again, not as an integer.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("S"), 0).value(), QVariant(2295.0));
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("S"), 0).value().typeId(), QMetaType::Double);
        EXPECT_EQ(bag.ReadProperty(QStringLiteral("N"), 0).value().typeId(), QMetaType::Double);
        ASSERT_TRUE(bag.Save(file("typed-saved.json")).isOk());
        ASSERT_TRUE(bag.Load(file("typed-saved.json")).isOk());
    }
}

// A list or object is not a setting: it was loaded and then saved back as an empty text. Such a
// file is refused and the bag keeps what it held.
TEST_F(FilePropertyBagTest, ListsAndObjectsAreRefused)
{
    FilePropertyBag bag;
    (void)bag.WriteProperty(QStringLiteral("Kept"), 1, 0);
    for (const char* value : {R"([1,2])", R"({"a":1})", R"([])"}) {
        SCOPED_TRACE(value);
        QFile f(file("nested.json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(R"({"format":"tvl-propertybag","version":1,"properties":[
            {"name":"A","type":"String","value":"x"},{"name":"B","type":"String","value":)") +
                value + "}]}");
        f.close();
        const tvl::Status s = bag.Load(file("nested.json"));
        EXPECT_EQ(s.number(), 31037);
        // The description names key "B" so the bad entry can be found; "A", which was fine, is not
        // loaded either.
        EXPECT_TRUE(s.description().contains(QLatin1String("\"B\""))) << s.description().toStdString();
        EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("Kept")});
    }
}

// Loading takes time in proportion to the keys (160,000 keys once took 113 s); the figures are
// in bench_property_bag. Here: every key is there, later duplicates in other case replace earlier.
TEST_F(FilePropertyBagTest, ManyKeysLoadWithTheLastValueOfEach)
{
    constexpr int kKeys = 160000;
    QByteArray json = R"({"format":"tvl-propertybag","version":1,"properties":[)";
    for (int i = 0; i < kKeys; ++i)
        json += "{\"name\":\"Key" + QByteArray::number(i) + "\",\"type\":\"Long\",\"value\":" + QByteArray::number(i) +
                "},";
    // KEY7 repeats Key7 in other case, so the count stays 160,000 and Key7 keeps index 7 and its
    // spelling, but takes the later text value "last".
    json += R"({"name":"KEY7","type":"String","value":"last"}]})";
    QFile f(file("many.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
    f.close();
    FilePropertyBag bag;
    ASSERT_TRUE(bag.Load(file("many.json")).isOk());
    EXPECT_EQ(bag.keys().size(), kKeys);
    EXPECT_EQ(bag.keys().at(7), QStringLiteral("Key7"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("key7"), 0).value(), QVariant(QStringLiteral("last")));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Key159999"), 0).value(), QVariant(qint32(159999)));
    // Removing one key must not upset lookups of the others, and contains also matches in any
    // case.
    bag.remove(QStringLiteral("Key0"));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("Key1"), 0).value(), QVariant(qint32(1)));
    EXPECT_FALSE(bag.contains(QStringLiteral("KEY0")));
}

TEST_F(FilePropertyBagTest, ASaveOntoAFolderFailsAndLeavesItAlone)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken")));
    FilePropertyBag bag;
    (void)bag.WriteProperty(QStringLiteral("A"), 1, 0);
    // A folder named taken already holds the path.
    const tvl::Status s = bag.Save(file("taken"));
    EXPECT_TRUE(s.failed());
    EXPECT_FALSE(s.description().isEmpty());
    EXPECT_TRUE(QFileInfo(file("taken")).isDir());
}

TEST_F(FilePropertyBagTest, AFailedSaveKeepsThePreviousFile)
{
    FilePropertyBag bag;
    (void)bag.WriteProperty(QStringLiteral("A"), 1, 0);
    ASSERT_TRUE(bag.Save(file("keep.json")).isOk());
    QFile original(file("keep.json"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    // A folder cannot take the temporary file: make the folder read-only.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner);
    (void)bag.WriteProperty(QStringLiteral("A"), 2, 0);
    const tvl::Status s = bag.Save(file("keep.json"));
    // Permissions are restored before any assertion, so a failure still lets the temporary folder
    // be removed.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A process that may write anywhere saves anyway, and then there is nothing left to check.
    if (s.isOk()) GTEST_SKIP() << "running with privileges that ignore folder permissions";
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before);
}
