#include "core/dictionary/search/emoticon_finder.h"

#include <unordered_set>

#include "core/dictionary/search/emoticon_context.h"
#include "core/dictionary/search/emoticon_matcher.h"
#include "core/text/emoji.h"
#include "core/text/utf16.h"

namespace grymka {

namespace {

// Two regional indicator letters make a flag.
bool isFlagLetter(std::u16string_view text, std::size_t i) {
    return text::isRegionalIndicator(text::utf16::codePointAt(text, i));
}

}  // namespace

EmoticonFinder::EmoticonFinder(const Dictionary& dictionary) : dictionary_(dictionary) {}
EmoticonFinder::~EmoticonFinder() = default;

// One call of explain(): the text and the matcher.
class EmoticonFinder::Search {
public:
    Search(const EmoticonMatcher& matcher, std::u16string_view text)
        : matcher_(matcher),
          text_(text),
          context_(text, [this](std::size_t at) { return emoticonAt(at); }) {}

    std::vector<Occurrence> run() {
        std::vector<Occurrence> found;
        std::size_t position = 0;
        while (position < text_.size()) {
            if (const std::size_t past = context_.skip(position); past != position) {
                position = past;  // a link, a path, quoting marks
                continue;
            }
            // The best candidate as matched; only when the context rejects it are the candidates
            // weighed again, each with its context, for the best that stands as an emoticon.
            matcher_.candidates(text_, position, candidates_);
            Candidate best;
            for (const Candidate& candidate : candidates_) {
                consider(position, candidate, best, false);
            }
            if (best.span > 0 &&
                !context_.standsAsEmoticon(position, position + best.span, best.emoji)) {
                best = {};
                for (const Candidate& candidate : candidates_) {
                    consider(position, candidate, best, true);
                }
            }
            if (best.span == 0) {
                context_.passOver(position);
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
    // emoticon (emoticon_context.h).
    void consider(std::size_t position, const Candidate& candidate, Candidate& best,
                  bool withContext) const {
        if (candidate.beats(best) &&
            (!withContext ||
             context_.standsAsEmoticon(position, position + candidate.span, candidate.emoji))) {
            best = candidate;
        }
    }

    // Whether an emoticon is written at `at`, as it stands or as a variant, whatever stands
    // around it.
    bool emoticonAt(std::size_t at) const { return matcher_.matchesAt(text_, at); }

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

    const EmoticonMatcher& matcher_;
    std::u16string_view text_;
    EmoticonContext context_;
    std::vector<Candidate> candidates_;  // at the position being read, kept for its capacity
};

std::vector<Occurrence> EmoticonFinder::explain(std::u16string_view text) {
    if (!matcher_) {
        matcher_ = std::make_unique<EmoticonMatcher>(dictionary_);
    }
    return Search(*matcher_, text).run();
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
