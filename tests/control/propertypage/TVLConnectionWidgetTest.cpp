// The property page for a real control against a copy of the sample database: loading stored
// values (connecting on opening), the check boxes and their texts, the listing rules, moves,
// timeouts, Reset, Build, a failed connect, and Apply with its order and values.
#include "PageFixture.h"

#include "TestSupport.h"
#include "core/DesignerGlobalDeclarations.h"

#include <QLabel>

using namespace tvl;
using tvltest::PageFixture;

namespace {

// Tests the connection property page for a real control against a SampleCopy of the SQLite sample
// database, with the fixture scripting message boxes and the builder. Each test sets the control's
// stored properties through store or openWithString, opens the page, and works its controls as a
// user does. It then checks lists, enabled states, the messages asked, and what Apply writes back.
// kTables holds the sample's nine tables in the case-insensitive order that sorted() gives, so
// listings compare with it directly.
const QStringList kTables = {QStringLiteral("Archive"),   QStringLiteral("Categories"),    QStringLiteral("Customers"),
                             QStringLiteral("Employees"), QStringLiteral("Order Details"), QStringLiteral("Orders"),
                             QStringLiteral("Products"),  QStringLiteral("Shippers"),      QStringLiteral("Suppliers")};

class Page : public PageFixture {
protected:
    // Every connection names db's path, and db is a member, so each test gets its own SampleCopy.
    QString connection() const { return QStringLiteral("Provider=SQLite;Data Source=") + db.path; }
    // A control set up as Apply leaves it: a connection string and a command type.
    void store(const QString& commandType, const QString& tableString)
    {
        // The string goes in first, so the command type and table string stored after it belong to
        // a connectable control.
        control->setTVLConnectionString(connection());
        control->setTVLCommandType(commandType);
        control->setTVLTableString(tableString);
    }
    // The page on a control with a connection string only, the string then typed again so the
    // page is in its "string entered" state.
    void openWithString()
    {
        control->setTVLConnectionString(connection());
        open();
        text("txtDesignerDataConnection")->setText(QString());
        text("txtDesignerDataConnection")->setText(connection());
    }
    QStringList sorted(QStringList l)
    {
        // The sort ignores case, matching the order in which kTables and the view lists are
        // written.
        l.sort(Qt::CaseInsensitive);
        return l;
    }

