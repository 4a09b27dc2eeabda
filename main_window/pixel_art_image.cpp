#include "pixel_art_image.h"

#include <QPainter>
#include <QStyle>

namespace grymka::gui {

// Draws the pixmap at its device-independent size, placed by the label's alignment within its
// contents, with smoothing off so scaling repeats pixels; with no pixmap the plain label paints.
void PixelArtImage::paintEvent(QPaintEvent* event) {
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect place = QStyle::alignedRect(
        layoutDirection(), alignment(), picture.deviceIndependentSize().toSize(), contentsRect());
    painter.drawPixmap(place, picture);
}

}  // namespace grymka::gui
