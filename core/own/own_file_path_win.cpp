#include <windows.h>
// after windows.h, which they need
#include <knownfolders.h>
#include <shlobj.h>

#include "core/own/own_file_path.h"

namespace grymka {

std::filesystem::path ownDictionaryPath() {
    // The known folder rather than %APPDATA%: the variable may be missing or stale, the folder
    // is what the user's profile says.
    PWSTR folder = nullptr;
    std::filesystem::path file;
    if (SUCCEEDED(
            SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)) &&
        folder != nullptr && *folder != L'\0') {
        file = std::filesystem::path(folder) / L"Grymka" / L"grymy.dat";
    }
    CoTaskMemFree(folder);
    return file;
}

}  // namespace grymka
