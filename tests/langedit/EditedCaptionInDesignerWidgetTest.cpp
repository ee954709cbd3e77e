// A caption translated in the editor and saved is what the designer shows when the host points it
// at the saved file.
#include "../designer/window/DesignerFixture.h"
#include "LanguageFileCopy.h"

#include "langedit/frmUIlang.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/TabStrip.h"

#include <QTemporaryDir>

using namespace tvl;

namespace {

class EditedCaption : public tvltest::DesignerHost {};

}  // namespace

TEST_F(EditedCaption, TheDesignerShowsTheCaptionSavedByTheEditor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Deutsch.dat"));
    ASSERT_TRUE(tvltest::writeBytes(path, tvltest::readBytes(tvltest::defaultLanguageFile())));
    {
        langedit::frmUIlang editor(dir.path());
        files.answer(path);
        editor.Form_Load();
        ui::DataGrid& grid = *editor.ui().dgrLang;
        int row = -1;
        for (int r = 0; r < grid.model()->rowCount() && row < 0; ++r)
            if (grid.model()->value(r, 4).toString() == QStringLiteral("Main Tab 3 - Build Query")) row = r;
        ASSERT_GE(row, 0);
        ASSERT_TRUE(grid.model()->setData(grid.model()->index(row, 7), QStringLiteral("Abfrage")));
        editor.ui().cmdSave->click();
        ASSERT_TRUE(editor.document().mSaved);
    }

    set("TVLLanguageDatFileLocation", path);
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->ui().TabDesigner->TabCaption(3), QStringLiteral(" Abfrage"));
    EXPECT_EQ(f->ui().TabDesigner->TabCaption(2), QStringLiteral(" Select Fields"));
}
