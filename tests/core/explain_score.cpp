// Scores the finder on a labelled set (the format of tests/data/explain_labelled.txt) and prints
// precision, recall and every error, one a line. Run by `make explain-heldout` on the held-out
// set, which no test reads:
//
//     explain_score <grymy.dat> <labelled set>

#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/dictionary/search/emoticon_finder.h"
#include "tests/support/labelled_set.h"
#include "tests/support/loaded_dictionary.h"

// Reads the dictionary file whole, parses the labelled set, builds an EmoticonFinder over the
// loaded dictionary and scores the set with it. It prints two summary lines and then each error on
// its own line. The exit status is 2 for wrong arguments. It is 1 when the dictionary cannot be
// opened, the set has no labelled passages, anything throws, or the set reported problems.
// Otherwise it is 0.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: explain_score <grymy.dat> <labelled set>\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    if (!file) {
        std::cerr << "explain_score: cannot read " << argv[1] << "\n";
        return 1;
    }
    // The whole dictionary is read into memory here, before the labelled set is parsed;
    // loadDictionary later takes these bytes as one string.
    std::stringstream bytes;
    bytes << file.rdbuf();
    try {
        const auto set = grymka::labelled::readLabelledSet(argv[2]);
        // Problems in the set are printed but do not stop scoring; they only turn the final exit
        // status into 1.
        for (const auto& problem : set.problems) {
            std::cerr << "explain_score: " << problem << "\n";
        }
        if (set.passages.empty()) {
            std::cerr << "explain_score: no labelled lines in " << argv[2] << "\n";
            return 1;
        }
        const auto dictionary = loadDictionary(bytes.str());
        grymka::EmoticonFinder finder(*dictionary);
        const auto result = grymka::labelled::scoreSet(set, finder);
        std::printf("%zu lines, %zu emoticons marked, %zu reported\n", set.lines,
                    result.total.labelled, result.total.found);
        // Each ratio is followed by the counts it is printed with, in parentheses.
        std::printf("precision %.4f (%zu/%zu), recall %.4f (%zu/%zu), %zu errors\n",
                    result.total.precision(), result.total.foundRight, result.total.found,
                    result.total.recall(), result.total.labelledFound, result.total.labelled,
                    result.errors.size());
        for (const auto& error : result.errors) {
            std::printf("%s\n", error.c_str());
        }
        return set.problems.empty() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "explain_score: " << error.what() << "\n";
        return 1;
    }
}
