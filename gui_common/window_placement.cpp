/*
 * Centres a top-level window's frame on its screen's available area. If the frame size is not
 * known yet, a one-shot event filter centres it again at the first Show or Move event at which the
 * frame differs from the client size.
 */
#include "gui_common/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace grymka::gui {

namespace {

// The frame counts as known once its size differs from the widget's own size.
bool frameKnown(const QWidget& window) {
    return window.frameGeometry().size() != window.size();
}

void placeFrameInTheMiddle(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame(QPoint(), window.frameGeometry().size());
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());  // a window's position is that of its frame
}

// Centres the window once more when its frame first becomes known, then goes away.
class CentreWhenFramed final : public QObject {
public:
    explicit CentreWhenFramed(QWidget& window) : QObject(&window), window_(window) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &window_ && (type == QEvent::Show || type == QEvent::Move) &&
            frameKnown(window_)) {
            // Removed and scheduled for deletion before the window moves, so the Move event that
            // placing it causes is not filtered again.
            window_.removeEventFilter(this);
            deleteLater();
            placeFrameInTheMiddle(window_);
        }
        return false;
    }

private:
    QWidget& window_;
};

}  // namespace

void centreOnScreen(QWidget& window) {
    placeFrameInTheMiddle(window);
    if (!frameKnown(window)) {
        new CentreWhenFramed(window);
    }
}

}  // namespace grymka::gui
