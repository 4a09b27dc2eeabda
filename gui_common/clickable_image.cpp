/*
 * Emits clicked when the left button is released inside the image, then lets PixelArtImage handle
 * the event.
 */
#include "gui_common/clickable_image.h"

#include <QMouseEvent>

namespace grymka::gui {

void ClickableImage::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    PixelArtImage::mouseReleaseEvent(event);
}

}  // namespace grymka::gui
