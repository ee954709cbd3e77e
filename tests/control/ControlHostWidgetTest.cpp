// A host's view: the control library is registered, found through the per-user registry file,
// loaded as a plugin and driven through the meta-object system only. Nothing of the control
// is linked into this program; it uses only the header-only host side of the component layer.
#include "ControlTestSupport.h"
#include "platform/component/ComponentIds.h"
#include "platform/component/ComponentResults.h"
#include "platform/component/ControlLoader.h"
#include "platform/component/FilePropertyBag.h"
#include "platform/component/ObjectSafety.h"
#include "platform/component/RegistryFile.h"
#include "tests/demo/DesignerByName.h"
#include "tests/support/TestSupport.h"

#include <QFileInfo>
#include <QApplication>
#include <QLibrary>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QSharedPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace tvl::component;

namespace {

using EntryPoint = HResult (*)();
using GetClassObject = HResult (*)(const char*, const char*, void**);

// The library is loaded by this absolute path, and registration records its canonical form, which
// the registration test compares against.
const QString kLibraryPath = QStringLiteral(TVL_BINARY_DIR "/bin/libTVLv3.so");

// The fixture shares one temporary registry file and one QLibrary across the whole suite, while
// each test gets a fresh ControlLoader. Registration done in one test stays in the shared file for
// the next. That is why each test registers again at its start, and why the registration test
// registers again at its end.
class ControlHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The temporary directory must outlive every test, because the registry file and the
        // round-trip bag file both live in it; it is deleted only in TearDownTestSuite.
        registryDir = new QTemporaryDir;
        // TVL_REGISTRY_FILE is set before any entry point of the library runs, so registration and
        // lookup in these tests go through a file inside the temporary directory.
        qputenv("TVL_REGISTRY_FILE", registryDir->filePath(QStringLiteral("registry.ini")).toUtf8());
        // Constructing a QLibrary does not load it; the first resolve() loads the library, so the
        // plugin enters the process only when a test first asks for an entry point.
        library = new QLibrary(kLibraryPath);
    }
    static void TearDownTestSuite()
    {
        // The variable is cleared before the directory holding the file it names is deleted.
        qunsetenv("TVL_REGISTRY_FILE");
        delete library;  // does not unload: the plugin stays resident
        delete registryDir;
    }
    template <class F>
    static F entry(const char* name)
    {
        // resolve() returns null for a missing symbol, so F is null in that case and callers
        // assert on it before calling. F must match the exported function's real signature,
        // because reinterpret_cast does no checking.
        return reinterpret_cast<F>(library->resolve(name));
    }
    // Creates the control through the registry, as a host does.
    std::unique_ptr<QWidget> create()
    {
        // The loader finds the class name in the registry file and creates the control from the
        // registered library. On failure it returns null and errorString() gives the reason.
        QWidget* w = loader.createControl(QString(kControlClassName));
        // EXPECT is used rather than ASSERT because gtest's fatal assertions need a void function.
        // The null pointer is still returned, so each caller follows with ASSERT_TRUE.
        EXPECT_NE(w, nullptr) << loader.errorString().toStdString();
        // The caller owns the control. Resetting this pointer is how the tests end a control and
        // then observe what outlives it.
        return std::unique_ptr<QWidget>(w);
    }

    static QTemporaryDir* registryDir;
    static QLibrary* library;
    // Each test has its own loader, so nothing one test's loader looked up is visible to the next
    // test.
    ControlLoader loader;
};
QTemporaryDir* ControlHost::registryDir = nullptr;
QLibrary* ControlHost::library = nullptr;

// A host that keeps only a plain pointer to the results of a run, connected by the documented
// signature of QueryExecuted.
class PlainPointerHost : public QObject {
    Q_OBJECT
public:
    // The host keeps only this raw pointer and no reference. Once the object it points to ends,
    // the pointer dangles; watched is the only way to tell.
    QObject* results = nullptr;
    QPointer<QObject> watched;
    int runs = 0;
public slots:
    // The slot's text must match the signal's text exactly for the string-based connect. The
    // shared pointer argument is a copy held only for the call, so after the call returns the host
    // holds no reference to the results.
    void onQueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject> QueryResults)
    {
        results = QueryResults.data();
        watched = results;
        ++runs;
    }
};

