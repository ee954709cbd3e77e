#pragma once
// One multi-line statement per statement box, with the runs its colouring makes (in pass order),
// the colours that remain, and where the caret ends. Shared by the rules test and the widget test.
#include "designer/colour/rules/KeywordRuns.h"

#include <QStringList>
#include <vector>

namespace colourtest {

using tvl::colour::ColourRun;
using tvl::colour::StatementKind;
namespace pal = tvl::colour::palette;

struct StatementCase {
    const char* name;
    StatementKind kind;
    QString text;                     // CR LF line breaks, as the statement generator writes them
    std::vector<ColourRun> passRuns;  // in the order the passes make them
    std::vector<ColourRun> colours;   // what remains, black left out
    int caret;
};

inline QString crlf(const QStringList& lines) { return lines.join(QStringLiteral("\r\n")); }

inline std::vector<StatementCase> statementCases()
{
    const QColor B = pal::blue, g = pal::grey, p = pal::purple, b = pal::brown, r = pal::darkRed;
    return {
        {"Select",
         StatementKind::Select,
         crlf({"SELECT Orders.OrderDate AS DateFrom, Sum(Orders.Freight) AS Total",
               "FROM Orders INNER JOIN Customers ON Orders.CustomerID = Customers.CustomerID",
               "WHERE (Customers.City LIKE 'B%' AND Orders.Freight BETWEEN 1 AND 5)", "GROUP BY Orders.OrderDate",
               "HAVING (Sum(Orders.Freight)>Avg(Orders.Freight))", "ORDER BY Orders.OrderDate DESC"}),
         {
             {0, 6, B},    // SELECT
             {31, 4, B},   // From inside DateFrom: the first FROM, so the clause head stays black
             {145, 5, B},  // WHERE
             {214, 8, B},  // GROUP BY
             {291, 8, B},  // ORDER BY
             {241, 6, B},  // HAVING
             {176, 5, B},  // " AND "
             {205, 5, B},  // " AND "
             {23, 4, B},   // " AS "
             {56, 4, B},   // " AS "
             {99, 4, B},   // " ON "
             {167, 4, g},  // LIKE
             {196, 7, g},  // BETWEEN
             {79, 10, p},  // INNER JOIN
             {36, 4, b},   // " Sum", not its bracket
             {316, 5, r},  // " DESC" at the very end
             {249, 3, b},  // Sum after " ("
             {269, 3, b},  // Avg after ">"
         },
         {
             {0, 6, B},
             {23, 4, B},
             {31, 4, B},
             {36, 4, b},
             {56, 4, B},
             {79, 10, p},
             {99, 4, B},
             {145, 5, B},
             {167, 4, g},
             {176, 5, B},
             {196, 7, g},
             {205, 5, B},
             {214, 8, B},
             {241, 6, B},
             {249, 3, b},
             {269, 3, b},
             {291, 8, B},
             {316, 5, r},
         },
         269},
        {"Update",
         StatementKind::Update,
         crlf({"UPDATE Products INNER JOIN Suppliers ON Products.SupplierID = Suppliers.SupplierID "
               "SET Products.UnitPrice = Products.UnitPrice*1.1",
               "WHERE (Suppliers.Region IS NOT NULL AND Products.ProductName NOT LIKE 'Ch%' OR "
               "Products.UnitsInStock IS NULL)"}),
         {
             {0, 6, B},     // UPDATE
             {132, 5, B},   // WHERE
             {167, 5, B},   // " AND "
             {207, 4, B},   // " OR "
             {36, 4, B},    // " ON "
             {197, 4, g},   // LIKE
             {193, 8, g},   // NOT LIKE
             {82, 4, g},    // " SET" without its trailing blank
             {159, 3, g},   // NOT of IS NOT NULL
             {193, 3, g},   // NOT of NOT LIKE
             {233, 7, g},   // IS NULL
             {156, 11, g},  // IS NOT NULL
             {16, 10, p},   // INNER JOIN: the last pass that finds anything
         },
         {
             {0, 6, B},
             {16, 10, p},
             {36, 4, B},
             {82, 4, g},
             {132, 5, B},
             {156, 11, g},
             {167, 5, B},
             {193, 8, g},
             {207, 4, B},
             {233, 7, g},
         },
         16},
        {"Delete",
         StatementKind::Delete,
         crlf({"DELETE Orders.*", "FROM Orders LEFT OUTER JOIN Customers ON Orders.CustomerID = Customers.CustomerID",
               "WHERE (Customers.CustomerID IS NULL OR Orders.ShipName = 'Rock AND AND Roll')"}),
         {
             {0, 6, B},    // DELETE
             {17, 4, B},   // FROM
             {100, 5, B},  // WHERE
             {162, 5, B},  // " AND " inside a quoted value
             {166, 5, B},  // the second AND shares the blank with the first
             {135, 4, B},  // " OR "
             {54, 4, B},   // " ON "
             {128, 7, g},  // IS NULL
             {29, 15, p},  // LEFT OUTER JOIN
         },
         {
             {0, 6, B},
             {17, 4, B},
             {29, 15, p},
             {54, 4, B},
             {100, 5, B},
             {128, 7, g},
             {135, 4, B},
             {162, 9, B},
         },
         29},
        {"Append",
         StatementKind::Append,
         crlf({"INSERT INTO Archive ( OrderID, Balance )", "SELECT Orders.OrderID, Orders.Freight-Max(Orders.Discount)",
               "FROM Orders", "WHERE (Orders.ShipRegion = 'POINTOFSALE')"}),
         {
             {42, 6, B},   // SELECT
             {0, 6, B},    // INSERT
             {102, 4, B},  // FROM
             {115, 5, B},  // WHERE
             {6, 5, g},    // " INTO" without its trailing blank; INTO inside a name stays black
             {80, 3, b},   // Max after "-"
         },
         {
             {0, 6, B},
             {6, 5, g},
             {42, 6, B},
             {80, 3, b},
             {102, 4, B},
             {115, 5, B},
         },
         80},
        {"MakeTable",
         StatementKind::MakeTable,
         crlf({"SELECT Orders.ShipVia, Count(Orders.OrderID) AS Shipments INTO OrdersCopy", "FROM Orders",
               "WHERE (Orders.ShipRegion = 'POINTOFSALE')", "GROUP BY Orders.ShipVia", "ORDER BY Orders.ShipVia ASC"}),
         {
             {0, 6, B},    // SELECT
             {75, 4, B},   // FROM
             {88, 5, B},   // WHERE
             {131, 8, B},  // GROUP BY
             {156, 8, B},  // ORDER BY
             {44, 4, B},   // " AS "
             {58, 4, g},   // INTO
             {118, 4, g},  // INTO inside POINTOFSALE
             {22, 6, b},   // " Count"
             {179, 4, r},  // " ASC"
         },
         {
             {0, 6, B},
             {22, 6, b},
             {44, 4, B},
             {58, 4, g},
             {75, 4, B},
             {88, 5, B},
             {118, 4, g},
             {131, 8, B},
             {156, 8, B},
             {179, 4, r},
         },
         179},
    };
}

}  // namespace colourtest
