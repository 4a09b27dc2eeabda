// Explaining a text and searching the meanings in a big dictionary: the first use, which builds
// the index, and every later one. Dictionaries come from tools/gen_dictionary.py, as in
// benchmarks.cpp, and are kept under --data. BM_ExplainEmojiChat reads a chat full of emoji with
// the dictionary the program ships (target grymy_dat); BM_EmojiRunsChat marks its emoji pictures.
// BM_ExplainMixedChat reads a megabyte of the labelled texts of the finder's tests (chat, mail,
// links, paths, times, emoji) with the same dictionary.
//
//   text_commands_bench [--data=DIR] [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/search/emoticon_finder.h"
#include "core/dictionary/search/meaning_search.h"
#include "core/text/emoji.h"
#include "core/text/text.h"

namespace {

using grymka::Dictionary;

std::filesystem::path dataRoot = GRYMKA_BENCH_DATA;

// The loaded dictionary of `lines` lines, made and loaded once per size.
const Dictionary* loadedDictionary(std::int64_t lines) {
    static std::map<std::int64_t, std::unique_ptr<Dictionary>> loaded;
    auto& dictionary = loaded[lines];
    if (!dictionary) {
        const auto folder = dataRoot / std::to_string(lines);
        const auto file = grymka::dictionaryPath(folder);
        if (!std::filesystem::exists(file)) {
            std::filesystem::create_directories(folder);
            const std::string command = "python3 '" GRYMKA_GENERATOR "' --lines " +
                                        std::to_string(lines) + " -o '" + file.string() +
                                        "' >/dev/null";
            if (std::system(command.c_str()) != 0) {
                std::filesystem::remove(file);
                return nullptr;
            }
        }
        dictionary = std::make_unique<Dictionary>();
        dictionary->load(file);
    }
    return dictionary.get();
}

// About a kilobyte of chat, with plain, nose-less, repeated and full-width emoticons.
std::u16string chatText() {
    std::u16string text;
    for (int i = 0; i < 12; ++i) {
        text += u"Cześć :-) Jak leci? :))) U mnie ok ;) ale szef ：－（ znowu. ¯\\_(ツ)_/¯ ";
    }
    return text;
}

void BM_ExplainFirstUse(benchmark::State& state) {
    const Dictionary* dictionary = loadedDictionary(state.range(0));
    if (dictionary == nullptr) {
        state.SkipWithError("no dictionary");
        return;
    }
    const std::u16string text = chatText();
    for (auto _ : state) {
        grymka::EmoticonFinder finder(*dictionary);
        benchmark::DoNotOptimize(finder.explain(text).size());
    }
}

void BM_Explain(benchmark::State& state) {
    const Dictionary* dictionary = loadedDictionary(state.range(0));
    if (dictionary == nullptr) {
        state.SkipWithError("no dictionary");
        return;
    }
    grymka::EmoticonFinder finder(*dictionary);
    const std::u16string text = chatText();
    std::size_t found = finder.explain(text).size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(found = finder.explain(text).size());
    }
    state.counters["found"] = static_cast<double>(found);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(2 * text.size()));
}

// About a kilobyte (UTF-8) of chat as phones write it: words, emoticons, and emoji with and
// without presentation selectors, with skin tones, as ZWJ sequences, flags side by side and
// keycaps.
std::u16string emojiChatText() {
    std::u16string text;
    for (int i = 0; i < 4; ++i) {
        text +=
            u"Hej :) widziałaś wczoraj mecz? 🇵🇱🇩🇪 do przerwy 1️⃣ do 1️⃣ ;) "
            u"Kocham tę drużynę ❤ i kibiców ❤️ serio :-D trener dał radę 👍🏽 "
            u"ale obrona… 🤦🏻‍♀️ W niedzielę obiad u babci, cała rodzina "
            u"👨‍👩‍👧 ";
    }
    return text;
}

// The pieces of emojiChatText() the finder must read as occurrences, each as written.
const std::vector<std::u16string> kEmojiChatFinds = {u":)",
                                                     u";)",
                                                     u":-D",
                                                     u"❤",
                                                     u"❤️",
                                                     u"👍🏽",
                                                     u"🤦🏻‍♀️",
                                                     u"👨‍👩‍👧",
                                                     u"🇵🇱",
                                                     u"🇩🇪",
                                                     u"1️⃣"};

// The program's own grymy.dat, loaded once; null when it cannot be read.
const Dictionary* shippedDictionary() {
    static const std::unique_ptr<Dictionary> shipped = []() -> std::unique_ptr<Dictionary> {
        auto dictionary = std::make_unique<Dictionary>();
        try {
            dictionary->load(GRYMKA_SHIPPED_DICTIONARY);
        } catch (const std::exception&) {
            return nullptr;
        }
        return dictionary;
    }();
    return shipped.get();
}

