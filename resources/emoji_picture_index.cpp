#include "resources/emoji_picture_index.h"

#include <QDir>
#include <QHash>
#include <string_view>

#include "core/text/emoji.h"
#include "core/text/utf16.h"

// The resource lives in an object library of its own; naming it here keeps it in every program
// that looks pictures up, and registers it before the first look-up.
static void registerEmojiPictures() {
    Q_INIT_RESOURCE(emoji_pictures);
}

namespace grymka::resources {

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

}  // namespace

QString emojiPictureName(QStringView emoji) {
    const bool joined = emoji.contains(QChar(static_cast<char16_t>(kZeroWidthJoiner)));
    return hexName(unitsOf(emoji),
                   [joined](char32_t c) { return joined || c != text::kEmojiSelector; });
}

QString emojiPictureFor(QStringView emoji) {
    const QHash<QString, QString>& index = pictureIndex();
    auto found = index.constFind(emojiPictureName(emoji));
    if (found == index.cend()) {
        found = index.constFind(bareName(emoji));
    }
    return found == index.cend() ? QString() : *found;
}

QString emojiPictureResource(const QString& pictureName) {
    return QStringLiteral(":/emoji/%1.png").arg(pictureName);
}

QString emojiPicturePath(QStringView emoji) {
    const QString name = emojiPictureFor(emoji);
    return name.isEmpty() ? QString() : emojiPictureResource(name);
}

}  // namespace grymka::resources
