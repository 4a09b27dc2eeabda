#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/dictionary.h"
#include "core/files/byte_source.h"

namespace grymka {

// Where an entry comes from: the user's own file or the program's grymy.dat.
enum class EntryOrigin { Own, Program };

// The dictionary as the program shows it: the user's own entries first, in their file's order,
// then the program's entries. Built whole by loadDictionaries() and never changed afterwards;
// a change to either file builds a new one, and whoever holds the old one keeps using it
// safely. It knows nothing of searching: the indexes that explain a text and search the
// meanings live beside it, in SearchableDictionary (core/dictionary/search/).
//
// The program's first dictionary is built on DictionaryPreload's thread and taken through a
// future; every later one is built, and every one is read, on the GUI thread; grymka-cli has
// one thread.
//
//   own file:      ":-) ## mój uśmiech"        slot 1  (Own)
//   grymy.dat:     ":-) ## uśmiech"            slot 2  (Program)
//                  ":-( ## smutek"             slot 3  (Program)
class LoadedDictionary {
public:
    // Slots 1 to EntryCount(); slots 1 to ownEntryCount() are the own entries.
    std::int32_t EntryCount() const { return entries_.EntryCount(); }
    std::int32_t ownEntryCount() const { return ownEntries_; }
    // Throws std::out_of_range for a slot outside 1 to EntryCount().
    EntryOrigin origin(std::int32_t slot) const;
    // An own entry's place among the own file's entries, from 0; -1 for a program entry.
    std::int32_t ownIndex(std::int32_t slot) const;

    // Slot 0 holds empty text; a slot outside the tables throws std::out_of_range.
    std::string_view emoticonUtf8(std::int32_t slot) const { return entries_.emoticonUtf8(slot); }
    std::string_view meaningUtf8(std::int32_t slot) const { return entries_.meaningUtf8(slot); }

    // The list's filter, as Dictionary::slotsStartingWith: own entries first, then the
    // program's. The view stays valid as long as this dictionary and `scratch` do.
    std::vector<std::int32_t> slotsStartingWith(std::u16string_view filter) const;
    std::span<const std::int32_t> slotsStartingWith(std::u16string_view filter,
                                                    std::vector<std::int32_t>& scratch) const;
    // The slot of the last own entry with this emoticon and meaning, or 0: where an entry just
    // saved stands.
    std::int32_t findOwn(std::string_view emoticonUtf8, std::string_view meaningUtf8) const;

    const std::filesystem::path& programFile() const { return programFile_; }
    // Empty when the dictionary has no own file (grymka-cli -d, no home folder).
    const std::filesystem::path& ownFile() const { return ownFile_; }
    // A Polish message naming the own file and what is wrong with it when it exists but could
    // not be read (a folder, no permission, a broken link); empty when it was read or does not
    // exist yet. Such a file is never written.
    const std::string& ownFileProblem() const { return ownFileProblem_; }
    bool ownFileWritable() const { return !ownFile_.empty() && ownFileProblem_.empty(); }

    // Every entry as one Dictionary, slot for slot; for code that works on a Dictionary.
    const Dictionary& entries() const { return entries_; }

    LoadedDictionary(Dictionary entries, std::int32_t ownEntries, std::filesystem::path programFile,
                     std::filesystem::path ownFile, std::string ownFileProblem);
    ~LoadedDictionary();
    LoadedDictionary(const LoadedDictionary&) = delete;
    LoadedDictionary& operator=(const LoadedDictionary&) = delete;

private:
    Dictionary entries_;
    std::int32_t ownEntries_;
    std::filesystem::path programFile_;
    std::filesystem::path ownFile_;
    std::string ownFileProblem_;
};

// Loads the program's dictionary and the user's own file into one LoadedDictionary. Throws
// LoadError when the program's file cannot be loaded. The own file may be missing (no entries,
// no message) or unreadable (no entries, ownFileProblem() says why); an empty `ownFile` means
// there is none.
std::shared_ptr<const LoadedDictionary> loadDictionaries(
    const std::filesystem::path& programFile, const std::filesystem::path& ownFile,
    const ByteSourceOpener& opener = openRegularFile);

// The same with the program's dictionary loaded already (from `programFile`); its tables are
// taken over, not copied, when the own file holds no entries.
std::shared_ptr<const LoadedDictionary> loadDictionaries(
    Dictionary program, const std::filesystem::path& programFile,
    const std::filesystem::path& ownFile, const ByteSourceOpener& opener = openRegularFile);

// The same files after the own file changed: only the own file is read again, the program's
// entries are taken from `previous`. Returns `previous` itself when the own entries (and what
// is said about the own file) are as they were.
std::shared_ptr<const LoadedDictionary> reloadOwnEntries(
    const std::shared_ptr<const LoadedDictionary>& previous,
    const ByteSourceOpener& opener = openRegularFile);

}  // namespace grymka
