#include "main_window/emoticon_list_model.h"

#include "gui_common/emoji_text.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

EmoticonListModel::EmoticonListModel(const Dictionary& dictionary, QObject* parent)
    : QAbstractListModel(parent), dictionary_(dictionary) {}

int EmoticonListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowTotal();
}

QVariant EmoticonListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::int32_t slot = slotAt(index.row());
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return fromUtf8(dictionary_.emoticonUtf8(slot));
        // A screen reader says what the emoticon means instead of spelling out its symbols.
        case Qt::AccessibleDescriptionRole:
            return fromUtf8(dictionary_.meaningUtf8(slot));
        case Qt::ToolTipRole: {
            // Tooltips take rich text: the meaning is escaped and marked as rich text, so that
            // a meaning such as "<b>" shows as written.
            const auto meaning = dictionary_.meaningUtf8(slot);
            if (meaning.empty()) {
                return {};
            }
            return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>")
                .arg(htmlWithEmojiFont(fromUtf8(meaning)));
        }
        default:
            return {};
    }
}

void EmoticonListModel::appendRow(std::int32_t slot) {
    if (rows_.empty() && slot == leadingEntries_ + 1) {
        ++leadingEntries_;  // the loader appends every entry in slot order
    } else {
        slots_.push_back(slot);
        rows_ = slots_;
    }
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
    if (prefix.empty()) {
        rows_ = {};
        leadingEntries_ = dictionary_.EntryCount();
    } else {
        leadingEntries_ = 0;
        rows_ = dictionary_.slotsStartingWith(prefix, slots_);  // keeps the buffer's capacity
    }
    endResetModel();
}

EmoticonListModel::Loading::Loading(EmoticonListModel& model) : model_(model) {
    model_.beginResetModel();
    model_.leadingEntries_ = 0;
    model_.rows_ = {};
    model_.slots_.clear();
}

EmoticonListModel::Loading::~Loading() {
    model_.endResetModel();
}

}  // namespace grymka::gui
