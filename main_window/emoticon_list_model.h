#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/dictionary/loaded_dictionary.h"

namespace grymka::gui {

// The rows of the emoticon list: each row is the slot number of one entry of the dictionary the
// model holds, and the text is fetched only when the view paints the row. The rows that list
// every entry in slot order, as after loading or an empty filter, are only counted; a filter
// that is one group of the dictionary's filter index shows that group where it lies; any other
// rows cost four bytes each, in a buffer that later filters reuse. The model holds the
// dictionary it shows, so rows that lie in the dictionary's index stay valid for as long as they
// are shown; a new dictionary replaces the rows with it in one reset.
class EmoticonListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    explicit EmoticonListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The list view asks for the index of every row each time it lays the rows out; this skips
    // the base class's checks, which cost two more virtual calls a row.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override {
        const bool inside = row >= 0 && row < rowTotal() && column == 0 && !parent.isValid();
        return inside ? createIndex(row, 0) : QModelIndex();
    }
    // The emoticon; own entries in bold, and a screen reader hears "własna" before the meaning.
    QVariant data(const QModelIndex& index, int role) const override;

    const std::shared_ptr<const LoadedDictionary>& dictionary() const { return dictionary_; }
    // Shows `dictionary` with every entry listed; the rows of the previous one are gone.
    void setDictionary(std::shared_ptr<const LoadedDictionary> dictionary);
    // Replaces every row in one go.
    void setSlots(std::vector<std::int32_t> rowSlots);
    // Replaces every row with the entries whose emoticon begins with `prefix`, in slot order;
    // an empty prefix lists every entry. The filter of the Filtr button.
    void showSlotsStartingWith(std::u16string_view prefix);
    // The slot that a row shows; throws std::out_of_range for a row the list does not have.
    std::int32_t slotAt(int row) const {
        if (row >= 0 && row < leadingEntries_) {
            return row + 1;
        }
        const auto at = static_cast<std::size_t>(row) - static_cast<std::size_t>(leadingEntries_);
        if (row < 0 || at >= rows_.size()) {
            throw std::out_of_range("row " + std::to_string(row) + " outside the list");
        }
        return rows_[at];
    }
    // The first row that shows `slot`, or -1 when no row does.
    int rowOf(std::int32_t slot) const;

private:
    int rowTotal() const { return leadingEntries_ + static_cast<int>(rows_.size()); }

    std::shared_ptr<const LoadedDictionary> dictionary_;
    // Rows 0 to leadingEntries_ - 1 show slots 1 to leadingEntries_; rows_ holds the rows after,
    // in slots_ or in the dictionary's index.
    std::int32_t leadingEntries_ = 0;
    std::span<const std::int32_t> rows_;
    std::vector<std::int32_t> slots_;
};

}  // namespace grymka::gui
