#pragma once

#include <QLabel>

namespace grymka::gui {

// An image control for the pixel-art faces. On a screen scaled by 2 (QT_SCALE_FACTOR=2 or a
// high-density display) a 32 x 32 picture is drawn over 64 x 64 device pixels; a plain QLabel
// lets that scaling smooth the outline into a blur, this one draws each picture pixel as a
// sharp block.
class PixelArtImage : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace grymka::gui
