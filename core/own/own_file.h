#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/own/entry_text.h"

namespace grymka {

class LoadedDictionary;

// A save that did not happen; the file is as it was. The message is Polish and names the file
// and the reason, e.g. "Nie można zapisać pliku „/home/ala/.local/share/grymka/grymy.dat”:
// brak uprawnień do zapisu."
class SaveError : public std::runtime_error {
public:
    SaveError(const std::filesystem::path& file, const std::string& reason);
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// Changes to the user's own file. Every one of them goes through one save: it takes a lock
// beside the file (grymy.dat.lock), reads the file afresh, applies its one change to what it
// read, writes the result to a temporary file beside it, flushes that to disk and renames it
// over the file, so a crash at any moment leaves the old file or the new one, and two programs
// saving at once both keep their changes. The folder and the file are made by the first save.
//
// Every line the change does not touch comes back byte for byte: comments, group titles, blank
// lines, other entries, their order, CR LF line ends, a missing final line end. A Windows-1250
// file stays in Windows-1250 while the new text can be written in it; otherwise it becomes
// UTF-8 and the file as it was is kept beside it (grymy.dat.bak, or grymy.dat.1.bak... when that
// name is taken). A file that cannot be read is never written.
//
// Errors: EntryError for input breaking entryProblem()'s rules (nothing is read or written),
// SaveError for a file that cannot be read, locked or written.

// Appends the entry to the own file. Returns it as saved (spaces around its parts dropped).
EntryText addOwnEntry(const std::filesystem::path& ownFile, std::string_view emoticon,
                      std::string_view meaning);

// "Zmień grymkę...": the entry in `slot` of `dictionary` (the one the user was shown, which
// the file may have left behind since) gets the new text. An own entry is found again in the
// file as it is now: at its place among the own entries when that still holds the same text,
// else the first own entry with that text; its line is rewritten there. When no own entry
// holds that text any more (another program changed or removed it), nothing is written and
// nothing is returned: no other line is ever taken for it. A program entry gets an own entry
// with the new text, appended; the program's entry stays. Saved into dictionary.ownFile().
// Returns the entry as saved.
//   shown "a ## 1", "b ## 2" (slot 2); the file now "x ## 0", "a ## 1", "b ## 2"
//     -> "b ## 2" becomes the new text on the file's third line
//   the file now "a ## 1", "b ## 22"  -> nothing written, std::nullopt
std::optional<EntryText> changeEntry(const LoadedDictionary& dictionary, std::int32_t slot,
                                     std::string_view emoticon, std::string_view meaning);

// "Usuń grymkę": removes the own entry in `slot` (found again as changeEntry finds it). Returns
// false, writing nothing, when it is no longer in the file. Throws std::invalid_argument for a
// program entry.
bool removeOwnEntry(const LoadedDictionary& dictionary, std::int32_t slot);

// grymka-cli --remove: removes every own entry whose emoticon is `emoticon` (spaces around it
// dropped). Returns how many; writes nothing when none.
int removeOwnEntries(const std::filesystem::path& ownFile, std::string_view emoticon);

// How long a save waits for other programs, all its waits together: for the lock of another
// save, and on Windows for a program that has the file open in a way that keeps it from being
// replaced. kSaveWaitLimit unless set; the tests shorten it.
inline constexpr std::chrono::milliseconds kSaveWaitLimit = std::chrono::seconds(5);
void setSaveWaitLimit(std::chrono::milliseconds limit);

struct ImportCounts {
    int added = 0;  // appended to the own file
    int alreadyThere =
        0;            // the dictionary (or the file, earlier) held the same emoticon and meaning
    int skipped = 0;  // not savable as an own entry (an empty emoticon)

    friend bool operator==(const ImportCounts&, const ImportCounts&) = default;
};

// "Importuj grymy.dat...", grymka-cli --import: reads `source` by the loader's rules and appends
// to dictionary.ownFile(), in one save, each of its entries that neither the program's entries
// of `dictionary` nor the own file (as it is now) hold with the same emoticon and meaning.
// Throws LoadError naming `source` when it cannot be read.
ImportCounts importEntries(const LoadedDictionary& dictionary, const std::filesystem::path& source);

}  // namespace grymka
