// The control's properties through the meta-object system: defaults, kinds, coupling, read copies.
#include "ControlTestSupport.h"
#include "control/Tarvellv3.h"
#include "core/DesignerGlobalDeclarations.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QImage>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using tvl::G;
using tvl::control::Tarvellv3;

namespace {

// Each test starts from reset designer globals and a freshly initialised control. The spy is
// attached only after InitProperties, so any PropertyChanged signals sent during initialisation
// are never counted.
class ControlProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        // G() is shared state for the whole process. Resetting it before the control is made keeps
        // values written by an earlier test's control out of the defaults checked here.
        tvl::resetDesignerGlobalDeclarations();
        control = std::make_unique<Tarvellv3>();
        control->InitProperties();
        spy = std::make_unique<QSignalSpy>(control.get(), &Tarvellv3::PropertyChanged);
    }
    // Returns the property name carried as the first argument of each PropertyChanged seen since
    // the last call, in the order they were emitted, then clears the spy. Tests also call it with
    // the result ignored, just to discard pending signals before the step they check.
    QStringList notifications()
    {
        QStringList names;
        for (const QList<QVariant>& args : *spy) names << args.at(0).toString();
        spy->clear();
        return names;
    }
    std::unique_ptr<Tarvellv3> control;
    std::unique_ptr<QSignalSpy> spy;
};

}  // namespace

// Compares the properties this class declares itself with the expected list: the defaults table
// plus the object and error properties. propertyOffset skips inherited ones. Adding or dropping a
// property without updating this list fails here.
TEST_F(ControlProperties, EveryPropertyReadsItsDefault)
{
    const QMetaObject* mo = control->metaObject();
    QStringList declared;
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) declared << QLatin1String(mo->property(i).name());
    QStringList expected;
    // Each default is checked with sameValue rather than operator==. SCOPED_TRACE puts the
    // property name into any failure message.
    for (const auto& [name, value] : tvltest::controlDefaults()) {
        SCOPED_TRACE(name);
        expected << QLatin1String(name);
        EXPECT_TRUE(tvltest::sameValue(control->property(name), value))
            << control->property(name).toString().toStdString();
    }
    // These names are not in the defaults table because their values are objects or runtime state.
    // Only their presence is checked, apart from the icon and font below.
    expected << QStringLiteral("TVLRunTimeControlIcon") << QStringLiteral("TVLUIFont")
             << QStringLiteral("TVLTablesAndFields") << QStringLiteral("TVLCalcFieldFunctions")
             << QStringLiteral("TVLIsLoaded") << QStringLiteral("TVLMakeConnection")
             << QStringLiteral("TVLConnectionObject");
    // The failure of the last TVLDeleteQuery: none yet.
    expected << QStringLiteral("LastErrorNumber") << QStringLiteral("LastErrorSource")
             << QStringLiteral("LastErrorDescription");
    EXPECT_EQ(control->property("LastErrorNumber").toLongLong(), 0);
    EXPECT_TRUE(control->property("LastErrorDescription").toString().isEmpty());
    // Sorting both lists makes the comparison independent of the order in which the meta-object
    // declares properties.
    declared.sort();
    expected.sort();
    EXPECT_EQ(declared, expected);

    // An empty picture object, not "no object".
    const QVariant icon = control->property("TVLRunTimeControlIcon");
    EXPECT_EQ(icon.typeId(), QMetaType::QImage);
    EXPECT_TRUE(icon.value<QImage>().isNull());
    // The font default follows the application font rather than a fixed face.
    EXPECT_EQ(control->property("TVLUIFont").value<QFont>(), QApplication::font());
}

