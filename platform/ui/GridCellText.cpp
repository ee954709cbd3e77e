#include "platform/ui/GridCellText.h"

#include "platform/runtime/CellText.h"

#include <QLocale>
#include <QStyledItemDelegate>

namespace tvl::ui {

QString GridCellText(const QVariant& value)
{
    const QVariant shown = CellShown(value);
    if (shown.typeId() == QMetaType::QString) return shown.toString();
    // The grids draw their cells with the standard item delegate, in the application's locale.
    static const QStyledItemDelegate* const view = new QStyledItemDelegate;  // kept to the end
    return view->displayText(shown, QLocale());
}

}  // namespace tvl::ui
