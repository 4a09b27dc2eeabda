#pragma once

#include <QStringList>

#include "explain_popup/popup_desktop.h"

// The desktop for the explanation popup's tests: hands out the texts a test sets and records
// what the popup copied and which main windows it started.
class FakePopupDesktop final : public grymka::gui::PopupDesktop {
public:
    bool selectionExists = true;    // false: Windows, where both sources are the clipboard
    bool waylandSelection = false;  // the selection is readable only once the popup is active
    QString selection;
    QString clipboard;
    // Reads of the selection that find it empty still, as a compositor may answer at first.
    int emptySelectionReads = 0;
    int selectionReads = 0;
    bool startSucceeds = true;
    QStringList copies;
    QStringList mainWindowTexts;
    int keepCopyCalls = 0;

    bool hasSelection() const override { return selectionExists; }
    bool readsSelectionWhenActive() const override { return waylandSelection; }
    QString text(grymka::gui::TextSource source) override {
        if (source == grymka::gui::TextSource::Clipboard || !selectionExists) {
            return clipboard;
        }
        ++selectionReads;
        if (emptySelectionReads > 0) {
            --emptySelectionReads;
            return {};
        }
        return selection;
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
