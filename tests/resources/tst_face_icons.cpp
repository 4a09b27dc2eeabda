// Reads the generated face icons back the way the program does (Qt's ICO
// reader) and checks what the eye sees: the round face, its colours, the
// eyes, and the mouth that tells the four frames apart.

#include <QImage>
#include <QImageReader>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QSize>
#include <QString>
#include <QtTest>

#include <algorithm>

namespace {

const QRgb kYellow = qRgb(255, 255, 0);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);

QString facePath(int frame) {
    return QStringLiteral(GRYMKA_FACES_DIR "/frame%1.ico").arg(frame);
}

// Every image in the .ico, in file order, converted to ARGB32.
QList<QImage> readAll(const QString& path) {
    QImageReader reader(path);
    QList<QImage> images;
    const int count = reader.imageCount();
    for (int i = 0; i < count; ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QImage image = reader.read();
        if (image.isNull())
            break;
        images.append(image.convertToFormat(QImage::Format_ARGB32));
    }
    return images;
}

QImage readFace(int frame, int size) {
    for (const QImage& image : readAll(facePath(frame)))
        if (image.size() == QSize(size, size))
            return image;
    return {};
}

bool isBlack(const QImage& image, int x, int y) {
    return image.pixel(x, y) == kBlack;
}

bool isTransparentAt(const QImage& image, int x, int y) {
    return !image.rect().contains(x, y) || qAlpha(image.pixel(x, y)) == 0;
}

// A black shape drawn on the face: its pixels and bounding box.
struct Shape {
    QList<QPoint> pixels;
    QRect box;
};

// The black shapes inside the face: black areas (diagonal steps connect, as
// in a drawn curve) other than the outline, which touches the surroundings.
QList<Shape> innerShapes(const QImage& image) {
    const int w = image.width();
    const int h = image.height();
    QList<bool> seen(w * h, false);
    QList<Shape> shapes;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[y0 * w + x0] || !isBlack(image, x0, y0))
                continue;
            Shape shape;
            bool touchesOutside = false;
            QList<QPoint> stack{QPoint(x0, y0)};
            seen[y0 * w + x0] = true;
            while (!stack.isEmpty()) {
                const QPoint p = stack.takeLast();
                shape.pixels.append(p);
                shape.box |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint q = p + QPoint(dx, dy);
                        if (isTransparentAt(image, q.x(), q.y())) {
                            touchesOutside = true;
                        } else if (!seen[q.y() * w + q.x()] && isBlack(image, q.x(), q.y())) {
                            seen[q.y() * w + q.x()] = true;
                            stack.append(q);
                        }
                    }
                }
            }
            if (!touchesOutside)
                shapes.append(shape);
        }
    }
    return shapes;
}

double meanRowInColumn(const Shape& shape, int x) {
    double sum = 0;
    int count = 0;
    for (const QPoint& p : shape.pixels) {
        if (p.x() == x) {
            sum += p.y();
            ++count;
        }
    }
    return count ? sum / count : -1;
}

enum class Mouth { Laughing, Smiling, Neutral, Sad };

}  // namespace

Q_DECLARE_METATYPE(Mouth)

class TestFaceIcons : public QObject {
    Q_OBJECT

private slots:
    void imageSizes_data();
    void imageSizes();
    void pixels_data();
    void pixels();
    void features_data();
    void features();
    void appIcons_data();
    void appIcons();
};

void TestFaceIcons::imageSizes_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<QList<int>>("sizes");

    // The 32x32 image comes first: that is what a plain QImage/QPixmap load picks.
    QTest::newRow("laughing") << 0 << QList<int>{32};
    QTest::newRow("smiling") << 1 << QList<int>{32, 16};
    QTest::newRow("neutral") << 2 << QList<int>{32, 16};
    QTest::newRow("sad") << 3 << QList<int>{32};
}

void TestFaceIcons::imageSizes() {
    QFETCH(int, frame);
    QFETCH(QList<int>, sizes);

    QImageReader reader(facePath(frame));
    QCOMPARE(reader.format(), QByteArray("ico"));
    QCOMPARE(reader.imageCount(), sizes.size());

    const QList<QImage> images = readAll(facePath(frame));
    QList<int> found;
    for (const QImage& image : images) {
        QCOMPARE(image.width(), image.height());
        found.append(image.width());
    }
    QCOMPARE(found, sizes);
    QCOMPARE(QImage(facePath(frame)).size(), QSize(32, 32));
}

void TestFaceIcons::pixels_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("hasRed");

    QTest::newRow("laughing 32") << 0 << 32 << true;
    QTest::newRow("smiling 32") << 1 << 32 << false;
    QTest::newRow("smiling 16") << 1 << 16 << false;
    QTest::newRow("neutral 32") << 2 << 32 << false;
    QTest::newRow("neutral 16") << 2 << 16 << false;
    QTest::newRow("sad 32") << 3 << 32 << false;
}

