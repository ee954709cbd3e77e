#pragma once
// The two views of the language file in the editor: which rows the grid shows (filter), in which
// order (sort), and what each grid column does, as ordered steps.
//
// Columns are addressed by position (the file's 20 columns, see LanguageDocument.h); by name only
// inside the filter and sort texts. A step never unlocks a column: a column locked in one view is
// hidden in the other, and the local-text columns are never locked.
#include "platform/data/Recordset.h"

#include <QString>
#include <vector>

namespace tvl::langedit {

inline constexpr int kUITextView = 0;    // optUIMsg(0): captions and tool tips ("Control", "Join")
inline constexpr int kMessagesView = 1;  // optUIMsg(1): messages ("Message")

struct ColumnStep {
    int column = 0;
    bool visible = false;
    bool lock = false;    // lock the column; false leaves it as it is
    bool wrap = false;    // wrap the text inside the cell (shown columns)
    int widthTwips = -1;  // -1 keeps the width the column has
};

struct LanguageView {
    QString filter;
    QString sort;
    std::vector<ColumnStep> steps;  // in the order they are applied
};

// The view of optUIMsg(index); nullptr for any other index.
const LanguageView* LanguageViewFor(int index);

// Selects and orders the view's rows: the filter is removed, then set, then the sort is set.
// The first failure ends it and is returned.
Status ApplyRowSelection(Recordset& rs, const LanguageView& view);

}  // namespace tvl::langedit
