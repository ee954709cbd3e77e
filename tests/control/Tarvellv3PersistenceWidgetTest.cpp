// InitProperties, ReadProperties and WriteProperties over a bag kept in a file.
#include "ControlTestSupport.h"
#include "control/PersistedKeys.h"
#include "control/Tarvellv3.h"
#include "core/DesignerGlobalDeclarations.h"
#include "platform/component/FilePropertyBag.h"

#include <QFile>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using tvl::G;
using tvl::component::FilePropertyBag;
using tvl::control::Tarvellv3;

namespace {

// ReadProperties copies settings into G(), and the tests check G() right after it, so the globals
// are reset before each test. The temporary directory is fresh for each test and removed with the
// fixture.
class ControlPersistence : public ::testing::Test {
protected:
    void SetUp() override { tvl::resetDesignerGlobalDeclarations(); }

    // Every plain setting of the control as its properties read (no designer is loaded).
    static QVariantMap plainSettings(Tarvellv3& c)
    {
        QVariantMap m;
        // The names come from controlDefaults, so two maps compare every listed property at once
        // and a mismatch names its key. Picture and font are checked separately.
        for (const auto& [name, value] : tvltest::controlDefaults()) m.insert(QLatin1String(name), c.property(name));
        return m;
    }
    QTemporaryDir dir;
};

// This is the exact order WriteProperties must use. It is compared with bag.keys(), so adding,
// dropping or moving any of the 56 keys fails. The same count is checked against persistedKeys.
const QStringList kBagOrder = {"TVLFormVisible",
                               "TVLFormLeft",
                               "TVLFormTop",
                               "TVLConnectionString",
                               "TVLCommandType",
                               "TVLCommandTimeout",
                               "TVLTableString",
                               "ConnectionTimeout",
                               "TVLAllowTableSelection",
                               "TVLAllowJoinCreation",
                               "TVLAllowFieldSelection",
                               "TVLShowQueryResults",
                               "TVLAllowValueSearch",
                               "TVLCreateQueryRecordset",
                               "TVLRunTimeControlIcon",
                               "TVLRunTimeControlCaption",
                               "TVLLabelFont",
                               "TVLAllowGroupByOption",
                               "TVLAllowOrderByOption",
                               "TVLAllowCalcFieldOption",
                               "TVLAllowAndOrOverride",
                               "TVLEnableDataExportButton",
                               "TVLAllowSaveDeleteQuery",
                               "TVLAllowSQLReset",
                               "TVLAllowCreateView",
                               "TVLModalForm",
                               "TVLDateFormat",
                               "TVLDisableDefaultExportToExcel",
                               "TVLDateDelimeter",
                               "TVLLikeOperator",
                               "TVLJoinTypesSupported",
                               "TVLLeftFieldorTableSpaceChr",
                               "TVLRightFieldorTableSpaceChr",
                               "TVLDataExportBtnCaption",
                               "TVLHelpFileLocation",
                               "TVLEnableUserHelp",
                               "TVLAllowOpenSavedQuery",
                               "TVLAllowManualSQLEdit",
                               "TVLAllowDistinct",
                               "TVLTableSchema",
                               "TVLCatalog",
                               "TVLTableQualifier",
                               "TVLChkSchema",
                               "TVLChkCatalog",
                               "TVLMinWindowOnQueryExecution",
                               "TVLSQLWindowVisible",
                               "TVLOverrideQuerySaveDelete",
                               "TVLPromptUserSave",
                               "TVLShowQueryProgress",
                               "TVLHideMessages",
                               "TVLUIFont",
                               "TVLUITextRightToLeft",
                               "TVLLanguageDatFileLocation",
                               "TVLUseAliasTablesAndFields",
                               "TVLCriteriaValueMaxRecords",
                               "TVLCriteriaValueSortAsc"};

}  // namespace

