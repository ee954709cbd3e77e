#pragma once
// One comparison with Booleans on a Boolean column of an engine that keeps any value there
// (ComparesBooleansAsRead, core/ValueMeaning.h: SQLite), written by the Boolean each stored value
// reads as, so that it finds the rows the grid shows with that Boolean and no others. The recordset
// reads a value of such a column (platform/data: RecordsetStore's Boolean conversion and the row
// writer's Boolean numbers) as
//   True    the number 1 or -1 (an integer or a floating-point number), or a text that, without the
//           blanks around it (every Unicode space), is the word true in any case or a finite number
//           other than 0 written whole ('1', '2', '0.5', '1e3')
//   False   the number 0, or such a text of the word false or of a finite number 0 ('0', '0.0', '-0';
//           not '1e-400', which reads as no number: its digits say more than 0)
// and every other value as itself (2, 0.5, 't', 'yes', 'abc', a blob), which an entry of its own
// and a comparison with it as stored find. In SQL, a text t is a number written whole where it
// equals CAST(t AS NUMERIC): the comparison applies the column's numeric reading to t, which turns
// only a whole number into one.
//   F = b       F IN (1, -1) OR typeof(F) = 'text' AND <the text reads as b>    (F = 0 for False)
//   F <> b      NOT (F = b)                  (a NULL is neither, as the comparison as stored)
//   F IN (...)  the same of each distinct Boolean of the list, and F IN (the other items) as
//               stored, joined by OR; NOT IN: NOT of it
// The text is trimmed once a row, in a subquery read only for the column's texts. Other operators
// (<, BETWEEN), and =, <> and IN without a Boolean word, compare as stored.
#include "core/CriterionReading.h"

#include <QString>
#include <optional>
#include <vector>

namespace tvl::sqlgen {

// Whether comparison `c` of the reading compares Booleans by what the values read as: =, <>, !=
// with a Boolean word (BooleanOperandOf), IN and NOT IN with a list (not a subquery) holding one, on
// a Boolean column of an engine that compares Booleans as read; `booleans` gets the Boolean of each
// value, nothing for a value that is none.
bool ComparesBooleans(const CriterionReading& reading, const Comparison& c, long fieldType, SqlEngine engine,
                      std::vector<std::optional<bool>>& booleans);

// The text that stands for the comparison `c` (from its c.fieldAt to its c.end) for the field
// written `name`, `booleans` the Boolean of each of its values (ComparesBooleans).
QString BooleanComparisonText(const CriterionReading& reading, const Comparison& c,
                              const std::vector<std::optional<bool>>& booleans, const QString& name);

}  // namespace tvl::sqlgen