// Only the ten listed names may report isDesignable false, and every other own property must
// report true. A newly hidden property therefore has to be added to this list.
TEST_F(ControlProperties, HiddenDesignTimePropertiesAreNotDesignable)
{
    const QStringList hidden = {"TVLConnectionString", "TVLCommandType", "TVLCommandTimeout", "TVLTableString",
                                "ConnectionTimeout",   "TVLTableSchema", "TVLCatalog",        "TVLTableQualifier",
                                "TVLChkSchema",        "TVLChkCatalog"};
    const QMetaObject* mo = control->metaObject();
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        EXPECT_EQ(p.isDesignable(), !hidden.contains(QLatin1String(p.name()))) << p.name();
    }
    // TVLActiveConnectionString has no writer in the meta-object.
    EXPECT_FALSE(mo->property(mo->indexOfProperty("TVLActiveConnectionString")).isWritable());
}

// Keys and values are compared by position, so reordering or renumbering a member fails even when
// its name is kept.
TEST_F(ControlProperties, EnumerationsKeepTheirMembersAndValues)
{
    struct Case {
        const char* enumName;
        std::vector<std::pair<const char*, int>> members;
    };
    const Case cases[] = {
        {"TVLTableTypesEnum", {{"ttTablesOnly", 0}, {"ttViewsOnly", 1}, {"ttBoth", 2}}},
        {"TVLTableQualifierEnum", {{"tqCatalogAndSchema", 0}, {"tqSchemaOnly", 1}, {"tqNone", 2}}},
        {"TVLJoinTypesEnum", {{"jtInnerOuterAndFullOuterJoin", 0}, {"jtInnerAndOuterJoin", 1}, {"jtInnerJoinOnly", 2}}},
    };
    const QMetaObject* mo = control->metaObject();
    for (const Case& c : cases) {
        const int index = mo->indexOfEnumerator(c.enumName);
        // ASSERT ends the test on a missing enumerator, since the loop below would otherwise read
        // an invalid QMetaEnum.
        ASSERT_GE(index, 0) << c.enumName;
        const QMetaEnum e = mo->enumerator(index);
        // The count is asserted first because members[k] is indexed up to the meta-enum's key
        // count.
        ASSERT_EQ(e.keyCount(), int(c.members.size()));
        for (int k = 0; k < e.keyCount(); ++k) {
            EXPECT_STREQ(e.key(k), c.members[k].first);
            EXPECT_EQ(e.value(k), c.members[k].second);
        }
    }
}

