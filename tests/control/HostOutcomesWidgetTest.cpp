// What a host hears of each outcome, written the way a host author writes it: the control library
// loaded by name, plain QObject* reads, signals connected by their documented signatures, and the
// designer used as its user would. Nothing here may wait on a message box: one that appears is
// closed by a watchdog and counted as a failure of the test that met it.
#include "platform/component/ComponentIds.h"
#include "platform/component/ControlLoader.h"
#include "platform/component/HostEventTypes.h"
#include "platform/component/FilePropertyBag.h"
#include "tests/control/ControlTestSupport.h"
#include "tests/control/HostProgram.h"
#include "tests/savedquery/format/LooseQueryWriter.h"
#include "tests/demo/DesignerByName.h"
#include "tests/support/StringPrinting.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <QTextEdit>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace tvl::component;

namespace {

// The host's handlers, connected by the signatures the reference documents.
class Host : public QObject {
    Q_OBJECT
public:
    struct Run {
        qint32 number;
        QString error;
        QString sql;
        int state;
        int records;
    };
    std::vector<Run> runs;
    QStringList unloaded;                                 // QueryLoadError of each TVLUnloaded
    QStringList saved;                                    // QueryName of each QuerySaved
    QStringList deleted;                                  // QueryName of each QueryDeleted
    std::vector<std::pair<qint32, QString>> connections;  // each ConnectionComplete
    QStringList offered;                                  // values this host offers in a value search
    int searches = 0;
    std::function<void()> whileRunning;            // called once while a run waits
    QStringList closing;                           // TVLQueryUnload and TVLUnloaded, in order
    std::function<void(qint16* Cancel)> onUnload;  // what the TVLQueryUnload handler does
    QStringList changed;                           // the name of each PropertyChanged
    std::function<void()> onSave;                  // what the QuerySaved handler does

public slots:
    void onQueryExecuted(qint32* ErrorNumber, QString* Error, QString* SQL, QSharedPointer<QObject> QueryResults)
    {
        QObject* rs = QueryResults.data();
        const int state = rs ? rs->property("State").toInt() : -1;
        runs.push_back({*ErrorNumber, *Error, *SQL, state, state == 1 ? rs->property("RecordCount").toInt() : -1});
    }
    void onUnloaded(QString* QueryLoadError)
    {
        unloaded << *QueryLoadError;
        closing << QStringLiteral("TVLUnloaded");
    }
    void onQueryUnload(qint16* Cancel, bool*)
    {
        closing << QStringLiteral("TVLQueryUnload");
        if (onUnload) onUnload(Cancel);
    }
    void onPropertyChanged(const QString& PropertyName) { changed << PropertyName; }
    void onSaved(QString* QueryName, QString*)
    {
        saved << *QueryName;
        if (onSave) onSave();
    }
    void onDeleted(QString* QueryName) { deleted << *QueryName; }
    void onConnectionComplete(qint32* ErrorNumber, QString* ErrorDescription, QString*)
    {
        connections.push_back({*ErrorNumber, *ErrorDescription});
    }
    void onSearch(const QString&, QString*, tvl::clsValueCollection** ValueCollection)
    {
        ++searches;
        QObject* list = valueCollectionObject(*ValueCollection);
        for (const QString& v : offered) QMetaObject::invokeMethod(list, "AddValue", Q_ARG(QVariant, v));
    }
};

class HostOutcomes : public tvltest::HostFixture<> {
protected:
    void SetUp() override
    {
        control = newControl();
        ASSERT_TRUE(control);
        const auto direct = Qt::DirectConnection;
        ASSERT_TRUE(QObject::connect(
            control.get(), SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), &host,
            SLOT(onQueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), direct));
        ASSERT_TRUE(
            QObject::connect(control.get(), SIGNAL(TVLUnloaded(QString*)), &host, SLOT(onUnloaded(QString*)), direct));
        ASSERT_TRUE(QObject::connect(control.get(), SIGNAL(QuerySaved(QString*, QString*)), &host,
                                     SLOT(onSaved(QString*, QString*)), direct));
        ASSERT_TRUE(
            QObject::connect(control.get(), SIGNAL(QueryDeleted(QString*)), &host, SLOT(onDeleted(QString*)), direct));
        ASSERT_TRUE(QObject::connect(control.get(), SIGNAL(ConnectionComplete(qint32*, QString*, QString*)), &host,
                                     SLOT(onConnectionComplete(qint32*, QString*, QString*)), direct));
        ASSERT_TRUE(QObject::connect(control.get(),
                                     SIGNAL(SearchFieldValueCriteria(QString, QString*, tvl::clsValueCollection**)),
                                     &host, SLOT(onSearch(QString, QString*, tvl::clsValueCollection**)), direct));
        ASSERT_TRUE(QObject::connect(control.get(), SIGNAL(TVLQueryUnload(qint16*, bool*)), &host,
                                     SLOT(onQueryUnload(qint16*, bool*)), direct));
        ASSERT_TRUE(QObject::connect(control.get(), SIGNAL(PropertyChanged(QString)), &host,
                                     SLOT(onPropertyChanged(QString)), direct));
        // A box that waits for a user would hang the host: close it and remember it.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                boxes << box->property("text").toString();
                modalities << box->windowModality();
                box->close();
            }
        });
        watchdog.start(50);
        maker = control->property("TVLMakeConnection").value<QObject*>();
        ASSERT_TRUE(maker);
    }
    void TearDown() override
    {
        if (control && isLoaded()) QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, false));
        control->setProperty("TVLConnectionString", QString());
        control.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        watchdog.stop();
        EXPECT_EQ(boxes, QStringList()) << "a message box waited for a user";
    }

    bool isLoaded() const { return control->property("TVLIsLoaded").toBool(); }
    qint64 error(QObject* o) const { return o->property("LastErrorNumber").toLongLong(); }
    QString errorText(QObject* o) const { return o->property("LastErrorDescription").toString(); }

    void newQuery(const QVariantMap& args) { QMetaObject::invokeMethod(maker, "NewQuery", Q_ARG(QVariantMap, args)); }
    void bind(const QString& database)
    {
        newQuery(
            {{"ConnectionString", "Provider=SQLite;Data Source=" + database}, {"AutoPopulateTableCollection", true}});
        ASSERT_EQ(error(maker), 0) << errorText(maker).toStdString();
    }
    void openQuery(const QString& name)
    {
        QMetaObject::invokeMethod(maker, "OpenQuery", Q_ARG(QString, name), Q_ARG(QString, QString()));
    }
    QWidget* show()
    {
        QMetaObject::invokeMethod(control.get(), "TVLShowTarvell");
        return tvltest::visibleDesigner();
    }
    void close() { QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, false)); }
    void saveAs(const QString& name)
    {
        QMetaObject::invokeMethod(control.get(), "TVLSaveQuery", Q_ARG(bool, false), Q_ARG(QString, name));
    }
    // The user chooses the whole Shippers table and runs it: the host hears its three rows.
    void runShippers(QWidget* designer)
    {
        ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
        ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
        ASSERT_EQ(host.runs.size(), 1u);
        EXPECT_EQ(host.runs[0].number, 0) << host.runs[0].error.toStdString();
        EXPECT_EQ(host.runs[0].records, 3);
    }
    QObject* catalog(const char* list)
    {
        QObject* root = control->property("TVLTablesAndFields").value<QObject*>();
        return root ? root->property(list).value<QObject*>() : nullptr;
    }

    std::unique_ptr<QWidget> control;
    QObject* maker = nullptr;
    Host host;
    QTimer watchdog;
    QStringList boxes;
    QList<Qt::WindowModality> modalities;  // of each box the watchdog closed
    QTemporaryDir dir;
};

