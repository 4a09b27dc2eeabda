#include "core/dictionary/search/emoticon_matcher.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>

#include <utf8.h>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/search/plain_form.h"
#include "core/text/emoji.h"
#include "core/text/utf16.h"

namespace grymka {

namespace {

bool isEye(char16_t plain) {
    return plain == u':' || plain == u';';
}

// The length of the appearance mark at text[i] (a selector or a skin tone: sameEmojiKey drops
// them), 0 when there is none.
std::size_t appearanceMarkLength(std::u16string_view text, std::size_t i) {
    const char16_t unit = text[i];
    if (unit != 0xFE0E && unit != 0xFE0F && !text::utf16::isHighSurrogate(unit)) {
        return 0;  // most characters, without a look-up
    }
    const char32_t c = text::utf16::codePointAt(text, i);
    return text::isAppearanceMark(c) ? text::utf16::unitCount(c) : 0;
}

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

// The form variants are matched by: the same emoji's key (no presentation selectors or skin
// tones), in plain forms, and no nose unless the nose ends the emoticon (":-" stays ":-", since
// without its nose it would be another emoticon) or stands between two eyes, where it is a mouth
// (";-;" is no ";;").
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

// Length of the last character of a non-empty text: 2 for a surrogate pair.
std::size_t lastCharacterLength(std::u16string_view text) {
    return text.size() - text::utf16::previous(text, text.size());
}

// Whether an emoticon is an emoji, which the context rules let stand anywhere. Most emoticons
// are ASCII and are told apart without looking their characters up.
bool isEmoji(std::u16string_view emoticon) {
    const bool maybe =
        emoticon[0] >= 0x80 || emoticon.find_first_of(u"\uFE0F\u20E3") != std::u16string_view::npos;
    return maybe && text::isAllEmoji(emoticon);
}

}  // namespace

EmoticonMatcher::EmoticonMatcher(const Dictionary& dictionary) {
    // Each emoticon with its first entry; an empty emoticon never matches.
    std::vector<std::pair<std::u16string, std::int32_t>> emoticons;
    for (std::int32_t slot = 1; slot <= dictionary.EntryCount(); ++slot) {
        const std::string_view utf8 = dictionary.emoticonUtf8(slot);
        if (!utf8.empty()) {
            std::u16string emoticon;
            utf8::unchecked::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(emoticon));
            emoticons.emplace_back(std::move(emoticon), slot);
        }
    }
    std::sort(emoticons.begin(), emoticons.end());
    emoticons.erase(std::unique(emoticons.begin(), emoticons.end(),
                                [](const auto& a, const auto& b) { return a.first == b.first; }),
                    emoticons.end());
    const auto addPair = [this](std::u16string_view key) {
        if (key.size() >= 2) {
            mayFollow_[pairIndex(key[0], key[1])] = true;
        }
    };
    std::size_t units = 0;
    for (const auto& [emoticon, slot] : emoticons) {
        units += emoticon.size();
    }
    exact_.reserve(units);
    variants_.reserve(units);
    for (const auto& [emoticon, slot] : emoticons) {
        exact_.add(emoticon, {slot, EmoticonTrie::kNone, isEmoji(emoticon)});
        addPair(emoticon);
    }
    exact_.build();

    for (const auto& [emoticon, slot] : emoticons) {
        const std::u16string key = variantKey(emoticon);
        if (!key.empty()) {  // a selector alone is no emoticon to find in every emoji
            const EmoticonTrie::Node source = exact_.find(emoticon);
            variants_.add(key, {slot, source, exact_.entries(source).front().emoji});
            addPair(key);
        }
    }
    variants_.build();

    // A toned people sequence without a toneless form reads as the emoji Unicode makes it a
    // toned form of (🫱🏻‍🫲🏼 as 🤝): its key leads to that emoji's first entry.
    std::vector<std::pair<std::u16string, EmoticonTrie::Entry>> aliases;
    for (const text::ToneBase& tone : text::toneBases()) {
        std::u16string base;
        text::utf16::append(tone.base, base);
        if (const EmoticonTrie::Node at = variants_.find(variantKey(base));
            at != EmoticonTrie::kNone) {
            aliases.emplace_back(variantKey(tone.key), variants_.entries(at).front());
        }
    }
    for (const auto& [key, entry] : aliases) {
        variants_.add(key, entry);
        addPair(key);
    }
    variants_.build();

