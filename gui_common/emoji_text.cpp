/*
 * Builds fonts and rich text that fall back on the platform's colour emoji families. drawnFamilies
 * puts the resolved family first. withEmojiFallback appends the emoji families after the base
 * families for the application font, while emojiFont puts them before the base families for
 * drawing emoji. htmlWithEmojiFont wraps each emoji run in a span naming those families.
 */
#include "gui_common/emoji_text.h"

#include <QApplication>
#include <QFontInfo>
#include <string_view>

#include "core/text/emoji.h"
#include "gui_common/platform_fonts.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

namespace {

// The families a font is drawn from. A desktop's font often names an alias ("Sans Serif") that a
// list of families skips, so the family really chosen stands first.
QStringList drawnFamilies(const QFont& font) {
    QStringList families = font.families();
    families.prepend(QFontInfo(font).family());
    // removeDuplicates keeps the first occurrence, so the resolved family stays in front.
    families.removeDuplicates();
    return families;
}

QStringList withEmojiFallback(const QFont& font) {
    QStringList families = drawnFamilies(font);
    for (const QString& emoji : emojiFontFamilies()) {
        if (!families.contains(emoji)) {
            families.append(emoji);
        }
    }
    return families;
}

}  // namespace

QStringList emojiFontFamilies() {
    return platformEmojiFamilies();
}

QFont emojiFont(const QFont& base) {
    QFont font = base;
    QStringList families = emojiFontFamilies();
    families.append(drawnFamilies(base));
    font.setFamilies(families);
    return font;
}

QString htmlWithEmojiFont(const QString& text) {
    // Built once on the first call, so the family list is fixed from then on.
    static const QString open = QStringLiteral("<span style=\"font-family:'%1'\">")
                                    .arg(emojiFontFamilies().join(QStringLiteral("','")));
    QString html;
    qsizetype done = 0;
    for (const text::TextRun& run : text::emojiRuns(utf16View(text))) {
        const auto offset = static_cast<qsizetype>(run.offset);
        const auto length = static_cast<qsizetype>(run.length);
        html += text.mid(done, offset - done).toHtmlEscaped();
        // Escaped inside the span, so markup characters in a run stay text.
        html += open + text.mid(offset, length).toHtmlEscaped() + QStringLiteral("</span>");
        done = offset + length;
    }
    html += text.mid(done).toHtmlEscaped();
    return html;
}

void preferColourEmoji(QApplication& application) {
    QFont font = QApplication::font();
    font.setFamilies(withEmojiFallback(font));
    application.setFont(font);
}

}  // namespace grymka::gui
