// Tab 2, Select Fields: the available and output field lists, the move and order buttons.
#include "designer/window/BannerLabels.h"
#include "designer/window/DesignerBuild.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"

#include <QGroupBox>
#include <QLabel>

namespace tvl::window {

// Fills the Select Fields page: the banner, the available and selected group boxes with their
// lists, the two order buttons and the four move buttons, each stored in its ui slot. Positions
// are in twips, relative to the page or the group box that holds them.
void BuildFieldTab(QWidget* page, DesignerUi& ui)
{
    const Banner b = BuildBanner(page, "lblFieldsMaster", QStringLiteral("Select Fields"), "lblFieldsSlave",
                                 QStringLiteral("Select the Fields that you wish to query."), "Image2", "fields");
    ui.lblFieldsMaster = b.master;
    ui.lblFieldsSlave = b.slave;
    // Both banner pictures are kept as the Image2 pair.
    ui.Image2 = b.pictures;

    ui.fraAvFields = makeControl<QGroupBox>(page, "fraAvFields", -1, QStringLiteral(" Available Fields "));
    placeOnTab(ui.fraAvFields, 240, 1320, 4560, 5580);
    ui.lstPMWFieldFrom = makeControl<ui::ListBox>(ui.fraAvFields, "lstPMWFieldFrom");
    ui::setGeometryTwips(ui.lstPMWFieldFrom, 120, 300, 4320, 5160);

    ui.fraSelFields = makeControl<QGroupBox>(page, "fraSelFields", -1, QStringLiteral(" Selected Fields "));
    placeOnTab(ui.fraSelFields, 5775, 1320, 4560, 5580);
    ui.lstPMWFieldTo = makeControl<ui::ListBox>(ui.fraSelFields, "lstPMWFieldTo");
    // The selected list is 600 twips narrower than the available one, leaving room for the order
    // buttons at 3930.
    ui::setGeometryTwips(ui.lstPMWFieldTo, 120, 300, 3720, 5160);
    ui.cmdUpDown[0] = makePictureButton(ui.fraSelFields, "cmdUpDown", 0, "move-up", QStringLiteral("Move Up"));
    ui.cmdUpDown[1] = makePictureButton(ui.fraSelFields, "cmdUpDown", 1, "move-down", QStringLiteral("Move Down"));
    ui::setGeometryTwips(ui.cmdUpDown[0], 3930, 2280, 495, 435);
    ui::setGeometryTwips(ui.cmdUpDown[1], 3930, 2820, 495, 435);
    // Both order buttons start disabled.
    for (auto* c : ui.cmdUpDown) c->setEnabled(false);

    // The array order fixes each button's picture and height from BuildMoveButtons' table. All
    // four stand at left 5010, in the gap between the available frame's right edge (240 + 4560 =
    // 4800) and the selected frame at 5775.
    BuildMoveButtons(page, {{
                               {&ui.cmdPMWFieldRight, "cmdPMWFieldRight", "Add the chosen Field"},
                               {&ui.cmdPMWFieldRightAll, "cmdPMWFieldRightAll", "Add all Fields"},
                               {&ui.cmdPMWFieldLeft, "cmdPMWFieldLeft", "Remove the chosen Field"},
                               {&ui.cmdPMWFieldLeftAll, "cmdPMWFieldLeftAll", "Remove all Fields"},
                           }});
}

}  // namespace tvl::window
