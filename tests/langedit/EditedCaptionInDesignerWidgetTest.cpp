// A caption translated in the editor and saved is what the designer shows when the host points it
// at the saved file.
#include "../designer/window/DesignerFixture.h"
#include "LanguageFileCopy.h"

#include "langedit/frmUIlang.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/TabStrip.h"

#include <QLabel>
#include <QTemporaryDir>
#include <functional>

using namespace tvl;

namespace {

// The fixture adds nothing of its own; the test relies on the files, set, show and flushDeletes
// members it inherits from DesignerHost.
class EditedCaption : public tvltest::DesignerHost {};

using Shown = std::function<QString(const window::DesignerUi&)>;

// One row of the default file as the editor lists it (by its item), the translation typed in,
// where the designer shows it and what it shows there.
struct Case {
    // Matched against column 4 of the editor's grid, which is how the test finds the row to
    // translate.
    const char* item;
    // Put into column 7 of that row, the column that holds the local text of the UI Text view.
    const char* local;
    Shown shown;
    // Compared with what shown returns, and it need not equal local: the first case types
    // "Abfrage" and expects " Abfrage".
    const char* expected;
    // Checking a neighbour shows that the save changed one row only and did not copy the text onto
    // another caption.
    Shown untouched;  // a neighbour that keeps its English caption
    const char* english;
};

}  // namespace

TEST_F(EditedCaption, TheDesignerShowsTheCaptionsSavedByTheEditor)
{
    // Each case works on its own fresh copy of the default file. "UPDATE Tab 0 - SQL" can
    // therefore expect lblSetValue still to read "SET :", even though a later case translates that
    // label.
    const Case cases[] = {
        {"Main Tab 3 - Build Query", "Abfrage", [](const auto& ui) { return ui.TabDesigner->TabCaption(3); },
         " Abfrage", [](const auto& ui) { return ui.TabDesigner->TabCaption(2); }, " Select Fields"},
        {"UPDATE Tab 1 - Add SET Criteria", "[SET] Werte",
         [](const auto& ui) { return ui.TabSQLUpdate->TabCaption(1); }, "[SET] Werte",
         [](const auto& ui) { return ui.TabSQLUpdate->TabCaption(0); }, "SQL"},
        {"UPDATE Tab 0 - SQL", "Text", [](const auto& ui) { return ui.TabSQLUpdate->TabCaption(0); }, "Text",
         [](const auto& ui) { return ui.lblSetValue->text(); }, "SET :"},
        {"UPDATE SET Field Label", "Feld :", [](const auto& ui) { return ui.lblSetField->text(); },
         "Feld :", [](const auto& ui) { return ui.lblSetValue->text(); }, "SET :"},
        {"UPDATE SET Value Label", "Wert :", [](const auto& ui) { return ui.lblSetValue->text(); },
         "Wert :", [](const auto& ui) { return ui.lblSetField->text(); }, "Field :"},
        {"APPEND Tab 1 - Add APPEND Values", "&Zuordnung", [](const auto& ui) { return ui.TabAppend->TabCaption(1); },
         "&Zuordnung", [](const auto& ui) { return ui.TabAppend->TabCaption(0); }, "SQL"},
        {"APPEND Tab 0 - SQL", "Text", [](const auto& ui) { return ui.TabAppend->TabCaption(0); }, "Text",
         [](const auto& ui) { return ui.TabAppend->TabCaption(1); }, "&Add [APPEND] Values"},
        {"APPEND Mapping Field Label", "Feld :", [](const auto& ui) { return ui.lblAppendField->text(); },
         "Feld :", [](const auto& ui) { return ui.lblAppendTo->text(); }, "APPEND To :"},
        {"APPEND Mapping Target Label", "Nach :", [](const auto& ui) { return ui.lblAppendTo->text(); },
         "Nach :", [](const auto& ui) { return ui.lblAppendField->text(); }, "Field :"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        // A new temporary folder for each case, so no case sees the file saved by the one before.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Deutsch.dat"));
        ASSERT_TRUE(tvltest::writeBytes(path, tvltest::readBytes(tvltest::defaultLanguageFile())));
        {
            // The editor lives in an inner scope, so it is destroyed before the designer reads the
            // file it saved.
            langedit::frmUIlang editor(dir.path());
            // The open dialog's answer must be scripted before Form_Load, because Form_Load asks
            // for the file.
            files.answer(path);
            editor.Form_Load();
            ui::DataGrid& grid = *editor.ui().dgrLang;
            int row = -1;
            // The search stops at the first row whose item matches; row stays -1 when no row
            // matches.
            for (int r = 0; r < grid.model()->rowCount() && row < 0; ++r)
                if (grid.model()->value(r, 4).toString() == QString::fromUtf8(c.item)) row = r;
            ASSERT_GE(row, 0) << "the editor does not list the row";
            // Sets the model's data directly rather than typing, so only the saving path is under
            // test here.
            ASSERT_TRUE(grid.model()->setData(grid.model()->index(row, 7), QString::fromUtf8(c.local)));
            editor.ui().cmdSave->click();
            // Makes sure the save went through before the designer is pointed at the file.
            ASSERT_TRUE(editor.document().mSaved);
        }

        set("TVLLanguageDatFileLocation", path);
        // Opens the designer only after the setting names the saved copy, so its captions come
        // from that file.
        window::frmDesigner* f = show();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(c.shown(f->ui()), QString::fromUtf8(c.expected));
        EXPECT_EQ(c.untouched(f->ui()), QString::fromUtf8(c.english));
        G().gSilentUnload = true;
        // The designer is unloaded and pending deletions are flushed before the next case, so each
        // case opens a designer of its own.
        f->Unload();
        flushDeletes();
    }
}
