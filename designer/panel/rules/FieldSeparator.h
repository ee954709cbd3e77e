#pragma once
// Where a qualified field's table part ends: the last point of the text, not counting a point
// that ends it nor one that stands just before a closing quoting character that ends it, so a
// field named like "No." keeps its point ('[Orders].[Item No.]' and 'Orders.No.' both separate
// after "Orders").
#include "core/SqlNames.h"

#include <QString>

namespace tvl::panel {

// The position of the separating point, or -1 when the text has none.
qsizetype FieldSeparator(const QString& text, const QuoteChars& q);
// The text before the separating point; "" when there is none.
QString FieldTablePart(const QString& text, const QuoteChars& q);

}  // namespace tvl::panel
