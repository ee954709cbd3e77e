#pragma once
// Shows what opening a saved query restored on the designer window's controls.
#include "savedquery/format/QueryRestore.h"

namespace tvl::window {

struct DesignerUi;

// Fills the lists and sets the settings of a restored query on the designer's controls, running
// no handler: the model is only half restored while the window loads.
void ShowRestoredForm(DesignerUi& ui, const savedquery::RestoredForm& form);

}  // namespace tvl::window
