// The catalog error table (core/clsCatalogErrors.h), from which the help's error page is made,
// against the code: every row is raised by the calls it names, with its source, and the calls the
// page names as no error leave LastErrorNumber 0. Bound to the sample database, as a new user's
// demonstration is.
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsCatalogErrors.h"
#include "core/clsField.h"
#include "core/clsFunctions.h"
#include "core/clsMapFieldToDBField.h"
#include "core/clsMapTableToDBTable.h"
#include "core/clsTable.h"
#include "core/clsTableAndField.h"
#include "tests/core/CatalogFixture.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <utility>

using namespace tvl;

namespace {

// Binds to the sample database and fills each list with at least one entry. It adds the Orders
// table, a Freight field typed 5, the alias Sales for Orders, the field alias Cost for Freight,
// and the function LEFT() under the key L.
struct CatalogErrorTable : tvltest::BracketQuotedGlobals {
    void SetUp() override
    {
        BracketQuotedGlobals::SetUp();
        ConnectionPtr cn = Connection::create();
        ASSERT_TRUE(
            cn->SetConnectionString(QStringLiteral("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()));
        ASSERT_TRUE(cn->Open());
        G().gConnection = cn;
        root = G().gTablesAndFields();
        tables().Add(QStringLiteral("Orders"));
        // Only the table Add is asserted here. The other Adds are checked through the tests' own
        // cases.
        ASSERT_EQ(tables().LastErrorNumber(), 0);
        fields().Add(QStringLiteral("Freight"), QStringLiteral("Orders"), 5);
        map().Add(QStringLiteral("Sales"), QStringLiteral("Orders"));
        fieldMap().Add(QStringLiteral("Cost"), QStringLiteral("Sales"), QStringLiteral("Freight"),
                       QStringLiteral("Orders"));
        functions().Add(QStringLiteral("LEFT()"), QStringLiteral("L"));
    }
    clsMapTableToDBTable& map() { return *root->MapTableToDBTablePtr(); }
    clsMapFieldToDBField& fieldMap() { return *root->MapFieldToDBFieldPtr(); }
    clsFunctions& functions() { return *G().gFunctions(); }

    // A call of the automation face and the object whose LastError... it records.
    struct Call {
        const char* what;
        std::function<const clsAutomationBase&(CatalogErrorTable&)> run;
    };
};

// The NUL sits between two letters, so the text is neither empty nor cut short at its end.
const QString kNul = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");

TEST_F(CatalogErrorTable, EveryRowIsRaisedByTheCallsItNamesAndNoOtherCallFails)
{
    using Self = CatalogErrorTable;
    // Code is the row code of the error table. Code 0 means the call must leave LastErrorNumber at
    // 0.
    const struct {
        Call call;
        int code;  // 0: no error
    } cases[] = {
        {{"Table.Add of a name with a NUL",
          [](Self& t) -> const clsAutomationBase& {
              t.tables().Add(kNul);
              return t.tables();
          }},
         1001},
        {{"MapTableToDBTable.Add of a name with a NUL",
          [](Self& t) -> const clsAutomationBase& {
              t.map().Add(kNul, QStringLiteral("Orders"));
              return t.map();
          }},
         1001},
        {{"MapTableToDBTable.Remove of no alias",
          [](Self& t) -> const clsAutomationBase& {
              t.map().Remove(QStringLiteral("Nope"));
              return t.map();
          }},
         1002},
        {{"Table.Item outside",
          [](Self& t) -> const clsAutomationBase& {
              (void)t.tables().Item(5);
              // Index 5 lies past the single listed table.
              return t.tables();
          }},
         1003},
        {{"MapTableToDBTable.Item outside",
          [](Self& t) -> const clsAutomationBase& {
              (void)t.map().Item(5);
              return t.map();
          }},
         1003},
        {{"Field.Add of a table not listed",
          [](Self& t) -> const clsAutomationBase& {
              // A field of an unlisted table raises 1005, the same code as a field alias holding a
              // NUL.
              t.fields().Add(QStringLiteral("Ghost"), QStringLiteral("NoSuchTable"));
              return t.fields();
          }},
         1005},
        {{"MapFieldToDBField.Add of a name with a NUL",
          [](Self& t) -> const clsAutomationBase& {
              t.fieldMap().Add(kNul, QStringLiteral("Sales"), QStringLiteral("Freight"), QStringLiteral("Orders"));
              return t.fieldMap();
          }},
         1005},
        {{"Field.Remove of no field",
          [](Self& t) -> const clsAutomationBase& {
              t.fields().Remove(QStringLiteral("Ghost"), QStringLiteral("Orders"));
              return t.fields();
          }},
         1006},
        {{"MapFieldToDBField.Remove of no alias",
          [](Self& t) -> const clsAutomationBase& {
              t.fieldMap().Remove(QStringLiteral("Ghost"), QStringLiteral("Sales"));
              return t.fieldMap();
          }},
         1006},
        {{"Field.Item outside",
          [](Self& t) -> const clsAutomationBase& {
              (void)t.fields().Item(999);
              return t.fields();
          }},
         1007},
        {{"MapFieldToDBField.Item outside",
          [](Self& t) -> const clsAutomationBase& {
              (void)t.fieldMap().Item(9);
              return t.fieldMap();
          }},
         1007},
        {{"Functions.Remove of no function",
          [](Self& t) -> const clsAutomationBase& {
              // Removing function index 9 raises the code that the field lists use for a bad
              // index.
              t.functions().Remove(9);
              return t.functions();
          }},
         1007},
        {{"Functions.Item of no function",
          [](Self& t) -> const clsAutomationBase& {
              (void)t.functions().Item(QStringLiteral("Z"));
              return t.functions();
          }},
         1008},
        {{"Functions.Add under a key in use",
          [](Self& t) -> const clsAutomationBase& {
              // The key l clashes with the fixture's L, so keys are compared without regard to
              // case.
              t.functions().Add(QStringLiteral("RIGHT()"), QStringLiteral("l"));
              return t.functions();
          }},
         1009},
        // What the page names as no error.
        {{"Table.Add of a table the database does not have",
          [](Self& t) -> const clsAutomationBase& {
              t.tables().Add(QStringLiteral("NoSuchTable"));
              return t.tables();
          }},
         0},
        {{"Table.Add of a table listed already",
          [](Self& t) -> const clsAutomationBase& {
              // A table listed already, named in another case, is no error.
              t.tables().Add(QStringLiteral("orders"));
              return t.tables();
          }},
         0},
        {{"Table.Remove of a table not listed",
          [](Self& t) -> const clsAutomationBase& {
              t.tables().Remove(QStringLiteral("Nope"));
              return t.tables();
          }},
         0},
        {{"Field.Add of a field the database does not have",
          [](Self& t) -> const clsAutomationBase& {
              // A field the database lacks is accepted with no error.
              t.fields().Add(QStringLiteral("NoSuchField"), QStringLiteral("Orders"), 3);
              return t.fields();
          }},
         0},
        {{"Field.Add of a field listed already",
          [](Self& t) -> const clsAutomationBase& {
              t.fields().Add(QStringLiteral("Freight"), QStringLiteral("Orders"), 5);
              return t.fields();
          }},
         0},
    };
    // Holds each code and source pair that was raised. A set keeps one copy of a pair raised by
    // several calls, while one code raised under two sources counts as two pairs.
    std::set<std::pair<int, std::string>> raised;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call.what);
        const clsAutomationBase& object = c.call.run(*this);
        if (c.code == 0) {
            EXPECT_EQ(object.LastErrorNumber(), 0) << object.LastErrorDescription().toStdString();
            continue;
        }
        // The expected number comes from catalog_errors::number, so the code numbering is not
        // restated here.
        EXPECT_EQ(object.LastErrorNumber(), catalog_errors::number(c.code));
        raised.insert({c.code, object.LastErrorSource().toStdString()});
    }
    // Each row of the table, and nothing else, is what these calls raised.
    std::set<std::pair<int, std::string>> rows;
    for (const catalog_errors::CatalogErrorRow& r : catalog_errors::kCatalogErrorTable) rows.insert({r.code, r.source});
    // The sets must match both ways: every table row was raised, and no raised pair is missing
    // from the table.
    EXPECT_EQ(raised, rows);

    // Item of an empty list at index 0 or below gives the empty text, without an error.
    map().RemoveAll();
    // After RemoveAll, even an index below zero gives the empty text with no error.
    EXPECT_EQ(map().Item(-5), QString());
    EXPECT_EQ(map().LastErrorNumber(), 0);
}

// Every list's Item answers at each position as its row of the item table says: the entry, the
// row's error outside the entries, and on an empty list what the row says of the first position
// and the one before it.
TEST_F(CatalogErrorTable, EveryListsItemAnswersAsItsRowSays)
{
    // Binds one row of the item table to the Item, Count, error object and RemoveAll calls of the
    // matching list.
    struct List {
        catalog_errors::ItemList list;
        std::function<QString(int)> item;
        std::function<int()> count;
        std::function<const clsAutomationBase&()> object;
        std::function<void()> empty;
    };
    const List lists[] = {
        {catalog_errors::ItemList::Table, [&](int i) { return tables().Item(i); }, [&] { return tables().Count(); },
         [&]() -> const clsAutomationBase& { return tables(); }, [&] { tables().RemoveAll(); }},
        {catalog_errors::ItemList::TableMap, [&](int i) { return map().Item(i); }, [&] { return map().Count(); },
         [&]() -> const clsAutomationBase& { return map(); }, [&] { map().RemoveAll(); }},
        {catalog_errors::ItemList::Field, [&](int i) { return fields().Item(i); }, [&] { return fields().Count(); },
         [&]() -> const clsAutomationBase& { return fields(); }, [&] { fields().RemoveAll(); }},
        {catalog_errors::ItemList::FieldMap, [&](int i) { return fieldMap().Item(i); },
         [&] { return fieldMap().Count(); }, [&]() -> const clsAutomationBase& { return fieldMap(); },
         [&] { fieldMap().RemoveAll(); }},
        {catalog_errors::ItemList::Functions, [&](int i) { return functions().Item(i); },
         [&] { return functions().Count(); }, [&]() -> const clsAutomationBase& { return functions(); },
         [&] { functions().RemoveAll(); }},
    };
    // There is one List per row of the item table, so a new row fails here until its List is
    // written.
    ASSERT_EQ(std::size(lists), std::size(catalog_errors::kCatalogItemTable));
    // Calls Item once. An entry must give nonempty text and no error, and any other position must
    // give empty text and the row's error.
    const auto answers = [](const List& l, int position, bool entry) {
        const QString text = l.item(position);
        const long expected = entry ? 0 : catalog_errors::number(catalog_errors::itemRow(l.list).code);
        EXPECT_EQ(text.isEmpty(), !entry) << position;
        EXPECT_EQ(l.object().LastErrorNumber(), expected) << position;
    };
    // The fixture's entries.
    for (const List& l : lists) {
        // row.first is the list's first valid position. With count entries, first and
        // first+count-1 are entries, while first-1 and first+count lie outside them.
        const catalog_errors::CatalogItemRow& row = catalog_errors::itemRow(l.list);
        SCOPED_TRACE(row.call);
        const int count = l.count();
        ASSERT_GT(count, 0);
        answers(l, row.first, true);
        answers(l, row.first + count - 1, true);
        answers(l, row.first - 1, false);
        answers(l, row.first + count, false);
    }
    // Every list is emptied before any empty-list check is made.
    for (const List& l : lists) l.empty();
    for (const List& l : lists) {
        const catalog_errors::CatalogItemRow& row = catalog_errors::itemRow(l.list);
        SCOPED_TRACE(row.call);
        // On an empty list both first-1 and first give empty text. The row says whether they also
        // raise its error.
        for (int position : {row.first - 1, row.first}) {
            EXPECT_EQ(l.item(position), QString()) << position;
            EXPECT_EQ(l.object().LastErrorNumber(), row.emptyGivesEmptyText ? 0 : catalog_errors::number(row.code))
                << position;
        }
        // One past the first position is an error even on an empty list.
        answers(l, row.first + 1, false);
    }
}

}  // namespace
