#pragma once
// Driving a data grid of an open designer as a user would: typing into a cell and pressing a
// cell's button. The grid's tab must be in front (a hidden view opens no editor).
#include "platform/ui/CellButtonDelegate.h"
#include "platform/ui/DataGrid.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace tvltest {

// Replaces the cell's text by typing and ends the edit with a key; the grid's commit and what
// its handlers leave for the next turn of the event loop have run when it returns.
inline ::testing::AssertionResult typeIntoCell(tvl::ui::DataGrid& grid, int row, int col, const QString& text,
                                               Qt::Key end = Qt::Key_Return)
{
    QTableView* pane = grid.split(0);
    const QModelIndex index = grid.model()->index(row, col);
    grid.setCurrentCell(row, col);
    pane->scrollTo(index);
    pane->edit(index);
    QLineEdit* editor = nullptr;
    for (QLineEdit* e : pane->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) editor = e;
    if (!editor) return ::testing::AssertionFailure() << "no editor on the cell";
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, end);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return ::testing::AssertionSuccess();
}

// Makes the cell current and clicks the button drawn at its right end.
inline void pressCellButton(tvl::ui::DataGrid& grid, int row, int col)
{
    grid.setCurrentCell(row, col);
    QTableView* pane = grid.split(0);
    const QModelIndex index = grid.model()->index(row, col);
    pane->scrollTo(index);
    const QRect button = tvl::ui::CellButtonDelegate::buttonRect(pane->visualRect(index));
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, button.center());
}

}  // namespace tvltest
