// The emoji pictures compiled into the program: one for every emoji of the shipped dictionary,
// found as the finder reads an emoji, and drawn in colour in the list's rows where no colour
// emoji font is installed (this test runs with fontconfig limited to DejaVu), sharp at scale 2.
#include <QAbstractItemModel>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QSet>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <functional>

#include "core/dictionary/loaded_dictionary.h"
#include "core/text/emoji.h"
#include "gui_common/emoji_pictures.h"
#include "gui_common/utf8_text.h"
#include "tests/support/main_window_fixture.h"

namespace {

using grymka::gui::emojiPictureName;
using grymka::gui::emojiPicturePath;

// The emoji of Emoji 17.0 that Twemoji 16.0 has not drawn yet; the program draws them from a
// colour font. Distorted face, fight cloud, hairy creature, ballet dancers, orca, landslide,
// trombone, treasure chest.
const QStringList kWithoutPicture = {QStringLiteral("🫪"), QStringLiteral("🫯"),
                                     QStringLiteral("🫈"), QStringLiteral("🧑‍🩰"),
                                     QStringLiteral("🫍"), QStringLiteral("🛘"),
                                     QStringLiteral("🪊"), QStringLiteral("🪎")};

constexpr const char kDictionary[] =
    ":-)##uśmiech\n"
    "😂##śmiech do łez\n"
    "🇵🇱##flaga: Polska\n";

// The emoticons of a dictionary file's entries, as the program reads them.
QStringList emoticonsOf(const char* path) {
    const auto dictionary = grymka::loadDictionaries(path, {});
    QStringList emoticons;
    for (std::int32_t slot = 1; slot <= dictionary->EntryCount(); ++slot) {
        emoticons << grymka::gui::fromUtf8(dictionary->emoticonUtf8(slot));
    }
    return emoticons;
}

// The emoji of a text of emoji, one by one, as the program draws them.
QStringList eachEmoji(const QString& text) {
    QStringList emoji;
    for (const grymka::text::TextRun& run : grymka::text::eachEmoji(grymka::gui::utf16View(text))) {
        emoji << text.mid(static_cast<qsizetype>(run.offset), static_cast<qsizetype>(run.length));
    }
    return emoji;
}

int countPixels(const QImage& image, const std::function<bool(const QColor&)>& wanted) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += wanted(image.pixelColor(x, y)) ? 1 : 0;
        }
    }
    return count;
}

bool isYellow(const QColor& c) {
    return c.red() > 200 && c.green() > 150 && c.blue() < 110;
}
bool isWhite(const QColor& c) {
    return c.red() > 235 && c.green() > 235 && c.blue() > 235;
}
bool isRed(const QColor& c) {
    return c.red() > 180 && c.green() < 80 && c.blue() < 90;
}

// The smallest rectangle holding every pixel that is not fully transparent.
QRect inkedRect(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// The largest difference of one channel between two images of one size.
int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest =
                std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

}  // namespace

class EmojiPicturesTest : public MainWindowFixture {
    Q_OBJECT
private slots:
    void cleanup() { closeWindow(); }

