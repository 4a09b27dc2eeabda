// The finder on Polish texts of many kinds (tests/data/explain_labelled.txt, the development
// set), each line with the emoticons and emoji a reader sees in it marked ⟦so⟧. Its remaining
// errors are listed in tests/data/explain_labelled_errors.txt: any change to that list, a fixed
// error or a new one, fails the test and prints the difference, so that a change of the rules
// shows its effect in review. Each rule's contribution (what switching it off changes) is
// printed too.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/dictionary/search/emoticon_finder.h"
#include "tests/support/labelled_set.h"
#include "tests/support/loaded_dictionary.h"

namespace grymka {
namespace {

using labelled::Score;
using labelled::Span;

// A label is a [begin, end) span, and an occurrence starts with its offset and length. foundRight
// and labelledFound are the counts that score must return.
struct ScoreCase {
    const char* name;
    std::vector<Span> labels;
    std::vector<Occurrence> found;
    std::size_t foundRight;
    std::size_t labelledFound;
};

// gtest prints a case by its name.
void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class Scoring : public ::testing::TestWithParam<ScoreCase> {};

// Every found occurrence that is not right must be listed as wrong, and every label not found must
// be listed as missed.
TEST_P(Scoring, CountsWhatAgrees) {
    const ScoreCase& c = GetParam();
    const Score result = labelled::score(c.labels, c.found);
    EXPECT_EQ(result.foundRight, c.foundRight);
    EXPECT_EQ(result.labelledFound, c.labelledFound);
    EXPECT_EQ(result.wrong.size(), c.found.size() - c.foundRight);
    EXPECT_EQ(result.missed.size(), c.labels.size() - c.labelledFound);
}

// The cases show how occurrences are scored. Occurrences lying within one label each count as
// right while the label counts once, as in OneLabelReadAsThree, which gives 3 and 1. One
// occurrence covering two adjacent labels counts once and finds both. One occurrence reaching past
// a label counts for neither.
INSTANTIATE_TEST_SUITE_P(
    LabelsAndOccurrences, Scoring,
    ::testing::Values(ScoreCase{"SameSpans", {{0, 2}, {5, 7}}, {{0, 2, 1}, {5, 2, 1}}, 2, 2},
                      ScoreCase{"ExtraOccurrence", {{5, 7}}, {{1, 2, 1}, {5, 2, 1}}, 1, 1},
                      ScoreCase{"MissedLabel", {{0, 2}, {5, 7}}, {{5, 2, 1}}, 1, 1},
                      // ":3" read inside "12:30" and the real ":3" after it missed.
                      ScoreCase{"WrongPlace", {{6, 8}}, {{2, 2, 1}}, 0, 0},
                      ScoreCase{
                          "OneLabelReadAsThree", {{0, 6}}, {{0, 2, 1}, {2, 2, 1}, {4, 2, 1}}, 3, 1},
                      ScoreCase{"TwoLabelsReadAsOnePair", {{0, 2}, {2, 4}}, {{0, 4, 1}}, 1, 2},
                      ScoreCase{"LongerThanLabelled", {{0, 2}}, {{0, 3, 1}}, 0, 0},
                      ScoreCase{"NothingEither", {}, {}, 0, 0}),
    [](const auto& info) { return info.param.name; });

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The committed list of errors: its lines that are no comment.
std::vector<std::string> readErrorList(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<std::string> errors;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && !line.starts_with("#")) {
            errors.push_back(line);
        }
    }
    return errors;
}

// Precision and recall are printed to four decimals, each with its counts.
std::string figures(const Score& score) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(4) << "precision " << score.precision() << " ("
        << score.foundRight << "/" << score.found << "), recall " << score.recall() << " ("
        << score.labelledFound << "/" << score.labelled << ")";
    return out.str();
}

class ExplainLabelledTexts : public ::testing::Test {
protected:
    // The set and the dictionary are loaded once for every test in the suite. Both are held as raw
    // pointers, released from their owners here and deleted in TearDownTestSuite.
    static void SetUpTestSuite() {
        set_ = new labelled::LabelledSet(labelled::readLabelledSet(GRYMKA_LABELLED_SET));
        dictionary_ = loadDictionary(readFile(GRYMKA_SHIPPED_DICTIONARY)).release();
    }
    static void TearDownTestSuite() {
        delete set_;
        delete dictionary_;
    }
    static labelled::LabelledSet* set_;
    static Dictionary* dictionary_;
};
labelled::LabelledSet* ExplainLabelledTexts::set_ = nullptr;
Dictionary* ExplainLabelledTexts::dictionary_ = nullptr;

TEST_F(ExplainLabelledTexts, ErrorsAreTheListedOnes) {
    // Problems met while reading the set are reported, but the test goes on.
    for (const auto& problem : set_->problems) {
        ADD_FAILURE() << problem;
    }
    ASSERT_GE(set_->lines, 400u);
    EmoticonFinder finder(*dictionary_);
    const labelled::SetResult result = labelled::scoreSet(*set_, finder);
    std::cout << set_->lines << " lines in " << set_->passages.size() << " passages, "
              << result.total.labelled << " emoticons marked, " << result.total.found
              << " reported\n"
              << figures(result.total) << ", " << result.errors.size() << " errors\n";

    const std::vector<std::string> listed = readErrorList(GRYMKA_LABELLED_ERRORS);
    // Multisets keep duplicate error lines. set_difference then counts copies, so a line listed
    // twice but occurring once lands in fixed once.
    const std::multiset<std::string> expected(listed.begin(), listed.end());
    const std::multiset<std::string> actual(result.errors.begin(), result.errors.end());
    std::vector<std::string> fixed;
    std::vector<std::string> added;
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(),
                        std::back_inserter(fixed));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(),
                        std::back_inserter(added));
    for (const auto& line : fixed) {
        ADD_FAILURE() << "listed, no longer an error (take it out of the list):\n  " << line;
    }
    for (const auto& line : added) {
        ADD_FAILURE() << "a new error (fix it, or list it):\n  " << line;
    }

    // What each rule of the classifier contributes: the figures with that rule switched off.
    for (std::size_t rule = 0; rule < EmoticonClassifier::kRuleCount; ++rule) {
        EmoticonClassifier::Rules rules = EmoticonClassifier::allRules();
        rules.reset(rule);
        EmoticonFinder without(*dictionary_, rules);
        const labelled::SetResult changed = labelled::scoreSet(*set_, without);
        std::cout << "  without " << std::left << std::setw(17)
                  << EmoticonClassifier::ruleName(static_cast<EmoticonClassifier::Rule>(rule))
                  << figures(changed.total) << ", " << changed.errors.size() << " errors ("
                  << std::showpos
                  << static_cast<long>(changed.errors.size()) -
                         static_cast<long>(result.errors.size())
                  << std::noshowpos << ")\n";
    }
}

}  // namespace
}  // namespace grymka
