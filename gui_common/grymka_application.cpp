#include "gui_common/grymka_application.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "gui_common/toolkit.h"

namespace grymka::gui {

void reportUntrappedError(Toolkit& toolkit, const QString& message) {
    std::fprintf(stderr, "grymka: %s\n", message.toUtf8().constData());
    std::fflush(stderr);
    toolkit.messageBox(nullptr, message, Toolkit::MessageIcon::Error);
}

GrymkaApplication::GrymkaApplication(int& argc, char** argv, Toolkit& toolkit)
    : QApplication(argc, argv), toolkit_(toolkit) {}

bool GrymkaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        reportUntrappedError(toolkit_, QString::fromUtf8(error.what()));
    } catch (...) {
        reportUntrappedError(toolkit_, QStringLiteral("Nieoczekiwany błąd programu."));
    }
    // The report is out; std::exit would run static destructors while the application and its
    // windows still live, and a crash there could hide it.
    std::_Exit(1);
}

void installPolishTranslations(QApplication& application) {
    auto* translator = new QTranslator(&application);
    const QString folders[] = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QCoreApplication::applicationDirPath() + QStringLiteral("/translations")};
    for (const QString& folder : folders) {
        if (translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                             QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return;
        }
    }
    delete translator;
}

}  // namespace grymka::gui
