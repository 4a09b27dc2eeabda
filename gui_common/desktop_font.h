#pragma once

#include <QStringList>

class QApplication;

namespace grymka::gui {

// Sans-serif faces that Windows, then Linux desktops, have: Segoe UI, Tahoma, Arial, DejaVu
// Sans, Liberation Sans.
QStringList sansSerifFaces();

// The program's fonts, set up once after the application object: the desktop's font as the
// platform needs it (platform_fonts.h: on Windows, a face DirectWrite does not know falls back on
// the sans-serif faces), then every widget's font falls back on the colour emoji fonts for emoji
// the desktop's font lacks.
void setUpDesktopFonts(QApplication& application);

}  // namespace grymka::gui