TEST_F(ControlPersistence, WritesTheFiftySixKeysInOrderWithTheirKinds)
{
    Tarvellv3 c;
    c.InitProperties();
    FilePropertyBag bag;
    c.WriteProperties(bag);
    EXPECT_EQ(bag.keys(), kBagOrder);
    EXPECT_EQ(int(tvl::control::persistedKeys().size()), 56);
    // The default 0 passed to ReadProperty is only the fallback. value() is what was written, and
    // here it must keep its type: Boolean, qint32, QFont or QImage.
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("TVLFormVisible"), 0).value().typeId(), QMetaType::Bool);
    // 2295 is the default left position written by a fresh InitProperties.
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("TVLFormLeft"), 0).value(), QVariant(qint32(2295)));
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("TVLUIFont"), 0).value().typeId(), QMetaType::QFont);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("TVLRunTimeControlIcon"), 0).value().typeId(), QMetaType::QImage);
    // Writing does not count as a change.
    EXPECT_FALSE(c.PropertiesChanged());
}

TEST_F(ControlPersistence, InitWriteReadThroughAFileGivesTheSameSettings)
{
    Tarvellv3 first;
    first.InitProperties();
    // The values set here differ from the defaults and cover Boolean, integer, text, picture and
    // font, so an unchanged second control would not pass.
    first.setProperty("TVLAllowJoinCreation", false);
    first.setProperty("TVLFormLeft", 300);
    first.setProperty("TVLDateDelimeter", QStringLiteral("#"));
    first.setProperty("TVLJoinTypesSupported", 2);
    first.setProperty("TVLCriteriaValueMaxRecords", 50);
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::green);
    first.setProperty("TVLRunTimeControlIcon", image);
    QFont font(QStringLiteral("Serif"), 15);
    first.setProperty("TVLUIFont", font);
    FilePropertyBag bag;
    first.WriteProperties(bag);
    const QString path = dir.filePath(QStringLiteral("control.json"));
    // The bag goes through a file so that the settings pass through Save and Load, not just
    // through memory.
    ASSERT_TRUE(bag.Save(path).isOk());

    FilePropertyBag loaded;
    ASSERT_TRUE(loaded.Load(path).isOk());
    // The reset clears what first's setProperty calls left in G(), so the checks below see only
    // what ReadProperties copied.
    tvl::resetDesignerGlobalDeclarations();
    Tarvellv3 second;
    second.ReadProperties(loaded);
    // The bag's settings reach the shared state.
    EXPECT_EQ(G().gDateDelimeter, QStringLiteral("#"));
    EXPECT_EQ(G().gJoinTypesSupported, 2);
    EXPECT_FALSE(G().gAllowJoinCreation);
    EXPECT_TRUE(G().gAllowTableSelection);
    // The test never sets this value, and "[" is the default read from the bag.
    EXPECT_EQ(G().gLeftFieldorTableSpaceChr, QVariant(QStringLiteral("[")));
    EXPECT_EQ(G().gConnectionTimeout, 60);
    EXPECT_FALSE(G().gRunTimeControlIcon.isNull());
    // Not among the settings the bag's reading copies (checked before any read copies them).
    EXPECT_EQ(G().gFormLeft, 0);
    EXPECT_EQ(G().gCriteriaValueMaxRecords, 0);

    // Apart from picture and font, every listed property survives the round trip.
    EXPECT_EQ(plainSettings(second), plainSettings(first));
    EXPECT_EQ(second.property("TVLRunTimeControlIcon").value<QImage>().convertToFormat(QImage::Format_ARGB32), image);
    EXPECT_EQ(second.property("TVLUIFont").value<QFont>().pointSize(), 15);

    // Joins stay off across a table selection round trip: the bag set the remembered value.
    second.setProperty("TVLAllowTableSelection", false);
    second.setProperty("TVLAllowTableSelection", true);
    // Table selection switched off and then on restores the join setting it remembered. The bag
    // set that remembered value to false, so joins stay off.
    EXPECT_FALSE(second.property("TVLAllowJoinCreation").toBool());
}

