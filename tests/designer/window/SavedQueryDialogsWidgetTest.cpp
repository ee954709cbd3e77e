// The file dialogs of saved queries offer "tvl(*.tvl)" as their one file type.
#include "DesignerFixture.h"
#include "tests/support/StringPrinting.h"

using namespace tvl;
using tvltest::DesignerHost;

TEST_F(DesignerHost, SaveAndOpenDialogsOfferTheQueryFileType)
{
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    files.cancel();
    ctl->TVLSaveQuery(true);
    ASSERT_EQ(files.asked().size(), 1u);
    EXPECT_EQ(files.asked()[0].kind, ui::FileDialogRequest::Save);
    EXPECT_EQ(files.asked()[0].nameFilters.join(u'|'), QStringLiteral("tvl(*.tvl)"));

    G().gSilentUnload = true;
    f->Unload();
    flushDeletes();
    ASSERT_FALSE(IsDesignerLoaded());

    // A saved query without a name: the designer's load asks for it.
    ASSERT_TRUE(G().gMakeConnection->tryOpenQuery(QString(), QString()).isOk());
    files.cancel();
    show();
    ASSERT_EQ(files.asked().size(), 2u);
    EXPECT_EQ(files.asked()[1].kind, ui::FileDialogRequest::Open);
    EXPECT_EQ(files.asked()[1].nameFilters.join(u'|'), QStringLiteral("tvl(*.tvl)"));
}
