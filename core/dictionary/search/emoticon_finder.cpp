#include "core/dictionary/search/emoticon_finder.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_set>

#include <utf8.h>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/search/emoticon_classifier.h"
#include "core/dictionary/search/plain_form.h"
#include "core/dictionary/search/text_lexer.h"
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

// Two regional indicator letters make a flag.
bool isFlagLetter(std::u16string_view text, std::size_t i) {
    return text::isRegionalIndicator(text::utf16::codePointAt(text, i));
}

// The form variants are indexed by: the same emoji's key (no presentation selectors or skin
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

struct Candidate {
    std::size_t span = 0;  // 0: none
    bool exact = false;
    std::size_t repeats = 0;
    bool keepsNose = false;
    std::int32_t slot = 0;
    bool emoji = false;  // the entry is an emoji: read anywhere, glued or not

    bool beats(const Candidate& other) const {
        if (span != other.span) {
            return span > other.span;
        }
        if (exact != other.exact) {
            return exact;
        }
        if (repeats != other.repeats) {
            return repeats < other.repeats;
        }
        if (keepsNose != other.keepsNose) {
            return keepsNose;
        }
        return slot < other.slot;
    }
};

}  // namespace

// Keys sorted by their UTF-16 code units, then by slot. All keys sharing a prefix form one run,
// and within the run the keys that end right there come first, so matching a text walks the
// table one unit at a time, narrowing a range by binary search.
class EmoticonFinder::Index {
public:
    struct Range {
        std::size_t first = 0;
        std::size_t last = 0;
        bool empty() const { return first == last; }
    };

    void add(std::u16string_view key, std::int32_t slot, std::size_t source, bool emoji) {
        keys_.push_back({units_.size(), key.size(), slot, source, emoji});
        units_.append(key);
    }

    // Keys by their units, then by slot.
    auto inOrder() const {
        return [this](const Key& a, const Key& b) { return before(a, b); };
    }

    void sortBySlotWithinKey() { std::sort(keys_.begin(), keys_.end(), inOrder()); }

    // Sorts the keys added since the first `sorted` ones were sorted, into them.
    void mergeAddedSince(std::size_t sorted) {
        const auto middle = keys_.begin() + static_cast<std::ptrdiff_t>(sorted);
        std::sort(middle, keys_.end(), inOrder());
        std::inplace_merge(keys_.begin(), middle, keys_.end(), inOrder());
    }

    // Keeps the first (lowest) slot of every key.
    void dropLaterEntries() {
        const auto end =
            std::unique(keys_.begin(), keys_.end(),
                        [this](const Key& a, const Key& b) { return view(a) == view(b); });
        keys_.erase(end, keys_.end());
    }

    std::size_t size() const { return keys_.size(); }
    std::u16string_view key(std::size_t i) const { return view(keys_[i]); }
    std::int32_t slot(std::size_t i) const { return keys_[i].slot; }
    std::size_t source(std::size_t i) const { return keys_[i].source; }
    bool emoji(std::size_t i) const { return keys_[i].emoji; }
    Range all() const { return {0, keys_.size()}; }

    // The first of the keys equal to `key` (the lowest slot), or size() when there is none.
    std::size_t find(std::u16string_view key) const {
        Range range = all();
        for (std::size_t depth = 0; depth < key.size() && !range.empty(); ++depth) {
            range = narrow(range, depth, key[depth]);
        }
        const Range ending = endingAt(range, key.size());
        return ending.empty() ? size() : ending.first;
    }

    // The keys of `range` (all sharing `depth` units) whose next unit is `unit`.
    Range narrow(Range range, std::size_t depth, char16_t unit) const {
        const auto begin = keys_.begin() + static_cast<std::ptrdiff_t>(range.first);
        const auto end = keys_.begin() + static_cast<std::ptrdiff_t>(range.last);
        const auto low = std::partition_point(begin, end, [&](const Key& k) {
            return k.length <= depth || units_[k.start + depth] < unit;
        });
        const auto high = std::partition_point(
            low, end, [&](const Key& k) { return units_[k.start + depth] == unit; });
        return {static_cast<std::size_t>(low - keys_.begin()),
                static_cast<std::size_t>(high - keys_.begin())};
    }

    // The keys of `range` that are exactly `depth` units long: they open the range.
    Range endingAt(Range range, std::size_t depth) const {
        std::size_t last = range.first;
        while (last < range.last && keys_[last].length == depth) {
            ++last;
        }
        return {range.first, last};
    }

private:
    struct Key {
        std::size_t start;
        std::size_t length;
        std::int32_t slot;
        std::size_t source;  // for a variant key: its emoticon's place in the exact index
        bool emoji;
    };
    std::u16string_view view(const Key& k) const {
        return std::u16string_view(units_).substr(k.start, k.length);
    }
    bool before(const Key& a, const Key& b) const {
        const int order = view(a).compare(view(b));
        return order != 0 ? order < 0 : a.slot < b.slot;
    }

    std::u16string units_;
    std::vector<Key> keys_;
};