// Table driven. Each case sets one property, then expects three things: the value reads back,
// exactly one PropertyChanged names it, and, when global is given, the matching G() field already
// holds the same value.
TEST_F(ControlProperties, SettingEachKindStoresNotifiesAndWritesItsGlobal)
{
    using GlobalRead = std::function<QVariant()>;
    struct Case {
        const char* name;
        QVariant value;
        GlobalRead global;  // the variable the property writes at once, or none
    };
    const QFont font(QStringLiteral("Serif"), 17);
    // The group comments inside the table sort properties by behaviour: hidden ones that write a
    // fallback global, stored only, live while no designer is loaded, stored and writing a global,
    // and stored read copies.
    const Case cases[] = {
        // hidden, writing NewQuery's fallback at once
        {"TVLConnectionString", QStringLiteral("Provider=SQLite;Data Source=/x.db"),
         [] { return QVariant(G().gDesignConnectionString); }},
        {"TVLTableString", QStringLiteral(";a;b"), [] { return QVariant(G().gDesignTableString); }},
        // stored (hidden included)
        {"TVLCommandType", QStringLiteral("Views"), {}},
        {"TVLCommandTimeout", 5, {}},
        {"ConnectionTimeout", 7, {}},
        {"TVLAllowFieldSelection", false, {}},
        {"TVLAllowValueSearch", false, {}},
        {"TVLRunTimeControlCaption", QStringLiteral("Mine"), {}},
        {"TVLAllowGroupByOption", false, {}},
        {"TVLAllowOrderByOption", false, {}},
        {"TVLAllowCalcFieldOption", false, {}},
        {"TVLAllowSaveDeleteQuery", false, {}},
        {"TVLAllowSQLReset", false, {}},
        {"TVLModalForm", true, {}},
        {"TVLDateFormat", QStringLiteral("dd/mm/yyyy"), {}},
        {"TVLDateDelimeter", QStringLiteral("#"), {}},
        {"TVLLikeOperator", QStringLiteral("*"), {}},
        {"TVLJoinTypesSupported", 7, {}},  // outside the enumeration: kept unchanged
        {"TVLHelpFileLocation", QStringLiteral("/usr/share/doc/tvl/index.html"), {}},
        {"TVLEnableUserHelp", false, {}},
        {"TVLAllowOpenSavedQuery", false, {}},
        {"TVLAllowManualSQLEdit", false, {}},
        {"TVLAllowDistinct", false, {}},
        {"TVLTableSchema", QStringLiteral("main"), {}},
        {"TVLCatalog", QStringLiteral("cat"), {}},
        {"TVLTableQualifier", 2, {}},  // within 0 to 2: a number outside is refused (HostOutcomes)
        {"TVLChkSchema", 1, {}},
        {"TVLChkCatalog", 1, {}},
        {"TVLSQLWindowVisible", false, {}},
        {"TVLOverrideQuerySaveDelete", true, {}},
        // live, while no designer is loaded
        {"TVLEnableDataExportButton", false, {}},
        {"TVLDataExportBtnCaption", QStringLiteral("Export"), {}},
        {"TVLDisableDefaultExportToExcel", true, {}},
        {"TVLMinWindowOnQueryExecution", true, {}},
        {"TVLShowQueryResults", false, [] { return QVariant(G().gShowQueryResults); }},
        {"TVLFormTop", 99, [] { return QVariant(G().gFormTop); }},
        {"TVLFormLeft", 98, [] { return QVariant(G().gFormLeft); }},
        {"TVLFormVisible", false, [] { return QVariant(G().gFormVisible); }},
        // stored, writes a global
        {"TVLLeftFieldorTableSpaceChr", QStringLiteral("\""), [] { return G().gLeftFieldorTableSpaceChr; }},
        {"TVLRightFieldorTableSpaceChr", QStringLiteral("`"), [] { return G().gRightFieldorTableSpaceChr; }},
        {"TVLPromptUserSave", false, [] { return QVariant(G().gPromptUserSave); }},
        {"TVLShowQueryProgress", false, [] { return QVariant(G().gShowQueryProgress); }},
        {"TVLUITextRightToLeft", true, [] { return QVariant(G().gUITextRightToLeft); }},
        // stored, writes a global, read copies
        {"TVLLanguageDatFileLocation", QStringLiteral("/tmp/x.dat"),
         [] { return QVariant(G().gLanguageDatFileLocation); }},
        {"TVLUseAliasTablesAndFields", true, [] { return QVariant(G().gUseAliasTablesAndFields); }},
        {"TVLCriteriaValueMaxRecords", 25, [] { return QVariant(G().gCriteriaValueMaxRecords); }},
        {"TVLCriteriaValueSortAsc", false, [] { return QVariant(G().gCriteriaValueSortAsc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recordset creation is switched back on before every case. Turning it off forces
        // TVLShowQueryResults to false and drops later writes to it. Its own notification is then
        // discarded.
        control->setProperty("TVLCreateQueryRecordset", true);
        notifications();
        // As the lone-surrogate test shows, true here only means the write reached a writable
        // property. Whether the value was kept is shown by the readback.
        ASSERT_TRUE(control->setProperty(c.name, c.value));
        EXPECT_TRUE(tvltest::sameValue(control->property(c.name), c.value))
            << control->property(c.name).toString().toStdString();
        EXPECT_EQ(notifications(), QStringList{QLatin1String(c.name)});
        if (c.global) EXPECT_TRUE(tvltest::sameValue(c.global(), c.value));
    }
    // After the writes above, PropertiesChanged must report true.
    EXPECT_TRUE(control->PropertiesChanged());

    // Objects: a font writes gUIFont; a picture is kept as an image; other values are refused.
    ASSERT_TRUE(control->setProperty("TVLUIFont", font));
    EXPECT_EQ(control->property("TVLUIFont").value<QFont>(), font);
    EXPECT_EQ(G().gUIFont, font);
    // A 2 by 2 image filled blue is compared pixel for pixel with the stored one after the round
    // trip.
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    notifications();
    ASSERT_TRUE(control->setProperty("TVLRunTimeControlIcon", image));
    EXPECT_EQ(control->property("TVLRunTimeControlIcon").value<QImage>(), image);
    EXPECT_EQ(notifications(), QStringList{QStringLiteral("TVLRunTimeControlIcon")});
    // A string is refused for the icon: the stored image stays and no notification is sent.
    control->setProperty("TVLRunTimeControlIcon", QStringLiteral("not a picture"));
    EXPECT_EQ(control->property("TVLRunTimeControlIcon").value<QImage>(), image);
    EXPECT_TRUE(notifications().isEmpty());
    // An empty QVariant is taken and leaves the property invalid. The default, by contrast, is a
    // valid but null QImage.
    control->setProperty("TVLRunTimeControlIcon", QVariant());
    EXPECT_FALSE(control->property("TVLRunTimeControlIcon").isValid());
}

// A property whose text goes into SQL takes no text that is not well-formed (a lone surrogate, which
// a driver would join with the quote after it): it keeps its value, notifies nothing, and the
// control's last error names the property and why. The next value taken clears the error.
TEST_F(ControlProperties, PropertiesWhoseTextGoesIntoSqlRefuseALoneSurrogate)
{
    // Going through QObject* makes every access use the dynamic meta-object path.
    QObject* host = control.get();
    // The value is '%', the unpaired high surrogate U+D800, then a quote. Joining the surrogate
    // with the next code unit would swallow the quote.
    const QString lone = QStringLiteral("%") + QChar(0xD800) + QStringLiteral("'");
    for (const char* name : {"TVLDateFormat", "TVLDateDelimeter", "TVLLikeOperator", "TVLLeftFieldorTableSpaceChr",
                             "TVLRightFieldorTableSpaceChr", "TVLTableSchema", "TVLCatalog", "TVLTableString"}) {
        SCOPED_TRACE(name);
        const QVariant before = host->property(name);
        // setProperty still reports true. The refusal shows only as the unchanged value, no
        // notification, and the last-error properties.
        EXPECT_TRUE(host->setProperty(name, lone));
        EXPECT_EQ(host->property(name), before);
        EXPECT_TRUE(notifications().isEmpty());
        // The error number is expected to be 380, and the error source is the refused property's
        // own name.
        EXPECT_EQ(host->property("LastErrorNumber").toLongLong(), 380);
        EXPECT_EQ(host->property("LastErrorSource").toString(), QLatin1String(name));
        EXPECT_TRUE(host->property("LastErrorDescription").toString().contains(QLatin1String("U+D800")))
            << host->property("LastErrorDescription").toString().toStdString();
        // Writing the previous value back is accepted, clears LastErrorNumber to 0 and notifies
        // once, even though it equals the stored value.
        EXPECT_TRUE(host->setProperty(name, before));
        EXPECT_EQ(host->property("LastErrorNumber").toLongLong(), 0);
        EXPECT_EQ(notifications(), QStringList{QLatin1String(name)});
    }
    // None of the refused writes reached the global: the left quoting character still holds its
    // initial '['.
    EXPECT_EQ(G().gLeftFieldorTableSpaceChr, QVariant(QStringLiteral("[")));
}

// For a read copy, each read writes the stored value back into its global, overwriting any change
// made in between. TVLCriteriaValueSortAsc was never set here, so reading it puts its default of
// true back into gCriteriaValueSortAsc.
TEST_F(ControlProperties, ReadCopiesPutTheStoredValueBackIntoTheGlobal)
{
    control->setProperty("TVLUseAliasTablesAndFields", false);
    control->setProperty("TVLCriteriaValueMaxRecords", 10);
    control->setProperty("TVLLanguageDatFileLocation", QStringLiteral("/a.dat"));
    G().gUseAliasTablesAndFields = true;  // e.g. an opened saved query changed it
    G().gCriteriaValueMaxRecords = 99;
    G().gCriteriaValueSortAsc = false;
    G().gLanguageDatFileLocation = QStringLiteral("/other.dat");
    EXPECT_FALSE(control->property("TVLUseAliasTablesAndFields").toBool());
    EXPECT_FALSE(G().gUseAliasTablesAndFields);
    EXPECT_EQ(control->property("TVLCriteriaValueMaxRecords").toInt(), 10);
    EXPECT_EQ(G().gCriteriaValueMaxRecords, 10);
    EXPECT_TRUE(control->property("TVLCriteriaValueSortAsc").toBool());
    EXPECT_TRUE(G().gCriteriaValueSortAsc);
    EXPECT_EQ(control->property("TVLLanguageDatFileLocation").toString(), QStringLiteral("/a.dat"));
    EXPECT_EQ(G().gLanguageDatFileLocation, QStringLiteral("/a.dat"));
    // A plain stored property writes nothing when read.
    G().gDateDelimeter = QStringLiteral("x");
    // Read only for its side effect: a plain stored property must leave its global untouched.
    control->property("TVLDateDelimeter");
    EXPECT_EQ(G().gDateDelimeter, QStringLiteral("x"));
}

// Steps run in order on one control, each checking both flags and the exact notifications. Turning
// tables off also turns joins off and notifies both. Join writes are dropped silently while tables
// are off. Turning tables on restores the join value held before they went off, notifying joins
// only when that value is true.
TEST_F(ControlProperties, TableSelectionAndJoinCreationAreCoupled)
{
    struct Step {
        const char* name;
        bool value;
        bool tables, joins;  // values read afterwards
        QStringList notified;
    };
    const Step steps[] = {
        {"TVLAllowJoinCreation", false, true, false, {"TVLAllowJoinCreation"}},
        {"TVLAllowTableSelection", false, false, false, {"TVLAllowTableSelection", "TVLAllowJoinCreation"}},
        {"TVLAllowJoinCreation", true, false, false, {}},  // refused while tables are off
        {"TVLAllowJoinCreation", false, false, false, {}},
        {"TVLAllowTableSelection", true, true, false, {"TVLAllowTableSelection"}},  // restores False
        {"TVLAllowJoinCreation", true, true, true, {"TVLAllowJoinCreation"}},
        {"TVLAllowTableSelection", false, false, false, {"TVLAllowTableSelection", "TVLAllowJoinCreation"}},
        {"TVLAllowTableSelection",
         true,
         true,
         true,
         {"TVLAllowTableSelection", "TVLAllowJoinCreation"}},  // restores True
    };
    // n numbers the steps in failure traces.
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        control->setProperty(s.name, s.value);
        EXPECT_EQ(control->property("TVLAllowTableSelection").toBool(), s.tables);
        EXPECT_EQ(control->property("TVLAllowJoinCreation").toBool(), s.joins);
        EXPECT_EQ(notifications(), s.notified);
    }
}

// With the recordset off, TVLShowQueryResults is forced false and notified. Its writes are then
// dropped without touching gShowQueryResults or notifying. Switching the recordset back on leaves
// results off.
TEST_F(ControlProperties, ResultsNeedAResultsRecordsetWhileNoDesignerIsLoaded)
{
    control->setProperty("TVLCreateQueryRecordset", false);
    EXPECT_EQ(notifications(), (QStringList{"TVLCreateQueryRecordset", "TVLShowQueryResults"}));
    EXPECT_FALSE(control->property("TVLShowQueryResults").toBool());

    // The global is set false first, so a write that leaked through would show as true.
    G().gShowQueryResults = false;
    control->setProperty("TVLShowQueryResults", true);  // ignored entirely
    EXPECT_FALSE(control->property("TVLShowQueryResults").toBool());
    EXPECT_FALSE(G().gShowQueryResults);
    EXPECT_TRUE(notifications().isEmpty());

    control->setProperty("TVLCreateQueryRecordset", true);  // does not turn results back on
    EXPECT_FALSE(control->property("TVLShowQueryResults").toBool());
    EXPECT_EQ(notifications(), QStringList{"TVLCreateQueryRecordset"});
}

TEST_F(ControlProperties, TheControlKeepsItsFixedSize)
{
    // The fixed size is 540 by 495 twips, converted per axis for this widget; at 15 twips a pixel
    // that would be 36 by 33. Neither resize nor UserControl_Resize may change it.
    const QSize fixed(tvl::ui::twipsToPixelsX(540, control.get()), tvl::ui::twipsToPixelsY(495, control.get()));
    EXPECT_EQ(control->size(), fixed);
    control->resize(400, 300);
    EXPECT_EQ(control->size(), fixed);
    control->UserControl_Resize();
    EXPECT_EQ(control->size(), fixed);
}

// InitProperties is run again after a reset and a changed delimiter. The delimiter reads as '
// again, but only the two quoting-character globals are written; gDateDelimeter stays empty and
// gAllowTableSelection stays false.
TEST_F(ControlProperties, InitPropertiesWritesOnlyTheQuotingCharacters)
{
    tvl::resetDesignerGlobalDeclarations();
    control->setProperty("TVLDateDelimeter", QStringLiteral("#"));
    control->InitProperties();
    EXPECT_EQ(G().gLeftFieldorTableSpaceChr, QVariant(QStringLiteral("[")));
    EXPECT_EQ(G().gRightFieldorTableSpaceChr, QVariant(QStringLiteral("]")));
    EXPECT_EQ(G().gDateDelimeter, QString());
    EXPECT_FALSE(G().gAllowTableSelection);
    EXPECT_EQ(control->property("TVLDateDelimeter").toString(), QStringLiteral("'"));
}

// The control must be reachable as IObjectSafety through qobject_cast. For the interface id in
// dispatch it reports supported 3 and enabled 0, and refuses SetInterfaceSafetyOptions with
// E_FAIL.
TEST_F(ControlProperties, SafetyAnswersThroughTheControl)
{
    auto* safety = qobject_cast<tvl::component::IObjectSafety*>(control.get());
    ASSERT_NE(safety, nullptr);
    const QUuid dispatch = QUuid::fromString(QLatin1String("{00020400-0000-0000-C000-000000000046}"));
    // enabled starts at 7 so the test shows the call overwrites it.
    quint32 supported = 0, enabled = 7;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(&dispatch, &supported, &enabled), tvl::component::S_OK);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 0u);  // this test program does not opt in
    EXPECT_EQ(safety->SetInterfaceSafetyOptions(&dispatch, 1, 1), tvl::component::E_FAIL);
}

