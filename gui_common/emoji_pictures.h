#pragma once

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringView>

class QPainter;
class QRect;

namespace grymka::gui {

// The emoji pictures compiled into the program (Twemoji, rendered to 64 pixels at build time):
// one PNG for each emoji of the shipped dictionary, :/emoji/<name>.png. A picture is decoded
// when it is first drawn and kept, at the size drawn, in QPixmapCache.

// Twemoji's name for an emoji's picture: its code points in lower-case hex joined by "-", U+FE0F
// left out unless the emoji holds a zero-width joiner. The pictures are stored under the names
// of Twemoji's own files (tools/gen_emoji_pictures.py copies them and knows no rule), so this is
// the one place the rule is written; a picture whose file breaks it is still found by the
// finder's reading (emojiPicturePath).
//   "😂" -> "1f602"   "❤️" -> "2764"   "🇵🇱" -> "1f1f5-1f1f1"
//   "🏃‍♂️" -> "1f3c3-200d-2642-fe0f"
QString emojiPictureName(QStringView emoji);

// The resource path of the picture for one emoji, or empty when the program has none. An emoji
// without a picture of its own takes its entry's, read as the finder reads it: without
// presentation selectors and skin tones ("❤" and "❤️", "👍🏽" and "👍" share a
// picture).
QString emojiPicturePath(QStringView emoji);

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
