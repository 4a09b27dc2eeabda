#include <ole2.h>

#include "explain_popup/qt_popup_desktop.h"

namespace grymka::gui {

void keepClipboardAfterExit(const QString&, const std::filesystem::path&) {
    // Qt puts its text on the clipboard as an OLE data object, rendered when asked; flushing
    // renders it into the clipboard itself, which then needs no program behind it.
    OleFlushClipboard();
}

}  // namespace grymka::gui
