#include <QFontDatabase>
#include <exception>
#include <memory>

#include "core/dictionary/program_folder.h"
#include "gui_common/emoji_text.h"
#include "gui_common/grymka_application.h"
#include "gui_common/qt_toolkit.h"
#include "gui_common/window_placement.h"
#include "main_window/frmMain.h"

#ifdef Q_OS_WIN
namespace {

// DirectWrite knows only the fonts registered with Windows. Under Wine that leaves out Tahoma,
// the desktop's font, and Qt would draw every text in the first font it knows, a serif one: a
// desktop font DirectWrite lacks falls back to sans-serif faces it may have.
void fallBackToSansSerif(QApplication& application) {
    QFont font = QApplication::font();
    if (QFontDatabase::hasFamily(font.family())) {
        return;
    }
    QStringList families = font.families();
    families << QStringLiteral("Segoe UI") << QStringLiteral("Tahoma") << QStringLiteral("Arial")
             << QStringLiteral("DejaVu Sans") << QStringLiteral("Liberation Sans");
    font.setFamilies(families);
    application.setFont(font);
}

}  // namespace
#endif

int main(int argc, char** argv) {
    // A big dictionary takes a while to load: it starts now, beside Qt's start. Form_Load takes
    // the result, or loads by itself should Qt name another folder than the platform does here.
    std::unique_ptr<grymka::DictionaryPreload> preload;
    if (const auto folder = grymka::runningProgramFolder(); !folder.empty()) {
        preload = std::make_unique<grymka::DictionaryPreload>(grymka::dictionaryPath(folder));
    }
#ifdef Q_OS_WIN
    // Qt's GDI font engine can fault while loading a fallback font for a character the window's
    // font lacks (seen under Wine with the emoji and other scripts of the dictionary);
    // DirectWrite does not, and draws colour emoji. A platform the user names still wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=directwrite");
    }
#endif
    grymka::gui::QtToolkit toolkit;
    grymka::gui::GrymkaApplication application(argc, argv, toolkit);
    QCoreApplication::setApplicationName(QStringLiteral("Grymka"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRYMKA_VERSION));
    grymka::gui::installPolishTranslations(application);
#ifdef Q_OS_WIN
    fallBackToSansSerif(application);
#endif
    grymka::gui::preferColourEmoji(application);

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
