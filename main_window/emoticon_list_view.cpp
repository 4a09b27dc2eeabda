#include "main_window/emoticon_list_view.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "core/text/emoji.h"
#include "gui_common/emoji_text.h"
#include "gui_common/utf8_text.h"

namespace grymka::gui {

namespace {

// Draws a row that is all emoji in a colour emoji font. Every row is measured in the list's
// own font, so rows keep one height whichever row the list measures.
class RowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        measuring_ = true;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        measuring_ = false;
        return size;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!measuring_ && text::isAllEmoji(utf16View(option->text))) {
            option->font = emojiFont(option->font);
        }
    }

private:
    mutable bool measuring_ = false;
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
