#pragma once
// Where the values stand in a condition typed without its field, so that each can be read for the
// cell's column: after each comparison operator (= <> < > <= >=) up to the AND or OR that follows
// it, the two bounds of BETWEEN and NOT BETWEEN, each item of an IN or NOT IN list, at any depth of
// parentheses ("(> 1 AND < 5) OR = 9"). Found outside literals and quoted names, in the designer's
// reading.
//
// Left alone: what a subquery holds (a parenthesis opened by SELECT, WITH or VALUES), everything
// after a WHERE outside parentheses, and every value of a cell holding CASE: there the values are
// not compared with the cell's field.
#include <QString>
#include <vector>

namespace tvl::panel {

struct ValuePosition {
    qsizetype begin = 0;  // [begin, end) in the condition, without blanks around the value
    qsizetype end = 0;
};

// In the order of the condition; values that are empty are left out.
std::vector<ValuePosition> ValuePositions(const QString& condition);

}  // namespace tvl::panel
