#pragma once
// The designer bound to a copy of the sample database, Orders chosen with OrderID and Freight
// output and the criterion Freight > 500 committed through the panel, on the Build Query tab.
// Every QueryModified the host hears is kept in `modified`; the value editor answers from a queue.
#include "tests/designer/targets/TargetsUser.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/support/DatabaseChecks.h"

#include "dialogs/DialogLauncher.h"
#include "platform/data/Connection.h"

namespace tvltest {

inline constexpr const char* kOrdersWhere = "WHERE (Orders.Freight > 500)";

class TargetsOnCopy : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();
        set("TVLRunTimeControlCaption", QStringLiteral("Designer"));
        ASSERT_NO_FATAL_FAILURE(connectBound(copy.path));
        f = show();
        ASSERT_NE(f, nullptr);
        chooseTables(*f, {QStringLiteral("Orders")});
        chooseFields(f->ui(), {QStringLiteral("Orders.OrderID"), QStringLiteral("Orders.Freight")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        PanelUser panel(f->ui());
        ASSERT_TRUE(panel.criterion(QStringLiteral("Freight"), QStringLiteral(">"), QStringLiteral("500")));
        QObject::connect(
            ctl.get(), &tvl::control::Tarvellv3::QueryModified, ctl.get(), [this](QString* sql) { modified << *sql; },
            Qt::DirectConnection);

        db = tvl::Connection::create();
        ASSERT_TRUE(db->Open(QStringLiteral("Provider=SQLite;Data Source=") + copy.path).isOk());
        expected = count(QStringLiteral("SELECT COUNT(*) FROM Orders WHERE Freight > 500"));
        total = count(QStringLiteral("SELECT COUNT(*) FROM Orders"));
        ASSERT_GT(expected, 1);
        ASSERT_LT(expected, total);
    }

    tvl::window::DesignerUi& ui() { return f->ui(); }
    long count(const QString& sql) { return countOf(db, sql); }
    long run(const QString& sql) { return affectedBy(db, sql); }

    SampleCopy copy = copySampleDatabase();
    tvl::window::frmDesigner* f = nullptr;
    tvl::ConnectionPtr db;
    long expected = 0;
    long total = 0;
    QStringList modified;
    tvl::dialogs::ScriptedDialogLauncher dialogs;
    tvl::dialogs::DialogLauncherOverride dialogsGuard{dialogs};
};

}  // namespace tvltest
