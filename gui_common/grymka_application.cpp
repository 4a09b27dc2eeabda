#include "gui_common/grymka_application.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "core/files/load_error.h"
#include "core/own/entry_text.h"
#include "core/own/own_file.h"
#include "gui_common/toolkit.h"

namespace grymka::gui {

namespace {

const QString kUnexpected = QStringLiteral("Nieoczekiwany błąd programu.");

// The program's own errors are told to the user in Polish as they stand.
bool speaksPolish(const std::exception& error) {
    return dynamic_cast<const LoadError*>(&error) != nullptr ||
           dynamic_cast<const SaveError*>(&error) != nullptr ||
           dynamic_cast<const EntryError*>(&error) != nullptr;
}

}  // namespace

void reportUntrappedError(Toolkit& toolkit, const QString& message, const QString& detail) {
    const QString line = detail.isEmpty() ? message : message + " (" + detail + ")";
    std::fprintf(stderr, "grymka: %s\n", line.toUtf8().constData());
    std::fflush(stderr);
    toolkit.messageBox(nullptr, message, Toolkit::MessageIcon::Error);
}

GrymkaApplication::GrymkaApplication(int& argc, char** argv, Toolkit& toolkit)
    : QApplication(argc, argv), toolkit_(toolkit) {}

bool GrymkaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        // Any other exception's words are a developer's, often English: standard error has them.
        if (speaksPolish(error)) {
            reportUntrappedError(toolkit_, QString::fromUtf8(error.what()));
        } else {
            reportUntrappedError(toolkit_, kUnexpected, QString::fromUtf8(error.what()));
        }
    } catch (...) {
        reportUntrappedError(toolkit_, kUnexpected);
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
