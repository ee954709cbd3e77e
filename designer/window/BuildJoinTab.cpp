// Tab 1, Build Joins: the table pair, the join kind, the field lists and the joins grid.
#include "designer/join/JoinModel.h"
#include "designer/window/BannerLabels.h"
#include "designer/window/DesignerBuild.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"

#include "resources/icons/PictureIcons.h"

#include <QGroupBox>
#include <QLabel>

namespace tvl::window {

// Each control is placed with placeOnTab in TabDesigner's coordinates, which subtracts the
// 360-twip tab row. For example, the From frame's top of 1320 lands at 960 on the page.
void BuildJoinTab(QWidget* page, DesignerUi& ui)
{
    // BuildBanner returns the banner's master caption, slave caption and picture. They are stored
    // in ui so other code can reach them by their control names.
    const Banner b = BuildBanner(page, "lblJoinsMaster", QStringLiteral("Join Tables"), "lblJoinsSlave",
                                 QStringLiteral("Build Joins between Selected Tables and Views."), "Image3", "joins");
    ui.lblJoinsMaster = b.master;
    ui.lblJoinsSlave = b.slave;
    ui.Image3 = b.pictures;

    ui.fraJoinTableFrom = makeControl<QGroupBox>(page, "fraJoinTableFrom", -1, QStringLiteral(" Join From Table "));
    placeOnTab(ui.fraJoinTableFrom, 240, 1320, 3465, 720);
    ui.fraJoinTableTo = makeControl<QGroupBox>(page, "fraJoinTableTo", -1, QStringLiteral(" Join To Table "));
    placeOnTab(ui.fraJoinTableTo, 4440, 1320, 3465, 720);
    // Both combos belong to the cmbJoinTables control array: index 0 is the From table and index 1
    // is the To table. Each sits in its own frame and is placed in that frame's coordinates with
    // setGeometryTwips, so no tab row is subtracted.
    QGroupBox* tableFrames[2] = {ui.fraJoinTableFrom, ui.fraJoinTableTo};
    for (int i = 0; i < 2; ++i) {
        ui.cmbJoinTables[size_t(i)] = makeControl<ui::ComboBox>(tableFrames[i], "cmbJoinTables", i);
        ui::setGeometryTwips(ui.cmbJoinTables[size_t(i)], 120, 300, 3225, 330);
    }
    // The To side starts disabled, frame and combo both, so at first only the From table can be
    // picked.
    ui.fraJoinTableTo->setEnabled(false);
    ui.cmbJoinTables[1]->setEnabled(false);

    ui.cmdlockTables = makePictureButton(page, "cmdlockTables", -1, "unlock", QStringLiteral("Lock/Unlock Tables"));
    // The button's Tag holds the Unlocked pair state from join::TagOf, matching the "unlock"
    // picture it is built with. The button starts disabled.
    ui.cmdlockTables->setProperty("Tag", join::TagOf(join::PairLock::Unlocked));
    ui.cmdlockTables->setEnabled(false);
    placeOnTab(ui.cmdlockTables, 3810, 1560, 525, 435);
    // Neither picture label is placed, and both start hidden. Each just holds its lock or unlock
    // picture at size 24.
    ui.imgLock = makeControl<QLabel>(page, "imgLock");
    ui.imgLock->setPixmap(icons::PicturePixmap(QStringLiteral("lock"), 24));
    ui.imgLock->hide();
    ui.imgUnlock = makeControl<QLabel>(page, "imgUnlock");
    ui.imgUnlock->setPixmap(icons::PicturePixmap(QStringLiteral("unlock"), 24));
    ui.imgUnlock->hide();

    ui.lblJoinType = makeControl<QLabel>(page, "lblJoinType", -1, QStringLiteral("Join Type"));
    placeOnTab(ui.lblJoinType, 8100, 1350, 1500, 255);
    ui.cmbJoinType = makeControl<ui::ComboBox>(page, "cmbJoinType");
    // The join kind is shown bold and three points larger than the combo's own font, so a 9-point
    // font becomes 12.
    QFont large = ui.cmbJoinType->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() + 3);
    ui.cmbJoinType->setFont(large);
    placeOnTab(ui.cmbJoinType, 8100, 1620, 1500, 420);

    ui.fraJoinFieldFrom = makeControl<QGroupBox>(page, "fraJoinFieldFrom", -1, QStringLiteral(" Join From Field"));
    placeOnTab(ui.fraJoinFieldFrom, 240, 2160, 4665, 2130);
    ui.fraJoinFieldTo = makeControl<QGroupBox>(page, "fraJoinFieldTo", -1, QStringLiteral(" Join To Field"));
    placeOnTab(ui.fraJoinFieldTo, 5040, 2160, 4665, 2130);
    QGroupBox* fieldFrames[2] = {ui.fraJoinFieldFrom, ui.fraJoinFieldTo};
    // The field lists form the lstJoinFields array with the same 0 = From, 1 = To indexing as the
    // table combos.
    for (int i = 0; i < 2; ++i) {
        ui.lstJoinFields[size_t(i)] = makeControl<ui::ListBox>(fieldFrames[i], "lstJoinFields", i);
        ui::setGeometryTwips(ui.lstJoinFields[size_t(i)], 120, 300, 4425, 1710);
    }

    ui.cmdAddJoin = makePictureButton(page, "cmdAddJoin", -1, "join-add", QStringLiteral("Add Join"));
    // Add Join starts disabled.
    ui.cmdAddJoin->setEnabled(false);
    placeOnTab(ui.cmdAddJoin, 9810, 3000, 525, 435);

    ui.fraJoins = makeControl<QGroupBox>(page, "fraJoins", -1, QStringLiteral(" Selected Table Joins "));
    placeOnTab(ui.fraJoins, 240, 4380, 10095, 2520);
    ui.dgrJoins = makeControl<ui::DataGrid>(ui.fraJoins, "dgrJoins");
    ui::setGeometryTwips(ui.dgrJoins, 120, 300, 9450, 2100);
    ui.dgrJoins->setFitColumnsToContents(true);  // every table, join word and field shown whole
    ui.lstJoinCompare = makeControl<ui::ListBox>(ui.fraJoins, "lstJoinCompare");
    // The six comparison operators are added in this order, so index 0 is "=".
    for (const char* op : {"=", ">", "<", "<>", ">=", "<="}) ui.lstJoinCompare->AddItem(QString::fromLatin1(op));
    // The compare list lies inside the grid's area: 600 to 1500 across and 600 to 2100 down,
    // within the grid's 120 to 9570 by 300 to 2400. It starts hidden.
    ui::setGeometryTwips(ui.lstJoinCompare, 600, 600, 900, 1500);
    ui.lstJoinCompare->hide();
    ui.cmdResetJoins =
        makePictureButton(ui.fraJoins, "cmdResetJoins", -1, "join-remove", QStringLiteral("Remove Joins"));
    ui.cmdResetJoins->setEnabled(false);
    // Remove Joins sits just right of the grid, which ends at 9570, and starts disabled.
    ui::setGeometryTwips(ui.cmdResetJoins, 9690, 300, 345, 435);
}

}  // namespace tvl::window
