#pragma once
// Choosing tables, joins and fields on the selection tabs of an open designer, as a user would:
// through the lists, the combos and the buttons, so every handler a user's step runs also runs here.
#include "designer/window/frmDesigner.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TabStrip.h"

#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace tvltest {

template <class List>
QStringList entries(const List* list)
{
    QStringList out;
    for (int i = 0; i < list->ListCount(); ++i) out << list->List(i);
    return out;
}

// A user's pick in a combo: the entry becomes current and Click runs, even for the entry already
// shown (setting ListIndex from code would run nothing then).
inline ::testing::AssertionResult pick(tvl::ui::ComboBox* c, const QString& text)
{
    const int i = c->findText(text, Qt::MatchExactly);
    if (i < 0)
        return ::testing::AssertionFailure() << text.toStdString() << " not in " << entries(c).join(',').toStdString();
    c->setCurrentIndex(i);
    emit c->activated(i);
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult pick(tvl::ui::ListBox* l, const QString& text)
{
    const int i = int(entries(l).indexOf(text));
    if (i < 0)
        return ::testing::AssertionFailure() << text.toStdString() << " not in " << entries(l).join(',').toStdString();
    const tvl::Status s = l->setListIndex(i);
    if (!s.isOk()) return ::testing::AssertionFailure() << s.description().toStdString();
    return ::testing::AssertionSuccess();
}

inline void chooseTables(tvl::window::DesignerUi& ui, const QStringList& tables)
{
    for (const QString& t : tables) {
        ASSERT_TRUE(pick(ui.lstPMWTableSelection, t));
        QTest::mouseClick(ui.cmdPMWTableRight, Qt::LeftButton);
    }
}
inline void chooseTables(tvl::window::frmDesigner& f, const QStringList& tables) { chooseTables(f.ui(), tables); }

// On the join tab: locks From/To, picks the join symbol, adds one condition per field pair (an
// empty pair adds the one the lock preselected), then unlocks.
inline void join(tvl::window::DesignerUi& ui, const QString& from, const QString& to, const QString& symbol,
                 const std::vector<std::pair<QString, QString>>& pairs = {{}})
{
    if (ui.TabDesigner->Tab() != 1) {
        ASSERT_TRUE(ui.TabDesigner->setTab(1));
    }
    ASSERT_TRUE(pick(ui.cmbJoinTables[0], from));
    ASSERT_TRUE(pick(ui.cmbJoinTables[1], to));
    ASSERT_TRUE(ui.cmdlockTables->isEnabled()) << from.toStdString() << " / " << to.toStdString();
    QTest::mouseClick(ui.cmdlockTables, Qt::LeftButton);
    ASSERT_TRUE(pick(ui.cmbJoinType, symbol));
    for (const auto& [a, b] : pairs) {
        if (!a.isEmpty()) {
            ASSERT_TRUE(pick(ui.lstJoinFields[0], a));
            ASSERT_TRUE(pick(ui.lstJoinFields[1], b));
        }
        ASSERT_TRUE(ui.cmdAddJoin->isEnabled()) << a.toStdString();
        QTest::mouseClick(ui.cmdAddJoin, Qt::LeftButton);
    }
    QTest::mouseClick(ui.cmdlockTables, Qt::LeftButton);
}

// The drop-down of the Compare cell of a joins grid row, then an operator picked from it.
inline void changeOperator(tvl::window::DesignerUi& ui, int row, const QString& op)
{
    ui.dgrJoins->setCurrentCell(row, 4);
    emit ui.dgrJoins->ButtonClick(4);
    ASSERT_TRUE(ui.lstJoinCompare->isVisible());
    ASSERT_TRUE(pick(ui.lstJoinCompare, op));
    EXPECT_FALSE(ui.lstJoinCompare->isVisible());
}

inline void chooseFields(tvl::window::DesignerUi& ui, const QStringList& fields)
{
    if (ui.TabDesigner->Tab() != 2) {
        ASSERT_TRUE(ui.TabDesigner->setTab(2));
    }
    for (const QString& field : fields) {
        ASSERT_TRUE(pick(ui.lstPMWFieldFrom, field));
        QTest::mouseClick(ui.cmdPMWFieldRight, Qt::LeftButton);
    }
}

}  // namespace tvltest
