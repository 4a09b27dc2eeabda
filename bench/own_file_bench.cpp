// The user's own file: one save (lock, read, rewrite beside, flush, rename) into a file of
// 10,000 entries, and loading the shipped dictionary with an own file of 1,000 entries against
// loading it without one.
//
//   own_file_bench [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/dictionary/loaded_dictionary.h"
#include "core/own/own_file.h"

namespace {

// A fresh folder with an own file of `entries` hand-written-looking entries and comments.
class OwnFolder {
public:
    explicit OwnFolder(int entries) {
        std::random_device seed;
        folder_ = std::filesystem::temp_directory_path() /
                  ("grymka-bench-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(folder_);
        std::ofstream out(file(), std::ios::binary);
        for (int i = 0; i < entries; ++i) {
            if (i % 100 == 0) {
                out << "\n# grupa " << i / 100 << "\n";
            }
            out << ":-" << i << " ## własna grymka numer " << i << " – uśmiech\n";
        }
    }
    ~OwnFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    std::filesystem::path file() const { return folder_ / "grymy.dat"; }

private:
    std::filesystem::path folder_;
};

void BM_SaveOneEntry(benchmark::State& state) {
    const OwnFolder own(static_cast<int>(state.range(0)));
    int i = 0;
    for (auto _ : state) {
        grymka::addOwnEntry(own.file(), "B-" + std::to_string(i++), "okulary");
    }
}
BENCHMARK(BM_SaveOneEntry)->Arg(10000)->Unit(benchmark::kMillisecond);

// Arg: own entries; 0 means no own file at all.
void BM_LoadWithOwnFile(benchmark::State& state) {
    const OwnFolder own(static_cast<int>(state.range(0)));
    const auto ownFile = state.range(0) == 0 ? own.file().parent_path() / "brak.dat" : own.file();
    for (auto _ : state) {
        const auto loaded = grymka::loadDictionaries(GRYMKA_SHIPPED_DICTIONARY, ownFile);
        benchmark::DoNotOptimize(loaded->EntryCount());
    }
}
BENCHMARK(BM_LoadWithOwnFile)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
