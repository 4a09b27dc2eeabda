#pragma once

#include <QLabel>
#include <QPainter>
#include <QStyle>

namespace grymka::gui {

// An image control for the pixel-art faces. On a screen scaled by 2 (QT_SCALE_FACTOR=2 or a
// high-density display) a 32 x 32 picture is drawn over 64 x 64 device pixels; a plain QLabel
// lets that scaling smooth the outline into a blur, this one draws each picture pixel as a
// sharp block. Header only, so that the About dialog can use it without linking the main
// window's library.
class PixelArtImage : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override {
        const QPixmap picture = pixmap();
        if (picture.isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const QRect place =
            QStyle::alignedRect(layoutDirection(), alignment(),
                                picture.deviceIndependentSize().toSize(), contentsRect());
        painter.drawPixmap(place, picture);
    }
};

}  // namespace grymka::gui
