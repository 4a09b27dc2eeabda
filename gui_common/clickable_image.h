#pragma once

#include "gui_common/pixel_art_image.h"

namespace grymka::gui {

// An image that reports a left click, like a picture control with a Click event.
class ClickableImage final : public PixelArtImage {
    Q_OBJECT
public:
    using PixelArtImage::PixelArtImage;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace grymka::gui
