// The SELECT text built from the selection tabs, and what the host hears of it: one QueryModified
// per changed text, one line, in database names; nothing for a bare "SELECT " or while another
// statement kind is chosen.
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/window/SqlWindowHelpers.h"

#include "core/TranslateAliasSQL.h"
#include "designer/panel/QueryPanel.h"
#include "designer/window/FieldSelectionTab.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace tvl;
using tvltest::DesignerHost;

namespace {

QString oneLine(QString s) { return s.replace(QStringLiteral("\r\n"), QStringLiteral(" ")); }

class QueryModifiedHost : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        QObject::connect(ctl.get(), &control::Tarvellv3::QueryModified, ctl.get(),
                         [this](QString* sql) { modified << *sql; }, Qt::DirectConnection);
    }
    QStringList modified;
};

TEST_F(QueryModifiedHost, SelectionTabsGiveTheSelectTextAndOneReportPerChange)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();

    tvltest::chooseTables(*f, {QStringLiteral("Shippers")});
    ui.TabDesigner->setTab(2);
    EXPECT_TRUE(modified.isEmpty()) << modified.join('|').toStdString();  // only "SELECT " so far
    ui.cmdPMWFieldRightAll->click();

    ui.TabDesigner->setTab(3);
    const QString sql = ui.txtSQL->text();
    EXPECT_EQ(sql, QStringLiteral("SELECT Shippers.ShipperID, Shippers.CompanyName, Shippers.Phone\r\nFROM Shippers\r\n"));
    EXPECT_FALSE(ui.txtSQL->isHidden());
    ASSERT_EQ(modified.size(), 1) << modified.join('|').toStdString();
    EXPECT_EQ(modified[0], oneLine(TranslateAliasSQL(sql, QStringLiteral("SELECT"))));
    EXPECT_FALSE(modified[0].contains(QLatin1Char('\r')) || modified[0].contains(QLatin1Char('\n')));

    // Rebuilding the same text tells the host nothing.
    f->panel().cmdSQLView_Click();
    ui.TabDesigner->setTab(2);
    ui.TabDesigner->setTab(3);
    EXPECT_EQ(modified.size(), 1) << modified.join('|').toStdString();

    // Another kind chosen: the SELECT text still follows the fields, but is not reported.
    ui.optSQLCom[2]->setValue(true);
    const qsizetype beforeDelete = modified.size();
    ui.TabDesigner->setTab(2);
    ASSERT_TRUE(tvltest::pick(ui.lstPMWFieldTo, QStringLiteral("Shippers.Phone")));
    f->fieldTab().cmdPMWFieldLeft_Click();
    ui.TabDesigner->setTab(3);
    EXPECT_FALSE(ui.txtSQL->text().contains(QStringLiteral("Phone")));
    for (qsizetype i = beforeDelete; i < modified.size(); ++i)
        EXPECT_FALSE(modified[i].startsWith(QStringLiteral("SELECT"))) << modified[i].toStdString();

    // Back to SELECT: its changed text is reported once.
    const qsizetype beforeSelect = modified.size();
    ui.optSQLCom[0]->setValue(true);
    ASSERT_EQ(modified.size(), beforeSelect + 1);
    EXPECT_EQ(modified.last(), oneLine(TranslateAliasSQL(ui.txtSQL->text(), QStringLiteral("SELECT"))));
    EXPECT_EQ(ui.TabSQL->Tab(), 0);
}

}  // namespace
