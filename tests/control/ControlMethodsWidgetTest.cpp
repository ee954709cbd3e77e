// The control's methods around the designer: the settings copy and bridge at the start, the
// close, the end of an instance, and the methods that need an open designer.
#include "FakeDesigner.h"
#include "control/Tarvellv3.h"
#include "core/bridge/clsBridge.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsField.h"
#include "core/clsTable.h"
#include "tests/support/TestSupport.h"
#include "tests/support/StringPrinting.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

using namespace tvl;
using tvl::control::Tarvellv3;

namespace {

// Each test starts and ends with reset shared state. The fake designer hooks are created before
// the control and destroyed after it, so the hooks still exist while the control's end closes a
// designer it opened.
struct ControlMethods : ::testing::Test {
    void SetUp() override
    {
        // The shared state is reset first, so nothing a previous test copied or created leaks into
        // this one.
        resetDesignerGlobalDeclarations();
        hooks = std::make_unique<tvltest::FakeDesignerHooks>();
        control = std::make_unique<Tarvellv3>();
    }
    void TearDown() override
    {
        // The control is reset before the hooks, because ending the control can close the designer
        // through them.
        control.reset();
        hooks.reset();
        resetDesignerGlobalDeclarations();
    }
    // A null collection gives an empty list, so the checks can compare collections that were never
    // created.
    QStringList texts(const TextCollectionPtr& c)
    {
        QStringList out;
        if (c)
            for (const QString& s : *c) out << s;
        return out;
    }
    std::unique_ptr<tvltest::FakeDesignerHooks> hooks;
    std::unique_ptr<Tarvellv3> control;
};

// A property set on the control and the shared-state variable the start copies it into.
struct CopyCase {
    const char* property;
    QVariant value;
    // The shared variable is read through a lambda when the check runs, after TVLShowTarvell, and
    // not when the table is built.
    std::function<QVariant()> global;
};

}  // namespace

