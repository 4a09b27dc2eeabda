#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/loading/big_array.h"
#include "core/dictionary/loading/offset_table.h"
#include "core/files/byte_source.h"
#include "core/text/text.h"

namespace grymka {

// Receives the rows the loader appends to the emoticon list: each row is the slot number of the
// entry it shows, so rows with the same text still know their own entry.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void appendRow(std::int32_t slot) = 0;
};

// The dictionary file's name, joined to the program's folder with the platform's separator.
std::filesystem::path dictionaryPath(const std::filesystem::path& programFolder);

// How much a dictionary may hold; tests lower the limit to reach it with small files.
struct DictionaryLimits {
    std::int32_t maxLines = std::numeric_limits<std::int32_t>::max();
};

// The dictionary tables. A file of lines "emoticon ## meaning" is loaded in two passes:
// LoadM_0 counts the lines and sizes the tables, LoadM reads the file again and hands every
// line to AddX, which stores the entries in slots 1 to EntryCount() in file order. Slot 0 and
// the slots after EntryCount() up to LineCount() hold empty text.
//
//   "  :-)  ##  uśmiech  "  ->  emoticon ":-)", meaning "uśmiech"
//   ":-)##a##b"             ->  emoticon ":-)", meaning "a##b" (only the first "##" splits)
//   "tylko tekst"           ->  no entry (the line still counts towards LineCount)
//
// A file that is valid UTF-8 as a whole is read as UTF-8 (a leading BOM is skipped); any other
// file as Windows-1250. Texts are stored as UTF-8 in one buffer and handed out as UTF-16.
class Dictionary {
public:
    using Limits = DictionaryLimits;

    // Slots `first` to `last` of a loaded dictionary (none when `last` < `first`).
    struct EntryRun {
        const Dictionary* dictionary = nullptr;
        std::int32_t first = 1;
        std::int32_t last = 0;
    };

    explicit Dictionary(ByteSourceOpener opener = openRegularFile, Limits limits = {});

    // The count pass. Throws LoadError when the file cannot be opened or read, holds more
    // lines than Limits::maxLines, or needs tables larger than memory.
    void LoadM_0(const std::filesystem::path& file);
    // The read pass; appends one row to `list` for every entry. Throws LoadError when the file
    // cannot be read, when it gained entries since the count pass (nothing is stored past the
    // last slot), or when memory runs out.
    void LoadM(const std::filesystem::path& file, RowSink& list);
    // Both passes, for a caller that lists the entries itself or not at all.
    void load(const std::filesystem::path& file);
    // A dictionary of the runs' entries, one run after another, without empty slots
    // (LineCount() equals EntryCount()). Reads no file: the texts are copied as they are stored.
    // Throws std::bad_alloc when memory runs out.
    static Dictionary joined(std::span<const EntryRun> runs);
    // Splits one decoded (UTF-8) line and stores it when it is an entry.
    void AddX(std::string_view line, RowSink& list);

    std::int32_t LineCount() const { return lineCount_; }
    std::int32_t EntryCount() const { return entryCount_; }
    text::Encoding encoding() const { return encoding_; }

    // Slots 0 to LineCount(); any other slot throws std::out_of_range.
    std::u16string Emoticons(std::int32_t slot) const;
    std::u16string Meanings(std::int32_t slot) const;
    std::string_view emoticonUtf8(std::int32_t slot) const;
    std::string_view meaningUtf8(std::int32_t slot) const;

    // The entries whose emoticon begins with `filter` (UTF-16 code units, case-sensitive), in
    // slot order. An empty filter gives every entry. Only entries are scanned: the empty slots
    // after the last entry are no rows. The first non-empty filter after the entries changed
    // builds the filter's index, so calls from two threads at once need a lock.
    std::vector<std::int32_t> slotsStartingWith(std::u16string_view filter) const;
    // The same as a view, valid until the dictionary loads again, a filter after AddX rebuilds
    // the index, or `scratch` changes. When the answer is one group of the filter's index (a
    // filter of two bytes in UTF-8, such as ":-"), the view is that group and nothing is
    // copied; otherwise the slots are written to `scratch`, which is emptied first and keeps
    // its capacity.
    std::span<const std::int32_t> slotsStartingWith(std::u16string_view filter,
                                                    std::vector<std::int32_t>& scratch) const;

private:
    std::string_view field(std::int32_t slot, int which) const;
    std::string_view storedField(std::int32_t entry, int which) const;
    std::string_view emoticonOf(std::int32_t entry) const { return storedField(entry, 0); }
    void appendText(std::string_view text);
    bool buildLeadIndex() const;
    void scanAll(const text::Utf16PrefixMatcher& matcher, std::vector<std::int32_t>& slots) const;
    void gatherLeadRange(unsigned char firstLow, unsigned char firstHigh,
                         const text::Utf16PrefixMatcher* check,
                         std::vector<std::int32_t>& slots) const;

    ByteSourceOpener opener_;
    Limits limits_;
    std::int32_t lineCount_ = 0;
    std::int32_t entryCount_ = 0;
    text::Encoding encoding_ = text::Encoding::Utf8;
    std::filesystem::path file_;
    // Entry k's emoticon is text_[bounds_[2k-2], bounds_[2k-1]), its meaning
    // text_[bounds_[2k-1], bounds_[2k]). Both tables are sized by the count pass; the text only
    // grows when the file changed between the passes.
    BigArray<char> text_;
    std::size_t textSize_ = 0;
    OffsetTable bounds_;
    // The filter's index, built by the first filter after the entries changed: the entries
    // grouped by the first two bytes of their emoticon (leadKey()), each group in slot order.
    // Group g holds byLead_[leadStart_[g], leadStart_[g + 1]).
    mutable BigArray<std::int32_t> byLead_;
    mutable std::vector<std::int32_t> leadStart_;
    mutable std::int32_t indexedEntries_ = -1;  // entries the index covers; -1 when there is none
};

}  // namespace grymka
