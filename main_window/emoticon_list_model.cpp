/*
 * Fills the list model's rows in two parts. First comes a leading run that is only counted, row r
 * showing slot r+1. Then come the rows held by rows_, a span over either the owned slots_ buffer
 * or the dictionary's filter index. Each change happens inside one model reset.
 */
#include "main_window/emoticon_list_model.h"

#include <algorithm>

#include "gui_common/entry_roles.h"

namespace grymka::gui {

EmoticonListModel::EmoticonListModel(QObject* parent) : QAbstractListModel(parent) {}

int EmoticonListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rowTotal();
}

QVariant EmoticonListModel::data(const QModelIndex& index, int role) const {
    // A row past the end gives an invalid value here instead of reaching slotAt, which would
    // throw.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    return entryRowData(*dictionary_, slotAt(index.row()), role);
}

void EmoticonListModel::setDictionary(std::shared_ptr<const LoadedDictionary> dictionary) {
    beginResetModel();
    // The rows may lie in the old dictionary's index: they go before it does.
    rows_ = {};
    slots_.clear();
    dictionary_ = std::move(dictionary);
    // A null dictionary leaves no rows at all.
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
    // With 1,000 leading entries, slot 42 is row 41 at once; any other slot is searched linearly
    // in rows_ and offset by the leading count.
    if (slot >= 1 && slot <= leadingEntries_) {
        return slot - 1;
    }
    const auto found = std::find(rows_.begin(), rows_.end(), slot);
    return found == rows_.end() ? -1 : leadingEntries_ + static_cast<int>(found - rows_.begin());
}

}  // namespace grymka::gui