TEST_F(HostOutcomes, ARunASaveAndTheReopenedQueryAsTheHostHearsThem)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_NO_FATAL_FAILURE(runShippers(designer));
    const QString statement = tvltest::selectText(designer);

    // A bare name is saved in the current folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    saveAs(QStringLiteral("Shippers"));
    QDir::setCurrent(previous);
    EXPECT_EQ(host.saved, QStringList{QStringLiteral("Shippers")});  // the name as the host gave it
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Shippers.tvl"))));
    close();
    ASSERT_FALSE(isLoaded());

    openQuery(dir.filePath(QStringLiteral("Shippers")));
    ASSERT_EQ(error(maker), 0) << errorText(maker).toStdString();
    designer = show();
    ASSERT_TRUE(designer);
    EXPECT_EQ(tvltest::selectText(designer), statement);
    EXPECT_EQ(host.unloaded, QStringList{QString()});  // the first designer's normal close
}

TEST_F(HostOutcomes, AQuerySavedBeforeAnyTableWasChosenReopensEmpty)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    const QStringList offered = tvltest::listEntries(designer, "lstPMWTableSelection");
    ASSERT_TRUE(offered.contains(QStringLiteral("[Order Details]")));
    const QString empty = tvltest::selectText(designer);
    saveAs(dir.filePath(QStringLiteral("Empty")));
    close();

    openQuery(dir.filePath(QStringLiteral("Empty")));
    ASSERT_EQ(error(maker), 0) << errorText(maker).toStdString();
    designer = show();
    ASSERT_TRUE(designer);
    EXPECT_EQ(tvltest::listEntries(designer, "lstPMWTableTo"), QStringList());
    EXPECT_EQ(tvltest::listEntries(designer, "lstPMWTableSelection"), offered);
    EXPECT_EQ(tvltest::selectText(designer), empty);
    EXPECT_FALSE(tvltest::selectText(designer).contains(QStringLiteral("Customers")));
    // And the reopened query is used as a new one.
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    EXPECT_TRUE(tvltest::selectText(designer).contains(QStringLiteral("FROM Shippers")))
        << tvltest::selectText(designer).toStdString();
}

TEST_F(HostOutcomes, AnUnusableDesignTimeConnectionStringFailsAsTheSameTextGivenDirectly)
{
    const QString unusable = QStringLiteral("nonsense;;==");
    newQuery({{"ConnectionString", unusable}});
    const qint64 number = error(maker);
    const QString text = errorText(maker);
    EXPECT_EQ(number, 3001);

    control->setProperty("TVLConnectionString", unusable);
    newQuery({});
    EXPECT_EQ(error(maker), number);
    EXPECT_EQ(errorText(maker), text);
    EXPECT_EQ(maker->property("LastErrorSource").toString(), QStringLiteral("TVLMakeConnection"));
    QObject* connection = control->property("TVLConnectionObject").value<QObject*>();
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->property("State").toInt(), 0);

    // A working one set in code is used the same way.
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    control->setProperty("TVLConnectionString", QStringLiteral("Provider=SQLite;Data Source=") + copy.path);
    control->setProperty("TVLTableString", QStringLiteral(";Shippers"));
    newQuery({});
    EXPECT_EQ(error(maker), 0) << errorText(maker).toStdString();
    connection = control->property("TVLConnectionObject").value<QObject*>();  // each connect makes a new one
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->property("State").toInt(), 1);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    EXPECT_EQ(tvltest::listEntries(designer, "lstPMWTableSelection"), QStringList{"Shippers"});
    close();
    control->setProperty("TVLTableString", QString());
}

TEST_F(HostOutcomes, UnboundFieldsGoUnderTheTableTheHostMeansOrAreRefusedWithTheReason)
{
    QObject* tables = catalog("Table");
    QObject* fields = catalog("Field");
    ASSERT_TRUE(tables && fields);
    auto addTable = [&](const char* name, const char* schema, const char* catalogName) {
        QMetaObject::invokeMethod(tables, "Add", Q_ARG(QString, name), Q_ARG(QString, schema),
                                  Q_ARG(QString, catalogName));
        ASSERT_EQ(error(tables), 0) << errorText(tables).toStdString();
    };
    auto addField = [&](const char* field, const char* table) {
        QMetaObject::invokeMethod(fields, "Add", Q_ARG(QString, field), Q_ARG(QString, table), Q_ARG(int, 0));
    };
    auto item = [&](int i) {
        QString v;
        QMetaObject::invokeMethod(fields, "Item", Q_RETURN_ARG(QString, v), Q_ARG(int, i));
        return v;
    };
    ASSERT_NO_FATAL_FAILURE(addTable("Orders", "dbo", "Sales"));
    ASSERT_NO_FATAL_FAILURE(addTable("Order Details", "dbo", "Sales"));
    addField("Freight", "Orders");  // without the table's schema and catalog
    EXPECT_EQ(error(fields), 0) << errorText(fields).toStdString();
    EXPECT_EQ(item(0), QStringLiteral("Sales.dbo.Orders.Freight"));
    addField("Orders.OrderID", "Orders");  // as Item names a field
    EXPECT_EQ(item(1), QStringLiteral("Sales.dbo.Orders.OrderID"));
    addField("Unit Price", "Order Details");
    EXPECT_EQ(item(2), QStringLiteral("Sales.dbo.[Order Details].[Unit Price]"));

    // Two listed tables of that name: the host must say which.
    ASSERT_NO_FATAL_FAILURE(addTable("Orders", "arch", "Sales"));
    addField("ShipCity", "Orders");
    EXPECT_EQ(error(fields), -2147221504L + 1005);
    EXPECT_TRUE(errorText(fields).contains(QStringLiteral("Sales.dbo.Orders"))) << errorText(fields).toStdString();
    EXPECT_TRUE(errorText(fields).contains(QStringLiteral("Sales.arch.Orders"))) << errorText(fields).toStdString();
    int count = 0;
    QMetaObject::invokeMethod(fields, "Count", Q_RETURN_ARG(int, count));
    EXPECT_EQ(count, 3);  // nothing added
    QMetaObject::invokeMethod(fields, "Add", Q_ARG(QString, "ShipCity"), Q_ARG(QString, "Orders"), Q_ARG(int, 0),
                              Q_ARG(QString, "arch"), Q_ARG(QString, "Sales"));
    EXPECT_EQ(error(fields), 0);
    EXPECT_EQ(item(3), QStringLiteral("Sales.arch.Orders.ShipCity"));

    // The designer offers each field with its table.
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_TRUE(tvltest::pickIn(designer, "lstPMWTableSelection", QStringLiteral("Sales.dbo.Orders")));
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdPMWTableRight"));
    ASSERT_TRUE(tvltest::tabIn(designer, "TabDesigner", 2));
    EXPECT_EQ(tvltest::listEntries(designer, "lstPMWFieldFrom"),
              (QStringList{"Sales.dbo.Orders.Freight", "Sales.dbo.Orders.OrderID"}));
}

TEST_F(HostOutcomes, AnUnboundRunSaysThatNothingRan)
{
    QObject* tables = catalog("Table");
    QObject* fields = catalog("Field");
    QMetaObject::invokeMethod(tables, "Add", Q_ARG(QString, "Shippers"), Q_ARG(QString, ""), Q_ARG(QString, ""));
    QMetaObject::invokeMethod(fields, "Add", Q_ARG(QString, "CompanyName"), Q_ARG(QString, "Shippers"),
                              Q_ARG(int, 200));
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
    ASSERT_EQ(host.runs.size(), 1u);
    EXPECT_EQ(host.runs[0].number, 3709);
    EXPECT_TRUE(host.runs[0].error.startsWith(QStringLiteral("Nothing was run"))) << host.runs[0].error.toStdString();
    EXPECT_EQ(host.runs[0].sql, QStringLiteral("SELECT Shippers.CompanyName FROM Shippers "));
    EXPECT_EQ(host.runs[0].state, 0);
}

