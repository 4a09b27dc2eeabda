// Painting the emoji section of the shipped dictionary one screen at a time, as scrolling does:
// the list's rows drawn from the emoji pictures, beside the same rows drawn from the colour
// emoji font as the list drew them before the pictures. "Cold" clears the picture cache before
// every screen, so each picture is decoded and scaled again: the first time a row is shown.
//
//   emoji_rows_bench [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPixmapCache>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyledItemDelegate>

#include "core/dictionary/loaded_dictionary.h"
#include "core/text/emoji.h"
#include "gui_common/emoji_text.h"
#include "gui_common/utf8_text.h"
#include "main_window/emoticon_list_view.h"

namespace {

// The emoji entries of the shipped dictionary, in file order.
QStringList shippedEmoji() {
    const auto dictionary = grymka::loadDictionaries(GRYMKA_SHIPPED_DICTIONARY, {});
    QStringList emoji;
    for (std::int32_t slot = 1; slot <= dictionary->EntryCount(); ++slot) {
        const QString emoticon = grymka::gui::fromUtf8(dictionary->emoticonUtf8(slot));
        if (grymka::text::isAllEmoji(grymka::gui::utf16View(emoticon))) {
            emoji << emoticon;
        }
    }
    return emoji;
}

// The rows as the list drew them from a colour emoji font, measured in the list's own font.
class FontRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        measuring_ = true;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        measuring_ = false;
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!measuring_) {
            option->font = grymka::gui::emojiFont(option->font);
        }
    }

private:
    mutable bool measuring_ = false;
};

enum class Rows { Pictures, Font };

void paintScreens(benchmark::State& state, Rows rows, bool cold) {
    static const QStringList emoji = shippedEmoji();
    if (emoji.isEmpty()) {
        state.SkipWithError("no emoji in " GRYMKA_SHIPPED_DICTIONARY);
        return;
    }
    QStringListModel model(emoji);
    grymka::gui::EmoticonListView list;
    if (rows == Rows::Font) {
        list.setItemDelegate(new FontRowDelegate(&list));
    }
    list.setModel(&model);
    list.resize(121, 160);  // the list's size in the window
    list.show();
    QCoreApplication::processEvents();
    QImage screen(list.viewport()->size() * list.devicePixelRatioF(),
                  QImage::Format_ARGB32_Premultiplied);
    screen.setDevicePixelRatio(list.devicePixelRatioF());
    QScrollBar* bar = list.verticalScrollBar();
    std::int64_t rowsShown = 0;
    for (auto _ : state) {
        if (cold) {
            state.PauseTiming();
            QPixmapCache::clear();
            state.ResumeTiming();
        }
        // The next screen, from the top again after the last.
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        list.viewport()->render(&screen);
        rowsShown += bar->pageStep();
    }
    state.counters["rows/screen"] = static_cast<double>(bar->pageStep());
    benchmark::DoNotOptimize(rowsShown);
}

void BM_EmojiScreenPictures(benchmark::State& state) {
    paintScreens(state, Rows::Pictures, false);
}
void BM_EmojiScreenPicturesCold(benchmark::State& state) {
    paintScreens(state, Rows::Pictures, true);
}
void BM_EmojiScreenFont(benchmark::State& state) {
    paintScreens(state, Rows::Font, false);
}

BENCHMARK(BM_EmojiScreenPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmojiScreenPicturesCold)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmojiScreenFont)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
