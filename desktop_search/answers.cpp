/*
 * Turns the dictionary's ranked matches and id lookups into the Answer values the shells show.
 * Each call takes the dictionary from FreshDictionary's current(), so every question sees the own
 * file as it is at that moment. search turns rankedSearch's slots into answers, and find turns an
 * id back into a slot. listingFor runs search with a limit of one and picks the main window's
 * listing from the kind of the best match.
 */
#include "desktop_search/answers.h"

#include "core/dictionary/entry_id.h"

namespace grymka::desktop {

namespace {

// The length is passed explicitly, so the view's text need not end with a null character.
QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The id, emoticon and meaning are all read from the same slot, and the match kind is passed
// through unchanged.
Answer answerOf(const LoadedDictionary& dictionary, std::int32_t slot, MatchKind kind) {
    return {QString::fromStdString(entryId(dictionary, slot)),
            fromUtf8(dictionary.emoticonUtf8(slot)), fromUtf8(dictionary.meaningUtf8(slot)), kind};
}

}  // namespace

Answers::Answers(std::filesystem::path programFile, std::filesystem::path ownFile)
    : dictionary_(std::move(programFile), std::move(ownFile)) {}

std::vector<Answer> Answers::search(const QString& query, std::size_t limit) {
    // The local shared pointer keeps this snapshot alive while the answers are built, even if a
    // later current() call replaces it.
    const auto dictionary = dictionary_.current();
    std::vector<Answer> answers;
    for (const RankedMatch& match : rankedSearch(*dictionary, query.toStdString(), limit)) {
        answers.push_back(answerOf(dictionary->dictionary(), match.slot, match.kind));
    }
    return answers;
}

std::optional<Answer> Answers::find(const QString& id) {
    const auto dictionary = dictionary_.current();
    const std::int32_t slot = slotOfEntryId(dictionary->dictionary(), id.toStdString());
    // Slot 0 means no entry: the id is malformed or its entry is gone.
    if (slot == 0) {
        return std::nullopt;
    }
    // An id names exactly one entry, so the found answer is reported as Exact.
    return answerOf(dictionary->dictionary(), slot, MatchKind::Exact);
}

ProgramListing Answers::listingFor(const QString& query) {
    // Only the best answer decides the listing.
    const std::vector<Answer> best = search(query, 1);
    if (best.empty() || best.front().kind == MatchKind::Meaning) {
        return ProgramListing::Search;
    }
    // For example, a best answer of kind Prefix or Exact is not explained and gives Filter.
    const bool explained =
        best.front().kind == MatchKind::Variant || best.front().kind == MatchKind::InText;
    return explained ? ProgramListing::Explanation : ProgramListing::Filter;
}

}  // namespace grymka::desktop
