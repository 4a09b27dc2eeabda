#pragma once

class QWidget;

namespace grymka::gui {

// Puts a top-level window, with its frame, in the middle of the available area of the screen it
// is on. Where the frame is not known yet (an X11 window manager decorates a window only after
// it is mapped), the window is placed as well as can be told now and centred again, once, when
// its frame first shows: at the Show event where the platform knows the frame before showing
// (Windows), else at the move that the window manager's decoration causes.
void centreOnScreen(QWidget& window);

}  // namespace grymka::gui