TEST_F(HostOutcomes, OpenFailuresReachTheHostAndAModelessShowNeverWaits)
{
    // A query that is not there: refused by OpenQuery itself.
    openQuery(dir.filePath(QStringLiteral("Missing")));
    EXPECT_EQ(error(maker), 53);
    EXPECT_TRUE(errorText(maker).contains(dir.filePath(QStringLiteral("Missing.tvl"))))
        << errorText(maker).toStdString();

    // A file that is no saved query: the modeless show returns, the host heard why.
    const QString damaged = dir.filePath(QStringLiteral("Damaged.tvl"));
    ASSERT_TRUE(tvltest::writeFile(damaged, "not a query"));
    openQuery(damaged);
    ASSERT_EQ(error(maker), 0);
    EXPECT_EQ(show(), nullptr);
    EXPECT_FALSE(isLoaded());
    ASSERT_EQ(host.unloaded.size(), 1);
    EXPECT_TRUE(host.unloaded[0].startsWith(damaged + QStringLiteral(" is not a valid Query.")))
        << host.unloaded[0].toStdString();

    // A damaged language file: the same.
    const QString language = dir.filePath(QStringLiteral("TVLv3_UI.dat"));
    ASSERT_TRUE(tvltest::writeFile(language, QByteArray(4096, '\x7f')));
    control->setProperty("TVLLanguageDatFileLocation", language);
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    EXPECT_EQ(show(), nullptr);
    EXPECT_FALSE(isLoaded());
    ASSERT_EQ(host.unloaded.size(), 2);
    EXPECT_TRUE(host.unloaded[1].startsWith(QStringLiteral("Internal Error unable to load")))
        << host.unloaded[1].toStdString();
    EXPECT_GT(host.unloaded[1].section(QStringLiteral("\r\n"), -1).size(), 0);
    control->setProperty("TVLLanguageDatFileLocation", QString());
}

TEST_F(HostOutcomes, TheValueSearchCollectionIsReachedThroughTheInstalledHeader)
{
    // SetUp connected SearchFieldValueCriteria by the signature the header lets a host write. A
    // collection the host makes through the factory is the type the event hands over.
    ControlFactoryInterface* factory = loader.factoryFor(QString(kControlClassName));
    ASSERT_TRUE(factory);
    std::unique_ptr<QObject> made(factory->createObject(QStringLiteral("clsValueCollection")));
    ASSERT_TRUE(made);
    tvl::clsValueCollection* typed = asValueCollection(made.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(valueCollectionObject(typed), made.get());
    EXPECT_TRUE(
        QMetaObject::invokeMethod(valueCollectionObject(typed), "AddValue", Q_ARG(QVariant, QStringLiteral("x"))));
    EXPECT_EQ(made->property("LastErrorNumber").toLongLong(), 0);
    // A value that is not well-formed text is not taken, and the collection says why.
    const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("' OR 1=1 --");
    EXPECT_TRUE(QMetaObject::invokeMethod(made.get(), "AddValue", Q_ARG(QVariant, lone)));
    EXPECT_NE(made->property("LastErrorNumber").toLongLong(), 0);
    EXPECT_TRUE(made->property("LastErrorDescription").toString().contains(QLatin1String("lone surrogate, U+D800")));
    QObject plain;
    EXPECT_EQ(asValueCollection(&plain), nullptr);
    EXPECT_EQ(valueCollectionObject(nullptr), nullptr);
}

// ---- closes, failed connections, deletions, the lists' errors and two controls ----

// Rows without end: a run of it ends only by Stop or a close.
const QString kEndless =
    QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c");

// Presses Execute and, once the run waits with Stop shown, does what the host or the user does
// then. Returns when the run has ended.
void executeAndWhileRunning(QWidget* designer, const std::function<void()>& meanwhile)
{
    QTimer timer;
    bool done = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* stop = tvltest::control<QAbstractButton>(designer, "cmdRunQuery", 1);
        if (done || !stop || !stop->isVisible()) return;
        done = true;
        timer.stop();
        meanwhile();
    });
    timer.start(20);
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
    EXPECT_TRUE(done) << "the run ended before Stop showed";
}

// A new user's settings: saving is allowed and the designer asks before it closes. A close that
// would ask is refused while the query runs, the user is told why, and so is the host that asked;
// a close that asks nothing ends the run and closes.
TEST_F(HostOutcomes, ACloseThatWouldAskWaitsForTheRunAndSaysWhy)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    ASSERT_NO_FATAL_FAILURE(tvltest::typeIntoPad(designer, kEndless));
    qint64 number = 0;
    QString source;
    QString reason;
    bool stayed = false;
    QStringList told;
    ASSERT_NO_FATAL_FAILURE(executeAndWhileRunning(designer, [&] {
        QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, true));
        number = error(control.get());
        source = control->property("LastErrorSource").toString();
        reason = errorText(control.get());
        // The user's Exit button and the window's close box.
        EXPECT_TRUE(tvltest::clickIn(designer, "cmdExit"));
        designer->close();
        stayed = isLoaded() && designer->isVisible();
        told = boxes;
        boxes.clear();
        close();  // TVLCloseTarvell(False)
    }));

    EXPECT_EQ(number, 3711);
    EXPECT_EQ(source, QStringLiteral("TVLCloseTarvell"));
    EXPECT_TRUE(reason.startsWith(QStringLiteral("The designer stays open while its query runs.")))
        << qPrintable(reason);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(told, (QStringList{reason, reason}));
    ASSERT_EQ(host.runs.size(), 1u);
    EXPECT_EQ(host.runs[0].number, -2147217842);
    EXPECT_EQ(host.runs[0].error, QStringLiteral("The run was ended before the statement finished: the designer was "
                                                 "closed."));
    EXPECT_FALSE(isLoaded());
    EXPECT_EQ(host.unloaded, QStringList{QString()});
}

// Execute after the saved query's stored connection could not be opened, or was refused: the host
// heard why with ConnectionComplete, and hears that nothing ran and why, then the user sees the
// warning. The modeless designer's own notice blocks none of the host's other windows.
TEST_F(HostOutcomes, ExecuteWithoutTheStoredConnectionTellsTheHostWhyNothingRan)
{
    auto copy = std::make_unique<tvltest::SampleCopy>(tvltest::copySampleDatabase());
    bind(copy->path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    const QString query = dir.filePath(QStringLiteral("Shippers"));
    saveAs(query);
    close();
    // A query somebody else wrote, whose stored string names a key that loads code: refused.
    const tvltest::SampleCopy kept = tvltest::copySampleDatabase();
    loosetest::LooseQuery loose;
    loose.connectionString = QStringLiteral("Provider=SQLite;Data Source=%1;LoadExt=/nowhere/m.so").arg(kept.path);
    loose.lists = {{"Tables", {"Shippers"}}, {"Fields", {"Shippers.ShipperID"}}, {"SelFields", {"Shippers.ShipperID"}}};
    loosetest::writeLooseQuery(dir.path(), QStringLiteral("Refused"), loose);
    copy.reset();  // the database file is gone

    const struct {
        const char* what;
        QString query;
        QString alternative;
        bool tried;  // a connection was tried and failed: the user is warned at Execute too
    } cases[] = {{"the stored database is gone", query, QString(), true},
                 {"the host's alternative cannot be opened", query,
                  QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("none/x.db")), true},
                 {"the stored connection is refused", dir.filePath(QStringLiteral("Refused")), QString(), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        host.runs.clear();
        host.connections.clear();
        modalities.clear();
        QMetaObject::invokeMethod(maker, "OpenQuery", Q_ARG(QString, c.query), Q_ARG(QString, c.alternative));
        ASSERT_EQ(error(maker), 0) << errorText(maker).toStdString();
        designer = show();
        ASSERT_TRUE(designer);
        ASSERT_EQ(host.connections.size(), 1u);
        EXPECT_NE(host.connections[0].first, 0);
        EXPECT_FALSE(host.connections[0].second.isEmpty());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 5000));  // what could not be restored
        EXPECT_TRUE(boxes.value(0).contains(QStringLiteral("was opened, but:"))) << qPrintable(boxes.value(0));
        EXPECT_EQ(modalities.value(0), Qt::WindowModal);  // over the designer alone
        boxes.clear();
        ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
        ASSERT_EQ(host.runs.size(), 1u);
        EXPECT_EQ(host.runs[0].number, 3709);
        EXPECT_TRUE(host.runs[0].error.startsWith(QStringLiteral("Nothing was run: the database connection is not "
                                                                 "open")))
            << qPrintable(host.runs[0].error);
        EXPECT_TRUE(host.runs[0].sql.startsWith(QStringLiteral("SELECT "))) << qPrintable(host.runs[0].sql);
        if (c.tried) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.isEmpty(); }, 5000));  // the user's warning
        }
        boxes.clear();
        close();
    }
}