TEST_F(ControlMethods, ShowCopiesTheSettingsIntoTheSharedState)
{
    // g is a reference, so every lambda in the table reads the live shared state.
    auto& g = G();
    const std::vector<CopyCase> cases = {
        {"TVLUseAliasTablesAndFields", true, [&] { return QVariant(g.gUseAliasTablesAndFields); }},
        {"TVLCriteriaValueSortAsc", false, [&] { return QVariant(g.gCriteriaValueSortAsc); }},
        {"TVLCriteriaValueMaxRecords", 40, [&] { return QVariant(g.gCriteriaValueMaxRecords); }},
        {"TVLLanguageDatFileLocation", "/tmp/ui.dat", [&] { return QVariant(g.gLanguageDatFileLocation); }},
        {"TVLUITextRightToLeft", true, [&] { return QVariant(g.gUITextRightToLeft); }},
        {"TVLFormLeft", 300, [&] { return QVariant(g.gFormLeft); }},
        {"TVLFormTop", 600, [&] { return QVariant(g.gFormTop); }},
        {"TVLShowQueryProgress", false, [&] { return QVariant(g.gShowQueryProgress); }},
        {"TVLPromptUserSave", false, [&] { return QVariant(g.gPromptUserSave); }},
        {"TVLOverrideQuerySaveDelete", true, [&] { return QVariant(g.gOverrideQuerySaveDelete); }},
        {"TVLSQLWindowVisible", false, [&] { return QVariant(g.gSQLWindowVisible); }},
        {"TVLMinWindowOnQueryExecution", true, [&] { return QVariant(g.gMinWindowOnQueryExecution); }},
        {"TVLAllowDistinct", false, [&] { return QVariant(g.gAllowDistinct); }},
        {"TVLAllowManualSQLEdit", false, [&] { return QVariant(g.gAllowManualSQLEdit); }},
        {"TVLAllowOpenSavedQuery", false, [&] { return QVariant(g.gAllowOpenSavedQuery); }},
        {"TVLHelpFileLocation", "/tmp/help", [&] { return QVariant(g.gHelpFileLocation); }},
        {"TVLEnableUserHelp", false, [&] { return QVariant(g.gEnableUserHelp); }},
        {"TVLDataExportBtnCaption", "Export", [&] { return QVariant(g.gDataExportBtnCaption); }},
        {"TVLDateDelimeter", "#", [&] { return QVariant(g.gDateDelimeter); }},
        {"TVLLikeOperator", "*", [&] { return QVariant(g.gLikeOperator); }},
        {"TVLJoinTypesSupported", 2, [&] { return QVariant(g.gJoinTypesSupported); }},
        {"TVLDateFormat", "dd/mm/yyyy", [&] { return QVariant(g.gDateFormat); }},
        {"TVLLeftFieldorTableSpaceChr", "`", [&] { return g.gLeftFieldorTableSpaceChr; }},
        {"TVLRightFieldorTableSpaceChr", "'", [&] { return g.gRightFieldorTableSpaceChr; }},
        {"TVLAllowSQLReset", false, [&] { return QVariant(g.gAllowSQLReset); }},
        {"TVLAllowFieldSelection", false, [&] { return QVariant(g.gAllowFieldSelection); }},
        {"TVLAllowSaveDeleteQuery", false, [&] { return QVariant(g.gAllowSaveDeleteQuery); }},
        {"TVLShowQueryResults", false, [&] { return QVariant(g.gShowQueryResults); }},
        {"TVLAllowValueSearch", false, [&] { return QVariant(g.gAllowValueSearch); }},
        {"TVLCreateQueryRecordset", false, [&] { return QVariant(g.gCreateQueryRecordset); }},
        {"TVLEnableDataExportButton", false, [&] { return QVariant(g.gEnableDataExportButton); }},
        {"TVLAllowGroupByOption", false, [&] { return QVariant(g.gAllowGroupByOption); }},
        {"TVLAllowOrderByOption", false, [&] { return QVariant(g.gAllowOrderByOption); }},
        {"TVLAllowCalcFieldOption", false, [&] { return QVariant(g.gAllowCalcFieldOption); }},
        {"TVLDisableDefaultExportToExcel", true, [&] { return QVariant(g.gDisableDefaultExportToExcel); }},
        {"TVLRunTimeControlCaption", "Query", [&] { return QVariant(g.gRunTimeControlCaption); }},
        {"TVLAllowJoinCreation", false, [&] { return QVariant(g.gAllowJoinCreation); }},
    };
    // setProperty returns false for an undeclared or rejected property, so a wrong name in the
    // table fails here and not as a silent mismatch.
    for (const CopyCase& c : cases) ASSERT_TRUE(control->setProperty(c.property, c.value)) << c.property;
    QFont font(QStringLiteral("Serif"), 17);
    control->setProperty("TVLUIFont", font);
    QImage icon(4, 4, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    control->setProperty("TVLRunTimeControlIcon", icon);
    // The start copies every setting into the shared state before it opens the designer.
    control->TVLShowTarvell();
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.property);
        // Both sides are compared as strings, so bool, int and string values are checked in one
        // form; for example, true and the copied true both read as "true".
        EXPECT_EQ(c.global().toString(), c.value.toString());
    }
    // The space character is held as a QVariant, and the copy must store it as a string.
    EXPECT_EQ(g.gLeftFieldorTableSpaceChr.typeId(), QMetaType::QString);
    EXPECT_EQ(g.gUIFont, font);
    EXPECT_FALSE(g.gRunTimeControlIcon.isNull());
    // Table selection and form visibility are not set in this test, so these checks show what the
    // start copies for them when they are left at their defaults.
    EXPECT_TRUE(g.gAllowTableSelection);
    EXPECT_TRUE(g.gFormVisible);
}

TEST_F(ControlMethods, AJoinTypeOutsideSixteenBitsKeepsThePreviousValue)
{
    G().gJoinTypesSupported = 1;
    // 70000 does not fit in 16 bits, signed or unsigned, so this step of the copy fails and leaves
    // the earlier value of 1.
    control->setProperty("TVLJoinTypesSupported", 70000);
    control->setProperty("TVLDateDelimeter", "#");
    control->TVLShowTarvell();
    EXPECT_EQ(G().gJoinTypesSupported, 1);
    EXPECT_EQ(G().gDateDelimeter, QStringLiteral("#"));  // the copy goes on after the failed step
}

