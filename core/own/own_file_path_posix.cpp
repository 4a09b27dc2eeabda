#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "core/own/own_file_path.h"

namespace grymka {

namespace {

std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* user = ::getpwuid(::getuid()); user != nullptr && user->pw_dir != nullptr) {
        return user->pw_dir;
    }
    return {};
}

}  // namespace

std::filesystem::path ownDictionaryPath() {
    std::filesystem::path data;
    // A relative XDG_DATA_HOME is invalid and to be ignored, so the path never depends on the
    // folder the program was started in.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
        data = xdg;
    } else if (const auto home = homeFolder(); !home.empty()) {
        data = home / ".local" / "share";
    } else {
        return {};
    }
    return data / "grymka" / "grymy.dat";
}

}  // namespace grymka
