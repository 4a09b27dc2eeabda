#include <exception>
#include <memory>

#include "core/dictionary/program_folder.h"
#include "gui_common/desktop_font.h"
#include "gui_common/grymka_application.h"
#include "gui_common/platform_fonts.h"
#include "gui_common/qt_toolkit.h"
#include "gui_common/window_placement.h"
#include "main_window/frmMain.h"

int main(int argc, char** argv) {
    // A big dictionary takes a while to load: it starts now, beside Qt's start. Form_Load takes
    // the result, or loads by itself should Qt name another folder than the platform does here.
    std::unique_ptr<grymka::DictionaryPreload> preload;
    if (const auto folder = grymka::runningProgramFolder(); !folder.empty()) {
        preload = std::make_unique<grymka::DictionaryPreload>(grymka::dictionaryPath(folder));
    }
    grymka::gui::choosePlatformFontEngine();
    grymka::gui::QtToolkit toolkit;
    grymka::gui::GrymkaApplication application(argc, argv, toolkit);
    QCoreApplication::setApplicationName(QStringLiteral("Grymka"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRYMKA_VERSION));
    grymka::gui::installPolishTranslations(application);
    grymka::gui::setUpDesktopFonts(application);

    grymka::gui::frmMain window(toolkit);
    window.setPreload(std::move(preload));
    try {
        window.Form_Load();
    } catch (const std::exception& error) {
        grymka::gui::reportUntrappedError(toolkit, QString::fromUtf8(error.what()));
        return 1;
    }
    grymka::gui::centreOnScreen(window);
    window.show();
    return QApplication::exec();
}
