#pragma once
// Whether a grid shows its captions and cells whole: every visible column of the first pane at
// least as wide as its caption and each cell's text needs, the grid line included. For tests that
// link the UI layer.
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QTableView>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace tvltest {

inline ::testing::AssertionResult showsWhole(const tvl::ui::DataGrid& g)
{
    QTableView* p = g.split(0);
    for (int c = 0; c < g.ColumnCount(); ++c) {
        if (!g.ColumnVisible(c)) continue;
        const int width = p->columnWidth(c);
        if (width < p->horizontalHeader()->sectionSizeHint(c))
            return ::testing::AssertionFailure()
                   << "caption " << g.ColumnCaption(c).toStdString() << " cut at " << width << " px";
        for (int r = 0; r < g.model()->rowCount(); ++r) {
            const QModelIndex i = g.model()->index(r, c);
            if (width < p->sizeHintForIndex(i).width() + (p->showGrid() ? 1 : 0))  // the grid line
                return ::testing::AssertionFailure()
                       << "cell " << i.data().toString().toStdString() << " cut at " << width << " px";
        }
    }
    return ::testing::AssertionSuccess();
}

// The tool tip the grid shows when the pointer rests on a cell of its first pane, as plain text;
// "" when it shows none. The cell must be in view.
inline QString cellToolTip(const tvl::ui::DataGrid& g, int row, int col)
{
    // A tool tip fades out after it is told to hide: the test takes it away at once.
    auto tip = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("qtooltip_label")) return qobject_cast<QLabel*>(w);
        return static_cast<QLabel*>(nullptr);
    };
    if (QLabel* shown = tip()) shown->hide();
    QTableView* p = g.split(0);
    const QPoint at = p->visualRect(g.model()->index(row, col)).center();
    QHelpEvent event(QEvent::ToolTip, at, p->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(p->viewport(), &event);
    QLabel* shown = tip();
    if (!shown || !shown->isVisible()) return QString();
    QTextDocument text;
    text.setHtml(shown->text());
    shown->hide();
    return text.toPlainText();
}

}  // namespace tvltest
