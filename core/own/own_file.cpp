#include "core/own/own_file.h"

#include <optional>
#include <stdexcept>
#include <system_error>
#include <unordered_set>

#include "core/dictionary/loaded_dictionary.h"
#include "core/files/byte_source.h"
#include "core/files/file_reason.h"
#include "core/files/load_error.h"
#include "core/own/file_store.h"
#include "core/own/own_text.h"

namespace grymka {

namespace {

std::function<void(SaveStep)>& stepHook() {
    static std::function<void(SaveStep)> hook;
    return hook;
}

std::chrono::milliseconds& saveWaitLimit() {
    static std::chrono::milliseconds limit = kSaveWaitLimit;
    return limit;
}

void reached(SaveStep step) {
    if (const auto& hook = stepHook()) {
        hook(step);
    }
}

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    auto changed = file;
    changed += std::filesystem::path(std::u8string(suffix.begin(), suffix.end()));
    return changed;
}

// Where the save writes: a link is followed to its file, so a user who keeps the file elsewhere
// keeps the link (a rename over it would put a plain file in its place).
std::filesystem::path fileBehind(const std::filesystem::path& ownFile) {
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(ownFile, error))) {
        return ownFile;
    }
    auto target = std::filesystem::canonical(ownFile, error);
    if (error) {
        throw SaveError(ownFile, "to dowiązanie do pliku, którego nie ma");
    }
    return target;
}

// The file as it is now; nothing when it does not exist yet. A file that exists but cannot be
// read is never written: what it holds would be lost.
std::optional<std::string> readCurrent(const std::filesystem::path& file,
                                       const std::filesystem::path& ownFile) {
    try {
        return readWhole(openRegularFile, file);
    } catch (const LoadError& error) {
        if (error.problem() == LoadProblem::Missing) {
            return std::nullopt;
        }
        throw SaveError(ownFile, "nie można go odczytać (" +
                                     describe(error.problem(), error.systemError()) +
                                     "), więc nie zostanie nadpisany");
    }
}

bool sameEntries(const OwnText& a, const OwnText& b) {
    if (a.entryCount() != b.entryCount()) {
        return false;
    }
    for (std::size_t k = 0; k < a.entryCount(); ++k) {
        if (a.entry(k) != b.entry(k)) {
            return false;
        }
    }
    return true;
}

// The new bytes, read back by the loader's rules before they are written. A Windows-1250 file
// whose remaining high bytes happen to form valid UTF-8 would be read as UTF-8: such a file
// becomes UTF-8 instead.
std::string checkedBytes(OwnText& text, const std::filesystem::path& ownFile) {
    for (;;) {
        std::string bytes = text.bytes();
        if (sameEntries(OwnText(bytes), text)) {
            return bytes;
        }
        if (text.encoding() != text::Encoding::Windows1250) {
            throw SaveError(ownFile, "zapisany plik nie dałby się odczytać tak samo");
        }
        text.convertToUtf8();
    }
}

void writeDurably(const std::filesystem::path& file, std::string_view bytes,
                  const std::filesystem::path& ownFile,
                  std::optional<std::filesystem::perms> mode) {
    const auto out = file_store::create(file, ownFile, mode);
    out->write(bytes);
    out->flushAndClose();
}

std::filesystem::path unusedBackupName(const std::filesystem::path& file) {
    std::error_code error;
    auto backup = withSuffix(file, ".bak");
    for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(backup, error)); ++n) {
        std::string suffix = ".";  // built in steps: GCC 12 warns wrongly on "." + string
        suffix += std::to_string(n);
        suffix += ".bak";
        backup = withSuffix(file, suffix);
    }
    return backup;
}

// The one save path: every change to the own file comes through here. `change` edits the file
// as it is now and says whether there is anything to write.
void save(const std::filesystem::path& ownFile, const std::function<bool(OwnText&)>& change) {
    if (ownFile.empty()) {
        throw SaveError(ownFile, "nie wiadomo, gdzie go zapisać (brak folderu domowego)");
    }
    const auto file = fileBehind(ownFile);
    const auto folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw SaveError(ownFile, "nie można utworzyć folderu „" + pathForMessage(folder) + "” (" +
                                     describe(error, FileAccess::Write) + ")");
    }
    // One limit for every wait of this save: for the lock, and on Windows for the replace.
    const auto deadline = std::chrono::steady_clock::now() + saveWaitLimit();
    const auto held = file_store::lock(withSuffix(file, ".lock"), ownFile, deadline);
    reached(SaveStep::Locked);
    const auto before = readCurrent(file, ownFile);
    reached(SaveStep::Read);
    OwnText text(before.value_or(std::string()));
    if (!change(text)) {
        return;
    }
    const std::string bytes = checkedBytes(text, ownFile);
    // The user's choice of who may read the file goes to every copy of it.
    std::optional<std::filesystem::perms> mode;
    if (before) {
        const auto status = std::filesystem::status(file, error);
        if (!error) {
            mode = status.permissions();
        }
    }
    if (text.convertedToUtf8() && before) {
        writeDurably(unusedBackupName(file), *before, ownFile, mode);
    }
    const auto temporary = withSuffix(file, ".tmp");
    try {
        const auto out = file_store::create(temporary, ownFile, mode);
        const std::string_view all = bytes;
        out->write(all.substr(0, all.size() / 2));
        reached(SaveStep::TempHalfWritten);
        out->write(all.substr(all.size() / 2));
        reached(SaveStep::TempWritten);
        out->flushAndClose();
        reached(SaveStep::TempFlushed);
        file_store::replace(temporary, file, deadline);
        reached(SaveStep::Replaced);
    } catch (...) {
        // A replace that failed half-way on Windows may have taken the old file away: then the
        // temporary file holds the only copy of the entries, and stays.
        if (!before || std::filesystem::exists(file, error)) {
            std::filesystem::remove(temporary, error);
        }
        throw;
    }
    file_store::syncFolder(folder, ownFile);
    reached(SaveStep::FolderSynced);
}