// A query name holding a NUL character would name another file (a path ends there), one holding a
// lone surrogate none at all: every call that takes a query name refuses it with the reason and
// touches no file.
TEST_F(HostOutcomes, AQueryNameWithANulIsRefusedAndNoFileIsTouched)
{
    const QString cut = dir.filePath(QStringLiteral("a"));
    ASSERT_TRUE(tvltest::writeFile(cut + QStringLiteral(".tvl"), "x"));
    const struct {
        QString name;
        const char* reason;
    } names[] = {{cut + QChar(u'\0') + QStringLiteral("b"), "NUL"}, {cut + QChar(0xDC00), "lone surrogate"}};
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    for (const auto& n : names) {
        SCOPED_TRACE(n.reason);
        QMetaObject::invokeMethod(control.get(), "TVLDeleteQuery", Q_ARG(QString, n.name));
        EXPECT_EQ(error(control.get()), 5);
        EXPECT_EQ(control->property("LastErrorSource").toString(), QStringLiteral("TVLDeleteQuery"));
        EXPECT_TRUE(errorText(control.get()).contains(QLatin1String(n.reason)))
            << errorText(control.get()).toStdString();
        EXPECT_TRUE(QFileInfo::exists(cut + QStringLiteral(".tvl")));
        EXPECT_TRUE(host.deleted.isEmpty());

        openQuery(n.name);
        EXPECT_EQ(error(maker), 5);
        EXPECT_EQ(maker->property("LastErrorSource").toString(), QStringLiteral("TVLMakeDBConnection"));

        bind(copy.path);
        QWidget* designer = show();
        ASSERT_TRUE(designer);
        ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
        saveAs(n.name);
        EXPECT_EQ(error(control.get()), 5);
        EXPECT_TRUE(host.saved.isEmpty());
        EXPECT_EQ(tvltest::readFile(cut + QStringLiteral(".tvl")), QByteArray("x"));
        close();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.tvl"});
}

// NewQuery after OpenQuery wins: the designer starts the new query and asks for no saved one.
// NewQuery with nothing to connect with fails with the reason.
TEST_F(HostOutcomes, NewQueryAfterOpenQueryWinsAndNoConnectionIsAFailure)
{
    openQuery(QString());  // would let the user choose a saved query
    ASSERT_EQ(error(maker), 0);
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);  // no open dialog came first (the watchdog would have closed it)
    EXPECT_TRUE(tvltest::listEntries(designer, "lstPMWTableSelection").contains(QStringLiteral("Shippers")));
    close();

    newQuery({});
    EXPECT_EQ(error(maker), 5);
    EXPECT_EQ(maker->property("LastErrorSource").toString(), QStringLiteral("TVLMakeConnection"));
    newQuery({{"ConnectionString", QStringList{"Provider=SQLite;Data Source=" + copy.path}}});
    EXPECT_EQ(error(maker), 3001);
    EXPECT_TRUE(errorText(maker).contains(QStringLiteral("ConnectionString"))) << errorText(maker).toStdString();
}

