#include "core/dictionary/dictionary.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <numeric>
#include <stdexcept>

#include "core/dictionary/entry_line.h"
#include "core/dictionary/loading/line_splitter.h"
#include "core/files/load_error.h"

namespace grymka {

namespace {

// The filter's index groups the entries by the first two bytes of their emoticon. Key 0 is the
// empty emoticon, 1 + 257 * b0 a one-byte emoticon b0, and 2 + 257 * b0 + b1 a longer one
// beginning with b0 b1, so all emoticons beginning with one byte form one run of 257 keys.
constexpr std::uint32_t kLeadKeys = 1 + 256 * 257;

constexpr std::uint32_t firstByteRun(unsigned char first) {
    return 1 + 257 * std::uint32_t{first};
}

std::uint32_t leadKey(std::string_view emoticon) {
    if (emoticon.empty()) {
        return 0;
    }
    const std::uint32_t run = firstByteRun(static_cast<unsigned char>(emoticon[0]));
    return emoticon.size() == 1 ? run : run + 1 + static_cast<unsigned char>(emoticon[1]);
}

}  // namespace

std::filesystem::path dictionaryPath(const std::filesystem::path& programFolder) {
    return programFolder / "grymy.dat";
}

Dictionary::Dictionary(ByteSourceOpener opener, Limits limits)
    : opener_(std::move(opener)), limits_(limits) {}

void Dictionary::LoadM_0(const std::filesystem::path& file) try {
    auto source = opener_(file);
    std::size_t lines = 0;
    std::size_t bytes = 0;
    std::size_t highBytes = 0;
    bool validUtf8 = true;
    LineSplitter(*source).countLines(
        [&](std::string_view block, std::size_t blockLines, std::size_t lineBytes) {
            lines += blockLines;
            if (lines > static_cast<std::size_t>(limits_.maxLines)) {
                throw LoadError(LoadProblem::TooManyLines, file);
            }
            bytes += lineBytes;
            highBytes += text::countHighBytes(block);
            validUtf8 = validUtf8 && text::isValidUtf8(block);
        });

    file_ = file;
    lineCount_ = static_cast<std::int32_t>(lines);
    entryCount_ = 0;
    encoding_ = validUtf8 ? text::Encoding::Utf8 : text::Encoding::Windows1250;
    // Every byte of a UTF-8 file is stored at most once; a Windows-1250 byte above 0x7F takes
    // up to three bytes in UTF-8. Sized once here, so the read pass never has to grow it.
    // Each old table is freed before its successor is taken: never both in memory at once.
    text_ = {};
    text_ = BigArray<char>(validUtf8 ? bytes : bytes + 2 * highBytes);
    textSize_ = 0;
    bounds_ = {};
    bounds_ = OffsetTable(2 * static_cast<std::size_t>(lineCount_) + 1, text_.size());
    bounds_.set(0, 0);
    byLead_ = {};
    leadStart_.clear();
    indexedEntries_ = -1;
} catch (const std::bad_alloc&) {
    // A few gigabytes of short lines ask for tables larger than memory.
    throw LoadError(LoadProblem::OutOfMemory, file);
}

void Dictionary::LoadM(const std::filesystem::path& file, RowSink& list) try {
    auto source = opener_(file);
    bool firstLine = true;
    bool blockValid = false;
    std::string decoded;
    LineSplitter(*source).forEachLine(
        [&](std::string_view block) {
            // The file may have changed since the count pass, so UTF-8 is checked again; a
            // valid block vouches for each of its lines, since line ends never split a sequence.
            blockValid = encoding_ == text::Encoding::Utf8 && text::isValidUtf8(block);
        },
        [&](std::string_view line) {
            if (encoding_ == text::Encoding::Windows1250) {
                decoded.clear();
                text::appendWindows1250AsUtf8(line, decoded);
                line = decoded;
            } else {
                if (firstLine && line.substr(0, text::kUtf8Bom.size()) == text::kUtf8Bom) {
                    line.remove_prefix(text::kUtf8Bom.size());
                }
                if (!blockValid && !text::isValidUtf8(line)) {
                    decoded.clear();
                    text::appendUtf8Repaired(line, decoded);
                    line = decoded;
                }
            }
            firstLine = false;
            AddX(line, list);
        });
} catch (const std::bad_alloc&) {
    throw LoadError(LoadProblem::OutOfMemory, file);
}

void Dictionary::load(const std::filesystem::path& file) {
    struct UnlistedRows final : RowSink {
        void appendRow(std::int32_t) override {}
    } rows;
    LoadM_0(file);
    LoadM(file, rows);
}

Dictionary Dictionary::joined(std::span<const EntryRun> runs) {
    std::size_t entries = 0;
    std::size_t bytes = 0;
    for (const EntryRun& run : runs) {
        if (run.last >= run.first) {
            const Dictionary& from = *run.dictionary;
            entries += static_cast<std::size_t>(run.last - run.first + 1);
            bytes += from.bounds_[2 * static_cast<std::size_t>(run.last)] -
                     from.bounds_[2 * static_cast<std::size_t>(run.first) - 2];
        }
    }
    Dictionary joined;
    joined.lineCount_ = static_cast<std::int32_t>(entries);
    joined.text_ = BigArray<char>(bytes);
    joined.bounds_ = OffsetTable(2 * entries + 1, bytes);
    joined.bounds_.set(0, 0);
    std::size_t at = 0;
    for (const EntryRun& run : runs) {
        if (run.last < run.first) {
            continue;
        }
        // A run's fields lie side by side in its source: one copy, then its bounds shifted.
        const Dictionary& from = *run.dictionary;
        const std::size_t begin = from.bounds_[2 * static_cast<std::size_t>(run.first) - 2];
        const std::size_t end = from.bounds_[2 * static_cast<std::size_t>(run.last)];
        if (end != begin) {
            std::memcpy(joined.text_.data() + joined.textSize_, from.text_.data() + begin,
                        end - begin);
        }
        for (auto i = 2 * static_cast<std::size_t>(run.first) - 1;
             i <= 2 * static_cast<std::size_t>(run.last); ++i) {
            joined.bounds_.set(++at, from.bounds_[i] - begin + joined.textSize_);
        }
        joined.textSize_ += end - begin;
    }
    joined.entryCount_ = joined.lineCount_;
    return joined;
}

void Dictionary::AddX(std::string_view line, RowSink& list) {
    const auto pair = findEntrySeparator(line);
    if (pair == std::string_view::npos) {
        return;
    }
    if (entryCount_ >= lineCount_) {
        // The file gained entries after it was counted: there is no slot for this one.
        throw LoadError(LoadProblem::GrewWhileLoading, file_);
    }
    const auto emoticon = text::trimSpaces(line.substr(0, pair));
    const auto meaning = text::trimSpaces(line.substr(pair + kEntrySeparator.size()));
    if (text_.size() - textSize_ < emoticon.size() + meaning.size()) {
        // Lines that grew since the count pass, or bytes repaired into longer replacements.
        BigArray<char> larger(
            std::max(2 * text_.size(), textSize_ + emoticon.size() + meaning.size()));
        if (textSize_ != 0) {
            std::memcpy(larger.data(), text_.data(), textSize_);
        }
        text_ = std::move(larger);
        bounds_.allowUpTo(text_.size(), 2 * static_cast<std::size_t>(entryCount_) + 1);
    }
    const auto at = 2 * static_cast<std::size_t>(entryCount_);
    appendText(emoticon);
    bounds_.set(at + 1, textSize_);
    appendText(meaning);
    bounds_.set(at + 2, textSize_);
    ++entryCount_;
    list.appendRow(entryCount_);
}

void Dictionary::appendText(std::string_view text) {
    if (!text.empty()) {
        std::memcpy(text_.data() + textSize_, text.data(), text.size());
        textSize_ += text.size();
    }
}

std::string_view Dictionary::field(std::int32_t slot, int which) const {
    if (slot < 0 || slot > lineCount_) {
        throw std::out_of_range("slot " + std::to_string(slot) + " outside 0.." +
                                std::to_string(lineCount_));
    }
    if (slot == 0 || slot > entryCount_) {
        return {};
    }
    return storedField(slot, which);
}

std::string_view Dictionary::emoticonUtf8(std::int32_t slot) const {
    return field(slot, 0);
}
std::string_view Dictionary::meaningUtf8(std::int32_t slot) const {
    return field(slot, 1);
}
std::u16string Dictionary::Emoticons(std::int32_t slot) const {
    return text::toUtf16(field(slot, 0));
}
std::u16string Dictionary::Meanings(std::int32_t slot) const {
    return text::toUtf16(field(slot, 1));
}

bool Dictionary::buildLeadIndex() const try {
    // A counting sort of the slots by key; it is stable, so each group stays in slot order.
    // Built on the first filter rather than by the load: a big dictionary's window opens sooner,
    // and only a dictionary that is filtered pays for it.
    const auto entries = static_cast<std::size_t>(entryCount_);
    byLead_ = {};
    indexedEntries_ = -1;
    leadStart_.assign(kLeadKeys + 1, 0);
    for (std::size_t entry = 1; entry <= entries; ++entry) {
        ++leadStart_[leadKey(emoticonOf(static_cast<std::int32_t>(entry))) + 1];
    }
    std::partial_sum(leadStart_.begin(), leadStart_.end(), leadStart_.begin());
    std::vector<std::int32_t> next(leadStart_.begin(), leadStart_.end() - 1);
    byLead_ = BigArray<std::int32_t>(entries);
    for (std::size_t entry = 1; entry <= entries; ++entry) {
        const auto slot = static_cast<std::int32_t>(entry);
        byLead_[static_cast<std::size_t>(next[leadKey(emoticonOf(slot))]++)] = slot;
    }
    indexedEntries_ = entryCount_;
    return true;
} catch (const std::bad_alloc&) {
    return false;  // the filter scans every entry instead
}

// Straight over the bounds, without field()'s checks: for entries 1 to entryCount_.
std::string_view Dictionary::storedField(std::int32_t entry, int which) const {
    const auto at = 2 * static_cast<std::size_t>(entry) - 2 + static_cast<std::size_t>(which);
    return {text_.data() + bounds_[at], bounds_[at + 1] - bounds_[at]};
}

std::vector<std::int32_t> Dictionary::slotsStartingWith(std::u16string_view filter) const {
    std::vector<std::int32_t> slots;
    const auto found = slotsStartingWith(filter, slots);
    if (found.data() != slots.data()) {
        slots.assign(found.begin(), found.end());
    }
    return slots;
}

std::span<const std::int32_t> Dictionary::slotsStartingWith(
    std::u16string_view filter, std::vector<std::int32_t>& slots) const {
    slots.clear();
    if (filter.empty()) {
        slots.resize(static_cast<std::size_t>(entryCount_));
        std::iota(slots.begin(), slots.end(), 1);
        return slots;
    }
    const text::Utf16PrefixMatcher matcher(filter);
    if (matcher.impossible()) {
        return slots;
    }
    if (indexedEntries_ != entryCount_ && !buildLeadIndex()) {
        scanAll(matcher, slots);
        return slots;
    }
    const std::string_view head = matcher.head();
    if (head.size() >= 2) {
        const std::uint32_t key = leadKey(head.substr(0, 2));
        const std::int32_t* const first = byLead_.data() + leadStart_[key];
        const std::int32_t* const last = byLead_.data() + leadStart_[key + 1];
        if (head.size() == 2 && !matcher.endsInHalfPair()) {
            return {first, last};  // the group is the answer
        }
        for (const std::int32_t* entry = first; entry != last; ++entry) {
            if (matcher.matches(emoticonOf(*entry))) {
                slots.push_back(*entry);
            }
        }
    } else if (!head.empty()) {
        const auto firstByte = static_cast<unsigned char>(head[0]);
        gatherLeadRange(firstByte, firstByte, matcher.endsInHalfPair() ? &matcher : nullptr, slots);
    } else {
        // Only half a surrogate pair: the matches begin with a four-byte character, F0 to F4.
        gatherLeadRange(0xF0, 0xF4, &matcher, slots);
    }
    return slots;
}

void Dictionary::scanAll(const text::Utf16PrefixMatcher& matcher,
                         std::vector<std::int32_t>& slots) const {
    for (std::int32_t entry = 1; entry <= entryCount_; ++entry) {
        if (matcher.matches(emoticonOf(entry))) {
            slots.push_back(entry);
        }
    }
}

void Dictionary::gatherLeadRange(unsigned char firstLow, unsigned char firstHigh,
                                 const text::Utf16PrefixMatcher* check,
                                 std::vector<std::int32_t>& slots) const {
    // The groups of these first bytes lie side by side, each in slot order but not the run as a
    // whole; marking the slots in a bitmap and reading it out restores slot order.
    const auto from = static_cast<std::size_t>(leadStart_[firstByteRun(firstLow)]);
    const auto to = static_cast<std::size_t>(leadStart_[firstByteRun(firstHigh) + 257]);
    std::vector<std::uint64_t> marks(static_cast<std::size_t>(entryCount_) / 64 + 1);
    for (std::size_t i = from; i < to; ++i) {
        const auto entry = static_cast<std::size_t>(byLead_[i]);
        marks[entry / 64] |= std::uint64_t{1} << (entry % 64);
    }
    for (std::size_t word = 0; word < marks.size(); ++word) {
        for (std::uint64_t bits = marks[word]; bits != 0; bits &= bits - 1) {
            const auto entry = static_cast<std::int32_t>(
                word * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
            if (check == nullptr || check->matches(emoticonOf(entry))) {
                slots.push_back(entry);
            }
        }
    }
}

}  // namespace grymka
