#include <windows.h>

#include <string>
#include <system_error>

#include "core/files/byte_source.h"
#include "core/files/load_error.h"

namespace grymka {

namespace {

std::error_code lastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

class WindowsFileSource final : public ByteSource {
public:
    WindowsFileSource(HANDLE handle, std::filesystem::path file)
        : handle_(handle), file_(std::move(file)) {}
    ~WindowsFileSource() override { CloseHandle(handle_); }
    WindowsFileSource(const WindowsFileSource&) = delete;
    WindowsFileSource& operator=(const WindowsFileSource&) = delete;

    std::size_t read(char* buffer, std::size_t capacity) override {
        const DWORD wanted = capacity > 0x40000000 ? 0x40000000 : static_cast<DWORD>(capacity);
        DWORD got = 0;
        if (!ReadFile(handle_, buffer, wanted, &got, nullptr)) {
            throw LoadError(LoadProblem::ReadFailed, file_, lastError());
        }
        return got;
    }

private:
    HANDLE handle_;
    std::filesystem::path file_;
};

}  // namespace

std::unique_ptr<ByteSource> openRegularFile(const std::filesystem::path& file) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        throw LoadError(LoadProblem::IsFolder, file);
    }
    // Sharing delete lets a save replace the file while it is read here (this reader goes on
    // with the old one): a second window, a grymka-cli or the window's own reload after a
    // change may be reading the own file when a save comes.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const std::error_code error = lastError();
        throw LoadError(openProblem(error), file, error);
    }
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        throw LoadError(LoadProblem::NotRegular, file);
    }
    return std::make_unique<WindowsFileSource>(handle, file);
}

}  // namespace grymka
