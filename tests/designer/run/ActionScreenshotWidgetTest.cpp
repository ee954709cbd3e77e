// Renders the scratch pad and the boxes of an action statement's run into the folder named by
// TVL_SCREENSHOT_DIR (skipped without it): the pad with a copied statement and its name, the
// question before a DELETE, its success box, a MAKE TABLE's success box and an error box. A look
// at the layout, not a check of it.
#include "ActionFixture.h"

#include <QMessageBox>

using namespace tvl;
using tvltest::ActionHost;
using tvltest::q;

namespace {

TEST_F(ActionHost, ScreenshotsOfThePadAndTheBoxes)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    ASSERT_NO_FATAL_FAILURE(showOrders());
    auto saveBox = [&](size_t i, const QString& name) {
        ASSERT_LT(i, msg.asked().size());
        const std::unique_ptr<QMessageBox> box = ui::MakeMessageBox(msg.asked()[i]);
        box->show();
        tvltest::saveScreenshot(box.get(), dir, name);
    };

    ASSERT_NO_FATAL_FAILURE(chooseDeleteTable("Orders"));
    f->scratchPad().cmdEditSQL_Click(0);
    f->scratchPad().cmdSQLScratchPadOptions_Click(2);  // a copy of the DELETE statement
    tvltest::saveScreenshot(f, dir, q("pad"));

    ASSERT_TRUE(ui().TabSQL->setTab(indexOf(StatementKind::Delete)));
    msg.answer(ui::vbYes);
    execute(f);
    saveBox(0, q("action-question"));
    saveBox(1, q("action-success"));

    ASSERT_NO_FATAL_FAILURE(
        typeIntoPad(q("SELECT * INTO [UK Orders of the Year] FROM Orders WHERE ShipCountry = 'UK'")));
    execute(f);
    saveBox(2, q("action-make-table"));

    ui().txtSQLScratchPad->setText(q("UPDATE Ordrs SET Status = 'x'"));
    execute(f);
    saveBox(3, q("action-error"));
}

}  // namespace
