/*
 * Takes the loaded dictionary, runs the popup in Qt's event loop and, once it has closed, hands on
 * what was copied so it outlives the program; a failed load is reported and gives 1.
 */
#include "explain_popup/popup_program.h"

#include <QApplication>
#include <QCursor>
#include <exception>

#include "explain_popup/explain_popup.h"
#include "explain_popup/qt_popup_desktop.h"
#include "gui_common/grymka_application.h"

namespace grymka::gui {

int runExplainPopup(Toolkit& toolkit, std::unique_ptr<DictionaryPreload> load, TextSource source,
                    const std::filesystem::path& programFolder) {
    std::shared_ptr<const LoadedDictionary> dictionary;
    try {
        dictionary = load->takeLoaded();
    } catch (const std::exception& error) {
        reportUntrappedError(toolkit, QString::fromUtf8(error.what()));
        return 1;
    }
    QtPopupDesktop desktop(programFolder);
    int code = 0;
    {
        // The popup is destroyed at the end of this block, before keepCopyAfterExit runs.
        ExplainPopup popup(std::move(dictionary), desktop, source);
        popup.showAt(QCursor::pos());
        code = QApplication::exec();
    }
    desktop.keepCopyAfterExit();
    return code;
}

}  // namespace grymka::gui
