#pragma once

#include "shortcut_dialog/desktop_shortcut.h"

// The desktop's shortcuts for the shortcut dialog's tests: a desktop that can hold them or not,
// bindings taken already, and the program's own shortcut as added.
class FakeDesktopShortcut final : public grymka::gui::DesktopShortcut {
public:
    bool canAdd = true;
    QStringList taken;
    std::optional<grymka::gui::ShortcutSpec> ours;
    QString failure;  // when set, add and remove fail with it
    int adds = 0;
    int removes = 0;

    bool available() override { return canAdd; }
    std::optional<grymka::gui::ShortcutSpec> installed() override { return ours; }
    QStringList takenBindings() override { return taken; }
    bool add(const grymka::gui::ShortcutSpec& shortcut, QString& error) override {
        ++adds;
        error = failure;
        if (failure.isEmpty()) {
            ours = shortcut;
        }
        return failure.isEmpty();
    }
    bool remove(QString& error) override {
        ++removes;
        error = failure;
        if (failure.isEmpty()) {
            ours.reset();
        }
        return failure.isEmpty();
    }
};
