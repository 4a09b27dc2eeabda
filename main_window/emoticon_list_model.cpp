#include "main_window/emoticon_list_model.h"

#include <QFont>
#include <QFontMetrics>
#include <QToolTip>
#include <algorithm>

#include "gui_common/emoji_pictures.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

EmoticonListModel::EmoticonListModel(QObject* parent) : QAbstractListModel(parent) {}

int EmoticonListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowTotal();
}

QVariant EmoticonListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::int32_t slot = slotAt(index.row());
    const bool own = slot <= dictionary_->ownEntryCount();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return fromUtf8(dictionary_->emoticonUtf8(slot));
        // A screen reader says what the emoticon means instead of spelling out its symbols, and
        // tells the user's own entries from the program's, as the bold type does on screen.
        case Qt::AccessibleDescriptionRole: {
            const QString meaning = fromUtf8(dictionary_->meaningUtf8(slot));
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
            const auto meaning = dictionary_->meaningUtf8(slot);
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

void EmoticonListModel::setDictionary(std::shared_ptr<const LoadedDictionary> dictionary) {
    beginResetModel();
    // The rows may lie in the old dictionary's index: they go before it does.
    rows_ = {};
    slots_.clear();
    dictionary_ = std::move(dictionary);
    leadingEntries_ = dictionary_ ? dictionary_->EntryCount() : 0;
    endResetModel();
}

void EmoticonListModel::setSlots(std::vector<std::int32_t> rowSlots) {
    beginResetModel();
    leadingEntries_ = 0;
    slots_ = std::move(rowSlots);
    rows_ = slots_;
    endResetModel();
}

void EmoticonListModel::showSlotsStartingWith(std::u16string_view prefix) {
    beginResetModel();
    if (!dictionary_) {
        leadingEntries_ = 0;
        rows_ = {};
    } else if (prefix.empty()) {
        rows_ = {};
        leadingEntries_ = dictionary_->EntryCount();
    } else {
        leadingEntries_ = 0;
        rows_ = dictionary_->slotsStartingWith(prefix, slots_);  // keeps the buffer's capacity
    }
    endResetModel();
}

int EmoticonListModel::rowOf(std::int32_t slot) const {
    if (slot >= 1 && slot <= leadingEntries_) {
        return slot - 1;
    }
    const auto found = std::find(rows_.begin(), rows_.end(), slot);
    return found == rows_.end() ? -1 : leadingEntries_ + static_cast<int>(found - rows_.begin());
}

}  // namespace grymka::gui