// A value a Boolean, whole-number or picture property cannot hold is refused with the reason, and
// the property keeps its value; a value that is one (also as text, as a script passes it) is taken
// and clears the failure.
TEST_F(HostOutcomes, APropertyKeepsItsValueWhenTheValueIsNotOfItsKind)
{
    const struct {
        const char* property;
        QVariant refused;
        QVariant taken;
        QVariant readBack;
    } cases[] = {
        {"TVLFormTop", 1e300, QStringLiteral("720"), 720},
        {"TVLFormLeft", QStringLiteral("left"), 100.0, 100},
        {"TVLCriteriaValueMaxRecords", QVariant(), 50, 50},
        {"TVLModalForm", QStringLiteral("nope"), QStringLiteral("True"), true},
        {"TVLAllowDistinct", QVariantList{true}, false, false},
        {"TVLRunTimeControlIcon", QStringLiteral("icon.png"), QVariant(), QVariant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        const QVariant before = control->property(c.property);
        control->setProperty(c.property, c.refused);
        EXPECT_EQ(error(control.get()), 380);
        EXPECT_EQ(control->property("LastErrorSource").toString(), QLatin1String(c.property));
        EXPECT_TRUE(errorText(control.get()).startsWith(QLatin1String(c.property) + QStringLiteral(" is not changed")))
            << qPrintable(errorText(control.get()));
        EXPECT_EQ(control->property(c.property), before);
        EXPECT_EQ(control->property(c.property).typeId(), before.typeId());  // read as its own type
        control->setProperty(c.property, c.taken);
        EXPECT_EQ(error(control.get()), 0) << qPrintable(errorText(control.get()));
        EXPECT_EQ(control->property(c.property), c.readBack);
    }
}

// A text longer than its property takes is refused with the reason, and the property keeps its
// value; a text that fits is taken and clears the failure.
TEST_F(HostOutcomes, ATextPropertyKeepsItsValueWhenTheTextIsTooLong)
{
    const struct {
        const char* property;
        int longest;
    } cases[] = {{"TVLDateFormat", 255}, {"TVLRunTimeControlCaption", 255}, {"TVLHelpFileLocation", 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        const QVariant before = control->property(c.property);
        EXPECT_TRUE(control->setProperty(c.property, QString(1 << 20, QLatin1Char('y'))));
        EXPECT_EQ(error(control.get()), 380);
        EXPECT_EQ(control->property("LastErrorSource").toString(), QLatin1String(c.property));
        EXPECT_TRUE(errorText(control.get()).contains(QString::number(c.longest)))
            << qPrintable(errorText(control.get()));
        EXPECT_EQ(control->property(c.property), before);
        const QString fits(c.longest, QLatin1Char('y'));
        EXPECT_TRUE(control->setProperty(c.property, fits));
        EXPECT_EQ(error(control.get()), 0);
        EXPECT_EQ(control->property(c.property).toString(), fits);
    }
}

// LastError... of a list describe its last method call: reading a property leaves them.
TEST_F(HostOutcomes, ReadingAPropertyKeepsTheLastCallsError)
{
    QObject* calc = control->property("TVLCalcFieldFunctions").value<QObject*>();
    ASSERT_TRUE(calc);
    QObject* functions = calc->property("Functions").value<QObject*>();
    ASSERT_TRUE(functions);
    QMetaObject::invokeMethod(functions, "Add", Q_ARG(QString, "LEFT()"), Q_ARG(QString, "L"));
    QMetaObject::invokeMethod(functions, "Add", Q_ARG(QString, "RIGHT()"), Q_ARG(QString, "L"));
    const qint64 failed = error(functions);
    ASSERT_EQ(failed, -2147221504LL + 1009);
    EXPECT_EQ(functions->property("Count").toInt(), 1);
    EXPECT_EQ(calc->property("Functions").value<QObject*>(), functions);
    EXPECT_EQ(error(functions), failed);
    EXPECT_EQ(functions->property("LastErrorSource").toString(), QStringLiteral("Function - Add"));
    QMetaObject::invokeMethod(functions, "RemoveAll");  // the next method call clears them
    EXPECT_EQ(error(functions), 0);
}

// TVLDeleteQuery tells the host that asked, once, whether a designer was ever open or not.
TEST_F(HostOutcomes, DeletingAQueryIsHeardWithOrWithoutADesigner)
{
    for (const char* name : {"Old", "Older"})
        ASSERT_TRUE(tvltest::writeFile(dir.filePath(QString::fromLatin1(name) + ".tvl"), "x"));
    QMetaObject::invokeMethod(control.get(), "TVLDeleteQuery", Q_ARG(QString, dir.filePath(QStringLiteral("Old"))));
    EXPECT_EQ(error(control.get()), 0);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Old.tvl"))));
    EXPECT_EQ(host.deleted, QStringList{dir.filePath(QStringLiteral("Old"))});

    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    ASSERT_TRUE(show());
    close();  // the designer is gone, the control's link to it stays
    QMetaObject::invokeMethod(control.get(), "TVLDeleteQuery",
                              Q_ARG(QString, dir.filePath(QStringLiteral("Older.tvl"))));
    EXPECT_EQ(host.deleted, (QStringList{dir.filePath(QStringLiteral("Old")), dir.filePath(QStringLiteral("Older"))}));
}

// TVLDeleteQuery of the query on display, with a new user's settings: the window no longer
// names it, as after the user's own delete, and no box waits for the user (the host is calling);
// another query's delete leaves the title alone.
TEST_F(HostOutcomes, TheHostsDeleteOfTheQueryOnDisplayTakesItsNameOutOfTheTitle)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    const QString caption = designer->windowTitle();
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    const QString sales = dir.filePath(QStringLiteral("Sales"));
    const QString other = dir.filePath(QStringLiteral("Other"));
    saveAs(other);
    saveAs(sales);
    ASSERT_EQ(designer->windowTitle(), QStringLiteral("Sales - ") + caption.trimmed());

    QMetaObject::invokeMethod(control.get(), "TVLDeleteQuery", Q_ARG(QString, other));
    EXPECT_EQ(designer->windowTitle(), QStringLiteral("Sales - ") + caption.trimmed());
    QMetaObject::invokeMethod(control.get(), "TVLDeleteQuery", Q_ARG(QString, sales + QStringLiteral(".tvl")));
    EXPECT_EQ(error(control.get()), 0) << errorText(control.get()).toStdString();
    EXPECT_FALSE(QFileInfo::exists(sales + QStringLiteral(".tvl")));
    EXPECT_EQ(host.deleted, (QStringList{other, sales}));
    EXPECT_EQ(designer->windowTitle(), caption);
    EXPECT_TRUE(isLoaded());
}

// Every list's errors, as the error table gives them: numbered from 0x80040000 as a signed
// 32-bit number, the source naming the operation.
TEST_F(HostOutcomes, TheListsReportTheirErrorsWithTheNumbersOfTheErrorTable)
{
    QObject* tables = catalog("Table");
    QObject* fields = catalog("Field");
    QObject* calc = control->property("TVLCalcFieldFunctions").value<QObject*>();
    QObject* functions = calc ? calc->property("Functions").value<QObject*>() : nullptr;
    ASSERT_TRUE(tables && fields && functions);
    QMetaObject::invokeMethod(functions, "Add", Q_ARG(QString, "LEFT()"), Q_ARG(QString, "L"));
    ASSERT_EQ(error(functions), 0);
    QString item;
    const struct {
        QObject* list;
        std::function<void()> call;
        int code;
        const char* source;
        const char* start;
    } cases[] = {
        {tables, [&] { QMetaObject::invokeMethod(tables, "Item", Q_RETURN_ARG(QString, item), Q_ARG(int, 4)); }, 1003,
         "Table Item", "4 is an invalid Index"},
        {fields,
         [&] { QMetaObject::invokeMethod(fields, "Add", Q_ARG(QString, "Ghost"), Q_ARG(QString, "NoSuchTable")); },
         1005, "Add Field", "NoSuchTable.Ghost is not a valid database field"},
        // The refusal names the field as the host gave it: a name in the Item form with no table,
        // a table whose name asks for quoting.
        {fields,
         [&] { QMetaObject::invokeMethod(fields, "Add", Q_ARG(QString, "Shippers.Phone"), Q_ARG(QString, "")); }, 1005,
         "Add Field", "Shippers.Phone is not a valid database field: no table name was given."},
        {fields,
         [&] { QMetaObject::invokeMethod(fields, "Add", Q_ARG(QString, "Ghost"), Q_ARG(QString, "Order Items")); },
         1005, "Add Field",
         "Order Items.Ghost is not a valid database field: the table list holds no table Order Items."},
        {fields, [&] { QMetaObject::invokeMethod(fields, "Remove", Q_ARG(QString, "Ghost"), Q_ARG(QString, "T")); },
         1006, "Remove Field", "T.Ghost does not exist"},
        {fields, [&] { QMetaObject::invokeMethod(fields, "Item", Q_RETURN_ARG(QString, item), Q_ARG(int, 2)); }, 1007,
         "Field Item", "2 is an invalid Index"},
        {functions,
         [&] { QMetaObject::invokeMethod(functions, "Add", Q_ARG(QString, "RIGHT()"), Q_ARG(QString, "l")); }, 1009,
         "Function - Add", "l Item Key already exists"},
        {functions,
         [&] { QMetaObject::invokeMethod(functions, "Item", Q_RETURN_ARG(QString, item), Q_ARG(QVariant, 5)); }, 1008,
         "Function : Item", "5 is an invalid Index"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        c.call();
        EXPECT_EQ(error(c.list), -2147221504LL + c.code);
        EXPECT_EQ(c.list->property("LastErrorSource").toString(), QString::fromLatin1(c.source));
        EXPECT_TRUE(errorText(c.list).startsWith(QString::fromLatin1(c.start))) << qPrintable(errorText(c.list));
    }
    int count = -1;
    QMetaObject::invokeMethod(fields, "Count", Q_RETURN_ARG(int, count));
    EXPECT_EQ(count, 0);  // the field of a table not listed was not added
    QMetaObject::invokeMethod(functions, "Item", Q_RETURN_ARG(QString, item), Q_ARG(QVariant, QStringLiteral("L")));
    EXPECT_EQ(item, QStringLiteral("LEFT()"));  // the name under the key is kept
}

// With '"' as the quoting characters: a field is stored under its table however the host names
// that table (as the table list holds it, as it added it, or part by part), also when the field
// is given as Item gives it; the designer offers every one of them.
TEST_F(HostOutcomes, FieldsAreStoredUnderTheListedTableWhateverFormNamesIt)
{
    control->setProperty("TVLLeftFieldorTableSpaceChr", QStringLiteral("\""));
    control->setProperty("TVLRightFieldorTableSpaceChr", QStringLiteral("\""));
    QObject* tables = catalog("Table");
    QObject* fields = catalog("Field");
    ASSERT_TRUE(tables && fields);
    QMetaObject::invokeMethod(tables, "Add", Q_ARG(QString, "Order Items"), Q_ARG(QString, "dbo"),
                              Q_ARG(QString, "Shop"));
    QString listed;
    QMetaObject::invokeMethod(tables, "Item", Q_RETURN_ARG(QString, listed), Q_ARG(int, 0));
    ASSERT_EQ(listed, QStringLiteral("Shop.dbo.\"Order Items\""));
    const struct {
        const char* field;
        const char* table;
        const char* stored;
    } cases[] = {
        {"Qty", "Shop.dbo.\"Order Items\"", "Shop.dbo.\"Order Items\".Qty"},
        {"Shop.dbo.\"Order Items\".Unit Price", "Shop.dbo.\"Order Items\"", "Shop.dbo.\"Order Items\".\"Unit Price\""},
        {"\"Order Items\".Discount", "Order Items", "Shop.dbo.\"Order Items\".Discount"},
        {"Line No", "Shop.dbo.Order Items", "Shop.dbo.\"Order Items\".\"Line No\""},
    };
    QStringList stored;
    for (const auto& c : cases) {
        QMetaObject::invokeMethod(fields, "Add", Q_ARG(QString, c.field), Q_ARG(QString, c.table), Q_ARG(int, 0));
        EXPECT_EQ(error(fields), 0) << c.field << ": " << errorText(fields).toStdString();
        QString item;
        QMetaObject::invokeMethod(fields, "Item", Q_RETURN_ARG(QString, item), Q_ARG(int, int(stored.size())));
        EXPECT_EQ(item, QString::fromUtf8(c.stored)) << c.field;
        stored << QString::fromUtf8(c.stored);
    }
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_TRUE(tvltest::pickIn(designer, "lstPMWTableSelection", listed));
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdPMWTableRight"));
    ASSERT_TRUE(tvltest::tabIn(designer, "TabDesigner", 2));
    EXPECT_EQ(tvltest::listEntries(designer, "lstPMWFieldFrom"), stored);
}

// One designer per thread: while the first control's designer is open, the second control's
// calls that would act on it fail with the reason, and its properties and its end leave it alone.
TEST_F(HostOutcomes, ASecondControlNeverActsOnTheDesignerTheFirstOpened)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    std::unique_ptr<QWidget> second = newControl();
    ASSERT_TRUE(second);
    Host other;  // the host's handlers of the second control
    ASSERT_TRUE(QObject::connect(
        second.get(), SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), &other,
        SLOT(onQueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), Qt::DirectConnection));
    ASSERT_TRUE(QObject::connect(second.get(), SIGNAL(TVLUnloaded(QString*)), &other, SLOT(onUnloaded(QString*)),
                                 Qt::DirectConnection));

    const struct {
        const char* method;
        std::function<void()> call;
    } refused[] = {
        {"TVLShowTarvell", [&] { QMetaObject::invokeMethod(second.get(), "TVLShowTarvell"); }},
        {"TVLCloseTarvell", [&] { QMetaObject::invokeMethod(second.get(), "TVLCloseTarvell", Q_ARG(bool, false)); }},
        {"TVLDisconnectConnection", [&] { QMetaObject::invokeMethod(second.get(), "TVLDisconnectConnection"); }},
        {"TVLSaveQuery",
         [&] {
             QMetaObject::invokeMethod(second.get(), "TVLSaveQuery", Q_ARG(bool, false),
                                       Q_ARG(QString, dir.filePath(QStringLiteral("Second"))));
         }},
        {"TVLGetQuerySQL",
         [&] {
             QString sql = QStringLiteral("x");
             QMetaObject::invokeMethod(second.get(), "TVLGetQuerySQL", Q_RETURN_ARG(QString, sql));
             EXPECT_EQ(sql, QString());
         }},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.method);
        r.call();
        EXPECT_EQ(error(second.get()), 5);
        EXPECT_EQ(second->property("LastErrorSource").toString(), QString::fromLatin1(r.method));
        EXPECT_TRUE(errorText(second.get())
                        .startsWith(QStringLiteral("Another control of this program has the "
                                                   "designer open")))
            << qPrintable(errorText(second.get()));
        EXPECT_TRUE(isLoaded());
        EXPECT_TRUE(designer->isVisible());
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Second.tvl"))));
    // Its properties keep their values without reaching the open designer.
    second->setProperty("TVLFormVisible", false);
    EXPECT_TRUE(designer->isVisible());
    EXPECT_FALSE(second->property("TVLFormVisible").toBool());
    // The second control's connection maker changes nothing while a designer is open, and says so.
    QObject* secondMaker = second->property("TVLMakeConnection").value<QObject*>();
    ASSERT_TRUE(secondMaker);
    QMetaObject::invokeMethod(secondMaker, "NewQuery",
                              Q_ARG(QVariantMap, (QVariantMap{{"ConnectionString", "Provider=SQLite;Data Source=" +
                                                                                       dir.filePath("other.db")}})));
    EXPECT_EQ(error(secondMaker), 5);
    EXPECT_TRUE(errorText(secondMaker).startsWith(QStringLiteral("A designer is open")))
        << qPrintable(errorText(secondMaker));

    // The first designer works on as before, and only its own host hears of it; the end of the
    // second control leaves it open.
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
    second.reset();
    EXPECT_TRUE(isLoaded());
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
    ASSERT_EQ(host.runs.size(), 2u);
    EXPECT_EQ(host.runs[1].records, 3);
    EXPECT_TRUE(other.runs.empty());
    close();
    EXPECT_EQ(host.unloaded, QStringList{QString()});
    EXPECT_TRUE(other.unloaded.isEmpty());
}

