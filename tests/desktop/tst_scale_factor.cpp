// The main window on a screen scaled by 2, as QT_SCALE_FACTOR=2 or a high-density display gives
// it: the window covers twice the pixels each way and the pixel-art faces stay sharp.

#include <QColor>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include "about_dialog/frmAbout.h"
#include "main_window/frmMain.h"
#include "tests/support/fake_toolkit.h"

using grymka::gui::frmAbout;
using grymka::gui::frmMain;

class ScaleFactorTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void windowDoublesInSize();
    void faceIsDrawnInSharpBlocks_data();
    void faceIsDrawnInSharpBlocks();

private:
    QTemporaryDir folder_;
    FakeToolkit toolkit_;
    std::unique_ptr<frmMain> window_;
};

void ScaleFactorTest::init() {
    QFile file(folder_.filePath(QStringLiteral("grymy.dat")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(":-)##uśmiech\n");
    file.close();
    window_ = std::make_unique<frmMain>(toolkit_);
    window_->setDictionaryLoad(std::make_unique<grymka::DictionaryPreload>(
        file.fileName().toStdU16String(), std::filesystem::path()));
    window_->Form_Load();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void ScaleFactorTest::cleanup() {
    window_.reset();
}

void ScaleFactorTest::windowDoublesInSize() {
    QCOMPARE(window_->devicePixelRatio(), 2.0);
    QCOMPARE(window_->size(), QSize(242, 234));  // the layout keeps its logical size
    QCOMPARE(window_->grab().size(), QSize(484, 468));
}

// Smoothing a 32 x 32 picture up to 64 x 64 mixes neighbouring colours along every edge; drawn
// sharp, each picture pixel is a 2 x 2 block of one colour.
void ScaleFactorTest::faceIsDrawnInSharpBlocks_data() {
    QTest::addColumn<bool>("inAbout");
    QTest::addColumn<QString>("image");
    QTest::newRow("main window, animated face") << false << QStringLiteral("Gryma");
    QTest::newRow("About dialog, icon") << true << QStringLiteral("picIcon");
}

void ScaleFactorTest::faceIsDrawnInSharpBlocks() {
    QFETCH(bool, inAbout);
    QFETCH(QString, image);
    std::unique_ptr<frmAbout> about;
    QWidget* window = window_.get();
    if (inAbout) {
        about = std::make_unique<frmAbout>(toolkit_, window_.get());
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about.get()));
        window = about.get();
    }
    auto* face = window->findChild<QLabel*>(image);
    QVERIFY(face != nullptr);
    const QImage shot = face->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shot.size(), QSize(64, 64));

    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QRgb block = shot.pixel(x, y);
            colours.insert(block);
            for (const QPoint& inside :
                 {QPoint(x + 1, y), QPoint(x, y + 1), QPoint(x + 1, y + 1)}) {
                if (shot.pixel(inside) != block) {
                    QFAIL(qPrintable(
                        QStringLiteral("the block at %1,%2 mixes %3 and %4")
                            .arg(x)
                            .arg(y)
                            .arg(QColor(block).name(), QColor(shot.pixel(inside)).name())));
                }
            }
        }
    }
    // The face itself was drawn: yellow with a black outline, on the window's background.
    QVERIFY(colours.contains(qRgb(255, 255, 0)));
    QVERIFY(colours.contains(qRgb(0, 0, 0)));
}

int main(int argc, char** argv) {
    // The scale factor must be set before the application reads its screens.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    ScaleFactorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_scale_factor.moc"
