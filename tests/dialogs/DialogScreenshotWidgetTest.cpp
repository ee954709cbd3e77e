// Renders every dialog, left to right and right to left, into the folder named by
// TVL_SCREENSHOT_DIR (skipped without it): a look at the layout, not a check of it.
#include "DialogDriving.h"
#include "tests/support/Screenshots.h"

#include "dialogs/calcfields/frmCalcFields.h"
#include "dialogs/calcupdate/frmCalcUpdate.h"
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "dialogs/fieldorder/frmFieldOrder.h"
#include "dialogs/tablejointypes/frmTableJoinTypes.h"
#include "platform/ui/TextBox.h"

using namespace tvl;
using namespace tvl::dialogs;
using namespace dialogtest;

TEST(DialogScreenshots, EveryDialogBothReadingDirections)
{
    const QString dir = tvltest::screenshotFolder();
    // An empty folder name skips the whole test, so ordinary runs write no image files.
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    Model m;
    // The aggregate row carries an alias, while the plain grouping row added next has a null alias
    // cell. Both rows have their output flag set to YES.
    m.group = {{QStringLiteral("Orders.Amount"), QStringLiteral("SUM(Orders.Amount)"), QStringLiteral("SUMOFAmount"),
                QStringLiteral("YES")}};
    m.group.push_back(
        {QStringLiteral("Orders.CustomerID"), QStringLiteral("Orders.CustomerID"), QString(), QStringLiteral("YES")});
    m.calc = {
        {QStringLiteral("Orders.Amount*2"), QStringLiteral("Double"), QStringLiteral("YES")},
        {QStringLiteral(
             "ROUND([Order Details].[Unit Price] * [Order Details].Quantity * (1 - [Order Details].Discount), 2)"),
         QStringLiteral("LineTotal"), QStringLiteral("NO")}};
    // Each alias row names the recordset its expression came from and matches an alias in the
    // group or calc rows above. The second calculated field has no alias row.
    m.alias = {{QStringLiteral("SUM(Orders.Amount)"), QStringLiteral("SUMOFAmount"), QStringLiteral("rsGroupBy")},
               {QStringLiteral("Orders.Amount*2"), QStringLiteral("Double"), QStringLiteral("rsCalcFields")}};
    // Each pass reinstalls the model, so nothing the left-to-right dialogs wrote carries into the
    // right-to-left pass.
    for (bool rtl : {false, true}) {
        m.install();
        // The direction is set after install, because install resets the shared state first.
        G().gUITextRightToLeft = rtl;
        const QString suffix = rtl ? QStringLiteral("-rtl") : QString();
        // Each widget is shown non-modally before the capture, and the pass's suffix keeps the two
        // directions' files apart.
        const auto save = [&](QWidget* w, const char* name) {
            showNonModal(w);
            tvltest::saveScreenshot(w, dir, QString::fromLatin1(name) + suffix);
        };
        frmCalcFields calc(ReadCalcFieldRequest(G()));
        calc.txtCriteria->setText(QStringLiteral("ROUND([Order Details].[Unit Price] * SUM(Orders.Amount), 2)"));
        calc.txtAlias->setText(QStringLiteral("RoundedTotal"));
        save(&calc, "frmCalcFields");
        // ReadCalcUpdateRequest reads the shared state, so the expression must be in place before
        // the dialog is built.
        G().gCalcExpression = QStringLiteral("Orders.Freight * 1.1");
        frmCalcUpdate update(ReadCalcUpdateRequest(G(), 550));
        save(&update, "frmCalcUpdate");
        frmCriteriaBuilder keypad(QStringLiteral("BETWEEN 10 AND 20"));
        save(&keypad, "frmCriteriaBuilder");
        frmFieldOrder group(FieldListMode::Group);
        save(&group, "frmFieldOrder-group");
        frmFieldOrder calcList(FieldListMode::Calc);
        save(&calcList, "frmFieldOrder-calc");
        frmTableJoinTypes joins(QStringLiteral("=>"));
        save(&joins, "frmTableJoinTypes");
    }
    // Resetting here keeps the model and the direction flag out of later tests.
    resetDesignerGlobalDeclarations();
}
