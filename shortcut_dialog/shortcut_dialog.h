#pragma once

#include <QDialog>

#include "shortcut_dialog/desktop_shortcut.h"

class QLabel;
class QPushButton;

namespace grymka::gui {

// "Skrót klawiszowy...": shows the shortcut that explains the selected text (Ctrl+Alt+G unless
// the desktop uses it already) and, on the user's word (the Dodaj skrót button), adds it to the
// desktop's shortcuts, or removes it again; where the desktop has no shortcuts the program can
// add, it names the command to bind. `program` is the program's path, as the command starts it.
class ShortcutDialog final : public QDialog {
    Q_OBJECT
public:
    ShortcutDialog(DesktopShortcut& shortcut, const QString& program, QWidget* parent = nullptr);

    // The command the shortcut runs: the program and --wyjasnij-zaznaczenie.
    const QString& command() const { return command_; }

private:
    void showState();
    void addShortcut();
    void removeShortcut();

    DesktopShortcut& shortcut_;
    QString command_;
    QString offered_;  // the binding the dialog offers, as it said it
    QLabel* text_;
    QPushButton* addButton_;
    QPushButton* removeButton_;
};

// Opens the dialog over `parent` for this platform's desktop and this program.
void showShortcutDialog(QWidget* parent);

}  // namespace grymka::gui
