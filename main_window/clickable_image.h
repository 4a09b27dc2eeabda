#pragma once

#include <QLabel>

namespace grymka::gui {

// An image that reports a left click, like a picture control with a Click event.
class ClickableImage final : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace grymka::gui
