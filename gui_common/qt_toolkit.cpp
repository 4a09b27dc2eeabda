#include "gui_common/qt_toolkit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <limits>

namespace grymka::gui {

QString QtToolkit::programFolder() const {
    return QCoreApplication::applicationDirPath();
}

bool QtToolkit::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

void QtToolkit::messageBox(QWidget* parent, const QString& text, MessageIcon icon) {
    QMessageBox box(icon == MessageIcon::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    kProgramTitle, text, QMessageBox::Ok, parent);
    // Messages quote file names and dictionary text, which may look like markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QString QtToolkit::inputBox(QWidget* parent, const QString& prompt, const QString& title,
                            const QString& defaultText) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    // The field's own limit would cut a pasted or remembered text at 32,767 characters; the
    // filter and the search take any length. Lifted before the default text goes in.
    if (auto* field = dialog.findChild<QLineEdit*>()) {
        field->setMaxLength(std::numeric_limits<int>::max());
    }
    dialog.setTextValue(defaultText);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

void QtToolkit::endProgram() {
    // exit() leaves the event loop before it handles another event, so no timer tick or other
    // handler runs after this one; closing the windows takes them off the screen right away.
    QCoreApplication::exit(0);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->hide();
    }
}

}  // namespace grymka::gui
