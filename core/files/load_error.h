#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace grymka {

// Why a dictionary could not be loaded. The message built from it is Polish, names the file and
// is meant to be shown to the user as it stands.
enum class LoadProblem {
    Missing,           // no such file
    IsFolder,          // the path names a folder
    NotRegular,        // a FIFO, a device, a socket: reading it could block or never end
    AccessDenied,      // the user may not read it
    OpenFailed,        // any other reason the file could not be opened (the system's error says)
    ReadFailed,        // an I/O error in the middle of a pass (the system's error says)
    TooManyLines,      // more lines than a signed 32-bit count holds
    GrewWhileLoading,  // the second pass found more entries than the first pass counted lines
    OutOfMemory,       // the tables for the file do not fit in memory
};

class LoadError : public std::runtime_error {
public:
    LoadError(LoadProblem problem, const std::filesystem::path& file,
              std::error_code systemError = {});

    LoadProblem problem() const { return problem_; }
    const std::filesystem::path& file() const { return file_; }
    // The system's error, with its category (core/files/file_reason.h); none when the
    // problem is the loader's own.
    const std::error_code& systemError() const { return systemError_; }

private:
    LoadProblem problem_;
    std::filesystem::path file_;
    std::error_code systemError_;
};

// The Polish text for a problem, without the file name, e.g. "plik nie istnieje" or "błąd
// odczytu pliku (błąd wejścia-wyjścia)".
std::string describe(LoadProblem problem, const std::error_code& systemError = {});

// The problem of a file the system would not open: a missing one (also a missing folder on the
// way, or a file in a folder's place) is Missing, which the own file may be.
LoadProblem openProblem(const std::error_code& systemError);

// A path in UTF-8 as the user's system writes it (backslashes on Windows), for messages.
std::string pathForMessage(const std::filesystem::path& file);

}  // namespace grymka
