// Loads one dictionary file and tells how it went, for tests that must load it as another user:
// prints "<LineCount> <EntryCount>" and exits 0, or prints the error and exits 1.
//   load_probe FILE
#include <cstdio>

#include "core/dictionary/dictionary.h"
#include "core/files/load_error.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: load_probe FILE\n");
        return 2;
    }
    try {
        grymka::Dictionary dictionary;
        dictionary.load(argv[1]);
        std::printf("%d %d\n", dictionary.LineCount(), dictionary.EntryCount());
        return 0;
    } catch (const grymka::LoadError& error) {
        std::printf("%s\n", error.what());
        return 1;
    }
}