// The designer is found by object name among the top-level widgets, and only while it is visible.
// The same helper proves both the open after TVLShowTarvell and the close after TVLCloseTarvell.
QWidget* shownDesigner()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmDesigner") && w->isVisible()) return w;
    return nullptr;
}

}  // namespace

TEST_F(ControlHost, ObjectsReadAsPlainPointersStayValidWhileTheControlLives)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    QMetaObject::invokeMethod(control.get(), "InitProperties");
    // The copy gives NewQuery a database file to open; its path goes into the connection string
    // below.
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();

    // Each object read the way a host writes it: a plain pointer out of the property's temporary
    // value (which holds the only reference the read made), a QPointer, and a shared reference.
    struct Read {
        const char* property;
        // The raw pointer comes from a QVariant that is destroyed at the end of the statement, so
        // nothing read here keeps the object alive.
        QObject* plain = nullptr;
        QPointer<QObject> watched;
        // This is a separate read. If the control hands out a new object on each read, shared may
        // point elsewhere than plain.
        QSharedPointer<QObject> shared;
        QPointer<QObject> sharedWatched;
        // This flag decides the check after the control ends: a plain-read object survives only if
        // it is the one the host still shares.
        bool sameObject = false;  // both reads gave one object
    };
    std::vector<Read> reads;
    // Each call reads the property three separate times, once for each way a host might hold the
    // object, and records all of them for the checks after the close and after the control ends.
    const auto read = [&](const char* property) {
        Read r{property};
        r.plain = control->property(property).value<QObject*>();
        r.watched = control->property(property).value<QObject*>();
        r.shared = qSharedPointerFromVariant<QObject>(control->property(property));
        r.sharedWatched = r.shared.data();
        r.sameObject = r.plain == r.shared.data();
        EXPECT_NE(r.plain, nullptr) << property;
        reads.push_back(r);
        return r.plain;
    };
    // The connection maker is read first, because the connection and catalog objects have
    // something to show only after NewQuery has connected.
    QObject* maker = read("TVLMakeConnection");
    ASSERT_NE(maker, nullptr);
    // AutoPopulateTableCollection asks the connection to fill the table collection, which the
    // Count check below relies on being above zero.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        maker, "NewQuery",
        Q_ARG(QVariantMap, (QVariantMap{{"ConnectionString", "Provider=SQLite;Data Source=" + copy.path},
                                        {"AutoPopulateTableCollection", true}}))));
    // A LastErrorNumber of zero is taken as success; on failure the description is printed to
    // explain it.
    ASSERT_EQ(maker->property("LastErrorNumber").toLongLong(), 0)
        << maker->property("LastErrorDescription").toString().toStdString();
    QObject* connection = read("TVLConnectionObject");
    QObject* root = read("TVLTablesAndFields");
    QObject* calc = read("TVLCalcFieldFunctions");
    ASSERT_TRUE(connection && root && calc);
    // These child objects are read as plain pointers only and are not recorded in reads, so their
    // survival rests on their parents.
    QObject* tables = root->property("Table").value<QObject*>();
    QObject* functions = calc->property("Functions").value<QObject*>();
    ASSERT_TRUE(tables && functions);
    // A successful NewQuery leaves the shared connection in State 1, where a closed connection
    // reads 0.
    EXPECT_EQ(connection->property("State").toInt(), 1);
    // A function is added so that the emptying of this list by the designer's close can be seen at
    // the Count check further down.
    ASSERT_TRUE(QMetaObject::invokeMethod(functions, "Add", Q_ARG(QString, QStringLiteral("LEFT()"))));
    int tableCount = 0;
    ASSERT_TRUE(QMetaObject::invokeMethod(tables, "Count", Q_RETURN_ARG(int, tableCount)));
    EXPECT_GT(tableCount, 0);

    // A run in the designer, its results kept as a plain pointer only.
    PlainPointerHost host;
    // A direct connection runs the slot inside the emit, so the host has its pointer by the time
    // the click returns. The SIGNAL and SLOT texts must match the declared signatures, or connect
    // returns false.
    ASSERT_TRUE(QObject::connect(
        control.get(), SIGNAL(QueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), &host,
        SLOT(onQueryExecuted(qint32*, QString*, QString*, QSharedPointer<QObject>)), Qt::DirectConnection));
    ASSERT_TRUE(QMetaObject::invokeMethod(control.get(), "TVLShowTarvell"));
    QWidget* designer = shownDesigner();
    ASSERT_NE(designer, nullptr);
    // Choosing the whole Shippers table gives the run a query to execute.
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseWholeTable(designer, QStringLiteral("Shippers")));
    ASSERT_TRUE(tvltest::clickIn(designer, "cmdRunQuery", 0));  // returns when the run is done
    ASSERT_EQ(host.runs, 1);
    ASSERT_NE(host.results, nullptr);
    // The control's close must take the designer off screen, which shownDesigner confirms next.
    ASSERT_TRUE(QMetaObject::invokeMethod(control.get(), "TVLCloseTarvell", Q_ARG(bool, false)));
    ASSERT_EQ(shownDesigner(), nullptr);

    // Everything still answers after the designer has closed.
    for (const Read& r : reads) EXPECT_FALSE(r.watched.isNull()) << r.property;
    EXPECT_EQ(maker->property("LastErrorNumber").toLongLong(), 0);
    EXPECT_TRUE(connection->property("State").isValid());
    EXPECT_EQ(functions->property("Count").toInt(), 0);  // the close empties the list
    ASSERT_TRUE(QMetaObject::invokeMethod(tables, "Count", Q_RETURN_ARG(int, tableCount)));
    EXPECT_GT(tableCount, 0);
    EXPECT_NE(root->property("Table").value<QObject*>(), nullptr);
    EXPECT_NE(calc->property("Functions").value<QObject*>(), nullptr);
    // The results object answers too; its rows, which no host kept a reference to, closed with the
    // designer (a host that reads them longer keeps its shared reference).
    EXPECT_EQ(host.results->property("State").toInt(), 0);
    // The variable starts at true, so the expectation below shows that MoveFirst actually wrote
    // false.
    bool moved = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(host.results, "MoveFirst", Q_RETURN_ARG(bool, moved)));
    EXPECT_FALSE(moved);
    EXPECT_EQ(host.results->property("LastErrorNumber").toLongLong(), 3704);

    // The control's end lets go of what it kept; what the host shares stays with the host.
    control.reset();
    // Shared reads must survive. A plain read survives exactly when it was the same object as the
    // shared read. For example, if both reads of TVLMakeConnection gave one object, its watched
    // pointer stays set; if they differed, the plain one went with the control.
    for (const Read& r : reads) {
        EXPECT_FALSE(r.sharedWatched.isNull()) << r.property;
        EXPECT_EQ(r.watched.isNull(), !r.sameObject) << r.property;
    }
    // The results object had no shared reference outside the control once the slot returned, so it
    // ends with the control.
    EXPECT_TRUE(host.watched.isNull());
    // Dropping the host's shared references releases the last owners, so every watched object,
    // plain or shared, must now be gone.
    for (Read& r : reads) r.shared.reset();
    for (const Read& r : reads) EXPECT_TRUE(r.watched.isNull() && r.sharedWatched.isNull()) << r.property;
}

