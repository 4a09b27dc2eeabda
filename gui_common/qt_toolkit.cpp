#include "gui_common/qt_toolkit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <limits>

#include "gui_common/own_entry_dialog.h"

namespace grymka::gui {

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

bool QtToolkit::question(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, kProgramTitle, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // Polish captions of our own, with their letters as keys: T answers Tak, N answers Nie.
    QPushButton* yes = box.addButton(QStringLiteral("&Tak"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Nie"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<OwnEntryTexts> QtToolkit::askOwnEntry(QWidget* parent, const QString& title,
                                                    const OwnEntryTexts& texts) {
    OwnEntryDialog dialog(title, texts.emoticon, texts.meaning, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return OwnEntryTexts{dialog.emoticon(), dialog.meaning()};
}

QString QtToolkit::openFileName(QWidget* parent, const QString& title) {
    return QFileDialog::getOpenFileName(
        parent, title, QString(),
        QStringLiteral("Słowniki grymek (*.dat);;Pliki tekstowe (*.txt);;Wszystkie pliki (*)"));
}

void QtToolkit::setBusy(bool busy) {
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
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
