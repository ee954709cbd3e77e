// Lists refilled while their window is frozen draw again once the window is released.
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/WindowLock.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace tvl::ui;

namespace {

template <class List>
void expectRedrawsAfterLockedRefill(bool sorted)
{
    QWidget window;
    auto* list = new List(&window);
    list->setSorted(sorted);
    window.show();

    ASSERT_TRUE(LockWindow(&window, true));
    list->AddItems({QStringLiteral("b"), QStringLiteral("a")});
    EXPECT_FALSE(list->updatesEnabled());  // still frozen with its window
    ASSERT_TRUE(LockWindow(&window, false));

    EXPECT_TRUE(list->updatesEnabled());
    EXPECT_FALSE(list->testAttribute(Qt::WA_ForceUpdatesDisabled));
    EXPECT_EQ(list->ListCount(), 2);
}

template <class List>
void expectOwnFreezeKept()
{
    QWidget window;
    auto* list = new List(&window);
    list->setUpdatesEnabled(false);  // frozen on its own account
    list->AddItems({QStringLiteral("x")});
    EXPECT_FALSE(list->updatesEnabled());
    list->setUpdatesEnabled(true);
    EXPECT_TRUE(list->updatesEnabled());
}

TEST(ListRefill, ListBoxRedrawsAfterALockedRefill)
{
    expectRedrawsAfterLockedRefill<ListBox>(false);
    expectRedrawsAfterLockedRefill<ListBox>(true);
}

TEST(ListRefill, ComboBoxRedrawsAfterALockedRefill)
{
    expectRedrawsAfterLockedRefill<ComboBox>(false);
    expectRedrawsAfterLockedRefill<ComboBox>(true);
}

TEST(ListRefill, AListFrozenByItselfStaysFrozen)
{
    expectOwnFreezeKept<ListBox>();
    expectOwnFreezeKept<ComboBox>();
}

// A list filled from the caller's texts holds them shared: changes on either side leave the other
// as it was, and an entry's number stays with it as entries come and go before it.
TEST(ListRefill, EntriesKeepTheirNumbersAndTheFillingListStaysApart)
{
    QStringList names = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    ListBox lst;
    lst.AddItems(names);
    names[2] = QStringLiteral("changed by the caller");
    EXPECT_EQ(lst.List(2), QStringLiteral("c"));
    lst.setItemData(1, 7);
    lst.AddItem(QStringLiteral("z"), 0);
    EXPECT_EQ(lst.ItemData(2), 7);
    EXPECT_EQ(lst.ItemData(0), 0);
    ASSERT_TRUE(lst.RemoveItem(1));
    EXPECT_EQ(lst.ItemData(1), 7);
    QStringList shown = lst.ListItems();
    lst.setList(0, QStringLiteral("q"));
    EXPECT_EQ(shown, (QStringList{"z", "b", "c"}));
    shown.clear();
    EXPECT_EQ(lst.ListItems(), (QStringList{"q", "b", "c"}));
    EXPECT_EQ(names, (QStringList{"a", "b", "changed by the caller"}));
}

}  // namespace