TEST_F(ControlHost, RegistrationIsFoundByTheLoaderAndRemovedAgain)
{
    // This precondition keeps a missing build output from showing up as a confusing null entry
    // point.
    ASSERT_TRUE(QFileInfo::exists(kLibraryPath));
    auto doRegister = entry<EntryPoint>("DllRegisterServer");
    auto doUnregister = entry<EntryPoint>("DllUnregisterServer");
    ASSERT_NE(doRegister, nullptr) << library->errorString().toStdString();
    ASSERT_NE(doUnregister, nullptr);

    ASSERT_EQ(doRegister(), S_OK);
    // find() looks the class name up in the suite's registry file; the entry records the class id
    // and the canonical library path.
    const registry::Entry e = registry::find(kControlClassName);
    EXPECT_EQ(e.classId, kControlClassId);
    EXPECT_EQ(e.libraryPath, QFileInfo(kLibraryPath).canonicalFilePath());
    EXPECT_NE(create(), nullptr);

    ASSERT_EQ(doUnregister(), S_OK);
    // After unregistering, find() returns an entry with an empty class name instead of failing.
    EXPECT_TRUE(registry::find(kControlClassName).className.isEmpty());
    // A loader that has created nothing must also fail, because the class name is no longer in the
    // registry file.
    ControlLoader another;
    EXPECT_EQ(another.createControl(QString(kControlClassName)), nullptr);

    // The same through the loader's set-up helpers.
    ASSERT_TRUE(ControlLoader::registerLibrary(kLibraryPath));
    EXPECT_FALSE(registry::find(kControlClassName).className.isEmpty());
    ASSERT_TRUE(ControlLoader::unregisterLibrary(kLibraryPath));
    EXPECT_TRUE(registry::find(kControlClassName).className.isEmpty());
    // Nothing named none.so exists in the temporary directory, so registration must report
    // failure.
    EXPECT_FALSE(ControlLoader::registerLibrary(registryDir->filePath(QStringLiteral("none.so"))));
    // The registry file is shared by the suite, and the other tests expect the class to be
    // registered.
    ASSERT_EQ(doRegister(), S_OK);  // for the other tests
}

