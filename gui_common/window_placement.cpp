#include "gui_common/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace grymka::gui {

void centreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    window.move(available.center() - window.rect().center());
}

}  // namespace grymka::gui
