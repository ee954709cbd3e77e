#pragma once
// Date criteria as a user gives them in an open designer: through the Build Query panel, typed
// into a cell of the criteria grid, or typed into the keypad of a cell (the real dialog). The three
// criteria select, among the sample database's order dates (midnight every one, the first on
// 2021-07-01), the one order of 3 July 2021, the 27 of July 2021 and the 643 placed after
// 1 January 2022 (an order of 1 January 2022 itself, at midnight, is not after it).
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/window/GridDriving.h"
#include "tests/dialogs/DialogDriving.h"

#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/QueryPanel.h"
#include "designer/sqlgen/CriteriaText.h"
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "platform/data/DataTypes.h"
#include "platform/data/RecordsetRows.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/TabStrip.h"

#include <QRegularExpression>
#include <string>

namespace tvltest {

struct DateCriterion {
    const char* name;
    const char* op;  // the panel's operator and values
    const char* v1;
    const char* v2;
    const char* typed;     // the same typed into a cell or the keypad
    const char* dateTime;  // the WHERE text on a date-and-time column, after the field
    const char* dateOnly;  // the WHERE text on a date column, after the field
    long rows;
};

inline const DateCriterion kDateCriteria[] = {
    {"Equal", "=", "2021-07-03", "", "2021-07-03", "= '2021-07-03 00:00:00'", "= '2021-07-03'", 1},
    {"Between", "BETWEEN", "2021-07-01", "2021-07-31", "BETWEEN 2021-07-01 AND 2021-07-31",
     "BETWEEN '2021-07-01 00:00:00' AND '2021-07-31 00:00:00'", "BETWEEN '2021-07-01' AND '2021-07-31'", 27},
    {"After", ">", "2022-01-01", "", "> 2022-01-01", "> '2022-01-01 00:00:00'", "> '2022-01-01'", 643},
};

// A condition on a field as SQLite compares it by date value (its date columns may hold a date
// in several text forms): as the clause writer writes a date comparison on a date column there,
// through the column's index and julianday() (designer/sqlgen/DateComparisonText.h).
inline QString byDateValue(const QString& field, const char* condition)
{
    return tvl::sqlgen::InsertFieldBeforeOperators(QString::fromUtf8(condition), field,
                                                   tvl::CriterionSyntax{tvl::SqlEngine::SQLite, QStringLiteral("'")},
                                                   tvl::adDBDate);
}

enum class DateEntry { Panel, TypedCell, Keypad };

inline std::string dateEntryName(DateEntry e)
{
    switch (e) {
    case DateEntry::Panel: return "Panel";
    case DateEntry::TypedCell: return "TypedCell";
    case DateEntry::Keypad: return "Keypad";
    }
    return {};
}

// The criterion as the only one, on the field that the Query Fields list shows as `line` and the
// criteria grid as the column `column`.
inline void enterDateCriterion(tvl::window::frmDesigner& f, DateEntry entry, const DateCriterion& c,
                               const QString& line, const QString& column)
{
    tvl::window::DesignerUi& ui = f.ui();
    ASSERT_TRUE(tvl::rows::deleteAllRows(tvl::G().rsWhere()).isOk());
    f.panel().cmdEditWhere_Click();
    const QString typed = QString::fromUtf8(c.typed);
    if (entry == DateEntry::Panel) {
        ASSERT_TRUE(ui.TabDesigner->setTab(3));
        ASSERT_TRUE(
            PanelUser(ui).criterion(line, QString::fromUtf8(c.op), QString::fromUtf8(c.v1), QString::fromUtf8(c.v2)));
        return;
    }
    ASSERT_TRUE(ui.TabSQL->setTab(5));
    const int col = tvl::G().rsWhere()->FieldIndex(column);
    ASSERT_GE(col, 0) << column.toStdString();
    if (entry == DateEntry::TypedCell) {
        ASSERT_TRUE(typeIntoCell(*ui.dgrSQL, 0, col, typed));
        return;
    }
    dialogtest::whenShown<tvl::dialogs::frmCriteriaBuilder>([typed](tvl::dialogs::frmCriteriaBuilder* d) {
        QTest::keyClicks(d->txtCriteria, typed);
        d->cmdCriteriaOK->click();
    });
    pressCellButton(*ui.dgrSQL, 0, col);
}

}  // namespace tvltest
