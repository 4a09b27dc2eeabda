#include <windows.h>

#include "core/files/file_reason_codes.h"

namespace grymka {

namespace {

// Not in mingw-w64's winerror.h (version 10); the value is Windows' documented one.
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

// The C runtime's errno values: what std::filesystem reports, also on Windows.
FileReason genericCodeReason(int value) {
    return errnoReason(value);
}

// GetLastError()'s codes.
FileReason systemCodeReason(int value) {
    switch (static_cast<DWORD>(value)) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return FileReason::NotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return FileReason::FolderMissing;
        case ERROR_DIRECTORY:
            return FileReason::FileInPath;
        case ERROR_ACCESS_DENIED:
        case ERROR_FILE_READ_ONLY:  // the file's read-only attribute
            return FileReason::NoPermission;
        case ERROR_WRITE_PROTECT:
            return FileReason::ReadOnlyDisk;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return FileReason::DiskFull;
        case kDiskQuotaExceeded:
            return FileReason::QuotaExceeded;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return FileReason::OpenElsewhere;
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_WRITE_FAULT:
        case ERROR_IO_DEVICE:
        case ERROR_NOT_READY:
        case ERROR_NETNAME_DELETED:
            return FileReason::InputOutput;
        default:
            return FileReason::Other;
    }
}

}  // namespace grymka
