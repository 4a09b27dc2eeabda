#pragma once

#include <QStringList>

class QApplication;

namespace grymka::gui {

// The font work that differs between platforms, one file each (platform_fonts_linux.cpp,
// platform_fonts_win.cpp) chosen in CMake. Emoji themselves are drawn from the program's own
// pictures (emoji_pictures.h); the fonts serve the text and the few emoji without a picture.

// Before the application object exists: picks the font engine the platform draws with, unless
// the user named a platform plugin (QT_QPA_PLATFORM).
void choosePlatformFontEngine();

// The colour emoji fonts to fall back on, best first.
QStringList platformEmojiFamilies();

// After the application object exists: mends a desktop font the platform cannot draw as named.
void mendPlatformDesktopFont(QApplication& application);

}  // namespace grymka::gui