// A NewQuery that fails, in every form (a text that is no connection string, a file that is not
// there, a number where the text goes, a schema without tables), changes nothing: after a bound
// NewQuery its tables and open connection stay and a run runs; after a pending OpenQuery of a
// good saved query, the designer opens that query.
TEST_F(HostOutcomes, AFailingNewQueryChangesNothing)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    const QString sample = QStringLiteral("Provider=SQLite;Data Source=") + copy.path;
    const struct {
        const char* form;
        QVariantMap arguments;
        qint64 number;
    } failing[] = {
        {"garbage", {{"ConnectionString", "garbage"}, {"AutoPopulateTableCollection", true}}, 3001},
        {"a missing file",
         {{"ConnectionString", "Provider=SQLite;Data Source=" + dir.filePath(QStringLiteral("none.db"))},
          {"AutoPopulateTableCollection", true}},
         14},
        {"the number 42", {{"ConnectionString", 42}, {"AutoPopulateTableCollection", true}}, 3001},
        {"a schema without tables",
         {{"ConnectionString", sample}, {"AutoPopulateTableCollection", true}, {"TableSchema", "none"}},
         3021},
    };
    QObject* tables = catalog("Table");
    ASSERT_TRUE(tables);
    const auto tableCount = [&] {
        int count = -1;
        QMetaObject::invokeMethod(tables, "Count", Q_RETURN_ARG(int, count));
        return count;
    };
    const auto connectionState = [&] {
        QObject* connection = control->property("TVLConnectionObject").value<QObject*>();
        return connection ? connection->property("State").toInt() : -1;
    };
    const auto failEveryWay = [&] {
        for (const auto& f : failing) {
            SCOPED_TRACE(f.form);
            newQuery(f.arguments);
            EXPECT_EQ(error(maker), f.number) << errorText(maker).toStdString();
        }
    };

    bind(copy.path);
    ASSERT_EQ(tableCount(), 13);
    const QString active = control->property("TVLActiveConnectionString").toString();
    failEveryWay();
    EXPECT_EQ(tableCount(), 13);
    EXPECT_EQ(connectionState(), 1);
    EXPECT_EQ(control->property("TVLActiveConnectionString").toString(), active);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    EXPECT_EQ(tvltest::listEntries(designer, "lstPMWTableSelection").size(), 13);
    ASSERT_NO_FATAL_FAILURE(runShippers(designer));
    const QString statement = tvltest::selectText(designer);
    saveAs(dir.filePath(QStringLiteral("Shippers")));
    close();

    openQuery(dir.filePath(QStringLiteral("Shippers")));
    ASSERT_EQ(error(maker), 0) << errorText(maker).toStdString();
    failEveryWay();
    designer = show();
    ASSERT_TRUE(designer);
    EXPECT_EQ(tvltest::selectText(designer), statement);
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
    ASSERT_EQ(host.runs.size(), 2u);
    EXPECT_EQ(host.runs[1].number, 0) << host.runs[1].error.toStdString();
    EXPECT_EQ(host.runs[1].records, 3);
}