void BM_ExplainEmojiChat(benchmark::State& state) {
    const Dictionary* dictionary = shippedDictionary();
    if (dictionary == nullptr) {
        state.SkipWithError("cannot read " GRYMKA_SHIPPED_DICTIONARY);
        return;
    }
    grymka::EmoticonFinder finder(*dictionary);
    const std::u16string text = emojiChatText();
    // A finder that stopped reading emoji would still be fast: check what it reads first.
    const auto occurrences = finder.explain(text);
    std::set<std::u16string> written;
    for (const auto& occurrence : occurrences) {
        written.insert(text.substr(occurrence.offset, occurrence.length));
    }
    for (const auto& piece : kEmojiChatFinds) {
        if (!written.contains(piece)) {
            const std::string message = "not found: " + grymka::text::toUtf8(piece);
            state.SkipWithError(message.c_str());
            return;
        }
    }
    std::size_t found = occurrences.size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(found = finder.explain(text).size());
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["distinct"] = static_cast<double>(grymka::firstAppearances(occurrences).size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(2 * text.size()));
}

// About a megabyte (UTF-8) of mixed text: the lines of the finder's labelled set, their marks
// taken out, shuffled and repeated. Empty when the set cannot be read.
std::u16string mixedChatText() {
    std::ifstream file(GRYMKA_LABELLED_SET, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && !line.starts_with("# ")) {
            for (const std::string_view mark : {"\u27E6", "\u27E7"}) {
                for (auto at = line.find(mark); at != std::string::npos; at = line.find(mark)) {
                    line.erase(at, mark.size());
                }
            }
            lines.push_back(line);
        }
    }
    std::string utf8;
    std::mt19937 shuffle(27);  // the same text every run
    while (!lines.empty() && utf8.size() < 1'000'000) {
        std::shuffle(lines.begin(), lines.end(), shuffle);
        for (const auto& line : lines) {
            utf8 += line;
            utf8 += '\n';
        }
    }
    return grymka::text::toUtf16(utf8);
}

void BM_ExplainMixedChat(benchmark::State& state) {
    const Dictionary* dictionary = shippedDictionary();
    if (dictionary == nullptr) {
        state.SkipWithError("cannot read " GRYMKA_SHIPPED_DICTIONARY);
        return;
    }
    const std::u16string text = mixedChatText();
    if (text.empty()) {
        state.SkipWithError("cannot read " GRYMKA_LABELLED_SET);
        return;
    }
    grymka::EmoticonFinder finder(*dictionary);
    std::size_t found = finder.explain(text).size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(found = finder.explain(text).size());
    }
    state.counters["found"] = static_cast<double>(found);
    state.counters["utf8_bytes"] = static_cast<double>(grymka::text::toUtf8(text).size());
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(2 * text.size()));
}

// What a list row's painter asks of the same chat: the stretches drawn as emoji pictures, each
// code point looked up in Unicode's emoji properties.
void BM_EmojiRunsChat(benchmark::State& state) {
    const std::u16string text = emojiChatText();
    // Seven runs, four times over: 🇵🇱🇩🇪, 1️⃣ twice, ❤️,
    // 👍🏽, 🤦🏻‍♀️ and 👨‍👩‍👧. The bare ❤ is text.
    constexpr std::size_t kRuns = 4 * 7;
    std::size_t runs = grymka::text::emojiRuns(text).size();
    if (runs != kRuns) {
        const std::string message = "runs: " + std::to_string(runs);
        state.SkipWithError(message.c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(runs = grymka::text::emojiRuns(text).size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(2 * text.size()));
}

void BM_SearchFirstUse(benchmark::State& state) {
    const Dictionary* dictionary = loadedDictionary(state.range(0));
    if (dictionary == nullptr) {
        state.SkipWithError("no dictionary");
        return;
    }
    for (auto _ : state) {
        grymka::MeaningSearch search(*dictionary);
        benchmark::DoNotOptimize(search.find("usmiech").size());
    }
}

void runSearch(benchmark::State& state, std::string_view query) {
    const Dictionary* dictionary = loadedDictionary(state.range(0));
    if (dictionary == nullptr) {
        state.SkipWithError("no dictionary");
        return;
    }
    grymka::MeaningSearch search(*dictionary);
    std::size_t found = search.find(query).size();
    for (auto _ : state) {
        benchmark::DoNotOptimize(found = search.find(query).size());
    }
    state.counters["found"] = static_cast<double>(found);
}

void BM_SearchOneWord(benchmark::State& state) {
    runSearch(state, "USMIECH");
}
void BM_SearchTwoWords(benchmark::State& state) {
    runSearch(state, "zolw zazolc");
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ExplainFirstUse)->Apply(sizes);
BENCHMARK(BM_Explain)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExplainEmojiChat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExplainMixedChat)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmojiRunsChat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchFirstUse)->Apply(sizes);
BENCHMARK(BM_SearchOneWord)->Apply(sizes);
BENCHMARK(BM_SearchTwoWords)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--data=")) {
            dataRoot = std::string(arg.substr(7));
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
