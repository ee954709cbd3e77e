#pragma once
// Whether a grid shows its captions and cells whole: every visible column of the first pane at
// least as wide as its caption and each cell's text needs, the grid line included. For tests that
// link the UI layer.
#include "platform/ui/DataGrid.h"

#include <QHeaderView>
#include <QTableView>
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
                return ::testing::AssertionFailure() << "cell " << i.data().toString().toStdString() << " cut at "
                                                     << width << " px";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tvltest
