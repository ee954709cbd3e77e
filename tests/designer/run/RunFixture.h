#pragma once
// A host around the designer for query runs: the control's run events logged with their
// arguments, and a way to act while a run waits (press Stop, close the designer).
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/window/SqlWindowHelpers.h"
#include "tests/designer/window/WhileWaiting.h"

#include "control/RecordsetObject.h"
#include "designer/run/QueryRun.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <functional>

namespace tvltest {

struct Executed {
    qint32 number = 0;
    QString error;
    QString sql;
    int state = -1;       // of the results the host received
    qint64 records = -1;  // their RecordCount (-1 when not open)
};

class RunHost : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        using C = tvl::control::Tarvellv3;
        QObject::connect(
            ctl.get(), &C::BeforeQueryExecution, ctl.get(),
            [this] { events << QStringLiteral("BeforeQueryExecution"); }, Qt::DirectConnection);
        QObject::connect(
            ctl.get(), &C::QueryExecuted, ctl.get(),
            [this](qint32* number, QString* error, QString* sql, QSharedPointer<QObject> results) {
                Executed e{*number, *error, *sql};
                if (auto* rs = qobject_cast<tvl::RecordsetObject*>(results.data())) {
                    e.state = rs->State();
                    e.records = e.state == tvl::adStateOpen ? rs->RecordCount() : -1;
                }
                executed.push_back(e);
                events << QStringLiteral("QueryExecuted");
                if (onExecuted) onExecuted();
            },
            Qt::DirectConnection);
    }

    // The designer on the sample database with the Shippers table and all its fields chosen, on
    // the Build Query tab.
    tvl::window::frmDesigner* showShippers()
    {
        connectBound();
        tvl::window::frmDesigner* f = show();
        if (!f) return nullptr;
        tvl::window::DesignerUi& ui = f->ui();
        chooseTables(ui, {QStringLiteral("Shippers")});
        ui.TabDesigner->setTab(2);
        ui.cmdPMWFieldRightAll->click();
        ui.TabDesigner->setTab(3);
        return f;
    }

    // The scratch pad's text as the run source (the pad's tab handler sets it so).
    static void padText(const QString& sql) { tvl::G().gScratchSQL = sql; }

    static void execute(tvl::window::frmDesigner* f) { f->queryRun().cmdRunQuery_Click(0); }

    // Presses Execute and, while the run waits, does `then` once `when` holds (WhileWaiting.h;
    // Stop when it never does).
    bool executeAndWhileRunning(tvl::window::frmDesigner* f, const std::function<bool()>& when,
                                const std::function<void()>& then)
    {
        return whileWaiting(
            f, [f] { execute(f); }, when, then, [f] { f->queryRun().cmdRunQuery_Click(1); });
    }

    static bool stopShown(tvl::window::frmDesigner* f) { return !f->ui().cmdRunQuery[1]->isHidden(); }
    static QString status(tvl::window::frmDesigner* f) { return f->ui().stbTVL->PanelText(1); }

    std::vector<Executed> executed;
    std::function<void()> onExecuted;
};

}  // namespace tvltest

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}
