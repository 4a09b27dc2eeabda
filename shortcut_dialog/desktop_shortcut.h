#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace grymka::gui {

// A keyboard shortcut the desktop runs a command on, whether or not the program is running.
struct ShortcutSpec {
    QString name;     // as the desktop's settings list it
    QString command;  // a command line
    QString binding;  // in GTK's accelerator syntax: "<Primary><Alt>g"
};

// The desktop's own keyboard shortcuts, where the program can add one: GNOME's custom
// keybindings (gnome_shortcut_linux.cpp); elsewhere nothing (gnome_shortcut_none.cpp), and the
// dialog says which command to bind. Tests use a fake.
class DesktopShortcut {
public:
    virtual ~DesktopShortcut() = default;

    // Whether shortcuts can be added here.
    virtual bool available() = 0;
    // The program's own shortcut as the desktop holds it, or nothing.
    virtual std::optional<ShortcutSpec> installed() = 0;
    // Every binding the desktop's settings use already, the program's own left out.
    virtual QStringList takenBindings() = 0;
    // Adds the program's shortcut, or changes it when it is there, beside the user's own;
    // false with a reason in `error`.
    virtual bool add(const ShortcutSpec& shortcut, QString& error) = 0;
    // Removes the program's shortcut, and nothing else; false with a reason in `error`.
    virtual bool remove(QString& error) = 0;
};

// The desktop's shortcuts as this platform has them.
std::unique_ptr<DesktopShortcut> platformDesktopShortcut();

// The first of the bindings the program offers (Ctrl+Alt+G first) that `taken` lacks, compared
// as GTK reads them ("<Control>" and "<Primary>" alike, letter case aside); empty when all are.
QString freeBinding(const QStringList& taken);
// A binding as a user reads it: "<Primary><Alt>g" as "Ctrl+Alt+G".
QString readableBinding(const QString& binding);

}  // namespace grymka::gui
