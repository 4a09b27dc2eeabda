#pragma once

#include <QStringList>

class QApplication;

namespace grymka::gui {

// Sans-serif faces that Windows, then Linux desktops, have: Segoe UI, Tahoma, Arial, DejaVu
// Sans, Liberation Sans.
QStringList sansSerifFaces();

// Under DirectWrite (the Windows build's font engine) a desktop font the engine does not know
// falls back to the first font it does, often a serif one: Wine's Tahoma is such a font. This
// gives the application's font the sans-serif faces to fall back on instead. Not for Linux,
// where the desktop's font is often an alias ("Sans Serif") that fontconfig resolves.
void fallBackToSansSerif(QApplication& application);

}  // namespace grymka::gui
