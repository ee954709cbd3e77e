// What a host hears of each outcome, written the way a host author writes it: the control library
// loaded by name, plain QObject* reads, signals connected by their documented signatures, and the
// designer used as its user would. Nothing here may wait on a message box: one that appears is
// closed by a watchdog and counted as a failure of the test that met it.
#include "platform/component/ComponentIds.h"
#include "platform/component/ControlLoader.h"
#include "platform/component/HostEventTypes.h"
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
#include <gtest/gtest.h>
#include <memory>

using namespace tvl::component;

namespace {

const QString kLibraryPath = QStringLiteral(TVL_BINARY_DIR "/bin/libTVLv3.so");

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
    QStringList unloaded;  // QueryLoadError of each TVLUnloaded
    QStringList saved;     // QueryName of each QuerySaved
    QStringList offered;   // values this host offers in a value search
    int searches = 0;

public slots:
    void onQueryExecuted(qint32* ErrorNumber, QString* Error, QString* SQL, QSharedPointer<QObject> QueryResults)
    {
        QObject* rs = QueryResults.data();
        const int state = rs ? rs->property("State").toInt() : -1;
        runs.push_back({*ErrorNumber, *Error, *SQL, state, state == 1 ? rs->property("RecordCount").toInt() : -1});
    }
    void onUnloaded(QString* QueryLoadError) { unloaded << *QueryLoadError; }
    void onSaved(QString* QueryName, QString*) { saved << *QueryName; }
    void onSearch(const QString&, QString*, tvl::clsValueCollection** ValueCollection)
    {
        ++searches;
        QObject* list = valueCollectionObject(*ValueCollection);
        for (const QString& v : offered) QMetaObject::invokeMethod(list, "AddValue", Q_ARG(QVariant, v));
    }
};

class HostOutcomes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registryDir = new QTemporaryDir;
        qputenv("TVL_REGISTRY_FILE", registryDir->filePath(QStringLiteral("registry.ini")).toUtf8());
        ASSERT_TRUE(ControlLoader::registerLibrary(kLibraryPath));
    }
    static void TearDownTestSuite()
    {
        qunsetenv("TVL_REGISTRY_FILE");
        delete registryDir;
    }

    void SetUp() override
    {
        control.reset(loader.createControl(QString(kControlClassName)));
        ASSERT_TRUE(control) << loader.errorString().toStdString();
        QMetaObject::invokeMethod(control.get(), "InitProperties");
        const auto direct = Qt::DirectConnection;
        ASSERT_TRUE(QObject::connect(
            control.get(), SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), &host,
            SLOT(onQueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), direct));
        ASSERT_TRUE(
            QObject::connect(control.get(), SIGNAL(TVLUnloaded(QString*)), &host, SLOT(onUnloaded(QString*)), direct));
        ASSERT_TRUE(QObject::connect(control.get(), SIGNAL(QuerySaved(QString*, QString*)), &host,
                                     SLOT(onSaved(QString*, QString*)), direct));
        ASSERT_TRUE(QObject::connect(control.get(),
                                     SIGNAL(SearchFieldValueCriteria(QString, QString*, tvl::clsValueCollection**)),
                                     &host, SLOT(onSearch(QString, QString*, tvl::clsValueCollection**)), direct));
        // A box that waits for a user would hang the host: close it and remember it.
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                boxes << box->property("text").toString();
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
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmDesigner") && w->isVisible()) return w;
        return nullptr;
    }
    void close() { QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, false)); }
    void saveAs(const QString& name)
    {
        QMetaObject::invokeMethod(control.get(), "TVLSaveQuery", Q_ARG(bool, false), Q_ARG(QString, name));
    }
    QObject* catalog(const char* list)
    {
        QObject* root = control->property("TVLTablesAndFields").value<QObject*>();
        return root ? root->property(list).value<QObject*>() : nullptr;
    }

    static QTemporaryDir* registryDir;
    ControlLoader loader;
    std::unique_ptr<QWidget> control;
    QObject* maker = nullptr;
    Host host;
    QTimer watchdog;
    QStringList boxes;
    QTemporaryDir dir;
};
QTemporaryDir* HostOutcomes::registryDir = nullptr;

TEST_F(HostOutcomes, ARunASaveAndTheReopenedQueryAsTheHostHearsThem)
{
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    bind(copy.path);
    QWidget* designer = show();
    ASSERT_TRUE(designer);
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));
    ASSERT_EQ(host.runs.size(), 1u);
    EXPECT_EQ(host.runs[0].number, 0) << host.runs[0].error.toStdString();
    EXPECT_EQ(host.runs[0].records, 3);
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
    EXPECT_EQ(error(fields), 0x800403ED);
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

}  // namespace

#include "HostOutcomesWidgetTest.moc"
