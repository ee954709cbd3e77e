#pragma once
// What a cell of the recordset grids shows for a stored value, as a text: the display rule
// (CellShown, platform/runtime/CellText.h) and, for what the rule leaves to the view (a date),
// the grid's item view writing it. A list that shows stored values beside the grids (the value
// search's lists) shows them by this, so a value reads alike in both.
#include <QString>
#include <QVariant>

namespace tvl::ui {

QString GridCellText(const QVariant& value);

}  // namespace tvl::ui
