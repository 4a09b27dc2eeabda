#pragma once

#include <filesystem>
#include <memory>

// A file held open for reading the way other programs hold it (an editor, a virus scanner, the
// search indexer). Whether they let it be deleted or replaced meanwhile is a Windows matter: on
// POSIX an open file never stands in the way. One file per platform: held_file_posix.cpp,
// held_file_win.cpp.
enum class Sharing {
    AllowsReplace,   // FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE
    RefusesReplace,  // FILE_SHARE_READ | FILE_SHARE_WRITE
};

class HeldFile {
public:
    virtual ~HeldFile() = default;  // closes it
};

// Throws std::system_error when the file cannot be opened.
std::unique_ptr<HeldFile> holdOpen(const std::filesystem::path& file, Sharing sharing);
