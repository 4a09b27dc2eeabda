#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringView>

#include "resources/emoji_picture_index.h"

class QPainter;
class QRect;

namespace grymka::gui {

// The emoji pictures compiled into the program (resources/emoji_picture_index.h names them): a
// picture is decoded when it is first drawn and kept, at the size drawn, in QPixmapCache.
using resources::emojiPictureName;
using resources::emojiPicturePath;

// The picture for one emoji, `size` logical pixels square, drawn for a device with
// `devicePixelRatio` (smoothly scaled from the 64-pixel picture to size × ratio pixels); null
// when the program has no picture for it.
QPixmap emojiPicture(QStringView emoji, int size, qreal devicePixelRatio);

// `text` as rich text (escaped) for a tooltip: each emoji with a picture as an image `size`
// logical pixels square at the screens' highest pixel ratio, vertically centred on the line,
// every other emoji in the colour emoji fonts. The images are served to every text document by
// a resource provider installed on the first call.
QString htmlWithEmojiPictures(const QString& text, int size);

// How a text of emoji is drawn: from the pictures (a colour font for an emoji without one), or,
// to compare, from the colour font alone.
enum class EmojiDrawing { Pictures, FontOnly };

// Draws `text`, a text that is all emoji, into `rect` (left-aligned, centred vertically) one
// emoji after another (text::eachEmoji), each picture as high as a line of `font`. An emoji without
// a picture is drawn in `font` with the colour emoji fonts first, in the painter's pen.
void paintEmojiText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    EmojiDrawing drawing = EmojiDrawing::Pictures);

}  // namespace grymka::gui