TEST_F(ControlHost, ReadsEveryDefaultAndSetsEveryPropertyByName)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    EXPECT_TRUE(QMetaObject::invokeMethod(control.get(), "InitProperties"));
    // Each default from controlDefaults() is compared with sameValue(), so types that compare
    // differently through QVariant are handled in one place.
    for (const auto& [name, value] : tvltest::controlDefaults()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(tvltest::sameValue(control->property(name), value));
    }

    // Every writable property takes a new value of its kind and reads it back. The coupled pair
    // and the results pair are left to their own tests, since each changes the other.
    const QStringList coupled = {"TVLAllowTableSelection", "TVLAllowJoinCreation", "TVLShowQueryResults",
                                 "TVLCreateQueryRecordset"};
    // Properties are looked up by name through the meta-object, as a host does, with no
    // compile-time knowledge of the control.
    const QMetaObject* mo = control->metaObject();
    int set = 0;
    for (const auto& [name, value] : tvltest::controlDefaults()) {
        const QMetaProperty p = mo->property(mo->indexOfProperty(name));
        // Read-only properties and the four coupled ones are skipped, since setting one coupled
        // property changes its partner's read-back.
        if (!p.isWritable() || coupled.contains(QLatin1String(name))) continue;
        SCOPED_TRACE(name);
        QVariant changed;
        // The new value is derived from the type of the default. A bool is flipped, an int is
        // raised by one, and any other value is read as a string with "x" appended; for example, a
        // default of "'" is set to "'x".
        if (value.typeId() == QMetaType::Bool)
            changed = !value.toBool();
        else if (value.typeId() == QMetaType::Int)
            changed = value.toInt() + 1;  // keeps an enumeration's and a check box's 0 within its range
        else
            changed = value.toString() + QStringLiteral("x");
        // QObject::setProperty returns true for a declared property only when the write succeeds,
        // so a rejected value fails here.
        ASSERT_TRUE(control->setProperty(name, changed));
        EXPECT_TRUE(tvltest::sameValue(control->property(name), changed));
        ++set;
    }
    EXPECT_EQ(set, int(tvltest::controlDefaults().size()) - 5);  // all but 4 coupled and 1 read-only

    // This is the coupling the loop skipped: turning table selection off also turns join creation
    // off.
    control->setProperty("TVLAllowTableSelection", false);
    EXPECT_FALSE(control->property("TVLAllowJoinCreation").toBool());
}

TEST_F(ControlHost, ABagRoundTripsThroughAFile)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    std::unique_ptr<QWidget> first = create();
    ASSERT_TRUE(first);
    QMetaObject::invokeMethod(first.get(), "InitProperties");
    // Three values are set away from their defaults, so the round trip is checked on changed
    // values and not only on defaults.
    first->setProperty("TVLLikeOperator", QStringLiteral("*"));
    first->setProperty("TVLAllowJoinCreation", false);
    first->setProperty("TVLFormLeft", 10);

    FilePropertyBag bag;
    bool ok = false;
    // WriteProperties is called by name and receives the bag as a QObject*; its bool result says
    // whether the write succeeded.
    ASSERT_TRUE(
        QMetaObject::invokeMethod(first.get(), "WriteProperties", Q_RETURN_ARG(bool, ok), Q_ARG(QObject*, &bag)));
    ASSERT_TRUE(ok);
    // The bag file goes in the suite's temporary directory, so it is removed in TearDownTestSuite
    // with the registry file.
    const QString path = registryDir->filePath(QStringLiteral("host-bag.json"));
    ASSERT_TRUE(bag.Save(path).isOk());

    FilePropertyBag loaded;
    ASSERT_TRUE(loaded.Load(path).isOk());
    loaded.remove(QStringLiteral("TVLDateFormat"));  // a key missing from the bag reads its default
    std::unique_ptr<QWidget> second = create();
    ASSERT_TRUE(
        QMetaObject::invokeMethod(second.get(), "ReadProperties", Q_RETURN_ARG(bool, ok), Q_ARG(QObject*, &loaded)));
    ASSERT_TRUE(ok);
    // Every property of the second control must equal the first, including TVLDateFormat, because
    // the first control kept its default.
    for (const auto& [name, value] : tvltest::controlDefaults()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(second->property(name), first->property(name));
    }
    EXPECT_EQ(second->property("TVLDateFormat").toString(), QStringLiteral("yyyy-mm-dd h:mm:ss am/pm"));
}

