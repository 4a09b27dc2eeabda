// The finder's candidate enumeration (EmoticonMatcher) against the sorted index it replaced,
// kept here as the reference, on a long generated text; and explaining a text piece by piece
// (text_pieces.h) against explaining it whole.
#include "core/dictionary/search/emoticon_matcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/search/emoticon_finder.h"
#include "core/dictionary/search/plain_form.h"
#include "core/dictionary/search/text_pieces.h"
#include "core/text/emoji.h"
#include "core/text/text.h"
#include "core/text/utf16.h"
#include "tests/support/loaded_dictionary.h"

namespace grymka {
namespace {

// The enumeration as it was: keys sorted by their units, then by slot, and a range narrowed by
// binary search one unit at a time.
namespace reference {

// A colon or a semicolon counts as an eye, so a '-' right after one may be read as a nose.
bool isEye(char16_t plain) {
    return plain == u':' || plain == u';';
}

// Returns how many UTF-16 units the appearance mark at i takes, for example 2 for a mark outside
// the BMP, or 0 when the code point at i is no appearance mark.
std::size_t appearanceMarkLength(std::u16string_view text, std::size_t i) {
    const char32_t c = text::utf16::codePointAt(text, i);
    return text::isAppearanceMark(c) ? text::utf16::unitCount(c) : 0;
}

// Returns the first index at or after i that does not start an appearance mark, or text.size() if
// marks run to the end.
std::size_t skipAppearanceMarks(std::u16string_view text, std::size_t i) {
    while (i < text.size()) {
        const std::size_t length = appearanceMarkLength(text, i);
        if (length == 0) {
            break;
        }
        i += length;
    }
    return i;
}

// Each unit is reduced to its plainForm, and a '-' is dropped when it follows an eye, is not the
// last unit and is not followed by an eye. For example, ":-)" gives ":)", while ":-" and ":-;"
// keep their '-'. previous is updated even for a dropped unit.
std::u16string variantKey(std::u16string_view emoticon) {
    std::u16string key = text::sameEmojiKey(emoticon);
    std::size_t kept = 0;
    char16_t previous = 0;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char16_t plain = plainForm(key[i]);
        if (!(plain == u'-' && isEye(previous) && i + 1 < key.size() &&
              !isEye(plainForm(key[i + 1])))) {
            key[kept++] = plain;
        }
        previous = plain;
    }
    key.resize(kept);
    return key;
}

// The ASCII-only test is only a prefilter before isAllEmoji. emoticon must not be empty, which
// holds because the constructor skips empty emoticons.
bool isEmoji(std::u16string_view emoticon) {
    const bool maybe =
        emoticon[0] >= 0x80 || emoticon.find_first_of(u"\uFE0F\u20E3") != std::u16string_view::npos;
    return maybe && text::isAllEmoji(emoticon);
}

// For an exact key, units is the emoticon as stored and source is 0. For a variant, units is its
// variantKey and source is the index of its exact key in exact_.
struct Key {
    std::u16string units;
    std::int32_t slot;
    std::size_t source;
    bool emoji;
};

// A half-open run [first, last) of indices into one sorted key vector.
struct Range {
    std::size_t first = 0;
    std::size_t last = 0;
    bool empty() const { return first == last; }
};

// Ties on units put the lowest slot first, which is what std::unique relies on to keep that slot.
bool before(const Key& a, const Key& b) {
    return a.units != b.units ? a.units < b.units : a.slot < b.slot;
}

// Within a range whose keys share their first depth units, keys no longer than depth sort before
// every longer one, and longer ones sort by their unit at depth. The first partition point skips
// both kinds, and the second ends the run equal to unit. The range must come from an earlier
// narrow at depth-1 or be the whole vector.
Range narrow(const std::vector<Key>& keys, Range range, std::size_t depth, char16_t unit) {
    const auto begin = keys.begin() + static_cast<std::ptrdiff_t>(range.first);
    const auto end = keys.begin() + static_cast<std::ptrdiff_t>(range.last);
    const auto low = std::partition_point(
        begin, end, [&](const Key& k) { return k.units.size() <= depth || k.units[depth] < unit; });
    const auto high =
        std::partition_point(low, end, [&](const Key& k) { return k.units[depth] == unit; });
    return {static_cast<std::size_t>(low - keys.begin()),
            static_cast<std::size_t>(high - keys.begin())};
}

// Keys exactly depth units long sort at the front of a narrowed range, so a forward scan finds the
// whole group whose key is fully matched.
Range endingAt(const std::vector<Key>& keys, Range range, std::size_t depth) {
    std::size_t last = range.first;
    while (last < range.last && keys[last].units.size() == depth) {
        ++last;
    }
    return {range.first, last};
}

class Enumeration {
public:
    // Slots run from 1 to EntryCount, and slots without an emoticon are skipped.
    explicit Enumeration(const Dictionary& dictionary) {
        for (std::int32_t slot = 1; slot <= dictionary.EntryCount(); ++slot) {
            const std::string_view utf8 = dictionary.emoticonUtf8(slot);
            if (!utf8.empty()) {
                const std::u16string emoticon = text::toUtf16(utf8);
                exact_.push_back({emoticon, slot, 0, isEmoji(emoticon)});
            }
        }
        // After sorting, unique keeps the first key of each run of equal units, which is the
        // lowest slot, so every exact key is distinct.
        std::sort(exact_.begin(), exact_.end(), before);
        exact_.erase(std::unique(exact_.begin(), exact_.end(),
                                 [](const Key& a, const Key& b) { return a.units == b.units; }),
                     exact_.end());
        // Several exact keys can share one variant key (":-)" and ":)" both give ":)"), so
        // variants_ may hold equal units, ordered by slot.
        for (std::size_t i = 0; i < exact_.size(); ++i) {
            std::u16string key = variantKey(exact_[i].units);
            if (!key.empty()) {
                variants_.push_back({std::move(key), exact_[i].slot, i, exact_[i].emoji});
            }
        }
        std::sort(variants_.begin(), variants_.end(), before);
        std::vector<Key> aliases;
        // For each tone base, the first variant key matching the base's key is the one with the
        // lowest slot. It gains an alias under the tone's key that points to the same slot and
        // source and is always marked emoji.
        for (const text::ToneBase& tone : text::toneBases()) {
            std::u16string base;
            text::utf16::append(tone.base, base);
            const std::u16string baseKey = variantKey(base);
            const auto at = std::find_if(variants_.begin(), variants_.end(),
                                         [&](const Key& k) { return k.units == baseKey; });
            if (at != variants_.end()) {
                aliases.push_back({variantKey(tone.key), at->slot, at->source, true});
            }
        }
        // The aliases are sorted on their own and merged in, which keeps the whole of variants_
        // ordered by before.
        const auto sorted = static_cast<std::ptrdiff_t>(variants_.size());
        variants_.insert(variants_.end(), aliases.begin(), aliases.end());
        std::sort(variants_.begin() + sorted, variants_.end(), before);
        std::inplace_merge(variants_.begin(), variants_.begin() + sorted, variants_.end(), before);
    }

