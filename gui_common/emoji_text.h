#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QApplication;

namespace grymka::gui {

// Colour emoji fonts, best first, as the platform has them (platform_fonts.h).
QStringList emojiFontFamilies();

// `base` drawing emoji first from a colour emoji font. Only for texts that are all emoji: such
// a font also holds plain digits, spaces, "#" and "*", drawn unlike the desktop's.
QFont emojiFont(const QFont& base);

// `text` as rich text (escaped), its emoji in a colour emoji font, for tooltips.
QString htmlWithEmojiFont(const QString& text);

// Gives every widget's font the colour emoji fonts to fall back on, for emoji that the
// desktop's own font lacks.
void preferColourEmoji(QApplication& application);

}  // namespace grymka::gui
