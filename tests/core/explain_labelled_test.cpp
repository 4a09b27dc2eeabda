// The finder on Polish texts of many kinds (tests/data/explain_labelled.txt), each line with the
// emoticons and emoji a reader sees in it marked ⟦so⟧: precision (how much of what it reports is
// an emoticon there) and recall (how much of what is there it reports), at least 0.99 and 0.98.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/dictionary/search/emoticon_finder.h"
#include "core/text/text.h"
#include "tests/support/loaded_dictionary.h"

namespace grymka {
namespace {

constexpr char16_t kOpen = u'\u27E6';   // ⟦
constexpr char16_t kClose = u'\u27E7';  // ⟧

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Lines side by side, between comments and blank lines, explained together as one pasted text.
struct Passage {
    int firstLine = 0;
    std::u16string text;  // the lines without their marks, joined by line breaks
    std::vector<Span> labels;
};

// The passages of the set, marks taken out; unpaired marks fail the test.
std::vector<Passage> readLabelledSet(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::vector<Passage> passages;
    bool inPassage = false;
    std::string utf8;
    for (int number = 1; std::getline(file, utf8); ++number) {
        if (utf8.empty() || utf8.starts_with("# ")) {
            inPassage = false;
            continue;
        }
        if (!inPassage) {
            passages.push_back({number, {}, {}});
            inPassage = true;
        } else {
            passages.back().text.push_back(u'\n');
        }
        Passage& passage = passages.back();
        bool open = false;
        for (const char16_t unit : text::toUtf16(utf8)) {
            if (unit == kOpen || unit == kClose) {
                if (open == (unit == kOpen)) {
                    ADD_FAILURE() << path << ":" << number << ": unpaired mark";
                }
                open = unit == kOpen;
                if (open) {
                    passage.labels.push_back({passage.text.size(), 0});
                } else {
                    passage.labels.back().end = passage.text.size();
                }
                continue;
            }
            passage.text.push_back(unit);
        }
        if (open) {
            ADD_FAILURE() << path << ":" << number << ": a mark is not closed";
            passage.labels.pop_back();
        }
    }
    return passages;
}

struct Score {
    std::size_t found = 0;
    std::size_t foundRight = 0;
    std::size_t labelled = 0;
    std::size_t labelledFound = 0;
    std::vector<Span> wrong;   // reported, no emoticon there
    std::vector<Span> missed;  // there, not reported