    void everyEmojiOfTheDictionaryHasItsPictureAndNothingElseHasOne() {
        const QStringList emoticons = emoticonsOf(GRYMKA_DICTIONARY_FILE);
        QVERIFY2(emoticons.size() > 1000, GRYMKA_DICTIONARY_FILE);
        QStringList missing;
        QSet<QString> drawn;
        int emoji = 0;
        for (const QString& emoticon : emoticons) {
            if (!grymka::text::isAllEmoji(grymka::gui::utf16View(emoticon))) {
                continue;
            }
            ++emoji;
            // A pair such as 🫵😂 is drawn one emoji after another, each from its own picture.
            for (const QString& one : eachEmoji(emoticon)) {
                const QString path = emojiPicturePath(one);
                if (path.isEmpty() && !kWithoutPicture.contains(one)) {
                    missing << one;
                }
                drawn.insert(path);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
        QVERIFY(emoji > 1000);
        // Every picture is one an entry uses: no picture is compiled in for nothing.
        const QStringList pictures = QDir(QStringLiteral(":/emoji")).entryList(QDir::Files);
        QVERIFY(pictures.size() > 1000);
        for (const QString& picture : pictures) {
            QVERIFY2(drawn.contains(QStringLiteral(":/emoji/") + picture), qPrintable(picture));
        }
    }

    void pictureOfAnEmoji_data() {
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("one code point") << QStringLiteral("😂") << QStringLiteral("1f602")
                                        << QStringLiteral(":/emoji/1f602.png");
        QTest::newRow("a flag, two letters")
            << QStringLiteral("🇵🇱") << QStringLiteral("1f1f5-1f1f1")
            << QStringLiteral(":/emoji/1f1f5-1f1f1.png");
        QTest::newRow("the selector of a lone emoji is left out")
            << QStringLiteral("❤️") << QStringLiteral("2764")
            << QStringLiteral(":/emoji/2764.png");
        QTest::newRow("a keycap keeps its mark")
            << QStringLiteral("1️⃣") << QStringLiteral("31-20e3")
            << QStringLiteral(":/emoji/31-20e3.png");
        QTest::newRow("a joined emoji keeps its selectors")
            << QStringLiteral("🤦‍♀️") << QStringLiteral("1f926-200d-2640-fe0f")
            << QStringLiteral(":/emoji/1f926-200d-2640-fe0f.png");
        QTest::newRow("no selector: the entry's picture")
            << QStringLiteral("❤") << QStringLiteral("2764") << QStringLiteral(":/emoji/2764.png");
        QTest::newRow("the text selector: the entry's picture")
            << QStringLiteral("❤︎") << QStringLiteral("2764-fe0e")
            << QStringLiteral(":/emoji/2764.png");
        QTest::newRow("a skin tone: the entry's picture")
            << QStringLiteral("👍🏽") << QStringLiteral("1f44d-1f3fd")
            << QStringLiteral(":/emoji/1f44d.png");
        QTest::newRow("a joined emoji whose file leaves out its selectors")
            << QStringLiteral("👁️‍🗨️") << QStringLiteral("1f441-fe0f-200d-1f5e8-fe0f")
            << QStringLiteral(":/emoji/1f441-200d-1f5e8.png");
        QTest::newRow("a tone and no selectors inside a joined emoji")
            << QStringLiteral("🤦🏻‍♀") << QStringLiteral("1f926-1f3fb-200d-2640")
            << QStringLiteral(":/emoji/1f926-200d-2640-fe0f.png");
        QTest::newRow("no such emoji")
            << QStringLiteral("☺☺") << QStringLiteral("263a-263a") << QString();
    }

    void pictureOfAnEmoji() {
        QFETCH(QString, emoji);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QCOMPARE(emojiPictureName(emoji), name);
        QCOMPARE(emojiPicturePath(emoji), path);
    }

    void rowsShowThePicturesColours_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("colours");
        QTest::newRow("😂 in yellow") << 1 << QStringLiteral("yellow");
        QTest::newRow("🇵🇱 in white and red") << 2 << QStringLiteral("white red");
    }

    void rowsShowThePicturesColours() {
        QFETCH(int, row);
        QFETCH(QString, colours);
        open(kDictionary);
        // Drawn from the font alone, the row has none of these colours here: no colour emoji
        // font is installed, so the colours below come from the pictures.
        const QImage fromFont = paintRow(row, 1.0, grymka::gui::EmojiDrawing::FontOnly);
        QCOMPARE(countPixels(fromFont, isYellow) + countPixels(fromFont, isRed), 0);

        const QImage image = paintRow(row, 1.0, grymka::gui::EmojiDrawing::Pictures);
        const int size = QFontMetrics(list()->font()).height();
        const int enough = size * size / 8;
        if (colours.contains(QStringLiteral("yellow"))) {
            QVERIFY2(countPixels(image, isYellow) > enough, "too few yellow pixels");
        }
        if (colours.contains(QStringLiteral("white"))) {
            QVERIFY2(countPixels(image, isWhite) > enough, "too few white pixels");
        }
        if (colours.contains(QStringLiteral("red"))) {
            QVERIFY2(countPixels(image, isRed) > enough, "too few red pixels");
        }
    }

    void tooltipsDrawEmojiFromThePictures() {
        // As QToolTip shows it: a label of rich text. 😂 has a picture, 🫪 beside it has none.
        open(":-D##śmiech 😂🫪\n");
        const QString tip = list()->model()->index(0, 0).data(Qt::ToolTipRole).toString();
        const int size = QFontMetrics(QToolTip::font()).height();
        QVERIFY2(
            tip.contains(
                QStringLiteral("<img src=\"grymka-emoji:1f602?px=%1\" width=\"%1\"").arg(size)),
            qPrintable(tip));
        QVERIFY2(tip.contains(QStringLiteral("🫪</span>")), qPrintable(tip));
        QLabel label(tip);
        label.setFont(QToolTip::font());
        label.adjustSize();
        const QImage shown = label.grab().toImage();
        // 😂 in its yellow, which no font here can draw.
        QVERIFY2(countPixels(shown, isYellow) > size * size / 8, "the tooltip shows no yellow");
    }

    void picturesForTextDocuments_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("pixels");  // 0: nothing served
        QTest::newRow("a picture at 32 pixels") << QStringLiteral("grymka-emoji:1f602?px=32") << 32;
        QTest::newRow("a joined emoji")
            << QStringLiteral("grymka-emoji:1f926-200d-2640-fe0f?px=20") << 20;
        QTest::newRow("no such picture") << QStringLiteral("grymka-emoji:263a?px=32") << 0;
        QTest::newRow("no size") << QStringLiteral("grymka-emoji:1f602") << 0;
        QTest::newRow("a path, not a name")
            << QStringLiteral("grymka-emoji:../emoji/1f602?px=32") << 0;
    }