EmoticonFinder::EmoticonFinder(const Dictionary& dictionary, EmoticonClassifier::Rules rules)
    : dictionary_(dictionary), rules_(rules) {}
EmoticonFinder::~EmoticonFinder() = default;

void EmoticonFinder::buildIndex() {
    auto exact = std::make_unique<Index>();
    std::u16string emoticon;
    for (std::int32_t slot = 1; slot <= dictionary_.EntryCount(); ++slot) {
        const std::string_view utf8 = dictionary_.emoticonUtf8(slot);
        if (utf8.empty()) {
            continue;  // an empty emoticon never matches
        }
        emoticon.clear();
        utf8::unchecked::utf8to16(utf8.begin(), utf8.end(), std::back_inserter(emoticon));
        exact->add(emoticon, slot, 0, isEmoji(emoticon));
    }
    exact->sortBySlotWithinKey();
    exact->dropLaterEntries();

    auto variants = std::make_unique<Index>();
    for (std::size_t i = 0; i < exact->size(); ++i) {
        const std::u16string key = variantKey(exact->key(i));
        if (!key.empty()) {  // a selector alone is no emoticon to find in every emoji
            variants->add(key, exact->slot(i), i, exact->emoji(i));
        }
    }
    variants->sortBySlotWithinKey();

    // A toned people sequence without a toneless form reads as the emoji Unicode makes it a
    // toned form of (🫱🏻‍🫲🏼 as 🤝): its key leads to that emoji's first entry.
    struct ToneAlias {
        std::u16string key;
        std::size_t baseAt;
    };
    std::vector<ToneAlias> aliases;
    for (const text::ToneBase& tone : text::toneBases()) {
        std::u16string base;
        text::utf16::append(tone.base, base);
        if (const std::size_t at = variants->find(variantKey(base)); at < variants->size()) {
            aliases.push_back({variantKey(tone.key), at});
        }
    }
    const std::size_t sorted = variants->size();
    for (const ToneAlias& alias : aliases) {
        variants->add(alias.key, variants->slot(alias.baseAt), variants->source(alias.baseAt),
                      true);
    }
    variants->mergeAddedSince(sorted);

    exact_ = std::move(exact);
    variants_ = std::move(variants);
}

// One call of explain(): the text and the two indexes.
class EmoticonFinder::Search {
public:
    Search(const Index& exact, const Index& variants, std::u16string_view text,
           EmoticonClassifier::Rules rules)
        : exact_(exact), variants_(variants), text_(text), lexed_(text) {
        // What is written at each place, whatever stands around it: the classifier weighs a
        // candidate by its neighbours too.
        std::vector<EmoticonClassifier::Span> shapes;
        for (std::size_t position = 0; position < text_.size(); ++position) {
            Candidate best;
            considerExact(position, best, false);
            considerVariants(position, best, false);
            if (best.span > 0) {
                shapes.push_back({position, position + best.span});
                matched_.push_back({position, best});
            }
        }
        classifier_.emplace(lexed_, std::move(shapes), rules);
    }

    std::vector<Occurrence> run() {
        std::vector<Occurrence> found;
        std::size_t position = 0;
        std::size_t next = 0;  // in matched_
        while (position < text_.size()) {
            if (const std::size_t past = classifier_->hiddenUntil(position); past != position) {
                position = past;  // a link, a path, notation, a chat line's marks
                continue;
            }
            while (next < matched_.size() && matched_[next].position < position) {
                ++next;
            }
            // The best candidate as matched; only when the classifier rejects it are the
            // candidates weighed again, each by the classifier, for the best that stands.
            Candidate best;
            if (next < matched_.size() && matched_[next].position == position) {
                best = matched_[next].best;
            }
            if (best.span > 0 &&
                !classifier_->standsAsEmoticon(position, position + best.span, best.emoji)) {
                best = {};
                considerExact(position, best, true);
                considerVariants(position, best, true);
            }
            if (best.span == 0) {
                position = nextStart(position);
                continue;
            }
            found.push_back({position, best.span, best.slot, best.exact});
            position += best.span;
        }
        return found;
    }

private:
    // A candidate at `position` is taken when it beats the best so far and stands there as an
    // emoticon (emoticon_classifier.h).
    void consider(std::size_t position, const Candidate& candidate, Candidate& best,
                  bool withContext) const {
        if (candidate.beats(best) &&
            (!withContext ||
             classifier_->standsAsEmoticon(position, position + candidate.span, candidate.emoji))) {
            best = candidate;
        }
    }

    // As it stands: the longest key that the text at `position` begins with.
    void considerExact(std::size_t position, Candidate& best, bool withContext) const {
        Index::Range range = exact_.all();
        for (std::size_t depth = 0; !range.empty(); ++depth) {
            const Index::Range ending = exact_.endingAt(range, depth);
            if (depth > 0 && !ending.empty()) {
                consider(
                    position,
                    {depth, true, 0, true, exact_.slot(ending.first), exact_.emoji(ending.first)},
                    best, withContext);
            }
            if (position + depth >= text_.size()) {
                break;
            }
            range = exact_.narrow(range, depth, text_[position + depth]);
        }
    }