    double precision() const { return found == 0 ? 1.0 : double(foundRight) / double(found); }
    double recall() const { return labelled == 0 ? 1.0 : double(labelledFound) / double(labelled); }
};

// Compares a text's occurrences with its labels by the text they cover. A run of labels side by
// side and a run of occurrences side by side that cover the same text agree, whichever way it
// is cut: "😂😂😂" marked once and read as three, or "🫵" and "😂" marked apart and read
// as one pair, are both right.
Score score(const std::vector<Span>& labels, const std::vector<Occurrence>& occurrences) {
    std::vector<Span> found;
    for (const Occurrence& o : occurrences) {
        found.push_back({o.offset, o.offset + o.length});
    }
    Score score;
    score.found = found.size();
    score.labelled = labels.size();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < labels.size() && j < found.size()) {
        if (labels[i].begin < found[j].begin) {
            score.missed.push_back(labels[i++]);
            continue;
        }
        if (found[j].begin < labels[i].begin) {
            score.wrong.push_back(found[j++]);
            continue;
        }
        std::size_t labelEnd = labels[i].end;
        std::size_t foundEnd = found[j].end;
        std::size_t nextLabel = i + 1;
        std::size_t nextFound = j + 1;
        while (labelEnd != foundEnd) {
            if (labelEnd < foundEnd && nextLabel < labels.size() &&
                labels[nextLabel].begin == labelEnd) {
                labelEnd = labels[nextLabel++].end;
            } else if (foundEnd < labelEnd && nextFound < found.size() &&
                       found[nextFound].begin == foundEnd) {
                foundEnd = found[nextFound++].end;
            } else {
                break;
            }
        }
        if (labelEnd == foundEnd) {
            score.labelledFound += nextLabel - i;
            score.foundRight += nextFound - j;
            i = nextLabel;
            j = nextFound;
        } else {
            score.missed.push_back(labels[i++]);
            score.wrong.push_back(found[j++]);
        }
    }
    score.missed.insert(score.missed.end(), labels.begin() + static_cast<std::ptrdiff_t>(i),
                        labels.end());
    score.wrong.insert(score.wrong.end(), found.begin() + static_cast<std::ptrdiff_t>(j),
                       found.end());
    return score;
}

// "<line>: "<text>" in: <the line>" for a span of a passage.
std::string describe(const Passage& passage, const Span& span) {
    const std::u16string_view text = passage.text;
    const std::size_t lineBegin = text.rfind(u'\n', span.begin == 0 ? 0 : span.begin - 1);
    const std::size_t from =
        lineBegin == std::u16string_view::npos || span.begin == 0 ? 0 : lineBegin + 1;
    const std::size_t to = std::min(text.find(u'\n', span.begin), text.size());
    const auto line = passage.firstLine + std::count(text.begin(), text.begin() + from, u'\n');
    return std::to_string(line) + ": \"" +
           text::toUtf8(text.substr(span.begin, span.end - span.begin)) +
           "\" in: " + text::toUtf8(text.substr(from, to - from));
}

struct ScoreCase {
    const char* name;
    std::vector<Span> labels;
    std::vector<Occurrence> found;
    std::size_t foundRight;
    std::size_t labelledFound;
};

void PrintTo(const ScoreCase& c, std::ostream* os) {
    *os << c.name;
}

class Scoring : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(Scoring, CountsWhatAgrees) {
    const ScoreCase& c = GetParam();
    const Score result = score(c.labels, c.found);
    EXPECT_EQ(result.foundRight, c.foundRight);
    EXPECT_EQ(result.labelledFound, c.labelledFound);
    EXPECT_EQ(result.wrong.size(), c.found.size() - c.foundRight);
    EXPECT_EQ(result.missed.size(), c.labels.size() - c.labelledFound);
}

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

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(ExplainLabelledTexts, PrecisionAndRecall) {
    const auto passages = readLabelledSet(GRYMKA_LABELLED_SET);
    std::size_t lines = 0;
    for (const Passage& passage : passages) {
        lines += 1 + static_cast<std::size_t>(
                         std::count(passage.text.begin(), passage.text.end(), u'\n'));
    }
    ASSERT_GE(lines, 400u);
    const auto dictionary = loadDictionary(readFile(GRYMKA_SHIPPED_DICTIONARY));
    EmoticonFinder finder(*dictionary);
    Score total;
    std::vector<std::string> wrong;
    std::vector<std::string> missed;
    for (const Passage& passage : passages) {
        const Score part = score(passage.labels, finder.explain(passage.text));
        total.found += part.found;
        total.foundRight += part.foundRight;
        total.labelled += part.labelled;
        total.labelledFound += part.labelledFound;
        for (const Span& span : part.wrong) {
            wrong.push_back(describe(passage, span));
        }
        for (const Span& span : part.missed) {
            missed.push_back(describe(passage, span));
        }
    }
    std::cout << lines << " lines in " << passages.size() << " passages, " << total.labelled
              << " emoticons marked, " << total.found << " reported\n"
              << "precision " << total.precision() << " (" << total.foundRight << "/" << total.found
              << "), recall " << total.recall() << " (" << total.labelledFound << "/"
              << total.labelled << ")\n";
    for (const auto& line : wrong) {
        std::cout << "  reported, not there: line " << line << "\n";
    }
    for (const auto& line : missed) {
        std::cout << "  there, not reported: line " << line << "\n";
    }
    EXPECT_GE(total.precision(), 0.99);
    EXPECT_GE(total.recall(), 0.98);
}

}  // namespace
}  // namespace grymka
