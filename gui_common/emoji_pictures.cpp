/*
 * Turns emoji into pictures scaled from the compiled-in resources, for painting and for tooltip
 * rich text. scaledPicture decodes and scales a resource once per path and pixel size in
 * QPixmapCache, and both emojiPicture and the tooltip resource provider draw from it.
 * htmlWithEmojiPictures installs, on its first call, a text-document provider for grymka-emoji
 * URLs. Its img tags carry the device-pixel size, so the document gets a picture that is already
 * smoothly scaled. paintEmojiText walks the text one emoji at a time, drawing a picture or falling
 * back on the emoji font.
 */
#include "gui_common/emoji_pictures.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

#include "core/text/emoji.h"
#include "gui_common/emoji_text.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

namespace {

// A picture of the resource scaled smoothly to `pixels` square, kept in QPixmapCache.
QPixmap scaledPicture(const QString& path, int pixels) {
    // Each path and size gets its own entry, so pixels 32 appends "@32" and the same picture at 48
    // is a separate entry.
    const QString key = path + QLatin1Char('@') + QString::number(pixels);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        const QImage image(path);
        // An image that fails to load is not cached, so every later call tries again and returns a
        // null pixmap.
        if (image.isNull()) {
            return {};
        }
        picture = QPixmap::fromImage(
            image.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

// Rich text scales its images without smoothing, so a tooltip's image names the pixels it is
// drawn at and gets the picture scaled to them: grymka-emoji:1f602?px=32.
const QString kPictureScheme = QStringLiteral("grymka-emoji");

QVariant pictureResource(const QUrl& url) {
    // Accepts only lowercase hex groups joined by hyphens, such as "1f602" or "1f44d-1f3fb".
    static const QRegularExpression pictureName(QStringLiteral("^[0-9a-f]+(-[0-9a-f]+)*$"));
    const QString name = url.path();
    // A missing or non-numeric px gives 0, which the check below refuses; the cap of 1024 bounds
    // the scaling work.
    const int pixels = QUrlQuery(url).queryItemValue(QStringLiteral("px")).toInt();
    if (!pictureName.match(name).hasMatch() || pixels <= 0 || pixels > 1024) {
        return {};
    }
    const QPixmap picture = scaledPicture(resources::emojiPictureResource(name), pixels);
    return picture.isNull() ? QVariant() : QVariant(picture);
}

void servePicturesToTextDocuments() {
    // A static local is initialised once, so the provider is installed only on the first call and
    // never wraps itself.
    static const bool installed = [] {
        QTextDocument::setDefaultResourceProvider(
            [other = QTextDocument::defaultResourceProvider()](const QUrl& url) -> QVariant {
                if (url.scheme() == kPictureScheme) {
                    return pictureResource(url);
                }
                return other ? other(url) : QVariant();
            });
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

QPixmap emojiPicture(QStringView emoji, int size, qreal devicePixelRatio) {
    const QString path = emojiPicturePath(emoji);
    if (path.isEmpty() || size <= 0) {
        return {};
    }
    // For example, size 24 at ratio 1.5 scales to 36 device pixels; setting the ratio makes it
    // draw as 24 logical pixels.
    QPixmap picture = scaledPicture(path, qRound(size * devicePixelRatio));
    if (!picture.isNull()) {
        picture.setDevicePixelRatio(devicePixelRatio);
    }
    return picture;
}

QString htmlWithEmojiPictures(const QString& text, int size) {
    servePicturesToTextDocuments();
    const int pixels = qRound(size * qGuiApp->devicePixelRatio());
    QString html;
    qsizetype done = 0;
    // One emoji at a time: neighbours may be with and without pictures.
    for (const text::TextRun& run : text::eachEmoji(utf16View(text))) {
        const auto offset = static_cast<qsizetype>(run.offset);
        const auto length = static_cast<qsizetype>(run.length);
        // `done` marks the end of the previous emoji; the plain text between emoji is escaped.
        html += text.mid(done, offset - done).toHtmlEscaped();
        const QStringView emoji = QStringView(text).mid(offset, length);
        if (const QString name = resources::emojiPictureFor(emoji); name.isEmpty()) {
            html += htmlWithEmojiFont(emoji.toString());
        } else {
            // Width and height are logical while px is in device pixels: size 16 at ratio 2 gives
            // px=32 with width 16.
            html += QStringLiteral(
                        "<img src=\"%1:%2?px=%3\" width=\"%4\" height=\"%4\" "
                        "style=\"vertical-align:middle\">")
                        .arg(kPictureScheme, name)
                        .arg(pixels)
                        .arg(size);
        }
        done = offset + length;
    }
    html += text.mid(done).toHtmlEscaped();
    return html;
}

void paintEmojiText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    EmojiDrawing drawing) {
    // Capped to the rect's height, so a picture never overflows the rect vertically.
    const int size = std::min(QFontMetrics(font).height(), rect.height());
    // An eighth of the size, at least 1: size 20 gives a gap of 2.
    const int gap = std::max(1, size / 8);
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QFont fallback = emojiFont(font);
    painter.save();
    // IntersectClip keeps any clip the caller set; restore() below removes this one.
    painter.setClipRect(rect, Qt::IntersectClip);
    int x = rect.left();
    for (const text::TextRun& run : text::eachEmoji(utf16View(text))) {
        if (x > rect.right()) {
            break;  // the rest would be clipped
        }
        const QStringView emoji = QStringView(text).mid(static_cast<qsizetype>(run.offset),
                                                        static_cast<qsizetype>(run.length));
        const QPixmap picture =
            drawing == EmojiDrawing::Pictures ? emojiPicture(emoji, size, ratio) : QPixmap();
        if (!picture.isNull()) {
            // Centres the picture vertically: a rect 30 high with size 20 puts it 5 below the top.
            painter.drawPixmap(QPoint(x, rect.top() + (rect.height() - size) / 2), picture);
            x += size + gap;
        } else {
            painter.setFont(fallback);
            const QString piece = emoji.toString();
            // The text rect reaches the right edge; the advance is measured in the same fallback
            // font that draws it.
            painter.drawText(QRect(x, rect.top(), rect.right() - x + 1, rect.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
            x += QFontMetrics(fallback).horizontalAdvance(piece);
        }
    }
    painter.restore();
}

}  // namespace grymka::gui
