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
    const Banner b =
        BuildBanner(page, "lblTablesMaster", QStringLiteral("Select Tables and Views"), "lblTablesSlave",
                    QStringLiteral("Select the Tables and Views that you wish to query."), "Image1", "tables");
    ui.lblTablesMaster = b.master;
    ui.lblTablesSlave = b.slave;
    ui.Image1 = b.pictures;

    ui.fraAvTables = makeControl<QGroupBox>(page, "fraAvTables", -1, QStringLiteral(" Available Tables "));
    placeOnTab(ui.fraAvTables, 240, 1320, 4560, 5580);
    ui.lstPMWTableSelection = makeControl<ui::ListBox>(ui.fraAvTables, "lstPMWTableSelection");
    ui.lstPMWTableSelection->setSorted(true);
    ui::setGeometryTwips(ui.lstPMWTableSelection, 120, 300, 4320, 5160);

    ui.fraSelTables = makeControl<QGroupBox>(page, "fraSelTables", -1, QStringLiteral(" Selected Tables "));
    placeOnTab(ui.fraSelTables, 5775, 1320, 4560, 5580);
    ui.lstPMWTableTo = makeControl<ui::ListBox>(ui.fraSelTables, "lstPMWTableTo");
    ui::setGeometryTwips(ui.lstPMWTableTo, 120, 300, 4320, 5160);

    struct Move {
        ui::CommandButton** slot;
        const char* name;
        const char* picture;
        const char* tip;
        int top;
    };
    const Move moves[] = {
        {&ui.cmdPMWTableRight, "cmdPMWTableRight", "move-right", "Add the chosen Table", 2880},
        {&ui.cmdPMWTableRightAll, "cmdPMWTableRightAll", "move-right-all", "Add all Tables", 3390},
        {&ui.cmdPMWTableLeft, "cmdPMWTableLeft", "move-left", "Remove the chosen Table", 4260},
        {&ui.cmdPMWTableLeftAll, "cmdPMWTableLeftAll", "move-left-all", "Remove all Tables", 4770},
    };
    for (const Move& m : moves) {
        *m.slot = makePictureButton(page, m.name, -1, m.picture, QString::fromLatin1(m.tip));
        placeOnTab(*m.slot, 5010, m.top, 615, 435);
        (*m.slot)->setEnabled(false);
    }
    ui.cmdAddTable = makePictureButton(page, "cmdAddTable", -1, "table-add", QStringLiteral("Add Table"));
    placeOnTab(ui.cmdAddTable, 5010, 5640, 615, 435);
    ui.cmdDropTable = makePictureButton(page, "cmdDropTable", -1, "table-remove", QStringLiteral("Drop Table"));
    placeOnTab(ui.cmdDropTable, 5010, 6150, 615, 435);
}

}  // namespace tvl::window
