#pragma once
// What the Build Query panel needs of the designer window besides its controls.
#include "designer/sqlgen/SqlViewState.h"

#include <functional>

namespace tvl::panel {

class PanelHost {
public:
    virtual ~PanelHost() = default;
    // Runs generator procedures over a view state filled from the window's controls and writes
    // their outputs back into the controls afterwards.
    virtual void runGenerator(const std::function<void(sqlgen::SqlViewState&)>& steps) = 0;
    // Freezes (true) or releases (false) the redrawing of the designer window.
    virtual void LockWindow(bool lock) = 0;
};

}  // namespace tvl::panel
