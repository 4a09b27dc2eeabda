#include "gui_common/desktop_font.h"

#include <QApplication>
#include <QFontDatabase>

namespace grymka::gui {

QStringList sansSerifFaces() {
    return {QStringLiteral("Segoe UI"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
            QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")};
}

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

}  // namespace grymka::gui