TEST_F(ControlHost, SafetyAnswersAndTheLibraryEntryPoints)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    auto canUnload = entry<EntryPoint>("DllCanUnloadNow");
    auto getClassObject = entry<GetClassObject>("DllGetClassObject");
    ASSERT_NE(canUnload, nullptr);
    ASSERT_NE(getClassObject, nullptr);
    // With no control and no object of the library alive, DllCanUnloadNow reports S_OK; a live
    // control turns this into S_FALSE, and resetting it at the end restores S_OK.
    EXPECT_EQ(canUnload(), S_OK);

    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    EXPECT_EQ(canUnload(), S_FALSE);

    // qobject_cast to an interface type works only for interfaces declared to the meta-object
    // system, so this also checks that the control declares IObjectSafety.
    auto* safety = qobject_cast<IObjectSafety*>(control.get());
    ASSERT_NE(safety, nullptr);
    const QUuid bagId = QUuid::fromString(QString(IID_IPersistPropertyBag));
    // enabled starts at a nonzero value, so the zero checked below proves the call wrote the out
    // parameter.
    quint32 supported = 0, enabled = 9;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(&bagId, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 0u);  // this host did not opt in

    void* object = nullptr;
    // The class id is lowercased and the 36 characters after its first character are taken, which
    // drops the surrounding braces. A 38-character "{XXXXXXXX-...-XXXXXXXXXXXX}" gives the bare
    // lowercase form, so this shows DllGetClassObject accepts that form.
    const QByteArray lowerId = QString(kControlClassId).toLower().mid(1, 36).toLatin1();
    EXPECT_EQ(getClassObject(lowerId.constData(), TVL_CONTROL_FACTORY_IID, &object), S_OK);
    auto* factory = static_cast<ControlFactoryInterface*>(object);
    ASSERT_NE(factory, nullptr);
    // The factory returned by DllGetClassObject is the same object the loader uses for the
    // control's class name.
    EXPECT_EQ(factory, loader.factoryFor(QString(kControlClassName)));
    EXPECT_EQ(factory->controlClassNames(), (QStringList{QStringLiteral("TVLConnection"), QString(kControlClassName),
                                                         QStringLiteral("frmConnectionBuilder")}));
    // An unknown class id fails with CLASS_E_CLASSNOTAVAILABLE and clears the out pointer, which
    // the next line checks.
    EXPECT_EQ(getClassObject("{00000000-0000-0000-0000-000000000001}", nullptr, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // A known class with an unknown interface id gives E_NOINTERFACE, and a null out pointer gives
    // E_POINTER.
    EXPECT_EQ(getClassObject(lowerId.constData(), "other", &object), E_NOINTERFACE);
    EXPECT_EQ(getClassObject(lowerId.constData(), nullptr, nullptr), E_POINTER);

    control.reset();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(ControlHost, EveryMemberWithAHelpTextGivesItByName)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    const QMetaObject* mo = control->metaObject();
    // Help texts are stored as class info keyed by the member's name; a member without one yields
    // a null QString, which reads as empty.
    auto help = [mo](const char* member) {
        const int i = mo->indexOfClassInfo(member);
        return i < 0 ? QString() : QString::fromUtf8(mo->classInfo(i).value());
    };
    struct Case {
        const char* member;
        const char* text;
    };
    // The expected texts are kept character for character, including the doubled space, the
    // trailing space, the joined word and the closing CR LF, so any change to the stored text
    // fails.
    const Case cases[] = {
        {"TVLShowTarvell", "Launch Tarvell. (Please ensure that you make a connection either bound or unbound to TVL "
                           "using TVLMakeConnection, prior to running this method)."},
        {"TVLIsLoaded", "Check if TVL UI is loaded"},
        {"TVLAllowValueSearch", "Allow user to search for valid database values against the  connected database. "
                                "(Only available in bound mode)."},
        {"TVLAllowOpenSavedQuery", "Allow user to open saved queries from within TVL. "},
        {"TVLFormLeft", "Returns or sets the distance between the internal left edge of TVL form and the left edge of "
                        "itscontainer.\r\n"},
        {"TVLRightFieldorTableSpaceChr", "Character to add if Field or Table contains a space"},
        {"QueryModified", "Event fires whenever query SQL has been changed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        EXPECT_EQ(help(c.member), QString::fromUtf8(c.text));
    }
    EXPECT_FALSE(help("TVLAllowManualSQLEdit").isEmpty());

    // Every help text belongs to a member of the interface.
    auto isMember = [mo](const QByteArray& name) {
        if (mo->indexOfProperty(name) >= 0) return true;
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i)
            if (mo->method(i).name() == name) return true;
        return false;
    };
    // Starting at classInfoOffset() limits the check to class info declared by the control itself.
    for (int i = mo->classInfoOffset(); i < mo->classInfoCount(); ++i)
        EXPECT_TRUE(isMember(mo->classInfo(i).name())) << mo->classInfo(i).name();
    for (const char* none : {"TVLConnectionString", "TVLTableString", "TVLConnectionObject", "ConnectionComplete",
                             "TVLQueryUnload", "TVLDeleteQuery", "TVLExportResultsToExcel"})
        EXPECT_TRUE(help(none).isEmpty()) << none;
}

TEST_F(ControlHost, TheSharedConnectionIsReadByNameAndIsTheConnectionItself)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    QMetaObject::invokeMethod(control.get(), "InitProperties");
    const QMetaObject* mo = control->metaObject();
    const QMetaProperty p = mo->property(mo->indexOfProperty("TVLConnectionObject"));
    ASSERT_TRUE(p.isValid());
    // The property is declared without a setter, so a host can only read the connection.
    EXPECT_FALSE(p.isWritable());

    const QSharedPointer<QObject> before = qSharedPointerFromVariant<QObject>(control->property("TVLConnectionObject"));
    ASSERT_TRUE(before);
    EXPECT_EQ(before->property("State").toInt(), 0);  // closed, never missing
    // The plain read gives the same object as the shared read, so a host holding either form sees
    // one connection.
    EXPECT_EQ(control->property("TVLConnectionObject").value<QObject*>(), before.data());

    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    const QSharedPointer<QObject> maker = qSharedPointerFromVariant<QObject>(control->property("TVLMakeConnection"));
    ASSERT_TRUE(maker);
    const QString connectionString = QStringLiteral("Provider=SQLite;Data Source=") + copy.path;
    ASSERT_TRUE(QMetaObject::invokeMethod(
        maker.data(), "NewQuery",
        Q_ARG(QVariantMap, (QVariantMap{{"ConnectionString", connectionString}, {"Password", "secret"}}))));
    ASSERT_EQ(maker->property("LastErrorNumber").toLongLong(), 0);

    // Reading the QVariant with value<QSharedPointer<QObject>> gives the same kind of reference as
    // qSharedPointerFromVariant.
    const QSharedPointer<QObject> connection =
        control->property("TVLConnectionObject").value<QSharedPointer<QObject>>();
    ASSERT_TRUE(connection);
    EXPECT_EQ(connection->property("State").toInt(), 1);
    EXPECT_EQ(connection->property("Provider").toString(), QStringLiteral("SQLite"));
    EXPECT_TRUE(connection->property("ConnectionString").toString().contains(copy.path));
    EXPECT_FALSE(connection->property("ConnectionString").toString().contains(QStringLiteral("secret")));
    // The connection's string and the control's TVLActiveConnectionString must be the same value.
    EXPECT_EQ(connection->property("ConnectionString"), control->property("TVLActiveConnectionString"));
    // Read-only: nothing of it can be set.
    EXPECT_FALSE(connection->setProperty("ConnectionString", QStringLiteral("Provider=SQLite;Data Source=x")));
    EXPECT_FALSE(connection->setProperty("State", 0));
    EXPECT_EQ(connection->property("State").toInt(), 1);

    // Not a copy: the control's disconnect shows in the object the host holds.
    QMetaObject::invokeMethod(control.get(), "TVLDisconnectConnection");
    // The host's reference shows the change, so the control and the host share one connection
    // object.
    EXPECT_EQ(connection->property("State").toInt(), 0);
}

