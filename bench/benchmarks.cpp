// The cost of a big dictionary, step by step as the user meets it: loading, filtering, looking
// a meaning up and opening the window. Each benchmark takes the number of lines of a dictionary
// made by tools/gen_dictionary.py; the files are made on first use and kept under --data.
//
//   grymka_bench [--data=DIR] [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/dictionary/dictionary.h"
#include "core/dictionary/loaded_dictionary.h"
#include "gui_common/toolkit.h"
#include "gui_common/window_placement.h"
#include "main_window/emoticon_list_model.h"
#include "main_window/frmMain.h"

namespace {

using grymka::Dictionary;
using grymka::gui::EmoticonListModel;
using grymka::gui::frmMain;

std::filesystem::path dataRoot = GRYMKA_BENCH_DATA;

// The folder holding a generated grymy.dat of `lines` lines; made when missing.
QString dictionaryFolder(std::int64_t lines) {
    const auto folder = dataRoot / std::to_string(lines);
    if (!std::filesystem::exists(folder / "grymy.dat")) {
        std::filesystem::create_directories(folder);
        const std::string command = "python3 '" GRYMKA_GENERATOR "' --lines " +
                                    std::to_string(lines) + " -o '" +
                                    (folder / "grymy.dat").string() + "' >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::filesystem::remove(folder / "grymy.dat");
            return {};
        }
    }
    return QString::fromStdString(folder.string());
}

std::filesystem::path dictionaryFile(std::int64_t lines) {
    return grymka::dictionaryPath(dictionaryFolder(lines).toStdString());
}

// The desktop as the benchmarks need it: the filter text to answer with.
class BenchToolkit final : public grymka::gui::Toolkit {
public:
    QString filterAnswer;

    bool openUrl(const QUrl&) override { return true; }
    void messageBox(QWidget*, const QString&, MessageIcon) override {}
    QString inputBox(QWidget*, const QString&, const QString&, const QString&) override {
        return filterAnswer;
    }
    bool question(QWidget*, const QString&) override { return false; }
    std::optional<grymka::gui::OwnEntryTexts> askOwnEntry(
        QWidget*, const QString&, const grymka::gui::OwnEntryTexts&) override {
        return std::nullopt;
    }
    QString openFileName(QWidget*, const QString&) override { return {}; }
    void setBusy(bool) override {}
    void endProgram() override {}
};

// A main window loaded with the dictionary of `lines` lines and shown offscreen.
struct ShownWindow {
    BenchToolkit toolkit;
    std::unique_ptr<frmMain> window;

    explicit ShownWindow(std::int64_t lines) {
        window = std::make_unique<frmMain>(toolkit);
        window->setDictionaryLoad(std::make_unique<grymka::DictionaryPreload>(
            dictionaryFile(lines), std::filesystem::path()));
        window->Form_Load();
        grymka::gui::centreOnScreen(*window);
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        QCoreApplication::processEvents();  // the first paint
    }
    template <class Widget>
    Widget* child(const char* name) const {
        return window->findChild<Widget*>(QLatin1String(name));
    }
};

bool countsLines(benchmark::State& state, const Dictionary& dictionary) {
    if (dictionary.LineCount() != state.range(0)) {
        state.SkipWithError("the dictionary does not hold the lines asked for");
        return false;
    }
    return true;
}

// Both passes, from the file to the tables and a list model ready to show every entry.
void BM_Load(benchmark::State& state) {
    const auto file = dictionaryFile(state.range(0));
    for (auto _ : state) {
        auto dictionary = grymka::loadDictionaries(file, {});
        auto model = std::make_unique<EmoticonListModel>();
        model->setDictionary(dictionary);
        benchmark::DoNotOptimize(model->rowCount());
        // Freeing is left out of the time: the program frees its tables only as it ends.
        state.PauseTiming();
        const bool counted = countsLines(state, dictionary->entries());
        model.reset();
        dictionary.reset();
        state.ResumeTiming();
        if (!counted) {
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(file)));
}

// A dictionary of `lines` lines and its list model, loaded as the window loads them.
struct LoadedTables {
    std::shared_ptr<const grymka::LoadedDictionary> loaded;
    const Dictionary& dictionary;
    EmoticonListModel model;

