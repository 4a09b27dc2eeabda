#include <windows.h>

#include <system_error>

#include "core/dictionary/file_reason.h"
#include "core/own/file_store.h"
#include "core/own/own_file.h"

namespace grymka::file_store {

namespace {

[[noreturn]] void fail(const std::filesystem::path& ownFile, DWORD error) {
    throw SaveError(ownFile,
                    describe(std::error_code(static_cast<int>(error), std::system_category()),
                             FileAccess::Write));
}

class HandleLock final : public Lock {
public:
    explicit HandleLock(HANDLE handle) : handle_(handle) {}
    ~HandleLock() override { CloseHandle(handle_); }  // closing lets the lock go
    HandleLock(const HandleLock&) = delete;
    HandleLock& operator=(const HandleLock&) = delete;

private:
    HANDLE handle_;
};

class WinNewFile final : public NewFile {
public:
    WinNewFile(HANDLE handle, std::filesystem::path ownFile)
        : handle_(handle), ownFile_(std::move(ownFile)) {}
    ~WinNewFile() override {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    WinNewFile(const WinNewFile&) = delete;
    WinNewFile& operator=(const WinNewFile&) = delete;

    void write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const DWORD chunk =
                bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
            DWORD written = 0;
            if (!WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) {
                fail(ownFile_, GetLastError());
            }
            bytes.remove_prefix(written);
        }
    }

    void flushAndClose() override {
        if (!FlushFileBuffers(handle_)) {
            fail(ownFile_, GetLastError());
        }
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(handle)) {
            fail(ownFile_, GetLastError());
        }
    }

private:
    HANDLE handle_;
    std::filesystem::path ownFile_;
};

}  // namespace

std::unique_ptr<Lock> lock(const std::filesystem::path& lockFile,
                           const std::filesystem::path& ownFile) {
    const HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail(ownFile, GetLastError());
    }
    OVERLAPPED whole{};
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD error = GetLastError();
        CloseHandle(handle);
        fail(ownFile, error);
    }
    return std::make_unique<HandleLock>(handle);
}

std::unique_ptr<NewFile> create(const std::filesystem::path& file,
                                const std::filesystem::path& ownFile) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail(ownFile, GetLastError());
    }
    return std::make_unique<WinNewFile>(handle, ownFile);
}

void replace(const std::filesystem::path& from, const std::filesystem::path& to) {
    // MoveFileExW rather than ReplaceFileW: it also works when `to` does not exist yet, and
    // with MOVEFILE_WRITE_THROUGH it returns only once the move is on the disk.
    if (!MoveFileExW(from.c_str(), to.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        fail(to, GetLastError());
    }
}

void syncFolder(const std::filesystem::path&, const std::filesystem::path&) {
    // MOVEFILE_WRITE_THROUGH has flushed the rename already; Windows cannot flush a folder.
}

}  // namespace grymka::file_store
