#pragma once

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/dictionary/loaded_dictionary.h"
#include "core/dictionary/search/searchable_dictionary.h"

namespace grymka::gui {

// The popup's rows: the entries found in a text, each once, in the order they first appear
// (slots of the dictionary the model holds). A row shows the emoticon and its meaning; a screen
// reader reads the emoticon as the row's name and the meaning as its description, as in the main
// window's list.
class ExplanationRows final : public QAbstractListModel {
    Q_OBJECT
public:
    // The meaning, as the delegate draws it beside the emoticon.
    static constexpr int kMeaningRole = Qt::UserRole;

    explicit ExplanationRows(std::shared_ptr<const LoadedDictionary> dictionary,
                             QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces the rows with the entries found in `text`.
    void explain(const QString& text);
    std::int32_t slotAt(int row) const { return slots_.at(static_cast<std::size_t>(row)); }
    const LoadedDictionary& dictionary() const { return searchable_.dictionary(); }

private:
    SearchableDictionary searchable_;  // the popup's one snapshot, with its finder
    const LoadedDictionary* dictionary_;
    std::vector<std::int32_t> slots_;
};

// Draws a row as two columns: the emoticon (an emoji from the program's pictures, as the main
// window's list draws it) in a column `emoticonWidth` wide, then its meaning, cut with "…" where
// the row ends (the whole meaning is the row's tooltip and description).
class ExplanationRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEmoticonWidth(int width) { emoticonWidth_ = width; }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    int emoticonWidth_ = 60;
};

}  // namespace grymka::gui
