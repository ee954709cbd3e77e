#pragma once
// A grouped query with a calculated field, made as a user makes it in an open designer: on Build
// Query, GROUP mode, a grouping on one field and the sum of another (both shown), then calculated
// fields typed into the real Calculated Fields dialog; and the rows a run gave, for comparing them
// with those a statement written by hand gives on the same engine.
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/window/GridDriving.h"
#include "tests/dialogs/DialogDriving.h"

#include "dialogs/calcfields/frmCalcFields.h"
#include "core/DesignerGlobalDeclarations.h"
#include "platform/data/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/TextBox.h"

#include <algorithm>

namespace tvltest {

// GROUP BY on groupLine and SUM of sumLine, each answered Yes to "as an Output Field ?"; the
// panel is left in WHERE mode.
inline ::testing::AssertionResult groupWithSum(tvl::window::DesignerUi& ui, tvl::ui::ScriptedMessageBox& msg,
                                               const QString& groupLine, const QString& sumLine)
{
    PanelUser user(ui);
    user.mode(1);
    const std::pair<QString, QString> steps[] = {{groupLine, QStringLiteral("GROUP BY")},
                                                 {sumLine, QStringLiteral("SUM")}};
    for (const auto& [line, entry] : steps) {
        if (auto r = user.field(line); !r) return r;
        if (auto r = user.op(entry); !r) return r;
        msg.answer(tvl::ui::vbYes);
        if (auto r = user.commit(); !r) return r;
    }
    user.mode(0);
    return ::testing::AssertionSuccess();
}

// A new calculated field, typed into the dialog the Calculated Fields button opens and taken
// with OK ("Show in Query Results" stays ticked, as the dialog opens).
inline void addCalcField(tvl::window::DesignerUi& ui, const QString& expression, const QString& alias)
{
    dialogtest::whenShown<tvl::dialogs::frmCalcFields>([expression, alias](tvl::dialogs::frmCalcFields* d) {
        QTest::keyClicks(d->txtCriteria, expression);
        QTest::keyClicks(d->txtAlias, alias);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
    });
    QTest::mouseClick(ui.cmdCalcField, Qt::LeftButton);
}

// A criterion typed into a cell of the criteria grid on Build Query (where the user goes back
// after a run showed its results).
inline ::testing::AssertionResult typeCriterion(tvl::window::DesignerUi& ui, int row, const QString& column,
                                                const QString& typed)
{
    const int col = tvl::G().rsWhere()->FieldIndex(column);
    if (col < 0) return ::testing::AssertionFailure() << column.toStdString() << " has no criteria column";
    if (!ui.TabDesigner->setTab(3) && ui.TabDesigner->Tab() != 3)
        return ::testing::AssertionFailure() << "no Build Query";
    if (!ui.TabSQL->setTab(5) && ui.TabSQL->Tab() != 5) return ::testing::AssertionFailure() << "no criteria grid";
    return typeIntoCell(*ui.dgrSQL, row, col, typed);
}

// Every row of a recordset, its values joined by "|", sorted.
inline QStringList sortedRows(const tvl::RecordsetPtr& rs)
{
    QStringList rows;
    if (!rs || rs->State() != tvl::adStateOpen) return rows;
    const tvl::Result<tvl::RecordsetPtr> copy = rs->Clone();
    if (!copy || copy.value()->RecordCount() == 0 || copy.value()->MoveFirst().failed()) return rows;
    for (const tvl::RecordsetPtr& r = copy.value(); !r->EOF(); (void)r->MoveNext()) {
        QStringList values;
        for (int i = 0; i < r->FieldCount(); ++i) values << r->Value(i).toString();
        rows << values.join(QLatin1Char('|'));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace tvltest
