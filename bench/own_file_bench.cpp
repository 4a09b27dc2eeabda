// The user's own file: one save (lock, read, rewrite beside, flush, rename) into a file of
// 10,000 entries, and loading the shipped dictionary with an own file of 1,000 entries against
// loading it without one.
//
//   own_file_bench [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "core/dictionary/loaded_dictionary.h"
#include "core/own/own_file.h"
#include "tests/support/temp_folder.h"

namespace {

// An own file of `entries` hand-written-looking entries and comments.
std::string ownFileText(int entries) {
    std::string text;
    for (int i = 0; i < entries; ++i) {
        if (i % 100 == 0) {
            text += "\n# grupa " + std::to_string(i / 100) + "\n";
        }
        text += ":-" + std::to_string(i) + " ## własna grymka numer " + std::to_string(i) +
                " – uśmiech\n";
    }
    return text;
}

void BM_SaveOneEntry(benchmark::State& state) {
    const TempFolder folder;
    const auto ownFile = folder.write("grymy.dat", ownFileText(static_cast<int>(state.range(0))));
    int i = 0;
    for (auto _ : state) {
        grymka::addOwnEntry(ownFile, "B-" + std::to_string(i++), "okulary");
    }
}
BENCHMARK(BM_SaveOneEntry)->Arg(10000)->Unit(benchmark::kMillisecond);

// Arg: own entries; 0 means no own file at all.
void BM_LoadWithOwnFile(benchmark::State& state) {
    const TempFolder folder;
    const auto ownFile =
        state.range(0) == 0
            ? folder.path() / "brak.dat"
            : folder.write("grymy.dat", ownFileText(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const auto loaded = grymka::loadDictionaries(GRYMKA_SHIPPED_DICTIONARY, ownFile);
        benchmark::DoNotOptimize(loaded->EntryCount());
    }
}
BENCHMARK(BM_LoadWithOwnFile)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
