#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// What a save of the own file needs from the operating system; one file per platform, chosen
// in CMake. Every function throws SaveError naming the own file on failure, its reason in the
// words of core/files/file_reason.h.
namespace grymka::file_store {

// When a save gives up waiting for other programs: one limit for all its waits together.
using Deadline = std::chrono::steady_clock::time_point;

// Held while a save runs; other savers, in this process or another, wait for it.
class Lock {
public:
    virtual ~Lock() = default;
};
// Takes the lock on `lockFile` (made when missing; never removed, since removing a lock file
// races with the next saver opening it), waiting until `deadline` while another process holds
// it; then fails saying another program is saving the file (lock_wait.h).
std::unique_ptr<Lock> lock(const std::filesystem::path& lockFile,
                           const std::filesystem::path& ownFile, Deadline deadline);

// A file being written from scratch (emptied when it exists).
class NewFile {
public:
    virtual ~NewFile() = default;
    virtual void write(std::string_view bytes) = 0;
    // Waits until the bytes are on the disk, not only in the system's cache, and closes it.
    virtual void flushAndClose() = 0;
};
// `mode` is who may read and write it from its first byte on: the old file's, so that the
// copies of a private file are private too (also one left by an earlier crash). None: the
// system's default for a new file. Windows has no such modes: the file replaced passes its
// own rights on (replace()).
std::unique_ptr<NewFile> create(const std::filesystem::path& file,
                                const std::filesystem::path& ownFile,
                                std::optional<std::filesystem::perms> mode);

// Puts `from` in the place of `to` in one step: a reader sees the old file or the new one. On
// Windows another program that has either file open without sharing delete keeps it from being
// replaced: that is tried again until `deadline`, then fails saying the file is open in another
// program. POSIX has no such obstacle.
void replace(const std::filesystem::path& from, const std::filesystem::path& to, Deadline deadline);
// Makes the folder's new entry (the rename) last through a power cut.
void syncFolder(const std::filesystem::path& folder, const std::filesystem::path& ownFile);

}  // namespace grymka::file_store

namespace grymka {

// The steps of a save, in order. A test may stop or fail the save right after any of them.
enum class SaveStep {
    Locked,           // the lock is held
    Read,             // the file as it is now is read
    TempHalfWritten,  // half of the new text is in the temporary file
    TempWritten,      // all of it, not yet flushed
    TempFlushed,      // flushed to disk and closed
    Replaced,         // renamed over the file
    FolderSynced,     // the rename flushed to disk; the save is done
};
// Called after every step of every save in this process; empty, as it starts, for none.
void setSaveStepHook(std::function<void(SaveStep)> hook);

}  // namespace grymka
