#include "gui_common/entry_roles.h"

#include <QFont>
#include <QFontMetrics>
#include <QToolTip>

#include "core/dictionary/loaded_dictionary.h"
#include "gui_common/emoji_pictures.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

QVariant entryRowData(const LoadedDictionary& dictionary, std::int32_t slot, int role) {
    const bool own = slot <= dictionary.ownEntryCount();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return fromUtf8(dictionary.emoticonUtf8(slot));
        // A screen reader says what the emoticon means instead of spelling out its symbols, and
        // tells the user's own entries from the program's, as the bold type does on screen.
        case Qt::AccessibleDescriptionRole: {
            const QString meaning = fromUtf8(dictionary.meaningUtf8(slot));
            if (!own) {
                return meaning;
            }
            return meaning.isEmpty() ? QStringLiteral("własna")
                                     : QStringLiteral("własna, ") + meaning;
        }
        case Qt::FontRole: {
            if (!own) {
                return {};
            }
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        case Qt::ToolTipRole: {
            // Tooltips take rich text: the meaning is escaped and marked as rich text, so that
            // a meaning such as "<b>" shows as written. Its emoji come from the pictures, as
            // high as a line of the tooltip's font.
            const auto meaning = dictionary.meaningUtf8(slot);
            if (meaning.empty()) {
                return {};
            }
            return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
                .arg(htmlWithEmojiPictures(fromUtf8(meaning),
                                           QFontMetrics(QToolTip::font()).height()));
        }
        default:
            return {};
    }
}

}  // namespace grymka::gui
