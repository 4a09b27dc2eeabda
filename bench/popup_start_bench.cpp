// From the command to a window on screen: the explanation popup (grymka --wyjasnij-zaznaczenie,
// a chat line selected) beside the main window's start, both on the dictionary the program
// ships. Each run starts the real program through window_probe, which times it from fork() to
// the window mapped; needs an X server with a window manager ($DISPLAY) and xclip. bench/run.sh
// runs it in its private X session:
//
//   popup_start_bench --benchmark_repetitions=10
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string kProbe = GRYMKA_WINDOW_PROBE;
const std::string kProgram = GRYMKA_PROGRAM;  // with the shipped grymy.dat beside it
constexpr char kChatLine[] =
    "[21:04] <ola> Hej :) https://youtu.be/x 😂😂 o 8:00 ❤️ 👍🏽 ;-) xD";

// The milliseconds window_probe measured, or a negative number when it failed.
double probe(const std::string& windowName, const std::string& option) {
    const std::string command = "'" + kProbe + "' '" + windowName + "' '" + kProgram + "'" +
                                (option.empty() ? "" : " " + option) + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (output == nullptr) {
        return -1;
    }
    double mapped = -1;
    long memory = 0;
    if (std::fscanf(output, "mapped_ms %lf maxrss_kb %ld", &mapped, &memory) != 2) {
        mapped = -1;
    }
    pclose(output);
    return mapped;
}

void runStarts(benchmark::State& state, const std::string& windowName, const std::string& option) {
    // A data folder of its own: the own entries of whoever runs it stay out of the figure.
    const auto data = std::filesystem::temp_directory_path() / "grymka-popup-bench-data";
    std::filesystem::create_directories(data);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    if (FILE* selection = popen("xclip -selection primary", "w"); selection != nullptr) {
        std::fputs(kChatLine, selection);
        pclose(selection);
    }
    probe(windowName, option);  // the caches warmed
    for (auto _ : state) {
        const double ms = probe(windowName, option);
        if (ms < 0) {
            state.SkipWithError(
                "the window never appeared (is DISPLAY an X server with a window "
                "manager?)");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_MainWindowStart(benchmark::State& state) {
    runStarts(state, "Grymka ++", "");
}
void BM_PopupStart(benchmark::State& state) {
    runStarts(state, "Grymka ++: wyjaśnienie", "--wyjasnij-zaznaczenie");
}

}  // namespace

BENCHMARK(BM_MainWindowStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PopupStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_MAIN();
