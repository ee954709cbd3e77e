#pragma once
// Texts a user types into a cell of the criteria grid, and the same texts in a cell of the UPDATE
// SET grid, which shares the criteria grid's check for a second statement: what each grid keeps
// and, for a refusal, the start of its message. The designer is on Orders of the sample database;
// the ShipCountry cell holds "= 'Spain'" (criteria) or "'Spain'" (SET) before the text is typed. A
// criterion refused stays in its cell as typed, and no statement is written while it is there.
namespace tvltest {

struct TypedCase {
    const char* typed;
    const char* cell;       // the criteria cell afterwards (a refusal: the text typed)
    const char* condition;  // the ShipCountry condition in WHERE ("" when none)
    const char* refusal;    // the start of the criteria grid's message of a refusal ("" when taken)
    const char* set;        // the SET cell afterwards; nullptr: refused with kSeparatorRefusal
};

inline const char* const kCalcRefusal =
    "Error - You must use the Calculated Field Function Builder to create\r\nCalculated Fields.";
inline const char* const kSeparatorRefusal = "The criterion was not changed: a ';'";
inline const char* const kCellSeparatorRefusal = "The criterion cannot run as typed: a ';'";

inline const TypedCase kTyped[] = {
    // A number on a text field is the text typed.
    {"5", "= '5'", "Orders.ShipCountry = '5'", "", "'5'"},
    {"  5", "= '5'", "Orders.ShipCountry = '5'", "", "'5'"},
    {"UK", "= 'UK'", "Orders.ShipCountry = 'UK'", "", "UK"},
    {"O'Brien", "= 'O''Brien'", "Orders.ShipCountry = 'O''Brien'", "", nullptr},
    {"'UK'", "= 'UK'", "Orders.ShipCountry = 'UK'", "", "'UK'"},
    // A date on a text field is the text typed.
    {"31 December 2004", "= '31 December 2004'", "Orders.ShipCountry = '31 December 2004'", "", "'31 December 2004'"},
    {"= 3.5.7", "= '3.5.7'", "Orders.ShipCountry = '3.5.7'", "", "'3.5.7'"},
    {"IN (2022-01-01, 10:30)", "IN ('2022-01-01', '10:30')", "Orders.ShipCountry IN ('2022-01-01', '10:30')", "",
     "IN (2022-01-01, 10:30)"},
    {"2004", "= '2004'", "Orders.ShipCountry = '2004'", "", "'2004'"},
    {"= 'UK'", "= 'UK'", "Orders.ShipCountry = 'UK'", "", "'UK'"},
    {">= 'M'", ">= 'M'", "Orders.ShipCountry >= 'M'", "", ">= 'M'"},
    {"<> 'UK'", "<> 'UK'", "Orders.ShipCountry <> 'UK'", "", "<> 'UK'"},
    {"<'M'", "<'M'", "Orders.ShipCountry <'M'", "", "<'M'"},
    {"   >= 'M'", ">= 'M'", "Orders.ShipCountry >= 'M'", "", "   >= 'M'"},
    {"like 'U%'", "like 'U%'", "Orders.ShipCountry like 'U%'", "", "like 'U%'"},
    {"NOT LIKE 'U%'", "NOT LIKE 'U%'", "Orders.ShipCountry NOT LIKE 'U%'", "", "NOT LIKE 'U%'"},
    {"IS NULL", "IS NULL", "Orders.ShipCountry IS NULL", "", "IS NULL"},
    {"IS NOT NULL", "IS NOT NULL", "Orders.ShipCountry IS NOT NULL", "", "IS NOT NULL"},
    {"BETWEEN 'A' AND 'M'", "BETWEEN 'A' AND 'M'", "Orders.ShipCountry BETWEEN 'A' AND 'M'", "", "BETWEEN 'A' AND 'M'"},
    {"NOT BETWEEN 'A' AND 'M'", "NOT BETWEEN 'A' AND 'M'", "NOT Orders.ShipCountry BETWEEN 'A' AND 'M'", "",
     "NOT BETWEEN 'A' AND 'M'"},
    {"IN ('UK', 'USA')", "IN ('UK', 'USA')", "Orders.ShipCountry IN ('UK', 'USA')", "", "IN ('UK', 'USA')"},
    {"NOT IN ('UK')", "NOT IN ('UK')", "Orders.ShipCountry NOT IN ('UK')", "", "NOT IN ('UK')"},
    {"EXISTS (SELECT 1 FROM Shippers WHERE ShipperID = 1)", "EXISTS (SELECT 1 FROM Shippers WHERE ShipperID = 1)",
     "EXISTS (SELECT 1 FROM Shippers WHERE ShipperID = 1)", "", "EXISTS (SELECT 1 FROM Shippers WHERE ShipperID = 1)"},
    {"x = 5", "x = 5", "", kCalcRefusal, "x = 5"},
    {"SUM(Freight) > 5", "SUM(Freight) > 5", "", kCalcRefusal, "SUM(Freight) > 5"},
    // Operator letters inside a word, IN without a list: text.
    {"Unlikely", "= 'Unlikely'", "Orders.ShipCountry = 'Unlikely'", "", "Unlikely"},
    {"In Stock", "= 'In Stock'", "Orders.ShipCountry = 'In Stock'", "", "In Stock"},
    {"E=mc2", "= 'E=mc2'", "Orders.ShipCountry = 'E=mc2'", "", "E=mc2"},
    {"= 'UK'; DROP TABLE Orders", "= 'UK'; DROP TABLE Orders", "", kCellSeparatorRefusal, nullptr},
    {"= 'UK", "= 'UK", "", kCellSeparatorRefusal, nullptr},
    // No operator: one text value in the criteria grid, a second statement in the SET grid.
    {"'x'; DROP TABLE Customers", "= '''x''; DROP TABLE Customers'",
     "Orders.ShipCountry = '''x''; DROP TABLE Customers'", "", nullptr},
    {"", "", "", "", ""},
};

}  // namespace tvltest
