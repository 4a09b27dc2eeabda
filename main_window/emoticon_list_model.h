#pragma once

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

#include "dictionary.h"

namespace grymka::gui {

// The rows of the emoticon list: each row is the slot number of one dictionary entry, and
// the text is fetched only when the view paints the row. A million rows cost four megabytes.
class EmoticonListModel final : public QAbstractListModel, public RowSink {
    Q_OBJECT
public:
    explicit EmoticonListModel(const Dictionary& dictionary, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // The list view asks for the index of every row each time it lays the rows out; this skips
    // the base class's checks, which cost two more virtual calls a row.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override {
        const bool inside = row >= 0 && static_cast<std::size_t>(row) < slots_.size() &&
                            column == 0 && !parent.isValid();
        return inside ? createIndex(row, 0) : QModelIndex();
    }
    QVariant data(const QModelIndex& index, int role) const override;

    // Appends without telling views; only for use inside a Loading scope.
    void appendRow(std::int32_t slot) override;
    // Replaces every row in one go.
    void setSlots(std::vector<std::int32_t> rowSlots);
    std::int32_t slotAt(int row) const { return slots_.at(static_cast<std::size_t>(row)); }

    // Brackets a bulk load: views see one reset instead of a signal per row.
    class Loading {
    public:
        explicit Loading(EmoticonListModel& model, std::size_t expectedRows);
        ~Loading();
        Loading(const Loading&) = delete;
        Loading& operator=(const Loading&) = delete;

    private:
        EmoticonListModel& model_;
    };

private:
    const Dictionary& dictionary_;
    std::vector<std::int32_t> slots_;
};

}  // namespace grymka::gui
