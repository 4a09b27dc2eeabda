/*
 * Builds the shortcut dialog and keeps its text and buttons in step with what the DesktopShortcut
 * reports. showState asks the desktop again each time and picks one of four texts: no shortcuts
 * the program can add, an installed shortcut with the remove button, no free binding, or an offer
 * with the add button. A successful add or remove calls showState again; a failure shows the
 * reason and hides the button that failed.
 */
#include "shortcut_dialog/shortcut_dialog.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace grymka::gui {

namespace {

// The name the shortcut is listed under in the desktop's settings.
const QString kName = QStringLiteral("Grymka ++: wyjaśnij zaznaczony tekst");

// A command line as GNOME reads it (shell quoting): a path with spaces stays one word.
QString commandFor(const QString& program) {
    // Whitespace, a quote, a backslash, a dollar sign or a backtick forces single quoting, with
    // each ' written as '\''. "/opt/My App/grymka" gives '/opt/My App/grymka'
    // --wyjasnij-zaznaczenie.
    const bool plain = !program.contains(QRegularExpression(QStringLiteral(R"([\s'"\\$`])")));
    QString quoted = program;
    if (!plain) {
        quoted.replace(QLatin1String("'"), QLatin1String("'\\''"));
        quoted = QLatin1Char('\'') + quoted + QLatin1Char('\'');
    }
    return quoted + QStringLiteral(" --wyjasnij-zaznaczenie");
}

}  // namespace

ShortcutDialog::ShortcutDialog(DesktopShortcut& shortcut, const QString& program, QWidget* parent)
    : QDialog(parent),
      shortcut_(shortcut),
      command_(commandFor(program)),
      text_(new QLabel(this)),
      addButton_(new QPushButton(QStringLiteral("Dodaj skrót"), this)),
      removeButton_(new QPushButton(QStringLiteral("Usuń skrót"), this)) {
    setObjectName(QStringLiteral("shortcutDialog"));
    setWindowTitle(QStringLiteral("Skrót klawiszowy"));
    text_->setObjectName(QStringLiteral("shortcutText"));
    text_->setWordWrap(true);
    // Plain text, so a path or an error that holds markup shows as it is.
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setMinimumWidth(360);
    addButton_->setObjectName(QStringLiteral("addShortcut"));
    removeButton_->setObjectName(QStringLiteral("removeShortcut"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("Zamknij"));
    buttons->addButton(addButton_, QDialogButtonBox::ActionRole);
    buttons->addButton(removeButton_, QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);

    // Only Close emits rejected here; the two ActionRole buttons are handled through their own
    // clicked signals.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(addButton_, &QPushButton::clicked, this, &ShortcutDialog::addShortcut);
    connect(removeButton_, &QPushButton::clicked, this, &ShortcutDialog::removeShortcut);
    showState();
}

void ShortcutDialog::showState() {
    // Both buttons start hidden, and each branch below shows at most the one that fits its text.
    addButton_->hide();
    removeButton_->hide();
    if (!shortcut_.available()) {
        text_->setText(
            QStringLiteral("Przypisz w ustawieniach pulpitu skrót klawiszowy, na przykład "
                           "Ctrl+Alt+G, poleceniu:\n%1\n\nW KDE Plasma: Ustawienia systemowe → "
                           "Skróty → Grymka ++ → „Wyjaśnij zaznaczony tekst”.")
                .arg(command_));
        return;
    }
    if (const auto installed = shortcut_.installed()) {
        text_->setText(QStringLiteral("Skrót %1 wyjaśnia zaznaczony tekst w każdym programie "
                                      "(polecenie %2).")
                           .arg(readableBinding(installed->binding), installed->command));
        removeButton_->show();
        return;
    }
    // offered_ keeps the binding the text names, so addShortcut adds exactly what the user was
    // shown.
    offered_ = freeBinding(shortcut_.takenBindings());
    if (offered_.isEmpty()) {
        text_->setText(QStringLiteral("Proponowane skróty są zajęte. Dodaj własny w Ustawieniach "
                                      "→ Klawiatura → Skróty klawiszowe, z poleceniem:\n%1")
                           .arg(command_));
        return;
    }
    text_->setText(QStringLiteral("Skrót %1 może wyjaśniać zaznaczony tekst w każdym programie "
                                  "(polecenie %2). Dodać go do skrótów klawiszowych GNOME?")
                       .arg(readableBinding(offered_), command_));
    addButton_->show();
    addButton_->setFocus();
}

void ShortcutDialog::addShortcut() {
    // On failure the reason stays on screen instead of a refreshed state, and the add button is
    // hidden so the same attempt cannot be repeated from it.
    if (QString error; !shortcut_.add({kName, command_, offered_}, error)) {
        text_->setText(QStringLiteral("Nie można dodać skrótu: %1").arg(error));
        addButton_->hide();
        return;
    }
    showState();
}

void ShortcutDialog::removeShortcut() {
    if (QString error; !shortcut_.remove(error)) {
        text_->setText(QStringLiteral("Nie można usunąć skrótu: %1").arg(error));
        removeButton_->hide();
        return;
    }
    showState();
}

// exec blocks until the dialog closes, so the platform object, which the dialog holds by
// reference, outlives it.
void showShortcutDialog(QWidget* parent) {
    const auto shortcut = platformDesktopShortcut();
    ShortcutDialog dialog(*shortcut, QCoreApplication::applicationFilePath(), parent);
    dialog.exec();
}

}  // namespace grymka::gui
