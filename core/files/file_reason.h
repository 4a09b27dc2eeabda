#pragma once

#include <string>
#include <system_error>

namespace grymka {

// Why the system refused to read or write a file, in the words the user is told. Each platform
// maps its codes to a reason in one place (file_reason_posix.cpp, file_reason_win.cpp); the
// Polish texts are one table (file_reason.cpp), used by the loader's and the save's messages.
enum class FileReason {
    NotFound,         // no such file
    FolderMissing,    // a folder on the way to it does not exist
    FileInPath,       // a file stands where the path needs a folder
    IsFolder,         // a folder stands where the file should be
    NotRegular,       // a device, a socket, a pipe
    NoPermission,     // the user may not read it, or may not write it
    ReadOnlyDisk,     // the disk (or the share) takes no writes
    DiskFull,         // no space left
    QuotaExceeded,    // the user's share of the disk is used up
    OpenElsewhere,    // another program has it open and keeps it from being replaced
    SavingElsewhere,  // another program holds the save lock and does not let go
    InputOutput,      // the disk or the network failed
    Other,            // anything else: the text gives the code
};

// Reading or writing: the same reason may read differently ("brak uprawnień do zapisu").
enum class FileAccess { Read, Write };

// The reason for a system error, honouring its category: errno values in
// std::generic_category() (what std::filesystem reports on every platform), the platform's own
// codes in std::system_category() (errno on POSIX, GetLastError() on Windows), and any other
// category through its generic equivalent.
//   {EACCES, generic}  -> NoPermission      {ERROR_PATH_NOT_FOUND (3), system} -> FolderMissing
//   {ENOTDIR, generic} -> FileInPath        {ERROR_WRITE_PROTECT (19), system} -> ReadOnlyDisk
FileReason reasonFor(const std::error_code& error);

// The Polish text for a reason, without the file name, e.g. "dysk jest tylko do odczytu".
// `error` gives the code that FileReason::Other shows.
std::string describe(FileReason reason, FileAccess access, const std::error_code& error = {});
// The same for a system error: describe(reasonFor(error), access, error).
std::string describe(const std::error_code& error, FileAccess access);

}  // namespace grymka
