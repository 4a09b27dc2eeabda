/*
 * Loads an emoticon dictionary in two passes over the same file. LoadM_0 counts lines and bytes,
 * picks UTF-8 or Windows-1250 and sizes the tables. LoadM then decodes each line, and AddX stores
 * every line holding "##" as an emoticon and a meaning. Both fields lie back to back in text_, and
 * bounds_ keeps their end offsets, so entry n's emoticon spans bounds_[2n-2] to bounds_[2n-1] and
 * its meaning runs to bounds_[2n]. LoadM_0 must run before LoadM, because AddX relies on
 * lineCount_ and on the bounds it set. Lookups go by slot, counted from 1.
 */
#include "dictionary.h"

#include <new>
#include <stdexcept>

#include "line_splitter.h"
#include "load_error.h"

namespace grymka {

namespace {

constexpr std::string_view kSeparator = "##";

}  // namespace

std::filesystem::path dictionaryPath(const std::filesystem::path& programFolder) {
    return programFolder / "grymy.dat";
}

Dictionary::Dictionary(ByteSourceOpener opener, Limits limits)
    : opener_(std::move(opener)), limits_(limits) {}

void Dictionary::LoadM_0(const std::filesystem::path& file) try {
    auto source = opener_(file);
    std::int32_t lines = 0;
    std::size_t bytes = 0;
    std::size_t highBytes = 0;
    bool validUtf8 = true;
    LineSplitter(*source).forEachLine([&](std::string_view line) {
        // Checked before counting, so a file of exactly maxLines lines loads and one line more
        // throws.
        if (lines == limits_.maxLines) {
            throw LoadError(LoadProblem::TooManyLines, file);
        }
        ++lines;
        bytes += line.size();
        const auto survey = text::surveyBytes(line);
        highBytes += survey.highBytes;
        validUtf8 = validUtf8 && survey.validUtf8;
    });

    file_ = file;
    lineCount_ = lines;
    entryCount_ = 0;
    // A single line the survey finds invalid as UTF-8 makes the whole file be read as
    // Windows-1250.
    encoding_ = validUtf8 ? text::Encoding::Utf8 : text::Encoding::Windows1250;
    // Every byte of a UTF-8 file is stored at most once; a Windows-1250 byte above 0x7F takes
    // up to three bytes in UTF-8. Sized once here, so the read pass never has to grow it.
    text_.clear();
    text_.reserve(validUtf8 ? bytes : bytes + 2 * highBytes);
    bounds_.assign(1, 0);
    // bounds_ begins with the 0 before entry 1, and each entry adds two ends, so lineCount_ lines
    // need at most 2 * lineCount_ + 1 offsets.
    bounds_.reserve(2 * static_cast<std::size_t>(lineCount_) + 1);
} catch (const std::bad_alloc&) {
    // A few gigabytes of short lines ask for tables larger than memory.
    throw LoadError(LoadProblem::OutOfMemory, file);
}

void Dictionary::LoadM(const std::filesystem::path& file, RowSink& list) try {
    auto source = opener_(file);
    bool firstLine = true;
    std::string decoded;
    LineSplitter(*source).forEachLine([&](std::string_view line) {
        if (encoding_ == text::Encoding::Windows1250) {
            decoded.clear();
            text::appendWindows1250AsUtf8(line, decoded);
            line = decoded;
        } else {
            // Only the first line can carry a byte-order mark, and it is dropped before the
            // separator is searched for.
            if (firstLine && line.substr(0, text::kUtf8Bom.size()) == text::kUtf8Bom) {
                line.remove_prefix(text::kUtf8Bom.size());
            }
            if (!text::isValidUtf8(line)) {  // the file changed since the count pass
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

void Dictionary::AddX(std::string_view line, RowSink& list) {
    const auto pair = line.find(kSeparator);
    if (pair == std::string_view::npos) {
        return;
    }
    if (entryCount_ >= lineCount_) {
        // The file gained entries after it was counted: there is no slot for this one.
        throw LoadError(LoadProblem::GrewWhileLoading, file_);
    }
    // Splits at the first "##"; everything after it, including any further "##", belongs to the
    // meaning.
    const auto emoticon = text::trimSpaces(line.substr(0, pair));
    const auto meaning = text::trimSpaces(line.substr(pair + kSeparator.size()));
    text_.append(emoticon);
    bounds_.push_back(text_.size());
    text_.append(meaning);
    bounds_.push_back(text_.size());
    ++entryCount_;
    // The sink gets the 1-based slot just filled, so slots run from 1 to entryCount_ in file
    // order.
    list.appendRow(entryCount_);
}

std::string_view Dictionary::field(std::int32_t slot, int which) const {
    // Any slot up to lineCount_ is accepted. Slot 0, and slots that were counted but never filled,
    // give an empty view instead of throwing.
    if (slot < 0 || slot > lineCount_) {
        throw std::out_of_range("slot " + std::to_string(slot) + " outside 0.." +
                                std::to_string(lineCount_));
    }
    if (slot == 0 || slot > entryCount_) {
        return {};
    }
    // Example: slot 3 with which 1 (its meaning) gives index 5, the span from bounds_[5] to
    // bounds_[6].
    const auto index = 2 * static_cast<std::size_t>(slot) - 2 + static_cast<std::size_t>(which);
    return std::string_view(text_).substr(bounds_[index], bounds_[index + 1] - bounds_[index]);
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

std::vector<std::int32_t> Dictionary::slotsStartingWith(std::u16string_view filter) const {
    const text::Utf16PrefixMatcher matcher(filter);
    std::vector<std::int32_t> slots;
    if (filter.empty()) {
        slots.reserve(static_cast<std::size_t>(entryCount_));
    }
    // Straight over the bounds, without field()'s checks: every slot up to entryCount_ exists.
    for (std::int32_t slot = 1; slot <= entryCount_; ++slot) {
        const std::size_t at = 2 * static_cast<std::size_t>(slot) - 2;
        if (matcher.matches(
                std::string_view(text_.data() + bounds_[at], bounds_[at + 1] - bounds_[at]))) {
            slots.push_back(slot);
        }
    }
    return slots;
}

}  // namespace grymka
