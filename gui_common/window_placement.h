#pragma once

class QWidget;

namespace grymka::gui {

// Puts a top-level window in the middle of the available area of the screen it is on.
void centreOnScreen(QWidget& window);

}  // namespace grymka::gui
