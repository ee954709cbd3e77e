#include "designer/window/TableSelectionTab.h"

#include "designer/window/MainTabs.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"

namespace tvl::window {

void TableSelectionTab::connect()
{
    DesignerUi& ui = form_.ui();
    QObject::connect(ui.lstPMWTableSelection, &ui::ListBox::Click, &form_, [this] { lstPMWTableSelection_Click(); },
                     Qt::DirectConnection);
    QObject::connect(ui.lstPMWTableTo, &ui::ListBox::Click, &form_, [this] { lstPMWTableTo_Click(); },
                     Qt::DirectConnection);
}

void TableSelectionTab::lstPMWTableSelection_Click()
{
    DesignerUi& ui = form_.ui();
    ui.lstPMWTableSelection->setToolTip(ui.lstPMWTableSelection->Text());
    ui.cmdPMWTableRight->setEnabled(true);
    ui.cmdPMWTableRightAll->setEnabled(true);
    form_.mainTabs().EnableTableButtons();
}

void TableSelectionTab::lstPMWTableTo_Click()
{
    DesignerUi& ui = form_.ui();
    ui.lstPMWTableTo->setToolTip(ui.lstPMWTableTo->Text());
    ui.cmdPMWTableLeft->setEnabled(true);
    ui.cmdPMWTableLeftAll->setEnabled(true);
    form_.mainTabs().EnableTableButtons();
}

}  // namespace tvl::window
