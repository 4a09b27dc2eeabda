#pragma once

#include <QListView>

namespace grymka::gui {

// The emoticon list box. A plain QListView puts its cursor on the first row without selecting
// it when it gets the focus, so the first Down would skip that row; here the first arrow key
// selects the row under the cursor, as a list box does. Enter and Esc stay with the list.
class EmoticonListView final : public QListView {
    Q_OBJECT
public:
    explicit EmoticonListView(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace grymka::gui
