// The file dialogs of saved queries offer "tvl(*.tvl)" as their one file type and start in the
// folder where the user keeps queries.
#include "DesignerFixture.h"
#include "SqlWindowHelpers.h"
#include "platform/ui/DocumentFolder.h"
#include "tests/support/OwnHome.h"
#include "tests/support/StringPrinting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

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

// The Save and Delete buttons' dialogs start in the documents folder of a new user, then where
// the user last chose a query; a query the host opens by its path moves the start there.
TEST_F(DesignerHost, QueryDialogsStartInTheDocumentsFolderThenWhereTheLastQueryWas)
{
    const tvltest::OwnHome home;
    ui::ForgetDocumentFolder();
    const QString documents = home.documents();
    const QString mine = home.folder(QStringLiteral("work/queries"));
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    tvltest::chooseTables(f->ui(), {QStringLiteral("Shippers")});
    f->ui().TabDesigner->setTab(2);  // the field tab
    f->ui().cmdPMWFieldRightAll->click();
    f->ui().TabDesigner->setTab(3);  // the query tab, with the File buttons

    files.answer(QDir(mine).filePath(QStringLiteral("Sales")));
    QTest::mouseClick(f->ui().cmdSaveQuery, Qt::LeftButton);
    ASSERT_TRUE(QFileInfo(QDir(mine).filePath(QStringLiteral("Sales.tvl"))).isFile());
    files.cancel();
    QTest::mouseClick(f->ui().cmdDeleteQuery, Qt::LeftButton);
    ASSERT_EQ(files.asked().size(), 2u);
    EXPECT_EQ(files.asked()[0].folder, documents);
    EXPECT_EQ(files.asked()[1].folder, mine);

    G().gSilentUnload = true;
    f->Unload();
    flushDeletes();

    // The host keeps its queries elsewhere and opens one by its path.
    const QString hosts = home.folder(QStringLiteral("host queries"));
    const QString opened = QDir(hosts).filePath(QStringLiteral("Sales.tvl"));
    ASSERT_TRUE(QFile::copy(QDir(mine).filePath(QStringLiteral("Sales.tvl")), opened));
    ASSERT_TRUE(G().gMakeConnection->tryOpenQuery(opened, QString()).isOk());
    f = show();
    ASSERT_NE(f, nullptr);
    f->ui().TabDesigner->setTab(3);
    files.cancel();
    QTest::mouseClick(f->ui().cmdSaveQuery, Qt::LeftButton);
    ASSERT_EQ(files.asked().size(), 3u);
    EXPECT_EQ(files.asked()[2].folder, hosts);
    ui::ForgetDocumentFolder();
}
