// The Windows build's fonts as its engine, DirectWrite, gives them (under Wine in make
// test-windows): the program's text in a sans-serif face the engine knows, even where the
// desktop's own face is unknown to it, and emoji drawn rather than left blank.
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "gui_common/desktop_font.h"
#include "gui_common/emoji_text.h"

namespace {

// How many pixels of `text` a painter draws in `font`, on white.
int inkOf(const QFont& font, const QString& text) {
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, text);
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += image.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    return ink;
}

}  // namespace

class WindowsFontsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { grymka::gui::setUpDesktopFonts(*qApp); }

    void textIsDrawnInTheDesktopsFaceOrASansSerifOne() {
        const QString desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        const QString drawn = QFontInfo(QApplication::font()).family();
        QVERIFY2(drawn == desktop || grymka::gui::sansSerifFaces().contains(drawn),
                 qPrintable(QStringLiteral("desktop font %1, drawn in %2").arg(desktop, drawn)));
        QVERIFY(inkOf(QApplication::font(), QStringLiteral("Objaśnienie")) > 0);
    }

    void emojiRowsAreDrawn_data() {
        QTest::addColumn<QString>("emoji");
        QTest::newRow("face with tears of joy") << QStringLiteral("😂");
        QTest::newRow("heart") << QStringLiteral("❤");
    }

    // A list row that is all emoji is drawn in this font (the list's delegate).
    void emojiRowsAreDrawn() {
        QFETCH(QString, emoji);
        QVERIFY2(inkOf(grymka::gui::emojiFont(QApplication::font()), emoji) > 0,
                 qPrintable(QStringLiteral("%1 drawn blank in %2")
                                .arg(emoji, grymka::gui::emojiFont(QApplication::font())
                                                .families()
                                                .join(QStringLiteral(", ")))));
    }
};

QTEST_MAIN(WindowsFontsTest)
#include "tst_windows_fonts.moc"
