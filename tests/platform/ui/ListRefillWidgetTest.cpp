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

}  // namespace