TEST_F(ControlHost, ObjectsAHostKeepsStayValidAfterTheControlEnds)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    QMetaObject::invokeMethod(control.get(), "InitProperties");
    // Every object is taken as a shared reference, so the host is a co-owner of everything read
    // below.
    auto take = [](const QVariant& v) { return qSharedPointerFromVariant<QObject>(v); };

    QSharedPointer<QObject> root = take(control->property("TVLTablesAndFields"));
    QSharedPointer<QObject> tables = take(root->property("Table"));
    const QSharedPointer<QObject> aliasTables = take(root->property("MapTableToDBTable"));
    const QSharedPointer<QObject> calc = take(control->property("TVLCalcFieldFunctions"));
    const QSharedPointer<QObject> functions = take(calc->property("Functions"));
    const QSharedPointer<QObject> maker = take(control->property("TVLMakeConnection"));
    const QSharedPointer<QObject> connection = take(control->property("TVLConnectionObject"));
    // The QPointers watch the objects without owning them, so they show whether the host's
    // references alone keep the objects alive.
    const QList<QPointer<QObject>> watched = {root.data(),      tables.data(), aliasTables.data(), calc.data(),
                                              functions.data(), maker.data(),  connection.data()};
    for (const auto& w : watched) ASSERT_FALSE(w.isNull());
    // A table added before the control ends must still be counted afterwards, which proves the
    // same collection survives with its contents.
    ASSERT_TRUE(QMetaObject::invokeMethod(tables.data(), "Add", Q_ARG(QString, QStringLiteral("Orders"))));

    control.reset();  // the control ends: it lets go of every object it made

    for (const auto& w : watched) EXPECT_FALSE(w.isNull());
    int count = -1;
    ASSERT_TRUE(QMetaObject::invokeMethod(tables.data(), "Count", Q_RETURN_ARG(int, count)));
    EXPECT_EQ(count, 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(functions.data(), "Add", Q_ARG(QString, QStringLiteral("Sum"))));
    EXPECT_EQ(functions->property("Count").toInt(), 1);
    EXPECT_EQ(functions->property("LastErrorNumber").toLongLong(), 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(maker.data(), "NewQuery"));
    EXPECT_EQ(maker->property("LastErrorNumber").toLongLong(), 5);  // it answers: no string to connect with
    EXPECT_EQ(connection->property("State").toInt(), 0);

    // A later control hands out the thread's new catalogs; the old root the host still drops
    // afterwards leaves them alone.
    std::unique_ptr<QWidget> next = create();
    ASSERT_TRUE(next);
    QMetaObject::invokeMethod(next.get(), "InitProperties");
    const QSharedPointer<QObject> newRoot = take(next->property("TVLTablesAndFields"));
    ASSERT_NE(newRoot.data(), root.data());
    const QSharedPointer<QObject> newTables = take(newRoot->property("Table"));
    ASSERT_NE(newTables.data(), tables.data());
    ASSERT_TRUE(QMetaObject::invokeMethod(newTables.data(), "Add", Q_ARG(QString, QStringLiteral("Customers"))));
    // Dropping the old tables and then the old root releases the host's last references to them.
    // The new catalogs must be untouched by that, so the new root still returns the new tables
    // with their one entry.
    tables.reset();
    root.reset();
    // watched[0] is the old root; it ends once the host lets go.
    EXPECT_TRUE(watched[0].isNull());
    EXPECT_EQ(newRoot->property("Table").value<QObject*>(), newTables.data());
    ASSERT_TRUE(QMetaObject::invokeMethod(newTables.data(), "Count", Q_RETURN_ARG(int, count)));
    EXPECT_EQ(count, 1);
}

