// Tab 2, Select Fields: the available and output field lists, the move and order buttons.
#include "designer/window/BannerLabels.h"
#include "designer/window/DesignerBuild.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"

#include <QGroupBox>
#include <QLabel>

namespace tvl::window {

void BuildFieldTab(QWidget* page, DesignerUi& ui)
{
    const Banner b = BuildBanner(page, "lblFieldsMaster", QStringLiteral("Select Fields"), "lblFieldsSlave",
                                 QStringLiteral("Select the Fields that you wish to query."), "Image2", "fields");
    ui.lblFieldsMaster = b.master;
    ui.lblFieldsSlave = b.slave;
    ui.Image2 = b.pictures;

    ui.fraAvFields = makeControl<QGroupBox>(page, "fraAvFields", -1, QStringLiteral(" Available Fields "));
    placeOnTab(ui.fraAvFields, 240, 1320, 4560, 5580);
    ui.lstPMWFieldFrom = makeControl<ui::ListBox>(ui.fraAvFields, "lstPMWFieldFrom");
    ui::setGeometryTwips(ui.lstPMWFieldFrom, 120, 300, 4320, 5160);

    ui.fraSelFields = makeControl<QGroupBox>(page, "fraSelFields", -1, QStringLiteral(" Selected Fields "));
    placeOnTab(ui.fraSelFields, 5775, 1320, 4560, 5580);
    ui.lstPMWFieldTo = makeControl<ui::ListBox>(ui.fraSelFields, "lstPMWFieldTo");
    ui::setGeometryTwips(ui.lstPMWFieldTo, 120, 300, 3720, 5160);
    ui.cmdUpDown[0] = makePictureButton(ui.fraSelFields, "cmdUpDown", 0, "move-up", QStringLiteral("Move Up"));
    ui.cmdUpDown[1] = makePictureButton(ui.fraSelFields, "cmdUpDown", 1, "move-down", QStringLiteral("Move Down"));
    ui::setGeometryTwips(ui.cmdUpDown[0], 3930, 2280, 495, 435);
    ui::setGeometryTwips(ui.cmdUpDown[1], 3930, 2820, 495, 435);
    for (auto* c : ui.cmdUpDown) c->setEnabled(false);

    struct Move {
        ui::CommandButton** slot;
        const char* name;
        const char* picture;
        const char* tip;
        int top;
    };
    const Move moves[] = {
        {&ui.cmdPMWFieldRight, "cmdPMWFieldRight", "move-right", "Add the chosen Field", 2880},
        {&ui.cmdPMWFieldRightAll, "cmdPMWFieldRightAll", "move-right-all", "Add all Fields", 3390},
        {&ui.cmdPMWFieldLeft, "cmdPMWFieldLeft", "move-left", "Remove the chosen Field", 4260},
        {&ui.cmdPMWFieldLeftAll, "cmdPMWFieldLeftAll", "move-left-all", "Remove all Fields", 4770},
    };
    for (const Move& m : moves) {
        *m.slot = makePictureButton(page, m.name, -1, m.picture, QString::fromLatin1(m.tip));
        placeOnTab(*m.slot, 5010, m.top, 615, 435);
        (*m.slot)->setEnabled(false);
    }
}

}  // namespace tvl::window
