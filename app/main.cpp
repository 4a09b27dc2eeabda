#include <QCommandLineParser>
#include <exception>
#include <filesystem>
#include <memory>

#include "core/dictionary/program_folder.h"
#include "core/own/own_file_path.h"
#include "explain_popup/explain_popup.h"
#include "explain_popup/popup_program.h"
#include "gui_common/desktop_font.h"
#include "gui_common/grymka_application.h"
#include "gui_common/platform_fonts.h"
#include "gui_common/qt_toolkit.h"
#include "gui_common/window_placement.h"
#include "main_window/frmMain.h"

int main(int argc, char** argv) {
    // The dictionary's paths are decided here, once, and handed to the load, which keeps them
    // with the dictionary: the window loads the program's grymy.dat and the user's own file, and
    // no other. A big dictionary takes a while to load, so the load starts now, beside Qt's start,
    // and Form_Load takes its result. Only when the platform cannot name the program's folder
    // does Qt's answer serve, once the application exists, and the load starts then.
    const std::filesystem::path ownFile = grymka::ownDictionaryPath();
    std::unique_ptr<grymka::DictionaryPreload> load;
    if (const auto folder = grymka::runningProgramFolder(); !folder.empty()) {
        load = std::make_unique<grymka::DictionaryPreload>(grymka::dictionaryPath(folder), ownFile);
    }
    grymka::gui::choosePlatformFontEngine();
    grymka::gui::QtToolkit toolkit;
    grymka::gui::GrymkaApplication application(argc, argv, toolkit);
    QCoreApplication::setApplicationName(QStringLiteral("Grymka"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRYMKA_VERSION));
    grymka::gui::installPolishTranslations(application);
    grymka::gui::setUpDesktopFonts(application);

    if (!load) {
        load = std::make_unique<grymka::DictionaryPreload>(
            grymka::dictionaryPath(
                std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String())),
            ownFile);
    }

    // grymka --wyjasnij-zaznaczenie and --wyjasnij-schowek show the popup instead of the window.
    if (const auto source = grymka::gui::popupSourceFromArguments(QCoreApplication::arguments())) {
        return grymka::gui::runExplainPopup(
            toolkit, std::move(load), *source,
            std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String()));
    }

    grymka::gui::frmMain window(toolkit);
    window.setDictionaryLoad(std::move(load));
    try {
        window.Form_Load();
    } catch (const std::exception& error) {
        grymka::gui::reportUntrappedError(toolkit, QString::fromUtf8(error.what()));
        return 1;
    }
    // The desktop's search opens the window with what it found: --filtr=, --wyjasnij= or
    // --szukaj= and the text, one argument. Other arguments are left alone, as before.
    using Listing = grymka::gui::frmMain::Listing;
    const std::pair<QCommandLineOption, Listing> listings[] = {
        {QCommandLineOption(QStringLiteral("filtr"), {}, QStringLiteral("tekst")), Listing::Filter},
        {QCommandLineOption(QStringLiteral("wyjasnij"), {}, QStringLiteral("tekst")),
         Listing::Explanation},
        {QCommandLineOption(QStringLiteral("szukaj"), {}, QStringLiteral("słowa")),
         Listing::Search}};
    QCommandLineParser options;
    for (const auto& [option, listing] : listings) {
        options.addOption(option);
    }
    options.parse(QCoreApplication::arguments());
    for (const auto& [option, listing] : listings) {
        if (options.isSet(option)) {
            window.showListingAtStart(listing, options.value(option));
        }
    }
    grymka::gui::centreOnScreen(window);
    window.show();
    return QApplication::exec();
}
