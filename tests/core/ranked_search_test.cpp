// The answers a desktop's search box gets (rankedSearch) and the ids it keeps for them
// (entryId): what ranks first, own entries above the program's, short and hostile queries, and
// ids that outlive a change of the own file.

#include "core/dictionary/search/ranked_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dictionary/entry_id.h"
#include "core/dictionary/loaded_dictionary.h"
#include "core/dictionary/search/searchable_dictionary.h"
#include "tests/support/temp_folder.h"

namespace grymka {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Holds the program's entries. Because the own file is loaded first, its two entries take slots 1
// and 2 and these follow from slot 3, so the program's ":-P" is slot 5. The last line has nothing
// before "##", and none of the queries below ever lists it.
constexpr std::string_view kProgram =
    "[Uśmiechy]\n"
    ":-) ## uśmiech\n"
    ":-))) ## śmiech\n"
    ":-P ## język\n"
    "xD ## płacz ze śmiechu\n"
    ":'( ## płacz\n"
    "❤️ ## serce\n"
    "👍 ## kciuk w górę\n"
    "8-) ## luz, relax\n"
    " ## płacz bez grymki\n";

constexpr std::string_view kOwn =
    ":-P ## mój język\n"
    "T_T ## mój płacz\n";

class RankedSearch : public ::testing::Test {
protected:
    // Both files are written into the temporary folder before loading. The own file keeps its
    // path, so a later test can rewrite "own.dat" and reload it.
    RankedSearch() {
        const auto own = folder_.write("own.dat", kOwn);
        dictionary_ = loadDictionaries(folder_.write("grymy.dat", kProgram), own);
    }

    // "emoticon kind origin" for each match: "T_T Meaning own".
    std::vector<std::string> answers(std::string_view query,
                                     std::size_t limit = kRankedSearchResults) const {
        // Indexed by the match kind cast to int, so this order must follow the values of that
        // kind; a kind outside the five would read past the array.
        static constexpr const char* kKinds[] = {"Exact", "Variant", "InText", "Prefix", "Meaning"};
        std::vector<std::string> rows;
        // The searchable view is built anew on each call, so every call searches the dictionary as
        // it is now.
        for (const RankedMatch& match :
             rankedSearch(SearchableDictionary(dictionary_), query, limit)) {
            rows.push_back(
                std::string(dictionary_->emoticonUtf8(match.slot)) + " " +
                kKinds[static_cast<int>(match.kind)] + " " +
                (dictionary_->origin(match.slot) == EntryOrigin::Own ? "own" : "program"));
        }
        return rows;
    }

