// The control's methods against the real designer window: the SQL read back from it, and the
// close through the control with the host's events.
#include "tests/designer/window/DesignerFixture.h"

#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/StringPrinting.h"

using tvltest::DesignerHost;

TEST_F(DesignerHost, SqlTextsOfTheOpenDesignerOnOneLine)
{
    EXPECT_EQ(ctl->TVLGetQuerySQL(), QString());
    EXPECT_EQ(ctl->TVLGetAliasQuerySQL(), QString());
    connectBound();
    tvl::window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(ctl->TVLIsLoaded());

    // The SELECT box as shown (CR LF line breaks) and the select list the generator wrote;
    // choosing the kind first, since its click rebuilds the box.
    f->ui().optSQLCom[0]->setValue(true);
    f->ui().txtSQL->setText(QStringLiteral("SELECT Orders.OrderID\r\nFROM Orders"));
    tvl::G().gSelectClause = QStringLiteral("SELECT Orders.OrderID");
    EXPECT_EQ(ctl->TVLGetAliasQuerySQL(), QStringLiteral("SELECT Orders.OrderID FROM Orders"));
    // No alias rows: only blanks change, one after the select list.
    EXPECT_EQ(ctl->TVLGetQuerySQL(), QStringLiteral("SELECT Orders.OrderID  FROM Orders"));

    f->ui().optSQLCom[2]->setValue(true);
    const QString del = ctl->TVLGetQuerySQL();
    EXPECT_FALSE(del.contains(QLatin1Char('\n')) || del.contains(QLatin1Char('\r'))) << del.toStdString();
    EXPECT_EQ(del, f->ui().txtSQLDelete->text().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));

    for (int kind : {3, 4}) {  // APPEND, MAKE TABLE
        f->ui().optSQLCom[size_t(kind)]->setValue(true);
        EXPECT_EQ(ctl->TVLGetQuerySQL(), QString()) << kind;
    }
}

TEST_F(DesignerHost, CloseThroughTheControlKeepsTheBridge)
{
    connectBound();
    ASSERT_NE(show(), nullptr);
    const auto bridge = tvl::G().gBridge;
    ctl->TVLCloseTarvell(false);
    flushDeletes();
    EXPECT_FALSE(ctl->TVLIsLoaded());
    EXPECT_TRUE(events.contains(QStringLiteral("TVLUnloaded()"))) << events.join(',').toStdString();
    EXPECT_EQ(tvl::G().gBridge, bridge);
    EXPECT_EQ(ctl->TVLGetQuerySQL(), QString());
    ctl->TVLCloseTarvell(false);
    EXPECT_FALSE(tvl::G().gBridge);
}