// Three sharing rules. TVLTablesAndFields gives one object on every read and across controls on
// the same thread. TVLCalcFieldFunctions gives a new wrapper per read, all sharing one Functions
// object. TVLConnectionObject is one shared connection around G().gConnection().
TEST_F(ControlProperties, ObjectPropertiesShareTheCatalogAndTheFunctionList)
{
    QObject* root1 = control->property("TVLTablesAndFields").value<QObject*>();
    QObject* root2 = control->property("TVLTablesAndFields").value<QObject*>();
    ASSERT_NE(root1, nullptr);
    EXPECT_EQ(root1, root2);
    Tarvellv3 other;
    EXPECT_EQ(other.property("TVLTablesAndFields").value<QObject*>(), root1);  // one per thread

    // A new object per read, alive while its value is held.
    const QVariant v1 = control->property("TVLCalcFieldFunctions");
    const QVariant v2 = control->property("TVLCalcFieldFunctions");
    QObject* f1 = v1.value<QObject*>();
    QObject* f2 = v2.value<QObject*>();
    ASSERT_NE(f1, nullptr);
    EXPECT_NE(f1, f2);
    EXPECT_EQ(f1->property("Functions").value<QObject*>(), f2->property("Functions").value<QObject*>());

    const QSharedPointer<tvl::ConnectionObject> connection = control->TVLConnectionObject();
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->State(), 0);  // closed, never missing
    EXPECT_EQ(control->TVLConnectionObject(), connection);
    EXPECT_EQ(connection->connection(), G().gConnection());
}
