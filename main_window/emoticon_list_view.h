#pragma once

#include <QListView>

namespace grymka::gui {

// The emoticon list box. A plain QListView puts its cursor on the first row without selecting
// it when it gets the focus, so the first Down would skip that row; here the first arrow key
// selects the row under the cursor, as a list box does. Enter and Esc stay with the list.
// Long lists are placed in batches between events, so a window of a million rows shows at once;
// a key that moves the cursor first finishes placing them, so End reaches the true last row.
class EmoticonListView final : public QListView {
    Q_OBJECT
public:
    explicit EmoticonListView(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void finishLayout();
};

}  // namespace grymka::gui
