#include "desktop_search/fresh_dictionary.h"

#include <system_error>

#include "core/dictionary/search/ranked_search.h"

namespace grymka::desktop {

FreshDictionary::FreshDictionary(std::filesystem::path programFile, std::filesystem::path ownFile)
    : programFile_(std::move(programFile)),
      ownFile_(std::move(ownFile)),
      ownStamp_(stampOf(ownFile_)) {
    try {
        loading_ = std::async(std::launch::async, [program = programFile_, own = ownFile_] {
            auto dictionary =
                std::make_shared<const SearchableDictionary>(loadDictionaries(program, own));
            // A question of two words builds all three indexes a search reads.
            rankedSearch(*dictionary, "a b");
            return dictionary;
        });
    } catch (const std::system_error&) {
        // No thread: the first question loads.
    }
}

std::shared_ptr<const SearchableDictionary> FreshDictionary::current() {
    if (!dictionary_) {
        // The stamp is taken before each reading, so a change while it reads is seen next time.
        if (loading_.valid()) {
            dictionary_ = loading_.get();
        } else {
            ownStamp_ = stampOf(ownFile_);
            dictionary_ = std::make_shared<const SearchableDictionary>(
                loadDictionaries(programFile_, ownFile_));
        }
        return dictionary_;
    }
    if (FileStamp now = stampOf(ownFile_); !same(now, ownStamp_)) {
        ownStamp_ = now;
        // The indexes go with the old entries; the new ones build theirs on first use.
        if (auto next = reloadOwnEntries(dictionary_->shared()); next != dictionary_->shared()) {
            dictionary_ = std::make_shared<const SearchableDictionary>(std::move(next));
        }
    }
    return dictionary_;
}

FreshDictionary::FileStamp FreshDictionary::stampOf(const std::filesystem::path& file) {
    FileStamp stamp;
    struct stat status {};
    if (!file.empty() && ::stat(file.c_str(), &status) == 0) {
        stamp.exists = true;
        stamp.device = status.st_dev;
        stamp.inode = status.st_ino;
        stamp.size = status.st_size;
        stamp.mode = status.st_mode;
        stamp.modified = status.st_mtim;
        stamp.changed = status.st_ctim;
    }
    return stamp;
}

bool FreshDictionary::same(const FileStamp& a, const FileStamp& b) {
    const auto sameTime = [](const timespec& x, const timespec& y) {
        return x.tv_sec == y.tv_sec && x.tv_nsec == y.tv_nsec;
    };
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.mode == b.mode && sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

}  // namespace grymka::desktop