    for (std::size_t unit = 0; unit < mayStart_.size(); ++unit) {
        const auto u = static_cast<char16_t>(unit);
        mayStart_[unit] = exact_.startsWith(u) || variants_.startsWith(plainForm(u));
        single_[unit] = !exact_.entries(exact_.child(exact_.root(), u)).empty() ||
                        !variants_.entries(variants_.child(variants_.root(), plainForm(u))).empty();
    }
}

bool EmoticonMatcher::collect(std::u16string_view text, std::size_t position,
                              std::vector<Candidate>* out) const {
    // As it stands: every key that the text at `position` begins with, shortest first.
    bool found = false;
    EmoticonTrie::Node node = exact_.root();
    for (std::size_t depth = 0;; ++depth) {
        if (depth > 0) {
            if (const auto entries = exact_.entries(node); !entries.empty()) {
                if (out == nullptr) {
                    return true;
                }
                out->push_back({depth, true, 0, true, entries.front().slot, entries.front().emoji});
                found = true;
            }
        }
        if (position + depth >= text.size()) {
            break;
        }
        node = exact_.child(node, text[position + depth]);
        if (node == EmoticonTrie::kNone) {
            break;
        }
    }
    const bool variant = collectVariants(text, position, out);
    return found || variant;
}

// As a variant: the text read in plain forms, with selectors and skin tones passed over and a
// nose after an eye left out, walks the variant keys.
bool EmoticonMatcher::collectVariants(std::u16string_view text, std::size_t position,
                                      std::vector<Candidate>* out) const {
    bool found = false;
    EmoticonTrie::Node node = variants_.root();
    char16_t previous = 0;
    for (std::size_t i = position; i < text.size(); ++i) {
        if (i > position) {
            if (const std::size_t length = appearanceMarkLength(text, i); length > 0) {
                i += length - 1;  // "❤️" and "👍🏽" read as "❤" and "👍"
                continue;
            }
        }
        const char16_t plain = plainForm(text[i]);
        if (plain == u'-' && isEye(previous) &&
            !(i + 1 < text.size() && isEye(plainForm(text[i + 1])))) {
            // A nose: either it ends the emoticon (":-"), or it is left out of the key.
            if (const EmoticonTrie::Node withNose = variants_.child(node, u'-');
                withNose != EmoticonTrie::kNone &&
                collectGroup(withNose, text, position, i + 1, out)) {
                if (out == nullptr) {
                    return true;
                }
                found = true;
            }
            previous = plain;
            continue;
        }
        node = variants_.child(node, plain);
        if (node == EmoticonTrie::kNone) {
            break;
        }
        previous = plain;
        if (collectGroup(node, text, position, skipAppearanceMarks(text, i + 1), out)) {
            if (out == nullptr) {
                return true;
            }
            found = true;
        }
    }
    return found;
}

// The entries of the variant key that ends at `node`, matched from `position`; `end` is where
// the emoticon's own characters end in the text, with any selectors and skin tones after them.
// Repeats of its last character may follow.
bool EmoticonMatcher::collectGroup(EmoticonTrie::Node node, std::u16string_view text,
                                   std::size_t position, std::size_t end,
                                   std::vector<Candidate>* out) const {
    const auto entries = variants_.entries(node);
    if (entries.empty()) {
        return false;
    }
    if (out == nullptr) {
        return true;
    }
    const std::u16string_view key = variants_.key(node);
    const std::size_t unitLength = lastCharacterLength(key);
    const std::u16string_view last = key.substr(key.size() - unitLength);
    std::size_t repeats = 0;
    std::size_t stop = end;
    while (stop + unitLength <= text.size() &&
           std::equal(last.begin(), last.end(), text.begin() + static_cast<std::ptrdiff_t>(stop),
                      [](char16_t k, char16_t t) { return k == plainForm(t); })) {
        stop = skipAppearanceMarks(text, stop + unitLength);
        ++repeats;
    }
    for (const EmoticonTrie::Entry& entry : entries) {
        const std::u16string_view emoticon = exact_.key(entry.source);
        const bool keepsNose =
            emoticon.size() == end - position &&
            std::equal(emoticon.begin(), emoticon.end(),
                       text.begin() + static_cast<std::ptrdiff_t>(position),
                       [](char16_t e, char16_t t) { return plainForm(e) == plainForm(t); });
        out->push_back({stop - position, false, repeats, keepsNose, entry.slot, entry.emoji});
    }
    return true;
}

}  // namespace grymka
