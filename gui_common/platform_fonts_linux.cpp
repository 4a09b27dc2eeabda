#include "gui_common/platform_fonts.h"

namespace grymka::gui {

void choosePlatformFontEngine() {
    // Qt's fontconfig engine draws colour emoji and every script the dictionary holds.
}

QStringList platformEmojiFamilies() {
    return {QStringLiteral("Noto Color Emoji"), QStringLiteral("Segoe UI Emoji"),
            QStringLiteral("Apple Color Emoji")};
}

void mendPlatformDesktopFont(QApplication& /*application*/) {
    // Nothing: the desktop's font is often an alias ("Sans Serif") that fontconfig resolves.
}

}  // namespace grymka::gui
