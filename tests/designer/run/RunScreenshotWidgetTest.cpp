// Renders the query run into the folder named by TVL_SCREENSHOT_DIR (skipped without it): the
// Build Query tab with Stop and the progress bar while a statement runs, the results tab while
// rows are still coming, after a run with its success text, and with an error text. A look at the
// layout, not a check of it.
#include "RunFixture.h"

#include "core/DesignerGlobalDeclarations.h"
#include "platform/ui/ProgressBar.h"

using namespace tvl;
using tvltest::RunHost;

namespace {

TEST_F(RunHost, ScreenshotsOfARun)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    auto save = [&](QWidget* w, const QString& name) { tvltest::saveScreenshot(w, dir, name); };
    window::frmDesigner* f = showShippers();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();

    // Before the first row: the Build Query tab with Stop and the progress bar.
    padText(QStringLiteral("SELECT count(*) FROM [Order Details] AS a, [Order Details] AS b, Orders AS c"));
    executeAndWhileRunning(
        f, [&] { return stopShown(f) && ui.prgbTVL->Value() >= 40; },
        [&] {
            save(f, QStringLiteral("run-progress"));
            f->queryRun().cmdRunQuery_Click(1);
        });

    // Rows still coming: the results tab shows the first ones.
    padText(
        QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x AS \"Row Number\", "
                       "'row ' || x AS Label FROM c"));
    executeAndWhileRunning(
        f, [&] { return stopShown(f) && ui.dgrQueryResults->model()->rowCount() > 0 && ui.prgbTVL->Value() >= 30; },
        [&] {
            save(f, QStringLiteral("run-first-rows"));
            f->queryRun().cmdRunQuery_Click(1);
        });

    // A finished run: rows and the success text.
    padText(QStringLiteral(
        "SELECT o.OrderID, o.CustomerID, o.OrderDate, o.ShipName, o.ShipCity, o.Freight, l.\"Unit Price\"\r\n"
        "FROM Orders AS o JOIN \"Order Lines\" AS l ON l.OrderID = o.OrderID"));
    execute(f);
    save(f, QStringLiteral("run-results"));
    save(ui.txtSQLErrors, QStringLiteral("run-success-text"));

    // A rejected statement: the error text.
    padText(QStringLiteral("SELECT * FROM Ordrs"));
    execute(f);
    save(f, QStringLiteral("run-error"));
}

}  // namespace
