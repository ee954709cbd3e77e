#pragma once
// The lines of the Query Fields list, which the expression editors' fields list shows too: a
// query field's field part, with its table where another field shows the same part.
#include <QString>
#include <QStringList>

namespace tvl {

// The field part of a query field as the Query Fields list shows it; q is the closing
// quoting character.
QString QueryFieldDisplayName(const QString& item, const QString& q);

// The field lines of the Query Fields list, one per query field in order: its field part, and,
// where fields of several tables show the same field part (compared without regard to case),
// the table after it in parentheses, "CustomerID (Customers)" and "CustomerID (Orders)": the
// field's own name comes first, so it stays in view in a narrow list. A line stands for its
// field by its position, whatever it shows. A line equal to the one at its position in `shown`
// (what the list shows now) is that text itself, shared instead of written again: refilling an
// unchanged list of a hundred thousand fields makes no new texts.
QStringList QueryFieldLines(const QStringList& queryFields, const QString& q, const QStringList& shown = {});

}  // namespace tvl