    tvltest::SampleCopy db = tvltest::copySampleDatabase();
};

TEST_F(Page, AStoredCommandTypeConnectsOnOpeningAndTheStoredTablesAreNotOfferedAgain)
{
    // The table string keeps the order of choice, Orders before Customers, and the selected list
    // shows it unsorted.
    store(QStringLiteral("Tables"), QStringLiteral(";Orders;Customers"));
    open();
    // An empty asked() means the stored command type connected and listed on opening without any
    // message. front() is only evaluated when the expectation fails.
    EXPECT_TRUE(boxes.asked().empty()) << boxes.asked().front().prompt.toStdString();
    EXPECT_EQ(items(list("lstDesignerSelectedTables")),
              (QStringList{QStringLiteral("Orders"), QStringLiteral("Customers")}));
    QStringList rest = kTables;
    rest.removeAll(QStringLiteral("Orders"));
    rest.removeAll(QStringLiteral("Customers"));
    // The available list offers every table except the two already chosen.
    EXPECT_EQ(sorted(items(list("lstDesignerSelTables"))), rest);
    EXPECT_TRUE(list("lstDesignerSelTables")->isEnabled());
    // tableString() on the page returns the same text that was stored.
    EXPECT_EQ(page->tableString(), QStringLiteral(";Orders;Customers"));
    // Schema, catalog and qualifier stay locked once listed.
    for (const char* name : {"txtSchema", "chkSchema", "txtCatalog", "chkCatalog", "cmbTableQual"})
        EXPECT_FALSE(c<QWidget>(name)->isEnabled()) << name;
    // The timeout boxes changed from "0" to the stored 60 while loading: what was loaded is no
    // change, and Apply stays off until the user changes something.
    EXPECT_FALSE(page->Changed());
    EXPECT_FALSE(c<QWidget>("cmdApply")->isEnabled());
}

TEST_F(Page, ViewsListOnlyViewsAndBothListsTablesAndViews)
{
    store(QStringLiteral("Views"), QString());
    open();
    const QStringList views = {QStringLiteral("Current Products"), QStringLiteral("Order Lines"),
                               QStringLiteral("Order Subtotals"), QStringLiteral("Products Above Average Price")};
    // A stored Views type lists only the four views, and picking Both adds the nine tables.
    EXPECT_EQ(sorted(items(list("lstDesignerSelTables"))), views);
    pick("cmbDesignerCommandType", QStringLiteral("Both"));
    EXPECT_EQ(sorted(items(list("lstDesignerSelTables"))), sorted(kTables + views));
}

TEST_F(Page, AQualifierWithoutSchemasGivesBareNames)
{
    // Qualifier 1 is Schema Only, as the combo check below shows; with it, the file's entries stay
    // bare table names.
    control->setTVLTableQualifier(1);  // Schema Only; the file has no schemas
    store(QStringLiteral("Tables"), QString());
    open();
    EXPECT_EQ(combo("cmbTableQual")->Text(), QStringLiteral("Schema Only"));
    EXPECT_EQ(sorted(items(list("lstDesignerSelTables"))), kTables);
}

TEST_F(Page, ATickedBoxWithAnEmptyNameKeepsTheCommandTypeDisabled)
{
    openWithString();
    struct Pair {
        const char* check;
        const char* text;
    } pairs[] = {{"chkSchema", "txtSchema"}, {"chkCatalog", "txtCatalog"}};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.check);
        ASSERT_TRUE(check(p.check)->isEnabled());
        check(p.check)->click();
        EXPECT_EQ(check(p.check)->Value(), ui::vbChecked);
        EXPECT_TRUE(text(p.text)->isEnabled());
        // A ticked box with an empty name keeps the command type off, so no listing runs with a
        // blank filter. Typing a name turns it on, and clearing the name turns it off again.
        EXPECT_FALSE(combo("cmbDesignerCommandType")->isEnabled());
        text(p.text)->setText(QStringLiteral("main"));
        EXPECT_TRUE(combo("cmbDesignerCommandType")->isEnabled());
        text(p.text)->setText(QString());
        EXPECT_FALSE(combo("cmbDesignerCommandType")->isEnabled());
        check(p.check)->click();  // unticked: the box closes and the command type opens
        EXPECT_FALSE(text(p.text)->isEnabled());
        EXPECT_TRUE(combo("cmbDesignerCommandType")->isEnabled());
    }
}

TEST_F(Page, ASchemaThatMatchesNothingSaysSoAndListsNothing)
{
    openWithString();
    check("chkSchema")->click();
    text("txtSchema")->setText(QStringLiteral("dbo"));
    pick("cmbDesignerCommandType", QStringLiteral("Tables"));
    // Exactly one message is asked: the schema dbo matches nothing, so the listing reports an
    // error and stays empty.
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(
        boxes.asked()[0].prompt,
        QStringLiteral("CommandType Error\r\nEither Table Schema name, Table Catalog name or both are incorrect"));
    EXPECT_EQ(boxes.asked()[0].title, QStringLiteral("TVLConnection Control"));
    EXPECT_EQ(boxes.asked()[0].icon(), ui::vbCritical);
    EXPECT_EQ(list("lstDesignerSelTables")->ListCount(), 0);
}

