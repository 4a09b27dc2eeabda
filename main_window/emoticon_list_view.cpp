#include "main_window/emoticon_list_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "core/text/emoji.h"
#include "gui_common/emoji_pictures.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

namespace {

// Draws a row that is all emoji from the program's emoji pictures, each as high as a line of the
// list's font, so rows keep the one height the list measures in that font.
class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem row = option;
        initStyleOption(&row, index);
        if (!text::isAllEmoji(utf16View(row.text))) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyle* style = row.widget != nullptr ? row.widget->style() : QApplication::style();
        // The style indents a row's text by the focus frame's margin and one pixel; pictures
        // start where the letters of the other rows do.
        const int margin =
            style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, row.widget) + 1;
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &row, row.widget)
                                   .adjusted(margin, 0, -margin, 0);
        const QString emoji = row.text;
        row.text.clear();  // the style draws the background, selection and focus alone
        style->drawControl(QStyle::CE_ItemViewItem, &row, painter, row.widget);
        painter->save();
        const bool selected = row.state.testFlag(QStyle::State_Selected);
        painter->setPen(row.palette.color(
            row.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled,
            selected ? QPalette::HighlightedText : QPalette::Text));
        paintEmojiText(*painter, textRect, emoji, row.font);
        painter->restore();
    }
};

}  // namespace

EmoticonListView::EmoticonListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);  // rows are measured once, so a million rows cost nothing
    // The view places every row after each reset, some 25 ns a row. Batches of 50,000 between
    // events let a window of a million rows show at once; fewer rows are placed in one go.
    setLayoutMode(QListView::Batched);
    setBatchSize(50'000);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setItemDelegate(new RowDelegate(this));
}

void EmoticonListView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!selectionModel()->hasSelection() && model() && model()->rowCount() > 0) {
                const QModelIndex current = currentIndex();
                setCurrentIndex(current.isValid() ? current : model()->index(0, 0));
                selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
                event->accept();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();  // no default or cancel button in this window: nothing happens
            return;
        default:
            break;
    }
    QListView::keyPressEvent(event);
}

QModelIndex EmoticonListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    finishLayout();
    return QListView::moveCursor(action, modifiers);
}

void EmoticonListView::finishLayout() {
    // A row not placed yet has no rectangle; the rest is placed in one go.
    const int rows = model() != nullptr ? model()->rowCount() : 0;
    if (rows == 0 || visualRect(model()->index(rows - 1, 0)).isValid()) {
        return;
    }
    setLayoutMode(QListView::SinglePass);
    doItemsLayout();
    setLayoutMode(QListView::Batched);
}

}  // namespace grymka::gui