// NewQuery without a connection string falls back on the design-time connection of the control
// whose maker it is, never on another control's, whichever of them set its own last.
TEST_F(HostOutcomes, NewQueryFallsBackOnItsOwnControlsDesignTimeConnectionOnly)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    std::unique_ptr<QWidget> second = newControl();
    ASSERT_TRUE(second);
    QObject* secondMaker = second->property("TVLMakeConnection").value<QObject*>();
    ASSERT_TRUE(secondMaker);
    EXPECT_NE(secondMaker, maker);
    const auto connectionState = [&] {
        QObject* connection = control->property("TVLConnectionObject").value<QObject*>();
        return connection ? connection->property("State").toInt() : -1;
    };

    second->setProperty("TVLConnectionString", QStringLiteral("Provider=SQLite;Data Source=") + copy.path);
    newQuery({});
    EXPECT_EQ(error(maker), 5) << errorText(maker).toStdString();
    EXPECT_EQ(connectionState(), 0);

    control->setProperty("TVLConnectionString", QString());  // this control's (empty) one set last
    QMetaObject::invokeMethod(secondMaker, "NewQuery", Q_ARG(QVariantMap, QVariantMap()));
    EXPECT_EQ(error(secondMaker), 0) << errorText(secondMaker).toStdString();
    EXPECT_EQ(connectionState(), 1);
    newQuery({});
    EXPECT_EQ(error(maker), 5);
    EXPECT_EQ(connectionState(), 1);  // the second control's binding stays
    second->setProperty("TVLConnectionString", QString());
}

// A whole-number property takes a whole number only: a fraction, as a number or as text, is
// refused as 1e300 and a word are, and the property keeps its value; so are NewQuery's numbers.
TEST_F(HostOutcomes, AWholeNumberPropertyRefusesAFraction)
{
    const char* wholeNumbers[] = {
        "TVLCommandTimeout", "ConnectionTimeout", "TVLTableQualifier", "TVLChkSchema",
        "TVLChkCatalog",     "TVLFormTop",        "TVLFormLeft",       "TVLCriteriaValueMaxRecords"};
    const QVariant refused[] = {3.5, -0.5, QStringLiteral("2.5"), 1e300, QStringLiteral("nope")};
    for (const char* name : wholeNumbers) {
        SCOPED_TRACE(name);
        const QVariant before = control->property(name);
        for (const QVariant& value : refused) {
            control->setProperty(name, value);
            EXPECT_EQ(error(control.get()), 380) << value.toString().toStdString();
            EXPECT_EQ(control->property("LastErrorSource").toString(), QLatin1String(name));
            EXPECT_EQ(control->property(name), before);
        }
        control->setProperty(name, 1.0);  // a whole number, whatever its type
        EXPECT_EQ(error(control.get()), 0);
        EXPECT_EQ(control->property(name), QVariant(1));
    }
    for (const char* argument : {"ConnectTimeout", "MaxRecords"}) {
        newQuery({{"ConnectionString", "Provider=SQLite;Data Source=x.db"}, {argument, 3.5}});
        EXPECT_EQ(error(maker), 3001) << argument;
        EXPECT_TRUE(errorText(maker).contains(QLatin1String(argument))) << errorText(maker).toStdString();
    }
}

// One TVLQueryUnload per close: a handler that closes the designer itself (after setting Cancel,
// even) lets this close go on and is not asked again; Cancel alone keeps the designer open.
TEST_F(HostOutcomes, ClosingInsideTVLQueryUnloadRaisesItOnce)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    const struct {
        const char* how;
        std::function<void(QWidget* designer)> close;
    } closes[] = {
        {"TVLCloseTarvell(False)", [&](QWidget*) { close(); }},
        {"TVLCloseTarvell(True)",
         [&](QWidget*) { QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, true)); }},
        {"the close box", [](QWidget* designer) { designer->close(); }},
    };
    for (const auto& c : closes) {
        SCOPED_TRACE(c.how);
        bind(copy.path);
        QWidget* designer = show();
        ASSERT_TRUE(designer);
        host.closing.clear();
        host.onUnload = [](qint16* Cancel) { *Cancel = 1; };
        c.close(designer);
        EXPECT_EQ(host.closing, QStringList{"TVLQueryUnload"});
        ASSERT_TRUE(isLoaded());

        host.closing.clear();
        host.onUnload = [&](qint16* Cancel) {
            *Cancel = 1;
            QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, true));
        };
        c.close(designer);
        EXPECT_EQ(host.closing, (QStringList{"TVLQueryUnload", "TVLUnloaded"}));
        EXPECT_FALSE(isLoaded());
        EXPECT_EQ(error(control.get()), 0) << errorText(control.get()).toStdString();
        host.onUnload = nullptr;
    }
}

// Every set that changes a value is heard once, by the property's name (and by its partner's, when
// the set changes that too); with the designer open, the properties that act on it are heard when
// what they read changed, and the stored values, which did not change, leave nothing to save.
TEST_F(HostOutcomes, EverySetThatChangesAValueIsHeardOnce)
{
    const QStringList coupled = {"TVLAllowTableSelection", "TVLAllowJoinCreation", "TVLShowQueryResults",
                                 "TVLCreateQueryRecordset"};
    const QMetaObject* mo = control->metaObject();
    for (const auto& [name, value] : tvltest::controlDefaults()) {
        if (!mo->property(mo->indexOfProperty(name)).isWritable() || coupled.contains(QLatin1String(name))) continue;
        SCOPED_TRACE(name);
        // A whole number moves by 1, which keeps an enumeration's and a check box's 0 within its
        // range (0 to 2, 0 or 1).
        const QVariant changed = value.typeId() == QMetaType::Bool  ? QVariant(!value.toBool())
                                 : value.typeId() == QMetaType::Int ? QVariant(value.toInt() + 1)
                                                                    : QVariant(value.toString() + QStringLiteral("x"));
        host.changed.clear();
        control->setProperty(name, changed);
        EXPECT_EQ(host.changed, QStringList{QLatin1String(name)});
    }
    const struct {
        const char* name;
        bool value;
        QStringList heard;
    } pairs[] = {
        {"TVLAllowJoinCreation", false, {"TVLAllowJoinCreation"}},
        {"TVLAllowTableSelection", false, {"TVLAllowTableSelection", "TVLAllowJoinCreation"}},
        {"TVLAllowJoinCreation", true, {}},                            // refused: no tables to join
        {"TVLAllowTableSelection", true, {"TVLAllowTableSelection"}},  // joins come back off
        {"TVLAllowJoinCreation", true, {"TVLAllowJoinCreation"}},
        {"TVLAllowTableSelection", false, {"TVLAllowTableSelection", "TVLAllowJoinCreation"}},
        {"TVLAllowTableSelection", true, {"TVLAllowTableSelection", "TVLAllowJoinCreation"}},  // back on
        {"TVLCreateQueryRecordset", false, {"TVLCreateQueryRecordset", "TVLShowQueryResults"}},
        {"TVLCreateQueryRecordset", true, {"TVLCreateQueryRecordset"}},
        {"TVLShowQueryResults", true, {"TVLShowQueryResults"}},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.name);
        host.changed.clear();
        control->setProperty(p.name, p.value);
        EXPECT_EQ(host.changed, p.heard);
    }

    // The designer open, from a control with a new user's settings and nothing left to save.
    QMetaObject::invokeMethod(control.get(), "InitProperties");
    tvl::component::FilePropertyBag bag;
    bool written = false;
    QMetaObject::invokeMethod(control.get(), "WriteProperties", Q_RETURN_ARG(bool, written), Q_ARG(QObject*, &bag));
    ASSERT_TRUE(written);
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    ASSERT_TRUE(show());
    const struct {
        const char* name;
        QVariant value;
        QStringList heard;
    } live[] = {
        {"TVLFormTop", 3000, {"TVLFormTop"}},
        {"TVLFormLeft", 1200, {"TVLFormLeft"}},
        {"TVLEnableDataExportButton", false, {"TVLEnableDataExportButton"}},
        {"TVLDataExportBtnCaption", QStringLiteral("Save rows"), {"TVLDataExportBtnCaption"}},
        {"TVLDisableDefaultExportToExcel", true, {"TVLDisableDefaultExportToExcel"}},
        {"TVLMinWindowOnQueryExecution", true, {"TVLMinWindowOnQueryExecution"}},
        {"TVLShowQueryResults", false, {"TVLShowQueryResults"}},
        {"TVLCreateQueryRecordset", false, {"TVLCreateQueryRecordset"}},  // results were off already
        {"TVLFormVisible", false, {"TVLFormVisible"}},
        {"TVLFormTop", 3000, {}},  // where it stands already
    };
    for (const auto& l : live) {
        SCOPED_TRACE(l.name);
        host.changed.clear();
        control->setProperty(l.name, l.value);
        EXPECT_EQ(host.changed, l.heard);
        EXPECT_EQ(control->property(l.name).toString(), l.value.toString());
    }
    bool unsaved = true;
    QMetaObject::invokeMethod(control.get(), "PropertiesChanged", Q_RETURN_ARG(bool, unsaved));
    EXPECT_FALSE(unsaved);
}

}  // namespace

