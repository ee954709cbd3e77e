#pragma once
// A host around the designer: a control instance with its events logged, scripted message boxes,
// file dialogs and help viewer, and the sample database as the bound connection.
#include "Screenshots.h"
#include "TestSupport.h"
#include "control/Tarvellv3.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "designer/window/DesignerWindowHooks.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/HelpViewer.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"

#include <QApplication>
#include <QDir>
#include <QMap>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace tvltest {

class DesignerHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        tvl::resetDesignerGlobalDeclarations();
        tvl::window::InstallDesignerWindowHooks();
        ctl = std::make_unique<tvl::control::Tarvellv3>();
        using C = tvl::control::Tarvellv3;
        QObject::connect(
            ctl.get(), &C::TVLQueryUnload, ctl.get(),
            [this](qint16* cancel, bool* executed) {
                events << QStringLiteral("TVLQueryUnload(%1)").arg(*executed ? "True" : "False");
                if (hostCancels > 0) {
                    --hostCancels;
                    *cancel = 1;
                }
            },
            Qt::DirectConnection);
        QObject::connect(
            ctl.get(), &C::TVLUnloaded, ctl.get(),
            [this](QString* error) { events << QStringLiteral("TVLUnloaded(%1)").arg(*error); }, Qt::DirectConnection);
        QObject::connect(
            ctl.get(), &C::OpenSavedQuery, ctl.get(), [this] { events << QStringLiteral("OpenSavedQuery"); },
            Qt::DirectConnection);
        QObject::connect(
            ctl.get(), &C::BeforeQuerySave, ctl.get(), [this] { events << QStringLiteral("BeforeQuerySave"); },
            Qt::DirectConnection);
    }

    void TearDown() override
    {
        if (tvl::window::frmDesigner* f = designer()) {
            tvl::G().gSilentUnload = true;
            f->Unload();
        }
        flushDeletes();
        ctl.reset();
        flushDeletes();
    }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Bound mode on a database file (the sample database unless told), every table in the
    // catalog, at most maxRecords rows per run (0: all).
    void connectBound(const QString& path = sampleDatabasePath(), long maxRecords = 0)
    {
        tvl::clsMakeConnection::NewQueryArgs args;
        args.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + path;
        args.AutoPopulateTableCollection = true;
        args.TableQualifier = tvl::clsMakeConnection::tqNone;
        args.MaxRecords = maxRecords;
        const tvl::Status s = tvl::G().gMakeConnection->tryNewQuery(args);
        ASSERT_TRUE(s.isOk()) << s.description().toStdString();
    }

    // Bound mode on the PostgreSQL test server: the tables of its public schema, names quoted
    // with double quotes.
    void connectPostgres(const QString& connectionString, const QMap<QString, QString>& pg)
    {
        ctl->InitProperties();
        set("TVLLeftFieldorTableSpaceChr", QStringLiteral("\""));
        set("TVLRightFieldorTableSpaceChr", QStringLiteral("\""));
        tvl::clsMakeConnection::NewQueryArgs args;
        args.ConnectionString = connectionString;
        args.UserName = pg[QStringLiteral("TVL_PG_USER")];
        args.Password = pg[QStringLiteral("TVL_PG_PASSWORD")];
        args.AutoPopulateTableCollection = true;
        args.TableTypes = tvl::clsMakeConnection::ttTablesOnly;
        args.TableSchema = QStringLiteral("public");
        args.TableQualifier = tvl::clsMakeConnection::tqNone;
        const tvl::Status s = tvl::G().gMakeConnection->tryNewQuery(args);
        ASSERT_TRUE(s.isOk()) << s.description().toStdString();
    }

    tvl::window::frmDesigner* show()
    {
        ctl->TVLShowTarvell();
        return designer();
    }
    static tvl::window::frmDesigner* designer() { return tvl::window::LoadedDesigner(); }

    // The open designer closed without a question, and the query saved as `name` opened into a new
    // one as a host opens it (OpenQuery of TVLMakeConnection, then TVLShowTarvell; an empty name
    // lets the user choose in the open dialog). The new designer, or nullptr.
    tvl::window::frmDesigner* reopenAsHost(const QString& name)
    {
        set("TVLPromptUserSave", false);
        if (designer()) QMetaObject::invokeMethod(ctl.get(), "TVLCloseTarvell", Q_ARG(bool, false));
        if (designer()) return nullptr;
        flushDeletes();
        QObject* maker = ctl->property("TVLMakeConnection").value<QObject*>();
        if (!maker) return nullptr;
        QMetaObject::invokeMethod(maker, "OpenQuery", Q_ARG(QString, name), Q_ARG(QString, QString()));
        QMetaObject::invokeMethod(ctl.get(), "TVLShowTarvell");
        // A modeless show returns to the host first; what the open tells the user comes once the
        // host's event loop runs.
        QCoreApplication::processEvents();
        return designer();
    }

    void set(const char* property, const QVariant& value)
    {
        ASSERT_TRUE(ctl->setProperty(property, value)) << property;
    }

    std::unique_ptr<tvl::control::Tarvellv3> ctl;
    QStringList events;
    int hostCancels = 0;
    tvl::ui::ScriptedMessageBox msg;
    tvl::ui::ServiceOverride<tvl::ui::MessageBoxService> msgGuard{msg};
    tvl::ui::ScriptedFileDialog files;
    tvl::ui::ServiceOverride<tvl::ui::FileDialogService> filesGuard{files};
    tvl::ui::RecordingHelpViewer help;
    tvl::ui::ServiceOverride<tvl::ui::HelpViewerService> helpGuard{help};
};

}  // namespace tvltest
