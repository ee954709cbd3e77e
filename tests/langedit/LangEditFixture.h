#pragma once
// The editor's window over a fresh copy of the default language file, with scripted message boxes
// and open dialog, and a user's typing into the grid.
#include "LanguageFileCopy.h"
#include "langedit/frmUIlang.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <memory>

namespace tvltest {

// Types text into a cell of the grid as a user does (the cell's editor, then Enter).
inline void typeIntoCell(tvl::ui::DataGrid& grid, int row, int column, const QString& text)
{
    QTableView* pane = grid.split(0);
    const QModelIndex cell = grid.model()->index(row, column);
    grid.setCurrentCell(row, column);
    pane->edit(cell);
    auto* editor = pane->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "no editor opened on row " << row << ", column " << column;
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the delegate commits on a queued call
}

// The grid row whose column shows text; -1 when none does.
inline int gridRowOf(const tvl::ui::DataGrid& grid, int column, const QString& text)
{
    for (int r = 0; r < grid.model()->rowCount(); ++r)
        if (grid.model()->value(r, column).toString() == text) return r;
    return -1;
}

class LangEdit : public LanguageFileCopy {
protected:
    // The window after its load, with the open dialog answering path (a null text cancels).
    tvl::langedit::frmUIlang& load(const QString& chosen)
    {
        answerOpen(chosen);
        form = std::make_unique<tvl::langedit::frmUIlang>(dir.path());
        form->Form_Load();
        return *form;
    }
    void answerOpen(const QString& chosen)
    {
        if (chosen.isNull())
            files.cancel();
        else
            files.answer(chosen);
    }

    tvl::ui::DataGrid& grid() const { return *form->ui().dgrLang; }
    tvl::RecordsetPtr rs() const { return form->document().rsUILanguage; }

    tvl::ui::ScriptedMessageBox msg;
    tvl::ui::ServiceOverride<tvl::ui::MessageBoxService> msgGuard{msg};
    tvl::ui::ScriptedFileDialog files;
    tvl::ui::ServiceOverride<tvl::ui::FileDialogService> filesGuard{files};
    std::unique_ptr<tvl::langedit::frmUIlang> form;
};

}  // namespace tvltest
