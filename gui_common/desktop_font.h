#pragma once

#include <QStringList>

class QApplication;

namespace grymka::gui {

// Sans-serif faces that Windows, then Linux desktops, have: Segoe UI, Tahoma, Arial, DejaVu
// Sans, Liberation Sans.
QStringList sansSerifFaces();

// The program's fonts, set up once after the application object: every widget's font falls
// back on the colour emoji fonts for emoji the desktop's font lacks; and on Windows, where
// DirectWrite draws a desktop font it does not know (Wine's Tahoma) in the first font it does,
// often a serif one, on the sans-serif faces first. Not on Linux, where the desktop's font is
// often an alias ("Sans Serif") that fontconfig resolves.
void setUpDesktopFonts(QApplication& application);

}  // namespace grymka::gui
