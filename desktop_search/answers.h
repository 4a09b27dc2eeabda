#pragma once

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/dictionary/search/ranked_search.h"
#include "desktop_search/fresh_dictionary.h"

namespace grymka::desktop {

// One answer as the shells show it: the entry's id (core's entryId, which stays valid across
// changes of the own file and restarts of the service), its emoticon and its meaning.
struct Answer {
    QString id;
    QString emoticon;
    QString meaning;
    MatchKind kind = MatchKind::Exact;
};

// How the main window shows what a search found: the Filtr button's listing for emoticons that
// begin with the query, "Wyjaśnij tekst" for a variant of an emoticon, and "Szukaj w
// objaśnieniach" for words of a meaning.
enum class ProgramListing { Filter, Explanation, Search };

// The questions both shells ask, answered from the dictionary as it is now. Every call may
// throw LoadError (the program's grymy.dat cannot be loaded).
class Answers {
public:
    Answers(std::filesystem::path programFile, std::filesystem::path ownFile);

    // GNOME Shell splits what was typed at white space; KRunner sends it whole.
    static QString queryOf(const QStringList& terms) { return terms.join(QLatin1Char(' ')); }

    // The best answers first (rankedSearch), at most `limit`.
    std::vector<Answer> search(const QString& query, std::size_t limit = kRankedSearchResults);
    // The entry an id names, or nothing when the id is malformed or the entry is gone.
    std::optional<Answer> find(const QString& id);
    // The listing that shows what the query finds in the main window.
    ProgramListing listingFor(const QString& query);

private:
    FreshDictionary dictionary_;
};

}  // namespace grymka::desktop
