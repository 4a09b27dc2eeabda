#include "gui_common/desktop_font.h"

#include <QApplication>
#include <QFontDatabase>

#include "gui_common/emoji_text.h"

namespace grymka::gui {

#ifdef Q_OS_WIN
namespace {

void fallBackToSansSerif(QApplication& application) {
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

}  // namespace
#endif

QStringList sansSerifFaces() {
    return {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
            QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
}

void setUpDesktopFonts(QApplication& application) {
#ifdef Q_OS_WIN
    fallBackToSansSerif(application);
#endif
    preferColourEmoji(application);
}

}  // namespace grymka::gui
