/*
 * Lists the sans-serif faces and sets up the application font in a fixed order: the platform
 * repair first, because preferColourEmoji builds its fallback from the font then set.
 */
#include "gui_common/desktop_font.h"

#include "gui_common/emoji_text.h"
#include "gui_common/platform_fonts.h"

namespace grymka::gui {

QStringList sansSerifFaces() {
    return {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
            QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
}

void setUpDesktopFonts(QApplication& application) {
    mendPlatformDesktopFont(application);
    preferColourEmoji(application);
}

}  // namespace grymka::gui
