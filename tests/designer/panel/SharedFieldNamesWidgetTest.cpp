// Fields of several chosen tables that share a name, in the real designer on the sample database
// with the control's defaults: the Calculated Fields dialog names their tables as Query Fields
// does, and a Query Fields line the list's width cuts off shows its whole text on hover.
#include "tests/designer/panel/GroupedCalcField.h"
#include "tests/designer/window/DesignerFixture.h"

#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QHelpEvent>
#include <QToolTip>

using namespace tvl;
using tvltest::DesignerHost;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// The pointer rests on the list's line with that text: what the tool tip then shows ("" for none).
QString toolTipOver(ui::ListBox* list, const QString& line)
{
    QToolTip::hideText();
    (void)QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000);
    const int row = dialogtest::rowOf(list, line);
    if (row < 0) return QStringLiteral("<no line>");
    list->scrollTo(list->item(row));
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QHelpEvent hover(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QApplication::sendEvent(list->viewport(), &hover);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

class SharedFieldNames : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();  // a new control's settings
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        window::DesignerUi& ui = f->ui();
        ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {q("Customers"), q("Orders"), q("[Order Details]")}));
        ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, q("Customers"), q("Orders"), q("=")));
        ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, q("Orders"), q("[Order Details]"), q("=")));
        ASSERT_TRUE(ui.TabDesigner->setTab(3));
        ASSERT_TRUE(ui.cmdCalcField->isEnabled());
    }
    window::frmDesigner* f = nullptr;
    const QString detailsOrderID = q("OrderID ([Order Details])");
};

TEST_F(SharedFieldNames, TheCalculatedFieldsDialogNamesTheTablesAsQueryFieldsDoes)
{
    window::DesignerUi& ui = f->ui();
    const QStringList queryFields = ui.lstSelectedFields->ListItems();
    for (const char* line :
         {"CustomerID (Customers)", "CustomerID (Orders)", "OrderID (Orders)", "OrderID ([Order Details])", "Fax"})
        EXPECT_TRUE(queryFields.contains(q(line))) << line;

    QStringList listed;
    QString inserted;
    dialogtest::whenShown<dialogs::frmCalcFields>([&](dialogs::frmCalcFields* d) {
        listed = d->lstCalcFields->ListItems();
        dialogtest::doubleClick(d->lstCalcFields, detailsOrderID);
        inserted = d->txtCriteria->text();
        if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty())
            tvltest::saveScreenshot(d, shots, q("calc-fields-shared-names"));
        QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    });
    QTest::mouseClick(ui.cmdCalcField, Qt::LeftButton);
    // The same lines, in the same order: one line per field, none of them twice.
    EXPECT_EQ(listed, queryFields);
    EXPECT_EQ(listed.count(q("OrderID")), 0);
    EXPECT_EQ(inserted, q("[Order Details].OrderID"));  // the field itself goes in, qualified
}

TEST_F(SharedFieldNames, AQueryFieldsLineCutOffShowsItsWholeTextOnHover)
{
    window::DesignerUi& ui = f->ui();
    ui::ListBox* list = ui.lstSelectedFields;
    EXPECT_EQ(toolTipOver(list, q("CustomerID (Customers)")), q("CustomerID (Customers)"));
    EXPECT_EQ(toolTipOver(list, detailsOrderID), detailsOrderID);
    // A line that fits keeps the list's own tip: after a click, the field it stands for.
    EXPECT_EQ(toolTipOver(list, q("Fax")), QString());
    ASSERT_TRUE(tvltest::pick(list, q("Fax")));
    EXPECT_EQ(toolTipOver(list, q("Fax")), q("Customers.Fax"));
    if (const QString shots = tvltest::screenshotFolder(); !shots.isEmpty()) {
        (void)toolTipOver(list, q("CustomerID (Customers)"));
        tvltest::saveScreenshot(f, shots, q("query-fields-cut-lines"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("QTipLabel") && w->isVisible()) tvltest::saveScreenshot(w, shots, q("query-fields-tip"));
        QToolTip::hideText();
    }
}

}  // namespace
