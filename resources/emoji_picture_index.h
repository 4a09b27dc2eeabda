#pragma once

#include <QString>
#include <QStringView>

namespace grymka::resources {

// The emoji pictures compiled in as the resource :/emoji/<name>.png (Twemoji, rendered to 64
// pixels at build time, one for each emoji of the shipped dictionary). Qt Core only: the
// window draws them, and the desktop search service hands them to the shell.

// Twemoji's name for an emoji's picture: its code points in lower-case hex joined by "-", U+FE0F
// left out unless the emoji holds a zero-width joiner. The pictures are stored under the names
// of Twemoji's own files (tools/gen_emoji_pictures.py copies them and knows no rule), so this is
// the one place the rule is written; a picture whose file breaks it is still found by the
// finder's reading (emojiPictureFor).
//   "😂" -> "1f602"   "❤️" -> "2764"   "🇵🇱" -> "1f1f5-1f1f1"
//   "🏃‍♂️" -> "1f3c3-200d-2642-fe0f"
QString emojiPictureName(QStringView emoji);

// The name of the picture that shows one emoji, or empty when there is none. An emoji without a
// picture of its own takes its entry's, read as the finder reads it: without presentation
// selectors and skin tones ("❤" and "❤️", "👍🏽" and "👍" share a picture). The
// resource's list of names is read on the first call; no picture is.
QString emojiPictureFor(QStringView emoji);

// The resource path of a picture by its name: ":/emoji/1f602.png".
QString emojiPictureResource(const QString& pictureName);

// The resource path of the picture for one emoji, or empty when there is none.
QString emojiPicturePath(QStringView emoji);

}  // namespace grymka::resources
