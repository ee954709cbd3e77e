// Renders the property page and the connection-string builder into the folder named by
// TVL_SCREENSHOT_DIR (skipped without it): the page listing the sample database with two tables
// chosen, and the builder on a SQLite file and on an ODBC driver with a failed test. A look at
// the layout, not a check of it.
#include "PageFixture.h"

#include "Screenshots.h"
#include "TestSupport.h"
#include "control/connectionbuilder/frmConnectionBuilder.h"
#include "platform/ui/OptionButton.h"

#include <QTableWidget>
#include <QTemporaryDir>

using namespace tvl;

namespace {

void save(QWidget* w, const QString& dir, const QString& name)
{
    w->show();
    tvltest::saveScreenshot(w, dir, name);
}

class Screenshots : public tvltest::PageFixture {};

TEST_F(Screenshots, PageAndBuilder)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    const tvltest::SampleCopy db = tvltest::copySampleDatabase();

    control->setTVLConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + db.path);
    control->setTVLCommandType(QStringLiteral("Both"));
    control->setTVLTableString(QStringLiteral(";Orders;Order Details"));
    open();
    ASSERT_TRUE(list("lstDesignerSelTables")->setListIndex(2).isOk());
    save(page.get(), dir, QStringLiteral("property-page"));
    text("txtDesignerDataConnection")->setText(QString());
    save(page.get(), dir, QStringLiteral("property-page-empty"));

    dialogs::frmConnectionBuilder sqlite;
    sqlite.setConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + db.path);
    save(&sqlite, dir, QStringLiteral("builder-sqlite"));

    dialogs::frmConnectionBuilder odbc;
    odbc.setConnectionString(QStringLiteral("Driver={PostgreSQL Unicode};Server=db.example.org;Database=sales;"
                                            "UID=report;PWD=s3cret;Port=5432;SSLmode=require"));
    odbc.findChild<QTableWidget*>(QStringLiteral("dgrSettings"))
        ->setItem(2, 0, new QTableWidgetItem(QStringLiteral("ConnSettings")));
    odbc.findChild<QTableWidget*>(QStringLiteral("dgrSettings"))
        ->setItem(2, 1, new QTableWidgetItem(QStringLiteral("SET search_path=sales;SET datestyle='ISO'")));
    odbc.cmdTest_Click();
    save(&odbc, dir, QStringLiteral("builder-odbc"));
}

}  // namespace
