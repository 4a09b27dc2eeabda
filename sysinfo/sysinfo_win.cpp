// The launcher's services on Windows: the real registry, a directory search and CreateProcessA,
// all in their ANSI forms, so that texts stay bytes in the system's code page.

#include <windows.h>

#include <stdexcept>

#include "sysinfo/sysinfo.h"

namespace grymka::sysinfo {

namespace {

// Turns a KeyHandle back into the HKEY that openKey stored in it; KeyHandle is std::uintptr_t, so
// the pointer value fits unchanged.
HKEY toHkey(KeyHandle key) {
    return reinterpret_cast<HKEY>(key);
}

class WindowsRegistry final : public Registry {
public:
    // Returns RegOpenKeyExA's own result, so any nonzero value is the system error code
    // GetKeyValue compares with kRegSuccess.
    RegResult openKey(std::int32_t root, const std::string& keyName, std::uint32_t access,
                      KeyHandle& key) override {
        // The predefined keys are sign-extended 32-bit values, as the system headers build them.
        const HKEY rootKey = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(root));
        // The handle is written to `key` only on success, so a failed open leaves the caller's
        // KeyHandle as it was.
        HKEY opened = nullptr;
        const LONG result = RegOpenKeyExA(rootKey, keyName.c_str(), 0, access, &opened);
        if (result == ERROR_SUCCESS) {
            key = reinterpret_cast<KeyHandle>(opened);
        }
        return result;
    }

    // RegQueryValueExA takes DWORD pointers, so type and size pass through local DWORDs. Both are
    // copied back whatever the result, so on ERROR_MORE_DATA `size` holds the byte count the value
    // needs.
    RegResult queryValue(KeyHandle key, const std::string& valueName, std::uint32_t& type,
                         std::uint8_t* buffer, std::uint32_t& size) override {
        DWORD valueType = 0;
        DWORD valueSize = size;
        const LONG result = RegQueryValueExA(toHkey(key), valueName.c_str(), nullptr, &valueType,
                                             buffer, &valueSize);
        type = valueType;
        size = valueSize;
        return result;
    }

    // RegCloseKey's error code is passed on; OpenKey in sysinfo.cpp ignores it.
    RegResult closeKey(KeyHandle key) override { return RegCloseKey(toHkey(key)); }
};

class WindowsFileFinder final : public FileFinder {
public:
    std::string findFile(const std::string& path) override {
        if (path.find('\0') != std::string::npos) {
            throw std::runtime_error("malformed path");
        }
        WIN32_FIND_DATAA found{};
        const HANDLE search = FindFirstFileA(path.c_str(), &found);
        // A failed FindFirstFileA opens no search handle, so there is nothing to close on these
        // paths.
        if (search == INVALID_HANDLE_VALUE) {
            const DWORD error = GetLastError();
            // These three codes mean that nothing matched, which is an answer of empty text rather
            // than an error.
            if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                error == ERROR_NO_MORE_FILES) {
                return {};
            }
            // Any other failure is thrown; StartSysInfo catches it and shows kUnavailableMessage.
            throw std::runtime_error("cannot search for " + path + ", error " +
                                     std::to_string(error));
        }
        constexpr DWORD kSkipped =
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DIRECTORY;
        std::string name;
        // Walks the matches in the order the search returns them and keeps the first that is none
        // of hidden, system or folder; when every match is skipped, `name` stays empty.
        do {
            if ((found.dwFileAttributes & kSkipped) == 0) {
                name = found.cFileName;
                break;
            }
        } while (FindNextFileA(search, &found));
        // Reached only after a successful FindFirstFileA, so the search handle is closed on every
        // path that opened it.
        FindClose(search);
        return name;
    }
};

class WindowsStarter final : public ProgramStarter {
public:
    bool startProgram(const std::string& programPath) override {
        if (programPath.empty() || programPath.find('\0') != std::string::npos) {
            return false;
        }
        // The application name fixes which file runs; the command line only repeats it, quoted,
        // so that the started program sees its own path as one argument.
        std::string commandLine = "\"" + programPath + "\"";
        // STARTF_USESHOWWINDOW makes wShowWindow count, giving the started program a normal,
        // focused window.
        STARTUPINFOA startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_SHOWNORMAL;
        PROCESS_INFORMATION process{};
        // No inherited handles, no creation flags, and the current folder and environment are this
        // process's own.
        if (!CreateProcessA(programPath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &process)) {
            return false;
        }
        // Both handles are closed at once, since the program is not waited for; it keeps running
        // after they are closed.
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return true;
    }
};

}  // namespace

std::unique_ptr<Registry> platformRegistry() {
    return std::make_unique<WindowsRegistry>();
}

std::unique_ptr<FileFinder> platformFileFinder() {
    return std::make_unique<WindowsFileFinder>();
}

std::unique_ptr<ProgramStarter> platformStarter() {
    return std::make_unique<WindowsStarter>();
}

}  // namespace grymka::sysinfo
