// Every sequence of Unicode's emoji test data, in every qualification and tone, explained alone
// with the shipped dictionary: one occurrence, the whole sequence, the right entry. The sequences
// are those the build read (GRYMKA_EMOJI_SEQUENCES, listed by tools/gen_emoji_sequences.py from
// the data the dictionary's emoji come from).

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/dictionary/search/emoticon_finder.h"
#include "core/text/emoji.h"
#include "core/text/emoji_properties.h"
#include "core/text/text.h"
#include "core/text/utf16.h"
#include "tests/support/loaded_dictionary.h"

namespace grymka {
namespace {

struct Sequence {
    std::u16string text;
    std::u16string base;  // for a toned form of a one-character emoji: that emoji
};

std::u16string fromCodePoints(std::istream& hex) {
    std::u32string points;
    for (std::string point; hex >> point;) {
        points.push_back(static_cast<char32_t>(std::stoul(point, nullptr, 16)));
    }
    std::u16string text;
    for (const char32_t c : points) {
        text::utf16::append(c, text);
    }
    return text;
}

// "1FAF1 1F3FB 200D 1FAF2 1F3FC ; 1F91D": the sequence, and its base when it has one.
std::vector<Sequence> readSequences(const std::string& path) {
    std::ifstream file(path);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<Sequence> sequences;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        const auto separator = line.find(';');
        std::istringstream sequence(line.substr(0, separator));
        std::istringstream base(separator == std::string::npos ? "" : line.substr(separator + 1));
        sequences.push_back({fromCodePoints(sequence), fromCodePoints(base)});
    }
    return sequences;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

bool isLoneComponent(const std::u16string& sequence) {
    const char32_t first = text::utf16::codePointAt(sequence, 0);
    return text::utf16::unitCount(first) == sequence.size() &&
           text::hasEmojiProperty(first, text::kEmojiComponent);
}

TEST(ExplainEmojiSequences, EverySequenceIsOneOccurrenceOfItsEntry) {
    const auto sequences = readSequences(GRYMKA_EMOJI_SEQUENCES);
    const auto dictionary = loadDictionary(readFile(GRYMKA_SHIPPED_DICTIONARY));
    // The entry a sequence is read as: the one written exactly so, else the first of the same
    // emoji (text::sameEmojiKey).
    std::map<std::u16string, std::int32_t> exactSlot;
    std::map<std::u16string, std::int32_t> sameEmojiSlot;
    for (std::int32_t slot = 1; slot <= dictionary->EntryCount(); ++slot) {
        const std::u16string emoticon = dictionary->Emoticons(slot);
        exactSlot.emplace(emoticon, slot);
        sameEmojiSlot.emplace(text::sameEmojiKey(emoticon), slot);
    }
    EmoticonFinder finder(*dictionary);
    std::size_t checked = 0;
    std::size_t wrong = 0;
    std::size_t toned = 0;
    for (const Sequence& sequence : sequences) {
        if (isLoneComponent(sequence.text)) {
            continue;  // a skin tone or a hair colour alone is no entry
        }
        ++checked;
        toned += sequence.base.empty() ? 0 : 1;
        const auto exact = exactSlot.find(sequence.text);
        const auto same = sameEmojiSlot.find(
            text::sameEmojiKey(sequence.base.empty() ? sequence.text : sequence.base));
        ASSERT_TRUE(exact != exactSlot.end() || same != sameEmojiSlot.end())
            << text::toUtf8(sequence.text) << " has no entry in " << GRYMKA_SHIPPED_DICTIONARY;
        const Occurrence expected{0, sequence.text.size(),
                                  exact != exactSlot.end() ? exact->second : same->second,
                                  exact != exactSlot.end()};
        const auto found = finder.explain(sequence.text);
        if (found.size() == 1 && found[0] == expected) {
            continue;
        }
        if (++wrong <= 20) {
            std::ostringstream pieces;
            for (const Occurrence& o : found) {
                pieces << " \"" << text::toUtf8(sequence.text.substr(o.offset, o.length))
                       << "\" as " << dictionary->emoticonUtf8(o.slot);
            }
            ADD_FAILURE() << text::toUtf8(sequence.text) << " should be one occurrence of "
                          << dictionary->emoticonUtf8(expected.slot) << ", is:" << pieces.str();
        }
    }
    std::cout << checked << " sequences of Unicode's emoji test data (" << toned
              << " toned forms of a one-character emoji), " << wrong
              << " not read whole as their entry\n";
    EXPECT_EQ(wrong, 0u);
    EXPECT_GT(checked, 4000u);
}

}  // namespace
}  // namespace grymka
