// Tab 0, Select Tables: the available and selected table lists with the move buttons between.
#include "designer/window/BannerLabels.h"
#include "designer/window/DesignerBuild.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"

#include <QGroupBox>
#include <QLabel>

namespace tvl::window {

void BuildTableTab(QWidget* page, DesignerUi& ui)
{
    // The banner's three parts are stored in ui under their control names.
    const Banner b =
        BuildBanner(page, "lblTablesMaster", QStringLiteral("Select Tables and Views"), "lblTablesSlave",
                    QStringLiteral("Select the Tables and Views that you wish to query."), "Image1", "tables");
    ui.lblTablesMaster = b.master;
    ui.lblTablesSlave = b.slave;
    ui.Image1 = b.pictures;

    ui.fraAvTables = makeControl<QGroupBox>(page, "fraAvTables", -1, QStringLiteral(" Available Tables "));
    // The Available frame's top of 1320 lands at 960 on the page, once the 360-twip tab row is
    // subtracted.
    placeOnTab(ui.fraAvTables, 240, 1320, 4560, 5580);
    ui.lstPMWTableSelection = makeControl<ui::ListBox>(ui.fraAvTables, "lstPMWTableSelection");
    // Only the available list is set sorted here. The selected list is not.
    ui.lstPMWTableSelection->setSorted(true);
    ui::setGeometryTwips(ui.lstPMWTableSelection, 120, 300, 4320, 5160);

    ui.fraSelTables = makeControl<QGroupBox>(page, "fraSelTables", -1, QStringLiteral(" Selected Tables "));
    placeOnTab(ui.fraSelTables, 5775, 1320, 4560, 5580);
    ui.lstPMWTableTo = makeControl<ui::ListBox>(ui.fraSelTables, "lstPMWTableTo");
    ui::setGeometryTwips(ui.lstPMWTableTo, 120, 300, 4320, 5160);

    // The order is fixed as top to bottom: add chosen, add all, remove chosen, remove all.
    BuildMoveButtons(page, {{
                               {&ui.cmdPMWTableRight, "cmdPMWTableRight", "Add the chosen Table"},
                               {&ui.cmdPMWTableRightAll, "cmdPMWTableRightAll", "Add all Tables"},
                               {&ui.cmdPMWTableLeft, "cmdPMWTableLeft", "Remove the chosen Table"},
                               {&ui.cmdPMWTableLeftAll, "cmdPMWTableLeftAll", "Remove all Tables"},
                           }});
    // Add Table and Drop Table are stacked at left 5010, in the gap between the lists, which run
    // from 240 to 4800 and from 5775 on.
    ui.cmdAddTable = makePictureButton(page, "cmdAddTable", -1, "table-add", QStringLiteral("Add Table"));
    placeOnTab(ui.cmdAddTable, 5010, 5640, 615, 435);
    ui.cmdDropTable = makePictureButton(page, "cmdDropTable", -1, "table-remove", QStringLiteral("Drop Table"));
    placeOnTab(ui.cmdDropTable, 5010, 6150, 615, 435);
}

}  // namespace tvl::window