TEST_F(ControlPersistence, AnEmptyBagGivesTheDefaultsButNoPictureObject)
{
    Tarvellv3 fresh;
    fresh.InitProperties();
    FilePropertyBag empty;
    Tarvellv3 c;
    // c never ran InitProperties, so the defaults have to come from ReadProperties reading an
    // empty bag.
    c.ReadProperties(empty);
    EXPECT_EQ(plainSettings(c), plainSettings(fresh));
    // The picture key has no default object: the property is an invalid QVariant, not a null
    // QImage.
    EXPECT_FALSE(c.property("TVLRunTimeControlIcon").isValid());
    EXPECT_EQ(c.property("TVLUIFont").value<QFont>(), QApplication::font());
    EXPECT_TRUE(G().gAllowTableSelection);  // the shared state takes the settings
    EXPECT_EQ(G().gDataExportBtnCaption, QStringLiteral("Export Query Results to Excel"));
    EXPECT_EQ(G().gCommandTimeout, 60);
}

TEST_F(ControlPersistence, ValuesThatCannotBeReadLeaveTheEmptyValue)
{
    struct Case {
        const char* key;
        QVariant stored;
        QVariant expected;  // as the property then reads
    };
    // Each case gives the value stored in the bag and what the property reads afterwards. For
    // example, "30" for CommandTimeout reads 30, any nonzero number such as -1 or 1 reads True and
    // 0 reads False, the text "True" reads True but "maybe" reads False, and 2.5 becomes 2 because
    // half rounds to even, so 3.5 would give 4.
    const Case cases[] = {
        {"TVLFormLeft", QStringLiteral("left"), 0},
        {"TVLFormTop", 1e12, 0},  // does not fit 32 bits
        {"TVLAllowDistinct", QStringLiteral("maybe"), false},
        {"TVLAllowValueSearch", QVariant(), false},  // an empty value is no Boolean
        {"TVLAllowFieldSelection", 1, true},
        {"TVLAllowGroupByOption", -1, true},
        {"TVLAllowOrderByOption", 0, false},
        {"TVLAllowSQLReset", QStringLiteral("True"), true},
        {"TVLCommandTimeout", QStringLiteral("30"), 30},
        {"TVLDateDelimeter", 5, QStringLiteral("5")},
        {"TVLLikeOperator", QVariant::fromValue(QImage()), QString()},
        {"TVLJoinTypesSupported", 2.5, 2},  // rounded half to even
        {"TVLCatalog", QVariant(), QString()},
    };
    FilePropertyBag bag;
    // Every case is written with an empty default, so the only value in play for each key is the
    // stored one.
    for (const Case& c : cases) (void)bag.WriteProperty(QLatin1String(c.key), c.stored, QVariant());
    (void)bag.WriteProperty(QStringLiteral("TVLRunTimeControlIcon"), QStringLiteral("not a picture"), QVariant());
    (void)bag.WriteProperty(QStringLiteral("TVLUIFont"), 12, QVariant());
    // Saving and loading passes each odd value through the same file round trip that a real bag
    // would use.
    const QString path = dir.filePath(QStringLiteral("odd.json"));
    ASSERT_TRUE(bag.Save(path).isOk());
    FilePropertyBag loaded;
    ASSERT_TRUE(loaded.Load(path).isOk());

    Tarvellv3 control;
    control.ReadProperties(loaded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The streamed text shows what the property actually read when the comparison fails.
        EXPECT_TRUE(tvltest::sameValue(control.property(c.key), c.expected))
            << control.property(c.key).toString().toStdString();
    }
    // Text under the picture key gives no picture at all.
    EXPECT_FALSE(control.property("TVLRunTimeControlIcon").isValid());
    // A number under the font key gives a default-constructed QFont, not the application font that
    // an absent key gives.
    EXPECT_EQ(control.property("TVLUIFont").value<QFont>(), QFont());
    // Keys absent from the bag still read their defaults.
    EXPECT_EQ(control.property("TVLRunTimeControlCaption").toString(), QStringLiteral(" Tarvell V3"));
    // The empty values still reach the shared state.
    EXPECT_FALSE(G().gAllowDistinct);
    // The value rounded from 2.5 is copied into the shared state as well.
    EXPECT_EQ(G().gJoinTypesSupported, 2);
}

