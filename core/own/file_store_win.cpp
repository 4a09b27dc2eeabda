// Windows 10 1607's FILE_RENAME_INFO (with its Flags) and FileRenameInfoEx: mingw-w64 declares
// them only for that version of Windows or later. The call is made at run time, and a system
// that does not know it refuses it (replaceOnce() goes on to the older ways).
#define _WIN32_WINNT 0x0A000002
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

#include "core/files/file_reason.h"
#include "core/own/file_store.h"
#include "core/own/lock_wait.h"
#include "core/own/own_file.h"

namespace grymka::file_store {

namespace {

// Not in mingw-w64's headers (version 10); the values are Windows' documented ones.
constexpr DWORD kRenameReplaceIfExists = 0x1;  // FILE_RENAME_FLAG_REPLACE_IF_EXISTS
constexpr DWORD kRenamePosixSemantics = 0x2;   // FILE_RENAME_FLAG_POSIX_SEMANTICS

[[noreturn]] void fail(const std::filesystem::path& ownFile, DWORD error) {
    throw SaveError(ownFile,
                    describe(std::error_code(static_cast<int>(error), std::system_category()),
                             FileAccess::Write));
}

class HandleLock final : public LockFile {
public:
    HandleLock(HANDLE handle, std::filesystem::path ownFile)
        : handle_(handle), ownFile_(std::move(ownFile)) {}
    ~HandleLock() override { CloseHandle(handle_); }  // closing lets the lock go
    HandleLock(const HandleLock&) = delete;
    HandleLock& operator=(const HandleLock&) = delete;

    bool tryLock() override {
        OVERLAPPED whole{};
        if (LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                       MAXDWORD, &whole)) {
            return true;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
            return false;
        }
        fail(ownFile_, error);
    }

private:
    HANDLE handle_;
    std::filesystem::path ownFile_;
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

// Windows 10 1607 and later, on NTFS: the rename POSIX has, which replaces a file that others
// have open (sharing delete) and leaves them reading the old one.
DWORD renamePosixStyle(const std::filesystem::path& from, const std::filesystem::path& to) {
    const HANDLE handle = CreateFileW(from.c_str(), DELETE | SYNCHRONIZE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError();
    }
    const std::wstring target = to.wstring();
    const std::size_t nameBytes = target.size() * sizeof(wchar_t);
    const std::size_t size = offsetof(FILE_RENAME_INFO, FileName) + nameBytes + sizeof(wchar_t);
    const auto buffer = std::make_unique<std::byte[]>(size);  // zeroed
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.get());
    info->Flags = kRenameReplaceIfExists | kRenamePosixSemantics;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::copy(target.begin(), target.end(), info->FileName);
    const BOOL renamed =
        SetFileInformationByHandle(handle, FileRenameInfoEx, info, static_cast<DWORD>(size));
    const DWORD error = renamed ? ERROR_SUCCESS : GetLastError();
    CloseHandle(handle);
    return error;
}

// Whether another program has `file` open without sharing delete, which keeps it from being
// renamed or replaced: asking for the right to delete it then fails with a sharing violation.
bool heldAgainstReplace(const std::filesystem::path& file) {
    const HANDLE handle =
        CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION;
    }
    CloseHandle(handle);
    return false;
}

struct Attempt {
    DWORD error = ERROR_SUCCESS;  // of the last way tried, the plainest
    bool heldElsewhere = false;   // another program's open file stood in the way
};

// Each way of putting `from` in the place of `to`, the most capable first, until one works:
// the POSIX-style rename (refused by older Windows, FAT, network drives and Wine, with
// ERROR_INVALID_PARAMETER), ReplaceFileW (replaces a file others have open sharing delete,
// where MoveFileExW fails with ERROR_ACCESS_DENIED; it needs an existing file), MoveFileExW.
Attempt replaceOnce(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::vector<DWORD> errors;
    errors.push_back(renamePosixStyle(from, to));
    if (errors.back() == ERROR_SUCCESS) {
        return {};
    }
    if (GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
        if (ReplaceFileW(to.c_str(), from.c_str(), nullptr,
                         REPLACEFILE_IGNORE_MERGE_ERRORS | REPLACEFILE_IGNORE_ACL_ERRORS, nullptr,
                         nullptr)) {
            return {};
        }
        errors.push_back(GetLastError());
    }
    // MOVEFILE_WRITE_THROUGH: it returns only once the move is on the disk.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return {};
    }
    errors.push_back(GetLastError());

    Attempt failed{errors.back(), false};
    for (const DWORD error : errors) {
        switch (error) {
            case ERROR_SHARING_VIOLATION:
            case ERROR_LOCK_VIOLATION:
            case ERROR_USER_MAPPED_FILE:
            case ERROR_DELETE_PENDING:
                failed.heldElsewhere = true;
                break;
            case ERROR_ACCESS_DENIED:  // also what an open file makes MoveFileExW say
            case ERROR_UNABLE_TO_REMOVE_REPLACED:
            case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
            case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
                failed.heldElsewhere =
                    failed.heldElsewhere || heldAgainstReplace(to) || heldAgainstReplace(from);
                break;
            default:
                break;
        }
    }
    return failed;
}

}  // namespace

std::unique_ptr<Lock> lock(const std::filesystem::path& lockFile,
                           const std::filesystem::path& ownFile, Deadline deadline) {
    const HANDLE handle = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail(ownFile, GetLastError());
    }
    return lockWithin(std::make_unique<HandleLock>(handle, ownFile), deadline, ownFile);
}

std::unique_ptr<NewFile> create(const std::filesystem::path& file,
                                const std::filesystem::path& ownFile,
                                std::optional<std::filesystem::perms>) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        fail(ownFile, GetLastError());
    }
    return std::make_unique<WinNewFile>(handle, ownFile);
}

// A virus scanner, the search indexer or a sync client opens a file that just changed for a
// moment: a replace they stand in the way of is tried again until the deadline.
void replace(const std::filesystem::path& from, const std::filesystem::path& to,
             Deadline deadline) {
    // Wine's ReplaceFileW fails on relative paths (ERROR_DIRECTORY).
    const auto source = std::filesystem::absolute(from);
    const auto target = std::filesystem::absolute(to);
    auto pause = std::chrono::milliseconds(10);
    for (;;) {
        const Attempt attempt = replaceOnce(source, target);
        if (attempt.error == ERROR_SUCCESS) {
            return;
        }
        if (!attempt.heldElsewhere) {
            fail(to, attempt.error);
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            throw SaveError(to, describe(FileReason::OpenElsewhere, FileAccess::Write));
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(200));
    }
}

void syncFolder(const std::filesystem::path&, const std::filesystem::path&) {
    // MOVEFILE_WRITE_THROUGH has flushed that rename already; the other two ways have no such
    // flag, and Windows cannot flush a folder.
}

}  // namespace grymka::file_store
