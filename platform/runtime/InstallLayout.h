#pragma once
// Where the parts of the system lie relative to one another, so that each finds the others from
// its own folder: in an installed tree under any prefix (or a staging folder) and in the build
// folder alike. The relations are fixed when the build is configured (cmake/InstallLayout.cmake):
//
//   part        installed                  build folder
//   Programs    <bindir>                   bin
//   Library     <libdir>/TVLv3             bin          (the control library, TVLv3_UI.dat)
//   Help        <docdir>/html              share/doc/TVLv3/html
//   DemoFolder  <datadir>/TVLv3Example     share/TVLv3Example
//
// A part is looked for at its installed place first, then at its place in the build folder; when
// neither exists the installed place is the answer, so a message names where it belongs.
#include <QString>

namespace tvl::install {

enum class Part { Programs, Library, Help, DemoFolder };

// The folder of `part`, seen from `fromFolder`, which is the folder of `from`. No separator at
// the end.
QString folderOf(Part part, Part from, const QString& fromFolder);

// The start page of the help (index.html in the Help folder), seen from the folder of `from`.
QString helpStartPage(Part from, const QString& fromFolder);

}  // namespace tvl::install