    void picturesForTextDocuments() {
        QFETCH(QString, url);
        QFETCH(int, pixels);
        grymka::gui::htmlWithEmojiPictures(QStringLiteral("😂"), 16);  // serves the pictures
        QTextDocument document;
        const QVariant picture = document.resource(QTextDocument::ImageResource, QUrl(url));
        if (pixels == 0) {
            QVERIFY(picture.isNull());
        } else {
            QCOMPARE(qvariant_cast<QPixmap>(picture).size(), QSize(pixels, pixels));
        }
    }

    void theListPaintsThePicture() {
        // The list's own delegate, as the window paints a row.
        open(kDictionary);
        const QModelIndex index = list()->model()->index(1, 0);
        const QRect rect = list()->visualRect(index);
        QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            QStyleOptionViewItem option;
            option.initFrom(list());
            option.font = list()->font();
            option.rect = image.rect();
            list()->itemDelegate()->paint(&painter, option, index);
        }
        QVERIFY2(countPixels(image, isYellow) > 10, "the 😂 row shows no yellow");
        // Rows keep one height.
        QCOMPARE(rect.height(), list()->visualRect(list()->model()->index(0, 0)).height());
    }

    void atScaleTwoThePictureHasTwiceThePixels() {
        open(kDictionary);
        // A picture is as high as a line of the list's font, or the row if that is lower.
        const int size = std::min(QFontMetrics(list()->font()).height(),
                                  list()->visualRect(list()->model()->index(1, 0)).height());
        const QImage painted = paintRow(1, 2.0, grymka::gui::EmojiDrawing::Pictures);
        const QRect ink = inkedRect(painted);
        QVERIFY2(std::abs(ink.height() - 2 * size) <= 2,
                 qPrintable(
                     QStringLiteral("%1 pixels high, %2 wanted").arg(ink.height()).arg(2 * size)));

        // The pixels are the 64-pixel picture scaled down to twice the size, not the picture
        // of the row's size scaled up.
        const QImage original =
            QImage(QStringLiteral(":/emoji/1f602.png")).convertToFormat(painted.format());
        QCOMPARE(original.size(), QSize(64, 64));
        const QImage sharp =
            original.scaled(2 * size, 2 * size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QImage blurred =
            original.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                .scaled(2 * size, 2 * size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QRect sharpInk = inkedRect(sharp);
        const QImage drawn = painted.copy(ink.left() - sharpInk.left(), ink.top() - sharpInk.top(),
                                          sharp.width(), sharp.height());
        QImage plain = drawn;
        plain.setDevicePixelRatio(1.0);
        QVERIFY2(largestDifference(plain, sharp) <= 2,
                 qPrintable(QString::number(largestDifference(plain, sharp))));
        QVERIFY(largestDifference(plain, blurred) > 20);
    }

private:
    // Row `row` of the list painted by the list's delegate into a transparent image of the
    // row's size at `ratio` device pixels per pixel.
    QImage paintRow(int row, qreal ratio, grymka::gui::EmojiDrawing drawing) {
        const QModelIndex index = list()->model()->index(row, 0);
        const QRect rect = list()->visualRect(index);
        QImage image(rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        grymka::gui::paintEmojiText(painter, QRect(QPoint(0, 0), rect.size()),
                                    index.data().toString(), list()->font(), drawing);
        return image;
    }
};

QTEST_MAIN(EmojiPicturesTest)
#include "tst_emoji_pictures.moc"
