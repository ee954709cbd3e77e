#pragma once
// ctest runs each test as a process of its own, side by side with the others. Whatever a process
// finds through its environment would be shared between them: the system's temporary folder
// (where saves, opens and exports make their work folders, and whose stale ones each of them
// removes), the home folder with the user's settings, registry file and documents, and the notes
// of the folders where work folders were made (an export removes what a killed export left in any
// noted folder). Every test main calls usePlacesOfItsOwn() first: TMPDIR, HOME and the XDG folders
// of configuration, data and state then lie in a new folder of this process alone, removed when
// the process ends. The cache folder stays the user's (font caches are made for sharing and
// are costly to build anew).
namespace tvltest {

void usePlacesOfItsOwn();

}  // namespace tvltest
