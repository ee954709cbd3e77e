#pragma once
// What a grid shows for a stored value: the one rule of the designer's grids and of a host's grid
// of results, so that both show a value alike.
//
// A number is shown as the shortest text that reads back as the same value (10116.99, not the six
// significant digits an item view gives a double, 10117), in the designer's number conventions
// whatever the desktop's language: a "." decimal point and no group separators, so that the text
// can be typed back into a cell or a criterion as it stands. Whole numbers show every digit.
// Numbers from 1e-6 up to below 1e21 are written out in digits; smaller and larger ones with an
// exponent (1e-7, 1.5e+21). A Boolean shows as "True" or "False".
//
// Numbers and dates stand at the right of their cells, so that digits line up; other values at
// the left.
#include <QString>
#include <QVariant>

namespace tvl {

// The text of a value of a number type (IsNumberType, Convert.h) by the rule above; "" for any
// other value.
QString NumberText(const QVariant& number);

// What a grid cell shows for a stored value: a number's text and "True"/"False" for a Boolean; any
// other value as it is (Null stays Null, a date is written by the view).
QVariant CellShown(const QVariant& value);

// The same for a cell's editor: a number as the text it shows, so that an edit starts from every
// digit and the editor rounds nothing.
QVariant CellEdited(const QVariant& value);

// Whether a value stands at the right of its cell: numbers and dates.
bool CellAlignsRight(const QVariant& value);

}  // namespace tvl
