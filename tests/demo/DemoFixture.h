#pragma once
// The demonstration program's windows around the real control library, loaded by class name as
// the program loads it: a private registry file (the library beside the build's programs is
// registered into it on first use), the build's install folder, and the program's own message
// boxes, help viewer and desktop opener scripted. Message boxes and file dialogs of the library
// itself are real windows; ModalScript answers them.
#include "DesignerByName.h"
#include "ModalScript.h"
#include "TestSupport.h"
#include "demo/ControlLibrary.h"
#include "demo/frmDemo.h"
#include "demo/rules/DemoSettings.h"
#include "platform/ui/DesktopOpener.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"
#include "tests/support/StringPrinting.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tvltest {

inline QString buildPrograms() { return QStringLiteral(TVL_BINARY_DIR "/bin"); }

class DemoHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registryDir = new QTemporaryDir;
        qputenv("TVL_REGISTRY_FILE", registryDir->filePath(QStringLiteral("registry.ini")).toUtf8());
        library = new tvl::demo::ControlLibrary(buildPrograms());
    }
    static void TearDownTestSuite()
    {
        delete library;
        qunsetenv("TVL_REGISTRY_FILE");
        delete registryDir;
    }

    void SetUp() override
    {
        context.settings = tvl::demo::DefaultDemoSettings(buildPrograms());
        context.library = library;
    }

    // A host window as the start window opens it, shown.
    std::unique_ptr<tvl::demo::frmDemo> openHost()
    {
        auto window = std::make_unique<tvl::demo::frmDemo>(context);
        EXPECT_TRUE(window->hasControl()) << window->loadError().toStdString();
        window->show();
        return window;
    }

    static QVariant controlProperty(tvl::demo::frmDemo& w, const char* name)
    {
        return w.TVLv3Example() ? w.TVLv3Example()->property(name) : QVariant();
    }

    static QStringList failuresOf(const ModalScript& s) { return s.failures(); }

    static QTemporaryDir* registryDir;
    static tvl::demo::ControlLibrary* library;

    tvl::demo::DemoContext context;
    tvl::ui::ScriptedMessageBox msg;
    tvl::ui::ServiceOverride<tvl::ui::MessageBoxService> msgGuard{msg};
    tvl::ui::RecordingHelpViewer help;
    tvl::ui::ServiceOverride<tvl::ui::HelpViewerService> helpGuard{help};
    tvl::ui::RecordingDesktopOpener opener;
    tvl::ui::ServiceOverride<tvl::ui::DesktopOpenerService> openerGuard{opener};
};

inline QTemporaryDir* DemoHost::registryDir = nullptr;
inline tvl::demo::ControlLibrary* DemoHost::library = nullptr;

}  // namespace tvltest

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