    TempFolder folder_;
    // Declared after folder_, so the dictionary is destroyed before the folder that holds its
    // files.
    std::shared_ptr<const LoadedDictionary> dictionary_;
};

// One parameterised query. Its name becomes the test's name through the instantiation's naming
// lambda and PrintTo, so output shows the name rather than the query's raw bytes.
struct QueryCase {
    const char* name;
    std::string query;
    std::vector<std::string> expected;
};

void PrintTo(const QueryCase& c, std::ostream* os) {
    *os << c.name;
}

class Queries : public RankedSearch, public ::testing::WithParamInterface<QueryCase> {};

TEST_P(Queries, RankTheAnswersBestFirst) {
    EXPECT_THAT(answers(GetParam().query), ElementsAreArray(GetParam().expected));
}

// The two longest-query cases pin the byte limit. "placz" (5 bytes) plus kRankedQueryMaxBytes
// minus 7 spaces plus "ze" (2 bytes) comes to exactly the limit and still finds xD. One more space
// makes the query one byte too long, and it finds nothing.
INSTANTIATE_TEST_SUITE_P(
    RankedSearch, Queries,
    ::testing::Values(
        QueryCase{"AnEmoticonThenThoseThatBeginWithIt",
                  ":-)",
                  {":-) Exact program", ":-))) Prefix program"}},
        QueryCase{"TheOwnEntryOutranksTheProgramsOfOneEmoticon",
                  ":-P",
                  {":-P Exact own", ":-P Exact program"}},
        QueryCase{"AVariantFindsEveryEntryOfItsEmoticon",
                  ":-PPP",
                  {":-P Variant own", ":-P Variant program"}},
        QueryCase{"AVariantWithoutTheNose", ":)", {":-) Variant program"}},
        QueryCase{"AnEmojiWithASkinTone", "👍🏽", {"👍 Variant program"}},
        QueryCase{"AnEmojiWithoutItsSelector", "❤", {"❤️ Variant program"}},
        QueryCase{
            "APrefixListsTheOwnEntriesFirst",
            ":-",
            {":-P Prefix own", ":-) Prefix program", ":-))) Prefix program", ":-P Prefix program"}},
        QueryCase{"APolishWordWithoutItsLetters",
                  "placz",
                  {"T_T Meaning own", "xD Meaning program", ":'( Meaning program"}},
        QueryCase{"APolishWordWithItsLettersInCapitals",
                  "PŁACZ",
                  {"T_T Meaning own", "xD Meaning program", ":'( Meaning program"}},
        QueryCase{"TwoWords", "placz smiechu", {"xD Meaning program"}},
        QueryCase{"OneLetterFindsOnlyEmoticons", "x", {"xD Prefix program"}},
        QueryCase{"TwoLettersFindOnlyEmoticons", "ję", {}},
        QueryCase{"ShortWordsAmongOthersSearchTheMeanings", "w g", {"👍 Meaning program"}},
        QueryCase{"WhiteSpaceAroundIsDropped", " \t:-P\n", {":-P Exact own", ":-P Exact program"}},
        QueryCase{"APastedLineListsItsEmoticonsInOrderEachOnce",
                  "Hej :) co tam? xD o 12:30 👍🏽 https://x.pl/:-P :-)",
                  {":-) InText program", "xD InText program", "👍 InText program"}},
        QueryCase{"AnOwnEntryExplainsALine", "hehe :-P", {":-P InText own"}},
        QueryCase{"AnEmoticonGluedToAWord", "dzięki:)", {":-) InText program"}},
        QueryCase{"ALineWithoutEmoticonsSearchesTheMeanings", "placz o 8:00", {}},
        QueryCase{"CaseCountsInEmoticons", "XD", {}}, QueryCase{"NothingFound", "kot", {}},
        QueryCase{"NoQuery", "  ", {}},
        QueryCase{"InvalidUtf8IsReadAsAReplacementCharacter", "placz \xFF", {}},
        QueryCase{"TheLongestQuery",
                  "placz" + std::string(kRankedQueryMaxBytes - 7, ' ') + "ze",
                  {"xD Meaning program"}},
        QueryCase{"ALongerQueryFindsNothing",
                  "placz" + std::string(kRankedQueryMaxBytes - 6, ' ') + "ze",
                  {}}),
    [](const auto& info) { return info.param.name; });

// The limit cuts the ranked list after ranking, so the own ":-P" survives a limit of 1, and a
// limit of 0 gives no answers.
TEST_F(RankedSearch, StopsAtTheLimit) {
    EXPECT_THAT(answers(":-", 2), ElementsAre(":-P Prefix own", ":-) Prefix program"));
    EXPECT_THAT(answers(":-P", 1), ElementsAre(":-P Exact own"));
    EXPECT_THAT(answers(":-P", 0), IsEmpty());
}

// Thirty entries ":0" to ":29" all begin with ":" and all mean "liczba". Searching by prefix and
// by meaning each stops at 20 answers. The own file's path is empty here.
TEST_F(RankedSearch, ListsTwentyOfAManyAnswerQuery) {
    std::string many;
    for (int i = 0; i < 30; ++i) {
        many += ":" + std::to_string(i) + " ## liczba\n";
    }
    const auto dictionary = loadDictionaries(folder_.write("many.dat", many), {});
    const SearchableDictionary searchable(dictionary);
    EXPECT_EQ(rankedSearch(searchable, ":").size(), 20U);
    EXPECT_EQ(rankedSearch(searchable, "liczba").size(), 20U);
}

// --- Entry ids --------------------------------------------------------------------------------

TEST_F(RankedSearch, AnIdNamesItsEntry) {
    // Every slot must go to an id and back to the same slot. The ids may use only lowercase hex
    // digits, "o", "p" and "-".
    for (std::int32_t slot = 1; slot <= dictionary_->EntryCount(); ++slot) {
        const std::string id = entryId(*dictionary_, slot);
        EXPECT_EQ(slotOfEntryId(*dictionary_, id), slot) << id;
        EXPECT_EQ(id.find_first_not_of("0123456789abcdefop-"), std::string::npos) << id;
    }
    // The part after the dash is the same for the own and the program's ":-P", so it follows the
    // emoticon. The letter gives the origin.
    EXPECT_EQ(entryId(*dictionary_, 1), "o0-3a2d50");  // the own ":-P"
    EXPECT_EQ(entryId(*dictionary_, 5), "p0-3a2d50");  // the program's
}

// The program file holds ":-)" twice, with "xD" between, so its slots are 2 to 4 after the one own
// entry. The number before the dash counts earlier entries of the same emoticon and origin, so the
// program's second ":-)" at slot 4 is "p1".
TEST_F(RankedSearch, EntriesOfOneEmoticonHaveIdsOfTheirOwn) {
    const auto dictionary =
        loadDictionaries(folder_.write("twice.dat", ":-) ## jeden\nxD ## śmiech\n:-) ## dwa\n"),
                         folder_.write("own-twice.dat", ":-) ## mój\n"));
    EXPECT_EQ(entryId(*dictionary, 1), "o0-3a2d29");
    EXPECT_EQ(entryId(*dictionary, 2), "p0-3a2d29");
    EXPECT_EQ(entryId(*dictionary, 4), "p1-3a2d29");
    EXPECT_EQ(dictionary->meaningUtf8(slotOfEntryId(*dictionary, "p1-3a2d29")), "dwa");
}

TEST_F(RankedSearch, AnIdOutlivesAChangeOfTheOwnFile) {
    // Taken before the reload. Prepending two own entries moves both of these entries two slots
    // later, yet their ids must still find them.
    const std::string program = entryId(*dictionary_, dictionary_->EntryCount() - 2);  // 👍
    const std::string own = entryId(*dictionary_, 2);                                  // T_T
    folder_.write("own.dat", ":-( ## nowy smutek\n;-) ## nowe mrugnięcie\n" + std::string(kOwn));
    const auto changed = reloadOwnEntries(dictionary_);
    // reloadOwnEntries gives a new dictionary rather than changing the old one, which the checks
    // below still read.
    ASSERT_NE(changed, dictionary_);
    EXPECT_EQ(changed->meaningUtf8(slotOfEntryId(*changed, program)), "kciuk w górę");
    EXPECT_EQ(changed->meaningUtf8(slotOfEntryId(*changed, own)), "mój płacz");

    folder_.write("own.dat", ":-P ## mój język\n");
    // After this rewrite the own file has no "T_T", so the old id resolves to 0, the slot meaning
    // no entry.
    EXPECT_EQ(slotOfEntryId(*reloadOwnEntries(changed), own), 0);  // T_T is gone
}

// Each value must resolve to slot 0. The values cover missing or misplaced parts, capitals, a
// non-hex digit, an index with no entry, an index too large for any integer, embedded NUL bytes
// and a very long id.
class MalformedIds : public RankedSearch, public ::testing::WithParamInterface<std::string> {};

TEST_P(MalformedIds, NameNoEntry) {
    EXPECT_EQ(slotOfEntryId(*dictionary_, GetParam()), 0);
}

INSTANTIATE_TEST_SUITE_P(RankedSearch, MalformedIds,
                         ::testing::Values("", "o", "o0", "o0-3a2d5", "o-3a2d50", "x0-3a2d50",
                                           "O0-3a2d50", "o+0-3a2d50", "o0-3A2D50", "o0-3a2g50",
                                           "o2-3a2d50", "o99999999999999999999-3a2d50", "o0-ff",
                                           "p0-3a2d50-", std::string("o0-3a\0\0", 7),
                                           "p0-" + std::string(200000, 'a')));

}  // namespace
}  // namespace grymka
