#pragma once

// A labelled set of texts (tests/data/explain_labelled.txt, explain_heldout.txt): lines of text
// with every emoticon and emoji a reader sees marked ⟦so⟧, read into passages and scored against
// what the finder reports. Shared by the development set's test and the held-out set's scorer.

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "core/dictionary/search/emoticon_finder.h"
#include "core/text/text.h"

namespace grymka::labelled {

inline constexpr char16_t kOpen = u'\u27E6';   // ⟦
inline constexpr char16_t kClose = u'\u27E7';  // ⟧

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

struct LabelledSet {
    std::vector<Passage> passages;
    std::size_t lines = 0;
    std::vector<std::string> problems;  // unreadable file, unpaired marks
};

// The passages of a set, marks taken out.
inline LabelledSet readLabelledSet(const std::string& path) {
    LabelledSet set;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        set.problems.push_back("cannot read " + path);
        return set;
    }
    bool inPassage = false;
    std::string utf8;
    for (int number = 1; std::getline(file, utf8); ++number) {
        if (utf8.empty() || utf8.starts_with("# ")) {
            inPassage = false;
            continue;
        }
        ++set.lines;
        if (!inPassage) {
            set.passages.push_back({number, {}, {}});
            inPassage = true;
        } else {
            set.passages.back().text.push_back(u'\n');
        }
        Passage& passage = set.passages.back();
        bool open = false;
        for (const char16_t unit : text::toUtf16(utf8)) {
            if (unit == kOpen || unit == kClose) {
                if (open == (unit == kOpen)) {
                    set.problems.push_back(path + ":" + std::to_string(number) + ": unpaired mark");
                }
                open = unit == kOpen;
                if (open) {
                    passage.labels.push_back({passage.text.size(), 0});
                } else if (!passage.labels.empty()) {
                    passage.labels.back().end = passage.text.size();
                }
                continue;
            }
            passage.text.push_back(unit);
        }
        if (open) {
            set.problems.push_back(path + ":" + std::to_string(number) + ": a mark is not closed");
            passage.labels.pop_back();
        }
    }
    return set;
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
inline Score score(const std::vector<Span>& labels, const std::vector<Occurrence>& occurrences) {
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

// "<line>\t<kind>\t<text>\t<the line>" for a span of a passage: one line of an error list.
inline std::string describe(const Passage& passage, const Span& span, const char* kind) {
    const std::u16string_view text = passage.text;
    const std::size_t lineBegin = text.rfind(u'\n', span.begin == 0 ? 0 : span.begin - 1);
    const std::size_t from =
        lineBegin == std::u16string_view::npos || span.begin == 0 ? 0 : lineBegin + 1;
    const std::size_t to = std::min(text.find(u'\n', span.begin), text.size());
    const auto line = passage.firstLine + std::count(text.begin(), text.begin() + from, u'\n');
    return std::to_string(line) + "\t" + kind + "\t" +
           text::toUtf8(text.substr(span.begin, span.end - span.begin)) + "\t" +
           text::toUtf8(text.substr(from, to - from));
}

// The whole set explained and scored: the totals and its errors, in the order of the file
// (false-positive: reported, no emoticon there; missed: there, not reported).
struct SetResult {
    Score total;
    std::vector<std::string> errors;
};

inline SetResult scoreSet(const LabelledSet& set, EmoticonFinder& finder) {
    SetResult result;
    std::vector<std::pair<std::size_t, std::string>> ordered;
    for (const Passage& passage : set.passages) {
        const Score part = score(passage.labels, finder.explain(passage.text));
        result.total.found += part.found;
        result.total.foundRight += part.foundRight;
        result.total.labelled += part.labelled;
        result.total.labelledFound += part.labelledFound;
        for (const Span& span : part.wrong) {
            ordered.push_back({span.begin, describe(passage, span, "false-positive")});
        }
        for (const Span& span : part.missed) {
            ordered.push_back({span.begin, describe(passage, span, "missed")});
        }
    }
    // By line, then as found: the numbers lead each line.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return std::stoi(a.second) < std::stoi(b.second);
    });
    for (auto& [at, line] : ordered) {
        result.errors.push_back(std::move(line));
    }
    return result;
}

}  // namespace grymka::labelled
