// The sample: customers order products from suppliers, handled by employees and shippers.
// Declared column types are chosen so the data layer sees every type it maps
// (INTEGER, REAL, CURRENCY/NUMERIC, VARCHAR(n)/TEXT, DATETIME, BOOLEAN).
#include "Dates.h"
#include "Generators.h"
#include "Names.h"
#include "Random.h"

#include <set>
#include <string>
#include <vector>

namespace sampledb {

namespace {

// Runs once as one script before any row is written. "Order Subtotals" rounds each line to cents
// before summing, as writeOrders does in integer cents for Orders.Amount. writeSample writes no
// rows to Archive.
const char* const kSchema = R"SQL(
CREATE TABLE Categories (
  CategoryID INTEGER PRIMARY KEY,
  CategoryName VARCHAR(15) NOT NULL,
  Description TEXT);
CREATE TABLE Suppliers (
  SupplierID INTEGER PRIMARY KEY,
  CompanyName VARCHAR(40) NOT NULL,
  ContactName VARCHAR(30),
  City VARCHAR(15),
  Country VARCHAR(15),
  Phone VARCHAR(24));
CREATE TABLE Shippers (
  ShipperID INTEGER PRIMARY KEY,
  CompanyName VARCHAR(40) NOT NULL,
  Phone VARCHAR(24));
CREATE TABLE Employees (
  EmployeeID INTEGER PRIMARY KEY,
  LastName VARCHAR(20) NOT NULL,
  FirstName VARCHAR(10) NOT NULL,
  Title VARCHAR(30),
  BirthDate DATETIME,
  HireDate DATETIME,
  City VARCHAR(15),
  Country VARCHAR(15),
  ReportsTo INTEGER REFERENCES Employees(EmployeeID));
CREATE TABLE Customers (
  CustomerID VARCHAR(5) PRIMARY KEY,
  CompanyName VARCHAR(40) NOT NULL,
  ContactName VARCHAR(30),
  ContactTitle VARCHAR(30),
  Address VARCHAR(60),
  City VARCHAR(15),
  Region VARCHAR(15),
  PostalCode VARCHAR(10),
  Country VARCHAR(15),
  Phone VARCHAR(24),
  Fax VARCHAR(24));
CREATE TABLE Products (
  ProductID INTEGER PRIMARY KEY,
  ProductName VARCHAR(40) NOT NULL,
  SupplierID INTEGER REFERENCES Suppliers(SupplierID),
  CategoryID INTEGER REFERENCES Categories(CategoryID),
  QuantityPerUnit VARCHAR(20),
  UnitPrice CURRENCY,
  UnitsInStock INTEGER,
  UnitsOnOrder INTEGER,
  ReorderLevel INTEGER,
  Discontinued BOOLEAN NOT NULL);
CREATE TABLE Orders (
  OrderID INTEGER PRIMARY KEY,
  CustomerID VARCHAR(5) REFERENCES Customers(CustomerID),
  EmployeeID INTEGER REFERENCES Employees(EmployeeID),
  OrderDate DATETIME,
  RequiredDate DATETIME,
  ShipDate DATETIME,
  ShipVia INTEGER REFERENCES Shippers(ShipperID),
  Freight CURRENCY,
  ShipName VARCHAR(40),
  ShipAddress VARCHAR(60),
  ShipCity VARCHAR(15),
  ShipRegion VARCHAR(15),
  ShipPostalCode VARCHAR(10),
  ShipCountry VARCHAR(15),
  Amount NUMERIC(12,2),
  Status VARCHAR(10));
CREATE TABLE "Order Details" (
  OrderID INTEGER NOT NULL REFERENCES Orders(OrderID),
  ProductID INTEGER NOT NULL REFERENCES Products(ProductID),
  UnitPrice CURRENCY NOT NULL,
  Quantity INTEGER NOT NULL,
  Discount REAL NOT NULL,
  PRIMARY KEY (OrderID, ProductID));
CREATE TABLE Archive (
  ArchID INTEGER,
  ArchAmount CURRENCY);

CREATE VIEW "Order Subtotals" AS
  SELECT OrderID, ROUND(SUM(ROUND(UnitPrice * Quantity * (1 - Discount), 2)), 2) AS Subtotal
  FROM "Order Details" GROUP BY OrderID;
CREATE VIEW "Products Above Average Price" AS
  SELECT ProductName, UnitPrice FROM Products
  WHERE UnitPrice > (SELECT AVG(UnitPrice) FROM Products);
CREATE VIEW "Order Lines" AS
  SELECT d.OrderID, p.ProductName, d.UnitPrice AS "Unit Price", d.Quantity,
         ROUND(d.UnitPrice * d.Quantity * (1 - d.Discount), 2) AS "Line Total"
  FROM "Order Details" d JOIN Products p ON p.ProductID = d.ProductID;
CREATE VIEW "Current Products" AS
  SELECT ProductID, ProductName, UnitPrice, UnitsInStock FROM Products WHERE Discontinued = 0;
)SQL";

// A category's position in kCategories plus one is its CategoryID, and unit names what
// QuantityPerUnit counts.
struct Category {
    const char* name;
    const char* description;
    std::vector<std::string> goods;
    const char* unit;
};

// Eight categories with 33 goods between them. writeProducts makes two products per good, 66 in
// all, in this order, so changing a list renumbers every later ProductID.
const std::vector<Category> kCategories = {
    {"Beverages", "Teas, juices and cordials", {"Tea", "Cordial", "Cider", "Lemonade", "Coffee"}, "bottles"},
    {"Condiments", "Relishes, spreads and seasonings", {"Relish", "Mustard", "Chutney", "Pepper Sauce"}, "jars"},
    {"Confections", "Biscuits, sweets and cakes", {"Toffee", "Shortbread", "Marzipan", "Nougat", "Fudge"}, "boxes"},
    {"Dairy", "Cheeses and butter", {"Cheese", "Butter", "Crème Fraîche", "Curd"}, "pkgs"},
    {"Grains", "Breads, flours and pasta", {"Flour", "Rye Bread", "Noodles", "Oat Flakes"}, "bags"},
    {"Meat", "Cured and prepared meats", {"Sausage", "Pâté", "Smoked Ham", "Meat Pie"}, "pieces"},
    {"Produce", "Dried fruit and preserved vegetables", {"Dried Apples", "Pickled Beets", "Sun Tomatoes"}, "tins"},
    {"Seafood", "Fish and shellfish", {"Smoked Trout", "Herring", "Crab Meat", "Anchovies"}, "cans"},
};

// Prices and totals stay in integer cents and become a double only when bound, so 1995 becomes
// 19.95.
double money(long long cents) { return static_cast<double>(cents) / 100.0; }

// Products and orders draw SupplierID and EmployeeID as between(1, count), so these must equal the
// number of rows written.
const int kSupplierCount = 25;
const int kEmployeeCount = 12;

// Kept so each order can copy the customer's company and address into its Ship columns; region
// stays empty where the place has none.
struct Customer {
    std::string id, company, address, city, postal, country;
    std::optional<std::string> region;
};

struct Product {
    int id;
    long long priceCents;
};

void writeCategories(Db& db)
{
    auto ins = db.prepare("INSERT INTO Categories VALUES (?,?,?)");
    for (size_t i = 0; i < kCategories.size(); ++i)
        ins.run({static_cast<int>(i + 1), kCategories[i].name, kCategories[i].description});
}

// City, country and phone come from one place, so a supplier's phone carries its own city's
// prefix.
void writeSuppliers(Db& db, Names& names)
{
    auto ins = db.prepare("INSERT INTO Suppliers VALUES (?,?,?,?,?,?)");
    for (int id = 1; id <= kSupplierCount; ++id) {
        const Place& p = names.place();
        ins.run({id, names.companyName(), names.personName(), p.city, p.country, names.phone(p)});
    }
}

// The third shipper has no telephone on file.
void writeShippers(Db& db)
{
    // These fixed rows draw nothing from the generator, and their IDs 1 to 3 match the range
    // writeOrders draws ShipVia from.
    auto ins = db.prepare("INSERT INTO Shippers VALUES (?,?,?)");
    ins.run({1, "Swift Wheels Carriers", "(503) 555-0142"});
    ins.run({2, "Blue Gull Freight", "(503) 555-0199"});
    ins.run({3, "Hare & Tortoise Post", std::nullopt});
}

// One head, three managers reporting to the head, the rest to a manager.
void writeEmployees(Db& db, Random& rng, Names& names)
{
    // Employee 1 has no manager and 2 to 4 report to 1. From 5 on, 2 + id % 3 spreads the rest
    // over 2, 3 and 4: employee 5 reports to 4, 6 to 2 and 7 to 3. Birth and hire dates are up to
    // 30 and 6 years past fixed starting days.
    auto ins = db.prepare("INSERT INTO Employees VALUES (?,?,?,?,?,?,?,?,?)");
    const long born = daysFromCivil(1960, 1, 1);
    const long hiredFrom = daysFromCivil(2012, 1, 1);
    for (int id = 1; id <= kEmployeeCount; ++id) {
        const Place& p = names.place();
        std::optional<int> reportsTo;
        const char* title = "Sales Representative";
        if (id == 1)
            title = "Managing Director";
        else if (id <= 4) {
            title = "Sales Manager";
            reportsTo = 1;
        } else
            reportsTo = static_cast<int>(2 + (id % 3));
        // Employees 2 and 3 always carry an apostrophe and a non-ASCII letter; skipping the draw
        // for them shifts every later draw.
        std::string last = id == 2 ? "O'Brien" : names.lastName();
        std::string first = id == 3 ? "Zoë" : names.firstName();
        ins.run({id, last, first, title, isoDateTime(born + rng.between(0, 30 * 365)),
                 isoDateTime(hiredFrom + rng.between(0, 6 * 365)), p.city, p.country, reportsTo});
    }
}

std::vector<Customer> writeCustomers(Db& db, Random& rng, Names& names)
{
    std::vector<Customer> customers;
    auto ins = db.prepare("INSERT INTO Customers VALUES (?,?,?,?,?,?,?,?,?,?,?)");
    std::set<std::string> used;
    for (int n = 0; n < 90; ++n) {
        Customer c;
        // The first two companies and the third contact are fixed, so awkward characters always
        // appear among customers.
        c.company = n == 0 ? "Müller & Söhne Feinkost" : n == 1 ? "O'Brien's Pantry" : names.companyName();
        // The code is the name's first five ASCII letters padded with X: "Müller & Söhne Feinkost"
        // gives "MLLER", and a name "Ox" gives "OXXXX".
        std::string code = (asciiLetters(c.company) + "XXXXX").substr(0, 5);
        // On a clash the fifth letter becomes A, then B and so on until the code is unused, so a
        // second "MLLER" becomes "MLLEA".
        for (char last = 'A'; used.count(code); ++last) code[4] = last;
        used.insert(code);
        c.id = code;
        const Place& p = names.place();
        c.city = p.city;
        c.country = p.country;
        if (p.region) c.region = p.region;
        c.address = names.street();
        c.postal = names.postalCode(p);
        std::string contact = n == 2 ? "Åsa Lindqvist" : names.personName();
        std::optional<std::string> fax;
        if (rng.chance(60)) fax = names.phone(p);
        ins.run({c.id, c.company, contact, names.contactTitle(), c.address, c.city, c.region, c.postal, c.country,
                 names.phone(p), fax});
        customers.push_back(std::move(c));
    }
    return customers;
}

// Each category's goods, given a maker's word in front.
std::vector<Product> writeProducts(Db& db, Random& rng, Names& names)
{
    std::vector<Product> products;
    auto ins = db.prepare("INSERT INTO Products VALUES (?,?,?,?,?,?,?,?,?,?)");
    int id = 0;
    // Two rounds over all categories, the second adding " Extra". IDs run from 1 to 66, and id 5,
    // the first round's Coffee, is always "Grandma's Coffee".
    for (int round = 0; round < 2; ++round) {
        for (size_t cat = 0; cat < kCategories.size(); ++cat) {
            for (const std::string& good : kCategories[cat].goods) {
                ++id;
                std::string name = (id == 5 ? std::string("Grandma's") : names.lastName()) + " " + good;
                if (round == 1) name += " Extra";
                // Rounded down to a multiple of 5 cents, so 4377 becomes 4375; prices lie between
                // 2.50 and 90.00.
                const long long cents = rng.between(250, 9000) / 5 * 5;
                const std::string per = std::to_string(rng.between(6, 48)) + " " + kCategories[cat].unit;
                // Units on order come in tens up to 40 and reorder levels in fives up to 30, and
                // about 12 products in 100 are discontinued, stored as 1.
                ins.run({id, name, static_cast<int>(rng.between(1, kSupplierCount)), static_cast<int>(cat + 1), per,
                         money(cents), static_cast<int>(rng.between(0, 120)), static_cast<int>(rng.between(0, 4) * 10),
                         static_cast<int>(rng.between(0, 6) * 5), rng.chance(12) ? 1 : 0});
                products.push_back({id, cents});
            }
        }
    }
    return products;
}

// Orders and their lines, over two and a half years; the latest ones are not shipped yet.
void writeOrders(Db& db, Random& rng, const std::vector<Customer>& customers, const std::vector<Product>& products)
{
    auto order = db.prepare("INSERT INTO Orders VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    auto line = db.prepare("INSERT INTO \"Order Details\" VALUES (?,?,?,?,?)");
    const int orderCount = 800;
    const long first = daysFromCivil(2021, 7, 1);
    const long span = daysFromCivil(2024, 1, 31) - first;
    // Four of the nine entries are zero, so a line has no discount with chance 4/9; the others are
    // percentages.
    static const int kDiscounts[] = {0, 0, 0, 0, 5, 10, 15, 20, 25};
    for (int n = 0; n < orderCount; ++n) {
        const int orderId = 10001 + n;
        const Customer& c = rng.pick(customers);
        // Dates spread evenly by integer division: if the endpoints are 944 days apart, order 400
        // falls 944 * 400 / 800 = 472 days after first.
        const long day = first + span * n / orderCount;
        std::optional<std::string> shipped;
        std::string status = "Open";
        // The last 25 orders are always Open and unshipped. About 2 in 100 of the others also stay
        // Open, and the rest ship 1 to 30 days after ordering, Closed 85 times in 100 and
        // otherwise Shipped.
        if (n < orderCount - 25 && !rng.chance(2)) {
            shipped = isoDateTime(day + rng.between(1, 30));
            status = rng.chance(85) ? "Closed" : "Shipped";
        }
        // Lines: distinct products, 1 to 5 of them.
        const int lines = static_cast<int>(rng.between(1, 5));
        std::set<int> chosen;
        long long amountCents = 0;
        struct Line {
            int product;
            long long cents;
            int qty;
            int discount;
        };
        std::vector<Line> rows;
        // A pick already chosen is skipped, so no order lists a product twice; with 66 products
        // and at most 5 lines, the loop ends.
        while (static_cast<int>(chosen.size()) < lines) {
            const Product& p = rng.pick(products);
            if (!chosen.insert(p.id).second) continue;
            Line l{p.id, p.priceCents, static_cast<int>(rng.between(1, 60)), kDiscounts[rng.between(0, 8)]};
            // Each line is rounded to the nearest cent in integers: 1995 cents at quantity 3 with
            // 10 percent off give (1995 * 3 * 90 + 50) / 100 = 5387, that is 53.87.
            amountCents += (l.cents * l.qty * (100 - l.discount) + 50) / 100;
            rows.push_back(l);
        }
        // The order row goes in before its lines, so every detail's OrderID already exists. The
        // required date is 28 days after ordering, and freight runs from 0.20 to 900.00.
        order.run({orderId, c.id, static_cast<int>(rng.between(1, kEmployeeCount)), isoDateTime(day),
                   isoDateTime(day + 28), shipped, static_cast<int>(rng.between(1, 3)), money(rng.between(20, 90000)),
                   c.company, c.address, c.city, c.region, c.postal, c.country, money(amountCents), status});
        for (const Line& l : rows) line.run({orderId, l.product, money(l.cents), l.qty, l.discount / 100.0});
    }
}

}  // namespace

// The fixed seed gives every run the same data, but only while the calls below keep this order,
// since each draw shifts all later ones.
void writeSample(Db& db)
{
    Random rng(20240611);
    Names names(rng);
    // The schema is created before BEGIN, and every row then goes into one transaction instead of
    // being committed one insert at a time.
    db.exec(kSchema);
    db.exec("BEGIN");
    writeCategories(db);
    writeSuppliers(db, names);
    writeShippers(db);
    writeEmployees(db, rng, names);
    // Customers and products must be written before orders, because writeOrders picks from the
    // vectors they return.
    const std::vector<Customer> customers = writeCustomers(db, rng, names);
    const std::vector<Product> products = writeProducts(db, rng, names);
    writeOrders(db, rng, customers, products);
    db.exec("COMMIT");
}

}  // namespace sampledb
