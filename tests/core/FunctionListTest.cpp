// The calculated-field function list a host extends with its own names.
#include "core/DesignerGlobalDeclarations.h"
#include "core/clsCalcFieldFunctions.h"
#include "core/clsFunctions.h"

#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Each test gets fresh per-thread state and one host object. functions() dereferences the list
// that host hands out.
struct FunctionList : ::testing::Test {
    void SetUp() override { resetDesignerGlobalDeclarations(); }
    void TearDown() override { resetDesignerGlobalDeclarations(); }
    clsCalcFieldFunctions host;
    clsFunctions& functions() { return *host.Functions(); }
};

}  // namespace

// Two separate host objects return the same clsFunctions pointer. Reading the Functions property
// through Qt's property system gives that pointer too.
TEST_F(FunctionList, EveryRootObjectHandsOutTheSameList)
{
    clsCalcFieldFunctions other;
    EXPECT_EQ(host.Functions(), other.Functions());
    EXPECT_EQ(host.property("Functions").value<clsFunctions*>(), host.Functions());
}

// Add without a key lets a name repeat. The editors' list in G().gFunctionList() keeps the names
// in the order added and counts from 1, so at(3) is "Avg". Keys match without case, so "AVERAGE"
// finds the item added under "average". Removing by key and then by index 1 leaves one of the
// three.
TEST_F(FunctionList, HostNamesAreListedInOrderForTheEditors)
{
    functions().Add(QStringLiteral("Sum"));
    functions().Add(QStringLiteral("Sum"));  // without a key a name may repeat
    functions().Add(QStringLiteral("Avg"), QStringLiteral("average"));
    EXPECT_EQ(functions().property("Count").toInt(), 3);
    const TextCollection& list = *G().gFunctionList();
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.at(3), QStringLiteral("Avg"));
    EXPECT_EQ(functions().Item(QStringLiteral("AVERAGE")), QStringLiteral("Avg"));
    EXPECT_EQ(functions().Item(1), QStringLiteral("Sum"));
    functions().Remove(QStringLiteral("average"));
    functions().Remove(1);
    EXPECT_EQ(functions().Count(), 1);
    functions().RemoveAll();
    EXPECT_EQ(functions().Count(), 0);
}

// After the designer's unload the host's list has no names, even though the host object itself was
// not touched.
TEST_F(FunctionList, TheDesignerUnloadEmptiesTheList)
{
    functions().Add(QStringLiteral("Sum"));
    G().releaseForDesignerUnload();
    EXPECT_EQ(functions().Count(), 0);
}

// A failing call records a number, a source and a description, read back through the LastError
// accessors. Each description starts with the key or index as the caller gave it. Keys compare
// without case, so "AVERAGE" collides with "average". Index 0 is refused because indexes count
// from 1, and 2 is past the single item.
TEST_F(FunctionList, ErrorsNameTheKeyOrIndex)
{
    functions().Add(QStringLiteral("Avg"), QStringLiteral("average"));
    struct {
        std::function<void()> call;
        long number;
        const char* source;
        const char* description;
    } cases[] = {
        {[&] { functions().Add(QStringLiteral("Mean"), QStringLiteral("AVERAGE")); }, -2147221504L + 1009,
         "Function - Add", "AVERAGE Item Key already exists in Calc Field Function Collection. Unable to add Item"},
        {[&] { functions().Item(0); }, -2147221504L + 1008, "Function : Item",
         "0 is an invalid Index. Unable to return function Item"},
        {[&] { functions().Item(2); }, -2147221504L + 1008, "Function : Item",
         "2 is an invalid Index. Unable to return function Item"},
        {[&] { functions().Item(QStringLiteral("nothing")); }, -2147221504L + 1008, "Function : Item",
         "nothing is an invalid Index. Unable to return function Item"},
        {[&] { functions().Remove(QStringLiteral("nothing")); }, -2147221504L + 1007, "Function : Remove",
         "nothing is an invalid Index. Unable to Remove function Item"},
        {[&] { functions().Remove(5); }, -2147221504L + 1007, "Function : Remove",
         "5 is an invalid Index. Unable to Remove function Item"},
        // A name that cannot go into SQL is not listed.
        {[&] { functions().Add(QStringLiteral("Len") + QChar(0xD800) + QStringLiteral("'")); }, 5, "Function - Add",
         "Len\\uD800' cannot be written into SQL (a NUL character or a lone surrogate). Unable to add Item"},
    };
    // The cases run in order against one list, so each error replaces the last one. Every call
    // fails, so the list keeps its single item throughout.
    for (const auto& c : cases) {
        c.call();
        EXPECT_EQ(functions().LastErrorNumber(), c.number) << c.description;
        EXPECT_EQ(functions().LastErrorSource(), QString::fromUtf8(c.source));
        EXPECT_EQ(functions().LastErrorDescription(), QString::fromUtf8(c.description));
    }
    // Reading Count, a property, leaves the last method call's error as it was.
    EXPECT_EQ(functions().Count(), 1);
    EXPECT_EQ(functions().LastErrorNumber(), 5);
}

// Add and Item can be called by name through QMetaObject. Item takes a QVariant, so the integer 1
// returns the first name. "Count" is accepted as a function name even though a property has that
// name.
TEST_F(FunctionList, ReachableByNameThroughTheMetaObject)
{
    clsFunctions& f = functions();
    ASSERT_TRUE(
        QMetaObject::invokeMethod(&f, "Add", Q_ARG(QString, QStringLiteral("Count")), Q_ARG(QString, QString())));
    QString name;
    ASSERT_TRUE(QMetaObject::invokeMethod(&f, "Item", Q_RETURN_ARG(QString, name), Q_ARG(QVariant, QVariant(1))));
    EXPECT_EQ(name, QStringLiteral("Count"));
}
