#pragma once
// What the host tests share: the control library registered by its path as a host registers it
// on its first start, and the user's steps a host test takes in the designer by name.
#include "platform/component/ComponentIds.h"
#include "platform/component/ControlLoader.h"
#include "tests/demo/DesignerByName.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>
#include <memory>

namespace tvltest {

// The fixture of a host test: the built library registered, for the life of the suite, in a
// registry file of the test's own, as a host registers it on its first start; and new controls
// made by the class name through the loader.
template <class Base = ::testing::Test>
class HostFixture : public Base {
public:
    static void SetUpTestSuite()
    {
        registryDir() = new QTemporaryDir;
        qputenv("TVL_REGISTRY_FILE", registryDir()->filePath(QStringLiteral("registry.ini")).toUtf8());
        ASSERT_TRUE(tvl::component::ControlLoader::registerLibrary(QStringLiteral(TVL_BINARY_DIR "/bin/libTVLv3.so")));
    }
    static void TearDownTestSuite()
    {
        qunsetenv("TVL_REGISTRY_FILE");
        delete registryDir();
        registryDir() = nullptr;
    }

protected:
    // A control as a new instance (InitProperties); null when the loader cannot make one.
    std::unique_ptr<QWidget> newControl()
    {
        std::unique_ptr<QWidget> made(loader.createControl(QString(tvl::component::kControlClassName)));
        EXPECT_TRUE(made) << loader.errorString().toStdString();
        if (made) QMetaObject::invokeMethod(made.get(), "InitProperties");
        return made;
    }

    tvl::component::ControlLoader loader;

private:
    static QTemporaryDir*& registryDir()
    {
        static QTemporaryDir* dir = nullptr;
        return dir;
    }
};

// The designer window shown on the screen, or null.
inline QWidget* visibleDesigner()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmDesigner") && w->isVisible()) return w;
    return nullptr;
}

// Opens the scratch pad and types the statement into it.
inline void typeIntoPad(QWidget* designer, const QString& sql)
{
    ASSERT_TRUE(clickIn(designer, "cmdEditSQL", 0));
    auto* pad = control<QTextEdit>(designer, "txtSQLScratchPad");
    ASSERT_TRUE(pad);
    pad->setPlainText(sql);
}

}  // namespace tvltest
