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

#include <QFileInfo>
#include <QLibrary>
#include <QMetaProperty>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace tvl::component;

namespace {

using EntryPoint = HResult (*)();
using GetClassObject = HResult (*)(const char*, const char*, void**);

const QString kLibraryPath = QStringLiteral(TVL_BINARY_DIR "/bin/libTVLv3.so");

class ControlHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registryDir = new QTemporaryDir;
        qputenv("TVL_REGISTRY_FILE", registryDir->filePath(QStringLiteral("registry.ini")).toUtf8());
        library = new QLibrary(kLibraryPath);
    }
    static void TearDownTestSuite()
    {
        qunsetenv("TVL_REGISTRY_FILE");
        delete library;  // does not unload: the plugin stays resident
        delete registryDir;
    }
    template <class F>
    static F entry(const char* name)
    {
        return reinterpret_cast<F>(library->resolve(name));
    }
    // Creates the control through the registry, as a host does.
    std::unique_ptr<QWidget> create()
    {
        QWidget* w = loader.createControl(QString(kControlClassName));
        EXPECT_NE(w, nullptr) << loader.errorString().toStdString();
        return std::unique_ptr<QWidget>(w);
    }

    static QTemporaryDir* registryDir;
    static QLibrary* library;
    ControlLoader loader;
};
QTemporaryDir* ControlHost::registryDir = nullptr;
QLibrary* ControlHost::library = nullptr;

}  // namespace

TEST_F(ControlHost, RegistrationIsFoundByTheLoaderAndRemovedAgain)
{
    ASSERT_TRUE(QFileInfo::exists(kLibraryPath));
    auto doRegister = entry<EntryPoint>("DllRegisterServer");
    auto doUnregister = entry<EntryPoint>("DllUnregisterServer");
    ASSERT_NE(doRegister, nullptr) << library->errorString().toStdString();
    ASSERT_NE(doUnregister, nullptr);

    ASSERT_EQ(doRegister(), S_OK);
    const registry::Entry e = registry::find(kControlClassName);
    EXPECT_EQ(e.classId, kControlClassId);
    EXPECT_EQ(e.libraryPath, QFileInfo(kLibraryPath).canonicalFilePath());
    EXPECT_NE(create(), nullptr);

    ASSERT_EQ(doUnregister(), S_OK);
    EXPECT_TRUE(registry::find(kControlClassName).className.isEmpty());
    ControlLoader another;
    EXPECT_EQ(another.createControl(QString(kControlClassName)), nullptr);

    // The same through the loader's set-up helpers.
    ASSERT_TRUE(ControlLoader::registerLibrary(kLibraryPath));
    EXPECT_FALSE(registry::find(kControlClassName).className.isEmpty());
    ASSERT_TRUE(ControlLoader::unregisterLibrary(kLibraryPath));
    EXPECT_TRUE(registry::find(kControlClassName).className.isEmpty());
    EXPECT_FALSE(ControlLoader::registerLibrary(registryDir->filePath(QStringLiteral("none.so"))));
    ASSERT_EQ(doRegister(), S_OK);  // for the other tests
}

TEST_F(ControlHost, ReadsEveryDefaultAndSetsEveryPropertyByName)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    EXPECT_TRUE(QMetaObject::invokeMethod(control.get(), "InitProperties"));
    for (const auto& [name, value] : tvltest::controlDefaults()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(tvltest::sameValue(control->property(name), value));
    }

    // Every writable property takes a new value of its kind and reads it back. The coupled pair
    // and the results pair are left to their own tests, since each changes the other.
    const QStringList coupled = {"TVLAllowTableSelection", "TVLAllowJoinCreation", "TVLShowQueryResults",
                                 "TVLCreateQueryRecordset"};
    const QMetaObject* mo = control->metaObject();
    int set = 0;
    for (const auto& [name, value] : tvltest::controlDefaults()) {
        const QMetaProperty p = mo->property(mo->indexOfProperty(name));
        if (!p.isWritable() || coupled.contains(QLatin1String(name)))
            continue;
        SCOPED_TRACE(name);
        QVariant changed;
        if (value.typeId() == QMetaType::Bool)
            changed = !value.toBool();
        else if (value.typeId() == QMetaType::Int)
            changed = value.toInt() + 3;
        else
            changed = value.toString() + QStringLiteral("x");
        ASSERT_TRUE(control->setProperty(name, changed));
        EXPECT_TRUE(tvltest::sameValue(control->property(name), changed));
        ++set;
    }
    EXPECT_EQ(set, int(tvltest::controlDefaults().size()) - 5);  // all but 4 coupled and 1 read-only

    control->setProperty("TVLAllowTableSelection", false);
    EXPECT_FALSE(control->property("TVLAllowJoinCreation").toBool());
}

TEST_F(ControlHost, ABagRoundTripsThroughAFile)
{
    ASSERT_EQ(entry<EntryPoint>("DllRegisterServer")(), S_OK);
    std::unique_ptr<QWidget> first = create();
    ASSERT_TRUE(first);
    QMetaObject::invokeMethod(first.get(), "InitProperties");
    first->setProperty("TVLLikeOperator", QStringLiteral("*"));
    first->setProperty("TVLAllowJoinCreation", false);
    first->setProperty("TVLFormLeft", 10);

    FilePropertyBag bag;
    bool ok = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(first.get(), "WriteProperties", Q_RETURN_ARG(bool, ok), Q_ARG(QObject*, &bag)));
    ASSERT_TRUE(ok);
    const QString path = registryDir->filePath(QStringLiteral("host-bag.json"));
    ASSERT_TRUE(bag.Save(path).isOk());

    FilePropertyBag loaded;
    ASSERT_TRUE(loaded.Load(path).isOk());
    loaded.remove(QStringLiteral("TVLDateFormat"));  // a key missing from the bag reads its default
    std::unique_ptr<QWidget> second = create();
    ASSERT_TRUE(QMetaObject::invokeMethod(second.get(), "ReadProperties", Q_RETURN_ARG(bool, ok), Q_ARG(QObject*, &loaded)));
    ASSERT_TRUE(ok);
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
    EXPECT_EQ(canUnload(), S_OK);

    std::unique_ptr<QWidget> control = create();
    ASSERT_TRUE(control);
    EXPECT_EQ(canUnload(), S_FALSE);

    auto* safety = qobject_cast<IObjectSafety*>(control.get());
    ASSERT_NE(safety, nullptr);
    const QUuid bagId = QUuid::fromString(QString(IID_IPersistPropertyBag));
    quint32 supported = 0, enabled = 9;
    EXPECT_EQ(safety->GetInterfaceSafetyOptions(&bagId, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, 3u);
    EXPECT_EQ(enabled, 0u);  // this host did not opt in

    void* object = nullptr;
    const QByteArray lowerId = QString(kControlClassId).toLower().mid(1, 36).toLatin1();
    EXPECT_EQ(getClassObject(lowerId.constData(), TVL_CONTROL_FACTORY_IID, &object), S_OK);
    auto* factory = static_cast<ControlFactoryInterface*>(object);
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, loader.factoryFor(QString(kControlClassName)));
    EXPECT_EQ(factory->controlClassNames(), QStringList{QString(kControlClassName)});
    EXPECT_EQ(getClassObject("{00000000-0000-0000-0000-000000000001}", nullptr, &object), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    EXPECT_EQ(getClassObject(lowerId.constData(), "other", &object), E_NOINTERFACE);
    EXPECT_EQ(getClassObject(lowerId.constData(), nullptr, nullptr), E_POINTER);

    control.reset();
    EXPECT_EQ(canUnload(), S_OK);
}
