#pragma once
// The keyword colour table of the five statement boxes, as data.
//
// A pass searches the statement text for its literal (plain substring, case ignored) and colours a
// run of fixed length that begins at the first, second or third character of each match. The run
// length belongs to the literal, not to its length: several runs leave out a trailing blank or
// bracket, some start after a leading blank or bracket. Later passes paint over earlier ones.
#include "core/StatementKind.h"

#include <QColor>
#include <QLatin1String>
#include <QString>
#include <vector>

namespace tvl::colour {

// The statement boxes, one per statement kind; each member of the colouring runs its own subset
// of the table: the passes common to every kind and those of the keywords its row of
// kStatementKindSyntax (core/StatementKind.h) lists as its own.
using tvl::StatementKind;

using Members = unsigned;  // a set of StatementKind bits
constexpr Members memberBit(StatementKind k) { return kindBit(k); }
constexpr Members kAllMembers = kAllStatementKinds;

// Palette. Everything no pass reaches stays black.
namespace palette {
constexpr QColor black{0, 0, 0};
constexpr QColor blue{0, 0, 255};
constexpr QColor grey{128, 128, 128};
constexpr QColor purple{128, 0, 128};
constexpr QColor brown{192, 64, 0};
constexpr QColor darkRed{192, 0, 0};
}  // namespace palette

enum class PassKind {
    FirstOccurrence,  // only the first match in the text
    EveryOccurrence,  // every match, overlapping ones included
    Operator,         // every match of an operator character directly followed by an aggregate name
};

struct KeywordPass {
    QString id;  // F3, E17, O1 ...: how the table names the pass
    QString literal;
    PassKind kind;
    QColor colour;
    int runBegins;  // 0, 1 or 2: the run begins at the match's first, second or third character
    int runLength;
    Members members;

    bool runsFor(StatementKind k) const { return (members & memberBit(k)) != 0; }
};

// First-occurrence and every-occurrence passes, in table order.
const std::vector<KeywordPass>& SQLKeywordColours();

// The operator characters and the aggregate names the operator passes combine, in order.
inline constexpr QLatin1String kOperators[] = {QLatin1String("+"), QLatin1String("-"), QLatin1String("/"),
                                               QLatin1String("*"), QLatin1String("&"), QLatin1String(">"),
                                               QLatin1String("<")};
inline constexpr QLatin1String kAggregateNames[] = {
    QLatin1String("SUM("),   QLatin1String("AVG("),   QLatin1String("MIN("), QLatin1String("MAX("),
    QLatin1String("COUNT("), QLatin1String("STDEV("), QLatin1String("VAR(")};

// The 49 operator passes: every operator with every aggregate name, operators outermost. Each run
// covers the name alone (without the operator and the bracket).
std::vector<KeywordPass> buildOperatorPasses();

// Every pass one member runs, in the order it runs them: its first-occurrence passes, its
// every-occurrence passes, then the operator passes.
std::vector<KeywordPass> passesFor(StatementKind kind);

}  // namespace tvl::colour
