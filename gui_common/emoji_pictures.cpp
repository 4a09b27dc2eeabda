#include "gui_common/emoji_pictures.h"

#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

#include "core/text/emoji.h"
#include "core/text/utf16.h"
#include "gui_common/emoji_text.h"
#include "gui_common/utf8_text.h"

// The resource lives in an object library of its own; naming it here keeps it in every program
// that draws emoji, and registers it before the first look-up.
static void registerEmojiPictures() {
    Q_INIT_RESOURCE(emoji_pictures);
}

namespace grymka::gui {

namespace {

constexpr char32_t kZeroWidthJoiner = 0x200D;

template <typename Keep>
QString hexName(std::u16string_view units, Keep keep) {
    QString name;
    for (std::size_t i = 0; i < units.size(); i = text::utf16::next(units, i)) {
        const char32_t c = text::utf16::codePointAt(units, i);
        if (keep(c)) {
            if (!name.isEmpty()) {
                name += QLatin1Char('-');
            }
            name += QString::number(static_cast<uint>(c), 16);
        }
    }
    return name;
}

std::u16string_view unitsOf(QStringView text) {
    return {text.utf16(), static_cast<std::size_t>(text.size())};
}

// The name the finder's reading gives: the emoji's key for "the same emoji" (no presentation
// selectors, no skin tones).
QString bareName(QStringView emoji) {
    return hexName(text::sameEmojiKey(unitsOf(emoji)), [](char32_t) { return true; });
}

// Picture names by themselves and, where no picture has that name, by their bare names. Built
// from the resource's list of names on the first look-up; no picture is read.
const QHash<QString, QString>& pictureIndex() {
    static const QHash<QString, QString> index = [] {
        registerEmojiPictures();
        QHash<QString, QString> names;
        const QStringList files = QDir(QStringLiteral(":/emoji")).entryList(QDir::Files);
        for (const QString& file : files) {
            const QString name = file.chopped(4);  // ".png"
            names.insert(name, name);
        }
        for (const QString& file : files) {
            const QString name = file.chopped(4);
            QString text;
            for (const QStringView part : QStringView(name).split(QLatin1Char('-'))) {
                const char32_t c = part.toUInt(nullptr, 16);
                text += QString::fromUcs4(&c, 1);
            }
            const QString bare = bareName(text);
            if (!names.contains(bare)) {
                names.insert(bare, name);
            }
        }
        return names;
    }();
    return index;
}

QString picturePath(const QString& name) {
    return QStringLiteral(":/emoji/%1.png").arg(name);
}

// A picture of the resource scaled smoothly to `pixels` square, kept in QPixmapCache.
QPixmap scaledPicture(const QString& path, int pixels) {
    const QString key = path + QLatin1Char('@') + QString::number(pixels);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        const QImage image(path);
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
    static const QRegularExpression pictureName(QStringLiteral("^[0-9a-f]+(-[0-9a-f]+)*$"));
    const QString name = url.path();
    const int pixels = QUrlQuery(url).queryItemValue(QStringLiteral("px")).toInt();
    if (!pictureName.match(name).hasMatch() || pixels <= 0 || pixels > 1024) {
        return {};
    }
    const QPixmap picture = scaledPicture(picturePath(name), pixels);
    return picture.isNull() ? QVariant() : QVariant(picture);
}

void servePicturesToTextDocuments() {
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

// The name of the picture drawn for `emoji`, or empty when the program has none for it.
QString pictureNameFor(QStringView emoji) {
    const QHash<QString, QString>& index = pictureIndex();
    auto found = index.constFind(emojiPictureName(emoji));
    if (found == index.cend()) {
        found = index.constFind(bareName(emoji));
    }
    return found == index.cend() ? QString() : *found;
}

}  // namespace

QString emojiPictureName(QStringView emoji) {
    const bool joined = emoji.contains(QChar(static_cast<char16_t>(kZeroWidthJoiner)));
    return hexName(unitsOf(emoji),
                   [joined](char32_t c) { return joined || c != text::kEmojiSelector; });
}

QString emojiPicturePath(QStringView emoji) {
    const QString name = pictureNameFor(emoji);
    return name.isEmpty() ? QString() : picturePath(name);
}

QPixmap emojiPicture(QStringView emoji, int size, qreal devicePixelRatio) {
    const QString path = emojiPicturePath(emoji);
    if (path.isEmpty() || size <= 0) {
        return {};
    }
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
        html += text.mid(done, offset - done).toHtmlEscaped();
        const QStringView emoji = QStringView(text).mid(offset, length);
        if (const QString name = pictureNameFor(emoji); name.isEmpty()) {
            html += htmlWithEmojiFont(emoji.toString());
        } else {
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
    const int size = std::min(QFontMetrics(font).height(), rect.height());
    const int gap = std::max(1, size / 8);
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    const QFont fallback = emojiFont(font);
    painter.save();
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
            painter.drawPixmap(QPoint(x, rect.top() + (rect.height() - size) / 2), picture);
            x += size + gap;
        } else {
            painter.setFont(fallback);
            const QString piece = emoji.toString();
            painter.drawText(QRect(x, rect.top(), rect.right() - x + 1, rect.height()),
                             Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, piece);
            x += QFontMetrics(fallback).horizontalAdvance(piece);
        }
    }
    painter.restore();
}

}  // namespace grymka::gui
