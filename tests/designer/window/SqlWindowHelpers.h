#pragma once
// Choosing tables, a join and fields on the selection tabs of an open designer, as a user would.
#include "designer/window/frmDesigner.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TabStrip.h"

#include <gtest/gtest.h>

namespace tvltest {

template <class List>
bool pick(List* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i) == text) return list->setListIndex(i).isOk();
    return false;
}

inline void chooseTables(tvl::window::frmDesigner& f, const QStringList& tables)
{
    tvl::window::DesignerUi& ui = f.ui();
    for (const QString& t : tables) {
        ASSERT_TRUE(pick(ui.lstPMWTableSelection, t)) << t.toStdString();
        ui.cmdPMWTableRight->click();
    }
}

inline void joinOn(tvl::window::frmDesigner& f, const QString& from, const QString& to, const QString& field)
{
    tvl::window::DesignerUi& ui = f.ui();
    ui.TabDesigner->setTab(1);
    ASSERT_TRUE(pick(ui.cmbJoinTables[0], from));
    ASSERT_TRUE(pick(ui.cmbJoinTables[1], to));
    ASSERT_TRUE(pick(ui.lstJoinFields[0], field));
    ASSERT_TRUE(pick(ui.lstJoinFields[1], field));
    ASSERT_TRUE(ui.cmdAddJoin->isEnabled());
    ui.cmdAddJoin->click();
}

inline void chooseFields(tvl::window::frmDesigner& f, const QStringList& fields)
{
    tvl::window::DesignerUi& ui = f.ui();
    ui.TabDesigner->setTab(2);
    for (const QString& field : fields) {
        ASSERT_TRUE(pick(ui.lstPMWFieldFrom, field)) << field.toStdString();
        ui.cmdPMWFieldRight->click();
    }
}

}  // namespace tvltest