    explicit LoadedTables(std::int64_t lines)
        : loaded(grymka::loadDictionaries(dictionaryFile(lines), {})),
          dictionary(loaded->entries()) {
        model.setDictionary(loaded);
    }
};

// The filter over the loaded tables, and the list model rebuilt with the rows it found. The
// first filter after a load builds the filter's index; BM_FirstFilter times that one.
void runFilter(benchmark::State& state, std::u16string_view filter) {
    LoadedTables tables(state.range(0));
    if (!countsLines(state, tables.dictionary)) {
        return;
    }
    tables.model.showSlotsStartingWith(u":");  // the index, built before the timing
    for (auto _ : state) {
        tables.model.showSlotsStartingWith(filter);
        benchmark::DoNotOptimize(tables.model.rowCount());
    }
    state.counters["rows"] = tables.model.rowCount();
}

void BM_Filter(benchmark::State& state) {
    runFilter(state, u":-");
}
void BM_FilterEmpty(benchmark::State& state) {
    runFilter(state, u"");
}

// The first ":-" filter after a load, which also builds the filter's index.
void BM_FirstFilter(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto tables = std::make_unique<LoadedTables>(state.range(0));
        const bool counted = countsLines(state, tables->dictionary);
        state.ResumeTiming();
        if (!counted) {
            break;
        }
        tables->model.showSlotsStartingWith(u":-");
        benchmark::DoNotOptimize(tables->model.rowCount());
        state.PauseTiming();
        tables.reset();
        state.ResumeTiming();
    }
}

// The Filtr button with ":-" typed in, from the click to the first row's meaning shown: the
// filter as above plus the list view laying its rows out again and selecting the first.
void BM_FilterClick(benchmark::State& state) {
    ShownWindow shown(state.range(0));
    if (!countsLines(state, shown.window->dictionary()->entries())) {
        return;
    }
    shown.toolkit.filterAnswer = QStringLiteral(":-");
    auto* const button = shown.child<QPushButton>("Command4");
    auto* const list = shown.child<QListView>("List1");
    for (auto _ : state) {
        button->click();
        benchmark::DoNotOptimize(list->model()->rowCount());
    }
    state.counters["rows"] = list->model()->rowCount();
}

// A row selected, as a click selects it, to its meaning in the meaning box. Rows near the end
// and in the middle take turns, so every iteration changes the selection.
void BM_Lookup(benchmark::State& state) {
    ShownWindow shown(state.range(0));
    auto* const list = shown.child<QListView>("List1");
    auto* const meaning = shown.child<QLineEdit>("Text1");
    const int rows = list->model()->rowCount();
    const QModelIndex picks[] = {list->model()->index(rows - 1, 0),
                                 list->model()->index(rows / 2, 0)};
    std::size_t turn = 0;
    for (auto _ : state) {
        list->selectionModel()->setCurrentIndex(picks[turn], QItemSelectionModel::ClearAndSelect);
        turn ^= 1;
        benchmark::DoNotOptimize(meaning->text().size());
    }
    if (meaning->text().isEmpty()) {
        state.SkipWithError("the meaning box stayed empty");
    }
}

// frmMain created, loaded from the file, centred and shown (offscreen), first paint done.
void BM_WindowShown(benchmark::State& state) {
    dictionaryFolder(state.range(0));
    for (auto _ : state) {
        auto shown = std::make_unique<ShownWindow>(state.range(0));
        state.PauseTiming();
        const bool counted = countsLines(state, shown->window->dictionary()->entries());
        shown.reset();
        state.ResumeTiming();
        if (!counted) {
            break;
        }
    }
}

void sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Load)->Apply(sizes);
BENCHMARK(BM_Filter)->Apply(sizes);
BENCHMARK(BM_FilterEmpty)->Apply(sizes);
BENCHMARK(BM_FirstFilter)->Apply(sizes);
BENCHMARK(BM_FilterClick)->Apply(sizes);
BENCHMARK(BM_Lookup)->Apply(sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowShown)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--data=")) {
            dataRoot = std::string(arg.substr(7));
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
