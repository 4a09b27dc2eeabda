// The launcher's services where there is no Windows registry and no MSINFO32.EXE.
//
// The registry is a read-only stand-in that knows one key, "SOFTWARE\Microsoft\Shared
// Tools\MSINFO". Its value "PATH" is the full path of the first of these programs found on the
// PATH, best first:
//   hardinfo              a system profiler, the closest match to the Windows tool
//   kinfocenter           KDE's information centre
//   lshw-gtk              a hardware lister
//   gnome-system-monitor  GNOME has no profiler; its monitor shows the system's resources
// When none is there the value is missing. The second lookup's key does not exist, so the
// launcher either starts one of these or shows its message.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <thread>

#include "sysinfo/sysinfo.h"

extern char** environ;

namespace grymka::sysinfo {

namespace {

constexpr std::array<const char*, 4> kSystemInfoPrograms = {"hardinfo", "kinfocenter", "lshw-gtk",
                                                            "gnome-system-monitor"};
constexpr KeyHandle kMsinfoKeyHandle = 1;
constexpr RegResult kErrorInvalidHandle = 6;

// Registry names compare without regard to ASCII case, as on Windows.
bool sameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

bool isExecutableFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0;
}

std::string firstSystemInfoProgramOnPath() {
    const char* searchPath = std::getenv("PATH");
    if (searchPath == nullptr) {
        return {};
    }
    for (const char* program : kSystemInfoPrograms) {
        std::string_view rest = searchPath;
        while (true) {
            const auto colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            // An empty entry would mean the current folder: never trust that for a start.
            if (!folder.empty() && folder.front() == '/') {
                const auto candidate = std::filesystem::path(folder) / program;
                if (isExecutableFile(candidate)) {
                    return candidate.string();
                }
            }
            if (colon == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(colon + 1);
        }
    }
    return {};
}

class StandInRegistry final : public Registry {
public:
    RegResult openKey(std::int32_t root, const std::string& keyName, std::uint32_t access,
                      KeyHandle& key) override {
        if ((access & ~kKeyRead) != 0) {
            return kErrorAccessDenied;  // read-only, as HKEY_LOCAL_MACHINE is to a normal user
        }
        if (root != kHKeyLocalMachine ||
            !sameName(keyName, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO")) {
            return kErrorFileNotFound;
        }
        key = kMsinfoKeyHandle;
        return kRegSuccess;
    }

    RegResult queryValue(KeyHandle key, const std::string& valueName, std::uint32_t& type,
                         std::uint8_t* buffer, std::uint32_t& size) override {
        if (key != kMsinfoKeyHandle) {
            return kErrorInvalidHandle;
        }
        if (!sameName(valueName, "PATH")) {
            return kErrorFileNotFound;
        }
        const std::string program = firstSystemInfoProgramOnPath();
        if (program.empty()) {
            return kErrorFileNotFound;
        }
        const auto needed = static_cast<std::uint32_t>(program.size() + 1);  // with its zero
        if (needed > size) {
            size = needed;
            return kErrorMoreData;
        }
        std::memcpy(buffer, program.c_str(), needed);
        size = needed;
        type = kRegSz;
        return kRegSuccess;
    }

    RegResult closeKey(KeyHandle key) override {
        return key == kMsinfoKeyHandle ? kRegSuccess : kErrorInvalidHandle;
    }
};

// No wildcards here; a file counts unless it is hidden (a dot name) or not a regular file.
class PosixFileFinder final : public FileFinder {
public:
    std::string findFile(const std::string& path) override {
        if (path.find('\0') != std::string::npos) {
            throw std::runtime_error("malformed path");
        }
        std::error_code error;
        const std::filesystem::path file(path);
        const auto status = std::filesystem::status(file, error);
        if (error && error != std::errc::no_such_file_or_directory &&
            error != std::errc::not_a_directory) {
            throw std::system_error(error, "cannot search for " + path);
        }
        const std::string name = file.filename().string();
        if (!std::filesystem::is_regular_file(status) || name.empty() || name.front() == '.') {
            return {};
        }
        return name;
    }
};

class PosixStarter final : public ProgramStarter {
public:
    bool startProgram(const std::string& programPath) override {
        if (programPath.empty() || programPath.find('\0') != std::string::npos) {
            return false;
        }
        std::string program = programPath;
        char* argv[] = {program.data(), nullptr};
        pid_t child = 0;
        if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            return false;
        }
        // The program is not waited for, but its exit status is collected so that it does not
        // linger as a zombie until this program ends.
        std::thread([child] { ::waitpid(child, nullptr, 0); }).detach();
        return true;
    }
};

}  // namespace

std::unique_ptr<Registry> platformRegistry() {
    return std::make_unique<StandInRegistry>();
}

std::unique_ptr<FileFinder> platformFileFinder() {
    return std::make_unique<PosixFileFinder>();
}

std::unique_ptr<ProgramStarter> platformStarter() {
    return std::make_unique<PosixStarter>();
}

}  // namespace grymka::sysinfo
