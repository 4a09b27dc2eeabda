#pragma once

#include <QStringList>

#include "explain_popup/popup_desktop.h"

// The desktop for the explanation popup's tests: hands out the texts a test sets and records
// what the popup copied and which main windows it started.
class FakePopupDesktop final : public grymka::gui::PopupDesktop {
public:
    bool selectionExists = true;  // false: Windows, where both sources are the clipboard
    bool wayland = false;         // the texts are readable only once the popup is active
    QString selection;
    QString clipboard;
    // Reads that find the text empty still, as a compositor may answer at first.
    int emptyReads = 0;
    int reads = 0;
    bool startSucceeds = true;
    QStringList copies;
    QStringList mainWindowTexts;
    int keepCopyCalls = 0;

    bool hasSelection() const override { return selectionExists; }
    bool readsOnlyWhenActive() const override { return wayland; }
    QString text(grymka::gui::TextSource source) override {
        ++reads;
        if (emptyReads > 0) {
            --emptyReads;
            return {};
        }
        const bool fromClipboard = source == grymka::gui::TextSource::Clipboard || !selectionExists;
        return fromClipboard ? clipboard : selection;
    }
    void copy(const QString& text) override {
        copies.append(text);
        clipboard = text;
    }
    bool openMainWindow(const QString& text) override {
        mainWindowTexts.append(text);
        return startSucceeds;
    }
    void keepCopyAfterExit() override { ++keepCopyCalls; }
};
