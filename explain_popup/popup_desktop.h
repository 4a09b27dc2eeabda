#pragma once

#include <QString>

class QWidget;

namespace grymka::gui {

// Where the popup reads its text: the selected text (the primary selection of X11 and Wayland)
// or the clipboard.
enum class TextSource { Selection, Clipboard };

// What the popup needs from the desktop, behind one seam: the program uses QtPopupDesktop
// (qt_popup_desktop.h), tests a fake that hands out texts and records copies and starts.
class PopupDesktop {
public:
    virtual ~PopupDesktop() = default;

    // Whether the platform has a selection apart from the clipboard (Windows has none: there
    // both sources are the clipboard).
    virtual bool hasSelection() const = 0;
    // Whether the selection and the clipboard can be read only by a window that has the
    // keyboard focus (Wayland): the popup then shows first and reads once it is active.
    virtual bool readsOnlyWhenActive() const = 0;
    // The text of `source` now; empty when there is none.
    virtual QString text(TextSource source) = 0;
    // Puts `text` on the clipboard.
    virtual void copy(const QString& text) = 0;
    // Starts the main window, a program of its own, showing the explanation of `text`
    // (grymka --wyjasnij=TEXT); false when it cannot be started.
    virtual bool openMainWindow(const QString& text) = 0;
    // Called as the program ends: what it copied must outlive it.
    virtual void keepCopyAfterExit() = 0;
};

}  // namespace grymka::gui
