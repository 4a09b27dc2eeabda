#include "shortcut_dialog/desktop_shortcut.h"

namespace grymka::gui {

namespace {

// No desktop here whose shortcuts the program can set (Windows: the setup program's Start-menu
// shortcut carries the hotkey); the dialog names the command instead.
class NoDesktopShortcut final : public DesktopShortcut {
public:
    bool available() override { return false; }
    std::optional<ShortcutSpec> installed() override { return std::nullopt; }
    QStringList takenBindings() override { return {}; }
    bool add(const ShortcutSpec&, QString& error) override {
        error = QStringLiteral("Ten system nie pozwala dodać skrótu.");
        return false;
    }
    bool remove(QString&) override { return true; }
};

}  // namespace

std::unique_ptr<DesktopShortcut> platformDesktopShortcut() {
    return std::make_unique<NoDesktopShortcut>();
}

}  // namespace grymka::gui