    // As a variant: the text read in plain forms, with selectors and skin tones passed over and
    // a nose after an eye left out, walks the variant keys.
    void considerVariants(std::size_t position, Candidate& best, bool withContext = true) const {
        Index::Range range = variants_.all();
        std::size_t depth = 0;
        char16_t previous = 0;
        for (std::size_t i = position; i < text_.size() && !range.empty(); ++i) {
            if (const std::size_t length = appearanceMarkLength(text_, i);
                length > 0 && i > position) {
                i += length - 1;  // "❤️" and "👍🏽" read as "❤" and "👍"
                continue;
            }
            const char16_t plain = plainForm(text_[i]);
            if (plain == u'-' && isEye(previous) &&
                !(i + 1 < text_.size() && isEye(plainForm(text_[i + 1])))) {
                // A nose: either it ends the emoticon (":-"), or it is left out of the key.
                const Index::Range withNose = variants_.narrow(range, depth, u'-');
                considerGroup(variants_.endingAt(withNose, depth + 1), position, i + 1, best,
                              withContext);
                previous = plain;
                continue;
            }
            range = variants_.narrow(range, depth, plain);
            ++depth;
            previous = plain;
            considerGroup(variants_.endingAt(range, depth), position,
                          skipAppearanceMarks(text_, i + 1), best, withContext);
        }
    }

    // The variant keys of `group`, all equal, matched from `position`; `end` is where the
    // emoticon's own characters end in the text, with any selectors and skin tones after them.
    // Repeats of its last character may follow.
    void considerGroup(Index::Range group, std::size_t position, std::size_t end, Candidate& best,
                       bool withContext) const {
        if (group.empty()) {
            return;
        }
        const std::u16string_view key = variants_.key(group.first);
        const std::size_t unitLength = lastCharacterLength(key);
        const std::u16string_view last = key.substr(key.size() - unitLength);
        std::size_t repeats = 0;
        std::size_t stop = end;
        while (stop + unitLength <= text_.size() &&
               std::equal(last.begin(), last.end(),
                          text_.begin() + static_cast<std::ptrdiff_t>(stop),
                          [](char16_t k, char16_t t) { return k == plainForm(t); })) {
            stop = skipAppearanceMarks(text_, stop + unitLength);
            ++repeats;
        }
        for (std::size_t i = group.first; i < group.last; ++i) {
            const std::u16string_view emoticon = exact_.key(variants_.source(i));
            const bool keepsNose =
                emoticon.size() == end - position &&
                std::equal(emoticon.begin(), emoticon.end(),
                           text_.begin() + static_cast<std::ptrdiff_t>(position),
                           [](char16_t e, char16_t t) { return plainForm(e) == plainForm(t); });
            consider(position,
                     {stop - position, false, repeats, keepsNose, variants_.slot(i),
                      exact_.emoji(variants_.source(i))},
                     best, withContext);
        }
    }

    // Where the search goes on when nothing starts at `position`. Regional indicators pair up
    // from the left, so an unknown flag is passed over whole and the next flag is not read from
    // the second half of one and the first of another.
    std::size_t nextStart(std::size_t position) const {
        if (isFlagLetter(text_, position) && position + 2 < text_.size() &&
            isFlagLetter(text_, position + 2)) {
            return position + 4;
        }
        return text::utf16::next(text_, position);
    }

    struct Matched {
        std::size_t position;
        Candidate best;
    };

    const Index& exact_;
    const Index& variants_;
    std::u16string_view text_;
    LexedText lexed_;
    std::vector<Matched> matched_;  // the best candidate at each place, before judging
    std::optional<EmoticonClassifier> classifier_;
};

std::vector<Occurrence> EmoticonFinder::explain(std::u16string_view text) {
    if (!exact_) {
        buildIndex();
    }
    if (text.size() <= kMaxLexedLength) {
        return Search(*exact_, *variants_, text, rules_).run();
    }
    // A text too long for the lexer's offsets, in pieces cut after a line break.
    std::vector<Occurrence> found;
    for (std::size_t offset = 0; offset < text.size();) {
        std::size_t length = std::min(kMaxLexedLength, text.size() - offset);
        if (offset + length < text.size()) {
            const std::size_t lineEnd = text.substr(offset, length).find_last_of(u"\n\r");
            length = lineEnd != std::u16string_view::npos && lineEnd > 0 ? lineEnd + 1 : length;
        }
        for (Occurrence o :
             Search(*exact_, *variants_, text.substr(offset, length), rules_).run()) {
            o.offset += offset;
            found.push_back(o);
        }
        offset += length;
    }
    return found;
}

std::vector<std::int32_t> firstAppearances(const std::vector<Occurrence>& occurrences) {
    std::vector<std::int32_t> slots;
    std::unordered_set<std::int32_t> seen;
    for (const Occurrence& occurrence : occurrences) {
        if (seen.insert(occurrence.slot).second) {
            slots.push_back(occurrence.slot);
        }
    }
    return slots;
}

}  // namespace grymka