    // The first pass walks exact_ unit by unit. At each depth where a key ends, it adds one
    // candidate whose span is that depth. It stops when the range empties or the text ends.
    std::vector<Candidate> candidates(std::u16string_view text, std::size_t position) const {
        std::vector<Candidate> out;
        Range range{0, exact_.size()};
        for (std::size_t depth = 0; !range.empty(); ++depth) {
            const Range ending = endingAt(exact_, range, depth);
            if (depth > 0 && !ending.empty()) {
                const Key& key = exact_[ending.first];
                out.push_back({depth, true, 0, true, key.slot, key.emoji});
            }
            if (position + depth >= text.size()) {
                break;
            }
            range = narrow(exact_, range, depth, text[position + depth]);
        }
        // The second pass matches variant keys. depth counts the key units consumed, i walks the
        // text, and previous is the last plain unit seen.
        range = {0, variants_.size()};
        std::size_t depth = 0;
        char16_t previous = 0;
        for (std::size_t i = position; i < text.size() && !range.empty(); ++i) {
            // Appearance marks are skipped only after the first unit. A mark at position is
            // matched like any other unit.
            if (const std::size_t length = appearanceMarkLength(text, i);
                length > 0 && i > position) {
                i += length - 1;
                continue;
            }
            const char16_t plain = plainForm(text[i]);
            // A nose after an eye is optional. Keys with '-' here can only end with it, because
            // variantKey keeps a '-' after an eye only when it is last or is followed by an eye.
            // Those keys are grouped with the end just past the '-'. The range is left as it was,
            // so ":-)" goes on to match ":)".
            if (plain == u'-' && isEye(previous) &&
                !(i + 1 < text.size() && isEye(plainForm(text[i + 1])))) {
                const Range withNose = narrow(variants_, range, depth, u'-');
                group(endingAt(variants_, withNose, depth + 1), text, position, i + 1, out);
                previous = plain;
                continue;
            }
            range = narrow(variants_, range, depth, plain);
            ++depth;
            previous = plain;
            // Appearance marks trailing the matched unit are taken into the candidate's end.
            group(endingAt(variants_, range, depth), text, position,
                  skipAppearanceMarks(text, i + 1), out);
        }
        return out;
    }

private:
    // The group shares one key. The last code point of that key is counted as it repeats in the
    // text from end, ignoring marks after each repeat. For key ":)" in ":)))" with end 2, this
    // gives repeats 2 and stop 4. Every key in the group yields a candidate spanning position to
    // stop.
    void group(Range group, std::u16string_view text, std::size_t position, std::size_t end,
               std::vector<Candidate>& out) const {
        if (group.empty()) {
            return;
        }
        const std::u16string_view key = variants_[group.first].units;
        const std::size_t unitLength = key.size() - text::utf16::previous(key, key.size());
        const std::u16string_view last = key.substr(key.size() - unitLength);
        std::size_t repeats = 0;
        std::size_t stop = end;
        while (stop + unitLength <= text.size() &&
               std::equal(last.begin(), last.end(),
                          text.begin() + static_cast<std::ptrdiff_t>(stop),
                          [](char16_t k, char16_t t) { return k == plainForm(t); })) {
            stop = skipAppearanceMarks(text, stop + unitLength);
            ++repeats;
        }
        for (std::size_t i = group.first; i < group.last; ++i) {
            const Key& source = exact_[variants_[i].source];
            const std::u16string_view emoticon = source.units;
            // keepsNose holds only when the dictionary's emoticon equals the text from position to
            // end under plainForm, unit for unit. So ":-)" keeps it against ":-)" and loses it
            // against ":)" because the lengths differ, 3 against 2.
            const bool keepsNose =
                emoticon.size() == end - position &&
                std::equal(emoticon.begin(), emoticon.end(),
                           text.begin() + static_cast<std::ptrdiff_t>(position),
                           [](char16_t e, char16_t t) { return plainForm(e) == plainForm(t); });
            out.push_back(
                {stop - position, false, repeats, keepsNose, variants_[i].slot, source.emoji});
        }
    }

