#include "core/dictionary/loaded_dictionary.h"

#include <array>
#include <stdexcept>
#include <system_error>

#include "core/files/load_error.h"
#include "core/text/text.h"

namespace grymka {

namespace {

struct OwnEntries {
    Dictionary dictionary;
    std::string problem;
};

OwnEntries loadOwn(const std::filesystem::path& file, const ByteSourceOpener& opener) {
    OwnEntries own{Dictionary(opener), {}};
    if (file.empty()) {
        return own;
    }
    constexpr std::string_view kNotUsed =
        " Program pokazuje tylko swój słownik i nie zapisze tego pliku.";
    try {
        // Read once, both passes over that: a save by another program between the passes would
        // otherwise mix two versions of the file (or make it look grown, or misread its
        // encoding).
        own.dictionary = Dictionary(
            snapshotOpener(std::make_shared<const std::string>(readWhole(opener, file))));
        own.dictionary.load(file);
    } catch (const LoadError& error) {
        own.dictionary = Dictionary(opener);
        if (error.problem() != LoadProblem::Missing) {
            own.problem = error.what() + std::string(kNotUsed);
            return own;
        }
        // Nothing there is no problem: the first save makes the file. A link to nothing is.
        std::error_code ignored;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ignored))) {
            own.problem = "Nie można wczytać słownika „" + pathForMessage(file) +
                          "”: to dowiązanie do pliku, którego nie ma." + std::string(kNotUsed);
        }
    }
    return own;
}

bool sameOwnEntries(const OwnEntries& own, const LoadedDictionary& loaded) {
    if (own.dictionary.EntryCount() != loaded.ownEntryCount() ||
        own.problem != loaded.ownFileProblem()) {
        return false;
    }
    for (std::int32_t slot = 1; slot <= loaded.ownEntryCount(); ++slot) {
        if (own.dictionary.emoticonUtf8(slot) != loaded.emoticonUtf8(slot) ||
            own.dictionary.meaningUtf8(slot) != loaded.meaningUtf8(slot)) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<const LoadedDictionary> combine(OwnEntries own, const Dictionary& program,
                                                std::int32_t programFirst,
                                                std::filesystem::path programFile,
                                                std::filesystem::path ownFile) {
    const std::array<Dictionary::EntryRun, 2> runs = {{
        {&own.dictionary, 1, own.dictionary.EntryCount()},
        {&program, programFirst, program.EntryCount()},
    }};
    const std::int32_t ownEntries = own.dictionary.EntryCount();
    return std::make_shared<const LoadedDictionary>(Dictionary::joined(runs), ownEntries,
                                                    std::move(programFile), std::move(ownFile),
                                                    std::move(own.problem));
}

}  // namespace

LoadedDictionary::LoadedDictionary(Dictionary entries, std::int32_t ownEntries,
                                   std::filesystem::path programFile, std::filesystem::path ownFile,
                                   std::string ownFileProblem)
    : entries_(std::move(entries)),
      ownEntries_(ownEntries),
      programFile_(std::move(programFile)),
      ownFile_(std::move(ownFile)),
      ownFileProblem_(std::move(ownFileProblem)) {}

LoadedDictionary::~LoadedDictionary() = default;

EntryOrigin LoadedDictionary::origin(std::int32_t slot) const {
    if (slot < 1 || slot > EntryCount()) {
        throw std::out_of_range("slot " + std::to_string(slot) + " outside 1.." +
                                std::to_string(EntryCount()));
    }
    return slot <= ownEntries_ ? EntryOrigin::Own : EntryOrigin::Program;
}

std::int32_t LoadedDictionary::ownIndex(std::int32_t slot) const {
    return origin(slot) == EntryOrigin::Own ? slot - 1 : -1;
}

std::vector<std::int32_t> LoadedDictionary::slotsStartingWith(std::u16string_view filter) const {
    return entries_.slotsStartingWith(filter);
}

std::span<const std::int32_t> LoadedDictionary::slotsStartingWith(
    std::u16string_view filter, std::vector<std::int32_t>& scratch) const {
    // The filter's index is built once and never rebuilt, as the entries never change: a view
    // into it stays valid for as long as the dictionary does.
    return entries_.slotsStartingWith(filter, scratch);
}

std::int32_t LoadedDictionary::findOwn(std::string_view emoticonUtf8,
                                       std::string_view meaningUtf8) const {
    for (std::int32_t slot = ownEntries_; slot >= 1; --slot) {
        if (entries_.emoticonUtf8(slot) == emoticonUtf8 &&
            entries_.meaningUtf8(slot) == meaningUtf8) {
            return slot;
        }
    }
    return 0;
}

std::shared_ptr<const LoadedDictionary> loadDictionaries(const std::filesystem::path& programFile,
                                                         const std::filesystem::path& ownFile,
                                                         const ByteSourceOpener& opener) {
    Dictionary program(opener);
    program.load(programFile);
    return loadDictionaries(std::move(program), programFile, ownFile, opener);
}

std::shared_ptr<const LoadedDictionary> loadDictionaries(Dictionary program,
                                                         const std::filesystem::path& programFile,
                                                         const std::filesystem::path& ownFile,
                                                         const ByteSourceOpener& opener) {
    OwnEntries own = loadOwn(ownFile, opener);
    if (own.dictionary.EntryCount() == 0) {
        // Nothing to put in front: the program's tables are taken as they are, with no copy.
        const std::int32_t none = 0;
        return std::make_shared<const LoadedDictionary>(std::move(program), none, programFile,
                                                        ownFile, std::move(own.problem));
    }
    return combine(std::move(own), program, 1, programFile, ownFile);
}

std::shared_ptr<const LoadedDictionary> reloadOwnEntries(
    const std::shared_ptr<const LoadedDictionary>& previous, const ByteSourceOpener& opener) {
    OwnEntries own = loadOwn(previous->ownFile(), opener);
    // A watcher calls this for every change near the file, most of them not to its entries:
    // the program's entries are copied only when the own ones differ.
    if (sameOwnEntries(own, *previous)) {
        return previous;
    }
    return combine(std::move(own), previous->entries(), previous->ownEntryCount() + 1,
                   previous->programFile(), previous->ownFile());
}

}  // namespace grymka
