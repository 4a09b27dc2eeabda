// Emoji in the list: found by the filter as any other text, drawn in colour in rows of one
// height, and explained by tooltips that keep them in a colour emoji font.
#include <QAbstractItemModel>
#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTest>

#include "gui_common/emoji_pictures.h"
#include "gui_common/emoji_text.h"
#include "tests/support/main_window_fixture.h"

namespace {

// Row order matters to the tests below: row 0 is the plain emoticon, rows 1 and 2 hold 😂, row 3
// the heart with its selector, and row 4 the thumb whose meaning repeats 👍. The meaning "serce <3"
// carries a markup character for the escaping check.
constexpr const char kDictionary[] =
    ":-)##uśmiech\n"
    "😂##śmiech do łez\n"
    "😂😂##więcej śmiechu\n"
    "❤️##serce <3\n"
    "👍##kciuk, zgoda 👍\n";

}  // namespace

class EmojiRowsTest : public MainWindowFixture {
    Q_OBJECT
private slots:
    // Runs after every test function and every data row, so each test opens a fresh window.
    void cleanup() { closeWindow(); }

    void filterByAnEmoji_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expectedRows");
        QTest::addColumn<QString>("expectedMeaning");
        QTest::newRow("one emoji lists the rows that begin with it")
            << QStringLiteral("😂") << QStringList{QStringLiteral("😂"), QStringLiteral("😂😂")}
            << QStringLiteral("śmiech do łez");
        QTest::newRow("the selector counts: the exact form only")
            << QStringLiteral("❤️") << QStringList{QStringLiteral("❤️")}
            << QStringLiteral("serce <3");
        // 😂 (U+1F602) is D83D DE02 in UTF-16 and 👍 (U+1F44D) is D83D DC4D, so the lone high
        // surrogate D83D is a prefix of rows 1, 2 and 4. ❤️ starts with U+2764, a single unit, and
        // is not listed.
        QTest::newRow("half an emoji is a prefix too")
            << QString(QChar(0xD83D))
            << QStringList{QStringLiteral("😂"), QStringLiteral("😂😂"), QStringLiteral("👍")}
            << QStringLiteral("śmiech do łez");
    }

    void filterByAnEmoji() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expectedRows);
        QFETCH(QString, expectedMeaning);
        open(kDictionary);
        // The filter is queued as the fixture's input answer before the click, so the click picks
        // it up.
        toolkit_.inputAnswers = {filter};
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        checkListed(expectedRows, expectedMeaning);
    }

    void emojiRowsAreDrawnInColourAtTheHeightOfTheOthers() {
        open(kDictionary);
        const QAbstractItemModel* model = list()->model();
        // Row 0 is the plain ":-)" row, the reference height every emoji row must match.
        const int textRowHeight = list()->visualRect(model->index(0, 0)).height();
        QVERIFY(textRowHeight > 0);
        for (int row = 1; row < model->rowCount(); ++row) {
            QCOMPARE(list()->visualRect(model->index(row, 0)).height(), textRowHeight);
        }
        // A list that begins with an emoji row measures its rows the same.
        toolkit_.inputAnswers = {QStringLiteral("😂")};
        // After filtering to 😂, row 0 is itself an emoji row, so the first row measured no longer
        // comes from plain text.
        QTest::mouseClick(button("Command4"), Qt::LeftButton);
        QCOMPARE(list()->visualRect(model->index(0, 0)).height(), textRowHeight);

        // The first row as the list paints it: the emoji holds yellow-orange pixels.
        QStyleOptionViewItem option;
        option.initFrom(list());
        option.font = list()->font();
        // A white background is rejected by the colour test below because its blue is above 90, so
        // only drawn pixels can pass.
        QImage emoji(200, textRowHeight, QImage::Format_ARGB32);
        emoji.fill(Qt::white);
        {
            QPainter painter(&emoji);
            option.rect = emoji.rect();
            list()->itemDelegate()->paint(&painter, option, model->index(0, 0));
        }
        bool colour = false;
        for (int y = 0; y < emoji.height() && !colour; ++y) {
            for (int x = 0; x < emoji.width() && !colour; ++x) {
                const QColor pixel = emoji.pixelColor(x, y);
                // Red above 180, green above 100 and blue below 90 picks yellow-orange. White and
                // dark text both fail, and the loops stop at the first pixel that passes.
                colour = pixel.red() > 180 && pixel.green() > 100 && pixel.blue() < 90;
            }
        }
        QVERIFY2(colour, "the emoji row shows no yellow-orange pixel");
    }

    void tooltipsDrawEmojiFromThePicturesOrTheEmojiFont() {
        open(kDictionary);
        const QString tip =
            list()->model()->index(4, 0).data(Qt::ToolTipRole).toString();  // "kciuk, zgoda 👍"
        // From the picture, or from the colour font in a build without the pictures.
        const QString emoji = grymka::gui::emojiPicturePath(QStringLiteral("👍")).isEmpty()
                                  ? grymka::gui::emojiFontFamilies().first()
                                  : QStringLiteral("<img src=\"grymka-emoji:1f44d?px=");
        // The meaning's text runs straight into a tag, so the trailing 👍 was wrapped in markup,
        // not left bare.
        QVERIFY2(tip.contains(QStringLiteral("kciuk, zgoda <")), qPrintable(tip));
        QVERIFY2(tip.contains(emoji), qPrintable(tip));
        // A screen reader reads an emoji row's meaning, as for an emoticon.
        QCOMPARE(list()->model()->index(1, 0).data(Qt::AccessibleDescriptionRole).toString(),
                 QStringLiteral("śmiech do łez"));
        // Markup in a meaning stays text.
        const QString heart = list()->model()->index(3, 0).data(Qt::ToolTipRole).toString();
        QVERIFY2(heart.contains(QStringLiteral("serce &lt;3")), qPrintable(heart));
    }

    void htmlWithEmojiFont_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The opening span lists every emoji font family, each in single quotes, joined by "','".
        const QString open = QStringLiteral("<span style=\"font-family:'%1'\">")
                                 .arg(grymka::gui::emojiFontFamilies().join(QStringLiteral("','")));
        QTest::newRow("plain text escaped")
            << QStringLiteral("<b> & :-)") << QStringLiteral("&lt;b&gt; &amp; :-)");
        // Two emoji in a row share one span, and the words around them stay outside it.
        QTest::newRow("emoji between words")
            << QStringLiteral("a 😂😭 b") << QStringLiteral("a %1😂😭</span> b").arg(open);
        // ☺ and ♥ without a selector are not treated as emoji, so they get no span.
        QTest::newRow("a text symbol stays text") << QStringLiteral("☺ ♥") << QStringLiteral("☺ ♥");
    }

    void htmlWithEmojiFont() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(grymka::gui::htmlWithEmojiFont(text), expected);
    }
};

QTEST_MAIN(EmojiRowsTest)
#include "tst_emoji_rows.moc"
