/*
 * Finds the installed help start page from the library's own folder.
 */
#include "core/HelpFile.h"

#include "core/LanguageFile.h"
#include "platform/runtime/InstallLayout.h"

namespace tvl {

QString DefaultHelpFileLocation() { return install::helpStartPage(install::Part::Library, LibraryFolder()); }

}  // namespace tvl