// A bag file another program wrote may hold a lone surrogate (\ud800 in its JSON); a text that
// is not well-formed is read as the key's default, and the control's last error says which.
TEST_F(ControlPersistence, ATextThatIsNotWellFormedReadsAsItsDefault)
{
    FilePropertyBag bag;
    (void)bag.WriteProperty(QStringLiteral("TVLLeftFieldorTableSpaceChr"), QStringLiteral("LONE"), QVariant());
    (void)bag.WriteProperty(QStringLiteral("TVLLikeOperator"), QStringLiteral("*"), QVariant());
    const QString path = dir.filePath(QStringLiteral("lone.json"));
    ASSERT_TRUE(bag.Save(path).isOk());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The escape is put into the JSON text itself, so the loaded string holds an unpaired high
    // surrogate.
    const QByteArray bytes = file.readAll().replace("LONE", "\\ud800");
    file.close();
    // Truncate makes the file hold exactly the edited bytes.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    FilePropertyBag loaded;
    ASSERT_TRUE(loaded.Load(path).isOk());

    Tarvellv3 control;
    control.ReadProperties(loaded);
    // The bad text falls back to the key's default, both in the property and in G().
    EXPECT_EQ(control.property("TVLLeftFieldorTableSpaceChr").toString(), QStringLiteral("["));
    EXPECT_EQ(G().gLeftFieldorTableSpaceChr, QVariant(QStringLiteral("[")));
    // One unreadable key does not stop the keys read after it.
    EXPECT_EQ(control.property("TVLLikeOperator").toString(), QStringLiteral("*"));
    // The error records 380 as its number, the key as its source, and the code point in its
    // description.
    EXPECT_EQ(control.property("LastErrorNumber").toLongLong(), 380);
    EXPECT_EQ(control.property("LastErrorSource").toString(), QStringLiteral("TVLLeftFieldorTableSpaceChr"));
    EXPECT_TRUE(control.property("LastErrorDescription").toString().contains(QStringLiteral("U+D800")));
}

TEST_F(ControlPersistence, BagOnlyCouplingAndOutOfRangeJoinTypes)
{
    FilePropertyBag bag;
    (void)bag.WriteProperty(QStringLiteral("TVLAllowTableSelection"), false, 1);
    (void)bag.WriteProperty(QStringLiteral("TVLAllowJoinCreation"), true, 1);
    (void)bag.WriteProperty(QStringLiteral("TVLJoinTypesSupported"), 70000, 1);
    G().gJoinTypesSupported = 5;
    Tarvellv3 c;
    c.ReadProperties(bag);
    // Reading applies no coupling.
    EXPECT_FALSE(c.property("TVLAllowTableSelection").toBool());
    EXPECT_TRUE(c.property("TVLAllowJoinCreation").toBool());
    // A value outside 16 bits is stored but not copied.
    EXPECT_EQ(c.property("TVLJoinTypesSupported").toInt(), 70000);
    EXPECT_EQ(G().gJoinTypesSupported, 5);
}

TEST_F(ControlPersistence, TheConnectionStringGoesIntoTheBagWithoutItsPassword)
{
    Tarvellv3 c;
    c.InitProperties();
    // The UID value and the other pairs are expected to stay, and only the password pair is
    // expected to go.
    c.setProperty("TVLConnectionString", QStringLiteral("DSN=sales;UID=ann;PWD=secret;Database=x"));
    FilePropertyBag bag;
    c.WriteProperties(bag);
    const QString written = bag.ReadProperty(QStringLiteral("TVLConnectionString"), QString()).value().toString();
    EXPECT_FALSE(written.contains(QStringLiteral("secret")));
    // The check is case-insensitive, so the password key must be gone in any spelling.
    EXPECT_FALSE(written.contains(QStringLiteral("PWD"), Qt::CaseInsensitive));
    EXPECT_TRUE(written.contains(QStringLiteral("DSN=sales")));
    EXPECT_TRUE(written.contains(QStringLiteral("ann")));

    // A braced value containing ';' must be removed whole, not cut at its semicolon.
    c.setProperty("TVLConnectionString", QStringLiteral("Password={a;b};Data Source=x"));
    // Writing into the same bag again replaces the earlier value of this key.
    c.WriteProperties(bag);
    EXPECT_FALSE(bag.ReadProperty(QStringLiteral("TVLConnectionString"), QString())
                     .value()
                     .toString()
                     .contains(QStringLiteral("a;b")));

    // Text that does not parse is not written at all.
    c.setProperty("TVLConnectionString", QStringLiteral("DSN=x;PWD={unterminated"));
    c.WriteProperties(bag);
    // Text with an unterminated brace is written as an empty string.
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("TVLConnectionString"), QString()).value(), QVariant(QString()));
    // Nor is it read back: the password inside cannot be told apart.
    EXPECT_EQ(c.property("TVLConnectionString").toString(), QString());
}

