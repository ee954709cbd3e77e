#pragma once
// Driving the targets of the action statements in an open designer as a user would: the statement
// kind through its hidden option (as an opened saved query chooses it), the target lists, the
// MAKE TABLE name and its buttons, the SET grid and the mapping grid.
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/window/GridDriving.h"

#include "platform/ui/OptionButton.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

namespace tvltest {

class TargetsUser {
public:
    explicit TargetsUser(tvl::window::DesignerUi& ui) : ui_(ui) {}

    void kind(int index) { ui_.optSQLCom[size_t(index)]->setValue(true); }

    // The MAKE TABLE name typed into its box, then "Add Table to SQL" pressed.
    ::testing::AssertionResult makeTable(const QString& name)
    {
        ui_.txtMakeTable->clear();
        QTest::keyClicks(ui_.txtMakeTable, name);
        if (!ui_.cmdAddMakeTable[0]->isEnabled()) return ::testing::AssertionFailure() << "Add Table to SQL disabled";
        QTest::mouseClick(ui_.cmdAddMakeTable[0], Qt::LeftButton);
        return ::testing::AssertionSuccess();
    }

    // A SET value typed into the column of a query field, on the SET grid's tab.
    ::testing::AssertionResult setValue(const QString& field, const QString& typed)
    {
        if (!ui_.TabSQLUpdate->setTab(1) && ui_.TabSQLUpdate->Tab() != 1)
            return ::testing::AssertionFailure() << "no SET grid tab";
        const int col = column(ui_.dgrEditSetUpdate, field);
        if (col < 0) return ::testing::AssertionFailure() << field.toStdString() << " has no SET column";
        return typeIntoCell(*ui_.dgrEditSetUpdate, 0, col, typed);
    }

    // The target field of an output field chosen from the list its cell's button drops down.
    ::testing::AssertionResult mapTo(const QString& outputField, const QString& target)
    {
        if (!ui_.TabAppend->setTab(1) && ui_.TabAppend->Tab() != 1)
            return ::testing::AssertionFailure() << "the mapping tab is not open";
        const int col = column(ui_.dgrAppend, outputField);
        if (col < 0) return ::testing::AssertionFailure() << outputField.toStdString() << " has no mapping column";
        pressCellButton(*ui_.dgrAppend, 0, col);
        if (ui_.lstAppendFields->isHidden()) return ::testing::AssertionFailure() << "the field list did not drop down";
        return pick(ui_.lstAppendFields, target);
    }

    static int column(const tvl::ui::DataGrid* grid, const QString& caption)
    {
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnCaption(c) == caption) return c;
        return -1;
    }

private:
    tvl::window::DesignerUi& ui_;
};

}  // namespace tvltest