void TestFaceIcons::pixels() {
    QFETCH(int, frame);
    QFETCH(int, size);
    QFETCH(bool, hasRed);

    const QImage image = readFace(frame, size);
    QVERIFY2(!image.isNull(), qPrintable(facePath(frame)));
    const int last = size - 1;
    const int mid = size / 2;

    // A round face: the corners are see-through, and the disc reaches all
    // four edges of the square.
    for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)})
        QVERIFY2(isTransparentAt(image, corner.x(), corner.y()), "corner is not transparent");
    for (const QPoint edge : {QPoint(mid, 0), QPoint(mid, last), QPoint(0, mid), QPoint(last, mid)})
        QVERIFY2(qAlpha(image.pixel(edge)) == 255, "the face does not fill the square");
    QCOMPARE(qAlpha(image.pixel(mid, mid)), 255);

    bool sawRed = false;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const QByteArray where = QStringLiteral("pixel (%1,%2)").arg(x).arg(y).toLatin1();

            // Only the drawing colours, each fully opaque; no half-transparent edge.
            if (qAlpha(pixel) != 0)
                QVERIFY2(pixel == kYellow || pixel == kBlack || pixel == kRed, where);

            // Left and right halves mirror each other, transparency included.
            const QRgb mirrored = image.pixel(last - x, y);
            QVERIFY2(qAlpha(pixel) == qAlpha(mirrored) && (qAlpha(pixel) == 0 || pixel == mirrored),
                     where + " differs from its mirror image");

            if (qAlpha(pixel) == 0)
                continue;
            const QPoint neighbours[] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (const QPoint n : neighbours) {
                // The disc has a black outline all round.
                if (isTransparentAt(image, n.x(), n.y()))
                    QVERIFY2(pixel == kBlack, where + " is on the rim but not black");
                // The red inside of the open mouth is closed off in black.
                if (pixel == kRed && !isTransparentAt(image, n.x(), n.y()))
                    QVERIFY2(image.pixel(n) == kRed || image.pixel(n) == kBlack,
                             where + " is red next to yellow");
            }
            sawRed = sawRed || pixel == kRed;
        }
    }
    QCOMPARE(sawRed, hasRed);
}

void TestFaceIcons::features_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<Mouth>("mouth");

    QTest::newRow("laughing") << 0 << Mouth::Laughing;
    QTest::newRow("smiling") << 1 << Mouth::Smiling;
    QTest::newRow("neutral") << 2 << Mouth::Neutral;
    QTest::newRow("sad") << 3 << Mouth::Sad;
}

void TestFaceIcons::features() {
    QFETCH(int, frame);
    QFETCH(Mouth, mouth);

    const QImage image = readFace(frame, 32);
    QVERIFY(!image.isNull());

    QList<Shape> eyes, noses, mouths;
    for (const Shape& shape : innerShapes(image)) {
        const bool onAxis = shape.box.left() <= 15 && shape.box.right() >= 16;
        if (shape.box.bottom() < 16)
            (onAxis ? noses : eyes).append(shape);
        else
            mouths.append(shape);
    }

    // Two upright oval eyes, 4x7, level with each other in the upper half.
    QCOMPARE(eyes.size(), 2);
    std::sort(eyes.begin(), eyes.end(),
              [](const Shape& a, const Shape& b) { return a.box.left() < b.box.left(); });
    for (const Shape& eye : eyes) {
        QCOMPARE(eye.box.size(), QSize(4, 7));
        QVERIFY2(eye.pixels.size() < 28, "the eye is a block, not an oval");
    }
    QCOMPARE(eyes[0].box.top(), eyes[1].box.top());
    QCOMPARE(eyes[0].box.left() + eyes[1].box.right(), 31);

    // Only the laughing face has a nose, in the middle.
    QCOMPARE(noses.size(), mouth == Mouth::Laughing ? 1 : 0);

    // One mouth, centred.
    QCOMPARE(mouths.size(), 1);
    const Shape& m = mouths.first();
    QCOMPARE(m.box.left() + m.box.right(), 31);

    const double corner = meanRowInColumn(m, m.box.left());
    const double middle = meanRowInColumn(m, 15);
    QVERIFY(middle >= 0);
    switch (mouth) {
        case Mouth::Laughing:
        case Mouth::Smiling:
            QVERIFY2(corner + 2 < middle, "the corners of the mouth are not up");
            QVERIFY2(m.box.width() >= 16, "the smile is not wide");
            break;
        case Mouth::Sad:
            QVERIFY2(corner > middle + 2, "the corners of the mouth are not down");
            QVERIFY2(m.box.width() >= 16, "the frown is not wide");
            break;
        case Mouth::Neutral:
            // A straight line: every row of it is the same run of exactly 10 pixels.
            QCOMPARE(m.box.width(), 10);
            QCOMPARE(m.pixels.size(), 10 * m.box.height());
            for (int y = m.box.top(); y <= m.box.bottom(); ++y) {
                int black = 0;
                for (int x = 1; x < 31; ++x)
                    black += isBlack(image, x, y) && !isTransparentAt(image, x - 1, y) &&
                             !isTransparentAt(image, x + 1, y);
                QCOMPARE(black, 10);
            }
            break;
    }
}

void TestFaceIcons::appIcons_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

void TestFaceIcons::appIcons() {
    QFETCH(int, size);

    const QString path = QStringLiteral(GRYMKA_ICONS_DIR "/grymka-%1.png").arg(size);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));

    // Real transparency round the face, and the smile's colours only.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
    QCOMPARE(image.pixel(size / 2, size / 2), kYellow);
    QSet<QRgb> colours;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                colours.insert(image.pixel(x, y));
    QCOMPARE(colours, (QSet<QRgb>{kYellow, kBlack}));
}

QTEST_MAIN(TestFaceIcons)
#include "tst_face_icons.moc"
