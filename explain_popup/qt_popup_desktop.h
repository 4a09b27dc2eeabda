#pragma once

#include <filesystem>

#include "explain_popup/popup_desktop.h"

namespace grymka::gui {

// The desktop as Qt offers it. `programFolder` holds grymka (and, on Linux, grymka-copy).
class QtPopupDesktop final : public PopupDesktop {
public:
    explicit QtPopupDesktop(std::filesystem::path programFolder);

    bool hasSelection() const override;
    bool readsOnlyWhenActive() const override;
    QString text(TextSource source) override;
    void copy(const QString& text) override;
    bool openMainWindow(const QString& text) override;
    void keepCopyAfterExit() override;

private:
    std::filesystem::path programFolder_;
    QString copied_;  // what this program last put on the clipboard
};

// What differs between platforms (clipboard_keeper_linux.cpp, clipboard_keeper_win.cpp): makes
// `text`, which this program owns on the clipboard, stay there once the program has ended.
void keepClipboardAfterExit(const QString& text, const std::filesystem::path& programFolder);

}  // namespace grymka::gui