TEST_F(ControlPersistence, TheConnectionStringReadsBackWithoutItsPasswordAndKeepsItForConnecting)
{
    Tarvellv3 c;
    c.InitProperties();
    const QString given = QStringLiteral("DSN=sales;UID=ann;PWD=s3cret;Database=x");
    c.setProperty("TVLConnectionString", given);
    // Only the PWD pair is dropped. The remaining pairs keep their order and their ';' separators.
    EXPECT_EQ(c.property("TVLConnectionString").toString(), QStringLiteral("DSN=sales;UID=ann;Database=x"));
    c.setProperty("TVLConnectionString", QStringLiteral("Password={a;b};Pwd=c;Data Source=x"));
    // Both Password and Pwd are removed, including the braced value with its semicolon.
    EXPECT_EQ(c.property("TVLConnectionString").toString(), QStringLiteral("Data Source=x"));
    // A string without a password reads back as it was written.
    c.setProperty("TVLConnectionString", QStringLiteral("Provider=SQLite; Data Source = a b.db"));
    // Spaces around '=' and inside values are kept exactly.
    EXPECT_EQ(c.property("TVLConnectionString").toString(), QStringLiteral("Provider=SQLite; Data Source = a b.db"));

    // Saved and read back by the same instance, the design-time connection keeps its password.
    c.setProperty("TVLConnectionString", given);
    FilePropertyBag bag;
    c.WriteProperties(bag);
    // Reading back into the same instance that wrote the bag keeps the password for connecting, in
    // G().gDesignConnectionString.
    c.ReadProperties(bag);
    EXPECT_EQ(G().gDesignConnectionString, given);
    EXPECT_FALSE(c.property("TVLConnectionString").toString().contains(QStringLiteral("s3cret")));
    // Another instance reading the bag never had it.
    Tarvellv3 other;
    other.ReadProperties(bag);
    // A second instance sees only the stripped string, so its design connection has no password.
    EXPECT_EQ(G().gDesignConnectionString, QStringLiteral("DSN=sales;UID=ann;Database=x"));
}

TEST_F(ControlPersistence, HostsWithoutTheHeadersUseTheInvokableEvents)
{
    Tarvellv3 c;
    c.setProperty("TVLLikeOperator", QStringLiteral("*"));
    FilePropertyBag bag;
    bool ok = false;
    // Calling the methods by name with a QObject* argument means a host needs none of these types.
    // The bool result reports success.
    ASSERT_TRUE(QMetaObject::invokeMethod(&c, "WriteProperties", Q_RETURN_ARG(bool, ok), Q_ARG(QObject*, &bag)));
    EXPECT_TRUE(ok);
    EXPECT_EQ(bag.ReadProperty(QStringLiteral("TVLLikeOperator"), QString()).value(), QVariant(QStringLiteral("*")));
    QObject notABag;
    // A QObject that is not a property bag gives false, and the property written earlier keeps its
    // value.
    ASSERT_TRUE(QMetaObject::invokeMethod(&c, "ReadProperties", Q_RETURN_ARG(bool, ok), Q_ARG(QObject*, &notABag)));
    EXPECT_FALSE(ok);
    EXPECT_EQ(c.property("TVLLikeOperator").toString(), QStringLiteral("*"));
}