    // exact_ holds the dictionary's distinct emoticons, sorted. variants_ holds their variant keys
    // plus the tone aliases, sorted, each pointing back into exact_.
    std::vector<Key> exact_;
    std::vector<Key> variants_;
};

}  // namespace reference

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string readFile(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A long text of the dictionary's emoticons as they stand and as the variants a finder reads
// (full width, a nose added or left out, the last character repeated, selectors and skin tones
// added), between words, digits, punctuation, brackets and line ends.
std::u16string generatedText(const Dictionary& dictionary, std::size_t units, unsigned seed) {
    // The fixed seed gives the same text on each run with the same standard library.
    std::mt19937 random(seed);
    // Uniform over 0 to n-1, so n must be at least 1.
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    const std::u16string filler[] = {u" ",          u"  ",
                                     u"\n",         u"\r\n",
                                     u"ala",        u"Żółw",
                                     u"12",         u"12:30",
                                     u", ",         u". ",
                                     u"(",          u")",
                                     u"\"",         u"x",
                                     u"D",          u"-",
                                     u":",          u";",
                                     u"<",          u"> ",
                                     u"\u00A0",     u"\uFE0F",
                                     u"\U0001F3FD", u"http://x.pl/a:/b",
                                     u"C:\\Dane",   u"\U0001F1F5\U0001F1F1"};
    std::u16string text;
    // The last piece added can take the text past units.
    while (text.size() < units) {
        // Two draws in three add filler, and one adds an emoticon.
        if (pick(3) != 0) {
            text += filler[pick(std::size(filler))];
            continue;
        }
        const auto slot =
            static_cast<std::int32_t>(1 + pick(static_cast<std::size_t>(dictionary.EntryCount())));
        std::u16string emoticon = text::toUtf16(dictionary.emoticonUtf8(slot));
        // A slot without an emoticon draws again.
        if (emoticon.empty()) {
            continue;
        }
        // Cases 4 and 5 leave the emoticon as it stands, so a third of the emoticons are
        // unchanged.
        switch (pick(6)) {
            case 0:  // full width
                for (char16_t& unit : emoticon) {
                    // Each printable ASCII unit becomes its full-width form with probability one
                    // half, for example ':' (0x3A) becomes 0xFF1A.
                    if (unit >= 0x21 && unit <= 0x7E && pick(2) == 0) {
                        unit = static_cast<char16_t>(unit - 0x21 + 0xFF01);
                    }
                }
                break;
            case 1:  // a nose added or left out
                // Only the first eye is considered. The nose after it is removed if present and
                // inserted if absent.
                if (const auto eye = emoticon.find_first_of(u":;"); eye != std::u16string::npos) {
                    if (eye + 1 < emoticon.size() && emoticon[eye + 1] == u'-') {
                        emoticon.erase(eye + 1, 1);
                    } else {
                        emoticon.insert(eye + 1, u"-");
                    }
                }
                break;
            case 2:  // the last character repeated
                // previous gives the start of the last code point, so a surrogate pair is repeated
                // whole.
                emoticon += emoticon.substr(text::utf16::previous(emoticon, emoticon.size()));
                break;
            case 3:  // a selector or a skin tone after the first character
                emoticon.insert(text::utf16::next(emoticon, 0),
                                pick(2) == 0 ? u"\uFE0F" : u"\U0001F3FB");
                break;
            default:
                break;
        }
        text += emoticon;
    }
    return text;
}

// Each position is compared field by field, in order, with the reference. found is reused from one
// position to the next.
TEST(EmoticonMatcher, FindsWhatTheSortedIndexFoundAtEveryPosition) {
    const auto dictionary = loadDictionary(readFile(GRYMKA_SHIPPED_DICTIONARY));
    const EmoticonMatcher matcher(*dictionary);
    const reference::Enumeration enumeration(*dictionary);
    // 200,000 units from seed 35.
    const std::u16string text = generatedText(*dictionary, 200'000, 35);
    std::vector<Candidate> found;
    std::size_t positionsWithCandidates = 0;
    for (std::size_t position = 0; position < text.size(); ++position) {
        matcher.candidates(text, position, found);
        const std::vector<Candidate> expected = enumeration.candidates(text, position);
        ASSERT_EQ(found.size(), expected.size()) << "at " << position;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const Candidate& a = found[i];
            const Candidate& b = expected[i];
            ASSERT_TRUE(a.span == b.span && a.exact == b.exact && a.repeats == b.repeats &&
                        a.keepsNose == b.keepsNose && a.slot == b.slot && a.emoji == b.emoji)
                << "candidate " << i << " at " << position << ": slot " << a.slot << " span "
                << a.span << ", expected slot " << b.slot << " span " << b.span;
        }
        // matchesAt must be true exactly where the reference finds at least one candidate.
        ASSERT_EQ(matcher.matchesAt(text, position), !expected.empty()) << "at " << position;
        positionsWithCandidates += expected.empty() ? 0 : 1;
    }
    // The text must exercise the enumeration, not just pass over letters.
    EXPECT_GT(positionsWithCandidates, text.size() / 10);
}

// The occurrences of a UTF-8 text explained piece by piece as grymka-cli -w does, their offsets
// in UTF-16 units of the whole text.
std::vector<Occurrence> explainedInPieces(EmoticonFinder& finder, std::string_view utf8,
                                          std::size_t pieceBytes) {
    std::vector<Occurrence> found;
    // Counts the UTF-16 units of the bytes [from, to).
    const auto units = [&](std::size_t from, std::size_t to) {
        return text::toUtf16(utf8.substr(from, to - from)).size();
    };
    for (std::size_t begin = 0; begin < utf8.size();) {
        // The true passed here says the whole text is available. With false, the test below gets
        // no piece until a paragraph's end is within reach.
        const std::optional<TextPiece> piece = nextPiece(utf8, begin, true, pieceBytes);
        if (!piece) {
            ADD_FAILURE() << "no piece at " << begin << " of the whole text";
            break;
        }
        // A piece is read from readFrom to readTo, which includes context around begin to end.
        // Only occurrences starting inside begin to end are kept, so the overlap is not counted
        // twice. Offsets are moved by the units before readFrom.
        const std::size_t readFromUnits = units(0, piece->readFrom);
        const std::size_t beginUnits = units(piece->readFrom, piece->begin);
        const std::size_t endUnits = units(piece->readFrom, piece->end);
        const std::u16string text =
            text::toUtf16(utf8.substr(piece->readFrom, piece->readTo - piece->readFrom));
        for (Occurrence occurrence : finder.explain(text)) {
            if (occurrence.offset >= beginUnits && occurrence.offset < endUnits) {
                occurrence.offset += readFromUnits;
                found.push_back(occurrence);
            }
        }
        // Each piece must move begin forward, or the loop would not advance.
        EXPECT_GT(piece->end, begin);
        begin = piece->end;
    }
    return found;
}

// Paragraphs of chat, quoted replies, brackets across lines, links and emoticons.
std::string paragraphs(const Dictionary& dictionary, std::size_t bytes) {
    // Seed 7 lays out the lines. The words come from seed 11, at bytes/3 units.
    std::mt19937 random(7);
    const std::u16string words = generatedText(dictionary, bytes / 3, 11);
    std::string text;
    std::size_t at = 0;
    while (text.size() < bytes && at < words.size()) {
        // A line of up to 80 units of the generated text, without its own line ends.
        std::u16string line = words.substr(at, 1 + random() % 80);
        at += line.size();
        // The text's own line ends are removed, so only the ends added below break lines.
        std::erase_if(line, [](char16_t u) { return u == u'\n' || u == u'\r'; });
        // A line cut between the two halves of a surrogate pair loses its high half before toUtf8.
        // An empty line checks 'a' so that back() is never called on it.
        if (text::utf16::isHighSurrogate(line.empty() ? u'a' : line.back())) {
            line.pop_back();
        }
        // Three lines in eight get a quote, chat or open-bracket prefix.
        switch (random() % 8) {
            case 0:
                text += "> ";
                break;
            case 1:
                text += "[21:04] <ola> ";
                break;
            case 2:
                text += "(patrz ";
                break;
            default:
                break;
        }
        text += text::toUtf8(line);
        // One line in five ends with an empty line, which gives the pieces paragraph ends to cut
        // at.
        text += random() % 5 == 0 ? "\n\n" : "\n";
    }
    return text;
}

// With a piece size of 4, the first cut still falls at byte 7, after the empty line, and reads to
// the end of the text. The second piece reads back from 0 for context.
TEST(TextPieces, CutsAfterAnEmptyLineOrElseAtALineEnd) {
    const std::string_view text = "ab\ncd\n\nef\ngh\n";
    const auto first = nextPiece(text, 0, true, 4);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->begin, 0u);
    EXPECT_EQ(first->end, 7u);
    EXPECT_EQ(first->readTo, text.size());
    const auto second = nextPiece(text, 7, true, 4);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->readFrom, 0u);
    EXPECT_EQ(second->end, text.size());
    // Not all there yet: the piece waits for a paragraph's end within reach.
    EXPECT_FALSE(nextPiece(text.substr(0, 9), 0, false, 4).has_value());
}

// Cut after empty lines, the pieces read as the whole text. (Without empty lines a cut forgets a
// bracket or quote left open more than kMarginBytes before it, as text_pieces.h says.)
TEST(TextPieces, ExplainedPieceByPieceAsWhole) {
    // 300,000 bytes cut into pieces of about 5,000. The whole text must give over 1,000
    // occurrences so that the comparison means something, and the pieces must give the same list,
    // in the same order.
    const auto dictionary = loadDictionary(readFile(GRYMKA_SHIPPED_DICTIONARY));
    EmoticonFinder finder(*dictionary);
    const std::string text = paragraphs(*dictionary, 300'000);
    const std::vector<Occurrence> whole = finder.explain(text::toUtf16(text));
    ASSERT_GT(whole.size(), 1000u);
    const std::vector<Occurrence> pieces = explainedInPieces(finder, text, 5000);
    EXPECT_TRUE(pieces == whole) << pieces.size() << " occurrences in pieces, " << whole.size()
                                 << " whole";
}

}  // namespace
}  // namespace grymka
