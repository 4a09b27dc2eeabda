#include "gui_common/platform_fonts.h"

#include <QApplication>
#include <QFontDatabase>

#include "gui_common/desktop_font.h"

namespace grymka::gui {

void choosePlatformFontEngine() {
    // Qt's GDI font engine can fault while loading a fallback font for a character the window's
    // font lacks (seen under Wine with the emoji and other scripts of the dictionary);
    // DirectWrite does not, and draws colour emoji. A platform the user names still wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=directwrite");
    }
}

QStringList platformEmojiFamilies() {
    // Windows' own alone: Wine hands on Linux's Noto Color Emoji, whose colour bitmaps its
    // DirectWrite draws blank, while the desktop's fonts still draw many emoji in black.
    return {QStringLiteral("Segoe UI Emoji")};
}

void mendPlatformDesktopFont(QApplication& application) {
    // DirectWrite draws a desktop font it does not know (Wine's Tahoma) in the first font it
    // does, often a serif one: the sans-serif faces come first then.
    QFont font = QApplication::font();
    if (QFontDatabase::hasFamily(font.family())) {
        return;
    }
    QStringList families = font.families();
    families.append(sansSerifFaces());
    families.removeDuplicates();
    font.setFamilies(families);
    application.setFont(font);
}

}  // namespace grymka::gui
