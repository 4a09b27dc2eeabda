/*
 * ExplanationRows holds the dictionary in a SearchableDictionary and, on each explain, replaces
 * its slots with the first appearance of each entry found in the text; data reads the meaning and
 * the other roles from those slots. ExplanationRowDelegate lets the style draw a row's background,
 * selection and focus, then draws the emoticon and the meaning itself in two columns.
 */
#include "explain_popup/explanation_rows.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "core/text/emoji.h"
#include "gui_common/emoji_pictures.h"
#include "gui_common/entry_roles.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

ExplanationRows::ExplanationRows(std::shared_ptr<const LoadedDictionary> dictionary,
                                 QObject* parent)
    : QAbstractListModel(parent),
      searchable_(std::move(dictionary)),
      dictionary_(&searchable_.dictionary()) {}

int ExplanationRows::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(slots_.size());
}

QVariant ExplanationRows::data(const QModelIndex& index, int role) const {
    // A row past the end gives an empty value instead of reaching slotAt, whose at() would throw.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const std::int32_t slot = slotAt(index.row());
    if (role == kMeaningRole) {
        return fromUtf8(dictionary_->meaningUtf8(slot));
    }
    return entryRowData(*dictionary_, slot, role);
}

void ExplanationRows::explain(const QString& text) {
    // A reset, since the whole set of rows changes at once; the view loses its selection, which
    // ExplainPopup::explain sets again.
    beginResetModel();
    slots_ = firstAppearances(searchable_.explain(utf16View(text)));
    endResetModel();
}

void ExplanationRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    QStyle* style = row.widget != nullptr ? row.widget->style() : QApplication::style();
    // The text area is inset by the focus frame's margin plus one pixel on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, row.widget) + 1;
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &row, row.widget)
                               .adjusted(margin, 0, -margin, 0);
    const QString emoticon = row.text;
    row.text.clear();  // the style draws the background, selection and focus alone
    style->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);

    painter->save();
    const bool selected = row.state.testFlag(QStyle::State_Selected);
    painter->setPen(row.palette.color(
        row.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled,
        selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(row.font);
    // The emoticon column is never wider than the row's text area.
    const QRect emoticonRect(textRect.left(), textRect.top(),
                             std::min(emoticonWidth_, textRect.width()), textRect.height());
    if (text::isAllEmoji(utf16View(emoticon))) {
        paintEmojiText(*painter, emoticonRect, emoticon, row.font);
    } else {
        const QFontMetrics metrics(row.font);
        painter->drawText(emoticonRect, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(emoticon, Qt::ElideRight, emoticonRect.width()));
    }
    // The gap between the columns is one average character of the row's plain font.
    const int gap = QFontMetrics(option.font).averageCharWidth();
    const QRect meaningRect = textRect.adjusted(emoticonRect.width() + gap, 0, 0, 0);
    // When the emoticon column fills the row, no meaning is drawn.
    if (meaningRect.width() > 0) {
        painter->setFont(option.font);  // an own entry's emoticon is bold, its meaning is not
        // simplified puts a meaning of several lines onto the row's one line.
        const QString meaning = index.data(ExplanationRows::kMeaningRole).toString().simplified();
        painter->drawText(
            meaningRect, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(option.font).elidedText(meaning, Qt::ElideRight, meaningRect.width()));
    }
    painter->restore();
}

}  // namespace grymka::gui
