#include "designer/panel/rules/FieldSeparator.h"

namespace tvl::panel {

qsizetype FieldSeparator(const QString& text, const QuoteChars& q)
{
    qsizetype end = text.size();
    if (!q.right.isEmpty() && text.endsWith(q.right)) end -= q.right.size();
    // A point that ends the text (before a closing quote that ends it) belongs to the name.
    if (end > 0 && text.at(end - 1) == u'.') --end;
    return end > 0 ? text.lastIndexOf(u'.', end - 1) : -1;
}

QString FieldTablePart(const QString& text, const QuoteChars& q)
{
    const qsizetype separator = FieldSeparator(text, q);
    return separator < 0 ? QString() : text.left(separator);
}

}  // namespace tvl::panel