TEST_F(ControlHost, TheLibraryStaysLoadedWhileAHostHoldsOneOfItsObjects)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    auto canUnload = entry<EntryPoint>("DllCanUnloadNow");
    ASSERT_NE(canUnload, nullptr);
    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    QSharedPointer<QObject> functions = qSharedPointerFromVariant<QObject>(control->property("TVLCalcFieldFunctions"));
    QSharedPointer<QObject> connection = qSharedPointerFromVariant<QObject>(control->property("TVLConnectionObject"));
    ASSERT_TRUE(functions);
    ASSERT_TRUE(connection);
    control.reset();
    // Each object the host holds keeps DllCanUnloadNow at S_FALSE; it reports S_OK only once the
    // last of them is released.
    EXPECT_EQ(canUnload(), S_FALSE);
    functions.reset();
    EXPECT_EQ(canUnload(), S_FALSE);
    connection.reset();
    EXPECT_EQ(canUnload(), S_OK);
}

TEST_F(ControlHost, TheControlsFactoryOpensItsPropertyPageAndTheBuilderByName)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    QMetaObject::invokeMethod(control.get(), "InitProperties");
    // This schema is what the property page should show once the control is handed to it below.
    control->setProperty("TVLTableSchema", QStringLiteral("sales"));
    // Only the control's class is registered: the page comes from the control's factory, not the loader.
    EXPECT_EQ(loader.createControl(QStringLiteral("TVLConnection")), nullptr);
    EXPECT_TRUE(loader.errorString().contains(QStringLiteral("not registered"))) << loader.errorString().toStdString();
    ControlFactoryInterface* factory = loader.factoryFor(QString(kControlClassName));
    ASSERT_NE(factory, nullptr);
    EXPECT_TRUE(factory->controlClassNames().contains(QStringLiteral("TVLConnection")));

    // Passing a null parent makes the page a top-level widget owned only by the unique_ptr.
    std::unique_ptr<QWidget> page(factory->createControl(QStringLiteral("TVLConnection"), nullptr));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("Database Connection Details"));
    // The page reads its values from the controls it is given, so txtSchema shows the schema set
    // on the control above.
    ASSERT_TRUE(page->setProperty("SelectedControls", QVariantList{QVariant::fromValue<QObject*>(control.get())}));
    EXPECT_EQ(page->findChild<QObject*>(QStringLiteral("txtSchema"))->property("text").toString(),
              QStringLiteral("sales"));
    page->findChild<QObject*>(QStringLiteral("txtSchema"))->setProperty("text", QStringLiteral("hr"));
    // Editing a field marks the page as changed; ApplyChanges then writes the value back to the
    // control.
    EXPECT_TRUE(page->property("Changed").toBool());
    bool applied = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "ApplyChanges", Q_RETURN_ARG(bool, applied)));
    EXPECT_TRUE(applied);
    EXPECT_EQ(control->property("TVLTableSchema").toString(), QStringLiteral("hr"));
    // What Apply wrote is the design-time connection this control's NewQuery falls back on.
    const tvltest::SampleCopy copy = tvltest::copySampleDatabase();
    // The schema is cleared and a design-time connection string is entered, so NewQuery with an
    // empty map has only that connection string to use.
    page->findChild<QObject*>(QStringLiteral("txtSchema"))->setProperty("text", QString());
    page->findChild<QObject*>(QStringLiteral("txtDesignerDataConnection"))
        ->setProperty("text", QStringLiteral("Provider=SQLite;Data Source=") + copy.path);
    ASSERT_TRUE(QMetaObject::invokeMethod(page.get(), "ApplyChanges", Q_RETURN_ARG(bool, applied)));
    EXPECT_TRUE(applied);
    QObject* maker = control->property("TVLMakeConnection").value<QObject*>();
    ASSERT_TRUE(maker);
    ASSERT_TRUE(QMetaObject::invokeMethod(maker, "NewQuery", Q_ARG(QVariantMap, QVariantMap())));
    EXPECT_EQ(maker->property("LastErrorNumber").toLongLong(), 0)
        << maker->property("LastErrorDescription").toString().toStdString();
    // The shared connection is open after NewQuery, which shows the applied connection string was
    // used.
    EXPECT_EQ(control->property("TVLConnectionObject").value<QObject*>()->property("State").toInt(), 1);
    control->setProperty("TVLConnectionString", QString());

    std::unique_ptr<QWidget> builder(factory->createControl(QStringLiteral("frmConnectionBuilder"), nullptr));
    ASSERT_TRUE(builder);
    // The builder returns the connection string unchanged, but fills Password only on OK, so the
    // password field stays empty here.
    builder->setProperty("ConnectionString", QStringLiteral("DSN=Sales;UID=ann;PWD=s3cret"));
    EXPECT_EQ(builder->property("ConnectionString").toString(), QStringLiteral("DSN=Sales;UID=ann;PWD=s3cret"));
    EXPECT_TRUE(builder->property("Password").toString().isEmpty()) << "nothing before OK";
}

#include "ControlHostWidgetTest.moc"