TEST_F(Page, DeselectingTheMiddleOfThreeKeepsTheOtherTwoInOrder)
{
    store(QStringLiteral("Tables"), QString());
    open();
    // Each move chooses the entry in the available list and presses cmdTables 0, so the table
    // string grows in the order of the loop.
    for (const char* t : {"Orders", "Customers", "Products"}) move("lstDesignerSelTables", QString::fromLatin1(t));
    EXPECT_EQ(page->tableString(), QStringLiteral(";Orders;Customers;Products"));
    move("lstDesignerSelectedTables", QStringLiteral("Customers"));
    // Moving the middle entry back closes the gap, and Orders and Products keep their order.
    EXPECT_EQ(page->tableString(), QStringLiteral(";Orders;Products"));
    // The entry now at the same place is chosen, so the button stays usable.
    EXPECT_EQ(list("lstDesignerSelectedTables")->Text(), QStringLiteral("Products"));
    EXPECT_TRUE(c<ui::CommandButton>("cmdTables", 1)->isEnabled());
    EXPECT_TRUE(items(list("lstDesignerSelTables")).contains(QStringLiteral("Customers")));

    // A double click moves too; the last entry leaves nothing chosen.
    ui::ListBox* selected = list("lstDesignerSelectedTables");
    // Index 1 is Products, the last entry after Customers left. After the double click moves it,
    // no entry is chosen and cmdTables 1 turns off.
    ASSERT_TRUE(selected->setListIndex(1).isOk());
    emit selected->DblClick();
    EXPECT_EQ(page->tableString(), QStringLiteral(";Orders"));
    EXPECT_EQ(selected->ListIndex(), -1);
    EXPECT_FALSE(c<ui::CommandButton>("cmdTables", 1)->isEnabled());

    // Without a chosen entry nothing moves.
    c<ui::CommandButton>("cmdTables", 1)->setEnabled(true);
    c<ui::CommandButton>("cmdTables", 1)->click();
    EXPECT_EQ(page->tableString(), QStringLiteral(";Orders"));
    // PropertyPage_ApplyChanges returns a Result, while ApplyChanges elsewhere returns a bool;
    // both write the control.
    ASSERT_TRUE(page->PropertyPage_ApplyChanges().isOk());
    EXPECT_EQ(control->TVLTableString(), QStringLiteral(";Orders"));
}

TEST_F(Page, ClickingAnEntryShowsItAsTheListsTipAndSetsTheButtons)
{
    store(QStringLiteral("Tables"), QString());
    open();
    ui::ListBox* available = list("lstDesignerSelTables");
    ASSERT_TRUE(available->setListIndex(0).isOk());
    // Choosing an entry puts its text in the list's tooltip and enables only the add button.
    EXPECT_EQ(available->toolTip(), available->List(0));
    EXPECT_TRUE(c<ui::CommandButton>("cmdTables", 0)->isEnabled());
    EXPECT_FALSE(c<ui::CommandButton>("cmdTables", 1)->isEnabled());
    c<ui::CommandButton>("cmdTables", 0)->click();
    // Moving the entry empties the tip; the entry chosen next in the available list sets it again,
    // so the tip equals Text().
    EXPECT_EQ(available->toolTip(), available->Text()) << "the button emptied the tip, the next choice set it";
}

// One bad input: the timeout box to type into and the text typed.
struct TimeoutCase {
    const char* box;
    const char* text;
};

// Runs the same test over each case below, with the Page fixture's setup.
class BadTimeouts : public Page, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(BadTimeouts, BringTheMessageAndSixty)
{
    open();
    text(GetParam().box)->setText(QString::fromUtf8(GetParam().text));
    ASSERT_EQ(boxes.asked().size(), 1u);
    // Each bad value brings one critical message, and the box is set back to 60.
    EXPECT_EQ(boxes.asked()[0].prompt, QStringLiteral("Must be a number greater or equal to 0"));
    EXPECT_EQ(boxes.asked()[0].title, QStringLiteral("TVLConnection Control"));
    EXPECT_EQ(boxes.asked()[0].icon(), ui::vbCritical);
    EXPECT_EQ(text(GetParam().box)->Text(), QStringLiteral("60"));
}

// The cases are a letter, a lone '-', -1, an empty box, and 1e12, each one rejected.
INSTANTIATE_TEST_SUITE_P(Cases, BadTimeouts,
                         ::testing::Values(TimeoutCase{"txtConnectionTimeout", "a"},
                                           TimeoutCase{"txtConnectionTimeout", "-"},
                                           TimeoutCase{"txtConnectionTimeout", "-1"},
                                           TimeoutCase{"txtCommandTimeout", ""},
                                           TimeoutCase{"txtCommandTimeout", "1e12"}));