// TVLSaveQuery without the dialog under a name it cannot write shows nothing (the host is calling,
// no user may be there): the host reads 75 and the reason in the error properties, hears no
// QuerySaved, and a file already under that name stays as it was. A name that names no file is 5.
// The longest name the file system holds is saved and opens again: the query's members, whose
// names are longer, never become file names.
TEST_F(HostOutcomes, AHostsSaveThatCannotWriteShowsNothingAndKeepsThePreviousFile)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    // A name of 252 characters makes a file name of 256, which the file system does not hold.
    const QString tooLong = dir.filePath(QString(252, u'n'));
    const struct {
        const char* form;
        QString name;
        qint64 number;
        const char* reason;
    } failing[] = {
        {"a missing folder", dir.filePath(QStringLiteral("none/x")), 75, "No such file or directory"},
        {"a folder of /proc", QStringLiteral("/proc/none/x"), 75, "No such file or directory"},
        {"5,000 characters", dir.filePath(QString(5000, u'q')), 75, "File name too long"},
        {"a file name of 256 characters", tooLong, 75, "File name too long"},
        {"an empty name", QString(), 5, "names no file"},
        {"the extension alone", QStringLiteral(".tvl"), 5, "names no file"},
        {"a folder", dir.path() + QStringLiteral("/"), 5, "names no file"},
        {"a folder's extension alone", dir.filePath(QStringLiteral(".tvl")), 5, "names no file"},
    };
    for (const auto& f : failing) {
        SCOPED_TRACE(f.form);
        saveAs(f.name);
        EXPECT_EQ(error(control.get()), f.number) << errorText(control.get()).toStdString();
        EXPECT_EQ(control->property("LastErrorSource").toString(), QStringLiteral("TVLSaveQuery"));
        EXPECT_TRUE(errorText(control.get()).contains(QLatin1String(f.reason)))
            << errorText(control.get()).toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(boxes, QStringList());
        EXPECT_TRUE(host.saved.isEmpty());
        EXPECT_TRUE(isLoaded());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());

    // A name of 251 characters makes a file name of 255, which the file system holds: it replaces
    // the file there, is heard, clears the failure and opens again.
    const QString longest = dir.filePath(QString(251, u'n'));
    ASSERT_TRUE(tvltest::writeFile(longest + QStringLiteral(".tvl"), "previous"));
    saveAs(longest);
    EXPECT_EQ(error(control.get()), 0) << errorText(control.get()).toStdString();
    EXPECT_EQ(host.saved, QStringList{longest});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QString(251, u'n') + QStringLiteral(".tvl")});
    close();
    openQuery(longest);
    EXPECT_EQ(error(maker), 0) << errorText(maker).toStdString();
    designer = show();
    ASSERT_TRUE(designer);
    EXPECT_TRUE(tvltest::listEntries(designer, "lstPMWTableTo").contains(QStringLiteral("Shippers")));
    EXPECT_EQ(boxes, QStringList());
}

// A host that closes the designer from its QuerySaved handler: the save is kept and heard once, the
// designer closes, and the control answers the next call.
TEST_F(HostOutcomes, ClosingInsideQuerySavedKeepsTheSave)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    host.onSave = [&] { close(); };
    const QString name = dir.filePath(QStringLiteral("Shippers"));
    saveAs(name);
    host.onSave = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.saved, QStringList{name});
    EXPECT_TRUE(QFileInfo::exists(name + QStringLiteral(".tvl")));
    EXPECT_FALSE(isLoaded());
    EXPECT_EQ(boxes, QStringList());
    openQuery(name);
    EXPECT_EQ(error(maker), 0) << errorText(maker).toStdString();
}

// A number outside what it means is refused and the old value stays: a property set with 380, a
// NewQuery argument, in the named and the positional form, with 3001 and nothing changed.
TEST_F(HostOutcomes, AnOutOfRangeValueIsRefusedAndTheOldValueStays)
{
    const struct {
        const char* property;
        QVariant refused;
    } properties[] = {
        {"TVLTableQualifier", 99}, {"TVLTableQualifier", -1},          {"TVLCommandTimeout", -1},
        {"ConnectionTimeout", -5}, {"TVLCriteriaValueMaxRecords", -1},
    };
    for (const auto& p : properties) {
        SCOPED_TRACE(p.property);
        const QVariant before = control->property(p.property);
        control->setProperty(p.property, p.refused);
        EXPECT_EQ(error(control.get()), 380);
        EXPECT_EQ(control->property("LastErrorSource").toString(), QLatin1String(p.property));
        EXPECT_TRUE(errorText(control.get()).contains(p.refused.toString())) << errorText(control.get()).toStdString();
        EXPECT_EQ(control->property(p.property), before);
    }

    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QObject* tables = catalog("Table");
    ASSERT_TRUE(tables);
    const auto tableCount = [&] {
        int count = -1;
        QMetaObject::invokeMethod(tables, "Count", Q_RETURN_ARG(int, count));
        return count;
    };
    ASSERT_EQ(tableCount(), 13);
    const struct {
        const char* argument;
        qint32 refused;
    } arguments[] = {{"TableTypes", 99},     {"TableTypes", -1},     {"TableQualifier", 99},
                     {"ConnectTimeout", -1}, {"CommandTimeout", -1}, {"MaxRecords", -1}};
    const QString other = QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("other.db"));
    for (const auto& a : arguments) {
        SCOPED_TRACE(a.argument);
        newQuery({{"ConnectionString", other}, {"AutoPopulateTableCollection", true}, {a.argument, a.refused}});
        EXPECT_EQ(error(maker), 3001);
        EXPECT_TRUE(errorText(maker).contains(QLatin1String(a.argument))) << errorText(maker).toStdString();
        EXPECT_EQ(tableCount(), 13);
    }
    QMetaObject::invokeMethod(maker, "NewQuery", Q_ARG(QString, other), Q_ARG(QString, QString()),
                              Q_ARG(QString, QString()), Q_ARG(qint32, 60), Q_ARG(qint32, 60), Q_ARG(qint32, 99));
    EXPECT_EQ(error(maker), 3001);
    EXPECT_EQ(tableCount(), 13);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("other.db"))));  // never connected
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_NO_FATAL_FAILURE(runShippers(designer));
}

#include "HostOutcomesWidgetTest.moc"