TEST_F(ControlMethods, ShowWhileADesignerIsOpenDoesNothing)
{
    // The first show opens the designer and creates the bridge; the second show must then leave
    // both, and the copied settings, as they are.
    control->TVLShowTarvell();
    const auto bridge = G().gBridge;
    control->setProperty("TVLDateDelimeter", "#");
    control->TVLShowTarvell();
    EXPECT_EQ(hooks->shows.size(), 1u);
    EXPECT_EQ(G().gBridge, bridge);
    // The delimiter set between the two shows was not copied, so the value is still the one the
    // first show copied.
    EXPECT_EQ(G().gDateDelimeter, QStringLiteral("'"));
}

TEST_F(ControlMethods, EveryCatalogTableIsSelectedAndFixedTablesBringTheirFields)
{
    G().gLeftFieldorTableSpaceChr = QStringLiteral("[");
    G().gRightFieldorTableSpaceChr = QStringLiteral("]");
    // The space characters and qualifier are set beforehand, yet the fields below read plainly as
    // "Table.Field".
    G().gTableQualifier = 2;
    (void)G().gTables()->tryAdd(QStringLiteral("Orders"));
    (void)G().gTables()->tryAdd(QStringLiteral("Customers"));
    (void)G().gFields()->tryAdd(QStringLiteral("OrderID"), QStringLiteral("Orders"));
    (void)G().gFields()->tryAdd(QStringLiteral("City"), QStringLiteral("Customers"));
    (void)G().gFields()->tryAdd(QStringLiteral("Other"), QStringLiteral("Elsewhere"));

    // With table selection off, the start selects every catalog table and adds the fields of each
    // one.
    control->setProperty("TVLAllowTableSelection", false);
    control->TVLShowTarvell();
    EXPECT_EQ(texts(G().gSelectedTables()), (QStringList{"Orders", "Customers"}));
    QStringList fields = texts(G().gQueryFields());
    // The fields are sorted because the test does not depend on the order in which they are added.
    fields.sort();
    EXPECT_EQ(fields, (QStringList{"Customers.City", "Orders.OrderID"}));
}

TEST_F(ControlMethods, WithTableSelectionTheQueryFieldsAreLeftAlone)
{
    (void)G().gTables()->tryAdd(QStringLiteral("Orders"));
    control->TVLShowTarvell();
    EXPECT_EQ(texts(G().gSelectedTables()), QStringList{"Orders"});
    // With table selection on, the tables are still selected, but the query fields are not
    // created.
    EXPECT_FALSE(G().gQueryFields.isSet());
}

TEST_F(ControlMethods, ModelessShowChoosesTheOpenedStatementKind)
{
    struct Case {
        int opened;
        std::vector<int> chosen;
    };
    // The opened kinds 0 and 3 are passed on to the designer. The values -1 and 5 choose nothing,
    // and the designer is still loaded in each case.
    for (const Case& c : {Case{0, {0}}, Case{3, {3}}, Case{-1, {}}, Case{5, {}}}) {
        SCOPED_TRACE(c.opened);
        hooks->chosenKinds.clear();
        G().gOpenedSQLCommand = c.opened;
        control->TVLShowTarvell();
        EXPECT_EQ(hooks->chosenKinds, c.chosen);
        EXPECT_TRUE(control->TVLIsLoaded());
        // The designer is unloaded before the next case, because a show while a designer is open
        // does nothing.
        hooks->unload();
    }
    // Each show was modeless, since no modal form was asked for.
    EXPECT_EQ(hooks->shows, (std::vector<bool>{false, false, false, false}));
}

TEST_F(ControlMethods, AnInvisibleFormStaysLoadedAndHidden)
{
    control->setProperty("TVLFormVisible", false);
    control->TVLShowTarvell();
    ASSERT_TRUE(control->property("TVLIsLoaded").toBool());
    EXPECT_FALSE(hooks->window->isVisible());
    // A hidden form still has the statement kind chosen, just as a visible modeless one does.
    EXPECT_EQ(hooks->chosenKinds, std::vector<int>{0});
}

TEST_F(ControlMethods, AModalShowReturnsAfterTheCloseAndDoesNothingMore)
{
    control->setProperty("TVLModalForm", true);
    control->setProperty("TVLFormVisible", false);
    control->TVLShowTarvell();
    EXPECT_EQ(hooks->shows, std::vector<bool>{true});
    // The designer was loaded during the modal show. When the show returns it is closed, no kind
    // was chosen, and the bridge remains.
    EXPECT_TRUE(hooks->loadedDuringModalShow);
    EXPECT_FALSE(control->TVLIsLoaded());
    EXPECT_TRUE(hooks->chosenKinds.empty());
    EXPECT_TRUE(G().gBridge);
}

