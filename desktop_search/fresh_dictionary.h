#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <future>
#include <memory>

#include "core/dictionary/search/searchable_dictionary.h"

namespace grymka::desktop {

// The dictionary the service answers from: the program's grymy.dat and the user's own file,
// loaded on a thread as the service starts, with the indexes the first question needs, while the
// bus connection is made. The own file is read again whenever it changed
// since it was last read: one stat() before each question, which costs a microsecond, is never
// late (a watcher's signal may come after the question it should have answered) and holds no
// watch while the service idles.
class FreshDictionary {
public:
    FreshDictionary(std::filesystem::path programFile, std::filesystem::path ownFile);

    // Throws LoadError when the program's file cannot be loaded, and tries again on the next
    // call: the package may be half installed.
    std::shared_ptr<const SearchableDictionary> current();

private:
    // What changes when a file is written in place, renamed over, made, removed or made
    // unreadable.
    struct FileStamp {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        mode_t mode = 0;
        timespec modified{};
        timespec changed{};
    };
    static FileStamp stampOf(const std::filesystem::path& file);
    static bool same(const FileStamp& a, const FileStamp& b);

    std::filesystem::path programFile_;
    std::filesystem::path ownFile_;
    FileStamp ownStamp_;  // the own file as it was before it was last read
    std::future<std::shared_ptr<const SearchableDictionary>> loading_;  // until the first question
    std::shared_ptr<const SearchableDictionary> dictionary_;
};

}  // namespace grymka::desktop
