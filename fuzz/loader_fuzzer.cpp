// Arbitrary bytes as grymy.dat, read through an in-memory file whose reads come back in pieces
// of a different size in each pass. Checks that:
//   - both passes divide the file into the same lines as a plain reference splitter;
//   - LineCount is the number of lines, EntryCount the number of lines holding "##", and each
//     entry is that line's text before and after the first "##", trimmed of spaces;
//   - the table invariants hold and every stored text is valid UTF-8;
//   - the line limit refuses exactly the files above it;
//   - the filter lists exactly the entries whose UTF-16 emoticon begins with the filter.
// Input: the file's bytes, with the reading pattern, the limit and the filter taken from the end.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/loading/line_splitter.h"
#include "core/files/load_error.h"
#include "core/text/text.h"
#include "tests/support/dictionary_invariants.h"
#include "tests/support/recording_rows.h"

namespace {

using grymka::ByteSource;
using grymka::Dictionary;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "loader_fuzzer: %s\n", what.c_str());
    std::abort();
}

// Hands out the file in pieces of 1 to 64 bytes, in a pattern set by `seed`; seed 0 gives
// whole buffers.
class MemorySource final : public ByteSource {
public:
    MemorySource(std::string_view bytes, std::uint8_t seed) : bytes_(bytes), seed_(seed) {}

    std::size_t read(char* buffer, std::size_t capacity) override {
        std::size_t piece = capacity;
        if (seed_ != 0) {
            piece = std::min<std::size_t>(capacity, 1 + (seed_ * (reads_ + 7)) % 64);
        }
        ++reads_;
        const std::size_t got = std::min(piece, bytes_.size() - offset_);
        std::memcpy(buffer, bytes_.data() + offset_, got);
        offset_ += got;
        return got;
    }

private:
    std::string_view bytes_;
    std::uint8_t seed_;
    std::size_t offset_ = 0;
    std::size_t reads_ = 0;
};

// Lines end at LF, CRLF or a lone CR; a line end after the last line adds no line.
std::vector<std::string> referenceLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r') {
            lines.push_back(line);
            line.clear();
            if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += bytes[i];
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> splitterLines(std::string_view bytes, std::uint8_t seed) {
    MemorySource source(bytes, seed);
    std::vector<std::string> lines;
    grymka::LineSplitter(source).forEachLine(
        [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return std::string(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto countSeed = input.ConsumeIntegral<std::uint8_t>();
    const auto readSeed = input.ConsumeIntegral<std::uint8_t>();
    const auto limitChoice = input.ConsumeIntegral<std::uint8_t>();
    std::u16string filter(input.ConsumeIntegralInRange<std::size_t>(0, 3), u'\0');
    for (char16_t& unit : filter) {
        unit = input.ConsumeIntegral<char16_t>();
    }
    const std::string file = input.ConsumeRemainingBytesAsString();

    const auto lines = referenceLines(file);
    if (splitterLines(file, countSeed) != lines || splitterLines(file, readSeed) != lines) {
        fail("the splitter divides the file differently from the reference");
    }

    // Every other input runs against a limit of a few lines, so both sides of it are reached.
    const std::int32_t maxLines = limitChoice % 2 == 0 ? std::numeric_limits<std::int32_t>::max()
                                                       : static_cast<std::int32_t>(limitChoice / 2);
    int opens = 0;
    Dictionary dictionary(
        [&](const std::filesystem::path&) {
            return std::make_unique<MemorySource>(file, opens++ == 0 ? countSeed : readSeed);
        },
        Dictionary::Limits{maxLines});
    RecordingRows rows;
    try {
        dictionary.LoadM_0("grymy.dat");
        dictionary.LoadM("grymy.dat", rows);
    } catch (const grymka::LoadError& error) {
        if (error.problem() == grymka::LoadProblem::TooManyLines &&
            lines.size() > static_cast<std::size_t>(maxLines)) {
            return 0;
        }
        fail(std::string("unexpected error: ") + error.what());
    }
    if (lines.size() > static_cast<std::size_t>(maxLines)) {
        fail("a file above the line limit was loaded");
    }
    if (static_cast<std::size_t>(dictionary.LineCount()) != lines.size()) {
        fail("LineCount differs from the number of lines");
    }
    if (const auto broken = brokenDictionaryInvariant(dictionary, rows.rows); !broken.empty()) {
        fail(broken);
    }

    bool utf8 = true;
    for (const auto& line : lines) {
        utf8 = utf8 && grymka::text::isValidUtf8(line);
    }
    std::int32_t entry = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line;
        if (utf8) {
            line = lines[i];
            if (i == 0 && line.starts_with(grymka::text::kUtf8Bom)) {
                line.erase(0, grymka::text::kUtf8Bom.size());
            }
        } else {
            grymka::text::appendWindows1250AsUtf8(lines[i], line);
        }
        const auto pair = line.find("##");
        if (pair == std::string::npos) {
            continue;
        }
        ++entry;
        if (entry > dictionary.EntryCount()) {
            fail("an entry line was not stored");
        }
        if (dictionary.emoticonUtf8(entry) != trimmed(std::string_view(line).substr(0, pair)) ||
            dictionary.meaningUtf8(entry) != trimmed(std::string_view(line).substr(pair + 2))) {
            fail("entry " + std::to_string(entry) + " was split wrongly");
        }
    }
    if (entry != dictionary.EntryCount()) {
        fail("more entries stored than the file holds");
    }

    std::vector<std::int32_t> expected;
    for (std::int32_t slot = 1; slot <= dictionary.EntryCount(); ++slot) {
        if (!grymka::text::isValidUtf8(dictionary.emoticonUtf8(slot)) ||
            !grymka::text::isValidUtf8(dictionary.meaningUtf8(slot))) {
            fail("slot " + std::to_string(slot) + " holds invalid UTF-8");
        }
        (void)dictionary.Meanings(slot);
        if (dictionary.Emoticons(slot).starts_with(filter)) {
            expected.push_back(slot);
        }
    }
    if (dictionary.slotsStartingWith(filter) != expected) {
        fail("the filter lists other entries than those beginning with it");
    }
    return 0;
}