TEST_F(ControlMethods, CloseWithoutADesignerReleasesTheBridge)
{
    control->TVLShowTarvell();
    // The user's close is simulated, which leaves the bridge in place for TVLCloseTarvell to
    // release.
    hooks->unload();
    ASSERT_TRUE(control->bridge());
    control->TVLCloseTarvell(true);
    EXPECT_FALSE(G().gBridge);
    EXPECT_FALSE(control->bridge());
    EXPECT_FALSE(G().gForcedClose);
    // With no designer and no bridge, both SQL readers return an empty string.
    EXPECT_EQ(control->TVLGetQuerySQL(), QString());
    EXPECT_EQ(control->TVLGetAliasQuerySQL(), QString());
}

// The end of another instance leaves the designer this one opened, and what it works on, alone;
// the end of the instance that opened it closes it silently and releases the shared objects.
TEST_F(ControlMethods, OnlyTheEndOfTheOpeningInstanceClosesTheDesignerSilentlyAndReleasesTheSharedObjects)
{
    // These counters show that the end of the opening instance closes the designer without raising
    // the unload events.
    int unloadAsked = 0, unloaded = 0;
    QObject::connect(control.get(), &Tarvellv3::TVLQueryUnload, [&](qint16*, bool*) { ++unloadAsked; });
    QObject::connect(control.get(), &Tarvellv3::TVLUnloaded, [&](QString*) { ++unloaded; });
    control->TVLShowTarvell();
    // Calling each accessor creates its object, so the checks below have set objects whose release
    // can be seen.
    G().gConnection();
    G().gTables();
    G().rsTablesSchema();
    G().gSelectedTables();
    {
        // This instance ends at the closing brace without having opened a designer.
        Tarvellv3 other;  // never opened anything itself
    }
    EXPECT_TRUE(control->TVLIsLoaded());
    EXPECT_EQ(G().gBridge, control->bridge());
    EXPECT_TRUE(G().gConnection.isSet());
    EXPECT_TRUE(G().gTables.isSet());
    EXPECT_TRUE(G().gSelectedTables.isSet());

    control.reset();
    EXPECT_FALSE(IsDesignerLoaded());
    EXPECT_EQ(unloadAsked, 0);
    EXPECT_EQ(unloaded, 0);
    // The silent-unload flag is set back to false after the silent close.
    EXPECT_FALSE(G().gSilentUnload);
    EXPECT_FALSE(G().gBridge);
    EXPECT_FALSE(G().gConnection.isSet());
    EXPECT_FALSE(G().gTables.isSet());
    EXPECT_FALSE(G().rsTablesSchema.isSet());
    EXPECT_FALSE(G().gSelectedTables.isSet());
}

TEST_F(ControlMethods, TheSqlTextsComeFromTheOpenDesignerOnOneLine)
{
    EXPECT_EQ(control->TVLGetQuerySQL(), QString());  // no designer, no bridge
    control->TVLShowTarvell();
    // The fake window's texts hold CR LF line breaks, which the getters must turn into single
    // spaces.
    hooks->window->texts[0] = QStringLiteral("SELECT Orders.OrderID\r\nFROM Orders");
    hooks->window->texts[1] = QStringLiteral("UPDATE Orders\r\nSET Orders.Freight = 1");
    hooks->window->texts[2] = QStringLiteral("DELETE Orders.*\r\nFROM Orders");

    EXPECT_EQ(control->TVLGetAliasQuerySQL(), QStringLiteral("SELECT Orders.OrderID FROM Orders"));
    const std::vector<std::pair<int, QString>> cases = {
        {1, QStringLiteral("UPDATE Orders SET Orders.Freight = 1")},
        {2, QStringLiteral("DELETE Orders.* FROM Orders")},
        {3, QString()},  // APPEND
        {4, QString()},  // MAKE TABLE
    };
    // Kinds 1 and 2 return their statement on one line, while kinds 3 and 4 return an empty
    // string.
    for (const auto& [kind, expected] : cases) {
        hooks->window->chosenKind = kind;
        EXPECT_EQ(control->TVLGetQuerySQL(), expected) << kind;
    }
    // Without alias rows only blanks change: the SELECT text gains one after its select list.
    hooks->window->chosenKind = 0;
    G().gSelectClause = QStringLiteral("SELECT Orders.OrderID");
    EXPECT_EQ(control->TVLGetQuerySQL(), QStringLiteral("SELECT Orders.OrderID  FROM Orders"));

    hooks->window->hide();  // a hidden designer is still open
    EXPECT_FALSE(control->TVLGetAliasQuerySQL().isEmpty());
    hooks->unload();  // closed by the user: the bridge stays, the texts are gone
    EXPECT_TRUE(control->bridge());
    EXPECT_EQ(control->TVLGetQuerySQL(), QString());
    EXPECT_EQ(control->TVLGetAliasQuerySQL(), QString());
    EXPECT_FALSE(control->TVLIsLoaded());
}

