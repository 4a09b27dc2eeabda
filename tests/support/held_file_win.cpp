/*
 * Holds a file open for reading through a Windows handle until the returned object is destroyed,
 * with the share flags from Sharing deciding whether others may delete or replace it meanwhile.
 */
#include <windows.h>

#include <system_error>

#include "tests/support/held_file.h"

namespace {

class WindowsHeldFile final : public HeldFile {
public:
    explicit WindowsHeldFile(HANDLE handle) : handle_(handle) {}
    ~WindowsHeldFile() override { CloseHandle(handle_); }
    WindowsHeldFile(const WindowsHeldFile&) = delete;
    WindowsHeldFile& operator=(const WindowsHeldFile&) = delete;

private:
    HANDLE handle_;
};

}  // namespace

std::unique_ptr<HeldFile> holdOpen(const std::filesystem::path& file, Sharing sharing) {
    // Read and write sharing are always granted; only delete sharing, which deleting or renaming
    // over the open file needs, depends on the choice.
    DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (sharing == Sharing::AllowsReplace) {
        share |= FILE_SHARE_DELETE;
    }
    // OPEN_EXISTING makes a missing file fail rather than be created.
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // GetLastError's code goes with the system category, so the message is the system's own
        // text for it.
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                file.string());
    }
    return std::make_unique<WindowsHeldFile>(handle);
}
