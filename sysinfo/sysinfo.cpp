#include "sysinfo/sysinfo.h"

#include <array>

namespace grymka::sysinfo {

namespace {

constexpr const char* kMsinfoKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kMsinfoValue = "PATH";
constexpr const char* kLocationKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char* kLocationValue = "MSINFO";
constexpr const char* kToolFile = "\\MSINFO32.EXE";

// Closes an opened key however GetKeyValue is left, a thrown error included.
class OpenKey {
public:
    explicit OpenKey(Registry& registry) : registry_(registry) {}
    ~OpenKey() {
        if (handle != 0) {
            registry_.closeKey(handle);  // nothing useful to do when closing fails
        }
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    KeyHandle handle = 0;

private:
    Registry& registry_;
};

std::string hexOfBytesLastFirst(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
        const auto value = static_cast<unsigned char>(*byte);
        hex += kDigits[value >> 4];
        hex += kDigits[value & 0x0F];
    }
    return hex;
}

}  // namespace

bool GetKeyValue(Registry& registry, std::int32_t KeyRoot, const std::string& KeyName,
                 const std::string& SubKeyRef, std::string& KeyVal) {
    OpenKey key(registry);
    if (registry.openKey(KeyRoot, KeyName, kKeyRead, key.handle) != kRegSuccess) {
        key.handle = 0;  // a failed open leaves nothing to close
        KeyVal.clear();
        return false;
    }

    std::array<std::uint8_t, kValueBufferSize> buffer{};
    std::uint32_t size = kValueBufferSize;
    std::uint32_t type = 0;
    if (registry.queryValue(key.handle, SubKeyRef, type, buffer.data(), size) != kRegSuccess) {
        KeyVal.clear();
        return false;
    }

    // Cut at the size: drop byte n when it is zero (a text's terminator, or the top byte of a
    // small number). There is no byte 0 to look at, so an empty value cannot be cut.
    if (size == 0 || size > buffer.size()) {
        throw KeyValueError("registry value of unusable size " + std::to_string(size));
    }
    const std::size_t kept = buffer[size - 1] == 0 ? size - 1 : size;
    const std::string text(reinterpret_cast<const char*>(buffer.data()), kept);

    switch (type) {
        case kRegSz:
            KeyVal = text;
            break;
        case kRegDword:
            KeyVal = "&h" + hexOfBytesLastFirst(text);
            break;
        default:
            break;  // other types leave KeyVal as it came
    }
    return true;
}

void StartSysInfo(const SysInfoServices& services) {
    try {
        std::string toolPath;
        if (!GetKeyValue(services.registry, kHKeyLocalMachine, kMsinfoKey, kMsinfoValue,
                         toolPath)) {
            if (!GetKeyValue(services.registry, kHKeyLocalMachine, kLocationKey, kLocationValue,
                             toolPath)) {
                services.messages.showMessage(kUnavailableMessage);
                return;
            }
            if (services.files.findFile(toolPath + kToolFile).empty()) {
                services.messages.showMessage(kUnavailableMessage);
                return;
            }
            toolPath += kToolFile;
        }
        if (services.starter.startProgram(toolPath)) {
            return;
        }
    } catch (...) {
        // Whatever went wrong, the user gets the same message below.
    }
    services.messages.showMessage(kUnavailableMessage);
}

}  // namespace grymka::sysinfo