TEST_F(ControlMethods, SaveExportAndDeleteGoToTheirServices)
{
    // Without a designer, save, export and unnamed delete reach none of the services.
    control->TVLSaveQuery();
    control->TVLExportResultsToExcel();
    control->TVLDeleteQuery();
    EXPECT_TRUE(hooks->saves.empty());
    EXPECT_EQ(hooks->exports, 0);
    EXPECT_TRUE(hooks->deletes.empty());

    control->TVLDeleteQuery(QStringLiteral("Old"));  // works without a designer
    EXPECT_EQ(hooks->deletes, std::vector<QString>{"Old"});

    control->TVLShowTarvell();
    // Export needs a results recordset, so it does nothing until rsQueryResults is set.
    control->TVLExportResultsToExcel();  // no run yet
    EXPECT_EQ(hooks->exports, 0);
    G().rsQueryResults = Recordset::create();
    control->TVLExportResultsToExcel();
    EXPECT_EQ(hooks->exports, 1);

    // A no-argument call by name works because moc registers an overload for each default
    // argument. It is recorded with an empty name and true, the defaults.
    ASSERT_TRUE(QMetaObject::invokeMethod(control.get(), "TVLSaveQuery"));  // a host's call without arguments
    control->TVLSaveQuery(false, QStringLiteral("Monthly"));
    ASSERT_EQ(hooks->saves.size(), 2u);
    EXPECT_EQ(hooks->saves[0], std::make_pair(QString(), true));
    EXPECT_EQ(hooks->saves[1], std::make_pair(QStringLiteral("Monthly"), false));
}

TEST_F(ControlMethods, DisconnectClosesTheSharedConnectionAndIgnoresAClosedOne)
{
    // With nothing open, disconnect still creates the shared connection, which the checks after it
    // rely on.
    control->TVLDisconnectConnection();  // nothing open: no failure, an empty connection is made
    ASSERT_TRUE(G().gConnection.isSet());
    ConnectionPtr cn = G().gConnection();
    ASSERT_TRUE(
        cn->SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()));
    ASSERT_TRUE(cn->Open());
    control->TVLDisconnectConnection();
    EXPECT_EQ(cn->State(), adStateClosed);
    // The closed connection stays the shared one and is not replaced.
    EXPECT_EQ(G().gConnection(), cn);
}

// Each instance has a connection maker of its own, the same on every read; all of them prepare
// the thread's one shared state.
TEST_F(ControlMethods, EveryInstanceHasItsOwnConnectionMakerOverTheSharedState)
{
    // The maker is read through the property as a host would, and the second read must return the
    // same object.
    auto* first = control->property("TVLMakeConnection").value<clsMakeConnection*>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(control->property("TVLMakeConnection").value<clsMakeConnection*>(), first);
    {
        Tarvellv3 other;
        EXPECT_NE(other.TVLMakeConnection(), first);
        // A host drives it by name.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid()) << dir.errorString().toStdString();
        const QString saved = dir.filePath(QStringLiteral("Saved"));
        // Only the file with the .tvl extension is created, while OpenQuery receives the path
        // without it.
        QFile file(saved + QStringLiteral(".tvl"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
        file.close();
        ASSERT_TRUE(QMetaObject::invokeMethod(first, "OpenQuery", Q_ARG(QString, saved)));
        // Opening a query by name sets the open-query mode and stores the name exactly as it was
        // given.
        EXPECT_TRUE(G().gOpenQueryMode);
        EXPECT_EQ(G().gOpenQueryName, saved);
    }
    EXPECT_EQ(control->TVLMakeConnection(), first);  // the other instance's end leaves it alone
}
