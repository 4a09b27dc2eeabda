#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace grymka {

// Why a dictionary could not be loaded. The message built from it is Polish, names the file and
// is meant to be shown to the user as it stands.
enum class LoadProblem {
    Missing,           // no such file
    IsFolder,          // the path names a folder
    NotRegular,        // a FIFO, a device, a socket: reading it could block or never end
    AccessDenied,      // the user may not read it
    OpenFailed,        // any other reason the file could not be opened
    ReadFailed,        // an I/O error in the middle of a pass
    TooManyLines,      // more lines than a signed 32-bit count holds
    GrewWhileLoading,  // the second pass found more entries than the first pass counted lines
    OutOfMemory,       // the tables for the file do not fit in memory
};

class LoadError : public std::runtime_error {
public:
    LoadError(LoadProblem problem, const std::filesystem::path& file, int systemCode = 0);

    LoadProblem problem() const { return problem_; }
    const std::filesystem::path& file() const { return file_; }
    int systemCode() const { return systemCode_; }  // the system's error number, or 0

private:
    LoadProblem problem_;
    std::filesystem::path file_;
    int systemCode_;
};

// The Polish text for a problem, without the file name, e.g. "plik nie istnieje".
std::string describe(LoadProblem problem, int systemCode = 0);

// A path in UTF-8 as the user's system writes it (backslashes on Windows), for messages.
std::string pathForMessage(const std::filesystem::path& file);

}  // namespace grymka
