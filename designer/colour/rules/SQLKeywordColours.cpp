/*
 * Builds the keyword colour passes as data. A fixed table of first-occurrence and every-occurrence
 * passes is built once and kept for the program's life. The operator and aggregate-name lists
 * combine into 49 operator passes. passesFor puts together one statement kind's list: the table
 * passes whose member bits include that kind, in table order, then every operator pass. The
 * helpers first and every fill a KeywordPass. Their Own variants take the members from
 * kindsWithKeyword for the literal instead of kAllMembers.
 */
#include "designer/colour/rules/SQLKeywordColours.h"

namespace tvl::colour {

namespace {

constexpr Members ALL = kAllMembers;

// Every first-occurrence pass is blue and its run starts at the match's first character, so only
// the length varies; for "GROUP BY" the run is 8, the whole literal.
KeywordPass first(const char* id, const char* literal, int length, Members members)
{
    return {QString::fromLatin1(id),
            QString::fromLatin1(literal),
            PassKind::FirstOccurrence,
            palette::blue,
            0,
            length,
            members};
}

KeywordPass every(const char* id, const char* literal, QColor colour, int begins, int length, Members members)
{
    return {QString::fromLatin1(id),
            QString::fromLatin1(literal),
            PassKind::EveryOccurrence,
            colour,
            begins,
            length,
            members};
}

// A pass of a kind's own keyword runs for the kinds whose row (core/StatementKind.h) lists it.
KeywordPass firstOwn(const char* id, const char* literal, int length)
{
    return first(id, literal, length, kindsWithKeyword(literal));
}

KeywordPass everyOwn(const char* id, const char* literal, QColor colour, int length)
{
    // These runs always begin at the match's first character; for " INTO " with length 5 the run
    // is " INTO", the leading blank kept and the trailing one left out.
    return every(id, literal, colour, 0, length, kindsWithKeyword(literal));
}

std::vector<KeywordPass> makeTable()
{
    using namespace palette;
    // Order matters because later passes paint over earlier ones. The blanks around AND, OR, AS
    // and ON keep those passes from matching inside longer words such as ORDER. A run of 4 on "
    // SUM(" covers " SUM", leaving out the bracket. The " (SUM(" passes start at the third
    // character, so their run of 3 is "SUM" alone.
    return {
        // Statement and clause heads: the first match only.
        firstOwn("F1", "SELECT", 6),
        firstOwn("F1", "UPDATE", 6),
        firstOwn("F1", "DELETE", 6),
        firstOwn("F2", "INSERT", 6),
        firstOwn("F2", "DROP TABLE", 10),
        first("F3", "FROM", 4, ALL),
        first("F4", "WHERE", 5, ALL),
        first("F5", "GROUP BY", 8, ALL),
        first("F6", "ORDER BY", 8, ALL),
        first("F7", "HAVING", 6, ALL),

        every("E1", " AND ", blue, 0, 5, ALL),
        every("E2", " OR ", blue, 0, 4, ALL),
        every("E3", " AS ", blue, 0, 4, ALL),
        every("E4", " ON ", blue, 0, 4, ALL),
        everyOwn("E5", " INTO ", grey, 5),
        every("E6", "LIKE", grey, 0, 4, ALL),
        everyOwn("E7", "INTO", grey, 4),
        every("E8", "NOT LIKE", grey, 0, 8, ALL),
        everyOwn("E9", " SET ", grey, 4),
        every("E10", "BETWEEN", grey, 0, 7, ALL),
        every("E11", "NOT ", grey, 0, 3, ALL),
        every("E12", "IS NULL", grey, 0, 7, ALL),
        every("E13", "IS NOT NULL", grey, 0, 11, ALL),
        every("E14", "INNER JOIN", purple, 0, 10, ALL),
        every("E15", "LEFT OUTER JOIN", purple, 0, 15, ALL),
        every("E16", "RIGHT OUTER JOIN", purple, 0, 16, ALL),
        every("E17", " SUM(", brown, 0, 4, ALL),
        every("E18", " AVG(", brown, 0, 4, ALL),
        every("E19", " MIN(", brown, 0, 4, ALL),
        every("E20", " MAX(", brown, 0, 4, ALL),
        every("E21", " COUNT(", brown, 0, 6, ALL),
        every("E22", " STDEV(", brown, 0, 6, ALL),
        every("E23", " VAR(", brown, 0, 4, ALL),
        every("E24", " FIRST(", brown, 0, 6, ALL),
        every("E25", " LAST(", brown, 0, 5, ALL),
        every("E26", " DESC", darkRed, 0, 5, ALL),
        every("E27", " ASC", darkRed, 0, 4, ALL),
        every("E28", " (SUM(", brown, 2, 3, ALL),
        every("E29", " (AVG(", brown, 2, 3, ALL),
        every("E30", " (MIN(", brown, 2, 3, ALL),
        every("E31", " (MAX(", brown, 2, 3, ALL),
        every("E32", " (COUNT(", brown, 2, 5, ALL),
        every("E33", " (STDEV(", brown, 2, 5, ALL),
        every("E34", " (VAR(", brown, 2, 3, ALL),
    };
}

}  // namespace

const std::vector<KeywordPass>& SQLKeywordColours()
{
    // A function-local static: it is built on the first call, and every later call returns the
    // same vector, so references to it stay valid.
    static const std::vector<KeywordPass> table = makeTable();
    return table;
}

std::vector<KeywordPass> buildOperatorPasses()
{
    std::vector<KeywordPass> passes;
    // 7 operators times 7 names gives 49 passes, reserved at once.
    passes.reserve(std::size(kOperators) * std::size(kAggregateNames));
    int n = 0;
    for (QLatin1String op : kOperators) {
        for (QLatin1String name : kAggregateNames) {
            // The name without its bracket: SUM, COUNT ...
            const int nameLength = int(name.size()) - 1;
            // Ids run O1 to O49 with operators outermost: "+SUM(" is O1, "+AVG(" O2 and "-SUM("
            // O8. The run starts at the second character, skipping the operator; for "*COUNT(" it
            // is 6 - 1 = 5 characters, COUNT.
            passes.push_back({QStringLiteral("O%1").arg(++n), QString(op) + QString(name), PassKind::Operator,
                              palette::brown, 1, nameLength, kAllMembers});
        }
    }
    return passes;
}

std::vector<KeywordPass> passesFor(StatementKind kind)
{
    std::vector<KeywordPass> passes;
    // The table lists every first-occurrence pass before the every-occurrence passes.
    for (const KeywordPass& p : SQLKeywordColours())
        if (p.runsFor(kind)) passes.push_back(p);
    // Operator passes are not filtered by kind; each carries kAllMembers, and all of them come
    // after the table passes, so they paint last.
    for (KeywordPass& p : buildOperatorPasses()) passes.push_back(std::move(p));
    return passes;
}

}  // namespace tvl::colour