// An own entry found again in the file as it is now: at its old place when that still holds
// the same text, else the first entry with that text.
std::optional<std::size_t> findAgain(const OwnText& text, std::int32_t ownIndex,
                                     const EntryText& shown) {
    const auto place = static_cast<std::size_t>(ownIndex);
    if (ownIndex >= 0 && place < text.entryCount() && text.entry(place) == shown) {
        return place;
    }
    for (std::size_t k = 0; k < text.entryCount(); ++k) {
        if (text.entry(k) == shown) {
            return k;
        }
    }
    return std::nullopt;
}

EntryText shownEntry(const LoadedDictionary& dictionary, std::int32_t slot) {
    return {std::string(dictionary.emoticonUtf8(slot)), std::string(dictionary.meaningUtf8(slot))};
}

std::string entryKey(std::string_view emoticon, std::string_view meaning) {
    // No field holds a line end, so it keeps the two apart.
    std::string key(emoticon);
    key += '\n';
    key += meaning;
    return key;
}

}  // namespace

SaveError::SaveError(const std::filesystem::path& file, const std::string& reason)
    : std::runtime_error("Nie można zapisać pliku „" + pathForMessage(file) + "”: " + reason + "."),
      file_(file) {}

void setSaveStepHook(std::function<void(SaveStep)> hook) {
    stepHook() = std::move(hook);
}

void setSaveWaitLimit(std::chrono::milliseconds limit) {
    saveWaitLimit() = limit;
}

EntryText addOwnEntry(const std::filesystem::path& ownFile, std::string_view emoticon,
                      std::string_view meaning) {
    const EntryText entry = entryFromInput(emoticon, meaning);
    save(ownFile, [&](OwnText& text) {
        text.append(entry);
        return true;
    });
    return entry;
}

std::optional<EntryText> changeEntry(const LoadedDictionary& dictionary, std::int32_t slot,
                                     std::string_view emoticon, std::string_view meaning) {
    const EntryText entry = entryFromInput(emoticon, meaning);
    const EntryText shown = shownEntry(dictionary, slot);
    const std::int32_t ownIndex = dictionary.ownIndex(slot);
    bool found = true;
    save(dictionary.ownFile(), [&](OwnText& text) {
        if (ownIndex < 0) {
            if (findAgain(text, -1, entry)) {
                return false;  // the program's entry has this own version already
            }
            text.append(entry);
            return true;
        }
        const auto place = findAgain(text, ownIndex, shown);
        found = place.has_value();
        if (!found || text.entry(*place) == entry) {
            return false;
        }
        text.replace(*place, entry);
        return true;
    });
    if (!found) {
        return std::nullopt;
    }
    return entry;
}

bool removeOwnEntry(const LoadedDictionary& dictionary, std::int32_t slot) {
    const std::int32_t ownIndex = dictionary.ownIndex(slot);
    if (ownIndex < 0) {
        throw std::invalid_argument("Usunąć można tylko własną grymkę.");
    }
    const EntryText shown = shownEntry(dictionary, slot);
    bool removed = false;
    save(dictionary.ownFile(), [&](OwnText& text) {
        const auto found = findAgain(text, ownIndex, shown);
        if (found) {
            text.remove(*found);
            removed = true;
        }
        return removed;
    });
    return removed;
}

int removeOwnEntries(const std::filesystem::path& ownFile, std::string_view emoticon) {
    const std::string_view wanted = text::trimSpaces(emoticon);
    int removed = 0;
    save(ownFile, [&](OwnText& text) {
        removed = 0;
        for (std::size_t k = text.entryCount(); k-- > 0;) {
            if (text.entry(k).emoticon == wanted) {
                text.remove(k);
                ++removed;
            }
        }
        return removed > 0;
    });
    return removed;
}

ImportCounts importEntries(const LoadedDictionary& dictionary,
                           const std::filesystem::path& source) {
    Dictionary imported;
    imported.load(source);
    // The program's entries, then (read under the lock) the own file's.
    std::unordered_set<std::string> known;
    for (std::int32_t slot = dictionary.ownEntryCount() + 1; slot <= dictionary.EntryCount();
         ++slot) {
        known.insert(entryKey(dictionary.emoticonUtf8(slot), dictionary.meaningUtf8(slot)));
    }
    ImportCounts counts;
    save(dictionary.ownFile(), [&](OwnText& text) {
        for (std::size_t k = 0; k < text.entryCount(); ++k) {
            known.insert(entryKey(text.entry(k).emoticon, text.entry(k).meaning));
        }
        for (std::int32_t slot = 1; slot <= imported.EntryCount(); ++slot) {
            const auto emoticon = imported.emoticonUtf8(slot);
            const auto meaning = imported.meaningUtf8(slot);
            if (!entryProblem(emoticon, meaning).empty()) {
                ++counts.skipped;
            } else if (!known.insert(entryKey(emoticon, meaning)).second) {
                ++counts.alreadyThere;
            } else {
                text.append({std::string(emoticon), std::string(meaning)});
                ++counts.added;
            }
        }
        return counts.added > 0;
    });
    return counts;
}

}  // namespace grymka
