#include <exception>

#include "frmMain.h"
#include "toolkit.h"
#include "untrapped_error.h"

int main(int argc, char** argv) {
    grymka::gui::QtToolkit toolkit;
    grymka::gui::GrymkaApplication application(argc, argv, toolkit);
    QCoreApplication::setApplicationName(QStringLiteral("Grymka"));
    QCoreApplication::setApplicationVersion(QStringLiteral(GRYMKA_VERSION));
    grymka::gui::installPolishTranslations(application);

    grymka::gui::frmMain window(toolkit);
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
