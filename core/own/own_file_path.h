#pragma once

#include <filesystem>

namespace grymka {

// The user's own dictionary file, the one place both the window and grymka-cli take it from:
//   Linux:    $XDG_DATA_HOME/grymka/grymy.dat, and ~/.local/share/grymka/grymy.dat when
//             XDG_DATA_HOME is unset, empty or not an absolute path;
//   Windows:  the roaming AppData folder (%APPDATA%)\Grymka\grymy.dat.
// Empty when the platform names no such folder (no home folder at all). Neither the folder nor
// the file need exist: the first save makes them.
std::filesystem::path ownDictionaryPath();

}  // namespace grymka