TEST_F(Page, ResetAsksFirstAndThenKeepsOnlyTheStringAndTheTimeouts)
{
    control->setTVLCommandTimeout(45);
    store(QStringLiteral("Tables"), QStringLiteral(";Orders"));
    open();
    // With No, the page keeps its table string and command type, and the question is asked once.
    boxes.answer(ui::vbNo);
    c<ui::CommandButton>("cmdReset")->click();
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_EQ(boxes.asked()[0].prompt, QStringLiteral("Are you sure you want to reset the Connection Properties?"));
    EXPECT_EQ(boxes.asked()[0].title, QStringLiteral("Reset Connection Properties"));
    EXPECT_EQ(boxes.asked()[0].style, ui::vbQuestion + ui::vbYesNo);
    EXPECT_EQ(page->tableString(), QStringLiteral(";Orders"));
    EXPECT_EQ(combo("cmbDesignerCommandType")->Text(), QStringLiteral("Tables"));

    // Yes clears both lists, the table string and the command type, sets the qualifier back to
    // Schema and Catalog, enables and unticks the boxes, and keeps the string and timeouts: the
    // command timeout at the stored 45 and the connection timeout at 60.
    boxes.answer(ui::vbYes);
    c<ui::CommandButton>("cmdReset")->click();
    EXPECT_EQ(text("txtDesignerDataConnection")->Text(), connection());
    EXPECT_EQ(text("txtCommandTimeout")->Text(), QStringLiteral("45"));
    EXPECT_EQ(text("txtConnectionTimeout")->Text(), QStringLiteral("60"));
    EXPECT_TRUE(page->tableString().isEmpty());
    EXPECT_EQ(list("lstDesignerSelTables")->ListCount() + list("lstDesignerSelectedTables")->ListCount(), 0);
    EXPECT_TRUE(combo("cmbDesignerCommandType")->Text().isEmpty());
    EXPECT_EQ(combo("cmbTableQual")->Text(), QStringLiteral("Schema and Catalog"));
    for (const char* name : {"chkSchema", "chkCatalog", "cmbTableQual", "cmbDesignerCommandType"})
        EXPECT_TRUE(c<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(check("chkSchema")->Value(), ui::vbUnchecked);
}

TEST_F(Page, ApplyWritesTheDocumentedOrderAndValues)
{
    store(QStringLiteral("Tables"), QString());
    open();
    // Picking a qualifier empties the command type, so Apply writes an empty TVLCommandType.
    pick("cmbTableQual", QStringLiteral("Schema Only"));  // also empties the command type
    EXPECT_TRUE(combo("cmbDesignerCommandType")->Text().isEmpty());
    text("txtCommandTimeout")->setText(QStringLiteral("2.5"));
    QStringList written;
    // PropertyChanged fires once for each property Apply writes, so written records their order.
    QObject::connect(control.get(), &control::Tarvellv3::PropertyChanged,
                     [&](const QString& name) { written << name; });
    ASSERT_TRUE(page->ApplyChanges());
    // Ten properties in a fixed order: schema, catalog and qualifier first, then the string and
    // both timeouts, then the command type and table string, and the two check box values last.
    EXPECT_EQ(written, (QStringList{"TVLTableSchema", "TVLCatalog", "TVLTableQualifier", "TVLConnectionString",
                                    "TVLCommandTimeout", "ConnectionTimeout", "TVLCommandType", "TVLTableString",
                                    "TVLChkSchema", "TVLChkCatalog"}));
    EXPECT_EQ(control->TVLTableQualifier(), 1);
    EXPECT_EQ(control->TVLCommandType(), QString());
    // The typed 2.5 is stored as 2.
    EXPECT_EQ(control->TVLCommandTimeout(), 2);
    EXPECT_EQ(control->TVLConnectionString(), connection());
    EXPECT_FALSE(page->Changed());
    EXPECT_FALSE(c<ui::CommandButton>("cmdApply")->isEnabled());
}

TEST_F(Page, OnlyTheFirstOfTwoSelectedControlsIsLoadedAndWritten)
{
    // With two controls selected, only the first loads into the page and receives Apply; second
    // keeps its schema and the default timeout of 60.
    control::Tarvellv3 second;
    second.InitProperties();
    second.setTVLTableSchema(QStringLiteral("second"));
    control->setTVLTableSchema(QStringLiteral("first"));
    open({control.get(), &second});
    EXPECT_EQ(text("txtSchema")->Text(), QStringLiteral("first"));
    text("txtCommandTimeout")->setText(QStringLiteral("7"));
    ASSERT_TRUE(page->ApplyChanges());
    EXPECT_EQ(control->TVLCommandTimeout(), 7);
    EXPECT_EQ(second.TVLCommandTimeout(), 60);
    EXPECT_EQ(second.TVLTableSchema(), QStringLiteral("second"));
}

TEST_F(Page, APasswordIsNeverStoredAndThePageSaysSoOnce)
{
    open();
    // A Password pair added to the string is dropped on Apply. The rest is stored, and one message
    // says it is not stored without showing the value.
    const QString withPassword = connection() + QStringLiteral(";Password=s3cret");
    text("txtDesignerDataConnection")->setText(withPassword);
    ASSERT_TRUE(page->ApplyChanges());
    EXPECT_EQ(control->settings().TVLConnectionString, connection());
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_TRUE(boxes.asked()[0].prompt.contains(QLatin1String("not stored")));
    EXPECT_FALSE(boxes.asked()[0].prompt.contains(QLatin1String("s3cret")));
    text("txtCommandTimeout")->setText(QStringLiteral("5"));
    // A second Apply, after the timeout changes, asks nothing new, while the stored string stays
    // without the password.
    ASSERT_TRUE(page->ApplyChanges());
    EXPECT_EQ(boxes.asked().size(), 1u) << "said once";
    EXPECT_EQ(control->settings().TVLConnectionString, connection());
}

TEST_F(Page, BuildPutsTheBuiltStringInAndCancelKeepsTheText)
{
    store(QStringLiteral("Tables"), QStringLiteral(";Orders"));
    open();
    // A cancelled build keeps the text in the box, yet the table string is emptied and the schema
    // and catalog boxes stay off.
    builder.cancel();
    c<ui::CommandButton>("cmdBuildConnection")->click();
    ASSERT_EQ(builder.asked().size(), 1u);
    // The builder receives the page's current string as its starting text.
    EXPECT_EQ(builder.asked()[0].initial, connection());
    EXPECT_EQ(text("txtDesignerDataConnection")->Text(), connection());
    EXPECT_TRUE(page->tableString().isEmpty());
    EXPECT_FALSE(check("chkSchema")->isEnabled());
    EXPECT_FALSE(check("chkCatalog")->isEnabled());

    // A second copy gives another path, so the built string differs, the page takes it in, and the
    // schema box and command type open.
    const tvltest::SampleCopy other = tvltest::copySampleDatabase();
    const QString built = QStringLiteral("Provider=SQLite;Data Source=") + other.path;
    builder.answer({built, QString(), QString()});
    c<ui::CommandButton>("cmdBuildConnection")->click();
    EXPECT_EQ(text("txtDesignerDataConnection")->Text(), built);
    EXPECT_TRUE(check("chkSchema")->isEnabled());
    EXPECT_TRUE(combo("cmbDesignerCommandType")->isEnabled());
    pick("cmbDesignerCommandType", QStringLiteral("Tables"));
    EXPECT_EQ(sorted(items(list("lstDesignerSelTables"))), kTables);
}

TEST_F(Page, AFailedConnectShowsThreeLinesAndOpensSchemaAndCatalogAgain)
{
    open();
    // A path to a file not present in the copy's folder makes the connect fail when Tables is
    // picked.
    text("txtDesignerDataConnection")
        ->setText(QStringLiteral("Provider=SQLite;Data Source=") + db.dir.filePath("missing.db"));
    pick("cmbDesignerCommandType", QStringLiteral("Tables"));
    ASSERT_EQ(boxes.asked().size(), 1u);
    const QStringList lines = boxes.asked()[0].prompt.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_FALSE(lines[0].isEmpty());
    // The message has three lines: non-empty text, a nonzero number and more non-empty text, with
    // only an OK button.
    EXPECT_NE(lines[1].toLong(), 0);
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_EQ(boxes.asked()[0].style, ui::vbOKOnly);
    for (const char* name : {"txtSchema", "txtCatalog", "cmbTableQual", "chkSchema", "chkCatalog"})
        EXPECT_TRUE(c<QWidget>(name)->isEnabled()) << name;
    EXPECT_EQ(combo("cmbDesignerCommandType")->Text(), QStringLiteral("Tables"));
    EXPECT_EQ(list("lstDesignerSelTables")->ListCount(), 0);
}

TEST_F(Page, AnEmptyStringLeavesOnlyTheStringBuildResetAndTimeoutsUsable)
{
    // Clearing the string turns off every control that needs a connection, while the string box,
    // Build, Reset and both timeouts stay usable.
    openWithString();
    text("txtDesignerDataConnection")->setText(QString());
    for (const char* name :
         {"chkSchema", "chkCatalog", "cmbTableQual", "cmbDesignerCommandType", "txtSchema", "txtCatalog"})
        EXPECT_FALSE(c<QWidget>(name)->isEnabled()) << name;
    for (const char* name :
         {"txtDesignerDataConnection", "cmdBuildConnection", "cmdReset", "txtConnectionTimeout", "txtCommandTimeout"})
        EXPECT_TRUE(c<QWidget>(name)->isEnabled()) << name;
}

TEST_F(Page, EndingThePageReleasesTheTablesRowsetButNotTheConnection)
{
    store(QStringLiteral("Tables"), QString());
    open();
    // Opening with a stored command type fills the shared tables rowset in G(). Destroying the
    // page clears that rowset, but the shared connection stays open.
    ASSERT_TRUE(G().rsTablesSchema.isSet());
    const ConnectionPtr connection = G().gConnection();
    page.reset();
    EXPECT_FALSE(G().rsTablesSchema.isSet());
    EXPECT_EQ(connection->State(), adStateOpen);
}

TEST_F(Page, TheFrameAppliesOnOkAndNotOnCancel)
{
    // Cancel closes the page without writing, so the control keeps 60. A new page is opened, and
    // OK writes 9 and accepts the dialog.
    open();
    text("txtCommandTimeout")->setText(QStringLiteral("9"));
    c<ui::CommandButton>("cmdCancel")->click();
    EXPECT_EQ(control->TVLCommandTimeout(), 60);
    open();
    text("txtCommandTimeout")->setText(QStringLiteral("9"));
    c<ui::CommandButton>("cmdOK")->click();
    EXPECT_EQ(control->TVLCommandTimeout(), 9);
    EXPECT_EQ(page->result(), QDialog::Accepted);
}

TEST_F(Page, AnObjectWithoutTheControlsPropertiesIsReportedOnLoading)
{
    // A plain QObject has none of the control's properties, so loading warns with a
    // TableCollection error. Apply then fails, and its last message names TVLTableSchema, the
    // first property in Apply's order.
    QObject stranger;
    open({&stranger});
    ASSERT_EQ(boxes.asked().size(), 1u);
    EXPECT_TRUE(boxes.asked()[0].prompt.startsWith(QLatin1String("TableCollection Error\r\n")));
    EXPECT_EQ(boxes.asked()[0].icon(), ui::vbExclamation);
    EXPECT_FALSE(page->ApplyChanges());
    EXPECT_TRUE(boxes.asked().back().prompt.contains(QLatin1String("TVLTableSchema")));
}

}  // namespace
