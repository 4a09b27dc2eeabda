#pragma once

#include "shortcut_dialog/desktop_shortcut.h"

namespace grymka::gui {

// GNOME's custom keybindings, through the gsettings program: the program's shortcut lives under
// a path of its own (kPath) in the relocatable schema of one custom keybinding, and that path is
// appended to the media keys' list "custom-keybindings" beside the user's own, which stay as
// they are. Removing it resets the path's keys and takes the path, and only it, off the list.
class GnomeShortcut final : public DesktopShortcut {
public:
    static inline const QString kPath =
        QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/grymka/");

    // Available where gsettings runs and knows the media keys' schema (GNOME's settings
    // daemon), on a GNOME desktop (XDG_CURRENT_DESKTOP) unless `anyDesktop`.
    explicit GnomeShortcut(bool anyDesktop = false);

    bool available() override;
    std::optional<ShortcutSpec> installed() override;
    QStringList takenBindings() override;
    bool add(const ShortcutSpec& shortcut, QString& error) override;
    bool remove(QString& error) override;

    // The paths of "custom-keybindings", in order.
    QStringList customKeybindings();

private:
    bool anyDesktop_;
};

}  // namespace grymka::gui
