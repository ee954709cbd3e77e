/*
 * Sets which move buttons of a two-list picker are enabled after entries have moved from one list
 * to the other.
 */
#include "designer/window/ListMoveButtons.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"

namespace tvl::window {

void FollowSingleMove(ui::ListBox* source, int remembered, ui::CommandButton* single, ui::CommandButton* sourceAll,
                      ui::CommandButton* targetAll)
{
    // Example: three entries with index 2 moved leaves a count of 2, so the remembered 2 is out of
    // range: nothing is selected and `single` goes off.
    if (source->ListCount() > 0 && remembered >= 0 && remembered < source->ListCount()) {
        (void)source->setListIndex(remembered);
        single->setEnabled(true);
    } else {
        (void)source->setListIndex(-1);
        single->setEnabled(false);
    }
    if (source->ListCount() > 0) {
        sourceAll->setEnabled(true);
    } else {
        sourceAll->setEnabled(false);
        targetAll->setEnabled(true);
    }
}

void FollowMoveAll(ui::CommandButton* sourceAll, ui::CommandButton* single, ui::CommandButton* targetAll)
{
    sourceAll->setEnabled(false);
    targetAll->setEnabled(true);
    single->setEnabled(false);
}

}  // namespace tvl::window
