#pragma once
// The help the designer's Help button opens unless the host names another file: the start page
// of the HTML help installed with the control library (platform/runtime/InstallLayout.h), found
// from the library's own folder. An empty TVLHelpFileLocation still means "no help file".
#include <QString>

namespace tvl {

QString DefaultHelpFileLocation();

}  // namespace tvl
