#include "core/dictionary/search/emoticon_finder.h"

#include <algorithm>
#include <optional>
#include <unordered_set>

#include "core/dictionary/search/emoticon_classifier.h"
#include "core/dictionary/search/emoticon_matcher.h"
#include "core/dictionary/search/text_lexer.h"
#include "core/text/emoji.h"
#include "core/text/utf16.h"

namespace grymka {

namespace {

// Two regional indicator letters make a flag.
bool isFlagLetter(std::u16string_view text, std::size_t i) {
    return text::isRegionalIndicator(text::utf16::codePointAt(text, i));
}

}  // namespace

EmoticonFinder::EmoticonFinder(const Dictionary& dictionary, EmoticonClassifier::Rules rules)
    : dictionary_(dictionary), rules_(rules) {}
EmoticonFinder::~EmoticonFinder() = default;

// One call of explain(): the text, its tokens and the matcher.
class EmoticonFinder::Search {
public:
    Search(const EmoticonMatcher& matcher, std::u16string_view text,
           EmoticonClassifier::Rules rules)
        : matcher_(matcher), text_(text), lexed_(text) {
        // What is written at each place, whatever stands around it: the classifier weighs a
        // candidate by its neighbours too.
        std::vector<EmoticonClassifier::Span> shapes;
        for (std::size_t position = 0; position < text_.size(); ++position) {
            matcher_.candidates(text_, position, candidates_);
            Candidate best;
            for (const Candidate& candidate : candidates_) {
                if (candidate.beats(best)) {
                    best = candidate;
                }
            }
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
                matcher_.candidates(text_, position, candidates_);
                for (const Candidate& candidate : candidates_) {
                    if (candidate.beats(best) &&
                        classifier_->standsAsEmoticon(position, position + candidate.span,
                                                      candidate.emoji)) {
                        best = candidate;
                    }
                }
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

    const EmoticonMatcher& matcher_;
    std::u16string_view text_;
    LexedText lexed_;
    std::vector<Matched> matched_;       // the best candidate at each place, before judging
    std::vector<Candidate> candidates_;  // at the position being read, kept for its capacity
    std::optional<EmoticonClassifier> classifier_;
};

std::vector<Occurrence> EmoticonFinder::explain(std::u16string_view text) {
    if (!matcher_) {
        matcher_ = std::make_unique<EmoticonMatcher>(dictionary_);
    }
    if (text.size() <= kMaxLexedLength) {
        return Search(*matcher_, text, rules_).run();
    }
    // A text too long for the lexer's offsets, in pieces cut after a line break.
    std::vector<Occurrence> found;
    for (std::size_t offset = 0; offset < text.size();) {
        std::size_t length = std::min(kMaxLexedLength, text.size() - offset);
        if (offset + length < text.size()) {
            const std::size_t lineEnd = text.substr(offset, length).find_last_of(u"\n\r");
            length = lineEnd != std::u16string_view::npos && lineEnd > 0 ? lineEnd + 1 : length;
        }
        for (Occurrence o : Search(*matcher_, text.substr(offset, length), rules_).run()) {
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
